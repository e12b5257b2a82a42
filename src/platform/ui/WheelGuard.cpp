#include "platform/ui/WheelGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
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

class WheelGuard : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Polish:
                // Left at Qt's wheel focus, a box would take the focus from the turn passing
                // over it and then change with the next one.
                if (auto* w = qobject_cast<QWidget*>(o);
                    w && guardedBox(w) == w && w->focusPolicy() == Qt::WheelFocus)
                    w->setFocusPolicy(Qt::StrongFocus);
                return false;
            case QEvent::Wheel: {
                QWidget* box = guardedBox(o);
                if (!box || box->hasFocus()) return false;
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
