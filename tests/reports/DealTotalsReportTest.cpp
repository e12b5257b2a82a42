// The deal totals reports over the fixture's December trade: the four kinds side by side as
// stored, one row per set of copies, the pooled group row, the order rules and the print titles.

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <bit>

#include "platform/db/Rows.h"
#include "reports/DealReportFixture.h"
#include "reports/DealReportRules.h"
#include "reports/DealTotalsReport.h"

using namespace reporttest;
using reports::ReportForm;

namespace {

class DealTotalsReportTest : public DealReportTest {
  protected:
    static QStringList popup(ReportForm* w) {
        QStringList out;
        for (QAction* a : w->Popup_grid1->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
};

TEST_F(DealTotalsReportTest, CustomerReportPutsTheKindsSideBySideAsStored) {
    setSetting("ki_orderby", QStringLiteral("코드순"));
    auto* w = open<TReportCustomer1_f>("MReportCustomer1");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("거래처 품목별 거래 집계"));
    EXPECT_EQ(w->group_jong, nullptr);  // no kind box
    EXPECT_EQ(w->finder->cmb_find->itemText(0), QStringLiteral("거래처명"));
    EXPECT_EQ(w->grid().recordCount(), 0);
    EXPECT_TRUE(w->grid().groups().empty());
    EXPECT_EQ(popup(w), (QStringList{"셋팅저장", "원래대로", "-", "그룹 : 없음", "그룹 : 품목분류",
                                     "-", "그룹 모두 펼치기", "그룹 모두 접기"}));
    // The bands in the grid's order, quantity before amount.
    QStringList bands;
    for (int b = 0; b < w->grid().bandCount(); ++b) bands << w->grid().band(b).caption;
    EXPECT_EQ(bands, (QStringList{"품목분류", "품목", "매입", "매출", "반품입고", "반품출고"}));

    focusCard(w, customerNo("C1"));
    w->btn_view->click();
    // P1 (sales 10 + 1, a return in of 2) and the removed product X9 (one sale).
    ASSERT_EQ(texts(w, "cxGrid1TV1prcode"), (QStringList{"P1", "X9"}));
    const int p1 = rows(w)[0], gone = rows(w)[1];
    EXPECT_EQ(number(w, p1, "cxGrid1TV1mcsu"), 11);
    EXPECT_EQ(number(w, p1, "cxGrid1TV1mcgum"), 12100);
    EXPECT_EQ(number(w, p1, "cxGrid1TV1bisu"), -2);
    EXPECT_EQ(cell(w, p1, "cxGrid1TV1bigum"), QStringLiteral("-2,200"));
    EXPECT_EQ(number(w, p1, "cxGrid1TV1misu"), 0);
    EXPECT_EQ(number(w, p1, "cxGrid1TV1bcgum"), 0);
    EXPECT_EQ(cell(w, p1, "cxGrid1TV1pbcode"), QStringLiteral("G1"));
    EXPECT_EQ(cell(w, p1, "cxGrid1TV1productgroup"), QStringLiteral("G1 음료"));
    // The removed product keeps its copies and has no group; both are greyed.
    EXPECT_EQ(cell(w, gone, "cxGrid1TV1pummyung"), QStringLiteral("단종품"));
    EXPECT_EQ(cell(w, gone, "cxGrid1TV1pbcode"), QString());
    for (const char* c : {"cxGrid1TV1pbcode", "cxGrid1TV1pbname", "cxGrid1TV1prcode",
                          "cxGrid1TV1pummyung", "cxGrid1TV1gukuk", "cxGrid1TV1danwi"})
        EXPECT_TRUE(zeroNo(w, gone, c)) << c;
    EXPECT_FALSE(zeroNo(w, p1, "cxGrid1TV1prcode"));
    EXPECT_FALSE(zeroNo(w, gone, "cxGrid1TV1mcgum"));  // negative values have no colour either
    // Footers: nothing netted across kinds.
    EXPECT_EQ(footer(w, "cxGrid1TV1pummyung"), QStringLiteral("2 건"));
    EXPECT_EQ(footer(w, "cxGrid1TV1mcgum"), QStringLiteral("12,430"));
    EXPECT_EQ(footer(w, "cxGrid1TV1bigum"), QStringLiteral("-2,200"));
    EXPECT_EQ(footer(w, "cxGrid1TV1migum"), QStringLiteral("0"));

    // Grouped by product group: one group per group text, a single blank for none.
    w->findChild<QAction*>(QStringLiteral("ac_GroupProductGroup"))->trigger();
    QStringList groups;
    for (int n : w->grid().topGroups()) groups << w->grid().groupCaption(n);
    EXPECT_EQ(groups, (QStringList{"품목분류 :  ", "품목분류 : G1 음료"}));
}

TEST_F(DealTotalsReportTest, ARenamedProductSplitsIntoOneRowPerSetOfCopies) {
    addLine({"2026-12-10", "A", "C1", "P1", 2, 1000, "콜라 제로"});
    auto* w = open<TReportCustomer1_f>("MReportCustomer1");
    focusCard(w, customerNo("C1"));
    w->btn_view->click();
    const int old = recordOf(w, "cxGrid1TV1pummyung", QStringLiteral("콜라"));
    const int renamed = recordOf(w, "cxGrid1TV1pummyung", QStringLiteral("콜라 제로"));
    ASSERT_GE(old, 0);
    ASSERT_GE(renamed, 0);
    EXPECT_EQ(number(w, old, "cxGrid1TV1prno"), number(w, renamed, "cxGrid1TV1prno"));
    EXPECT_EQ(number(w, renamed, "cxGrid1TV1mcsu"), 2);
    EXPECT_EQ(number(w, old, "cxGrid1TV1mcsu"), 11);
    // Both under the product's present group.
    EXPECT_EQ(cell(w, renamed, "cxGrid1TV1pbname"), QStringLiteral("음료"));
}

TEST_F(DealTotalsReportTest, AmountsBeyondTwoBillionWonStayWhole) {
    addLine({"2026-12-15", "A", "C2", "P2", 3, 1000000000});  // 3.3 billion won with VAT
    auto* w = open<TReportProduct6_f>("MReportProduct6");
    EXPECT_EQ(w->finder, nullptr);
    w->btn_view->click();
    const int p2 = recordOf(w, "cxGrid1TV1code", QStringLiteral("P2"));
    ASSERT_GE(p2, 0);
    EXPECT_EQ(number(w, p2, "cxGrid1TV1mcgum"), 3300000000.0);
    EXPECT_EQ(cell(w, p2, "cxGrid1TV1mcgum"), QStringLiteral("3,300,000,000"));
    EXPECT_EQ(footer(w, "cxGrid1TV1mcgum"), QStringLiteral("3,300,019,030"));
}

TEST_F(DealTotalsReportTest, GroupReportPoolsLinesWithoutAGroupIntoOneGreyRow) {
    addLine({"2026-12-15", "A", "C2", "P2", 1, 2000});  // P2 has no group
    auto* w = open<TReportProduct16_f>("MReportProduct16");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("품목분류별 거래 집계"));
    w->btn_view->click();
    ASSERT_EQ(w->grid().recordCount(), 2);
    const int none = recordOf(w, "cxGrid1TV1pbcode", QString());
    const int g1 = recordOf(w, "cxGrid1TV1pbcode", QStringLiteral("G1"));
    ASSERT_GE(none, 0);
    // The removed product's sale (330) and P2's (2,200) in the one row of group 0.
    EXPECT_EQ(number(w, none, "cxGrid1TV1mcgum"), 2530);
    EXPECT_EQ(number(w, none, "cxGrid1TV1mcsu"), 2);
    EXPECT_TRUE(zeroNo(w, none, "cxGrid1TV1pbcode"));
    EXPECT_TRUE(zeroNo(w, none, "cxGrid1TV1pbname"));
    EXPECT_FALSE(zeroNo(w, g1, "cxGrid1TV1pbname"));
    // Every P1 line of December by kind.
    EXPECT_EQ(number(w, g1, "cxGrid1TV1mcgum"), 18700);
    EXPECT_EQ(number(w, g1, "cxGrid1TV1migum"), 11000);
    EXPECT_EQ(number(w, g1, "cxGrid1TV1bigum"), -2200);
    EXPECT_EQ(number(w, g1, "cxGrid1TV1bcgum"), -1650);
    // No grouping is offered.
    EXPECT_EQ(popup(w),
              (QStringList{"셋팅저장", "원래대로", "-", "그룹 모두 펼치기", "그룹 모두 접기"}));
}

TEST_F(DealTotalsReportTest, EachWindowOrdersByTheListOrderPreference) {
    addLine({"2026-12-20", "A", "C3", "P1", 1, 1000});
    const struct {
        const char* menu;
        const char* subject;  // P1, C1 or none
        const char* column;
        const char* orderby;
        QStringList expected;
    } cases[] = {
        {"MReportCustomer1", "C1", "cxGrid1TV1prcode", "코드순", {"P1", "X9"}},
        {"MReportCustomer1", "C1", "cxGrid1TV1prcode", "제품순", {"X9", "P1"}},
        {"MReportProduct6", "", "cxGrid1TV1code", "제품순", {"X9", "P1"}},
        // The pooled row of no group has empty texts and comes first either way.
        {"MReportProduct16", "", "cxGrid1TV1pbcode", "코드순", {"", "G1"}},
        {"MReportProduct16", "", "cxGrid1TV1pbname", "제품순", {"", "음료"}},
        {"MReportProduct1", "P1", "cxGrid1TV1cucode", "코드순", {"C1", "C2", "C3", "Z1"}},
        {"MReportProduct1", "P1", "cxGrid1TV1cucode", "제품순", {"C3", "C1", "C2", "Z1"}},
        {"MReportEmployee4", "P1", "cxGrid1TV1dacode", "코드순", {"E1", "E2"}},
        // The days in date order whatever the preference says.
        {"MReportProduct20",
         "P1",
         "cxGrid1TV1date",
         "",
         {"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04", "2026-12-06", "2026-12-20",
          "2026-12-31"}},
    };
    for (const auto& c : cases) {
        setSetting("ki_orderby", QString::fromUtf8(c.orderby));
        closeAll();
        auto* w = open<ReportForm>(c.menu);
        ASSERT_NE(w, nullptr) << c.menu;
        const QString subject = QString::fromLatin1(c.subject);
        if (subject.startsWith(u'P')) focusCard(w, productNo(c.subject));
        if (subject.startsWith(u'C')) focusCard(w, customerNo(c.subject));
        w->btn_view->click();
        EXPECT_EQ(texts(w, c.column), c.expected) << c.menu << " " << c.orderby;
    }
}

TEST_F(DealTotalsReportTest, ProductWindowsRowPerCustomerEmployeeAndDay) {
    auto* byCustomer = open<TReportProduct1_f>("MReportProduct1");
    EXPECT_EQ(byCustomer->finder->cxGroupBox4->title(), QStringLiteral("품목"));
    focusCard(byCustomer, productNo("P1"));
    byCustomer->btn_view->click();
    const int closed = recordOf(byCustomer, "cxGrid1TV1cucode", QStringLiteral("Z1"));
    ASSERT_GE(closed, 0);
    EXPECT_TRUE(zeroNo(byCustomer, closed, "cxGrid1TV1cunick"));
    const int c2 = recordOf(byCustomer, "cxGrid1TV1cucode", QStringLiteral("C2"));
    EXPECT_EQ(number(byCustomer, c2, "cxGrid1TV1mcsu"), 5);
    EXPECT_EQ(number(byCustomer, c2, "cxGrid1TV1misu"), 20);
    EXPECT_EQ(number(byCustomer, c2, "cxGrid1TV1bcsu"), -3);

    // A line without an employee greys only the code cell.
    exec({"update maechul set ch_da_no = 0 where ch_date = '2026-12-31'"});
    auto* byEmployee = open<TReportEmployee4_f>("MReportEmployee4");
    focusCard(byEmployee, productNo("P1"));
    byEmployee->btn_view->click();
    ASSERT_EQ(byEmployee->grid().recordCount(), 3);
    int zero = -1;
    for (int r : rows(byEmployee))
        if (number(byEmployee, r, "cxGrid1TV1dano") == 0) zero = r;
    ASSERT_GE(zero, 0);
    EXPECT_TRUE(zeroNo(byEmployee, zero, "cxGrid1TV1dacode"));
    EXPECT_FALSE(zeroNo(byEmployee, zero, "cxGrid1TV1daname"));

    auto* byDay = open<TReportProduct20_f>("MReportProduct20");
    focusCard(byDay, productNo("P1"));
    byDay->btn_view->click();
    EXPECT_EQ(texts(byDay, "cxGrid1TV1week").first(), QStringLiteral("화요일"));
    EXPECT_EQ(footer(byDay, "cxGrid1TV1date"), QStringLiteral("6 건"));
}

TEST_F(DealTotalsReportTest, PrintTitlesAndRefusals) {
    auto* customer = open<TReportCustomer1_f>("MReportCustomer1");
    focusCard(customer, customerNo("C1"));
    customer->btn_view->click();
    QStringList t = printedTexts(customer);
    EXPECT_TRUE(t.contains(QStringLiteral("거래처 : [C1]가나상사"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("기간 : 2026-12-01 ~ 2026-12-31")));
    expectPrintAndExportRefused(customer);

    auto* employee = open<TReportEmployee2_f>("MReportEmployee2");
    EXPECT_TRUE(printedTexts(employee).contains(QStringLiteral("사원 : [E1]김철수")));
    EXPECT_NE(employee->findChild<QAction*>(QStringLiteral("ac_groupproductgroup")), nullptr);

    auto* all = open<TReportProduct6_f>("MReportProduct6");
    t = printedTexts(all);
    EXPECT_TRUE(t.contains(QStringLiteral("기간 : 2026-12-01 ~ 2026-12-31")));
    EXPECT_FALSE(t.filter(QStringLiteral(" : [")).size() > 0);

    auto* day = open<TReportProduct20_f>("MReportProduct20");
    focusCard(day, productNo("P1"));
    EXPECT_TRUE(printedTexts(day).contains(QStringLiteral("품목 : [P1]콜라 500ml 병")));
    expectPrintAndExportRefused(day);
}

// 품목분류별 reads whole months from the monthly sums and the lines of the months a period only
// touches. Over periods that start and end inside months, cover months whole, lie in one month
// or run backwards, its rows equal the lines of the period summed alone under each product's
// present group: a renamed product's lines, a removed product's, returns and quantities in
// tenths included.
TEST_F(DealTotalsReportTest, GroupTotalsThroughMonthlySumsEqualTheLinesSummedAlone) {
    addLine({"2026-10-31", "A", "C1", "P1", 0.1, 1000});
    addLine({"2026-11-01", "A", "C1", "P1", 0.2, 1000, "콜라 (구)"});
    addLine({"2026-11-15", "B", "C2", "P2", 3.7, 450});
    addLine({"2026-11-30", "D", "C1", "P1", -0.7, 1000});
    addLine({"2026-11-20", "A", "C2", "X9", 2, 330});
    addLine({"2027-01-15", "C", "C2", "P2", -1.3, 450});
    addLine({"2027-02-01", "A", "C1", "X9", 4, 330});
    addLine({"2027-02-28", "A", "Z1", "P1", 1.5, 990, "사이다 이름바뀜"});

    auto* w = open<TReportProduct16_f>("MReportProduct16");
    ASSERT_NE(w, nullptr);
    const char* periods[][2] = {
        {"2026-12-01", "2026-12-31"}, {"2026-11-15", "2027-01-10"}, {"2026-10-01", "2027-02-28"},
        {"2026-12-05", "2026-12-20"}, {"2026-11-01", "2026-11-30"}, {"2026-10-31", "2026-11-01"},
        {"2027-01-02", "2027-02-28"}, {"2027-01-02", "2026-12-01"}, {"2025-01-01", "2025-12-31"},
    };
    const auto shown = [&] {
        QStringList out;
        for (int r : rows(w)) {
            QStringList cells{QString::number(qint64(number(w, r, "cxGrid1TV1pbno")))};
            for (const auto& m : reports::kindMeasures())
                for (const QString& c : {m.quantityColumn, m.amountColumn})
                    cells << QString::number(number(w, r, c.toLatin1().constData()), 'f', 3);
            out << cells.join(u'|');
        }
        out.sort();
        return out;
    };
    int lines = 0;
    for (const auto& p : periods) {
        const QString start = QLatin1String(p[0]), end = QLatin1String(p[1]);
        SCOPED_TRACE((start + QStringLiteral(" ~ ") + end).toStdString());
        QStringList measures;
        for (const auto& m : reports::kindMeasures())
            for (const char* value : {"ch_salesu", "ch_salesum"})
                measures << QStringLiteral(
                                "sum(case when m.ch_gbcode_first = '%1' then m.%2 else 0 end)")
                                .arg(m.kind)
                                .arg(QLatin1String(value));
        QStringList expected;
        for (const db::Row& r :
             db::rows(*dm->List_Transaction1,
                      QStringLiteral("select coalesce(g.pb_no, 0) as pb, count(*) as n, %1 from "
                                     "maechul m left join product p on (p.pr_no = m.ch_pr_no) "
                                     "left join pr_bunryu g on (g.pb_no = p.pr_pb_no) where "
                                     "m.ch_date between :s and :e group by 1")
                          .arg(measures.join(QStringLiteral(", "))),
                      {{QStringLiteral("s"), start}, {QStringLiteral("e"), end}})) {
            QStringList cells{QString::number(r.integer("pb"))};
            for (int i = 0; i < measures.size(); ++i)
                cells << QString::number(r.field(2 + i).asFloat(), 'f', 3);
            expected << cells.join(u'|');
            lines += int(r.integer("n"));
        }
        expected.sort();
        w->startdate->setDate(QDate::fromString(start, Qt::ISODate));
        w->enddate->setDate(QDate::fromString(end, Qt::ISODate));
        w->btn_view->click();
        EXPECT_EQ(shown(), expected);
    }
    EXPECT_GT(lines, 40);
}

// 품목별 reads the months a period covers whole from the monthly sums, which keep the texts each
// line copied, and the lines of the months it only touches. Over periods that start and end
// inside months, cover months whole, lie in one month or run backwards, its rows equal the lines
// of the period grouped by the copied texts alone: a product renamed mid-month and mid-period
// keeps a row per name, a removed product's lines are rows of their own, a size copied as NULL
// stays a row apart from one copied as '', and a name whose only line was deleted shows no row.
TEST_F(DealTotalsReportTest, ProductTotalsThroughMonthlySumsEqualTheLinesGroupedByTheirCopies) {
    addLine({"2026-10-31", "A", "C1", "P1", 0.1, 1000});
    addLine({"2026-11-01", "A", "C1", "P1", 0.2, 1000, "콜라 (구)"});
    addLine({"2026-11-15", "B", "C2", "P2", 3.7, 450});
    addLine({"2026-11-16", "B", "C2", "P2", 1.1, 450});
    addLine({"2026-11-17", "B", "C2", "P2", 2.2, 450});
    addLine({"2026-11-30", "D", "C1", "P1", -0.7, 1000});
    addLine({"2026-11-20", "A", "C2", "X9", 2, 330});
    addLine({"2027-01-15", "C", "C2", "P2", -1.3, 450});
    addLine({"2027-01-20", "A", "C2", "P1", 1, 1000, "콜라 (구)"});
    addLine({"2027-02-01", "A", "C1", "X9", 4, 330});
    addLine({"2027-02-28", "A", "Z1", "P1", 1.5, 990, "사이다 이름바뀜"});
    addLine({"2027-01-25", "B", "C2", "P2", 2, 450, "지워질 이름"});
    exec({"update maechul set ch_pr_gukuk = null where ch_date = '2026-11-16'",
          "update maechul set ch_pr_gukuk = '' where ch_date = '2026-11-17'",
          "update maechul set ch_pr_no = null where ch_date = '2027-02-01'",
          "delete from maechul where ch_date = '2027-01-25'"});

    auto* w = open<TReportProduct6_f>("MReportProduct6");
    ASSERT_NE(w, nullptr);
    const char* periods[][2] = {
        {"2026-12-01", "2026-12-31"}, {"2026-11-15", "2027-01-10"}, {"2026-10-01", "2027-02-28"},
        {"2026-12-05", "2026-12-20"}, {"2026-11-01", "2026-11-30"}, {"2026-10-31", "2026-11-01"},
        {"2027-01-02", "2027-02-28"}, {"2027-01-02", "2026-12-01"}, {"2025-01-01", "2025-12-31"},
    };
    const char* keys[] = {"cxGrid1TV1prno", "cxGrid1TV1code", "cxGrid1TV1pummyung",
                          "cxGrid1TV1gukuk", "cxGrid1TV1danwi"};
    const auto shown = [&] {
        QStringList out;
        for (int r : rows(w)) {
            QStringList cells{QString::number(qint64(number(w, r, keys[0])))};
            for (int k = 1; k < 5; ++k) cells << cell(w, r, keys[k]);
            for (const auto& m : reports::kindMeasures())
                for (const QString& c : {m.quantityColumn, m.amountColumn})
                    cells << QString::number(number(w, r, c.toLatin1().constData()), 'f', 3);
            out << cells.join(u'|');
        }
        out.sort();
        return out;
    };
    int lines = 0, renamed = 0;
    for (const auto& p : periods) {
        const QString start = QLatin1String(p[0]), end = QLatin1String(p[1]);
        SCOPED_TRACE((start + QStringLiteral(" ~ ") + end).toStdString());
        QStringList measures;
        for (const auto& m : reports::kindMeasures())
            for (const char* value : {"ch_salesu", "ch_salesum"})
                measures << QStringLiteral(
                                "sum(case when ch_gbcode_first = '%1' then %2 else 0 end)")
                                .arg(m.kind)
                                .arg(QLatin1String(value));
        QStringList expected;
        for (const db::Row& r :
             db::rows(*dm->List_Transaction1,
                      QStringLiteral("select coalesce(ch_pr_no, 0), ch_pr_code, ch_pr_pummyung, "
                                     "ch_pr_gukuk, ch_pr_danwi, count(*), %1 from maechul where "
                                     "ch_date between :s and :e group by ch_pr_no, ch_pr_code, "
                                     "ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi")
                          .arg(measures.join(QStringLiteral(", "))),
                      {{QStringLiteral("s"), start}, {QStringLiteral("e"), end}})) {
            QStringList cells{QString::number(r.field(0).asInt64())};
            for (int k = 1; k < 5; ++k) cells << r.field(k).asString().trimmed();
            for (int i = 0; i < measures.size(); ++i)
                cells << QString::number(r.field(6 + i).asFloat(), 'f', 3);
            expected << cells.join(u'|');
            lines += int(r.field(5).asInt64());
            if (cells[2] == u"콜라 (구)") ++renamed;
        }
        expected.sort();
        w->startdate->setDate(QDate::fromString(start, Qt::ISODate));
        w->enddate->setDate(QDate::fromString(end, Qt::ISODate));
        w->btn_view->click();
        EXPECT_EQ(shown(), expected);
    }
    EXPECT_GT(lines, 40);
    EXPECT_GE(renamed, 3);
}

// Every totals window sums the lines per key and kind first and spreads them over the kinds'
// columns after. Its rows equal those of the lines summed per key in one pass, a product renamed
// within the period keeping one row per name its lines copied.
TEST_F(DealTotalsReportTest, RowsSummedPerKindFirstEqualTheLinesSummedInOnePass) {
    addLine({"2026-12-10", "A", "C1", "P1", 0.1, 1000, "콜라 리뉴얼"});
    addLine({"2026-12-11", "D", "C1", "P1", -0.2, 1000, "콜라 리뉴얼"});
    addLine({"2026-12-12", "B", "C2", "P2", 3.3, 450});
    addLine({"2026-12-13", "A", "C2", "P1", 1.7, 1000, "콜라 리뉴얼", "E2"});
    addLine({"2026-12-14", "C", "Z1", "X9", -1, 330});
    const struct {
        const char* kind;
        const char* subject;  // a product, customer or employee code; none for every line
    } cases[] = {
        {"TReportProduct6_f", ""},    {"TReportCustomer1_f", "C1"}, {"TReportCustomer1_f", "C2"},
        {"TReportEmployee2_f", "E1"}, {"TReportProduct1_f", "P1"},  {"TReportEmployee4_f", "P1"},
        {"TReportProduct20_f", "P1"}, {"TReportProduct16_f", ""},
    };
    const auto rowsOf = [&](const QString& sql, const db::Params& params) {
        QStringList out;
        const db::Rows rs = db::rows(*dm->List_Transaction1, sql, params);
        for (const db::Row& r : rs) {
            QStringList cells;
            for (int i = 0; i < rs.columnCount(); ++i) {
                const db::Field f = r.field(i);
                cells << (i >= rs.columnCount() - 8 ? QString::number(f.asFloat(), 'f', 3)
                                                    : f.asString().trimmed());
            }
            out << cells.join(u'|');
        }
        out.sort();
        return out;
    };
    int rowsSeen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.subject);
        const reports::DealTotalsKind& kind = reports::dealTotalsKind(QLatin1String(c.kind));
        const QString code = QLatin1String(c.subject);
        const qint64 subject = code.isEmpty()                  ? 0
                               : kind.subjectParam == u"pr_no" ? productNo(c.subject)
                               : kind.subjectParam == u"cu_no" ? customerNo(c.subject)
                                                               : employeeNo(c.subject);
        // The end date carries a trailing blank: the database compares it as the same date,
        // but it is no date text for the monthly sums, so the group totals take their
        // lines-only statement here as well (their sums are held to the lines above).
        const reports::ReportQuery rq = reports::dealTotalsQuery(
            kind, subject, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31 "), QString());
        QStringList plain = kind.selectLines;
        plain << reports::kindMeasureLines(kind.alias) << kind.fromLines;
        QString where =
            QStringLiteral("where (%1ch_date between :startdate and :enddate)").arg(kind.alias);
        if (!kind.subjectTest.isEmpty()) where += QStringLiteral(" and ") + kind.subjectTest;
        plain << where << kind.groupBy;
        const QStringList expected = rowsOf(plain.join(u'\n'), rq.binds);
        EXPECT_EQ(rowsOf(rq.sql, rq.binds), expected);
        rowsSeen += int(expected.size());
    }
    EXPECT_GT(rowsSeen, 20);
}

// 품목별 sums the month rows of the months a period covers whole in the program and puts the rows
// in the order the statement gives. On copies the database compares its own way: a name copied
// with a trailing blank is the same key, NULL and '' are two, the code page orders Hangul before
// Hanja and the KS symbols before both (Unicode does neither), and lines without a product keep
// the copied texts. Over periods of one and several whole months, with and without partial
// months, the window shows the statement's rows in its order with every sum equal to the last
// bit. Under a list order rows tie on the code or the name: a product copied under two names, two
// products copied with the same code and name (only their numbers tell them apart), codes NULL,
// '' and from the code page's extension ('똠', before every symbol), a name ending in a tab
// (below a blank) or in blanks; the statement breaks those ties by the other keys, and the
// program must break them the same way under every list order.
TEST_F(DealTotalsReportTest, ProductRowsSummedInTheProgramEqualTheStatementInItsOrder) {
    addLine({"2026-11-03", "A", "C1", "P1", 1.5, 1000, "콜라"});
    addLine({"2026-11-04", "A", "C1", "P1", 2, 1000, "콜라 "});
    addLine({"2026-11-05", "B", "C2", "P1", 3, 900, "可樂 콜라"});
    addLine({"2026-11-06", "A", "C2", "P2", 1, 450, "（주）사이다"});
    addLine({"2026-11-07", "D", "C1", "P2", -1.1, 450});
    addLine({"2026-11-08", "A", "C1", "P2", 2.2, 450});
    addLine({"2026-11-09", "C", "C2", "X9", -2, 330});
    addLine({"2026-11-10", "A", "C1", "P1", 0.7, 1000});
    addLine({"2026-11-11", "D", "C1", "X9", 0, 330});
    addLine({"2026-12-20", "B", "C1", "P1", 0.1, 1000, "콜라"});
    addLine({"2027-01-12", "A", "C1", "P1", 1, 1000, "abc"});
    addLine({"2027-01-13", "B", "C1", "P2", 0.3, 450, "ㄱ자 사이다"});
    addLine({"2027-01-25", "A", "C2", "P2", 4, 450, "（주）사이다"});
    addLine({"2027-02-02", "C", "C2", "P1", -0.2, 1000, "콜라 "});
    addLine({"2026-11-14", "A", "C1", "P2", 1, 450, "콜라"});
    addLine({"2026-11-15", "B", "C2", "P1", 1.25, 1000, "콜라\t"});
    addLine({"2026-11-16", "A", "C1", "P1", 3, 1000, "똠방각하"});
    addLine({"2026-11-17", "A", "C1", "P2", 0.5, 450, "콜라"});
    addLine({"2026-11-18", "B", "C2", "P2", 2, 450, "콜라"});
    addLine({"2026-11-19", "A", "C2", "P1", 1, 1000, ""});
    addLine({"2027-01-15", "A", "C2", "P2", 6, 450, "콜라 "});
    exec(
        {"update maechul set ch_pr_code = 'P1', ch_pr_gukuk = (select pr_gukuk from product "
         "where pr_code = 'P1'), ch_pr_danwi = (select pr_danwi from product where pr_code = "
         "'P1') where ch_date in ('2026-11-14', '2027-01-15')",
         "update maechul set ch_pr_code = '똠' where ch_date = '2026-11-16'",
         "update maechul set ch_pr_code = null where ch_date = '2026-11-17'",
         "update maechul set ch_pr_code = '', ch_pr_danwi = null where ch_date = '2026-11-18'",
         "update maechul set ch_pr_code = 'P1  ', ch_pr_pummyung = null where ch_date = "
         "'2026-11-19'"});
    exec({"update maechul set ch_pr_gukuk = null where ch_date = '2026-11-07'",
          "update maechul set ch_pr_gukuk = '' where ch_date = '2026-11-08'",
          "update maechul set ch_pr_no = null where ch_date = '2026-11-10'",
          "update maechul set ch_pr_pummyung = '영 수량', ch_salesu = -cast(0 as double "
          "precision) where ch_date = '2026-11-11'",
          "update maechul set ch_pr_danwi = '박스  ' where ch_date = '2027-01-25'"});

    const reports::DealTotalsKind& kind =
        reports::dealTotalsKind(QStringLiteral("TReportProduct6_f"));
    const char* keys[] = {"cxGrid1TV1prno", "cxGrid1TV1code", "cxGrid1TV1pummyung",
                          "cxGrid1TV1gukuk", "cxGrid1TV1danwi"};
    const auto bits = [](double v) { return QString::number(std::bit_cast<quint64>(v), 16); };
    const auto trimmed = [](QString t) {
        while (t.endsWith(u' ')) t.chop(1);
        return t;
    };
    const char* periods[][2] = {
        {"2026-11-01", "2026-11-30"},
        {"2026-10-15", "2027-01-31"},
        {"2026-11-01", "2027-01-20"},
        {"2026-10-01", "2027-03-31"},
    };
    int compared = 0, hanja = 0;
    for (const char* orderby : {"", "코드순", "제품순"}) {
        setSetting("ki_orderby", QString::fromUtf8(orderby));
        closeAll();
        auto* w = open<TReportProduct6_f>("MReportProduct6");
        ASSERT_NE(w, nullptr);
        for (const auto& p : periods) {
            const QString start = QLatin1String(p[0]), end = QLatin1String(p[1]);
            SCOPED_TRACE((QString::fromUtf8(orderby) + u' ' + start + QStringLiteral(" ~ ") + end)
                             .toStdString());
            const reports::ReportQuery rq =
                reports::dealTotalsQuery(kind, 0, start, end, QString::fromUtf8(orderby));
            const db::Rows old = db::rows(*dm->List_Transaction1, rq.sql, rq.binds);
            QStringList expected;
            for (const db::Row& r : old) {
                QStringList cells{QString::number(r.field(0).asInt64())};
                for (int k = 1; k < 5; ++k) cells << trimmed(r.field(k).asString());
                for (const auto& m : reports::kindMeasures())
                    for (const QString& f : {m.quantityField, m.amountField})
                        cells << bits(r.field(f).asFloat());
                expected << cells.join(u'|');
                if (cells[2].startsWith(u'可')) ++hanja;
            }
            w->startdate->setDate(QDate::fromString(start, Qt::ISODate));
            w->enddate->setDate(QDate::fromString(end, Qt::ISODate));
            w->btn_view->click();
            QStringList shown;
            const ui::GridData& d = w->grid();
            for (int r = 0; r < d.recordCount(); ++r) {
                QStringList cells{QString::number(qint64(number(w, r, keys[0])))};
                for (int k = 1; k < 5; ++k)
                    cells << d.text(r, w->column(QString::fromLatin1(keys[k])));
                for (const auto& m : reports::kindMeasures())
                    for (const QString& c : {m.quantityColumn, m.amountColumn})
                        cells << bits(d.number(r, w->column(c)));
                shown << cells.join(u'|');
            }
            EXPECT_EQ(shown, expected);
            compared += int(expected.size());
        }
    }
    EXPECT_GT(compared, 60);
    EXPECT_GE(hanja, 12);
}

}  // namespace
