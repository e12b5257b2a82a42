// The monthly totals: a year's deals of one kind per month, the year total and the share, the
// year spin edit in place of the period.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QSpinBox>
#include <algorithm>
#include <numeric>

#include "common/deal/DealContracts.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/Deal.h"
#include "reports/DealReportFixture.h"
#include "reports/MonthlyTotalsReport.h"

using namespace reporttest;
using reports::ReportForm;

namespace {

class MonthlyTotalsReportTest : public DealReportTest {
  protected:
    void header(const char* date, const char* kind, const char* customer, double amount,
                const char* nick = nullptr) {
        const QString cu = QString::fromLatin1(customer);
        const QString no =
            cu == u"Z1" ? QStringLiteral("0") : QString::number(customerNo(customer));
        const QString name = nick ? QString::fromUtf8(nick)
                             : cu == u"Z1"
                                 ? QStringLiteral("폐업상사")
                                 : scalar(QStringLiteral("select cu_nick from customer where "
                                                         "cu_code = '%1'")
                                              .arg(cu));
        exec({QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_gbcode_first, "
                             "cs_salesum, cs_cucode, cs_cunick) values ('%1', %2, '%3', %4, "
                             "'%5', '%6')")
                  .arg(QString::fromLatin1(date), no, QString::fromLatin1(kind))
                  .arg(amount, 0, 'f', 0)
                  .arg(cu, QString(name).replace(u'\'', QStringLiteral("''")))});
    }
    void SetUp() override {
        DealReportTest::SetUp();
        setSetting("ki_orderby", QStringLiteral("코드순"));
        exec(
            {"update customer set cu_da_no = (select da_no from damdang where da_code = 'E2') "
             "where cu_code = 'C1'"});
        header("2026-01-15", "A", "C1", 1000);
        header("2026-12-31", "A", "C1", 3000);
        header("2026-06-01", "A", "C2", 2000);
        header("2026-06-30", "A", "C2", 2000);
        header("2026-03-03", "A", "Z1", 2000);
        header("2025-12-31", "A", "C1", 5000);
        header("2027-01-01", "A", "C1", 7000);
        header("2026-02-02", "D", "C1", -500);
        header("2026-04-04", "G", "C2", 0);
    }
    static double month(ReportForm* w, int row, int m) {
        return w->grid().number(
            row, w->column(QStringLiteral("cxGrid1TV1cnt%1").arg(m, 2, 10, QChar(u'0'))));
    }
};

TEST_F(MonthlyTotalsReportTest, CustomerRowsSpreadTheYearOverItsMonthsWithTheirShares) {
    auto* w = open<TReportCustomer2_f>("MReportCustomer2");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("월별 거래처 거래 집계"));
    EXPECT_EQ(w->cmb_jong->objectName(), QStringLiteral("cmb_jong"));
    EXPECT_EQ(w->cmb_jong->count(), 8);
    EXPECT_EQ(w->cmb_jong->itemText(5), QStringLiteral("수금할인"));
    EXPECT_EQ(w->spe_year->value(), 2026);  // the working date's year
    EXPECT_FALSE(w->cxGroupBox1->isVisibleTo(w));
    EXPECT_EQ(w->grid().recordCount(), 0);

    w->btn_view->click();
    ASSERT_EQ(texts(w, "cxGrid1TV1code"), (QStringList{"C1", "C2", "Z1"}));
    const int c1 = rows(w)[0], c2 = rows(w)[1], z1 = rows(w)[2];
    EXPECT_EQ(month(w, c1, 1), 1000);
    // The last day of the year counts in December of that year only.
    EXPECT_EQ(month(w, c1, 12), 3000);
    EXPECT_EQ(month(w, c2, 6), 4000);
    EXPECT_EQ(month(w, c2, 7), 0);
    EXPECT_EQ(number(w, c1, "cxGrid1TV1sum"), 4000);
    EXPECT_EQ(cell(w, c1, "cxGrid1TV1percent"), QStringLiteral("40.00%"));
    double shares = 0;
    for (int r : rows(w)) shares += number(w, r, "cxGrid1TV1percent");
    EXPECT_DOUBLE_EQ(shares, 100);
    // The customer's present employee; none for the removed customer, greyed.
    EXPECT_EQ(cell(w, c1, "cxGrid1TV1daname"), QStringLiteral("이영희"));
    EXPECT_EQ(cell(w, c1, "cxGrid1TV1person"), QStringLiteral("E2 이영희"));
    EXPECT_EQ(cell(w, z1, "cxGrid1TV1dacode"), QString());
    EXPECT_TRUE(zeroNo(w, z1, "cxGrid1TV1nick"));
    EXPECT_TRUE(zeroNo(w, z1, "cxGrid1TV1dacode"));
    EXPECT_TRUE(zeroNo(w, c2, "cxGrid1TV1daname"));  // C2 has no employee
    EXPECT_FALSE(zeroNo(w, c1, "cxGrid1TV1daname"));
    EXPECT_EQ(footer(w, "cxGrid1TV1nick"), QStringLiteral("3 건"));
    EXPECT_EQ(footer(w, "cxGrid1TV1sum"), QStringLiteral("10,000"));
    EXPECT_EQ(footer(w, "cxGrid1TV1cnt12"), QStringLiteral("3,000"));
    EXPECT_EQ(footer(w, "cxGrid1TV1percent"), QStringLiteral("<none>"));

    const QStringList t = printedTexts(w);
    EXPECT_TRUE(t.contains(QStringLiteral("구분 : 매출"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("연도 : 2026")));
    EXPECT_TRUE(t.contains(w->lab_notice->text()));
    EXPECT_TRUE(t.filter(QStringLiteral("기간 :")).isEmpty());
    expectPrintAndExportRefused(w);
}

// The year is grouped by the customer's number; a customer whose lines copied another name
// still gets a row per name, whether the names meet in one month or lie in months apart.
TEST_F(MonthlyTotalsReportTest, ACustomerRenamedKeepsARowPerCopiedName) {
    const QString c1 = scalar(QStringLiteral("select cu_nick from customer where cu_code = 'C1'"));
    const QString c2 = scalar(QStringLiteral("select cu_nick from customer where cu_code = 'C2'"));
    auto* w = open<TReportCustomer2_f>("MReportCustomer2");
    const auto byName = [&] {
        QMap<QString, QList<double>> out;
        for (int r : rows(w)) {
            QList<double> m;
            for (int k = 1; k <= 12; ++k) m << month(w, r, k);
            out.insert(cell(w, r, "cxGrid1TV1code") + u'/' + cell(w, r, "cxGrid1TV1nick"), m);
        }
        return out;
    };
    const auto months = [](std::initializer_list<std::pair<int, double>> given) {
        QList<double> m(12, 0);
        for (const auto& [k, v] : given) m[k - 1] = v;
        return m;
    };
    // Apart: C1's May under an old name.
    header("2026-05-10", "A", "C1", 100, "옛상호");
    w->btn_view->click();
    QMap<QString, QList<double>> got = byName();
    EXPECT_EQ(got.size(), 4);
    EXPECT_EQ(got.value(QStringLiteral("C1/옛상호")), months({{5, 100}}));
    EXPECT_EQ(got.value(QStringLiteral("C1/") + c1), months({{1, 1000}, {12, 3000}}));
    // Together: C2's June holds its own name and a new one.
    header("2026-06-15", "A", "C2", 70, "새상호");
    header("2026-08-08", "A", "C2", 50, "새상호");
    w->btn_view->click();
    got = byName();
    EXPECT_EQ(got.size(), 5);
    EXPECT_EQ(got.value(QStringLiteral("C2/") + c2), months({{6, 4000}}));
    EXPECT_EQ(got.value(QStringLiteral("C2/새상호")), months({{6, 70}, {8, 50}}));
    EXPECT_EQ(got.value(QStringLiteral("C1/옛상호")), months({{5, 100}}));
    EXPECT_EQ(footer(w, "cxGrid1TV1sum"), QStringLiteral("10,220"));
}

// A sale made from an estimate and a purchase made from a purchase order name the customer as
// his other deals do, by his whole 40-byte name, though the documents keep their recipient copy
// cut to 30 bytes: the year lists him on one row of each kind, not two.
TEST_F(MonthlyTotalsReportTest, DealsMadeFromEstimatesAndOrdersKeepTheCustomersOwnName) {
    const QString name = QStringLiteral("대덕연구단지구내식당위탁운영한빛푸드센터");  // 40 bytes
    const QString cut = QStringLiteral("대덕연구단지구내식당위탁운영한");             // 30 bytes
    exec({QStringLiteral("update customer set cu_nick = '%1' where cu_code = 'C3'").arg(name)});
    const qint64 c3 = customerNo("C3");
    // His earlier sale and purchase, under his whole name.
    header("2026-03-10", "A", "C3", 5000);
    header("2026-03-11", "B", "C3", 3000);
    struct Source : deal::DealSourceLines {
        QList<deal::DealSourceLine> lines;
        QList<deal::DealSourceLine> tickedLines() override { return lines; }
    } source;
    const struct {
        const char* click;
        const char* tag;
        const char* table;  // the document's table and the prefix of its columns
        const char* head;
        const char* lines;
        const char* line;
    } made[] = {{"mae_new", "EstimateManagement", "estimate", "es", "es_detail", "ed"},
                {"bal_new", "OrderManagement", "balju", "ba", "ba_detail", "bad"}};
    for (const auto& m : made) {
        SCOPED_TRACE(m.click);
        const QString h = QString::fromLatin1(m.head), d = QString::fromLatin1(m.line);
        exec({QStringLiteral("insert into %1 (%2_date, %2_cu_no, %2_cucode, %2_susin, %2_state) "
                             "values ('2026-12-01', %3, 'C3', '%4', 'N')")
                  .arg(QString::fromLatin1(m.table), h)
                  .arg(c3)
                  .arg(cut),
              QStringLiteral("insert into %1 (%2_dno, %2_pummyung, %2_state) values ((select "
                             "max(%3_no) from %4), '콜라', 'N')")
                  .arg(QString::fromLatin1(m.lines), d, h, QString::fromLatin1(m.table))});
        const int doc = scalar(QStringLiteral("select max(%1_no) from %2")
                                   .arg(h, QString::fromLatin1(m.table)))
                            .toInt();
        deal::DealSourceLine l;
        l.EDNO = scalar(QStringLiteral("select max(%1_no) from %2")
                            .arg(d, QString::fromLatin1(m.lines)))
                     .toInt();
        l.pr_no = int(productNo("P1"));
        l.pr_code = QStringLiteral("P1");
        l.pummyung = QStringLiteral("콜라");
        l.su = 1;
        l.dan = 1000;
        l.gum = 1000;
        l.vat = 100;
        l.sum = 1100;
        l.vatKind = QStringLiteral("I");
        source.lines = {l};
        const QString tag = QString::fromLatin1(m.tag);
        programState().op_frm = tag;
        deal::registerSource(tag, &source);
        deal::DealRequest r;
        r.click = QString::fromLatin1(m.click);
        r.cu_no = int(c3);
        r.SelectNO = doc;
        deal::setRequest(r);
        TDeal_f f;
        deal::unregisterSource(tag, &source);
        EXPECT_EQ(f.edt_customer->text(), name);
        ASSERT_TRUE(f.ac_extExecute()) << recorder.last().toStdString();
    }
    programState().op_frm.clear();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from maechul_sum where cs_cu_no = %1 and "
                                    "cs_cunick = '%2'")
                         .arg(c3)
                         .arg(name)),
              "4");
    auto* w = open<TReportCustomer2_f>("MReportCustomer2");
    for (const char* kind : {"매출", "매입"}) {
        SCOPED_TRACE(kind);
        const int item = w->cmb_jong->findText(QString::fromUtf8(kind));
        ASSERT_GE(item, 0);
        w->cmb_jong->setCurrentIndex(item);
        w->spe_year->setValue(2026);
        w->btn_view->click();
        const int row = recordOf(w, "cxGrid1TV1nick", name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(texts(w, "cxGrid1TV1code").count(QStringLiteral("C3")), 1);
        EXPECT_EQ(month(w, row, 12), 1100);
    }
}

TEST_F(MonthlyTotalsReportTest, KindYearAndTheirEdges) {
    auto* w = open<TReportCustomer2_f>("MReportCustomer2");
    const struct {
        int kind;
        int year;
        int rows;
        double share;  // of the first row
    } cases[] = {
        {1, 2026, 1, 100},  // returns: negative months and total, a positive share
        {0, 2025, 1, 100},  // the 31 December 2025 header alone
        {0, 2030, 0, 0},    // no deals
        {0, 123, 0, 0},     // not four digits: empty, no message
        {5, 2026, 1, 0},    // a year total of 0 with a row present: share 0
    };
    for (const auto& c : cases) {
        w->btn_view->click();
        w->cmb_jong->setCurrentIndex(c.kind);
        w->spe_year->setValue(c.year);
        EXPECT_EQ(w->grid().recordCount(), 0) << c.kind << " " << c.year;  // emptied on change
        recorder.messages.clear();
        w->btn_view->click();
        EXPECT_TRUE(recorder.messages.isEmpty());
        ASSERT_EQ(w->grid().recordCount(), c.rows) << c.kind << " " << c.year;
        if (c.rows) EXPECT_EQ(number(w, rows(w)[0], "cxGrid1TV1percent"), c.share);
    }
    w->cmb_jong->setCurrentIndex(1);
    w->spe_year->setValue(2026);
    w->btn_view->click();
    EXPECT_EQ(month(w, rows(w)[0], 2), -500);
    EXPECT_EQ(cell(w, rows(w)[0], "cxGrid1TV1sum"), QStringLiteral("-500"));
}

TEST_F(MonthlyTotalsReportTest, ProductRowsFromTheGoodsLinesWithTheirPresentGroup) {
    auto* w = open<TReportProduct13_f>("MReportProduct13");
    EXPECT_EQ(w->cmb_jong->count(), 4);
    w->btn_view->click();
    ASSERT_EQ(texts(w, "cxGrid1TV1code"), (QStringList{"P1", "X9"}));
    const int p1 = rows(w)[0], gone = rows(w)[1];
    EXPECT_EQ(month(w, p1, 11), 9900);
    EXPECT_EQ(month(w, p1, 12), 18700);
    EXPECT_EQ(number(w, p1, "cxGrid1TV1sum"), 28600);
    EXPECT_EQ(cell(w, p1, "cxGrid1TV1pbname"), QStringLiteral("음료"));
    EXPECT_EQ(cell(w, p1, "cxGrid1TV1product"), QStringLiteral("P1 콜라 500ml 병"));
    EXPECT_EQ(cell(w, gone, "cxGrid1TV1pbcode"), QString());
    EXPECT_TRUE(zeroNo(w, gone, "cxGrid1TV1pummyung"));
    EXPECT_TRUE(zeroNo(w, gone, "cxGrid1TV1pbname"));
    // The share is of the year's headers of the kind (10,000 won here).
    EXPECT_DOUBLE_EQ(number(w, gone, "cxGrid1TV1percent"), 3.3);
    w->findChild<QAction*>(QStringLiteral("ac_GroupProductGroup"))->trigger();
    EXPECT_EQ(w->grid().topGroups().size(), 2u);
}

// The product rows take the year's months from the monthly sums, which keep the texts each line
// copied. For every kind and for years with and without lines, the rows equal the year's lines
// grouped by their copies and months alone: a product renamed within a month keeps a row per
// name, removed products' lines (number 0 or none) stay rows of their own, and a unit copied as
// NULL shares the row of one copied as '', as the window keys its rows by the texts it shows, and
// a name whose only line was deleted shows no row.
TEST_F(MonthlyTotalsReportTest, ProductMonthsFromTheSumsEqualTheLinesGroupedByTheirCopies) {
    addLine({"2026-01-31", "A", "C1", "P1", 1, 1000});
    addLine({"2026-02-01", "A", "C1", "P1", 2, 1000, "콜라 (구)"});
    addLine({"2026-02-15", "A", "C2", "P1", 1, 990});
    addLine({"2026-05-10", "B", "C2", "P2", 3, 450});
    addLine({"2026-05-11", "B", "C2", "P2", 4, 450});
    addLine({"2026-05-12", "B", "C2", "P2", 5, 450});
    addLine({"2026-08-08", "C", "C2", "P2", -1, 450});
    addLine({"2026-09-09", "D", "C1", "P1", -2, 1000, "콜라 (구)"});
    addLine({"2026-07-07", "A", "C2", "X9", 2, 330});
    addLine({"2026-07-08", "A", "C2", "X9", 3, 330});
    addLine({"2025-12-31", "A", "C1", "P1", 7, 1000});
    addLine({"2027-01-01", "A", "C1", "P1", 9, 1000});
    addLine({"2026-10-10", "A", "C1", "P2", 1, 450, "지워질 이름"});
    exec({"update maechul set ch_pr_danwi = null where ch_date = '2026-05-11'",
          "update maechul set ch_pr_danwi = '' where ch_date = '2026-05-12'",
          "update maechul set ch_pr_no = null where ch_date = '2026-07-08'",
          "delete from maechul where ch_date = '2026-10-10'"});

    auto* w = open<TReportProduct13_f>("MReportProduct13");
    const char* keys[] = {"cxGrid1TV1prno", "cxGrid1TV1code", "cxGrid1TV1pummyung",
                          "cxGrid1TV1gukuk", "cxGrid1TV1danwi"};
    const auto shown = [&] {
        QStringList out;
        for (int r : rows(w)) {
            QStringList cells{QString::number(qint64(number(w, r, keys[0])))};
            for (int k = 1; k < 5; ++k) cells << cell(w, r, keys[k]);
            for (int m = 1; m <= 12; ++m) cells << QString::number(month(w, r, m), 'f', 0);
            out << cells.join(u'|');
        }
        out.sort();
        return out;
    };
    const QString letters = QStringLiteral("ADBC");
    int shownRows = 0;
    for (const int year : {2025, 2026, 2027, 2030}) {
        for (int kind = 0; kind < letters.size(); ++kind) {
            SCOPED_TRACE(std::to_string(year) + " " +
                         std::string(1, char(letters[kind].unicode())));
            QStringList months;
            for (int m = 1; m <= 12; ++m)
                months << QStringLiteral(
                              "sum(case when substring(ch_date from 6 for 2) = '%1' then "
                              "ch_salesum else 0 end)")
                              .arg(m, 2, 10, QChar(u'0'));
            QStringList expected;
            for (const db::Row& r : db::rows(
                     *dm->List_Transaction1,
                     QStringLiteral("select coalesce(ch_pr_no, 0), coalesce(ch_pr_code, ''), "
                                    "coalesce(ch_pr_pummyung, ''), coalesce(ch_pr_gukuk, ''), "
                                    "coalesce(ch_pr_danwi, ''), %1 from maechul where "
                                    "ch_gbcode_first = :k and ch_date starting with :y group by "
                                    "ch_pr_no, 2, 3, 4, 5")
                         .arg(months.join(QStringLiteral(", "))),
                     {{QStringLiteral("k"), QString(letters[kind])},
                      {QStringLiteral("y"), QString::number(year)}})) {
                QStringList cells{QString::number(r.field(0).asInt64())};
                for (int k = 1; k < 5; ++k) cells << r.field(k).asString().trimmed();
                for (int m = 0; m < 12; ++m)
                    cells << QString::number(r.field(5 + m).asFloat(), 'f', 0);
                expected << cells.join(u'|');
            }
            expected.sort();
            w->cmb_jong->setCurrentIndex(kind);
            w->spe_year->setValue(year);
            w->btn_view->click();
            EXPECT_EQ(shown(), expected);
            shownRows += int(expected.size());
        }
    }
    EXPECT_GT(shownRows, 10);

    // The rows in the order of the list-order preference, as the lines' statement orders them.
    w->cmb_jong->setCurrentIndex(0);
    w->spe_year->setValue(2026);
    const struct {
        const char* order;
        const char* column;
        const char* by;
    } orders[] = {{"코드순", "cxGrid1TV1code", "ch_pr_code"},
                  {"제품순", "cxGrid1TV1pummyung", "ch_pr_pummyung, ch_pr_gukuk"}};
    for (const auto& o : orders) {
        SCOPED_TRACE(o.order);
        setSetting("ki_orderby", QString::fromUtf8(o.order));
        w->btn_view->click();
        QStringList expected;
        for (const db::Row& r :
             db::rows(*dm->List_Transaction1,
                      QStringLiteral("select %1 from maechul where ch_gbcode_first = 'A' and "
                                     "ch_date starting with '2026' group by ch_pr_no, "
                                     "ch_pr_code, ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi "
                                     "order by %2")
                          .arg(QString::fromLatin1(o.column).mid(10) == u"code"
                                   ? QStringLiteral("ch_pr_code")
                                   : QStringLiteral("ch_pr_pummyung"),
                               QLatin1String(o.by))))
            expected << r.field(0).asString().trimmed();
        expected.removeDuplicates();
        QStringList got = texts(w, o.column);
        got.removeDuplicates();
        EXPECT_EQ(got, expected);
        EXPECT_GE(got.size(), 2);
    }
}

// The product rows read in runs of months side by side, their texts as stored bytes, are the
// rows of the one statement the window read before, to the last bit and in its order: each key
// of the product's number and its copied texts takes the place where it first comes in that
// statement, which reads the sums by their places in the table, not by month, and the list order
// only sorts the rows whose texts differ. The lines are written so that a later month's sum comes
// first: a December sum, a product copied under a second name in March before its own name in
// January, Korean texts, a Korean code, NULL and empty texts, trailing blanks, lines of no
// product (number 0 and NULL).
TEST_F(MonthlyTotalsReportTest, ProductRowsReadInRunsAreTheOneStatementsRowsInItsOrder) {
    addLine({"2025-12-05", "A", "C1", "P2", 2, 800});
    addLine({"2025-03-10", "A", "C1", "P1", 1, 1000, "콜라 (구)"});
    addLine({"2025-01-20", "A", "C2", "P1", 3, 1000});
    addLine({"2025-01-21", "A", "C1", "P1", 1, 990});
    addLine({"2025-05-11", "A", "C2", "P2", 4, 800});
    addLine({"2025-05-12", "A", "C2", "P2", 5, 800});
    addLine({"2025-08-01", "A", "C1", "P1", 2, 1000, "콜라 "});
    addLine({"2025-10-10", "A", "C1", "P3", 1, 2500});
    addLine({"2025-10-11", "A", "C1", "P3", 1, 2500});
    addLine({"2025-11-11", "A", "C2", "X9", 2, 330});
    addLine({"2025-11-12", "A", "C2", "X9", 3, 330});
    addLine({"2025-06-06", "A", "C2", "X9", 1, 330});
    addLine({"2025-02-02", "B", "C2", "P1", 9, 700});
    exec({"update maechul set ch_pr_danwi = null where ch_date = '2025-05-11'",
          "update maechul set ch_pr_danwi = '' where ch_date = '2025-05-12'",
          "update maechul set ch_pr_code = 'P1 ' where ch_date = '2025-01-21'",
          "update maechul set ch_pr_code = '나-3', ch_pr_gukuk = null where ch_date = "
          "'2025-10-11'",
          "update maechul set ch_pr_no = null, ch_pr_pummyung = '없는 품목 ' where ch_date = "
          "'2025-11-12'"});

    const reports::MonthlyTotalsKind& kind =
        reports::monthlyTotalsKind(QStringLiteral("TReportProduct13_f"));
    const auto line = [](const QString& prNo, const QStringList& texts, const double* months) {
        QStringList cells{prNo};
        for (const QString& t : texts) {
            QString s = t;
            while (s.endsWith(u' ')) s.chop(1);
            cells << s;
        }
        double sum = 0;
        for (int m = 1; m <= 12; ++m) {
            cells << QString::number(months[m], 'f', 0);
            sum += months[m];
        }
        cells << QString::number(sum, 'f', 0);
        return cells.join(u'|');
    };
    // The window's rows from the one statement: keyed by the number and the texts as read, a NULL
    // as '', in the order their keys first come, the months summed in that order, then the rows
    // sorted stably by the list order's texts without their trailing blanks.
    const auto expectedRows = [&](const QString& orderby, bool* laterMonthFirst) {
        const reports::ReportQuery rq =
            reports::monthlyTotalsQuery(kind, u'A', QStringLiteral("2025"), orderby);
        struct Key {
            QString prNo;
            QStringList texts;
            double months[13] = {};
        };
        std::vector<Key> keys;
        int lastMonth = 0;
        for (const db::Row& r : db::rows(*dm->List_Transaction1, rq.sql, rq.binds)) {
            Key k{r.field(0).isNull() ? QStringLiteral("null") : r.text("ch_pr_no"), {}};
            for (const char* f : {"ch_pr_code", "ch_pr_pummyung", "ch_pr_gukuk", "ch_pr_danwi"})
                k.texts << r.text(f);
            auto it = std::find_if(keys.begin(), keys.end(), [&](const Key& o) {
                return o.prNo == k.prNo && o.texts == k.texts;
            });
            if (it == keys.end()) it = keys.insert(keys.end(), k);
            const int m =
                r.field("ym").isNull() ? int(r.integer("mon")) : r.text("ym").mid(5, 2).toInt();
            if (m < lastMonth) *laterMonthFirst = true;
            lastMonth = m;
            it->months[m] += r.number("amount");
        }
        std::vector<int> by;
        if (orderby == u"코드순") by = {0};
        if (orderby == u"제품순") by = {1, 2};
        const auto sortText = [](QString s) {
            while (s.endsWith(u' ')) s.chop(1);
            return s;
        };
        std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
            for (const int i : by)
                if (sortText(a.texts[i]) != sortText(b.texts[i]))
                    return sortText(a.texts[i]) < sortText(b.texts[i]);
            return false;
        });
        QStringList out;
        for (const Key& k : keys)
            out << line(k.prNo == u"null" ? QStringLiteral("0") : k.prNo, k.texts, k.months);
        return out;
    };

    auto* w = open<TReportProduct13_f>("MReportProduct13");
    w->cmb_jong->setCurrentIndex(0);
    w->spe_year->setValue(2025);
    for (const char* order : {"", "코드순", "제품순"}) {
        SCOPED_TRACE(order);
        setSetting("ki_orderby", QString::fromUtf8(order));
        w->btn_view->click();
        QStringList shown;
        for (int r : rows(w)) {
            QStringList texts;
            for (const char* c :
                 {"cxGrid1TV1code", "cxGrid1TV1pummyung", "cxGrid1TV1gukuk", "cxGrid1TV1danwi"})
                texts << cell(w, r, c);
            double months[13] = {};
            for (int m = 1; m <= 12; ++m) months[m] = month(w, r, m);
            shown << line(QString::number(qint64(number(w, r, "cxGrid1TV1prno"))), texts, months);
            EXPECT_EQ(number(w, r, "cxGrid1TV1sum"), std::accumulate(months + 1, months + 13, 0.0));
        }
        bool laterMonthFirst = false;
        const QStringList expected = expectedRows(QString::fromUtf8(order), &laterMonthFirst);
        EXPECT_TRUE(laterMonthFirst) << "the sums come in the order of their months";
        EXPECT_EQ(shown, expected);
        EXPECT_GE(shown.size(), 8);
    }
    EXPECT_TRUE(recorder.messages.isEmpty());
}

}  // namespace
