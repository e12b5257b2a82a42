#pragma once
// A click that closes a modal dialog ends with the dialog. The window system sends the rest of
// that click's mouse sequence (the second press of a double click, its double-click event, the
// moves with the button held and the release) to whatever lies under the pointer once the
// dialog is gone: a list behind a finder would take it for a click on one of its own rows. While
// a dialog runs modally its mouse input is watched; when it closes inside a mouse event, the
// rest of that sequence is swallowed, wherever it lands, up to its release. A press that starts
// a new click (later than a double click's interval, or away from the closing click) and any key
// end the swallowing at once.

#include <functional>

class QDialog;

namespace ui {

// Runs `run`, which shows `dialog` modally and returns its result code, under the watch.
int runWatchingClosingClick(QDialog* dialog, const std::function<int()>& run);

}  // namespace ui
