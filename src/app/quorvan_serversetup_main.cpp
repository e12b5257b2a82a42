// QuorvanServerSetup: makes this computer the data server of the shop's network.

#include <QApplication>

#include "common/program/AppSetup.h"
#include "common/window/WindowRegistry.h"
#include "companions/serversetup/server_main.h"
#include "platform/ui/FileDialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    appsetup::quitOnTerminationSignals(app);
    appsetup::configure(app);
    ui::installQtKorean(&app);
    Tserver_main_f w;
    windows::setMainWindow(&w);
    w.show();
    return app.exec();
}
