#pragma once
// Ending the program from inside a dialog: the sign-in's "종료", the notice of a waiting user,
// the exit dialog. The request is remembered, so that the start does not go on to show the main
// window, and the event loop is told to end when it runs.

namespace programend {

void endProgram();
bool endRequested();
// A new start (and every test) begins without a request.
void reset();

}  // namespace programend
