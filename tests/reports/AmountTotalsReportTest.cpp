// The amount totals over headers and money rows of the fixture's December: one row per date,
// per set of customer or employee copies, the eight kinds as stored (returns negative), 요일 in
// Korean whatever the machine's language, and a date of discounts or transfers alone listed with
// zeros.

#include <QLocale>

#include "reports/AmountTotalsReport.h"
#include "reports/JournalFixture.h"

using namespace reporttest;

namespace {

class AmountTotalsReportTest : public JournalTest {
  protected:
    void SetUp() override {
        JournalTest::SetUp();
        addHeader({"2026-11-28", "A", "C1", "가나상사", "E1", 100});
        addHeader({"2026-12-01", "A", "C1", "가나상사", "E1", 11000});
        addHeader({"2026-12-01", "A", "C2", "다라유통", "E2", 5500});
        addHeader({"2026-12-01", "E", "C1", "가나상사", "E1", 3000});
        addHeader({"2026-12-02", "D", "C1", "가나상사", "E1", -2200});
        // The customer's name changed within the month: its later headers copy the new name.
        addHeader({"2026-12-03", "A", "C1", "가나상사(신)", "E1", 1100});
        addHeader({"2026-12-03", "G", "C1", "가나상사(신)", "E1", 100});
        addHeader({"2026-12-04", "B", "Z1", "폐업상사", "", 11000});
        addHeader({"2026-12-04", "C", "Z1", "폐업상사", "", -1650});
        addHeader({"2027-01-02", "A", "C1", "가나상사", "E1", 999});
    }
};

TEST_F(AmountTotalsReportTest, DateTotalsPutEachKindInItsColumnWithTheKoreanWeekday) {
    QLocale::setDefault(QLocale(QLocale::English));
    auto* w = open<TReportCommon7_f>("MReportCommon7");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("일자별 거래금액 집계"));
    EXPECT_EQ(w->enddate->text(), QStringLiteral("2026-12-12"));
    EXPECT_EQ(popup(w), (QStringList{"셋팅저장", "원래대로", "-", "그룹 : 없음", "그룹 : 년 월",
                                     "-", "그룹 모두 펼치기", "그룹 모두 접기"}));
    search(w, kFirst, kLast);
    EXPECT_EQ(texts(w, "cxGrid1TV1date"),
              (QStringList{"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04"}));
    EXPECT_EQ(texts(w, "cxGrid1TV1week"), (QStringList{"화요일", "수요일", "목요일", "금요일"}));
    const std::vector<int> r = rows(w);
    EXPECT_EQ(number(w, r[0], "cxGrid1TV1mc"), 16500);
    EXPECT_EQ(number(w, r[0], "cxGrid1TV1sg"), 3000);
    EXPECT_EQ(number(w, r[0], "cxGrid1TV1mi"), 0);
    EXPECT_EQ(cell(w, r[1], "cxGrid1TV1bi"), QStringLiteral("-2,200"));
    EXPECT_EQ(number(w, r[1], "cxGrid1TV1mc"), 0);
    EXPECT_EQ(number(w, r[2], "cxGrid1TV1sh"), 100);
    EXPECT_EQ(number(w, r[3], "cxGrid1TV1bc"), -1650);
    EXPECT_EQ(footer(w, "cxGrid1TV1date"), QStringLiteral("4 건"));
    EXPECT_EQ(footer(w, "cxGrid1TV1mc"), QStringLiteral("17,600"));
    EXPECT_EQ(footer(w, "cxGrid1TV1bi"), QStringLiteral("-2,200"));
    EXPECT_EQ(footer(w, "cxGrid1TV1jh"), QStringLiteral("0"));

    search(w, QDate(2026, 11, 1), kLast);
    w->findChild<QAction*>(QStringLiteral("ac_Groupyearmonth"))->trigger();
    EXPECT_EQ(groupCaptions(w), (QStringList{"년 월 : 2026-11", "년 월 : 2026-12"}));
    w->enddate->setDate(QDate(2026, 12, 30));
    EXPECT_EQ(w->grid().recordCount(), 0);
    EXPECT_EQ(footer(w, "cxGrid1TV1date"), QStringLiteral("0 건"));
    QLocale::setDefault(QLocale::system());
}

TEST_F(AmountTotalsReportTest, PartnerTotalsKeepARowPerSetOfCopies) {
    const struct {
        const char* menu;
        const char* code;
        const char* name;
        QStringList names;
        std::vector<double> sales;
    } cases[] = {
        {"MReportCommon8",
         "cxGrid1TV1cucode",
         "cxGrid1TV1cunick",
         {"가나상사", "가나상사(신)", "다라유통", "폐업상사"},
         {11000, 1100, 5500, 0}},
        {"MReportEmployee7",
         "cxGrid1TV1dacode",
         "cxGrid1TV1daname",
         {"", "김철수", "이영희"},
         {0, 12100, 5500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* w = open<reports::AmountTotalsReport>(c.menu);
        ASSERT_NE(w, nullptr);
        // No grouping is offered.
        EXPECT_EQ(popup(w),
                  (QStringList{"셋팅저장", "원래대로", "-", "그룹 모두 펼치기", "그룹 모두 접기"}));
        search(w, kFirst, kLast);
        EXPECT_EQ(texts(w, c.name), c.names);
        EXPECT_EQ(numbers(w, "cxGrid1TV1mc"), c.sales);
        // The row of number 0 is grey; the others are not.
        const int last = rows(w)[std::string(c.menu) == "MReportCommon8" ? 3 : 0];
        EXPECT_TRUE(zeroNo(w, last, c.code));
        EXPECT_TRUE(zeroNo(w, last, c.name));
        EXPECT_FALSE(zeroNo(w, rows(w)[1], c.name));
        closeAll();
    }
}

// A period is read in shares of its dates: a customer's or an employee's headers in several of
// them make one row per set of copies again (a copy differing only by trailing blanks is the
// same copy), in the order of the code, and the dates follow one another.
TEST_F(AmountTotalsReportTest, HeadersAcrossThePeriodAddUpToTheSameRows) {
    addHeader({"2026-12-12", "A", "C1", "가나상사 ", "E1", 2000});
    addHeader({"2026-12-20", "E", "C1", "가나상사", "E1", 500});
    addHeader({"2026-12-30", "A", "C2", "다라유통", "E2", 700});
    addHeader({"2026-12-30", "A", "C1", "가나상사(신)", "E1", 300});
    const struct {
        const char* menu;
        const char* key;
        QStringList keys;
        std::vector<double> sales, collections;
    } cases[] = {
        {"MReportCommon8",
         "cxGrid1TV1cunick",
         {"가나상사", "가나상사(신)", "다라유통", "폐업상사"},
         {13000, 1400, 6200, 0},
         {3500, 0, 0, 0}},
        {"MReportEmployee7",
         "cxGrid1TV1daname",
         {"", "김철수", "이영희"},
         {0, 14400, 6200},
         {0, 3500, 0}},
        {"MReportCommon7",
         "cxGrid1TV1date",
         {"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04", "2026-12-12", "2026-12-20",
          "2026-12-30"},
         {16500, 0, 1100, 0, 2000, 0, 1000},
         {3000, 0, 0, 0, 0, 500, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* w = open<reports::AmountTotalsReport>(c.menu);
        ASSERT_NE(w, nullptr);
        search(w, kFirst, kLast);
        EXPECT_EQ(texts(w, c.key), c.keys);
        EXPECT_EQ(numbers(w, "cxGrid1TV1mc"), c.sales);
        EXPECT_EQ(numbers(w, "cxGrid1TV1sg"), c.collections);
        EXPECT_EQ(footer(w, "cxGrid1TV1mc"), QStringLiteral("20,600"));
        EXPECT_EQ(footer(w, "cxGrid1TV1mi"), QStringLiteral("11,000"));
        EXPECT_EQ(footer(w, "cxGrid1TV1bi"), QStringLiteral("-2,200"));
        closeAll();
    }
}

TEST_F(AmountTotalsReportTest, MoneyTotalsListADateOfDiscountsOrTransfersAloneWithZeros) {
    addMoney({"2026-12-02", "E", "", "C1", "E1", 5000, "B02"});
    addMoney({"2026-12-02", "F", "", "C2", "E1", 700, "B01"});
    addMoney({"2026-12-02", "I", "", "Z1", "", 900, "B01", 0, itemNo});
    addMoney({"2026-12-02", "J", "", "Z1", "", 400, "B01", 0, itemNo});
    addMoney({"2026-12-05", "G", "1", "C1", "E1", 100, ""});
    addMoney({"2026-12-07", "K", "", "Z1", "", 500, "B02"});
    addMoney({"2026-12-07", "L", "", "Z1", "", 500, "B01"});
    auto* w = open<TReportCommon9_f>("MReportCommon9");
    ASSERT_NE(w, nullptr);
    search(w, kFirst, kLast);
    EXPECT_EQ(texts(w, "cxGrid1TV1date"), (QStringList{"2026-12-02", "2026-12-05", "2026-12-07"}));
    const std::vector<int> r = rows(w);
    EXPECT_EQ(
        (std::vector<double>{number(w, r[0], "cxGrid1TV1sg"), number(w, r[0], "cxGrid1TV1jb"),
                             number(w, r[0], "cxGrid1TV1si"), number(w, r[0], "cxGrid1TV1jc")}),
        (std::vector<double>{5000, 700, 900, 400}));
    for (int row : {r[1], r[2]})
        for (const char* c : {"cxGrid1TV1sg", "cxGrid1TV1jb", "cxGrid1TV1si", "cxGrid1TV1jc"})
            EXPECT_EQ(cell(w, row, c), QStringLiteral("0")) << c;
    EXPECT_EQ(footer(w, "cxGrid1TV1date"), QStringLiteral("3 건"));
    QStringList bands;
    for (int b = 0; b < w->grid().bandCount(); ++b) bands << w->grid().band(b).caption;
    EXPECT_EQ(bands, (QStringList{"날짜", "거래금액", "금전출납금액"}));
    // The print's title is the period alone; without the right nothing is printed.
    EXPECT_TRUE(printedTexts(w).contains(QStringLiteral("기간 : 2026-12-01 ~ 2026-12-31")));
    expectPrintAndExportRefused(w);
}

}  // namespace
