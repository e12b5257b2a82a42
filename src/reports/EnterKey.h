#pragma once
// Whether an event is a press of either Enter key: the report windows' event filters act on it
// as on a click of the field's button.

#include <QEvent>
#include <QKeyEvent>

namespace reports {

inline bool isEnter(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

}  // namespace reports
