// The wheel over a combo or spin box: the box changes only while it is being edited (it has the
// focus and a key was typed or a choice made in it since); otherwise the turn scrolls the panel
// around it and the box never takes the focus.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <string>
#include <vector>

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

    // Being edited (a key typed in it since it took the focus), a box takes the wheel as always.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), 1);
    turnWheel(combo, -120);
    EXPECT_EQ(combo->currentIndex(), 2);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    ASSERT_EQ(spin->value(), 6);
    turnWheel(spin, 120);
    EXPECT_EQ(spin->value(), 7);
}

// The focus alone does not make a box edited: the window gives its first combo the focus as it
// opens, and a combo whose list was opened to look and closed with Esc keeps it. The wheel
// changes such a box only after a key or a choice in it; the focus taken anew forgets them.
TEST(WheelGuard, AFocusedBoxTakesTheWheelOnlyAfterAKeyOrAChoiceInIt) {
    enum class Step { Opened, LookedAtTheList, TypedAKey, ChoseFromTheList, TabbedAwayAndBack };
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool turns;
    } cases[] = {
        {"focus given by the window", {Step::Opened}, false},
        {"list opened and closed by Esc", {Step::Opened, Step::LookedAtTheList}, false},
        {"a key typed", {Step::Opened, Step::LookedAtTheList, Step::TypedAKey}, true},
        {"an item chosen from the list", {Step::Opened, Step::ChoseFromTheList}, true},
        {"a key typed, then the focus taken anew",
         {Step::Opened, Step::TypedAKey, Step::TabbedAwayAndBack},
         false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QWidget window;
        auto* v = new QVBoxLayout(&window);
        auto* combo = new QComboBox;
        combo->addItems({"출고가A", "출고가B", "출고가C", "출고가D", "출고가E", "출고가F"});
        auto* next = new QSpinBox;
        v->addWidget(combo);
        v->addWidget(next);
        combo->setFocus();  // as a window gives its first box the focus
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(combo->hasFocus());
        for (const Step step : k.steps) {
            switch (step) {
                case Step::Opened:
                    break;
                case Step::LookedAtTheList:
                    combo->showPopup();
                    QApplication::processEvents();
                    QTest::keyClick(combo->view(), Qt::Key_Escape);
                    QApplication::processEvents();
                    ASSERT_FALSE(combo->view()->isVisible());
                    break;
                case Step::TypedAKey:
                    QTest::keyClick(combo, Qt::Key_Down);
                    break;
                case Step::ChoseFromTheList:
                    combo->showPopup();
                    QApplication::processEvents();
                    QTest::keyClick(combo->view(), Qt::Key_Down);
                    QTest::keyClick(combo->view(), Qt::Key_Return);
                    QApplication::processEvents();
                    break;
                case Step::TabbedAwayAndBack:
                    next->setFocus(Qt::TabFocusReason);
                    combo->setFocus(Qt::BacktabFocusReason);
                    break;
            }
        }
        ASSERT_TRUE(combo->hasFocus());
        const int before = combo->currentIndex();
        turnWheel(combo, -120);
        EXPECT_EQ(combo->currentIndex() != before, k.turns) << combo->currentText().toStdString();
    }
}

// A click into the text of a spin or date box (placing the cursor, picking the year of a report's
// period date) is no choice: the next wheel turn leaves the date as it is. A click on its arrows
// steps it, and the wheel then steps it too.
TEST(WheelGuard, AClickIntoASpinBoxsTextIsNoChoiceAClickOnItsArrowsIs) {
    enum class Click { Text, UpArrow };
    const struct {
        const char* name;
        bool date;
        Click click;
    } cases[] = {
        {"date box, click into the year", true, Click::Text},
        {"date box, click on the up arrow", true, Click::UpArrow},
        {"spin box, click into the figure", false, Click::Text},
        {"spin box, click on the up arrow", false, Click::UpArrow},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QWidget window;
        auto* v = new QVBoxLayout(&window);
        auto* other = new QSpinBox;
        QAbstractSpinBox* box = nullptr;
        QDateEdit* date = nullptr;
        QSpinBox* spin = nullptr;
        if (k.date) {
            box = date = new QDateEdit(QDate(2025, 1, 1));
            date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        } else {
            box = spin = new QSpinBox;
            spin->setRange(0, 100);
            spin->setValue(50);
        }
        v->addWidget(other);
        v->addWidget(box);
        window.resize(240, 120);
        other->setFocus();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* text = box->findChild<QLineEdit*>();
        ASSERT_TRUE(text);
        const auto value = [&] {
            return date ? date->date().toJulianDay() : qint64(spin->value());
        };
        const qint64 before = value();
        if (k.click == Click::Text) {
            // On the first part of the text: the year of the date.
            QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(6, text->height() / 2));
        } else {
            QStyleOptionSpinBox opt;
            opt.initFrom(box);
            opt.subControls = QStyle::SC_All;
            opt.buttonSymbols = box->buttonSymbols();
            opt.frame = box->hasFrame();
            opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
            const QRect up =
                box->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, box);
            ASSERT_TRUE(up.isValid());
            ASSERT_FALSE(text->geometry().contains(up.center()));
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, up.center());
        }
        ASSERT_TRUE(box->hasFocus());
        const qint64 clicked = value();
        EXPECT_EQ(clicked != before, k.click == Click::UpArrow);
        turnWheel(box, 120);
        EXPECT_EQ(value() != clicked, k.click == Click::UpArrow)
            << (date ? date->date().toString(Qt::ISODate).toStdString() : std::to_string(value()));
    }
}

}  // namespace
