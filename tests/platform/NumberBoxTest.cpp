#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "platform/ui/NumberBox.h"
#include "support/TestData.h"

namespace {

using money::Decimal3;

class NumberBoxTest : public testsupport::HomeTest {};

// What a box takes and what it refuses, for each number of places the preferences allow.
TEST(NumberBoxCheck, TakesNumbersAndTellsWhyOthersAreRefused) {
    const struct {
        const char* text;
        int decimals;
        qint64 thousandths;  // when taken
        const char* why;     // "" when taken
    } cases[] = {
        {"1,234,567", 0, 1234567000, ""},
        {"-1234", 0, -1234000, ""},
        {" 12.5 ", 1, 12500, ""},
        {"0.125", 3, 125, ""},
        {"", 2, 0, ""},
        {"12.5", 0, 0, "소수점 없이 정수로 입력하십시오."},
        {"1.255", 2, 0, "소수점 이하 2자리까지 입력할 수 있습니다."},
        {"1.2345", 3, 0, "소수점 이하 3자리까지 입력할 수 있습니다."},
        {"12a", 0, 0, "숫자를 올바르게 입력하십시오."},
        {"--5", 0, 0, "숫자를 올바르게 입력하십시오."},
        {"5-", 0, 0, "숫자를 올바르게 입력하십시오."},
        {"1,23", 0, 0, "숫자를 올바르게 입력하십시오."},
        {"9007199254740993", 0, 0, "입력할 수 있는 범위를 넘었습니다."},
        {"9007199254740992", 0, 0, "입력할 수 있는 범위를 넘었습니다."},
        {"999,999,999,999,999", 0, 999999999999999000, ""},
        {"-0.5", 3, -500, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Decimal3 v = Decimal3::fromThousandths(777);
        const QString why = ui::NumberBox::check(QString::fromUtf8(c.text), c.decimals, &v);
        EXPECT_EQ(why, QString::fromUtf8(c.why));
        if (why.isEmpty()) EXPECT_EQ(v.thousandths(), c.thousandths);
    }
}

TEST_F(NumberBoxTest, RefusedTextKeepsTheOldValueAndTellsTheUser) {
    ui::MoneyBox box;
    box.setObjectName(QStringLiteral("edt_won"));
    box.setValue(money::Won(1500000));
    EXPECT_EQ(box.text(), QStringLiteral("1,500,000"));
    int changes = 0;
    QObject::connect(&box, &ui::NumberBox::valueChanged, [&] { ++changes; });

    box.setText(QStringLiteral("1,2x"));
    EXPECT_FALSE(box.commitText());
    EXPECT_EQ(recorder.last(), QStringLiteral("숫자를 올바르게 입력하십시오.\n입력한 값: 1,2x"));
    EXPECT_EQ(box.value(), money::Won(1500000));
    EXPECT_EQ(box.text(), QStringLiteral("1,500,000"));

    box.setText(QStringLiteral("-2500"));
    EXPECT_TRUE(box.commitText());
    EXPECT_EQ(box.value(), money::Won(-2500));
    EXPECT_EQ(box.text(), QStringLiteral("-2,500"));
    EXPECT_EQ(changes, 1);

    ui::QuantityBox qty(2);
    qty.setValue(Decimal3::fromThousandths(1500));
    EXPECT_EQ(qty.text(), QStringLiteral("1.50"));
    qty.setText(QStringLiteral("3.125"));
    EXPECT_FALSE(qty.commitText());
    EXPECT_EQ(qty.value().thousandths(), 1500);
    qty.setDecimals(0);
    EXPECT_EQ(qty.value().thousandths(), 2000) << "1.5 shown without places rounds half away";
}

// A box whose figure has no side (a price, a proper balance, a settlement) refuses a minus
// with its own Korean words and keeps its value; it takes 0 and plus figures, and a box left as
// it is takes a minus as before.
TEST_F(NumberBoxTest, ABoxWithoutASideRefusesAMinus) {
    ui::MoneyBox money;
    ui::MoneyBox fractions;
    fractions.setFractions(true);
    ui::QuantityBox price(2);
    const struct {
        ui::NumberBox* box;
        const char* typed;
        bool taken;
    } cases[] = {
        {&money, "-500", false},  {&money, "-1,000,000", false}, {&money, "0", true},
        {&money, "1,500", true},  {&fractions, "-0.5", false},   {&fractions, "499.5", true},
        {&price, "-0.01", false}, {&price, "-8.5", false},       {&price, "8.5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->setMinusTaken(false);
        c.box->setDecimalValue(Decimal3::fromThousandths(7000));
        const QString before = c.box->text();
        recorder.messages.clear();
        c.box->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->commitText(), c.taken);
        if (c.taken) {
            EXPECT_TRUE(recorder.messages.isEmpty());
            continue;
        }
        EXPECT_TRUE(recorder.last().startsWith(ui::NumberBox::minusRefusal()))
            << recorder.last().toStdString();
        EXPECT_EQ(c.box->text(), before) << "the old value shown again";
    }
    EXPECT_EQ(fractions.amount(), 499.5);
    ui::MoneyBox signed_;
    signed_.setText(QStringLiteral("-500"));
    EXPECT_TRUE(signed_.commitText());
    EXPECT_EQ(signed_.value(), money::Won(-500));
}

// A stored value a box cannot hold (beyond 2^53) is shown as stored, stays read-only while a form
// turns its editors on and off, is refused by a commit, and gives way to the next value set.
TEST_F(NumberBoxTest, AStoredValueBeyondTheRangeShowsAsStoredAndCannotBeEdited) {
    ui::QuantityBox box(2);
    box.setValue(Decimal3::fromThousandths(1500));
    box.setReadOnly(true);
    box.showStoredBeyondRange(-1e20);
    EXPECT_EQ(box.text(), QStringLiteral("-100,000,000,000,000,000,000"));
    ASSERT_TRUE(box.storedBeyondRange().has_value());
    EXPECT_EQ(*box.storedBeyondRange(), -1e20);
    EXPECT_EQ(box.value(), Decimal3());
    box.setReadOnly(false);  // the form's edit mode
    EXPECT_TRUE(box.isReadOnly());
    box.setFocus();
    EXPECT_EQ(box.text(), QStringLiteral("-100,000,000,000,000,000,000"));
    EXPECT_FALSE(box.commitText());
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("고칠 수 없습니다")));
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("±9,007,199,254,740,992")));
    EXPECT_EQ(*box.storedBeyondRange(), -1e20);

    box.setValue(Decimal3::fromThousandths(2500));
    EXPECT_FALSE(box.storedBeyondRange().has_value());
    EXPECT_FALSE(box.isReadOnly()) << "the edit mode the form asked for meanwhile";
    EXPECT_EQ(box.value().thousandths(), 2500);
    box.setText(QStringLiteral("7"));
    EXPECT_TRUE(box.commitText());
    EXPECT_EQ(box.value().thousandths(), 7000);
}

// A refusal names the field where the form labels the box, as a grid's refusal names its column.
TEST_F(NumberBoxTest, ARefusalNamesTheFieldItsFormLabels) {
    QWidget form;
    auto* layout = new QFormLayout(&form);
    auto* won = new ui::MoneyBox(&form);
    auto* su = new ui::QuantityBox(3, &form);
    layout->addRow(QStringLiteral("기초잔액"), won);
    auto* label = new QLabel(QStringLiteral("기초재고:"), &form);
    label->setBuddy(su);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(su);
    layout->addRow(row);
    const struct {
        ui::NumberBox* box;
        const char* typed;
        const char* field;
    } cases[] = {
        {won, "9,007,199,254,740,993", "기초잔액"},
        {won, "1e300", "기초잔액"},
        {su, "99999999999999999", "기초재고"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->setText(QString::fromUtf8(c.typed));
        EXPECT_FALSE(c.box->commitText());
        EXPECT_TRUE(
            recorder.last().endsWith(QStringLiteral("\n입력한 곳: ") + QString::fromUtf8(c.field)))
            << recorder.last().toStdString();
        EXPECT_EQ(c.box->decimalValue(), Decimal3());
    }
}

TEST_F(NumberBoxTest, KeyboardEntryShowsThePlainNumberAndCommitsOnEnter) {
    QWidget w;
    ui::QuantityBox qty(3, &w);
    qty.setObjectName(QStringLiteral("edt_su"));
    QLineEdit other(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    qty.setValue(Decimal3::fromThousandths(1234500));
    qty.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(qty.text(), QStringLiteral("1234.5")) << "plain while it has the focus";
    qty.clear();
    for (QChar ch : QStringLiteral("-0.25")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&qty, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&qty, &enter);
    EXPECT_EQ(qty.value().thousandths(), -250);
    // Escape takes back what was typed since.
    QKeyEvent seven(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(&qty, &seven);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&qty, &escape);
    EXPECT_EQ(qty.text(), QStringLiteral("-0.25"));
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(qty.text(), QStringLiteral("-0.250"));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// A click into a box selects what it shows, as Tab does: typing replaces the 0 (or the amount)
// instead of going in beside it. A second click, in a box that has the focus, places the cursor.
TEST_F(NumberBoxTest, AClickSelectsTheValueSoTypingReplacesIt) {
    struct Case {
        qint64 start;  // whole won
        QPoint at;     // where the click lands, from the box's left edge
        const char* typed;
        qint64 expected;
    };
    const Case cases[] = {
        {0, {5, 8}, "30000", 30000},    // left of a right-aligned 0
        {0, {110, 8}, "30000", 30000},  // on the 0
        {1500, {60, 8}, "700", 700},    // in the middle of an amount
        {-2000, {110, 8}, "-45", -45},
    };
    for (const Case& c : cases) {
        QWidget w;
        QLineEdit other(&w);
        ui::MoneyBox money(&w);
        money.setGeometry(0, 40, 120, 24);
        w.resize(200, 100);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        other.setFocus();
        money.setValue(money::Won(c.start));
        QTest::mouseClick(&money, Qt::LeftButton, Qt::NoModifier, c.at);
        ASSERT_TRUE(money.hasFocus());
        QTest::keyClicks(&money, QString::fromLatin1(c.typed));
        QTest::keyClick(&money, Qt::Key_Return);
        EXPECT_EQ(money.value().value(), c.expected) << c.typed;
    }

    // Once it has the focus, a click is for placing the cursor in the typed number.
    QWidget w;
    QLineEdit other(&w);
    ui::MoneyBox money(&w);
    money.setGeometry(0, 40, 120, 24);
    w.resize(200, 100);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    other.setFocus();
    money.setValue(money::Won(0));
    QTest::mouseClick(&money, Qt::LeftButton, Qt::NoModifier, {110, 12});
    QTest::keyClicks(&money, QStringLiteral("12"));
    QTest::mouseClick(&money, Qt::LeftButton, Qt::NoModifier, {3, 12});  // before the 1
    QTest::keyClicks(&money, QStringLiteral("5"));
    QTest::keyClick(&money, Qt::Key_Return);
    EXPECT_EQ(money.value().value(), 512);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// A money box told to take fractions keeps what is typed or set, its fraction included, and
// shows as many decimals as it has; a box left as it is still takes whole won only.
TEST_F(NumberBoxTest, AMoneyBoxTakingFractionsKeepsAndShowsThem) {
    const struct {
        const char* typed;
        bool taken;
        double amount;
        const char* shown;
        const char* why;
    } cases[] = {
        {"499.5", true, 499.5, "499.5", ""},
        {"13,000.5", true, 13000.5, "13,000.5", ""},
        {"-252.25", true, -252.25, "-252.25", ""},
        {"1234567.125", true, 1234567.125, "1,234,567.125", ""},
        {"0.000001", true, 0.000001, "0.000001", ""},
        {"", true, 0, "0", ""},
        {"12a", false, 7.5, "7.5", "숫자를 올바르게 입력하십시오."},
        {"1234567890123.456", false, 7.5, "7.5", "입력할 수 있는 범위를 넘었습니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui::MoneyBox box;
        box.setFractions(true);
        box.setAmount(7.5);
        recorder.messages.clear();
        box.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(box.commitText(), c.taken);
        EXPECT_EQ(box.amount(), c.amount);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.shown));
        if (!c.taken) EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8(c.why)));
    }
    // Set rather than typed: an exact product and a sum with a double's noise.
    ui::MoneyBox sum;
    sum.setFractions(true);
    sum.setAmount(0.1 + 0.2);
    EXPECT_EQ(sum.text(), "0.3");
    sum.setValue(money::Won(-1500));
    EXPECT_EQ(sum.amount(), -1500);
    EXPECT_EQ(sum.text(), "-1,500");
    sum.setAmount(2.5);
    EXPECT_EQ(sum.value(), money::Won(3)) << "whole won of an amount: half away from zero";

    ui::MoneyBox whole;
    whole.setText(QStringLiteral("499.5"));
    EXPECT_FALSE(whole.commitText());
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("소수점 없이 정수로 입력하십시오.")));
    whole.setAmount(499.5);
    EXPECT_EQ(whole.text(), "500");
}

}  // namespace
