#pragma once
#include <QString>

class QApplication;

namespace appsetup {

// The program's version, as a new User.ini records it.
QString version();

// Korean fonts and the program's display name; called once after the application object exists.
void configure(QApplication& app);

// Ends the program on SIGINT and SIGTERM, from the main window or from any modal dialog, so
// that the program closes its data file and ends.
// Call first thing in main(), before any database call: the signals are blocked in every thread
// and taken by one thread of their own, because the embedded database engine does not survive
// having its threads interrupted by them.
void quitOnTerminationSignals(QApplication& app);

}  // namespace appsetup
