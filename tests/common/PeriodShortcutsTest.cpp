/*
 * Checks the shortcuts that fill a period's two dates, from the date arithmetic up to the panel
 * the user clicks and types in. period::apply() is run over a table of cases with a given today,
 * start and end. The panel tests then click the real buttons and read the two date boxes, with the
 * working date in the global program state fixed beforehand. The last fixture sends keystrokes to
 * the boxes and needs an active window for that. Focus matters throughout: leaving the drop-down
 * closes it, and the typed dates are checked once the focus has left the box.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/period/PeriodShortcutPanel.h"
#include "common/period/PeriodShortcuts.h"
#include "common/program/ProgramState.h"
#include "support/TestData.h"

using period::Range;
using period::Shortcut;

namespace {

QDate ymd(int y, int m, int day) {
    return QDate(y, m, day);
}

// Week, month and year steps start from the end date and yield whole units, so the start has no
// influence. For the end 2026-01-02, a Friday, the week runs from 2025-12-28 to 2026-01-03, and
// one week back is 2025-12-21 to 2025-12-27. Only the day steps move both dates separately.
TEST(PeriodShortcuts, EachShortcutFromStartEndAndToday) {
    struct Case {
        Shortcut s;
        // An empty {} in the table is an invalid QDate, given where the result must not depend on
        // that date.
        QDate today, start, end;
        Range expected;
    };
    const QDate today = ymd(2026, 3, 18);  // a Wednesday
    // The month cases end on days such as the 31st on purpose: 2024-03-31 less a month has to give
    // all of February, 1 to 29, without the missing day 31 spilling over into March.
    const Case cases[] = {
        {Shortcut::NowDate, today, ymd(2020, 1, 1), ymd(2020, 1, 5), {today, today}},
        {Shortcut::NowWeek,
         today,
         ymd(2020, 1, 1),
         ymd(2020, 1, 5),
         {ymd(2026, 3, 15), ymd(2026, 3, 21)}},
        {Shortcut::NowWeek,
         ymd(2026, 1, 1),
         {},
         {},
         {ymd(2025, 12, 28), ymd(2026, 1, 3)}},  // across a year end
        {Shortcut::NowMonth, ymd(2024, 2, 10), {}, {}, {ymd(2024, 2, 1), ymd(2024, 2, 29)}},
        {Shortcut::NowYear, today, {}, {}, {ymd(2026, 1, 1), ymd(2026, 12, 31)}},
        // day steps move each date on its own
        {Shortcut::MinusDay,
         today,
         ymd(2026, 3, 1),
         ymd(2026, 3, 31),
         {ymd(2026, 2, 28), ymd(2026, 3, 30)}},
        {Shortcut::MinusDay,
         today,
         ymd(2024, 3, 1),
         ymd(2024, 3, 31),
         {ymd(2024, 2, 29), ymd(2024, 3, 30)}},
        {Shortcut::PlusDay,
         today,
         ymd(2026, 3, 1),
         ymd(2026, 3, 31),
         {ymd(2026, 3, 2), ymd(2026, 4, 1)}},
        {Shortcut::PlusDay,
         today,
         ymd(2026, 12, 31),
         ymd(2026, 12, 31),
         {ymd(2027, 1, 1), ymd(2027, 1, 1)}},
        // weeks: Sunday to Saturday of the week before or after the end date's
        {Shortcut::MinusWeek,
         today,
         ymd(2026, 1, 1),
         ymd(2026, 3, 18),
         {ymd(2026, 3, 8), ymd(2026, 3, 14)}},
        {Shortcut::PlusWeek,
         today,
         ymd(2026, 1, 1),
         ymd(2026, 3, 18),
         {ymd(2026, 3, 22), ymd(2026, 3, 28)}},
        {Shortcut::MinusWeek, today, {}, ymd(2026, 1, 2), {ymd(2025, 12, 21), ymd(2025, 12, 27)}},
        // months from the end date's month
        {Shortcut::MinusMonth,
         today,
         ymd(2026, 2, 1),
         ymd(2026, 2, 10),
         {ymd(2026, 1, 1), ymd(2026, 1, 31)}},
        {Shortcut::PlusMonth,
         today,
         ymd(2026, 2, 1),
         ymd(2026, 2, 10),
         {ymd(2026, 3, 1), ymd(2026, 3, 31)}},
        {Shortcut::PlusMonth, today, {}, ymd(2026, 1, 31), {ymd(2026, 2, 1), ymd(2026, 2, 28)}},
        {Shortcut::PlusMonth, today, {}, ymd(2024, 1, 31), {ymd(2024, 2, 1), ymd(2024, 2, 29)}},
        {Shortcut::MinusMonth, today, {}, ymd(2026, 1, 15), {ymd(2025, 12, 1), ymd(2025, 12, 31)}},
        {Shortcut::PlusMonth, today, {}, ymd(2026, 12, 31), {ymd(2027, 1, 1), ymd(2027, 1, 31)}},
        {Shortcut::MinusMonth, today, {}, ymd(2024, 3, 31), {ymd(2024, 2, 1), ymd(2024, 2, 29)}},
        {Shortcut::MinusYear, today, {}, ymd(2026, 5, 5), {ymd(2025, 1, 1), ymd(2025, 12, 31)}},
        {Shortcut::PlusYear, today, {}, ymd(2026, 5, 5), {ymd(2027, 1, 1), ymd(2027, 12, 31)}},
        // quarters and halves of the end date's year, whatever the start
        {Shortcut::Quarter1,
         today,
         ymd(2019, 7, 7),
         ymd(2026, 3, 15),
         {ymd(2026, 1, 1), ymd(2026, 3, 31)}},
        {Shortcut::Quarter2, today, {}, ymd(2025, 12, 31), {ymd(2025, 4, 1), ymd(2025, 6, 30)}},
        {Shortcut::Quarter3, today, {}, ymd(2026, 3, 15), {ymd(2026, 7, 1), ymd(2026, 9, 30)}},
        {Shortcut::Quarter4, today, {}, ymd(2026, 3, 15), {ymd(2026, 10, 1), ymd(2026, 12, 31)}},
        {Shortcut::Half1, today, {}, ymd(2024, 8, 1), {ymd(2024, 1, 1), ymd(2024, 6, 30)}},
        {Shortcut::Half2, today, {}, ymd(2024, 2, 29), {ymd(2024, 7, 1), ymd(2024, 12, 31)}},
    };
    for (const Case& c : cases) {
        // Today is passed in, so the results do not hang on the clock of the machine.
        const Range r = period::apply(c.s, c.today, c.start, c.end);
        EXPECT_EQ(r.start, c.expected.start)
            << int(c.s) << " end " << c.end.toString().toStdString();
        EXPECT_EQ(r.end, c.expected.end) << int(c.s) << " end " << c.end.toString().toStdString();
    }
}

// Shows the period panel in a small window beside a second date box that can take the focus away.
// No data file is needed.
class PeriodPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = programState().nowdate;
        // One minute before midnight: the shortcuts have to use the date of this value and not be
        // moved by its time.
        programState().nowdate = QDateTime(QDate(2026, 3, 18), QTime(23, 59));
        host.resize(400, 300);
        auto* layout = new QVBoxLayout(&host);
        panel = new PeriodShortcutPanel(&host);
        layout->addWidget(panel);
        layout->addStretch();
        other = new QDateEdit(&host);
        layout->addWidget(other);
        host.show();
        host.activateWindow();
        // Lets the window system deliver the show and activation events before positions and focus
        // are looked at.
        QApplication::processEvents();
    }
    // The working date is global, so the value found at the start is put back for other tests.
    void TearDown() override { programState().nowdate = saved; }
    // Held by value and parent of the panel and the other box, so both are destroyed with it and
    // must not be deleted separately.
    QWidget host;
    PeriodShortcutPanel* panel = nullptr;
    QDateEdit* other = nullptr;
    QDateTime saved;
};

// Walks one panel through its ways of closing: the toggle button, a chosen shortcut and the loss
// of focus. The caption is compared each time because its arrow has to turn with the panel.
TEST_F(PeriodPanelTest, ToggleShowsAndHidesThePanelWithItsCaption) {
    EXPECT_EQ(panel->btn_date->text(), QStringLiteral("∼↓"));
    EXPECT_FALSE(panel->panelShown());
    panel->btn_date->click();
    EXPECT_TRUE(panel->panelShown());
    EXPECT_EQ(panel->btn_date->text(), QStringLiteral("∼↑"));
    // The panel lies on the window, under the period box.
    EXPECT_EQ(panel->pnl_date->parentWidget(), &host);
    // The drop-down is a child of the host, so the lower edge of the period box is mapped into the
    // host's coordinates before the two are compared.
    EXPECT_GE(panel->pnl_date->y(), panel->mapTo(&host, QPoint(0, panel->height())).y());
    panel->btn_date->click();
    EXPECT_FALSE(panel->panelShown());
    EXPECT_EQ(panel->btn_date->text(), QStringLiteral("∼↓"));

    // A shortcut fills both dates from the working date and closes the panel.
    panel->setPeriod(QDate(2020, 1, 1), QDate(2020, 1, 2));
    // Opened again first, so that the closing checked below is the work of the shortcut.
    panel->btn_date->click();
    panel->pnl_date->findChild<QToolButton*>(QStringLiteral("btn_nowdate"))->click();
    EXPECT_EQ(panel->startdate->date(), QDate(2026, 3, 18));
    EXPECT_EQ(panel->enddate->date(), QDate(2026, 3, 18));
    EXPECT_FALSE(panel->panelShown());
    EXPECT_EQ(panel->btn_date->text(), QStringLiteral("∼↓"));

    // Focus moving elsewhere closes it too.
    panel->btn_date->click();
    ASSERT_TRUE(panel->panelShown());
    other->setFocus();
    QApplication::processEvents();
    // Some platforms do not give a test window the focus; the closing is checked only if the focus
    // really moved.
    if (QApplication::focusWidget() == other) {
        EXPECT_FALSE(panel->panelShown());
        EXPECT_EQ(panel->btn_date->text(), QStringLiteral("∼↓"));
    }
}

// Buttons are found by object name, letter for letter, bnt_nowmonth included; renaming one in the
// panel fails here.
TEST_F(PeriodPanelTest, EveryShortcutHasItsButtonAndAction) {
    const char* buttons[] = {"btn_minusday",  "btn_nowdate",   "btn_plusday",    "btn_minusweek",
                             "btn_nowweek",   "btn_plusweek",  "btn_minusmonth", "bnt_nowmonth",
                             "btn_plusmonth", "btn_minusyear", "btn_nowyear",    "btn_plusyear",
                             "btn_1quarter",  "btn_2quarter",  "btn_3quarter",   "btn_4quarter",
                             "btn_1half",     "btn_2half"};
    for (const char* b : buttons) {
        auto* button = panel->pnl_date->findChild<QToolButton*>(QString::fromLatin1(b));
        // Fatal, because the next lines use the pointer.
        ASSERT_NE(button, nullptr) << b;
        ASSERT_NE(button->defaultAction(), nullptr) << b;
        EXPECT_TRUE(button->defaultAction()->objectName().startsWith(QLatin1String("ac_"))) << b;
    }
    // The period ends in February, so one month back fills all of January, whatever day it ended
    // on.
    panel->setPeriod(QDate(2026, 2, 1), QDate(2026, 2, 10));
    panel->pnl_date->findChild<QToolButton*>(QStringLiteral("btn_minusmonth"))->click();
    EXPECT_EQ(panel->startdate->date(), QDate(2026, 1, 1));
    EXPECT_EQ(panel->enddate->date(), QDate(2026, 1, 31));
    EXPECT_EQ(panel->startdate->text(), QStringLiteral("2026-01-01"));
}

// The period panel's dates are typed as every date box is: the eight digits wherever the cursor
// stood, the dashed form, and a date that cannot be read is said with the old date kept.
class PeriodDateTypingTest : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        auto* layout = new QVBoxLayout(&host);
        panel = new PeriodShortcutPanel(&host);
        layout->addWidget(panel);
        other = new QLineEdit(&host);
        layout->addWidget(other);
        host.show();
        QApplication::setActiveWindow(&host);
        // Keystrokes and focus changes need an active window. A fatal failure in SetUp keeps the
        // test body from running, so a platform without one is reported here and not as wrong
        // dates.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    QWidget host;
    PeriodShortcutPanel* panel = nullptr;
    QLineEdit* other = nullptr;
};

// Each case begins at 2024-05-02, so that date as the expected result means the typed one was
// refused: February has no 30th and there is no month 13.
TEST_F(PeriodDateTypingTest, TypedDatesAreTakenOrSaidAndTheOldDateKept) {
    const struct {
        const char* keys;
        Qt::FocusReason reason;  // a click leaves the cursor; Tab selects the year
        QDate expected;
        bool said;
    } cases[] = {
        {"20261101", Qt::MouseFocusReason, ymd(2026, 11, 1), false},
        {"20261101", Qt::TabFocusReason, ymd(2026, 11, 1), false},
        {"2026-11-01", Qt::TabFocusReason, ymd(2026, 11, 1), false},
        {"2026-11-01", Qt::MouseFocusReason, ymd(2026, 11, 1), false},
        {"2026-02-30", Qt::TabFocusReason, ymd(2024, 5, 2), true},
        {"20261301", Qt::MouseFocusReason, ymd(2024, 5, 2), true},
    };
    for (QDateEdit* box : {panel->startdate, panel->enddate})
        for (const auto& c : cases) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + c.keys);
            panel->setPeriod(ymd(2024, 5, 2), ymd(2024, 5, 2));
            recorder.messages.clear();
            // The focus is moved away first. Setting it on a box that already has it would send no
            // focus event, and the reason under test would be lost.
            other->setFocus();
            box->setFocus(c.reason);
            QTest::keyClicks(box, QString::fromLatin1(c.keys));
            // Leaving the box ends the typing; the date, the text and any message are read only
            // after this.
            other->setFocus();
            EXPECT_EQ(box->date(), c.expected);
            // After a refusal the box must show the old date again and not the rejected text.
            EXPECT_EQ(box->text(), c.expected.toString(QStringLiteral("yyyy-MM-dd")));
            EXPECT_EQ(!recorder.messages.isEmpty(), c.said) << recorder.last().toStdString();
            // The kept date is in 2024, so finding 2026 shows that the message quotes what was
            // typed.
            if (c.said) EXPECT_TRUE(recorder.last().contains(QStringLiteral("2026")));
        }
}

}  // namespace
