#pragma once
// A turn of the mouse wheel over a combo, a spin or date box that is not being edited changes
// nothing: the wheel scrolls what lies under the box (the panel or list around it), as it does
// everywhere else. A box takes the wheel only while it has the focus, that is, while the user
// edits it; and the wheel alone never gives it the focus. Installed once on the application, so
// every window, dialog and companion program has it.

class QApplication;

namespace ui {

// Installs the guard on app (once; a second call does nothing).
void installWheelGuard(QApplication* app);

}  // namespace ui
