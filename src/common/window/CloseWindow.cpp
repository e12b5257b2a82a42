/*
 * Closes a window through its direct QMdiSubWindow parent, else by itself.
 */
#include "common/window/CloseWindow.h"

#include <QMdiSubWindow>

void closeWindow(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->close();
    else
        window->close();
}
