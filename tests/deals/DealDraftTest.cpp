// The rules of a deal held in the form: the header summaries, the totals and the open amount,
// when a save may only update marks, and the discounted unit price.

#include <gtest/gtest.h>

#include "DealFixture.h"
#include "deals/DealDraft.h"

namespace {

using deals::DealDraft;
using dealtest::dec;
using dealtest::won;

TEST(DealDraft, SummariesNameTheFirstRowAndCountTheOthers) {
    struct Case {
        QString first;
        int count;
        QString expected;
    };
    const Case cases[] = {{"볼펜", 0, ""},
                          {"볼펜", 1, "볼펜"},
                          {"볼펜", 2, "볼펜 외 1"},
                          {"볼펜", 12, "볼펜 외 11"},
                          {"", 3, " 외 2"}};
    for (const Case& c : cases) EXPECT_EQ(deals::summaryText(c.first, c.count), c.expected);

    DealDraft d;
    EXPECT_EQ(d.goodsDetail(), "");
    d.settlements = {{1, "B1", "현금", won(1)}, {2, "B2", "국민은행", won(1)}};
    d.discounts = {{0, "2", won(5)}, {0, "9", won(5)}, {0, "1", won(5)}};
    EXPECT_EQ(d.settlementDetail(), "현금 외 1");
    EXPECT_EQ(d.discountDetail(), "장려금 외 2");
    d.discounts = {{0, "3", won(5)}};
    EXPECT_EQ(d.discountDetail(), "지원금");
}

TEST(DealDraft, TotalsAddTheRowsAsTheyStandAndProposeWhatIsStillOpen) {
    DealDraft d;
    deals::GoodsLine a;
    a.gum = won(100000);
    a.vat = won(10000);
    a.sum = won(110000);
    deals::GoodsLine handTyped = a;
    handTyped.sum = won(1000);  // a total typed over the computed 110,000 is kept
    d.goods = {a, handTyped};
    EXPECT_EQ(d.supplyTotal(), won(200000));
    EXPECT_EQ(d.vatTotal(), won(20000));
    EXPECT_EQ(d.goodsTotal(), won(111000));
    EXPECT_EQ(d.openAmount(), won(111000));
    d.settlements = {{1, "B1", "현금", won(100000)}};
    EXPECT_EQ(d.openAmount(), won(11000));
    d.discounts = {{0, "1", won(12000)}};
    EXPECT_EQ(d.openAmount(), won(-1000));
}

TEST(DealDraft, OnlyAnUnchangedSavedDealTakesTheMarksOnlySave) {
    DealDraft saved;
    saved.InputState = "edt";
    saved.date = saved.OldDate = "2024-03-05";
    saved.cucode = saved.OldCucode = "C1";
    saved.cunick = saved.OldCunick = "가나";
    saved.dacode = saved.OldDacode = "D1";
    saved.daname = saved.OldDaname = "김";
    EXPECT_TRUE(saved.flagOnly());
    const std::pair<const char*, std::function<void(DealDraft&)>> changes[] = {
        {"new deal", [](DealDraft& d) { d.InputState = "ins"; }},
        {"line changed", [](DealDraft& d) { d.ContentEditCheck = true; }},
        {"date", [](DealDraft& d) { d.date = "2024-03-06"; }},
        {"customer code", [](DealDraft& d) { d.cucode = "C2"; }},
        {"customer name", [](DealDraft& d) { d.cunick = "가나 "; }},
        {"employee code", [](DealDraft& d) { d.dacode = ""; }},
        {"employee name", [](DealDraft& d) { d.daname = "이"; }},
        // A deal saved once by an action that keeps the form has no old date.
        {"saved in this form", [](DealDraft& d) { d.OldDate.clear(); }},
    };
    for (const auto& [what, change] : changes) {
        DealDraft d = saved;
        change(d);
        EXPECT_FALSE(d.flagOnly()) << what;
    }
}

TEST(DealDraft, DiscountedPriceRoundsToThePlacesOfUnitPrices) {
    struct Case {
        double price;
        int rate, decimals;
        double expected;
    };
    const Case cases[] = {
        {1005, 10, 0, 905},       // 904.5 rounds up
        {1005, 10, 1, 904.5},     //
        {1005, 10, 3, 904.5},     //
        {1.005, 50, 2, 0.5},      // 0.5025
        {999, 0, 0, 999},         //
        {1000, 100, 0, 0},        //
        {-1005, 10, 0, -905},     // a negative price rounds away from zero as well
        {123.456, 15, 2, 104.94}  // 104.9376
    };
    for (const Case& c : cases)
        EXPECT_EQ(deals::discountedPrice(dec(c.price), c.rate, c.decimals), dec(c.expected))
            << c.price << " - " << c.rate << "% to " << c.decimals;
}

}  // namespace
