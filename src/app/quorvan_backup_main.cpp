// QuorvanBackup: writes and restores backup sets without the main program.

#include <QApplication>

#include "common/program/AppSetup.h"
#include "common/window/WindowRegistry.h"
#include "companions/backup/backup_main.h"
#include "platform/ui/FileDialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    appsetup::quitOnTerminationSignals(app);
    appsetup::configure(app);
    ui::installQtKorean(&app);
    Tbackup_main_f w;
    windows::setMainWindow(&w);
    w.show();
    return app.exec();
}
