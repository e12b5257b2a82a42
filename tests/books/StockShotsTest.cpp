// Pictures of the stock and balance windows, the adjustment entry and the daily work report with
// its printed page, for a person to look at. Written only when QUORVAN_STOCK_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPixmap>

#include "books/DailyTrialBalance.h"
#include "books/DailyTrialBalance_p.h"
#include "books/InventoryAdjustment.h"
#include "books/PresentBalance.h"
#include "books/PresentInventory.h"
#include "books/StatusFixture.h"
#include "common/program/ProgramState.h"
#include "platform/print/PreviewDialog.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "shell/main/main.h"
#include "support/TestData.h"

namespace {

using namespace statusfixture;

class StockShots : public testsupport::DataTest {};

// One set of rows feeds four windows in turn. The checks cover only that each picture is saved and
// that the report prints on one page; the figures are left to the eye.
TEST_F(StockShots, StatusWindowsAndTheDailyReport) {
    // Asked before the first insert, so a run without the variable writes no rows.
    const QString dir = qEnvironmentVariable("QUORVAN_STOCK_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_STOCK_SHOTS names a folder";
    const qint64 drinks = group(dm, "01", "음료");
    const qint64 snacks = group(dm, "02", "과자");
    // Opening 120 and a February purchase of 100 carry 220 into March; the sale of 150 leaves 70,
    // above the safe stock of 50. Product 1002 sells 25 out of 10, so the picture also has a stock
    // below zero.
    const qint64 p1 = product(dm, "1001", 120, 800, 850, drinks, 50);
    const qint64 p2 = product(dm, "1002", 10, 1200, 1250, drinks, 30);
    const qint64 p3 = product(dm, "2001", 0, 0, 400, snacks, 20);
    // No group, no prices and a fractional quantity; the key is dropped because no later row
    // refers to this product.
    product(dm, "3001", 5.5, 0, 0, 0, 0);
    line(dm, p1, "2026-02-03", "B", 100, 820, 90200);
    line(dm, p1, "2026-03-04", "A", 150, 1500, 247500);
    line(dm, p2, "2026-03-05", "A", 25, 2000, 55000);
    line(dm, p2, "2026-03-06", "D", -2, 2000, -4400);
    line(dm, p3, "2026-03-02", "B", 40, 400, 17600);
    line(dm, p3, "2026-03-09", "C", -5, 400, -2200);
    adjustment(dm, p3, "2026-03-10", -3);
    const qint64 e1 = employee(dm, "E01", "김영업");
    const qint64 e2 = employee(dm, "E02", "박관리");
    const qint64 c1 = customer(dm, "C001", 500000, e1, 1000000);
    const qint64 c2 = customer(dm, "C002", 0, e1, 0);
    const qint64 c3 = customer(dm, "C003", 0, e2, 200000);
    header(dm, c1, "2026-03-03", "A", 2475000);
    header(dm, c1, "2026-03-10", "E", 1000000);
    header(dm, c2, "2026-03-04", "B", 902000);
    header(dm, c2, "2026-03-05", "F", 300000);
    header(dm, c3, "2026-03-06", "A", 55000);
    header(dm, c3, "2026-03-07", "D", -4400);
    const qint64 cash = book(dm, "0001", "1", 1000000);
    const qint64 bank = book(dm, "0002", "2", 5000000);
    // The E and F rows repeat the date and amount of the two headers of the same kinds, 1000000 on
    // the 10th and 300000 on the 5th, so customers and books tell the same story. The J row has no
    // header.
    moneyRow(dm, "2026-03-10", "E", 1000000, bank);
    moneyRow(dm, "2026-03-05", "F", 300000, cash);
    moneyRow(dm, "2026-03-08", "J", 45000, cash);

    Tmain_f main;
    // A fixed day inside the seeded month.
    main.nowdate = QDateTime(QDate(2026, 3, 12), QTime(9, 0));
    programState().permission_report = QStringLiteral("Y");

    TPresentInventory_f inv;
    inv.resize(1400, 520);
    inv.show();
    // Index 1 is the moving average. Cost and dates come before ac_view because a change of either
    // empties the grid; grouping and expanding follow once there are rows.
    inv.cmb_cost->setCurrentIndex(1);
    inv.startdate->setDate(QDate(2026, 3, 1));
    inv.enddate->setDate(QDate(2026, 3, 31));
    inv.ac_view->trigger();
    inv.ac_GroupProductGroup->trigger();
    inv.cxGrid1->expandAll();
    // Lets pending layout and paint events run, so that grab takes the window in its final state.
    QApplication::processEvents();
    EXPECT_TRUE(inv.grab().save(dir + "/stock-status.png"));

    TPresentBalance_f bal;
    bal.resize(1400, 480);
    bal.show();
    bal.startdate->setDate(QDate(2026, 3, 1));
    bal.enddate->setDate(QDate(2026, 3, 31));
    bal.ac_view->trigger();
    bal.ac_GroupPerson->trigger();
    bal.cxGrid1->expandAll();
    QApplication::processEvents();
    EXPECT_TRUE(bal.grab().save(dir + "/customer-balance.png"));

    TInventoryAdjustment_f adj(nullptr);
    adj.show();
    adj.prGrid1->data().editCell(0, adj.cEdtsu, "-130");
    adj.prGrid1->data().editCell(0, adj.cJukyo, "파손");
    QApplication::processEvents();
    EXPECT_TRUE(adj.grab().save(dir + "/stock-adjustment.png"));
    // A barcode's thirteen digits, taken when asked.
    adj.prGrid1->data().editCell(1, adj.cEdtsu, "8801234567890");
    QApplication::processEvents();
    EXPECT_TRUE(adj.grab().save(dir + "/stock-adjustment-thirteen-digits.png"));
    adj.close();

    TDailyTrialBalance_f daily;
    daily.resize(1100, 760);
    daily.show();
    daily.startdate->setDate(QDate(2026, 3, 1));
    daily.enddate->setDate(QDate(2026, 3, 12));
    daily.ac_view->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(daily.grab().save(dir + "/daily-report.png"));

    print::PrintedDocument doc;
    // Must be set before ac_print fires. The hook stands in for the person at the preview: it
    // copies the document out to doc, which outlives the dialog, and answers Rejected as if the
    // preview had been closed.
    recorder.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
        return int(QDialog::Rejected);
    };
    daily.ac_print->trigger();
    // An assertion rather than an expectation, since page 0 is rendered next.
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(print::renderPageImage(doc, 0, 110).save(dir + "/daily-report-print.png"));
}

}  // namespace
