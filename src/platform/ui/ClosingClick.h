#pragma once
// A click that closes a modal dialog ends with the dialog. The window system sends the rest of
// that click's mouse sequence (the second press of a double click, its double-click event, the
// moves with the button held and the release) to whatever lies under the pointer once the
// dialog is gone: a list behind a finder would take it for a click on one of its own rows. While
// a dialog runs modally its mouse input is watched; when it closes inside a mouse event, the
// rest of that sequence is swallowed up to its release: only over the window that stood behind
// the click (or the closed dialog, to which the window system may hand the release of a press
// it took), and only for a short while by the events' own time. The release may never reach the
// program (let go over another program's window): a press that starts a new click (any press
// while the button is taken for held, a later or farther one after the release), any key, or
// the end of the while ends the swallowing, so no later click is ever lost.

#include <chrono>
#include <functional>

class QDialog;

namespace ui {

// Runs `run`, which shows `dialog` modally and returns its result code, under the watch.
int runWatchingClosingClick(QDialog* dialog, const std::function<int()>& run);

// How long after the event that closed the dialog the rest of its click is still taken for
// that click's, by the events' timestamps.
inline constexpr std::chrono::milliseconds kRestOfClickBound{1000};

}  // namespace ui
