#include "platform/ui/WheelGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace ui {

namespace {

// The combo or spin box o is, or whose text part it is; null for anything else.
QWidget* guardedBox(QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return nullptr;
    if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) return w;
    QWidget* p = w->parentWidget();
    if (p && !w->isWindow() && (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)))
        return p;
    return nullptr;
}

// Hands a wheel turn the box did not take to the widgets around it, nearest first, until one
// takes it (a scroll area scrolls), as Qt does with a turn a widget leaves alone.
void passOn(QWidget* box, const QWheelEvent* e) {
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget()) {
        const QPointF global = e->globalPosition();
        QWheelEvent copy(w->mapFromGlobal(global), global, e->pixelDelta(), e->angleDelta(),
                         e->buttons(), e->modifiers(), e->phase(), e->inverted(), e->source());
        copy.setAccepted(true);
        QCoreApplication::sendEvent(w, &copy);
        if (copy.isAccepted() || w->isWindow()) return;
    }
}

// Set on a box once a key was typed in it or a choice made in it since it took the focus: from
// then on it is being edited and takes the wheel.
const char* const kEdited = "wheelGuardEdited";
const char* const kWatched = "wheelGuardWatched";  // its choices are watched

void setEdited(QWidget* box, bool on) {
    if (box->property(kEdited).toBool() != on) box->setProperty(kEdited, on);
}

// Whether at (in the spin box's own coordinates) lies on its arrows (or, for a date box with a
// calendar, its button): anywhere of the box but its text part.
bool onArrows(const QAbstractSpinBox* spin, const QPoint& at) {
    if (!spin->rect().contains(at)) return false;
    if (spin->buttonSymbols() == QAbstractSpinBox::NoButtons &&
        !(qobject_cast<const QDateTimeEdit*>(spin) &&
          static_cast<const QDateTimeEdit*>(spin)->calendarPopup()))
        return false;
    const auto* text = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return !text || !text->geometry().contains(at);
}

// A key that types into a box or moves in it; not one that only passes over it or leaves it.
bool editsBox(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
            return false;
        default:
            return true;
    }
}

class WheelGuard : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Polish:
                if (auto* w = qobject_cast<QWidget*>(o); w && guardedBox(w) == w) {
                    // Left at Qt's wheel focus, a box would take the focus from the turn passing
                    // over it and then change with the next one.
                    if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
                    // An item chosen from the list (by the mouse or Enter) is a choice in it.
                    auto* combo = qobject_cast<QComboBox*>(w);
                    if (combo && !combo->property(kWatched).toBool()) {
                        combo->setProperty(kWatched, true);
                        connect(combo, &QComboBox::activated, combo,
                                [combo] { setEdited(combo, true); });
                    }
                }
                return false;
            case QEvent::FocusIn:
                // A box given the focus (by the window as it opens, by Tab or a click) is not
                // being edited yet; the focus coming back from its own list changes nothing.
                if (QWidget* box = guardedBox(o);
                    box && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
                    setEdited(box, false);
                return false;
            case QEvent::KeyPress:
                if (QWidget* box = guardedBox(o);
                    box && box->hasFocus() && editsBox(static_cast<QKeyEvent*>(e)))
                    setEdited(box, true);
                return false;
            case QEvent::MouseButtonRelease:
                // A click on a spin box's arrows steps it: a choice. A click into its text only
                // places the cursor (or picks a part of a date), which changes nothing.
                if (auto* spin = qobject_cast<QAbstractSpinBox*>(o);
                    spin && spin->hasFocus() &&
                    onArrows(spin, static_cast<QMouseEvent*>(e)->position().toPoint()))
                    setEdited(spin, true);
                return false;
            case QEvent::Wheel: {
                QWidget* box = guardedBox(o);
                if (!box || (box->hasFocus() && box->property(kEdited).toBool())) return false;
                // A box inside a box (the text part of a combo) is passed on by the outer one.
                if (box != o) return false;
                passOn(box, static_cast<QWheelEvent*>(e));
                e->accept();
                return true;
            }
            default:
                return false;
        }
    }
};

}  // namespace

void installWheelGuard(QApplication* app) {
    const QString name = QStringLiteral("WheelGuard");
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* guard = new WheelGuard(app);
    guard->setObjectName(name);
    app->installEventFilter(guard);
}

}  // namespace ui
