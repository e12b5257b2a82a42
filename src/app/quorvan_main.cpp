// The main program: the data module first, then the main window on the opened data file.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "platform/ui/MessageBox.h"
#include "shell/AppSetup.h"
#include "shell/DataFile.h"
#include "shell/dbmdl.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    appsetup::configure(app);
    appsetup::quitOnTerminationSignals(app);

    dbmdl_f = new Tdbmdl_f(&app);
    const datafile::StartResult start = datafile::openMainData(dbmdl_f, appsetup::version());
    if (!start.ok) {
        ui::error(start.message);
        return 1;
    }

    QMainWindow w;
    w.setObjectName(QStringLiteral("main_f"));
    w.setWindowTitle(QStringLiteral("Quorvan v") + appsetup::version());
    w.move(0, 0);
    w.resize(1024, 738);
    auto* label = new QLabel(QStringLiteral("쿼르반 — 데이터 파일에 연결되었습니다."), &w);
    label->setAlignment(Qt::AlignCenter);
    w.setCentralWidget(label);
    w.show();
    const int rc = app.exec();
    dbmdl_f->disconnectAll();
    return rc;
}
