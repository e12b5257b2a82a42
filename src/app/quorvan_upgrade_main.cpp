// QuorvanUpgrade: brings the main data file that User.ini names to schema 7.0, in one window.

#include <QApplication>

#include "common/program/AppSetup.h"
#include "companions/upgrade/v70.h"
#include "platform/ui/FileDialogs.h"

int main(int argc, char** argv) {
    // Before any thread starts, the window system's among them (see AppSetup.h).
    appsetup::blockTerminationSignals();
    QApplication app(argc, argv);
    appsetup::configure(app);
    ui::installQtKorean(&app);
    appsetup::quitOnTerminationSignals(app);
    Tv70_f window;
    v70_f = &window;
    window.show();
    return app.exec();
}
