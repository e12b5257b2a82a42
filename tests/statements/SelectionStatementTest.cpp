// The selection statement issue without its window: the period and side it opens with, the
// line query of both sides in a fixed order, the totals with the VAT split and the balance
// before them, the typed present balance, the headers marked, the lines handed to the page and
// the stored month/day choice.

#include <gtest/gtest.h>

#include "statements/SelectionStatement.h"
#include "statements/StatementFixture.h"

namespace {

using money::Won;
using statements::SelectionLine;
using statements::SelectionOpenRequest;
using statements::SelectionStatement;
using statements::Side;

class SelectionStatementTest : public stmttest::StatementTest {
  protected:
    int settlement(const QString& date, const QString& kind, double won, int dno) {
        return insert(
            "insert into sugum (su_date, su_cu_no, su_da_no, su_won, su_gbcode_first, "
            "su_gbcode_last, su_dno) values (:date, :cu, :da, :won, :kind, '1', :dno) "
            "returning su_no",
            {{"date", date}, {"cu", cu}, {"da", da}, {"won", won}, {"kind", kind}, {"dno", dno}});
    }
    static QString listed(const std::vector<SelectionLine>& lines) {
        QStringList l;
        for (const SelectionLine& x : lines)
            l << QStringLiteral("%1 %2 %3 %4")
                     .arg(x.date.mid(5), x.kind)
                     .arg(x.sum)
                     .arg(x.goods() ? x.pummyung : QStringLiteral("-"));
        return l.join(u'|');
    }
};

TEST_F(SelectionStatementTest, TheOpenerChoosesThePeriodAndTheSide) {
    const QDate working(2024, 3, 17);
    struct Case {
        std::optional<SelectionOpenRequest::ChosenRow> chosen;
        QString start, end;
        Side side;
        QString goods, money;
    };
    const Case cases[] = {
        {std::nullopt, "2024-03-01", "2024-03-17", Side::Sales, "매출", "수금"},
        {SelectionOpenRequest::ChosenRow{"2024-03-02", 'B'}, "2024-03-02", "2024-03-02",
         Side::Purchase, "매입", "지불"},
        {SelectionOpenRequest::ChosenRow{"2024-02-11", 'C'}, "2024-02-11", "2024-02-11",
         Side::Purchase, "매입", "지불"},
        {SelectionOpenRequest::ChosenRow{"2024-03-09", 'A'}, "2024-03-09", "2024-03-09",
         Side::Sales, "매출", "수금"},
        {SelectionOpenRequest::ChosenRow{"2024-03-09", 'D'}, "2024-03-09", "2024-03-09",
         Side::Sales, "매출", "수금"},
        {SelectionOpenRequest::ChosenRow{"2024-03-09", 'F'}, "2024-03-09", "2024-03-09",
         Side::Sales, "매출액", "수금액"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        SelectionOpenRequest r;
        r.cu_no = 7;
        r.chosen = c.chosen;
        const statements::SelectionStart s = statements::selectionStart(r, working);
        EXPECT_EQ(s.cu_no, 7);
        EXPECT_EQ(s.start, c.start);
        EXPECT_EQ(s.end, c.end);
        EXPECT_EQ(s.side, c.side);
        EXPECT_EQ(s.goodsCaption, c.goods);
        EXPECT_EQ(s.moneyCaption, c.money);
    }
}

// Both sides: the side's goods kinds and settlements, of this customer and period only, rows of
// one date by header and line whatever order they were written in.
TEST_F(SelectionStatementTest, TheListHoldsTheSidesRowsByDateHeaderAndLine) {
    const int other = customer("C2", "다른 상사", 0);
    const int h2 = header("2024-03-05", "A", 3300);
    const int h1 = header("2024-03-04", "A", 1100);
    line(h2, "공책", 2, 1000, 2000, 200);
    line(h1, "연필", 1, 1000, 1000, 100);
    line(h2, "자", 1, 1000, 1000, 100);
    const int ret = header("2024-03-05", "D", -1100);
    line(ret, "반품", -1, 1000, -1000, -100);
    const int e = header("2024-03-05", "E", 5000);
    settlement("2024-03-05", "E", 5000, e);
    const int b = header("2024-03-05", "B", 2200);
    line(b, "원지", 2, 1000, 2000, 200);
    const int f = header("2024-03-05", "F", 700);
    settlement("2024-03-05", "F", 700, f);
    line(header("2024-03-05", "A", 9900, QString(), QString(), other), "남의것", 9, 1000, 9000,
         900);
    line(header("2024-04-01", "A", 1100), "다음달", 1, 1000, 1000, 100);

    const SelectionStatement s(dm);
    EXPECT_EQ(listed(s.load(cu, "2024-03-01", "2024-03-31", Side::Sales)),
              "03-04 A 1100 연필|03-05 A 2200 공책|03-05 A 1100 자|03-05 D -1100 반품|"
              "03-05 E 5000 -");
    EXPECT_EQ(listed(s.load(cu, "2024-03-01", "2024-03-31", Side::Purchase)),
              "03-05 B 2200 원지|03-05 F 700 -");
    EXPECT_EQ(listed(s.load(cu, "2024-03-31", "2024-03-01", Side::Sales)), "");
    const std::vector<SelectionLine> l = s.load(cu, "2024-03-04", "2024-03-04", Side::Sales);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].dno, h1);
    EXPECT_EQ(l[0].code, "P1");
    EXPECT_EQ(l[0].danwi, "EA");
    EXPECT_DOUBLE_EQ(l[0].su, 1);
    EXPECT_DOUBLE_EQ(l[0].gum, 1000);
    EXPECT_DOUBLE_EQ(l[0].vat, 100);
    EXPECT_TRUE(l[0].chosen);
}

// The goods split as the statement prints them: each line's own supply and VAT, so exempt goods
// add no VAT and VAT-separate lines their own, whatever share 10 % would give the total; and the
// balance before on both sides, also when nothing is ticked.
TEST_F(SelectionStatementTest, TotalsSplitTheGoodsAndGiveTheBalanceBeforeBySide) {
    auto goods = [](double gum, double vat, bool chosen = true) {
        SelectionLine l;
        l.kind = gum + vat < 0 ? 'D' : 'A';
        l.gum = gum;
        l.vat = vat;
        l.sum = gum + vat;
        l.chosen = chosen;
        return l;
    };
    auto money = [](double sum, bool chosen = true) {
        SelectionLine l;
        l.kind = 'E';
        l.sum = sum;
        l.chosen = chosen;
        return l;
    };
    struct Case {
        std::vector<SelectionLine> lines;
        Side side;
        qint64 balance;
        qint64 goods, supply, vat, settlements, previous;
        QString count;
    };
    const Case cases[] = {
        {{goods(10000, 1000)}, Side::Sales, 0, 11000, 10000, 1000, 0, -11000, "1/1"},
        // Exempt: no VAT at all.
        {{goods(10999, 0)}, Side::Sales, 0, 10999, 10999, 0, 0, -10999, "1/1"},
        {{goods(-9999, -1000)}, Side::Sales, 0, -10999, -9999, -1000, 0, 10999, "1/1"},
        {{goods(10000, 1000), goods(-5000, -500)}, Side::Sales, 0, 5500, 5000, 500, 0, -5500,
         "2/2"},
        // A day of exempt goods, VAT-included and VAT-separate lines, a return among them:
        // 527,000 / 18,500, where a 10 % split of the total would say 495,909 / 49,591.
        {{goods(300000, 0), goods(50000, 0), goods(-8000, 0), goods(100000, 10000),
          goods(45455, 4545), goods(39545, 3955), goods(0, 0)},
         Side::Sales,
         0,
         545500,
         527000,
         18500,
         0,
         -545500,
         "7/7"},
        {{goods(27273, 2727), money(10000)}, Side::Sales, 50000, 30000, 27273, 2727, 10000,
         30000, "2/2"},
        {{goods(27273, 2727), money(10000)},
         Side::Purchase,
         50000,
         30000,
         27273,
         2727,
         10000,
         70000,
         "2/2"},
        {{goods(27273, 2727, false), money(10000, false)},
         Side::Sales,
         50000,
         0,
         0,
         0,
         0,
         50000,
         "0/2"},
        {{}, Side::Purchase, -300, 0, 0, 0, 0, -300, "0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        SCOPED_TRACE(c.balance);
        const statements::SelectionTotals t =
            statements::selectionTotals(c.lines, c.side, Won(c.balance));
        EXPECT_EQ(t.goods.value(), c.goods);
        EXPECT_EQ(t.supply.value(), c.supply);
        EXPECT_EQ(t.vat.value(), c.vat);
        EXPECT_EQ(t.settlements.value(), c.settlements);
        EXPECT_EQ(t.previous.value(), c.previous);
        EXPECT_EQ(t.countText(), c.count);
    }
}

TEST_F(SelectionStatementTest, ATypedBalanceThatIsNoNumberKeepsTheOld) {
    const struct {
        QString typed;
        qint64 value;
    } cases[] = {{"1,234,567", 1234567}, {"-5000", -5000}, {" 12 ", 12}, {"abc", 77}, {"", 77},
                 {"1.2.3", 77},          {"1e300", 77},    {"12.5", 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(statements::parseBalance(c.typed, Won(77)).value(), c.value);
    }
}

// Headers of ticked goods lines once each, never a settlement's; the page gets the ticked goods
// lines with month and day; settlements alone make no statement.
TEST_F(SelectionStatementTest, TheTickedGoodsLinesMakeThePageAndNameTheHeadersToMark) {
    const int h1 = header("2024-03-05", "A", 3300);
    line(h1, "공책", 2, 1000, 2000, 200);
    line(h1, "자", 1, 1000, 1000, 100);
    const int h2 = header("2024-03-04", "D", -1100);
    line(h2, "반품", -1, 1000, -1000, -100);
    const int e = header("2024-03-05", "E", 5000);
    settlement("2024-03-05", "E", 5000, e);
    std::vector<SelectionLine> lines =
        SelectionStatement(dm).load(cu, "2024-03-01", "2024-03-31", Side::Sales);
    ASSERT_EQ(lines.size(), 4u);  // 반품, 공책, 자, 수금
    lines[2].chosen = false;
    EXPECT_EQ(statements::chosenHeaders(lines),
              (std::vector<int>{std::min(h1, h2), std::max(h1, h2)}));

    const SelectionStatement::Customer c = SelectionStatement(dm).customer(cu);
    ASSERT_TRUE(c.found);
    EXPECT_EQ(c.block.name, "가나 상사");
    EXPECT_EQ(c.block.saupcode, "222-33-44444");
    EXPECT_EQ(c.balance.value(), qint64(nowwon()));
    EXPECT_FALSE(SelectionStatement(dm).customer(-1).found);

    const auto totals = statements::selectionTotals(lines, Side::Sales, c.balance);
    const statements::SelectionDocument d = statements::selectionDocument(
        lines, Side::Sales, true, c.block, totals, c.balance, "메모", "2024-03-06");
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_EQ(d.lines[0].month, "03");
    EXPECT_EQ(d.lines[0].day, "04");
    EXPECT_EQ(d.lines[0].line.pummyung, "반품");
    EXPECT_EQ(d.lines[1].line.pummyung, "공책");
    EXPECT_EQ(d.goods.value(), 1100);
    EXPECT_EQ(d.settlements.value(), 5000);
    EXPECT_EQ(d.previous.value(), qint64(nowwon()) - 1100 + 5000);

    for (SelectionLine& l : lines) l.chosen = !l.goods();
    EXPECT_TRUE(statements::chosenHeaders(lines).empty());
    try {
        statements::selectionDocument(lines, Side::Sales, true, c.block, totals, c.balance, "",
                                      "2024-03-06");
        ADD_FAILURE() << "a statement of settlements alone";
    } catch (const statements::StatementError& err) {
        EXPECT_EQ(err.message(),
                  "거래명세서를 발행할 거래가 한 개도 선택되지 않았습니다. 거래를 먼저 "
                  "선택하시고 작업을 진행하시오.");
    }
}

// The month/day choice is stored and read again at once, so that the window opens with it.
TEST_F(SelectionStatementTest, TheMonthDayChoiceIsStoredAndReadAgain) {
    const SelectionStatement s(dm);
    EXPECT_TRUE(s.monthDaySetting());
    s.storeMonthDay(false);
    EXPECT_EQ(settingsrow::text(dm, "ga_pr_date").trimmed(), "인쇄안함");
    EXPECT_FALSE(s.monthDaySetting());
    EXPECT_EQ(scalar("select ga_pr_date from myinfo").trimmed(), "인쇄안함");
    s.storeMonthDay(true);
    EXPECT_TRUE(s.monthDaySetting());
    EXPECT_EQ(scalar("select ga_pr_date from myinfo").trimmed(), "인쇄함");
}

}  // namespace
