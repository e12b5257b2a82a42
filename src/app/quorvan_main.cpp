// The main program: the data module first, then the main window on the opened data file.

#include <QApplication>

#include "app/AllWindows.h"
#include "app/GuardedApplication.h"
#include "common/program/AppSetup.h"
#include "platform/ui/FileDialogs.h"
#include "platform/web/WebBrowser.h"
#include "shell/main/ProgramStart.h"

int main(int argc, char** argv) {
    // Before any thread starts, the window system's among them (see AppSetup.h).
    appsetup::blockTerminationSignals();
    web::prepareProcess();
    GuardedApplication app(argc, argv);
    appsetup::configure(app);
    ui::installQtKorean(&app);
    appsetup::quitOnTerminationSignals(app);
    registerAllWindows();
    return runProgram(app);
}
