#pragma once
// The main() of a companion program whose one window is the program's main window.

#include <QApplication>

#include "common/program/AppSetup.h"
#include "common/window/WindowRegistry.h"
#include "platform/ui/FileDialogs.h"

template <class Window>
int runCompanion(int argc, char** argv) {
    // Before any thread starts, the window system's among them (see AppSetup.h).
    appsetup::blockTerminationSignals();
    QApplication app(argc, argv);
    appsetup::quitOnTerminationSignals(app);
    appsetup::configure(app);
    ui::installQtKorean(&app);
    Window w;
    windows::setMainWindow(&w);
    w.show();
    return app.exec();
}
