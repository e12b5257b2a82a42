// The statement's rows in pages, without a data file: breaks, numbers, the discount and
// settlement rows, the empty rows to the end of the page, and the page sums.

#include <gtest/gtest.h>

#include "statements/StatementPaginator.h"

namespace {

using statements::StatementDocument;
using statements::StatementPageRows;

// A deal with n goods lines of supply 1,000 + VAT 100 each (line i sells i pieces), and a
// discount of 700 when asked.
StatementDocument goods(int n, bool discount) {
    StatementDocument d;
    d.noMae = 1;
    for (int i = 1; i <= n; ++i)
        d.lines.push_back({"P1", "볼펜", "", "EA", double(i), 1000.0 / i, 1000, 100, 1100});
    if (discount) d.noHal = 3, d.wonHal = 700;
    return d;
}

TEST(StatementPaginator, GoodsLinesBreakIntoPagesOfFifteenAndFortyFive) {
    struct Case {
        int lines;
        bool discount;
        int perPage;
        int pages;
        QStringList lastPageSums;  // sum and VAT of the last page
    };
    const Case cases[] = {
        {14, false, 15, 1, {"14,000", "1,400"}}, {14, true, 15, 1, {"13,300", "1,400"}},
        {15, false, 15, 1, {"15,000", "1,500"}}, {15, true, 15, 2, {"-700", "0"}},
        {16, false, 15, 2, {"1,000", "100"}},    {16, true, 15, 2, {"300", "100"}},
        {30, false, 15, 2, {"15,000", "1,500"}}, {30, true, 15, 3, {"-700", "0"}},
        {31, false, 15, 3, {"1,000", "100"}},    {31, true, 15, 3, {"300", "100"}},
        {44, true, 45, 1, {"43,300", "4,400"}},  {45, true, 45, 2, {"-700", "0"}},
        {50, false, 45, 2, {"5,000", "500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, discount " << c.discount << ", "
                                        << c.perPage << " a page");
        const std::vector<StatementPageRows> pages =
            statements::paginate(goods(c.lines, c.discount), c.perPage);
        ASSERT_EQ(int(pages.size()), c.pages);
        for (const StatementPageRows& p : pages) EXPECT_EQ(int(p.rows.size()), c.perPage);
        // Numbers run on across pages; the discount row follows the last line, unnumbered.
        for (int i = 0; i < c.lines; ++i) {
            const statements::StatementRow& r = pages[i / c.perPage].rows[i % c.perPage];
            EXPECT_EQ(r.no, QString::number(i + 1));
            EXPECT_EQ(r.name, "P1 볼펜 - EA");
        }
        const statements::StatementRow& after =
            pages[c.lines / c.perPage].rows[c.lines % c.perPage];
        if (c.discount) {
            EXPECT_EQ(after.name, statements::kDiscountRow);
            EXPECT_EQ(after.no, "");
            EXPECT_EQ(after.amount, "-700");
        } else if (c.lines % c.perPage != 0) {
            EXPECT_EQ(after.name, "");
        }
        EXPECT_EQ((QStringList{pages.back().sumText, pages.back().vatText}), c.lastPageSums);
        // Every full page before the last sums its own rows only.
        for (std::size_t p = 0; p + 1 < pages.size(); ++p)
            EXPECT_EQ(pages[p].sumText, statements::rules::money(1000.0 * c.perPage));
    }
}

TEST(StatementPaginator, WithoutGoodsOnePageOfTheNoteTheDiscountAndEmptyRows) {
    struct Case {
        bool settlement, discount;
        QStringList firstNames;
        QString sum;
    };
    const Case cases[] = {
        {true, false, {statements::kSettlementRow, ""}, "0"},
        {false, true, {statements::kDiscountRow, ""}, "-700"},
        {true, true, {statements::kSettlementRow, statements::kDiscountRow}, "-700"},
    };
    for (int perPage : {15, 45}) {
        for (const Case& c : cases) {
            StatementDocument d;
            if (c.settlement) d.noSu = 2, d.wonSu = 5000;
            if (c.discount) d.noHal = 3, d.wonHal = 700;
            const std::vector<StatementPageRows> pages = statements::paginate(d, perPage);
            ASSERT_EQ(pages.size(), 1u);
            ASSERT_EQ(int(pages[0].rows.size()), perPage);
            EXPECT_EQ((QStringList{pages[0].rows[0].name, pages[0].rows[1].name}), c.firstNames);
            EXPECT_EQ(pages[0].rows.back().name, "");
            EXPECT_EQ(pages[0].sumText, c.sum);
        }
    }
    // No header of any part, or a goods header without lines: one page without rows or sums.
    for (const StatementDocument& d : {StatementDocument{}, goods(0, false)}) {
        const std::vector<StatementPageRows> pages = statements::paginate(d, 15);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(pages[0].rows.empty());
        EXPECT_EQ(pages[0].sumText, "");
    }
}

// The options change what a row shows and what the page sums add, never the other way round:
// sums are added as numbers, never read back from the printed texts.
TEST(StatementPaginator, OptionsOfTheRows) {
    StatementDocument d = goods(2, true);
    d.lines[0] = {"P9", "만년필", "굵은촉", "", 1.5, 1234567.891, 1851852, 185185, 2037037};
    struct Case {
        const char* what;
        bool code, dan, gum, lineTotals;
        int suDecimals, danDecimals;
        QStringList row;  // name, quantity, unit price, amount, VAT of line 1
        QString sum, vat;
    };
    const Case cases[] = {
        {"everything",
         true,
         true,
         true,
         false,
         1,
         2,
         {"P9 만년필 - 굵은촉", "1.5", "1,234,567.89", "1,851,852", "185,185"},
         "1,852,152",
         "185,285"},
        {"line totals",
         false,
         true,
         true,
         true,
         0,
         0,
         {"만년필 - 굵은촉", "2", "1,234,568", "2,037,037", ""},
         "2,037,437",
         ""},
        {"no amounts: only the discount counts",
         true,
         false,
         false,
         false,
         3,
         -1,
         {"P9 만년필 - 굵은촉", "1.500", "", "", ""},
         "-700",
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.options.prCode = c.code;
        d.options.prDan = c.dan;
        d.options.prGum = c.gum;
        d.options.lineTotals = c.lineTotals;
        d.options.suDecimals = c.suDecimals;
        d.options.danDecimals = c.danDecimals;
        const StatementPageRows p = statements::paginate(d, 15).at(0);
        const statements::StatementRow& r = p.rows[0];
        EXPECT_EQ((QStringList{r.name, r.su, r.dan, r.amount, r.vat}), c.row);
        EXPECT_EQ(p.sumText, c.sum);
        EXPECT_EQ(p.vatText, c.vat);
        EXPECT_EQ(p.rows[2].amount, "-700");  // the discount prints whatever the options say
    }
}

}  // namespace
