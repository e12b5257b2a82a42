#pragma once
#include <QString>

class QApplication;

namespace appsetup {

// The program's version, as a new User.ini records it.
QString version();

// Korean fonts, the program's display name and the wheel guard of its boxes; called once after
// the application object exists.
void configure(QApplication& app);

// Blocks SIGTERM, SIGINT and SIGHUP in the calling thread; every thread started after it
// inherits the block. Call it first thing in main(), before the application object exists:
// that object starts the window system's thread, and a signal the kernel hands to a thread
// that does not block it runs the database engine's own handler, which shuts the connection
// down under the open window.
void blockTerminationSignals();

// Takes the blocked signals in the main loop (and in any modal dialog's loop): each one ends
// the program as 종료 does (programend::endOnSignal). Call once the application object exists.
// They are read through a signal descriptor; where none can be made, a thread of the program
// takes them and hands them to the main loop, and where no thread can start either, a timer of
// the main loop takes them: they never stay blocked and unread, and never run a handler.
void quitOnTerminationSignals(QApplication& app);

}  // namespace appsetup
