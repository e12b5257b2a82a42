// Pictures of one window of each totals, price and monthly report and of a print preview page,
// for a person to look at. Written only when QUORVAN_REPORT_SHOTS names a folder.

#include <QAction>

#include "reports/DealKindTotalsReport.h"
#include "reports/DealReportFixture.h"
#include "reports/DealTotalsReport.h"
#include "reports/LatestPriceReport.h"
#include "reports/MonthlyTotalsReport.h"
#include "reports/PriceChangeReport.h"

using namespace reporttest;

namespace {

class DealReportShots : public DealReportTest {
  protected:
    // Call this after the window has been filled, since it runs no query itself. It returns
    // nothing because ASSERT_GE needs a void function, and a failed assertion there leaves only
    // this helper, so the test goes on to the next window.
    void shoot(reports::ReportForm* w, const char* name, bool withPrint = false) {
        const QString dir = qEnvironmentVariable("QUORVAN_REPORT_SHOTS");
        main->resize(1400, 760);
        // Collapsed groups would hide their rows in the picture. The events are processed
        // afterwards so that the new size and the expanded rows are laid out before the window is
        // grabbed.
        w->cxGrid1->expandAll();
        QApplication::processEvents();
        const QString base = dir + QStringLiteral("/rep-") + QLatin1String(name);
        EXPECT_TRUE(w->grab().save(base + QStringLiteral(".png")));
        if (!withPrint) return;
        print::PrintedDocument doc;
        // The handler must be in place before the print action is triggered. It takes the document
        // while the preview dialog still exists, then answers Rejected so that the dialog closes
        // without anyone at the screen.
        recorder.onModal = [&](QDialog* d) {
            if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
            return int(QDialog::Rejected);
        };
        w->ac_print->trigger();
        ASSERT_GE(doc.pageCount(), 1);
        EXPECT_TRUE(print::renderPageImage(doc, 0, 110).save(base + QStringLiteral("-print.png")));
    }
};

TEST_F(DealReportShots, OneWindowOfEachReportAndAPrintPage) {
    if (qEnvironmentVariableIsEmpty("QUORVAN_REPORT_SHOTS"))
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_REPORT_SHOTS names a folder";
    setSetting("ki_sosu_dan", QStringLiteral("0"));
    addLine({"2026-12-01", "A", "C2", "P1", 1, 1100});
    addLine({"2026-12-01", "D", "C2", "P1", -1, 900});
    addLine({"2026-12-10", "A", "C1", "P1", 2, 1200, "콜라 제로"});
    // The sums table is filled by copying the lines as they stand at this moment, so the copy has
    // to follow the last addLine.
    exec(
        {"insert into maechul_sum (cs_date, cs_cu_no, cs_gbcode_first, cs_salesum, cs_cucode, "
         "cs_cunick) select ch_date, ch_cu_no, ch_gbcode_first, ch_salesum, ch_cucode, "
         "ch_cunick from maechul"});

    auto* totals = open<TReportCustomer1_f>("MReportCustomer1");
    // The customer or product must be focused before the view button is clicked, as the report is
    // about that one subject. The monthly window and product6 and product13 below are viewed
    // without choosing one.
    focusCard(totals, customerNo("C1"));
    totals->btn_view->click();
    totals->findChild<QAction*>(QStringLiteral("ac_GroupProductGroup"))->trigger();
    shoot(totals, "customer1");

    auto* kinds = open<TReportProduct14_f>("MReportProduct14");
    focusCard(kinds, productNo("P1"));
    kinds->btn_view->click();
    shoot(kinds, "product14");

    auto* changes = open<TReportProduct4_f>("MReportProduct4");
    focusCard(changes, productNo("P1"));
    changes->btn_view->click();
    shoot(changes, "product4");

    auto* latest = open<TReportProduct9_f>("MReportProduct9");
    focusCard(latest, productNo("P1"));
    latest->btn_view->click();
    // Grouping is switched on after the rows are loaded, and shoot() then expands the groups. The
    // last argument also asks for the first page of the print preview.
    latest->findChild<QAction*>(QStringLiteral("ac_GroupPerson"))->trigger();
    shoot(latest, "product9", true);

    auto* monthly = open<TReportCustomer2_f>("MReportCustomer2");
    monthly->btn_view->click();
    shoot(monthly, "customer2", true);

    // The product windows that sum their rows in the program: the renamed product keeps a row
    // per name.
    auto* products = open<TReportProduct6_f>("MReportProduct6");
    products->btn_view->click();
    shoot(products, "product6");

    auto* productMonths = open<TReportProduct13_f>("MReportProduct13");
    productMonths->btn_view->click();
    shoot(productMonths, "product13", true);
}

}  // namespace
