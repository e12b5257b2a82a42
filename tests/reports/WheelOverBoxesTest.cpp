// A turn of the mouse wheel over a box nobody edits changes no record: every combo, spin, date
// and number box of every window the program opens by class name keeps its value when the wheel
// turns over it without the focus.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QWheelEvent>

#include "app/AllWindows.h"
#include "common/window/WindowRegistry.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/NumberBox.h"
#include "reports/ReportFixture.h"

namespace {

using WheelOverBoxesTest = reporttest::AllWindowsTest;

QString valueOf(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w))
        return QString::number(c->currentIndex()) + u'|' + c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    if (auto* n = qobject_cast<ui::NumberBox*>(w)) return n->text();
    return {};
}

void turnWheel(QWidget* w, int delta) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The boxes of a window whose value a wheel turn changed, named with the window.
QStringList turnedBoxes(QWidget* window) {
    QList<QWidget*> boxes;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<ui::NumberBox*>(w))
            boxes << w;
    QStringList turned;
    for (QWidget* box : boxes) {
        if (box->hasFocus()) continue;  // being edited: the wheel is the user's to use there
        const QString before = valueOf(box);
        // Both ways, so that a box at one end of its range moves all the same.
        for (int delta : {-120, 120, 120}) turnWheel(box, delta);
        QApplication::processEvents();
        if (valueOf(box) != before)
            turned << QStringLiteral("%1 %2: %3 -> %4")
                          .arg(box->metaObject()->className(), box->objectName(), before,
                               valueOf(box));
    }
    return turned;
}

TEST_F(WheelOverBoxesTest, NoBoxOfAnyWindowChangesUnderTheWheelWithoutTheFocus) {
    const QStringList names = windows::classNames();
    ASSERT_GT(names.size(), 40);
    int checked = 0;
    for (const QString& className : names) {
        SCOPED_TRACE(className.toStdString());
        QStringList turned;
        int depth = 0;
        recorder.onModal = [&](QDialog* d) {
            // A dialog such a window opens in turn is closed unread.
            if (depth++ == 0) {
                d->show();
                QApplication::processEvents();
                turned << turnedBoxes(d);
                ++checked;
            }
            d->done(QDialog::Rejected);
            --depth;
            return int(QDialog::Rejected);
        };
        try {
            if (QWidget* w = main->openWindow(className, QStringLiteral("창"))) {
                QApplication::processEvents();
                turned << turnedBoxes(w);
                ++checked;
            }
        } catch (const std::exception&) {
            // A window that cannot open here is the title test's to report.
        }
        EXPECT_TRUE(turned.isEmpty()) << turned.join(u'\n').toStdString();
        recorder.onModal = {};
        closeAll();
        QApplication::processEvents();
    }
    EXPECT_GT(checked, 40);
}

}  // namespace
