/*
 * Plays four timed left-button events at one global point and looks up the receiver again before
 * each of them. One route hands them to Qt's window-system entry for the top-level window, the
 * other builds mouse events and notifies the widget directly. Both take their times from QTest's
 * last mouse timestamp, which is moved forward at the end.
 */
#include "support/WindowSystemMouse.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

void doubleClickAt(const QPoint& global, DoubleClickDelivery delivery) {
    // Well after any event QTest sent, so that nothing before reads as part of this click; QTest
    // is then moved past it for the same reason.
    const int start = QTest::lastMouseTimestamp + 5000;
    struct Step {
        QEvent::Type type;
        int at;  // ms after the first press
    };
    const Step windowSteps[] = {{QEvent::MouseButtonPress, 0},
                                {QEvent::MouseButtonRelease, 60},
                                {QEvent::MouseButtonPress, 140},
                                {QEvent::MouseButtonRelease, 200}};
    // Events sent straight to a widget skip the step where Qt turns a quick second press into a
    // double click, so this table names it outright.
    const Step widgetSteps[] = {{QEvent::MouseButtonPress, 0},
                                {QEvent::MouseButtonRelease, 60},
                                {QEvent::MouseButtonDblClick, 140},
                                {QEvent::MouseButtonRelease, 200}};
    const bool viaWindow = delivery == DoubleClickDelivery::WindowSystem;
    for (const Step& s : viaWindow ? windowSteps : widgetSteps) {
        // buttons is the state after the event, hence empty on a release, while the button that
        // changed is still the left one.
        const bool down = s.type != QEvent::MouseButtonRelease;
        const Qt::MouseButtons buttons = down ? Qt::LeftButton : Qt::NoButton;
        if (viaWindow) {
            QWindow* w = QGuiApplication::topLevelAt(global);
            // With nothing under the point this step is dropped, but the later ones still look.
            if (!w) continue;
            qt_handleMouseEvent(w, w->mapFromGlobal(QPointF(global)), QPointF(global), buttons,
                                Qt::LeftButton, s.type, Qt::NoModifier, start + s.at);
        } else {
            QWidget* w = QApplication::widgetAt(global);
            if (!w) continue;
            QMouseEvent e(s.type, QPointF(w->mapFromGlobal(global)), QPointF(global),
                          Qt::LeftButton, buttons, Qt::NoModifier);
            e.setTimestamp(quint64(start + s.at));
            // Makes spontaneous() true, as for input from outside the program.
            QSpontaneKeyEvent::setSpontaneous(&e);
            qApp->notify(w, &e);
        }
        // Lets the effects of this step, such as a closing window, happen before the next lookup.
        QApplication::processEvents();
    }
    QTest::lastMouseTimestamp = start + 200 + QTest::mouseDoubleClickInterval;
}

}  // namespace testsupport
