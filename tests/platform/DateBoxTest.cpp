/*
 * Checks the date parser alone, then the box with its line edit, button and calendar. Typed text
 * is taken by commitText(), which refuses by returning false, leaving a message in the fixture's
 * recorder and keeping the old date. A day chosen in the calendar sets the date without a commit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QToolButton>

#include "platform/ui/DateBox.h"
#include "support/TestData.h"

namespace {

TEST(DateBox, ParsesTheShapesUsersTypeAndNothingElse) {
    // 2024 is a leap year and 2023 is not, so 29 February passes once and fails once. Outer spaces
    // are tolerated, but a one-digit month or a trailing letter is refused.
    const struct {
        const char* text;
        const char* date;  // "" for no date
    } cases[] = {
        {"2024-02-29", "2024-02-29"},
        {"20240229", "2024-02-29"},
        {"2024.02.29", "2024-02-29"},
        {" 2024-01-05 ", "2024-01-05"},
        {"2023-02-29", ""},
        {"2024-13-01", ""},
        {"2024-1-5", ""},
        {"24-01-05", ""},
        {"abcd-ef-gh", ""},
        {"", ""},
        {"2024-01-05x", ""},
        {"' or 1=1 --", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDate> d = ui::parseDate(QString::fromUtf8(c.text));
        // A missing date becomes a null QString, which compares equal to the empty expected text.
        EXPECT_EQ(d ? d->toString(QStringLiteral("yyyy-MM-dd")) : QString(),
                  QString::fromUtf8(c.date));
    }
}

class DateBoxTest : public testsupport::HomeTest {};

TEST_F(DateBoxTest, EmptyIsAValueAndBadTextKeepsTheOldDate) {
    ui::DateBox box;
    box.setObjectName(QStringLiteral("dte_date"));
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(box.text(), QString());

    std::vector<std::optional<QDate>> changes;
    QObject::connect(&box, &ui::DateBox::dateChanged,
                     [&](std::optional<QDate> d) { changes.push_back(d); });
    // setText() does not raise editingFinished as a user's Enter would, so the test commits by
    // hand.
    box.lineEdit()->setText(QStringLiteral("20241231"));
    EXPECT_TRUE(box.commitText());
    EXPECT_EQ(box.date(), QDate(2024, 12, 31));
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("2024-12-31"));

    box.lineEdit()->setText(QStringLiteral("2024-02-30"));
    EXPECT_FALSE(box.commitText());
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("날짜가 올바르지 않습니다")));
    EXPECT_EQ(box.date(), QDate(2024, 12, 31)) << "the old value is kept";
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("2024-12-31"));

    box.lineEdit()->clear();
    EXPECT_TRUE(box.commitText());
    EXPECT_TRUE(box.isEmpty()) << "an optional date can be emptied";

    box.setDate(QDate(2025, 1, 2));
    box.setRequired(true);
    box.lineEdit()->clear();
    EXPECT_FALSE(box.commitText());
    EXPECT_EQ(recorder.last(), QStringLiteral("날짜를 입력하십시오."));
    EXPECT_EQ(box.date(), QDate(2025, 1, 2));
    // The three are 2024-12-31, the emptying and 2025-01-02, the last sent by setDate(); the two
    // refused commits sent nothing.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FALSE(changes[1].has_value());
}

TEST_F(DateBoxTest, CalendarIsKoreanAndChoosingADaySetsTheBox) {
    ui::DateBox box;
    box.setDate(QDate(2024, 3, 15));
    box.show();
    box.calendarButton()->click();
    QCalendarWidget* c = box.calendar();
    EXPECT_EQ(c->selectedDate(), QDate(2024, 3, 15));
    EXPECT_EQ(c->locale().language(), QLocale::Korean);
    EXPECT_EQ(c->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(c->locale().standaloneMonthName(3), QStringLiteral("3월"));
    // Qt counts weekdays from Monday as 1, so 7 is Sunday.
    EXPECT_EQ(QLocale().dayName(7), QStringLiteral("일요일")) << "the program's default locale";
    emit c->clicked(QDate(2024, 3, 20));
    EXPECT_EQ(box.date(), QDate(2024, 3, 20));
    // window() is the top-level widget the calendar sits in, so this tells that choosing a day
    // closed the popup.
    EXPECT_FALSE(c->window()->isVisible());
}

}  // namespace
