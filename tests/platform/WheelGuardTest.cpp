// The wheel over a combo or spin box: the box changes only while it is being edited (it has the
// focus); otherwise the turn scrolls the panel around it and the box never takes the focus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

void turnWheel(QWidget* w, int delta) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

TEST(WheelGuard, AnUnfocusedBoxScrollsItsPanelAndAFocusedOneSteps) {
    QScrollArea area;
    auto* panel = new QWidget;
    auto* v = new QVBoxLayout(panel);
    auto* combo = new QComboBox;
    combo->addItems({"출고가A", "출고가B", "출고가C", "출고가F"});
    auto* spin = new QSpinBox;
    spin->setValue(5);
    auto* date = new QDateEdit(QDate(2026, 12, 14));
    auto* other = new QSpinBox;  // takes the focus away from the others
    v->addWidget(combo);
    v->addWidget(spin);
    v->addWidget(date);
    v->addWidget(other);
    panel->setMinimumHeight(2000);
    area.setWidget(panel);
    area.resize(300, 200);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    other->setFocus();

    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    for (QWidget* box :
         {static_cast<QWidget*>(combo), static_cast<QWidget*>(spin), static_cast<QWidget*>(date)}) {
        SCOPED_TRACE(box->metaObject()->className());
        const int scrolled = bar->value();
        turnWheel(box, -120);
        EXPECT_FALSE(box->hasFocus());
        EXPECT_GT(bar->value(), scrolled);  // the panel moved under the pointer instead
    }
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(spin->value(), 5);
    EXPECT_EQ(date->date(), QDate(2026, 12, 14));
    EXPECT_NE(combo->focusPolicy(), Qt::WheelFocus);

    // Being edited, a box takes the wheel as always.
    combo->setFocus();
    turnWheel(combo, -120);
    EXPECT_EQ(combo->currentIndex(), 1);
    spin->setFocus();
    turnWheel(spin, 120);
    EXPECT_EQ(spin->value(), 6);
}

}  // namespace
