// The cash-book entry dialog opened from the cash book window, driven through its controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include "books/AccountTitleFind.h"
#include "books/BookStore.h"
#include "books/Expense.h"
#include "books/ExpenseManagement.h"
#include "books/WindowList.h"
#include "common/program/ProgramState.h"
#include "masterdata/AccountTitle.h"
#include "masterdata/WindowList.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "support/TestData.h"

namespace {

using namespace books;

class ExpenseTest : public testsupport::DataTest {
  protected:
    // Book A opens with 100000 and B with 0, and the balances expected later are counted from
    // these. The item's ac_won of 3000 is the amount itemLine expects to see proposed.
    void SetUp() override {
        DataTest::SetUp();
        BookStore store(dm);
        BookRow a;
        a.code = "0001";
        a.name = "현금";
        a.type = "1";
        a.bgbalance = 100000;
        A = store.insert(a);
        a.code = "0002";
        a.name = "국민은행";
        a.type = "2";
        a.bgbalance = 0;
        B = store.insert(a);
        exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('0101', '식대', 3000)"});
        meal = scalar("select ac_no from acount where ac_code = '0101'").toInt();
    }
    // transferLine leaves a value in programState().frm, which is shared program state, so it is
    // emptied here before the next test starts.
    void TearDown() override {
        programState().frm.clear();
        DataTest::TearDown();
    }
    // Runs the window's action with the entry dialog driven by act.
    void withEntry(TExpenseManagement_f& w, QPushButton* action,
                   std::function<void(TExpense_f*)> act) {
        bool opened = false;
        // The handler captures opened and act by reference, and both die with this call, so it
        // must be taken off the recorder before returning. A dialog of another type is answered
        // with 0 and does not count as opened.
        recorder.onModal = [&](QDialog* d) {
            auto* e = qobject_cast<TExpense_f*>(d);
            if (!e) return 0;
            opened = true;
            act(e);
            // act is expected to have ended the dialog itself, through ac_ext or ac_close; the
            // result set by that is handed back to the window as the outcome of the modal run.
            return e->result();
        };
        // The click returns only after the dialog has been handled, so opened can be tested on the
        // next line without processing events.
        action->click();
        EXPECT_TRUE(opened);
        recorder.onModal = nullptr;
    }
    void itemLine(TExpense_f* e, qint64 won, const QString& memo) {
        e->cmb_gubun->setCurrentIndex(0);
        // Applying the item fills the amount box with the item's own 3000, so the wanted amount
        // has to be typed afterwards or it would be overwritten.
        e->applyAccountTitle({meal, "0101", "식대", 3000});
        EXPECT_EQ(e->ced_won->value(), money::Won(3000));  // the item's amount is proposed
        e->ced_won->setValue(money::Won(won));
        e->edt_jukyo->setText(memo);
        e->ac_sav->click();
    }
    // Builds a transfer line to the given book. Passing A, the working book itself, is how a test
    // provokes the refusal of a transfer within one book.
    void transferLine(TExpense_f* e, int to, const QString& name, qint64 won) {
        e->cmb_gubun->setCurrentIndex(1);
        programState().frm = "Expense_link";
        e->applyBook({to, to == B ? "0002" : "0001", name, to == B ? "통장" : "현금", 0, ""});
        e->ced_won->setValue(money::Won(won));
        e->ac_sav->click();
    }
    int A = 0, B = 0, meal = 0;
};

// One expense of 12000 for an item and 50000 moved to B gives three sugum rows, as the transfer
// has a row in each book. A falls from 100000 to 100000 - 12000 - 50000 = 38000 and B rises from 0
// to 50000.
TEST_F(ExpenseTest, AnExpenseWithItemAndTransferIsSavedReopenedAndLeftUnchanged) {
    TExpenseManagement_f w;
    w.show();
    // The entry is dated 2026-03-05, so the list is opened to all dates; otherwise the row count
    // below would depend on the period set in the window.
    w.btn_alldate->click();
    w.btn_all->click();
    ASSERT_EQ(w.bo_no, A);
    withEntry(w, w.ac_jichul, [&](TExpense_f* e) {
        EXPECT_EQ(e->lab_gerae->text(), "지출");
        e->dte_date->setDate(QDate(2026, 3, 5));
        itemLine(e, 12000, "점심");
        transferLine(e, B, "국민은행", 50000);
        ASSERT_EQ(e->lines().size(), 2u);
        e->ac_ext->click();
    });
    EXPECT_EQ(scalar("select count(*) from sugum"), "3");
    EXPECT_EQ(scalar("select bo_prbalance from books where bo_no = " + QString::number(A)),
              "38000");
    EXPECT_EQ(scalar("select bo_prbalance from books where bo_no = " + QString::number(B)),
              "50000");
    // Only A's rows are listed: the item and A's side of the transfer. The third row belongs to B.
    ASSERT_EQ(w.boGrid2->data().recordCount(), 2);  // re-read after the dialog

    // The second row alone is selected, yet the dialog must come back with both lines: an entry is
    // reopened whole, whichever of its rows was chosen.
    w.selectRow(1);
    std::vector<EntryLine> before;
    withEntry(w, w.ac_edt, [&](TExpense_f* e) {
        EXPECT_EQ(e->lab_gerae->text(), "지출");
        EXPECT_EQ(e->dte_date->date(), QDate(2026, 3, 5));
        ASSERT_EQ(e->lines().size(), 2u);
        EXPECT_EQ(e->lines()[0].account, "식대");
        EXPECT_EQ(e->lines()[0].jukyo, "점심");
        EXPECT_EQ(e->lines()[1].link, "국민은행");
        EXPECT_EQ(e->lines()[1].account, "통장");
        before = e->lines();
        e->ac_ext->click();  // unchanged: nothing is written
    });
    EXPECT_EQ(scalar("select count(*) from sugum"), "3");
}

TEST_F(ExpenseTest, TransferRefusalsAndALineWithoutItemKeepTheDialogAndItsLines) {
    TExpenseManagement_f w;
    w.show();
    w.btn_all->click();
    withEntry(w, w.ac_suip, [&](TExpense_f* e) {
        // An income offers no 금전이동: it could not be saved. The keys and the list pass it by.
        const auto* items = qobject_cast<QStandardItemModel*>(e->cmb_gubun->model());
        ASSERT_NE(items, nullptr);
        EXPECT_FALSE(items->item(1)->isEnabled());
        e->cmb_gubun->setCurrentIndex(0);
        // Key_Down honours the disabled state of an entry, while setCurrentIndex does not, which
        // is why transferLine can still select the transfer kind below.
        QTest::keyClick(e->cmb_gubun, Qt::Key_Down);
        EXPECT_EQ(e->cmb_gubun->currentIndex(), 0);
        // Set all the same (no user can), the line is refused.
        transferLine(e, B, "국민은행", 10);
        EXPECT_EQ(recorder.last(),
                  "[수입]에서는 금전 이동이 되지 않습니다.\n금전출납장의 [지출]을 선택하여 작업을 "
                  "진행하십시오.");
        EXPECT_TRUE(e->lines().empty());
        e->ac_close->click();
    });
    withEntry(w, w.ac_jichul, [&](TExpense_f* e) {
        // An expense offers both.
        e->cmb_gubun->setCurrentIndex(0);
        QTest::keyClick(e->cmb_gubun, Qt::Key_Down);
        EXPECT_EQ(e->cmb_gubun->currentIndex(), 1);
        transferLine(e, A, "현금", 10);
        EXPECT_EQ(
            recorder.last(),
            "작업장부와 관련장부가 같습니다. 서로 다른 장부를 선택하여 금전이동을 진행하시오.");
        EXPECT_TRUE(e->lines().empty());
        // an item typed without choosing one is refused on the line, before the amount question
        e->cmb_gubun->setCurrentIndex(0);
        e->edt_account->setText("아무거나");
        e->ced_won->setValue(money::Won(0));
        // Cleared so that the count of 1 shows the missing item was reported alone, with no
        // question about the amount of 0.
        recorder.messages.clear();
        e->ac_sav->click();
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.last(), "항목이 선택되지 않았습니다. 항목을 선택하십시오.");
        EXPECT_TRUE(e->lines().empty());
        EXPECT_EQ(e->edt_account->text(), "아무거나");  // kept for the picker's search
        // a word typed over a chosen item no longer names it
        e->applyAccountTitle({meal, "0101", "식대", 3000});
        e->edt_account->selectAll();
        // Key clicks are used rather than setText because they reach the box as user typing, which
        // makes QLineEdit emit textEdited; setText emits only textChanged.
        QTest::keyClicks(e->edt_account, "meal");
        e->ac_sav->click();
        EXPECT_EQ(recorder.last(), "항목이 선택되지 않았습니다. 항목을 선택하십시오.");
        EXPECT_TRUE(e->lines().empty());
        // and so does one typed over a chosen linked book
        transferLine(e, B, "국민은행", 10);
        ASSERT_EQ(e->lines().size(), 1u);
        // Loads the stored line back into the editor. The refused save must leave that line as it
        // was, still linked to 국민은행.
        e->lineClick(0);
        e->edt_account->selectAll();
        QTest::keyClicks(e->edt_account, "woori");
        e->ac_sav->click();
        EXPECT_EQ(recorder.last(), "관련장부가 선택되지 않았습니다. 관련장부를 선택하십시오.");
        ASSERT_EQ(e->lines().size(), 1u);
        EXPECT_EQ(e->lines()[0].link, "국민은행");
        e->ac_close->click();
    });
    // One accepted transfer line was still in the dialog when it was closed, so a count of 0 also
    // shows that ac_close writes nothing.
    EXPECT_EQ(scalar("select count(*) from sugum"), "0");
    // without a chosen book the window refuses
    w.edt_find->setText("없는 장부");
    w.btn_find->click();
    recorder.messages.clear();
    w.ac_suip->click();
    EXPECT_EQ(recorder.last(), "장부를 선택한 후 작업을 진행하시오.");
}

TEST_F(ExpenseTest, TheDateShowsItsWeekdayAndEnterWalksTheLineEditor) {
    TExpenseManagement_f w;
    w.show();
    w.btn_all->click();
    withEntry(w, w.ac_jichul, [&](TExpense_f* e) {
        e->show();
        e->dte_date->setDate(QDate(2026, 12, 12));
        EXPECT_EQ(e->edt_week->text(), "토요일");
        e->dte_date->setDate(QDate(2026, 12, 13));
        EXPECT_EQ(e->edt_week->text(), "일요일");
        // The move to 구분 is checked only after pending events have run, since it need not have
        // happened by the time setDate returns.
        QApplication::processEvents();
        EXPECT_EQ(e->focusWidget(), e->cmb_gubun);  // a new date goes on to 구분

        const struct {
            const char* what;
            QWidget* from;
            int gubun;
            QWidget* to;
        } cases[] = {
            {"date", e->dte_date->lineEdit(), 0, e->edt_account},
            {"구분 of an item line, past the closed code box", e->cmb_gubun, 0, e->edt_account},
            {"구분 of a transfer", e->cmb_gubun, 1, e->edt_bocode},
            {"코드", e->edt_bocode, 1, e->edt_account},
            {"금액", e->ced_won, 0, e->edt_jukyo},
            {"적요", e->edt_jukyo, 0, e->ac_sav},
        };
        // 구분 is set before the focus because it decides the path: with 0 Enter skips the closed
        // code box and lands on edt_account, with 1 it stops at edt_bocode first.
        for (const auto& c : cases) {
            e->cmb_gubun->setCurrentIndex(c.gubun);
            c.from->setFocus();
            QTest::keyClick(c.from, Qt::Key_Return);
            EXPECT_EQ(e->focusWidget(), c.to) << c.what;
        }

        // a typed date taken by Enter shows its weekday and goes on to 항목
        e->dte_date->lineEdit()->setFocus();
        e->dte_date->lineEdit()->setText("2026-12-14");
        QTest::keyClick(e->dte_date->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(e->dte_date->date(), QDate(2026, 12, 14));
        EXPECT_EQ(e->edt_week->text(), "월요일");
        EXPECT_EQ(e->focusWidget(), e->edt_account);
        // A new date also sends the focus to 구분, as seen above. Checking again after the events
        // have run shows that no late move pulls it back from 항목.
        QApplication::processEvents();
        EXPECT_EQ(e->focusWidget(), e->edt_account);

        // an amount that is no number is refused where it was typed
        recorder.messages.clear();
        e->ced_won->setFocus();
        e->ced_won->setText("12a");
        QTest::keyClick(e->ced_won, Qt::Key_Return);
        EXPECT_FALSE(recorder.messages.isEmpty());
        EXPECT_EQ(e->focusWidget(), e->ced_won);
        e->ac_close->click();
    });
}

TEST_F(ExpenseTest, ReopeningAnEntryIsNoChangeButAnotherDateIs) {
    // The entry is stored directly, without the dialog, and its key is kept to find out what
    // becomes of the old rows after the edit.
    const int key = CashEntryStore(dm).store(
        0, Direction::Expense, "2026-03-05", {A, "0001", "현금", "현금"},
        {{LineKind::Item, "식대", "", meal, "", money::Won(12000), "점심"}});
    TExpenseManagement_f w;
    w.show();
    w.btn_alldate->click();
    w.btn_all->click();
    ASSERT_EQ(w.boGrid2->data().recordCount(), 1);
    w.selectRow(0);
    withEntry(w, w.ac_edt, [&](TExpense_f* e) {
        EXPECT_EQ(e->edt_week->text(), "목요일");
        // Filling the controls from the stored entry must not count as an edit; only the date set
        // afterwards turns EditCheck to "yes".
        EXPECT_EQ(e->EditCheck, "no");
        e->dte_date->setDate(QDate(2026, 3, 6));  // only the date changes
        EXPECT_EQ(e->EditCheck, "yes");
        e->ac_ext->click();
    });
    EXPECT_EQ(scalar("select su_date from sugum"), "2026-03-06");
    // The changed entry is saved under another su_skey and nothing remains under the old one, so a
    // key held from before an edit no longer finds the entry.
    EXPECT_EQ(scalar(QString("select count(*) from sugum where su_skey = %1").arg(key)), "0");
}

// A first day: no cash-book item yet. The item picker's 신규 runs the items register for a new
// item without leaving the entry; a register closed without one leaves the picker open, and the
// item saved comes back chosen into the entry's line.
TEST_F(ExpenseTest, TheItemPickerMakesTheFirstItemWithoutLeavingTheEntry) {
    books::registerWindows();
    masterdata::registerWindows();
    // Removes the item made in SetUp as well. The four rows kept are not offered by the picker,
    // whose list must be empty below.
    exec({"delete from acount where ac_no not in (1, 2, 3, 4)"});
    TExpenseManagement_f w;
    w.show();
    w.btn_alldate->click();
    w.btn_all->click();
    int registers = 0;
    // One handler serves three nested dialogs and is re-entered for each: the entry opens the
    // picker, and the picker opens the items register. withEntry would not do here, as it answers
    // other dialogs with 0.
    recorder.onModal = [&](QDialog* d) -> int {
        if (auto* reg = qobject_cast<TAccountTitle_f*>(d)) {
            ++registers;
            reg->show();
            EXPECT_EQ(reg->mode(), masterentry::Mode::New);  // ready for the new item
            EXPECT_FALSE(reg->edt_code->text().isEmpty());   // with the next code proposed
            // The first register run is cancelled and the second saves 식비 at 5000, matching the
            // two clicks on acNew in the picker.
            if (registers == 1) {                            // the user thinks again
                reg->ac_cnc->click();
                reg->reject();
                return reg->result();
            }
            reg->edt_gwamok->setText("식비");
            reg->ced_won->setValue(money::Won(5000));
            reg->ac_sav->click();
            return reg->result();
        }
        if (auto* f = qobject_cast<TAccountTitleFind_f*>(d)) {
            f->show();
            EXPECT_EQ(f->afGrid1->data().recordCount(), 0);
            f->acNew->click();  // closed without an item: the picker stays
            EXPECT_TRUE(f->isVisible());
            // This time the register returns with a saved item, which the picker takes as the
            // choice and closes.
            f->acNew->click();
            EXPECT_FALSE(f->isVisible());
            return f->result();
        }
        if (auto* e = qobject_cast<TExpense_f*>(d)) {
            e->show();
            e->cmb_gubun->setCurrentIndex(0);
            // Enter on the empty item box opens the picker, and the whole nested run is over when
            // this call returns, so the new item can be checked at once.
            QTest::keyClick(e->edt_account, Qt::Key_Return);
            EXPECT_EQ(e->edt_account->text(), "식비");
            EXPECT_EQ(e->ced_won->value(), money::Won(5000));  // the new item's amount
            EXPECT_TRUE(e->isVisible());
            e->edt_jukyo->setText("점심");
            e->ac_sav->click();
            EXPECT_EQ(e->lines().size(), 1u);
            e->ac_ext->click();
            return e->result();
        }
        return 0;
    };
    w.ac_suip->click();
    recorder.onModal = nullptr;
    // Two runs prove that both the cancelled and the saving branch were taken.
    EXPECT_EQ(registers, 2);
    EXPECT_EQ(scalar("select count(*) from acount where ac_no not in (1, 2, 3, 4)"), "1");
    // The join goes through su_gmcode, so it shows that the saved row points at the new item and
    // does not merely carry its name.
    EXPECT_EQ(scalar("select a.ac_gwamok from sugum s join acount a on a.ac_no = s.su_gmcode "
                     "where s.su_jukyo = '점심'"),
              "식비");
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
}

}  // namespace
