// The period ledger without its window, on a real data file: which headers of all customers a
// period lists, in which order, for a user who sees everything and for one who sees only his own
// deals, and the counts and sums per kind.

#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "common/program/ProgramState.h"
#include "deals/PeriodLedger.h"

namespace {

using namespace deals;

class PeriodLedgerTest : public ledgertest::LedgerData {
  protected:
    // Two employees, two customers and headers of every kind, one of a letter that is no deal
    // kind, some on the edges of January 2011 and some outside it.
    void SetUp() override {
        LedgerData::SetUp();
        kim = employee("E1", "김사원");
        lee = employee("E2", "이사원");
        const int c1 = customer("C1", "가나상사");
        const int c2 = customer("C2", "다라상회");
        struct H {
            int cu, da;
            const char* date;
            const char* kind;
            double sum;
        };
        const H hs[] = {
            {c1, kim, "2011-01-31", "E", 30000},  {c1, kim, "2011-01-01", "A", 50000},
            {c2, lee, "2011-01-15", "B", 20000},  {c2, lee, "2011-01-15", "C", -5000},
            {c1, kim, "2011-01-20", "D", -10000}, {c1, lee, "2011-01-21", "G", 1000},
            {c2, kim, "2011-01-22", "F", 7000},   {c2, lee, "2011-01-23", "H", 500},
            {c1, kim, "2011-01-24", "I", 900},    {c1, kim, "2010-12-31", "A", 11111},
            {c2, lee, "2011-02-01", "B", 22222},  {0, 0, "2011-01-25", "A", 4000},
        };
        for (const H& h : hs) {
            const int no = header(h.cu, h.date, h.kind, h.sum);
            exec({QStringLiteral("update maechul_sum set cs_da_no = %1, cs_cucode = 'C%2', "
                                 "cs_cunick = 'nick%2', cs_dacode = 'E%1', cs_daname = 'emp%1' "
                                 "where cs_no = %3")
                      .arg(h.da)
                      .arg(h.cu)
                      .arg(no)});
        }
    }
    int kim = 0, lee = 0;
};

TEST_F(PeriodLedgerTest, ListsThePeriodOfAllCustomersWithCountsAndSumsPerKind) {
    struct Case {
        const char* what;
        QString view;  // permission_view
        bool asKim;    // signed in as 김사원, else as nobody (0)
        const char* start;
        const char* end;
        QStringList listed;          // date and kind, in list order
        std::array<int, 8> counts;   // A D E G B C F H
        std::array<double, 8> sums;  // A D E G B C F H
    };
    const Case cases[] = {
        {"everyone's deals, both ends included, date then number",
         "Y",
         true,
         "2011-01-01",
         "2011-01-31",
         {"2011-01-01 A", "2011-01-15 B", "2011-01-15 C", "2011-01-20 D", "2011-01-21 G",
          "2011-01-22 F", "2011-01-23 H", "2011-01-24 I", "2011-01-25 A", "2011-01-31 E"},
         {2, 1, 1, 1, 1, 1, 1, 1},
         {54000, -10000, 30000, 1000, 20000, -5000, 7000, 500}},
        {"a user who sees only his own deals",
         "N",
         true,
         "2011-01-01",
         "2011-01-31",
         {"2011-01-01 A", "2011-01-20 D", "2011-01-22 F", "2011-01-24 I", "2011-01-31 E"},
         {1, 1, 1, 0, 0, 0, 1, 0},
         {50000, -10000, 30000, 0, 0, 0, 7000, 0}},
        {"signed in as no employee he sees the headers without one",
         "N",
         false,
         "2011-01-01",
         "2011-01-31",
         {"2011-01-25 A"},
         {1, 0, 0, 0, 0, 0, 0, 0},
         {4000, 0, 0, 0, 0, 0, 0, 0}},
        {"one day",
         "Y",
         true,
         "2011-01-15",
         "2011-01-15",
         {"2011-01-15 B", "2011-01-15 C"},
         {0, 0, 0, 0, 1, 1, 0, 0},
         {0, 0, 0, 0, 20000, -5000, 0, 0}},
        {"start after end", "Y", true, "2011-01-31", "2011-01-01", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TProgramState st;
        st.permission_view = c.view;
        st.log_da_no = c.asKim ? kim : 0;
        const PeriodList l = PeriodLedger(dm).read(c.start, c.end, st);
        QStringList listed;
        for (const LedgerHeader& h : l.headers) listed << h.date + " " + h.kind;
        EXPECT_EQ(listed, c.listed);
        ASSERT_EQ(l.parties.size(), l.headers.size());
        EXPECT_EQ(l.totals.counts, c.counts);
        EXPECT_EQ(l.totals.sums, c.sums);
    }
}

TEST_F(PeriodLedgerTest, EachHeaderCarriesItsCustomerAndEmployee) {
    TProgramState st;
    const PeriodList l = PeriodLedger(dm).read("2011-01-15", "2011-01-20", st);
    ASSERT_EQ(l.headers.size(), 3u);
    const PeriodParty& p = l.parties[2];  // the return in of 가나상사 by 김사원
    EXPECT_EQ(l.headers[2].kind, u'D');
    EXPECT_EQ(l.headers[2].salesum, -10000);
    EXPECT_EQ(p.da_no, kim);
    EXPECT_EQ(p.dacode.trimmed(), QStringLiteral("E%1").arg(kim));
    EXPECT_EQ(p.daname.trimmed(), QStringLiteral("emp%1").arg(kim));
    EXPECT_NE(p.cu_no, 0);
    EXPECT_EQ(p.cucode.trimmed(), QStringLiteral("C%1").arg(p.cu_no));
    EXPECT_EQ(p.cunick.trimmed(), QStringLiteral("nick%1").arg(p.cu_no));
    EXPECT_EQ(l.totals.count(u'I'), 0);
    EXPECT_EQ(l.totals.count(u'D'), 1);
    EXPECT_EQ(l.totals.sum(u'C'), -5000);
}

}  // namespace

// Read a page at a time, the list is the one a single read gives, whatever the page size against
// the number of headers (two share a date, so a page may end between them), and the totals the
// database counts equal those of the whole list.
TEST_F(PeriodLedgerTest, PagesOfEverySizeAddUpToTheListOfOneRead) {
    struct View {
        const char* what;
        QString view;
        int da_no;
    };
    const View views[] = {{"everyone's deals", "Y", 0}, {"his own deals only", "N", kim}};
    const int pageSizes[] = {1, 2, 3, 4, 9, 10, 11, 12, 13, 1000};
    for (const View& v : views) {
        TProgramState st;
        st.permission_view = v.view;
        st.log_da_no = v.da_no;
        const PeriodList whole = PeriodLedger(dm).read("0000-01-01", "9999-12-31", st);
        ASSERT_GT(whole.headers.size(), 1u);
        const PeriodTotals counted = PeriodLedger(dm).totals("0000-01-01", "9999-12-31", st);
        SCOPED_TRACE(v.what);
        EXPECT_EQ(counted.counts, whole.totals.counts);
        EXPECT_EQ(counted.sums, whole.totals.sums);
        EXPECT_EQ(counted.headers, int(whole.headers.size()));
        for (const int size : pageSizes) {
            SCOPED_TRACE(size);
            PeriodPager pager(dm, "0000-01-01", "9999-12-31", st, size);
            PeriodList paged;
            int pages = 0;
            while (!pager.atEnd()) {
                ASSERT_GT(pager.next(paged), 0);
                ++pages;
            }
            EXPECT_EQ(pages, std::max<int>(1, (whole.headers.size() + size - 1) / size));
            EXPECT_EQ(pager.next(paged), 0);
            ASSERT_EQ(paged.headers.size(), whole.headers.size());
            ASSERT_EQ(paged.parties.size(), whole.parties.size());
            for (size_t i = 0; i < whole.headers.size(); ++i) {
                EXPECT_EQ(paged.headers[i].cs_no, whole.headers[i].cs_no) << i;
                EXPECT_EQ(paged.headers[i].date, whole.headers[i].date) << i;
                EXPECT_EQ(paged.headers[i].salesum, whole.headers[i].salesum) << i;
                EXPECT_EQ(paged.parties[i].cunick, whole.parties[i].cunick) << i;
                EXPECT_EQ(paged.parties[i].da_no, whole.parties[i].da_no) << i;
            }
            EXPECT_EQ(periodTotalsOf(paged.headers).sums, whole.totals.sums);
        }
    }
}

// A header saved between two pages is read where it belongs when its page comes, and one dated
// before the pages already read stays out of them (the next refresh lists it).
TEST_F(PeriodLedgerTest, AHeaderSavedBetweenPagesComesWithItsPage) {
    TProgramState st;
    PeriodPager pager(dm, "2011-01-01", "2011-01-31", st, 3);
    PeriodList l;
    ASSERT_EQ(pager.next(l), 3);  // 01-01 A, 01-15 B, 01-15 C
    EXPECT_FALSE(pager.atEnd());
    EXPECT_TRUE(pager.passed("2011-01-15", l.headers[2].cs_no));
    EXPECT_FALSE(pager.passed("2011-01-20", 1));
    const int later = header(0, "2011-01-30", "A", 123);
    header(0, "2011-01-02", "A", 456);
    while (pager.next(l) > 0) {
    }
    QStringList dates;
    for (const LedgerHeader& h : l.headers) dates << h.date;
    EXPECT_EQ(dates, (QStringList{"2011-01-01", "2011-01-15", "2011-01-15", "2011-01-20",
                                  "2011-01-21", "2011-01-22", "2011-01-23", "2011-01-24",
                                  "2011-01-25", "2011-01-30", "2011-01-31"}));
    EXPECT_EQ(l.headers[9].cs_no, later);
    EXPECT_TRUE(pager.passed("9999-12-31", 1));
}
