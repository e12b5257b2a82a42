// The statement's document on a real data file: the balance before a header, the deal a header
// belongs to, the totals of both sides, and the texts the settings and the customer decide.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cmath>

#include "StatementFixture.h"
#include "common/balance/BalanceRules.h"
#include "common/program/ProgramState.h"

namespace {

using statements::Side;
using stmttest::StatementTest;

// Headers of one customer over three days, two groups on the same day, a later return in each
// direction, and another customer's header between them.
TEST_F(StatementTest, TheBalanceBeforeAHeaderUndoesItAndEveryLaterHeaderInDateAndNumberOrder) {
    // By kind, A adds to the balance and E, G and B take from it. Returns are stored negative, so
    // D's -1,000 lowers it and C's -400 raises it. From 100,000 it runs 107,000, 117,000, 114,000,
    // 113,500, 111,500, 110,500 and ends at 110,900. The balance before a header is the figure
    // reached just ahead of it, which is where the cases below get their numbers.
    const int early = header("2024-01-05", "A", 7000);
    // The three headers share one group key but are still undone singly: before the discount, the
    // goods and the collection both count, 117,000 - 3,000 = 114,000.
    const int goods = header("2024-01-10", "A", 10000, "2024-01-10g");
    const int collection = header("2024-01-10", "E", 3000, "2024-01-10g");
    const int discount = header("2024-01-10", "G", 500, "2024-01-10g");
    const int other = customer("C2", "다른상사", 0);
    // Same day as C1's deal and written between two of its headers, so a sum that did not filter
    // by customer would be off by 99,999.
    const int foreign = header("2024-01-10", "A", 99999, QString(), QString(), other);
    const int sameDayPurchase = header("2024-01-10", "B", 2000);
    const int returnIn = header("2024-02-01", "D", -1000);
    const int returnOut = header("2024-02-01", "C", -400);
    // The database kept the present balance by the sign rule.
    ASSERT_DOUBLE_EQ(nowwon(), 100000 + 7000 + 10000 - 3000 - 500 - 2000 - 1000 + 400);
    struct Case {
        const char* what;
        int header;
        double before;
    };
    // The last three cases find no header of this customer to undo, so the present balance comes
    // back unchanged.
    const Case cases[] = {
        {"the oldest deal", early, 100000},
        {"a goods header: its settlement and discount are undone with it", goods, 107000},
        {"a settlement header as anchor", collection, 117000},
        {"a discount header as anchor", discount, 114000},
        {"a later header of the same day counts after", sameDayPurchase, 113500},
        {"a return in, stored negative", returnIn, 111500},
        {"a return out, stored negative", returnOut, 110500},
        {"a header that does not exist", 999999, nowwon()},
        {"no header", 0, nowwon()},
        {"another customer's header", foreign, nowwon()},
    };
    db::Transaction& tr = *dm->List_Transaction1;
    // Near the oldest date the headers after are summed, years later those before: the same
    // balances either way.
    for (const QDate today : {QDate(2024, 1, 6), QDate(2030, 1, 1)}) {
        programState().nowdate = QDateTime(today, QTime(9, 0));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " on " << today.toString().toStdString());
            EXPECT_DOUBLE_EQ(balance::customerBalanceBeforeHeader(tr, cu, c.header), c.before);
        }
    }
    // The program state is shared, so the date set in the loop would otherwise stay in force after
    // it.
    programState().nowdate = QDateTime();
    // The header exists but the customer does not: the answer is 0, not the balance of the
    // header's real owner.
    EXPECT_DOUBLE_EQ(balance::customerBalanceBeforeHeader(tr, 424242, goods), 0);
}

// 입금액, 합계액, 미수금, 현잔액 of both sides from the deal's three headers.
TEST_F(StatementTest, TheTotalsFollowTheSideOfTheDeal) {
    header("2024-01-01", "A", 5000);  // an older deal: the balance before is 105,000
    struct Case {
        const char* what;
        // An empty kind means that the deal has no such header.
        QString goods, settlement, discount;
        double mae, su, hal;
        Side side;
        QString ip, hap, misu, hyun;
    };
    // 합계액 is the goods less the discount: 30,000 - 1,000 = 29,000. 현잔액 starts from 미수금; for the
    // sale it is 105,000 + 30,000 - 10,000 - 1,000 = 124,000. A purchase turns the signs: 105,000
    // - 20,000 + 5,000 + 500 = 90,500. In the return out, taking away -3,000 raises the balance to
    // 108,000.
    const Case cases[] = {
        {"sale, collection, collection discount", "A", "E", "G", 30000, 10000, 1000, Side::Sales,
         "10,000", "29,000", "105,000", "124,000"},
        {"purchase, payment, payment discount", "B", "F", "H", 20000, 5000, 500, Side::Purchase,
         "5,000", "19,500", "105,000", "90,500"},
        {"return in: 합계액 and the change negative", "D", "", "", -4000, 0, 0, Side::Sales, "0",
         "-4,000", "105,000", "101,000"},
        {"return out", "C", "", "", -3000, 0, 0, Side::Purchase, "0", "-3,000", "105,000",
         "108,000"},
        {"a collection alone", "", "E", "", 0, 7000, 0, Side::Sales, "7,000", "0", "105,000",
         "98,000"},
    };
    // A date of its own for each case lets the delete at the end of the loop remove just that deal
    // and keep the older 5,000. Starting at 10 keeps the day at two digits.
    int day = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString date = QStringLiteral("2024-02-%1").arg(day++);
        // The collection alone is written without a key and must still be found by its own number.
        const QString key = c.goods.isEmpty() ? QString() : date + QStringLiteral("k");
        int first = 0;
        if (!c.goods.isEmpty()) first = header(date, c.goods, c.mae, key, "상품");
        if (!c.settlement.isEmpty()) {
            const int s = header(date, c.settlement, c.su, key, "입금");
            // The statement is asked for by the goods header where there is one, otherwise by the
            // settlement.
            if (!first) first = s;
        }
        if (!c.discount.isEmpty()) header(date, c.discount, c.hal, key, "할인");
        const statements::StatementDocument d = read(first);
        EXPECT_EQ(d.side, c.side);
        EXPECT_EQ(d.ip, c.ip);
        EXPECT_EQ(d.hap, c.hap);
        EXPECT_EQ(d.misu, c.misu);
        EXPECT_EQ(d.hyun, c.hyun);
        // Later deals stay out of the statement of an earlier one: delete this one again.
        exec({QStringLiteral("delete from maechul_sum where cs_date = '%1'").arg(date)});
    }
}

// Only the figures that need to know the kind's direction stay empty, and they are empty texts,
// not "0". With no settlement 입금액 is still "0", and 미수금 is still the opening 100,000.
TEST_F(StatementTest, AKindOutsideAToHLeavesTheGoodsTotalAndTheBalanceAfterEmpty) {
    const int h = header("2024-03-01", "I", 1234);
    const statements::StatementDocument d = read(h);
    EXPECT_EQ(d.ip, "0");
    EXPECT_EQ(d.misu, "100,000");
    EXPECT_EQ(d.hap, "");
    EXPECT_EQ(d.hyun, "");
    EXPECT_EQ(d.pageCountText(15), "");
}

// The side comes from the deal's first header as written, whatever order a plan returns, and
// the memos of the three headers join into message line 3.
TEST_F(StatementTest, TheDealIsFoundByItsGroupKeyFromAnyOfItsHeaders) {
    const QString key = QStringLiteral("2024-03-0577");
    // Each header has its own memo, so message3 shows that all three were read and joined as
    // goods, payment, discount, whichever of them was chosen.
    const int goods = header("2024-03-05", "B", 8000, key, "가");
    const int pay = header("2024-03-05", "F", 3000, key, "나");
    const int disc = header("2024-03-05", "H", 200, key, "다");
    for (int chosen : {goods, pay, disc}) {
        const statements::StatementDocument d = read(chosen);
        EXPECT_EQ(d.gubun, QChar('B'));
        EXPECT_EQ(d.side, Side::Purchase);
        EXPECT_EQ(d.noMae, goods);
        EXPECT_EQ(d.noSu, pay);
        EXPECT_EQ(d.noHal, disc);
        EXPECT_EQ(d.message3, "가나다");
    }
}

TEST_F(StatementTest, AHeaderDeletedMeanwhileGivesAMessageAndNoStatement) {
    const int h = header("2024-03-01", "A", 1000);
    exec({QStringLiteral("delete from maechul_sum where cs_no = %1").arg(h)});
    try {
        read(h);
        // By default FAIL() does not throw; it records the failure and leaves the test, so it
        // cannot be mistaken for the StatementError expected below.
        FAIL() << "an empty statement was made";
    } catch (const statements::StatementError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("거래명세서를 출력할 거래가 없습니다")))
            << e.message().toStdString();
    }
}

// The bottom is what the top leaves of 20 mm, but at least 0: top 15 gives 5, and top 25 gives 0,
// not -5. An empty setting counts as 0 and blanks around a number are dropped, while a fraction or
// a word is refused with a message naming the setting.
TEST_F(StatementTest, MarginsAreWholeMillimetresAndTheBottomNeverGoesNegative) {
    struct Case {
        QString top, left;
        double t, l, b;
        QString refusedSetting;  // empty: accepted
    };
    const Case cases[] = {
        {"0", "0", 0, 0, 20, ""},         {"15", "3", 15, 3, 5, ""},
        {"20", "0", 20, 0, 0, ""},        {"25", "2", 25, 2, 0, ""},
        {"", "", 0, 0, 20, ""},           {" 7 ", "1", 7, 1, 13, ""},
        {"1.5", "0", 0, 0, 0, "ga_top1"}, {"0", "왼쪽", 0, 0, 0, "ga_left1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top.toStdString() + "/" + c.left.toStdString());
        // No expected margin is -1, so an output that was never written fails the comparison.
        double t = -1, l = -1, b = -1;
        if (c.refusedSetting.isEmpty()) {
            statements::rules::margins(c.top, c.left, &t, &l, &b);
            EXPECT_EQ(t, c.t);
            EXPECT_EQ(l, c.l);
            EXPECT_EQ(b, c.b);
        } else {
            try {
                statements::rules::margins(c.top, c.left, &t, &l, &b);
                // Unlike FAIL(), this lets the remaining cases run.
                ADD_FAILURE() << "accepted";
            } catch (const statements::StatementError& e) {
                EXPECT_TRUE(e.message().contains(c.refusedSetting)) << e.message().toStdString();
            }
        }
    }
}

// A Hangul syllable counts as two bytes and a Latin letter as one, so ten syllables make 20 and an
// added A makes 21. Blanks go before the count: with its four blanks the first name would have 24
// bytes and print small.
TEST_F(StatementTest, TheNameLosesItsBlanksAndBeyondTwentyBytesPrintsSmall) {
    struct Case {
        QString name, printed;
        bool small;
    };
    const Case cases[] = {
        {"가나 다라 마바 사아 자차", "가나다라마바사아자차", false},  // 20 bytes
        {"가나다라마바사아자차A", "가나다라마바사아자차A", true},     // 21 bytes
        {"ABCDEFGHIJ KLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        // Starts as the wrong answer, so printedName has to set the flag both ways.
        bool small = !c.small;
        EXPECT_EQ(statements::rules::printedName(c.name, &small), c.printed);
        EXPECT_EQ(small, c.small) << c.name.toStdString();
    }
}

// The customer row gives the one-copy form only its first number; the deal form's own block
// gives both forms the full line.
TEST_F(StatementTest, TelephoneLinesOfBothForms) {
    const int h = header("2024-03-01", "A", 1000);
    statements::StatementDocument d = read(h);
    EXPECT_EQ(d.telLine, "가나 상사 Tel : 051-111-2222, 051-333-4444");
    EXPECT_EQ(d.telLineOneCopy, "Tel : 051-111-2222");

    statement::StatementRequest r;
    r.header = h;
    r.caller = QStringLiteral("Deal");
    // The second number is left empty, yet the separator after the first one stays, which is why
    // the expected line ends in a comma and a blank.
    deal::CustomerBlock b;
    b.name = QStringLiteral("가나 상사(주)");
    b.tel1 = QStringLiteral("02-1234-5678");
    r.customer = b;
    d = statements::readStatement(dm, r);
    EXPECT_EQ(d.telLine, "가나 상사(주) Tel : 02-1234-5678, ");
    EXPECT_EQ(d.telLineOneCopy, d.telLine);
    // The name for the block loses its blank, while the telephone line keeps the name as typed.
    EXPECT_EQ(d.customer.name, "가나상사(주)");

    // A number made of blanks counts as none, and the name then goes too: the whole line is empty.
    b.tel1 = QStringLiteral("   ");
    r.customer = b;
    d = statements::readStatement(dm, r);
    EXPECT_EQ(d.telLine, "");
    EXPECT_EQ(d.telLineOneCopy, "");
}

// A switch is on only with exactly "인쇄함"; decimals outside "0".."3" show whole numbers.
TEST_F(StatementTest, OnlyTheWordToPrintSwitchesAnOptionOn) {
    const int h = header("2024-03-01", "A", 1000);
    struct Case {
        QString value;
        bool on;
    };
    const Case cases[] = {{"인쇄함", true}, {"인쇄안함", false}, {"", false}, {"인쇄 함", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // The four settings change together, so the loop shows that the figures follow the word,
        // not which setting drives which figure.
        setting("ga_dang", c.value);
        setting("ga_misu", c.value);
        setting("ga_hyun", c.value);
        setting("ga_pr_gum", c.value);
        const statements::StatementDocument d = read(h);
        // This deal has no settlement, so a switched-on 입금액 reads "0". Checking for an empty text
        // tells that zero from a figure switched off.
        EXPECT_EQ(!d.ip.isEmpty(), c.on);
        EXPECT_EQ(!d.misu.isEmpty(), c.on);
        EXPECT_EQ(!d.hyun.isEmpty(), c.on);
        EXPECT_EQ(!d.hap.isEmpty(), c.on);
        EXPECT_EQ(d.options.prGum, c.on);
    }
    // The "9" is read as -1, which number() treats as no decimals: 1234.5678 is rounded to 1,235,
    // not cut to 1,234.
    setting("ki_sosu_su", "9");
    setting("ki_sosu_dan", "");
    const statements::StatementDocument d = read(h);
    EXPECT_EQ(d.options.suDecimals, -1);
    EXPECT_EQ(statements::rules::number(1234.5678, d.options.suDecimals), "1,235");
    EXPECT_EQ(statements::rules::number(1234.5678, 2), "1,234.57");
}

TEST_F(StatementTest, AStampThatCannotBeDecodedPrintsNoStampAndStopsNothing) {
    const int h = header("2024-03-01", "A", 1000);
    // The stamp is switched on and its size is valid, so only the picture's bytes are at fault.
    settingsrow::update(dm, {{"do_myung_yes_no", QStringLiteral("사용함")},
                             {"do_myung_stamp", QByteArray("not a picture at all")},
                             {"do_myung_width", QStringLiteral("20")},
                             {"do_myung_height", QStringLiteral("20")}});
    EXPECT_TRUE(read(h).stamp.isNull());

    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    // Stops here if Qt cannot write a JPEG, so that this is not taken for a stamp that read()
    // failed to decode.
    ASSERT_TRUE(img.save(&buf, "JPG"));
    // Only the picture and the width are replaced; the switch stays on from the first update. A
    // bad width must not cost the stamp itself.
    settingsrow::update(dm, {{"do_myung_stamp", jpeg}, {"do_myung_width", QStringLiteral("넓게")}});
    const statements::StatementDocument d = read(h);
    EXPECT_FALSE(d.stamp.isNull());
    EXPECT_EQ(d.stampWidthMm, 0);  // a size that is not a number keeps the layout's
}

// A discount takes one row more: 14 lines with one fill 15 and stay on one page, 15 with one make
// 16 and need two. 45 with one make 46, four pages of 15 or two of 45. Without goods, the other
// flag alone still gives one page, and no flag at all gives an empty text.
TEST_F(StatementTest, PageCountsOfBothForms) {
    struct Case {
        bool goods;
        int lines;
        bool discount, other;
        QString fifteen, fortyFive;
    };
    const Case cases[] = {
        {true, 0, false, false, "1", "1"},  // a goods header without lines: "1/1", not "1/0"
        {true, 14, true, false, "1", "1"},  {true, 15, true, false, "2", "1"},
        {true, 30, false, false, "2", "1"}, {true, 45, true, false, "4", "2"},
        {false, 0, false, true, "1", "1"},  {false, 0, false, false, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statements::rules::pageCountText(c.goods, c.lines, c.discount, c.other, 15),
                  c.fifteen)
            << c.lines;
        EXPECT_EQ(statements::rules::pageCountText(c.goods, c.lines, c.discount, c.other, 45),
                  c.fortyFive)
            << c.lines;
    }
}

}  // namespace
