// Pictures to look at, written only when QUORVAN_LEDGER_STATEMENT_SHOTS names a folder: the
// batch statement window in the middle of its run, the selection window with ticked and
// unticked lines, both ledgers' statement and invoice menus open, and a selection statement as
// PDF and PNG pages.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "common/deal/SelectionOpenRequest.h"
#include "common/program/ProgramState.h"
#include "deals/DealManagement.h"
#include "deals/PeriodManagement.h"
#include "platform/print/PrintEngine.h"
#include "platform/print/PrintOut.h"
#include "platform/ui/GridView.h"
#include "statements/BatchInvioce.h"
#include "statements/InvoiceSelect.h"
#include "statements/StatementFixture.h"
#include "statements/StatementPage.h"
#include "statements/myungse.h"
#include "statements/myungse5_2.h"

namespace {

// Seeds a small ledger for two customers, lets the real windows and page composer work on it, and
// saves what they draw. The batch window prints through a statement printer and a print sink,
// which are installed for that step and taken down again. The selection window takes its opening
// request from shared state, so the request is set before the window is made, and its lines and
// totals then feed the statement pages. The ledger windows come last and are only grabbed with
// their menus.
class LedgerStatementShots : public stmttest::StatementTest {};

TEST_F(LedgerStatementShots, BatchSelectionMenusAndASelectionStatement) {
    // The folder has to exist already: saving a pixmap or image creates no directories, so a wrong
    // path fails the expectations below.
    const QString dir = qEnvironmentVariable("QUORVAN_LEDGER_STATEMENT_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP()
            << "pictures to look at, made when QUORVAN_LEDGER_STATEMENT_SHOTS names a folder";
    programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    setting("ga_preview", "바로인쇄");
    const int other = customer("C2", "다라 상회", 0);
    for (int i = 0; i < 6; ++i) {
        // Kinds run A, A, D, A, A, D while the customers alternate, so cu gets headers 0, 2 and 4
        // (A, D, A) and the other customer gets A, A, D.
        const int h = header("2024-03-05", i % 3 == 2 ? "D" : "A", 11000.0 * (i + 1), QString(),
                             QString(), i % 2 ? other : cu);
        line(h, QStringLiteral("복사용지 %1").arg(i + 1), i + 1, 10000, 10000.0 * (i + 1),
             1000.0 * (i + 1));
        line(h, QStringLiteral("볼펜 %1").arg(i + 1), 1, 1000, 1000, 100);
    }
    const int e = header("2024-03-05", "E", 20000);
    insert(
        "insert into sugum (su_date, su_cu_no, su_won, su_gbcode_first, su_gbcode_last, "
        "su_dno) values ('2024-03-05', :cu, 20000, 'E', '1', :dno) returning su_no",
        {{"cu", cu}, {"dno", e}});

    statements::StatementOutput output(dm);
    // The output is a local object, so the earlier printer is put back before the test ends;
    // otherwise the shared pointer would outlive it.
    statement::StatementPrinter* previous = statement::printer();
    statement::setPrinter(&output);
    {
        TBatchInvioce_f w;
        w.show();
        w.btn_view->click();
        w.cxGrid1->data().editCell(2, w.gChoice, false);
        int n = 0;
        // The sink runs inside the click on print, so grabbing at the second document catches the
        // window before the run returns. It holds n and w by reference and is therefore emptied
        // before they go out of scope.
        print::setPrinterSink([&](const print::PrintedDocument&) {
            if (++n == 2) EXPECT_TRUE(w.grab().save(dir + "/batch-mid-run.png"));
        });
        w.btn_print->click();
        print::setPrinterSink({});
    }
    statement::setPrinter(previous);
    {
        statement::SelectionOpenRequest r;
        r.opener = "DealManagement";
        r.cu_no = cu;
        r.chosen = statement::SelectionOpenRequest::ChosenRow{"2024-03-05", 'A'};
        statement::setSelectionRequest(r);
        TInvoiceSelect_f w;
        w.show();
        w.cxGrid1->data().editCell(1, w.gChoice, false);
        w.edt_memo->setText("3월 5일 납품분");
        EXPECT_TRUE(w.grab().save(dir + "/selection-window.png"));

        const auto t = statements::selectionTotals(w.lines(), w.side(), w.balance());
        // Built from the window's lines after one was unticked. At least one goods line must stay
        // ticked, since a selection of settlements alone throws StatementError.
        const statements::SelectionDocument sd =
            statements::selectionDocument(w.lines(), w.side(), true,
                                          {"가나 상사", "가나 상사", "222-33-44444", "", "이사장",
                                           "부산시", "2층", "제조", "종이", "051-111-2222", ""},
                                          t, w.balance(), "3월 5일 납품분", "2024-03-05");
        const statements::StatementDocument d = statements::selectionStatement(dm, sd);
        const print::PrintedDocument doc =
            statements::composeStatement(statements::selectionLayout(true), d,
                                         statements::statementPageLayout(d), print::Pass::Preview);
        print::writePdf(doc, dir + "/selection-statement.pdf");
        EXPECT_GT(QFileInfo(dir + "/selection-statement.pdf").size(), 0);
        EXPECT_TRUE(print::renderPageImage(doc, 0, 100).save(dir + "/selection-statement.png"));
    }
    // Both ledgers' menus, each menu opened beside its window.
    auto menus = [&](QWidget& w, const QString& name) {
        w.resize(1200, 700);
        w.show();
        for (const char* m : {"btn_myung_menu", "btn_tax_menu"}) {
            auto* arrow = w.findChild<QToolButton*>(QString::fromLatin1(m));
            // A fatal assertion leaves just this lambda, so the other ledger still gets its
            // pictures.
            ASSERT_NE(arrow, nullptr) << m;
            QMenu* menu = arrow->menu();
            ASSERT_NE(menu, nullptr) << m;
            // popup() returns at once, where exec() would wait for a user.
            menu->popup(QPoint(0, 0));
            QImage img = w.grab().toImage();
            QPainter p(&img);
            // Menus are top-level windows of their own and don't appear in the window's grab, so
            // each is painted in below its arrow, and the submenu one menu width further right.
            p.drawPixmap(arrow->mapTo(&w, QPoint(0, arrow->height())), menu->grab());
            QMenu* sub = menu->findChild<QMenu*>("mnu_tax_chosen");
            if (sub)
                p.drawPixmap(arrow->mapTo(&w, QPoint(menu->width(), arrow->height())), sub->grab());
            p.end();
            EXPECT_TRUE(img.save(dir + "/" + name + "-" + QString::fromLatin1(m) + ".png"));
            menu->hide();
        }
    };
    TDealManagement_f customerLedger;
    menus(customerLedger, "customer-ledger");
    TPeriodManagement_f periodLedger;
    menus(periodLedger, "period-ledger");
}

}  // namespace
