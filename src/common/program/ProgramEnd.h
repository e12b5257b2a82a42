#pragma once
// Ending the program from inside a dialog: the sign-in's "종료", the notice of a waiting user,
// the exit dialog. The request is remembered, so that the start does not go on to show the main
// window, and the event loop is told to end when it runs.

namespace programend {

void endProgram();
bool endRequested();

// The end the system asks for (SIGTERM at a log-out or shut-down, SIGINT, SIGHUP): every open
// dialog and message box goes without a question, every event loop ends, and the start closes
// the session as 종료 does once they have.
void endOnSignal();
// Safe to ask from any thread: a long job (a backup's copy, an erase) asks it at each of its
// safe stopping points and stops there, so that the program can end as 종료 does.
bool endedBySignal();

// A new start (and every test) begins without a request.
void reset();

}  // namespace programend
