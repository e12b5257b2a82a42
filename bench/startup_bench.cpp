// Start-up of the main program up to the main window shown, for timing the whole process from
// outside: it starts as the program does and ends as soon as the window has been shown and
// painted once. With --shots DIR it also writes pictures of the main window with a tabbed window
// open, of a menu and of the about box to DIR.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AllWindows.h"
#include "common/data/DataFile.h"
#include "common/data/SettingValue.h"
#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/AppSetup.h"
#include "common/window/WindowRegistry.h"
#include "platform/ui/MessageBox.h"
#include "shell/main/MenuTable.h"
#include "shell/main/ProgramStart.h"
#include "shell/main/info.h"
#include "shell/main/main.h"
#include "shell/signin/Login.h"

namespace {

// A tabbed window to show the frame with a child open: the period box of a list window.
class TSample_f : public QWidget {
    Q_OBJECT
  public:
    explicit TSample_f(QWidget* parent = nullptr) : QWidget(parent) {
        setWindowTitle(QStringLiteral("기간별 거래장"));
        auto* layout = new QVBoxLayout(this);
        period = new PeriodShortcutPanel(this);
        layout->addWidget(period, 0, Qt::AlignLeft);
        layout->addStretch();
    }
    PeriodShortcutPanel* period;
};
TSample_f* Sample_f = nullptr;

void shots(Tmain_f& w, const QString& dir) {
    QDir().mkpath(dir);
    w.grab().save(dir + QStringLiteral("/main_window.png"));
    windows::registerMdi<TSample_f>(QStringLiteral("TPeriodManagement_f"), Sample_f);
    w.runItem(QStringLiteral("MPeriodManagement"));
    QApplication::processEvents();
    w.grab().save(dir + QStringLiteral("/main_window_with_child.png"));
    if (Sample_f) {
        Sample_f->period->btn_date->click();
        QApplication::processEvents();
        w.grab().save(dir + QStringLiteral("/main_window_period_panel.png"));
    }
    QMenu* menu = w.findChild<QMenu*>(QStringLiteral("MTopManagement"));
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    menu->grab().save(dir + QStringLiteral("/menu_deals.png"));
    menu->hide();
    QMenu* report = w.findChild<QMenu*>(QStringLiteral("N47"));
    report->popup(QPoint(0, 0));
    QApplication::processEvents();
    report->grab().save(dir + QStringLiteral("/menu_report_products.png"));
    report->hide();
    Tinfo_f about(&w);
    about.show();
    QApplication::processEvents();
    about.grab().save(dir + QStringLiteral("/about_box.png"));
}

}  // namespace

// Signs in as the bench user (the first start makes it the administrator), answers every box and
// closes every other dialog, so that the start runs through without a person.
class AutoSignIn : public ui::Handler {
  public:
    ui::Answer message(ui::MessageKind kind, const QString&, const QString&) override {
        return kind == ui::MessageKind::Confirmation ? ui::Answer::No : ui::Answer::Ok;
    }
    int modal(QDialog* d) override {
        if (auto* login = qobject_cast<TLogin_f*>(d)) {
            login->edt_user->setText(QStringLiteral("bench"));
            login->edt_key->setText(QStringLiteral("bench"));
            login->btn_ok->click();
            if (login->result() != QDialog::Accepted && login->sessionStarted())
                login->btn_enter->click();
            return login->result();
        }
        d->reject();
        return d->result();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    AutoSignIn autoSignIn;
    ui::ScopedHandler handler(&autoSignIn);
    appsetup::configure(app);
    appsetup::quitOnTerminationSignals(app);
    const QStringList args = app.arguments();
    const qsizetype shotsAt = args.indexOf(QStringLiteral("--shots"));
    registerAllWindows();
    datafile::setPreparedFolder(QStringLiteral(QUORVAN_PREPARED_DIR));

    return runProgram(app, [&](Tmain_f& w) {
        QTimer::singleShot(0, &app, [&] {
            if (shotsAt >= 0 && shotsAt + 1 < args.size()) shots(w, args[shotsAt + 1]);
            app.quit();
        });
    });
}

#include "startup_bench.moc"
