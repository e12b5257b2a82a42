// The main program: the data module first, then the main window on the opened data file.

#include <QApplication>

#include "shell/AppSetup.h"
#include "shell/ProgramStart.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    appsetup::configure(app);
    appsetup::quitOnTerminationSignals(app);
    return runProgram(app);
}
