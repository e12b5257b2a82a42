// Pictures of the journals, totals, daily summary, invoice and cash item windows, a print page and
// an exported layout, for a person to look at. Written only when QUORVAN_REPORT_SHOTS names a
// folder.

#include <QAction>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>

#include "platform/os/OpenFile.h"
#include "platform/sheet/XlsxReader.h"
#include "reports/AmountTotalsReport.h"
#include "reports/CashItemReport.h"
#include "reports/DailySummaryReport.h"
#include "reports/InvoiceReport.h"
#include "reports/JournalFixture.h"
#include "reports/JournalReport.h"

using namespace reporttest;

namespace {

// One test seeds a small set of December 2026 records, then opens one report window after another,
// fills in its dates, hands it to the shared shoot step and closes it before the next. Dialogs are
// answered through recorder.onModal, which is set just before the action that raises one and
// cleared afterwards. The checks mostly ask only that a picture was saved; its content is judged
// by eye. The last part writes a workbook to disk and reads it back into a plain table.
class JournalShots : public JournalTest {
  protected:
    // With the variable set to /tmp/shots, "tax-summary" gives /tmp/shots/jr-tax-summary; callers
    // add the extension. The folder is not created here, and a missing one makes save() return
    // false.
    QString base(const char* name) {
        return qEnvironmentVariable("QUORVAN_REPORT_SHOTS") + QStringLiteral("/jr-") +
               QLatin1String(name);
    }
    void shoot(reports::ReportForm* w, const char* name, bool withPrint = false) {
        main->resize(1400, 760);
        w->cxGrid1->expandAll();
        // Lets the pending resize, layout and paint events run, so the grab shows the expanded
        // groups at the new size.
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(base(name) + QStringLiteral(".png")));
        if (!withPrint) return;
        print::PrintedDocument doc;
        // Takes the document out of the preview and rejects the dialog to close it. If no preview
        // appears, doc stays empty and the page count check fails.
        recorder.onModal = [&](QDialog* d) {
            if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
            return int(QDialog::Rejected);
        };
        w->ac_print->trigger();
        // The hook refers to the local doc, so it is cleared before the ASSERT below, which can
        // return early.
        recorder.onModal = nullptr;
        ASSERT_GE(doc.pageCount(), 1);
        EXPECT_TRUE(
            print::renderPageImage(doc, 0, 110).save(base(name) + QStringLiteral("-print.png")));
    }
};

TEST_F(JournalShots, EachKindOfWindowAPrintPageAndAnExportedLayout) {
    if (qEnvironmentVariableIsEmpty("QUORVAN_REPORT_SHOTS"))
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_REPORT_SHOTS names a folder";
    // Without a where clause this changes every maechul row present at this point, but none added
    // later.
    exec({"update maechul set ch_vat = 'O'"});
    const QDate first(2026, 12, 1), last(2026, 12, 31);
    addHeader({"2026-12-02", "A", "C1", "가나상사", "E1", 11000, "월말 정산분"});
    addHeader({"2026-12-02", "D", "C1", "가나상사", "E1", -2200});
    addHeader({"2026-12-02", "B", "C2", "다라유통", "E2", 5500});
    addHeader({"2026-12-03", "A", "C2", "다라유통", "E2", 3300});
    addMoney({"2026-12-02", "E", "", "C1", "E1", 5000, "B02", 0, 1});
    addMoney({"2026-12-02", "G", "2", "C1", "E1", 100, "", 0, 4});
    addMoney({"2026-12-02", "I", "", "Z1", "", 900, "B01", 0, itemNo});
    addMoney({"2026-12-02", "K", "", "Z1", "", 500, "B02"});
    addMoney({"2026-12-02", "L", "", "Z1", "", 500, "B01"});
    // Each tax row adds up, 10000 + 1000 = 11000 and 3000 + 300 = 3300.
    exec(
        {"insert into tex (te_date, te_gubun, te_saup, te_name, te_captain, te_uptae, "
         "te_salegum, te_salevat, te_salesum) values ('2026-12-02', '매출', '123-45-67890', "
         "'가나상사', '홍길동', '도소매', 10000, 1000, 11000)",
         "insert into tex (te_date, te_gubun, te_saup, te_name, te_captain, te_salegum, "
         "te_salevat, te_salesum) values ('2026-12-09', '매출', '222-22-22222', '다라유통', "
         "'임꺽정', 3000, 300, 3300)",
         "insert into estimate (es_date, es_susin, es_damdang, es_gum, es_kb_gubun) values "
         "('2026-12-02', '가나상사', '김철수', 3300, '견적서')",
         "insert into balju (ba_date, ba_susin, ba_damdang, ba_gum) values ('2026-12-02', "
         "'마바물산', '김철수', 7700)"});

    auto* sales = open<TReportCommon1_f>("MReportCommon1");
    search(sales, first, last);
    sales->findChild<QAction*>(QStringLiteral("ac_groupcustomer"))->trigger();
    shoot(sales, "sales-by-customer", true);
    closeAll();

    auto* byDate = open<TReportCommon7_f>("MReportCommon7");
    search(byDate, first, last);
    shoot(byDate, "totals-by-date");
    closeAll();

    auto* daily = open<TReportCommon14_f>("MReportCommon14");
    // This window takes a single day; the 2nd holds all the money rows and three of the four
    // headers added above.
    daily->dte_date->setDate(QDate(2026, 12, 2));
    daily->btn_view->click();
    shoot(daily, "daily-summary", true);
    closeAll();

    auto* tax = open<TReportTax2_f>("MReportTax2");
    search(tax, first, last);
    shoot(tax, "tax-summary");
    closeAll();

    auto* item = open<TReportCommon15_f>("MReportCommon15");
    search(item, first, last);
    shoot(item, "item-book-lines");
    closeAll();

    // The sales layout written and shown as a sheet would show it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sales.xlsx"));
    os::ScopedFileOpener opener([](const QString&) { return true; });
    // Accepts the file dialog with the temporary path, and rejects other dialogs so that none
    // waits for a person.
    recorder.onModal = [&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        if (!fd) return int(QDialog::Rejected);
        fd->selectFile(path);
        return int(QDialog::Accepted);
    };
    auto* again = open<TReportCommon1_f>("MReportCommon1");
    again->startdate->setDate(first);
    again->enddate->setDate(last);
    // Despite its name, this action writes the workbook that the reader opens below.
    again->ac_import->trigger();
    recorder.onModal = nullptr;
    sheet::XlsxReader reader;
    ASSERT_TRUE(reader.open(path));
    const sheet::XlsxSheet s = reader.sheet();
    QTableWidget table(int(s.rows.size()), 18);
    for (int r = 0; r < int(s.rows.size()); ++r)
        for (int c = 0; c < 18; ++c)
            table.setItem(r, c, new QTableWidgetItem(s.cell(r, c).value.toString()));
    table.resize(1400, 300);
    // 18 columns of 72 pixels take 1296 of the 1400, leaving room for the row numbers.
    table.horizontalHeader()->setDefaultSectionSize(72);
    table.show();
    QApplication::processEvents();
    EXPECT_TRUE(table.grab().save(base("export-sales") + QStringLiteral(".png")));
}

}  // namespace
