// Grid prints draw every figure and code whole. A column sized for the screen printed its
// figures cut at the left on paper ("−2,355,287" as "2,355,287", "1,163,298" as "ι63,298",
// "2026-12" as "2026-1"): the PDF still held the whole text, only the drawn page was cut. So the
// check reads the page as drawn: pdftotext places every word of the printed PDF, and each word
// lies inside the rules of the cell it was printed in. A table of prints over a negative
// balance, eight-digit totals and long codes, then every report window of the menu.

#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QMdiSubWindow>
#include <QToolButton>
#include <functional>

#include "books/PresentBalance.h"
#include "books/PresentInventory.h"
#include "books/WindowList.h"
#include "masterdata/Customer.h"
#include "platform/print/PreviewDialog.h"
#include "platform/print/PrintEngine.h"
#include "reports/JournalFixture.h"
#include "shell/main/MenuTable.h"
#include "support/PdfWords.h"

using namespace reporttest;

namespace {

// In a print too crowded for its columns even in its least font, texts of words drawn in that
// font may be cut at their rules.
bool wordsInLeastFont(const print::DrawOp& op) {
    return print::isWordText(op.text) && op.font.pointSizeF() <= 6 + 1e-6;
}

QStringList cutTexts(const print::PrintedDocument& doc, bool crowded = false) {
    return testsupport::textsOutsideCells(doc, crowded ? wordsInLeastFont : nullptr);
}

// The texts printed smaller than a readable 6 points: a grid too wide turns its page and
// carries columns on rather than narrowing further.
QStringList tooSmall(const print::PrintedDocument& doc) {
    QStringList out;
    for (const print::PrintedPage& p : doc.pages)
        for (const print::DrawOp& op : p.ops)
            if (op.kind == print::DrawOp::Kind::Text && !op.text.isEmpty()) {
                const double pt =
                    op.font.pixelSize() > 0 ? op.font.pixelSize() * 0.75 : op.font.pointSizeF();
                if (pt < 6 - 1e-6) out << QStringLiteral("%1 (%2 pt)").arg(op.text).arg(pt);
            }
    return out;
}

class GridPrintFitTest : public JournalTest {
  protected:
    void SetUp() override {
        JournalTest::SetUp();
        books::registerWindows();
        // A customer with a long code owing much, another one owed: a negative balance, and
        // totals of eight digits.
        exec(
            {"insert into customer (cu_code, cu_name, cu_nick, cu_gubun, cu_class, cu_won, "
             "cu_nowwon, cu_safewon, cu_inout) values ('K20261214000001', '한빛종합상사', "
             "'한빛종합상사 본점 물류센터 제2창고 출고담당', '1', '1', -2355287, -2355287, 0, 'I')",
             "insert into customer (cu_code, cu_name, cu_nick, cu_gubun, cu_class, cu_won, "
             "cu_nowwon, cu_safewon, cu_inout) values ('K20261214000002', '대한물산', "
             "'대한물산', '1', '1', 12855287, 12855287, 1000000, 'I')",
             // Both in the care of 김철수, whose group row is captioned with his code and name.
             "update customer set cu_da_no = (select da_no from damdang where da_code = 'E1') "
             "where cu_code starting with 'K'",
             "insert into product (pr_code, pr_pummyung, pr_gukuk, pr_danwi) values "
             "('P20261214000009', '생수', '2L', '박스')",
             // Every product in stock, so that 품목별 재고 lists them.
             "update product set pr_inout = 'I'",
             // An e-mail of 48 characters: words, which a crowded list may cut, not a figure
             // that narrows the whole list below a readable size.
             "update customer set cu_email = 'purchasing.department.seoul-branch@example.co.kr' "
             "where cu_code = 'K20261214000001'"});
        const qint64 cu = customerNo("K20261214000002");
        // A month of every kind for it, in eight digits: no column of 거래처별 잔액 is narrow.
        QStringList months;
        for (const char* kind : {"A", "B", "C", "D", "E", "F", "G", "H"})
            months << QStringLiteral(
                          "insert into maechul_sum (cs_date, cs_cu_no, "
                          "cs_gbcode_first, cs_salesum) values ('2026-12-09', %1, "
                          "'%2', 23552870)")
                          .arg(cu)
                          .arg(QLatin1String(kind));
        exec(months);
        const QString pr =
            scalar(QStringLiteral("select pr_no from product where pr_code = 'P20261214000009'"));
        exec({QStringLiteral(
                  "insert into maechul (ch_date, ch_gbcode_first, ch_cu_no, ch_cucode, "
                  "ch_cunick, ch_da_no, ch_dacode, ch_daname, ch_pr_no, ch_pr_code, "
                  "ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, ch_salegum, "
                  "ch_salevat, ch_salesum) values ('2026-12-07', 'A', %1, 'K20261214000002', "
                  "'대한물산', %2, 'E1', '김철수', %3, 'P20261214000009', '생수', '2L', '박스', "
                  "1057, 10000, 10570000, 1057000, 11627000)")
                  .arg(cu)
                  .arg(employeeNo("E1"))
                  .arg(pr)});
    }

    // The document of the window's 출력.
    print::PrintedDocument printOf(QWidget* w) {
        print::PrintedDocument doc;
        recorder.onModal = [&](QDialog* d) {
            if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
            return int(QDialog::Rejected);
        };
        auto* print = w->findChild<QAction*>(QStringLiteral("ac_print"));
        EXPECT_NE(print, nullptr);
        if (print) print->trigger();
        recorder.onModal = nullptr;
        return doc;
    }

    QWidget* openItem(const char* item) {
        main->runItem(QString::fromLatin1(item));
        auto* sub = main->dxTabbedMDIManager1->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    // Searches the window over the whole month.
    static void searchMonth(QWidget* w) {
        auto* from = w->findChild<QDateEdit*>(QStringLiteral("startdate"));
        auto* to = w->findChild<QDateEdit*>(QStringLiteral("enddate"));
        auto* view = w->findChild<QToolButton*>(QStringLiteral("btn_view"));
        ASSERT_TRUE(from && to && view);
        from->setDate(kFirst);
        to->setDate(kLast);
        view->click();
    }
};

TEST_F(GridPrintFitTest, EveryGridPrintDrawsItsFiguresAndCodesWhole) {
    // A window of the menu searched over the month and printed by its 출력.
    auto searched = [this](const char* item) {
        return [this, item] {
            QWidget* w = openItem(item);
            EXPECT_NE(w, nullptr);
            if (!w) return print::PrintedDocument();
            searchMonth(w);
            return printOf(w);
        };
    };
    struct Case {
        const char* print;
        std::function<print::PrintedDocument()> document;
        QStringList mustPrint;  // figures and codes of the fixture the print holds
        bool crowded = false;   // more columns than its least font fits: words may be cut
    };
    const Case cases[] = {
        {"거래처별 잔액",
         searched("MPresentBalance"),
         {"K20261214000001", "한빛종합상사 본점 물류센터 제2창고 출고담당", "-2,355,287",
          "12,855,287", "10,500,000"}},
        {"거래처별 잔액",  // grouped by 담당사원, every group open
         [&] {
             QWidget* w = openItem("MPresentBalance");
             w->findChild<QAction*>(QStringLiteral("ac_GroupPerson"))->trigger();
             searchMonth(w);
             w->findChild<QAction*>(QStringLiteral("ac_GridExpand"))->trigger();
             return printOf(w);
         },
         {"담당사원 : E1 김철수 (2)", "K20261214000001", "-2,355,287", "12,855,287", "10,500,000"}},
        {"매출 내역",
         searched("MReportCommon1"),
         {"K20261214000002", "P20261214000009", "11,627,000", "11,646,030"}},
        {"반품 입고 내역", searched("MReportCommon10"), {"-2,200"}},
        {"품목별 재고", searched("MPresentInventory"), {"P20261214000009", "-1,057"}},
        {"거래처 LIST",
         [] {
             Tcustomer_f f;
             f.show();
             return f.listDocument();
         },
         {"K20261214000001", "-2,355,287", "12,855,287", "10,500,000"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.print);
        const print::PrintedDocument doc = c.document();
        ASSERT_GT(doc.pageCount(), 0);
        QStringList printed;
        for (const print::PrintedPage& p : doc.pages) printed << p.texts();
        EXPECT_TRUE(printed.contains(QString::fromUtf8(c.print)));
        for (const QString& t : c.mustPrint) EXPECT_TRUE(printed.contains(t)) << t.toStdString();
        EXPECT_EQ(cutTexts(doc, c.crowded), QStringList());
        EXPECT_EQ(tooSmall(doc), QStringList());
        closeAll();
    }
}

// Every report and status window of the menu, searched over the month with its groups open.
TEST_F(GridPrintFitTest, EveryReportWindowPrintsItsGridWhole) {
    int printed = 0;
    for (const menutable::Entry& e : menutable::entries()) {
        const QString target = QString::fromLatin1(e.target ? e.target : "");
        if (e.kind != menutable::Kind::Item || e.modal ||
            !(target.startsWith(QStringLiteral("TReport")) ||
              target == QStringLiteral("TPresentBalance_f") ||
              target == QStringLiteral("TPresentInventory_f") ||
              target == QStringLiteral("TBooksBalance_f")))
            continue;
        SCOPED_TRACE(e.caption);
        QWidget* w = openItem(e.name);
        ASSERT_NE(w, nullptr);
        if (w->findChild<QDateEdit*>(QStringLiteral("startdate"))) searchMonth(w);
        if (auto* expand = w->findChild<QAction*>(QStringLiteral("ac_GridExpand")))
            expand->trigger();
        const print::PrintedDocument doc = printOf(w);
        ASSERT_GT(doc.pageCount(), 0);
        EXPECT_EQ(cutTexts(doc), QStringList());
        EXPECT_EQ(tooSmall(doc), QStringList());
        ++printed;
        closeAll();
    }
    EXPECT_GE(printed, 50);
}

}  // namespace
