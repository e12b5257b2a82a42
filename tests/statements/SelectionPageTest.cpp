// The selection statement's page, made from a selection on a real data file's settings: the
// month/day column and the name's place with and without it, rows running on to page 2, the
// marks after 입금액 and 현잔액, and the purchase side's swapped blocks without messages 1, 2.

#include <gtest/gtest.h>

#include "platform/print/PrintEngine.h"
#include "statements/StatementFixture.h"
#include "statements/StatementPage.h"
#include "statements/myungse5_2.h"

namespace {

using money::Won;
using print::DrawOp;
using statements::SelectionDocument;
constexpr double kPx = 25.4 / 96.0;

class SelectionPageTest : public stmttest::StatementTest {
  protected:
    SelectionDocument selection(int lines, statements::Side side = statements::Side::Sales) {
        SelectionDocument s;
        s.side = side;
        for (int i = 1; i <= lines; ++i) {
            SelectionDocument::Line l;
            l.month = "03";
            l.day = QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
            l.line = {"P1", QStringLiteral("품목%1").arg(i), "", "EA", 1, 1000, 1000, 100, 1100};
            s.lines.push_back(l);
        }
        s.customer = {"가나", "가나 상사", "222-33-44444", "", "이사장", "부산시", "2층",
                      "제조", "종이",      "051-111-2222", ""};
        s.goods = Won(1100 * lines);
        s.settlements = Won(5000);
        s.previous = Won(12345);
        s.balance = Won(-678);
        s.memo = "선택 메모";
        s.date = "2024-03-06";
        return s;
    }
    print::PrintedDocument page(const SelectionDocument& s, bool monthDay) {
        const statements::StatementDocument d = statements::selectionStatement(dm, s);
        return statements::composeStatement(statements::selectionLayout(monthDay), d,
                                            statements::statementPageLayout(d),
                                            print::Pass::Preview);
    }
    static std::vector<const DrawOp*> ops(const print::PrintedPage& p, const QString& text) {
        std::vector<const DrawOp*> out;
        for (const DrawOp& op : p.ops)
            if (op.kind == DrawOp::Kind::Text && op.text == text) out.push_back(&op);
        return out;
    }
};

// Both numbers print with their dashes whatever was typed and stored, as on the single
// statement and the invoices.
TEST_F(SelectionPageTest, TheBusinessNumbersPrintWithTheirDashesHoweverTheyWereTyped) {
    exec({"update myinfo set my_saup = '1234567890'"});
    settingsrow::reopen(dm);
    SelectionDocument s = selection(1);
    s.customer.saupcode = "1228145738";
    const print::PrintedDocument d = page(s, true);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_FALSE(ops(d.pages[0], "122-81-45738").empty());
    EXPECT_FALSE(ops(d.pages[0], "123-45-67890").empty());
    EXPECT_TRUE(ops(d.pages[0], "1228145738").empty());
    EXPECT_TRUE(ops(d.pages[0], "1234567890").empty());
}

TEST_F(SelectionPageTest, MonthAndDayStandBeforeTheNameOrTheNameTakesTheirPlace) {
    // The form's settings give no margin: its millimetres count from the least one.
    const double kMargin = print::kLeastMarginMm;
    const print::PrintedDocument with = page(selection(2), true);
    EXPECT_EQ(with.formName, "Tmyungse5_2_f");
    ASSERT_EQ(with.pages.size(), 1u);
    const auto md = ops(with.pages[0], "03/02");
    ASSERT_EQ(md.size(), 2u);  // both copies
    EXPECT_NEAR(md[0]->rect.left(), kMargin + 28 * kPx, 0.01);
    EXPECT_NEAR(md[0]->rect.width(), 42 * kPx, 0.01);
    const auto name = ops(with.pages[0], "P1 품목2 - EA");
    ASSERT_EQ(name.size(), 2u);
    EXPECT_NEAR(name[0]->rect.left(), kMargin + 72 * kPx, 0.01);
    EXPECT_NEAR(name[0]->rect.width(), 257 * kPx, 0.01);

    const print::PrintedDocument without = page(selection(2), false);
    EXPECT_TRUE(ops(without.pages[0], "03/02").empty());
    const auto wide = ops(without.pages[0], "P1 품목2 - EA");
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_NEAR(wide[0]->rect.left(), kMargin + 27 * kPx, 0.01);
    EXPECT_NEAR(wide[0]->rect.width(), 296 * kPx, 0.01);
}

TEST_F(SelectionPageTest, TwentyLinesRunOnToPageTwoFromRowSixteen) {
    const print::PrintedDocument d = page(selection(20), true);
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(ops(d.pages[0], "16").size(), 0u);
    EXPECT_EQ(ops(d.pages[1], "16").size(), 2u);
    EXPECT_EQ(ops(d.pages[1], "03/16").size(), 2u);
    EXPECT_EQ(ops(d.pages[1], "P1 품목16 - EA").size(), 2u);
    EXPECT_EQ(ops(d.pages[0], "03/15").size(), 2u);
    EXPECT_GE(ops(d.pages[1], "2").size(), 1u);  // the page count after "/"
}

// The sums are the window's: 입금액 and 현잔액 marked, 미수금 and 합계액 as given, switches off
// leave them empty; messages 1 and 2 print on the sales side only.
TEST_F(SelectionPageTest, TheSumsAreTheWindowsWithTheirMarksAndThePurchaseSideSwaps) {
    setting("ga_dang", "인쇄함");
    setting("ga_hyun", "인쇄함");
    setting("ga_misu", "인쇄함");
    setting("ga_pr_gum", "인쇄함");
    const statements::StatementDocument d = statements::selectionStatement(dm, selection(1));
    EXPECT_EQ(d.ip, "5,000*");
    EXPECT_EQ(d.hyun, "-678*");
    EXPECT_EQ(d.misu, "12,345");
    EXPECT_EQ(d.hap, "1,100");
    EXPECT_EQ(d.message3, "선택 메모");
    EXPECT_EQ(d.date, "2024-03-06");
    EXPECT_EQ(d.daName, "");
    const print::PrintedDocument sales = page(selection(1), true);
    EXPECT_EQ(ops(sales.pages[0], "감사합니다").size(), 2u);
    EXPECT_EQ(ops(sales.pages[0], "5,000*").size(), 2u);

    setting("ga_dang", "인쇄안함");
    setting("ga_hyun", "");
    const statements::StatementDocument off = statements::selectionStatement(dm, selection(1));
    EXPECT_EQ(off.ip, "");
    EXPECT_EQ(off.hyun, "");

    const print::PrintedDocument purchase = page(selection(1, statements::Side::Purchase), true);
    EXPECT_TRUE(ops(purchase.pages[0], "감사합니다").empty());
    EXPECT_TRUE(ops(purchase.pages[0], "또 오세요").empty());
    // The business block moves to the right, the customer's to the left.
    const auto own = ops(purchase.pages[0], "우리상회");
    const auto cust = ops(purchase.pages[0], "가나상사");
    ASSERT_FALSE(own.empty());
    ASSERT_FALSE(cust.empty());
    EXPECT_GT(own[0]->rect.left(), cust[0]->rect.left());
    const auto ownSales = ops(sales.pages[0], "우리상회");
    ASSERT_FALSE(ownSales.empty());
    EXPECT_LT(ownSales[0]->rect.left(), own[0]->rect.left());
}

}  // namespace
