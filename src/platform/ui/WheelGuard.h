#pragma once
// A turn of the mouse wheel over a combo, a spin or date box that is not being edited changes
// nothing: the wheel scrolls what lies under the box (the panel or list around it), as it does
// everywhere else. A box takes the wheel only while the user edits it: it has the focus and a key
// was typed or a choice made in it (an item of its list, a click on its arrows) since it took
// the focus. A click into its text is no choice: it only places the cursor. Nor is the focus: a
// window gives its first box the focus as it opens, and a combo whose list was opened to look
// and closed with Esc keeps it. The wheel alone never gives a box the focus. Installed once on the
// application, so every window, dialog and companion program has it.

class QApplication;

namespace ui {

// Installs the guard on app (once; a second call does nothing).
void installWheelGuard(QApplication* app);

}  // namespace ui
