// The monthly totals: a year's deals of one kind per month, the year total and the share, the
// year spin edit in place of the period.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "common/period/PeriodShortcutPanel.h"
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

}  // namespace
