/*
 * Builds the shared frame of a list window read by period: title strip, period bar and a hook for
 * the first show. A derived window calls addTitleStrip and addPeriodBar while it builds its
 * layout. startText and endText go through dates_, which is null until addPeriodBar has run, so
 * neither may be called before it.
 */
#include "books/PeriodListWindow.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "common/entry/MasterFrame.h"
#include "common/period/ListPeriod.h"
#include "common/period/PeriodShortcutPanel.h"
#include "platform/ui/Widgets.h"

namespace books {

PeriodListWindow::PeriodListWindow(const char* name, const QString& title, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
}

void PeriodListWindow::addTitleStrip(QBoxLayout* column, QWidget* title) {
    ac_print = ui::button(this, "ac_print", QStringLiteral("출력"));
    ac_excel = ui::button(this, "ac_excel", QStringLiteral("엑셀"));
    ac_ext = ui::button(this, "ac_ext", QStringLiteral("닫기"));
    masterentry::addStrip(column, title, {ac_print, ac_excel, ac_ext});
}

QPushButton* PeriodListWindow::addPeriodBar(QBoxLayout* column, const char* allName,
                                            std::function<void()> read) {
    auto* strip = new QHBoxLayout;
    period = new PeriodShortcutPanel(this);
    // `read` is moved into ListPeriod, so the parameter is spent after this line.
    dates_ = new ListPeriod(period, std::move(read));
    QPushButton* all = ui::button(this, allName, QStringLiteral("모두"));
    btn_view = ui::button(this, "btn_view", QStringLiteral("조회"));
    strip->addWidget(period);
    strip->addWidget(all);
    strip->addWidget(btn_view);
    strip->addStretch(1);
    column->addLayout(strip);
    // 모두 is handed back because the class keeps no pointer to it; this function connects neither
    // it nor btn_view.
    return all;
}

QString PeriodListWindow::startText() const {
    return dates_->startText();
}

QString PeriodListWindow::endText() const {
    return dates_->endText();
}

void PeriodListWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Later shows, such as after a minimise, must not run FormShow again and reset what the user
    // has set.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

}  // namespace books
