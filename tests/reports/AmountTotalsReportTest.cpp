// The amount totals over headers and money rows of the fixture's December: one row per date,
// per set of customer or employee copies, the eight kinds as stored (returns negative), 요일 in
// Korean whatever the machine's language, and a date of discounts or transfers alone listed with
// zeros.

#include <QLocale>
#include <functional>

#include "common/data/SideBySide.h"
#include "platform/db/Database.h"
#include "reports/AmountTotalsReport.h"
#include "reports/JournalFixture.h"
#include "support/OtherClerk.h"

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

// Three months of headers with what a reading of kept sums could get wrong: periods that start
// or end within a month or lie inside one, a customer renamed within a month, customers and
// employees of number 0 and NULL, a customer with headers of other kinds only, a header moved to
// another month, headers deleted again, and amounts with fractions.
class AmountTotalsAcrossMonthsTest : public JournalTest {
  protected:
    void SetUp() override {
        JournalTest::SetUp();
        addHeader({"2026-11-10", "A", "C1", "가나상사", "E1", 1000});
        const qint64 half = addHeader({"2026-11-20", "A", "C1", "가나상사", "E1", 2000});
        addHeader({"2026-11-30", "E", "C2", "다라유통", "E2", 300});
        const qint64 gone = addHeader({"2026-11-25", "B", "C2", "다라유통", "E2", 800});
        addHeader({"2026-12-01", "A", "C1", "가나상사", "E1", 11000});
        addHeader({"2026-12-03", "A", "C1", "가나상사(신)", "E1", 1100});
        addHeader({"2026-12-03", "G", "C1", "가나상사(신)", "E1", 100});
        addHeader({"2026-12-10", "B", "Z1", "폐업상사", "", 500});
        const qint64 none = addHeader({"2026-12-12", "A", "C2", "다라유통", "E2", 700});
        addHeader({"2026-12-15", "K", "C3", "O''Neil Trading", "E2", 900});
        const qint64 moved = addHeader({"2026-12-18", "A", "C2", "다라유통", "E2", 4000});
        const qint64 old = addHeader({"2026-12-22", "A", "C1", "가나상사(구)", "E1", 5000});
        addHeader({"2026-12-28", "A", "C1", "가나상사 ", "E1", 10});
        addHeader({"2027-01-02", "A", "C1", "가나상사", "E1", 999});
        const qint64 noKind = addHeader({"2027-01-05", "A", "C3", "O''Neil Trading", "E2", 60});
        addHeader({"2027-01-25", "D", "C1", "가나상사", "E1", -77});
        const qint64 noDate = addHeader({"2027-01-10", "A", "C2", "다라유통", "E2", 123});
        // A year before them, whole and with the months around it: a header deleted from it,
        // one moved out of it into the next year, one of a copied name of its own.
        addHeader({"2024-11-20", "A", "C1", "가나상사", "E1", 40});
        addHeader({"2024-12-05", "B", "C2", "다라유통", "E2", 250});
        addHeader({"2025-01-01", "A", "C1", "가나상사", "E1", 3000});
        addHeader({"2025-06-30", "A", "C1", "가나상사(신)", "E1", 125.5});
        addHeader({"2025-12-31", "F", "C2", "다라유통", "E2", 600});
        const qint64 gone25 = addHeader({"2025-08-08", "A", "C3", "O''Neil Trading", "E2", 77});
        const qint64 left25 = addHeader({"2025-09-09", "B", "C1", "가나상사", "E1", 90});
        addHeader({"2026-01-31", "A", "C2", "다라유통", "E2", 45});
        addHeader({"2026-02-10", "E", "C1", "가나상사", "E1", 35});
        // Texts of no calendar day an older file may hold: they lie between their month's last
        // day and the next month's first as texts compare, or before the first, or after a
        // year's last month; a period takes them by its bounds alone, as the headers' dates.
        addHeader({"2025-06-31", "A", "C1", "가나상사", "E1", 28000});
        addHeader({"2025-12-32", "A", "C1", "가나상사", "E1", 500});
        addHeader({"2025-13-01", "B", "C2", "다라유통", "E2", 32000});
        addHeader({"2025-06-00", "A", "C2", "다라유통", "E2", 7});
        addHeader({"2025-02-29", "F", "C2", "다라유통", "E2", 9});
        const auto at = [](qint64 no) { return QString::number(no); };
        exec({"update maechul_sum set cs_salesum = 2000.5 where cs_no = " + at(half),
              "update maechul_sum set cs_salesum = 700.25, cs_cu_no = null, cs_cucode = null, "
              "cs_cunick = null, cs_da_no = null, cs_dacode = null, cs_daname = null "
              "where cs_no = " +
                  at(none),
              "update maechul_sum set cs_date = '2027-01-18', cs_salesum = 4000.5 where cs_no = " +
                  at(moved),
              "update maechul_sum set cs_gbcode_first = null where cs_no = " + at(noKind),
              "update maechul_sum set cs_date = null where cs_no = " + at(noDate),
              "delete from maechul_sum where cs_no = " + at(gone),
              "delete from maechul_sum where cs_no = " + at(old),
              "delete from maechul_sum where cs_no = " + at(gone25),
              "update maechul_sum set cs_date = '2026-02-03' where cs_no = " + at(left25)});
    }

    struct Period {
        QDate from, to;
    };
    // Periods whose edges fall within a month, on a month's first or last day, or inside one;
    // a whole year, and whole years with whole and cut months before and after them.
    const std::vector<Period> periods = {
        {QDate(2026, 11, 15), QDate(2027, 1, 20)}, {QDate(2026, 12, 5), QDate(2026, 12, 20)},
        {QDate(2026, 11, 1), QDate(2027, 1, 31)},  {QDate(2026, 12, 1), QDate(2027, 1, 15)},
        {QDate(2026, 10, 31), QDate(2027, 2, 1)},  {QDate(2026, 11, 25), QDate(2026, 11, 25)},
        {QDate(2025, 1, 1), QDate(2025, 12, 31)},  {QDate(2024, 11, 15), QDate(2026, 2, 10)},
        {QDate(2024, 12, 1), QDate(2027, 1, 31)},  {QDate(2025, 1, 1), QDate(2026, 12, 31)},
        {QDate(2024, 10, 2), QDate(2027, 1, 20)},  {QDate(2025, 6, 1), QDate(2025, 6, 30)},
        {QDate(2025, 6, 15), QDate(2025, 7, 31)},  {QDate(2025, 2, 1), QDate(2025, 12, 31)},
        {QDate(2025, 7, 1), QDate(2026, 1, 31)},   {QDate(2025, 3, 1), QDate(2025, 6, 30)}};
    static constexpr const char* kMenus[] = {"MReportCommon7", "MReportCommon8",
                                             "MReportEmployee7"};

    // Everything the three windows show over each period: every cell of every shown row with
    // its number, whether it is grey, and every footer.
    QStringList shown() {
        QStringList out;
        for (const char* menu : kMenus) {
            auto* w = open<reports::AmountTotalsReport>(menu);
            if (!w) {
                ADD_FAILURE() << menu;
                return out;
            }
            for (const Period& p : periods) {
                search(w, p.from, p.to);
                out << QStringLiteral("%1 %2 ~ %3")
                           .arg(QLatin1String(menu), p.from.toString(Qt::ISODate),
                                p.to.toString(Qt::ISODate));
                const ui::GridData& d = w->grid();
                for (const int row : rows(w)) {
                    QStringList cells;
                    for (int c = 0; c < d.columnCount(); ++c) {
                        cells << d.displayText(row, c);
                        if (d.column(c).numeric)
                            cells << QString::number(d.number(row, c), 'g', 17);
                        if (d.cellStyle(row, c) == &main->ZeroNo) cells << QStringLiteral("grey");
                    }
                    out << cells.join(u'|');
                }
                QStringList footers;
                for (int i = 0; i < int(d.footerSummaries().size()); ++i)
                    footers << d.footerText(i);
                out << footers.join(u'|');
            }
            closeAll();
        }
        return out;
    }

    // The file as one made before the kept sums: without their tables and what reads them.
    // Changes the file on an attachment of its own while the program is not attached, as the
    // upgrade program does. `statements` is given the attachment to ask the catalog on.
    void changeFile(const std::function<QStringList(db::Database&)>& statements) {
        dm->disconnectAll();
        {
            db::Database d;
            d.databaseName = dataFile();
            d.connect();
            for (const QString& s : statements(d)) d.executeImmediate(s);
            d.close();
        }
        dm->connectMain(dataFile());
    }

    // The file as one made before the kept sums: without their tables and what uses them.
    void dropKeptSums() {
        changeFile([](db::Database& d) {
            // The triggers and procedures that use the tables, or use those that do: the
            // triggers dropped first, then the procedures, then the tables.
            QStringList objects = {QStringLiteral("DEAL_PARTY_MONTH"), QStringLiteral("DEAL_DAY"),
                                   QStringLiteral("DEAL_PARTY_YEAR")};
            QStringList triggers, procedures;
            for (int i = 0; i < int(objects.size()); ++i)
                for (const QString& dependent : testsupport::allRows(
                         &d, QStringLiteral("select distinct trim(rdb$dependent_name), "
                                            "rdb$dependent_type from rdb$dependencies where "
                                            "rdb$depended_on_name = '%1' and "
                                            "rdb$dependent_type in (2, 5)")
                                 .arg(objects[i]))) {
                    const QStringList f = dependent.split(u'|');
                    if (objects.contains(f[0])) continue;
                    objects << f[0];
                    (f[1] == u"2" ? triggers : procedures) << f[0];
                }
            QStringList drops;
            for (const QString& t : triggers) drops << QStringLiteral("drop trigger ") + t;
            for (const QString& p : procedures) drops << QStringLiteral("drop procedure ") + p;
            for (const QString& t : objects.mid(0, 3))
                if (!testsupport::allRows(&d, QStringLiteral("select 1 from rdb$relations where "
                                                             "rdb$relation_name = '%1'")
                                                  .arg(t))
                         .isEmpty())
                    drops << QStringLiteral("drop table ") + t;
            return drops;
        });
    }
};

// The three windows show the same rows, cells, grey cells and footers over every period as the
// headers themselves give, on a file without the kept sums.
TEST_F(AmountTotalsAcrossMonthsTest, KeptSumsShowWhatTheHeadersGive) {
    const QStringList kept = shown();
    dropKeptSums();
    const QStringList headers = shown();
    EXPECT_EQ(kept, headers);
    // What the headers give, checked on its own: the moved header counts in January, the deleted
    // ones nowhere, the fractions as stored, the headers of other kinds and of NULL keys on rows
    // of their own.
    ASSERT_FALSE(kept.isEmpty());
    auto* w = open<reports::AmountTotalsReport>("MReportCommon8");
    ASSERT_NE(w, nullptr);
    search(w, periods[0].from, periods[0].to);
    EXPECT_EQ(texts(w, "cxGrid1TV1cunick"), (QStringList{"", "가나상사", "가나상사(신)", "다라유통",
                                                         "O'Neil Trading", "폐업상사"}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1mc"),
              (std::vector<double>{700.25, 14009.5, 1100, 4000.5, 0, 0}));
    closeAll();
    auto* e = open<reports::AmountTotalsReport>("MReportEmployee7");
    ASSERT_NE(e, nullptr);
    search(e, periods[2].from, periods[2].to);
    EXPECT_EQ(texts(e, "cxGrid1TV1daname"), (QStringList{"", "", "김철수", "이영희"}));
    closeAll();
    auto* d = open<reports::AmountTotalsReport>("MReportCommon7");
    ASSERT_NE(d, nullptr);
    search(d, periods[5].from, periods[5].to);
    EXPECT_EQ(d->grid().recordCount(), 0);
}

// A file midway through its upgrade holds the tables of the sums before they are filled and
// keyed: the windows read the headers until the keys are there.
TEST_F(AmountTotalsAcrossMonthsTest, SumsNotYetKeyedAreNotRead) {
    const QStringList kept = shown();
    changeFile([](db::Database& d) {
        QStringList unfilled;
        for (const char* key : {"DEAL_PARTY_MONTH_KEY", "DEAL_LOOSE_AT"})
            if (!testsupport::allRows(&d, QStringLiteral("select 1 from rdb$indices where "
                                                         "rdb$index_name = '%1'")
                                              .arg(QLatin1String(key)))
                     .isEmpty())
                unfilled << QStringLiteral("drop index ") + QLatin1String(key);
        if (!unfilled.isEmpty())
            unfilled << QStringLiteral("delete from deal_party_month")
                     << QStringLiteral("delete from deal_day")
                     << QStringLiteral("delete from deal_loose");
        return unfilled;
    });
    EXPECT_EQ(shown(), kept);
}

// A file with the sums per month and day whose years are not yet filled and keyed, as midway
// through the step that adds them, reads the whole years from the months; once they are keyed,
// the windows read them.
TEST_F(AmountTotalsAcrossMonthsTest, YearsNotYetKeyedAreReadFromTheMonths) {
    const QStringList kept = shown();
    const auto yearsRead = [&] {
        changeFile([](db::Database&) {
            return QStringList{QStringLiteral("update deal_party_year set dy_won = dy_won + 1")};
        });
        const bool read = shown() != kept;
        changeFile([](db::Database&) {
            return QStringList{QStringLiteral("update deal_party_year set dy_won = dy_won - 1")};
        });
        return read;
    };
    EXPECT_TRUE(yearsRead());
    changeFile([](db::Database& d) {
        QStringList unfilled;
        if (!testsupport::allRows(&d, QStringLiteral("select 1 from rdb$indices where "
                                                     "rdb$index_name = 'DEAL_PARTY_YEAR_KEY'"))
                 .isEmpty())
            unfilled << QStringLiteral("drop index deal_party_year_key")
                     << QStringLiteral("delete from deal_party_year");
        return unfilled;
    });
    EXPECT_EQ(shown(), kept);
}

// Another clerk re-dates a header between two parts of a partner window's reading (the days of the
// months the period cuts, its whole months): the window shows what the file held at one moment,
// the header counted once.
TEST_F(AmountTotalsAcrossMonthsTest, AHeaderReDatedBetweenPartsCountsOnce) {
    const Period period = periods[0];  // 2026-11-15 ~ 2027-01-20: cut days and a whole month
    const struct {
        const char* what;
        const char* from;
        const char* to;
    } cases[] = {
        {"from a whole month into the cut days", "2026-12-01", "2026-11-20"},
        {"from the cut days into a whole month", "2026-11-20", "2026-12-10"},
        {"from the last cut days into a whole month", "2027-01-02", "2026-12-05"},
    };
    for (const char* menu : {"MReportCommon8", "MReportEmployee7"}) {
        auto* w = open<reports::AmountTotalsReport>(menu);
        ASSERT_NE(w, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(menu) + ": " + c.what);
            const qint64 moved =
                scalar(QStringLiteral("select min(cs_no) from maechul_sum where cs_date = '%1' and "
                                      "cs_gbcode_first = 'A'")
                           .arg(QLatin1String(c.from)))
                    .toLongLong();
            ASSERT_GT(moved, 0);
            search(w, period.from, period.to);
            const std::vector<double> sales = numbers(w, "cxGrid1TV1mc");
            const QString total = footer(w, "cxGrid1TV1mc");
            bool saved = false;
            datafile::afterPartRead = [&](int) {
                if (saved) return;
                saved = true;
                testsupport::otherClerkSaves(
                    dataFile(), {QStringLiteral("update maechul_sum set cs_date = '%1' where "
                                                "cs_no = %2")
                                     .arg(QLatin1String(c.to))
                                     .arg(moved)});
            };
            search(w, period.from, period.to);
            datafile::afterPartRead = nullptr;
            EXPECT_TRUE(saved);
            EXPECT_EQ(numbers(w, "cxGrid1TV1mc"), sales);
            EXPECT_EQ(footer(w, "cxGrid1TV1mc"), total);
            exec({QStringLiteral("update maechul_sum set cs_date = '%1' where cs_no = %2")
                      .arg(QLatin1String(c.from))
                      .arg(moved)});
        }
        closeAll();
    }
}

}  // namespace
