// Pictures of the books register and the cash book for a person to look at. Written only when
// QUORVAN_BOOK_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "books/AccountTitleFind.h"
#include "books/BookStore.h"
#include "books/Books.h"
#include "books/CashEntry.h"
#include "books/Expense.h"
#include "books/ExpenseManagement.h"
#include "books/WindowList.h"
#include "common/program/ProgramState.h"
#include "masterdata/AccountTitle.h"
#include "masterdata/WindowList.h"
#include "platform/print/PreviewDialog.h"
#include "platform/ui/GridView.h"
#include "shell/main/main.h"
#include "support/TestData.h"

namespace {

using namespace books;

class BookShots : public testsupport::DataTest {};

// Takes its pictures one after another from the same stored data: register, grouped register, cash
// book, printed page and entry. Each step checks little more than that its picture could be saved;
// whether it looks right is for the person.
TEST_F(BookShots, RegisterAndCashBookWithATransferAndASettlement) {
    const QString dir = qEnvironmentVariable("QUORVAN_BOOK_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_BOOK_SHOTS names a folder";
    // The shared styles and number formats come from the main window.
    const auto main = std::make_unique<Tmain_f>();
    BookStore store(dm);
    // Code, name and type of each book. Several types are used, so that grouping the register by
    // type later gives more than one group.
    const char* names[][3] = {{"0001", "현금", "1"},
                              {"0002", "국민은행", "2"},
                              {"0003", "신한카드", "4"},
                              {"0004", "받을어음", "5"}};
    std::vector<WorkingBook> b;
    for (auto& n : names) {
        BookRow r;
        r.code = n[0];
        r.name = n[1];
        r.type = n[2];
        r.bgbalance = 1000000;
        r.memo = "주거래";
        // The keys given by the insert are kept here, because the money rows and entries below
        // refer to a book by its key and not by its code.
        b.push_back({store.insert(r), n[0], n[1], typeName(n[2])});
    }
    exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('0101', '식대', 0)",
          "insert into acount (ac_code, ac_gwamok, ac_won) values ('0102', '임대료', 0)",
          QString("insert into sugum (su_date, su_won, su_gbcode_first, su_bo_no, su_cunick, "
                  "su_gmcode, su_jukyo) "
                  "values ('2026-03-03', 250000, 'E', %1, '가나상사', 1, '3월 수금')")
              .arg(b[0].no)});
    CashEntryStore e(dm);
    // One entry of three lines and 812,000 in all. The transfer line differs from the item lines:
    // it carries the other book's key and code where they carry an item's number and an empty
    // code.
    e.store(
        0, Direction::Expense, "2026-03-05", b[0],
        {{LineKind::Item, "식대", "", 5, "", money::Won(12000), "점심"},
         {LineKind::Item, "임대료", "", 6, "", money::Won(500000), "3월분"},
         {LineKind::Transfer, "통장", "국민은행", b[1].no, "0002", money::Won(300000), "입금"}});
    e.store(0, Direction::Income, "2026-03-07", b[0],
            {{LineKind::Item, "식대", "", 5, "", money::Won(3000), "환불"}});
    // The program's own date is set to the day of the last entry, so what depends on it does not
    // change with the day the pictures are made.
    programState().nowdate = QDateTime(QDate(2026, 3, 7), QTime(0, 0));

    // a second card book that is overdrawn, so that the cards' group sums below zero
    BookRow overdrawn;
    overdrawn.code = "0005";
    overdrawn.name = "삼성카드";
    overdrawn.type = "4";
    // With the other book of type 4, opened at 1,000,000, the group comes to -1,500,000.
    overdrawn.bgbalance = -2500000;
    store.insert(overdrawn);

    TBooks_f reg;
    reg.resize(1000, 520);
    reg.show();
    QApplication::processEvents();
    EXPECT_TRUE(reg.grab().save(dir + "/books-register.png"));
    reg.boGrid1->groupBy(reg.colType);
    // The groups are opened so that the books under them are in the picture as well as the group
    // rows.
    reg.boGrid1->expandAll();
    QApplication::processEvents();
    EXPECT_TRUE(reg.grab().save(dir + "/books-register-grouped.png"));

    TExpenseManagement_f w;
    w.resize(1200, 700);
    w.show();
    w.btn_all->click();
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir + "/books-cashbook.png"));

    print::PrintedDocument doc;
    // Catches the preview and keeps its document, so the page can be drawn into an image file
    // without a printer or an open dialog.
    recorder.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
        return int(QDialog::Rejected);
    };
    w.ac_print->click();
    // Page 0 is drawn next, so there has to be one.
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_TRUE(print::renderPageImage(doc, 0, 110).save(dir + "/books-cashbook-print.png"));

    // the entry with mixed lines, reopened from its transfer row
    w.selectRow(3);
    // Replaces the preview hook: the next dialog expected is the entry form. It is shown, pictured
    // and then rejected, so nothing in it is saved.
    recorder.onModal = [&](QDialog* d) {
        if (auto* e = qobject_cast<TExpense_f*>(d)) {
            e->show();
            QApplication::processEvents();
            EXPECT_TRUE(e->grab().save(dir + "/books-entry.png"));
        }
        return int(QDialog::Rejected);
    };
    w.ac_edt->click();
}

// A first day's cash book: the item picker, empty but for its 신규, the items register it runs,
// and the entry with the new item chosen.
TEST_F(BookShots, TheItemPickerMakesTheFirstItem) {
    const QString dir = qEnvironmentVariable("QUORVAN_BOOK_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_BOOK_SHOTS names a folder";
    const auto main = std::make_unique<Tmain_f>();
    // The picker's 신규 leads from the cash book into the items register, a window of masterdata, so
    // the window lists of both modules are registered before anything is opened.
    books::registerWindows();
    masterdata::registerWindows();
    BookRow cash;
    cash.code = "0001";
    cash.name = "현금";
    cash.type = "1";
    BookStore(dm).insert(cash);
    // Takes out the items a shop would choose from. The four rows that stay do not fill the
    // picker, which is to open empty.
    exec({"delete from acount where ac_no not in (1, 2, 3, 4)"});
    TExpenseManagement_f w;
    w.show();
    w.btn_all->click();
    // A dialog caught by the hook has to be shown here before it can be pictured, and its events
    // handled so that it is laid out and painted.
    auto shot = [&](QWidget* d, const char* name) {
        d->show();
        QApplication::processEvents();
        EXPECT_TRUE(d->grab().save(dir + "/" + name + ".png"));
    };
    // This hook is entered again from within itself. The entry comes first, though it stands last
    // here; Return in its item field opens the picker, and the picker's 신규 opens the register.
    recorder.onModal = [&](QDialog* d) -> int {
        if (auto* f = qobject_cast<TAccountTitleFind_f*>(d)) {
            shot(f, "item-picker-first-day");
            f->acNew->click();
            // The dialog's own result is handed back, not a fixed rejection. The picker learns
            // from it that the register saved, and the entry that an item was chosen; with a
            // rejection the chain would end without the new item.
            return f->result();
        }
        if (auto* r = qobject_cast<TAccountTitle_f*>(d)) {
            r->resize(900, 480);
            r->show();  // opens on a new item, its fields cleared
            r->edt_gwamok->setText("식비");
            shot(r, "item-register-from-picker");
            r->ac_sav->click();
            return r->result();
        }
        if (auto* e = qobject_cast<TExpense_f*>(d)) {
            e->show();
            QTest::keyClick(e->edt_account, Qt::Key_Return);
            shot(e, "item-chosen-in-entry");
        }
        return int(QDialog::Rejected);
    };
    w.ac_suip->click();
    // Cleared because the hook refers to shot and dir, which end with this test.
    recorder.onModal = nullptr;
}

}  // namespace
