/*
 * Checks how the unit price of a goods line is found. The first tests take the rules alone: grade
 * letters, VAT letters and mode words. The later ones run PriceService over goods lines that the
 * fixture writes afresh for each test, and cover the proposed price, the previous line and the
 * history lists. Each of the fixture's lines has a price of its own, so a wrong order or a missed
 * filter shows as a wrong number.
 */
#include <gtest/gtest.h>

#include "common/data/dbmdl.h"
#include "common/price/UnitPrice.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

using money::Decimal3;
using price::Mode;
using price::Side;
using namespace testsupport;

Decimal3 decimal3(double v) {
    return Decimal3::fromDouble(v);
}

TEST(UnitPriceRule, GradeLetterPicksItsPriceAndEveryOtherValueGradeA) {
    price::ProductPrices p;
    p.in = decimal3(500);
    // Index 0 is grade A and index 5 grade F, so grade D must give 1000 + 100 * 3 = 1300.
    for (int i = 0; i < 6; ++i) p.out[i] = decimal3(1000 + 100 * i);
    const struct {
        const char* grade;
        double price;
    } cases[] = {{"A", 1000}, {"B", 1100}, {"C", 1200},  {"D", 1300},  {"E", 1400}, {"F", 1500},
                 {"", 1000},  {"G", 1000}, {"F ", 1500}, {"BC", 1000}, {"a", 1000}};
    // A trailing blank is dropped, so "F " is still F, while "BC" is no grade and falls back to
    // A's price, not B's.
    for (const auto& c : cases) {
        EXPECT_EQ(price::gradePrice(p, QString::fromUtf8(c.grade)), decimal3(c.price)) << c.grade;
        // The purchase side has one price, 500 here, whatever the grade.
        EXPECT_EQ(price::registeredPrice(p, Side::Purchase, QString::fromUtf8(c.grade)),
                  decimal3(500));
    }
}

TEST(UnitPriceRule, VatKindOfALineAndItsBoxIndex) {
    // The word 거래처 picks the last argument, the customer's letter; 품목 or no word picks the one
    // before it, cut of its trailing blank.
    EXPECT_EQ(price::lineVatKind(QStringLiteral("거래처"), "I", "O"), "O");
    EXPECT_EQ(price::lineVatKind(QStringLiteral("품목"), "I", "O"), "I");
    EXPECT_EQ(price::lineVatKind(QString(), "N ", "O"), "N");
    const struct {
        const char* letter;
        int index;
    } cases[] = {{"I", 0}, {"O", 1}, {"N", 2}, {"Z", 3}, {"E", 4}, {"", 0}, {"X", 0}};
    for (const auto& c : cases) EXPECT_EQ(price::vatBoxIndex(c.letter), c.index) << c.letter;
    EXPECT_EQ(price::modeOf(QStringLiteral("이전단가")), Mode::Previous);
    EXPECT_EQ(price::modeOf(QStringLiteral("검색단가")), Mode::Search);
    EXPECT_EQ(price::modeOf(QString()), Mode::Registered);
    EXPECT_EQ(price::modeWord(Mode::Search), QStringLiteral("검색단가"));
}

class UnitPriceTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        gradeC = addCustomer(dm, "C001", "C", "O");
        // Grade G lies outside A to F and the fixture gives this customer no lines, so it tests
        // both fallbacks.
        gradeG = addCustomer(dm, "C002", "G");
        product = addProduct(dm, "P001", "볼펜");
        prices.in = decimal3(500);
        for (int i = 0; i < 6; ++i) prices.out[i] = decimal3(1000 + 100 * i);
        // The letter after the product sorts the line: A is listed as a sale, B as a purchase, and
        // D as neither.
        addGoodsLine(dm, "2026-01-05", gradeC, product, "A", 3, 1200, "I");
        // Two sales on one date: the later line (higher number) is the previous price.
        addGoodsLine(dm, "2026-02-01", gradeC, product, "A", 2, 1100, "O");
        addGoodsLine(dm, "2026-02-01", gradeC, product, "A", 4, 1050, "N");
        // A line entered later for an earlier date does not count as later.
        addGoodsLine(dm, "2026-01-20", gradeC, product, "A", 9, 9999, "I");
        // Dated after all the other lines, so a lookup that let returns in would propose 777 as
        // the previous price.
        addGoodsLine(dm, "2026-03-01", gradeC, product, "D", -1, 777, "I");  // a return
        addGoodsLine(dm, "2026-01-10", gradeC, product, "B", 5, 700, "O");
        // A line typed without a registered product.
        addGoodsLine(dm, "2026-02-15", gradeC, 0, "A", 1, 300, "E", "자유 품목", "");
    }
    int gradeC = 0, gradeG = 0, product = 0;
    price::ProductPrices prices;
};

// Previous falls back to the registered price when there is no earlier line on that side, and
// Search gives the registered price at once. In the first case the newest sales are the two of
// 2026-02-01, 1100 and 1050, and the later line's 1050 wins.
TEST_F(UnitPriceTest, ProposedPriceByModeSideAndCustomer) {
    price::PriceService s(dm);
    const struct {
        Side side;
        int cu;
        Mode mode;
        double price;
        const char* why;
    } cases[] = {
        {Side::Sale, gradeC, Mode::Previous, 1050, "latest sale, ties by line number"},
        {Side::Sale, gradeC, Mode::Registered, 1200, "grade C"},
        {Side::Sale, gradeC, Mode::Search, 1200, "no history here: the grade price, not 0"},
        {Side::Sale, gradeG, Mode::Previous, 1000, "never bought: grade G reads as A"},
        {Side::Sale, 0, Mode::Registered, 1000, "no customer"},
        {Side::Sale, 0, Mode::Previous, 1000, "no customer, no history"},
        {Side::Purchase, gradeC, Mode::Previous, 700, "latest purchase, whatever the grade"},
        {Side::Purchase, gradeG, Mode::Previous, 500, "no purchase: purchase price"},
        {Side::Purchase, gradeC, Mode::Registered, 500, "purchase price"},
        {Side::Purchase, gradeC, Mode::Search, 500, "purchase price"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.proposedPrice(prices, product, c.side, c.cu, c.mode), decimal3(c.price))
            << c.why;
}

TEST_F(UnitPriceTest, PreviousLineIsOneRowNewestFirstOfTheSide) {
    price::PriceService s(dm);
    const auto sale = s.previousLine(gradeC, product, Side::Sale);
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->quantity, decimal3(4));
    EXPECT_EQ(sale->price, decimal3(1050));
    EXPECT_EQ(sale->vatKind, "N");
    EXPECT_EQ(sale->date, "2026-02-01");
    const auto buy = s.previousLine(gradeC, product, Side::Purchase);
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->price, decimal3(700));
    EXPECT_FALSE(s.previousLine(gradeG, product, Side::Sale));
    EXPECT_EQ(s.customerGrade(gradeC), "C");
    EXPECT_EQ(s.customerVat(gradeC), "O");
    // Customer 0 has an empty grade, which gradePrice reads as A: hence the 1000 for no customer
    // above.
    EXPECT_EQ(s.customerGrade(0), "");
}

TEST_F(UnitPriceTest, HistoryNeverShowsReturnsAndKeepsFreeTextLines) {
    price::PriceService s(dm);
    const auto all = s.history(QString(), Side::Sale, std::nullopt);
    // Five lines have the letter A; the purchase and the return stay out.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].date, "2026-02-15");
    EXPECT_EQ(all[0].prNo, 0);
    EXPECT_EQ(all[0].name, QStringLiteral("자유 품목"));
    EXPECT_EQ(all[0].vatKind, "E");
    EXPECT_EQ(all[1].price, decimal3(1050));  // same date: higher line number first
    EXPECT_EQ(all[2].price, decimal3(1100));
    for (const auto& h : all) EXPECT_NE(h.price, decimal3(777));
    EXPECT_EQ(s.history(QStringLiteral("자유"), Side::Sale, gradeC).size(), 1u);
    EXPECT_TRUE(s.history(QString(), Side::Sale, gradeG).empty());
    EXPECT_EQ(s.productHistory(product, Side::Purchase, std::nullopt).size(), 1u);
}

TEST_F(UnitPriceTest, HistoryIsBoundedAndSearchTextIsTakenAsTyped) {
    const int other = addProduct(dm, "P002", "it's 50%_off");
    // The price equals the day, so of these 25 lines the 20 newest must be those priced 25 down to
    // 6.
    for (int i = 1; i <= 25; ++i)
        addGoodsLine(dm, QStringLiteral("2025-12-%1").arg(i, 2, 10, QLatin1Char('0')), gradeG,
                     other, "A", 1, i, "I", "it's 50%_off");
    price::PriceService s(dm);
    const auto lines = s.productHistory(other, Side::Sale, gradeG);
    ASSERT_EQ(int(lines.size()), price::PriceService::kHistoryLines);
    EXPECT_EQ(lines.front().price, decimal3(25));
    for (const char* text : {"it's", "50%", "%_o"})
        EXPECT_EQ(int(s.history(QString::fromUtf8(text), Side::Sale, std::nullopt).size()), 20)
            << text;
    // As LIKE wildcards this would match 50%_off: a 5, one character, then anything. Taken
    // literally, 5_% is nowhere in the name.
    EXPECT_TRUE(s.history(QStringLiteral("5_%"), Side::Sale, std::nullopt).empty());
}

}  // namespace
