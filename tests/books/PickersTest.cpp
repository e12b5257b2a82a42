// The book picker and the cash-book item picker, driven as their callers open them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "books/AccountTitleFind.h"
#include "books/BookStore.h"
#include "books/Books.h"
#include "books/BooksFind.h"
#include "books/WindowList.h"
#include "common/deal/DealContracts.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "lookups/WindowList.h"
#include "masterdata/Customer.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "support/TestData.h"
#include "support/WindowSystemMouse.h"

namespace {

// Keeps a copy of each pick in order, so a test can check how many were delivered as well as what
// was in them. The picks outlive the picker, which has closed by the time they are read.
struct FakeBookCaller : BookTarget {
    std::vector<BookPick> picks;
    void applyBook(const BookPick& p) override { picks.push_back(p); }
};
struct FakeItemCaller : AccountTitleTarget {
    std::vector<AccountTitlePick> picks;
    void applyAccountTitle(const AccountTitlePick& p) override { picks.push_back(p); }
};

// Each test starts from the rows SetUp inserts. The two fakes are registered by address under a
// tag, and the caller's tag sits in the global program state, so TearDown has to undo both before
// the next test.
class PickersTest : public testsupport::DataTest {
  protected:
    // The base SetUp runs first because the store below needs its dm. The windows are registered
    // here because the run helper opens them by class name.
    void SetUp() override {
        DataTest::SetUp();
        books::registerWindows();
        books::BookStore store(dm);
        // The rows are picked for the searches: one name holds a quote, and the codes 0001 and
        // 0010 both contain "01" while 0002 does not. The types 1, 2 and 6 let a test tell the
        // stored code from the label the picker shows.
        for (auto [code, name, type, opening] : {std::tuple{"0001", "현금", "1", 1000.0},
                                                 std::tuple{"0002", "O'Neil 통장", "2", -500.0},
                                                 std::tuple{"0010", "어음", "6", 0.0}}) {
            books::BookRow b;
            b.code = code;
            b.name = name;
            b.type = type;
            b.bgbalance = opening;
            b.memo = QString("메모 ") + code;
            store.insert(b);
        }
        // Inserted with 0102 before 0101, so a list that comes out as 0101, 0102 was sorted by
        // code and not left in insertion order.
        exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('0102', '임대료', 0)",
              "insert into acount (ac_code, ac_gwamok, ac_won) values ('0101', '식대', 3000)"});
    }
    // The fakes are members of the fixture and die with it, so their addresses must be taken out
    // of the registries first. All tags used by these windows are cleared, including ones the test
    // never registered. The base TearDown comes last.
    void TearDown() override {
        for (const char* tag : {"Expense", "Expense_link", "customer", "Deal"})
            booklookup::unregisterTarget(tag, &books);
        accounttitlelookup::unregisterTarget("Expense", &items);
        programState().frm.clear();
        programState().op_frm.clear();
        DataTest::TearDown();
    }
    // Opens a picker by class name and plays the user in it. lookup::run reaches the recorder's
    // modal hook, which shows the dialog, lets act drive it and returns its result, so nothing
    // blocks waiting for input. A dialog of another class gets 0 and act is not called. Dialog
    // must be named at the call, since it cannot be deduced from a lambda.
    template <class Dialog>
    void run(const char* cls, const QString& tag, const QString& text,
             std::function<void(Dialog*)> act) {
        programState().frm = tag;
        recorder.onModal = [&](QDialog* d) {
            auto* f = qobject_cast<Dialog*>(d);
            if (!f) return 0;
            f->show();
            act(f);
            return f->result();
        };
        // A fatal assertion returns only from this helper. The calling test goes on, so it checks
        // the picks itself.
        ASSERT_TRUE(lookup::run(cls, nullptr, text));
    }
    // Reads one column of the rows the grid is showing, in shown order, so a comparison covers
    // both the filter and the sorting.
    static QStringList column(ui::GridView* v, int col) {
        QStringList l;
        for (int r : v->data().shownRows()) l << v->data().text(r, col);
        return l;
    }
    FakeBookCaller books;
    FakeItemCaller items;
};

TEST_F(PickersTest, BookPickerSearchesTheCallersTextBoundAndHandsTheWholeRowToTheTagsTarget) {
    booklookup::registerTarget("Expense_link", &books);
    // The text is typed in lower case and with a quote, yet must find O'Neil 통장: the search
    // ignores case and the quote does not break the query.
    run<TBooksFind_f>("TBooksFind_f", "Expense_link", "o'neil", [](TBooksFind_f* f) {
        EXPECT_EQ(f->windowTitle(), "장부 찾기");
        EXPECT_EQ(f->cmb_find->currentText(), "장부명으로");
        EXPECT_EQ(column(f->bfGrid1, f->colName), QStringList{"O'Neil 통장"});
        f->edt_find->setText("없음");
        f->acFiindPart->click();
        EXPECT_TRUE(column(f->bfGrid1, f->colName).isEmpty());
        f->acChoice->click();  // nothing to choose: stays open
        EXPECT_TRUE(f->isVisible());
        // Index 1 searches by code. "01" matches inside a code as well as at its end: 0001 and
        // 0010 are found, 0002 is not.
        f->cmb_find->setCurrentIndex(1);
        f->edt_find->setText("01");
        f->acFiindPart->click();
        EXPECT_EQ(column(f->bfGrid1, f->colCode), (QStringList{"0001", "0010"}));
        // Find all lists the three books although "01" is still in the search box.
        f->acFindAll->click();
        EXPECT_EQ(column(f->bfGrid1, f->colType), (QStringList{"현금", "통장", "지급어음"}));
        // The box still holds "01", so the list is 0001 and 0010 again and row 1 is the book 0010.
        f->acFiindPart->click();
        f->bfGrid1->treeView()->setCurrentIndex(f->bfGrid1->model()->index(1, 0));
        f->acChoice->click();
        EXPECT_FALSE(f->isVisible());
    });
    // Exactly one pick also shows that the choice made on the empty list delivered nothing.
    ASSERT_EQ(books.picks.size(), 1u);
    const BookPick& p = books.picks[0];
    EXPECT_EQ(p.bo_code, "0010");
    EXPECT_EQ(p.bo_name, "어음");
    EXPECT_EQ(p.typeName, "지급어음");
    EXPECT_EQ(p.bo_memo, "메모 0010");
    // SetUp never sets bo_no, so the expected number is read back from the table.
    EXPECT_EQ(p.bo_no, scalar("select bo_no from books where bo_code = '0010'").toInt());
    // a tag nobody registered gets nothing; the picker closes all the same
    run<TBooksFind_f>("TBooksFind_f", "Deal", "", [](TBooksFind_f* f) { f->acChoiceExecute(); });
    EXPECT_EQ(books.picks.size(), 1u);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(PickersTest, ItemPickerNeverListsTheBaseItemsAndProposesTheOpeningAmount) {
    accounttitlelookup::registerTarget("Expense", &items);
    // The table also holds the base items, but only the two rows from SetUp are counted.
    EXPECT_EQ(books::cashItems(dm, "코드순").size(), 2u);
    EXPECT_EQ(books::cashItems(dm, "코드순", QString("수금")).size(), 0u);  // a base item
    // The caller's tag is empty here, yet the pick arrives at the target registered as "Expense":
    // this picker's delivery does not depend on frm.
    run<TAccountTitleFind_f>("TAccountTitleFind_f", "", "", [](TAccountTitleFind_f* f) {
        EXPECT_EQ(f->windowTitle(), "금전출납 항목 찾기");
        EXPECT_EQ(column(f->afGrid1, f->colCode), (QStringList{"0101", "0102"}));
        f->cmb_find->setCurrentIndex(1);
        f->edt_find->setText("'");
        f->acFiindPart->click();  // a quote is only text
        EXPECT_TRUE(column(f->afGrid1, f->colCode).isEmpty());
        f->acFindAll->click();
        // No row is selected by hand after find all, so the choice falls on the first row by code,
        // 0101, whose name and amount are checked below.
        f->ChooseCashItem();
    });
    ASSERT_EQ(items.picks.size(), 1u);
    EXPECT_EQ(items.picks[0].ac_gwamok, "식대");
    EXPECT_DOUBLE_EQ(items.picks[0].ac_won, 3000);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(PickersTest, ItemPickerOpensOnEveryItemWhenTheCallersTextFindsNone) {
    struct Case {
        const char* typed;
        QStringList codes;
    };
    const Case cases[] = {
        {"", {"0101", "0102"}},
        {"식비", {"0101", "0102"}},  // typed in the entry, matching no item
        {"임대", {"0102"}},          // a text that matches still narrows the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        run<TAccountTitleFind_f>("TAccountTitleFind_f", "", c.typed, [&](TAccountTitleFind_f* f) {
            EXPECT_EQ(column(f->afGrid1, f->colCode), c.codes);
            // The typed text stays in the search box even when the list has fallen back to every
            // item.
            EXPECT_EQ(f->edt_find->text(), c.typed);
            f->acExit->click();
        });
    }
    // with no item at all the picker opens empty and says nothing
    exec({"delete from acount where ac_no not in (1, 2, 3, 4)"});
    // The base items are still in the table, but the fallback must not list them either.
    run<TAccountTitleFind_f>("TAccountTitleFind_f", "", "식비", [](TAccountTitleFind_f* f) {
        EXPECT_TRUE(column(f->afGrid1, f->colCode).isEmpty());
        f->acExit->click();
    });
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// A new item's name typed into the entry and Enter: the picker lists every item to show what
// there is, but none is what was typed. Enter after Enter, wherever the focus is, books nothing.
TEST_F(PickersTest, AStrayEnterAfterATextThatFindsNothingChoosesNoItem) {
    // The target is registered so that a wrong choice would show up as a pick.
    accounttitlelookup::registerTarget("Expense", &items);
    // Code 0100 sorts ahead of the others, so this is the item a stray Enter would take if the
    // first row were made current.
    exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('0100', '폐박스 판매', 0)"});
    run<TAccountTitleFind_f>("TAccountTitleFind_f", "", "택배비", [](TAccountTitleFind_f* f) {
        EXPECT_EQ(column(f->afGrid1, f->colCode), (QStringList{"0100", "0101", "0102"}));
        EXPECT_LT(f->afGrid1->currentRecord(), 0);
        EXPECT_TRUE(f->afGrid1->treeView()->selectionModel()->selectedRows().isEmpty());
        // The focus widget is fetched again for each press because Enter may move the focus. The
        // loop stops early if the picker closes.
        for (int press = 0; press < 3 && f->isVisible(); ++press) {
            QWidget* at = f->focusWidget();
            ASSERT_NE(at, nullptr);
            QTest::keyClick(at, Qt::Key_Return);
        }
    });
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(items.picks.empty()) << items.picks.front().ac_gwamok.toStdString();
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// A double click on a finder's row that lies over a row of the customer list, while a new
// customer is typed: the first click chooses and closes the finder, and the rest of the double
// click, which the display then sends to the list beneath, neither moves the list nor asks to
// drop the customer being typed.
TEST_F(PickersTest, ADoubleClickThatChoosesInAFinderNeverReachesTheListBehindIt) {
    lookups::registerWindows();
    // Three customers give the list a row besides the current one, and the single staff row is
    // bound to be the first in its finder.
    exec(
        {"insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
         "cu_nowwon, cu_inout) values ('000001', '가나상사', '가나상사', 'I', 'A', 0, 0, 'I')",
         "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
         "cu_nowwon, cu_inout) values ('000002', '다라유통', '다라유통', 'I', 'A', 0, 0, 'I')",
         "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
         "cu_nowwon, cu_inout) values ('000003', '마바상회', '마바상회', 'I', 'A', 0, 0, 'I')",
         "insert into damdang (da_code, da_name, da_inout, da_belong, da_type) values ('u1', "
         "'이영희', 'I', 'H', 'U')"});
    using testsupport::DoubleClickDelivery;
    struct Case {
        bool books;  // 장부 찾기, else 담당 사원 찾기
        DoubleClickDelivery delivery;
    };
    // Both finders are tried with both ways of delivering the double click.
    const Case cases[] = {{true, DoubleClickDelivery::WindowSystem},
                          {true, DoubleClickDelivery::Widget},
                          {false, DoubleClickDelivery::WindowSystem},
                          {false, DoubleClickDelivery::Widget}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.books ? "장부 찾기 " : "담당 사원 찾기 ") +
                     (c.delivery == DoubleClickDelivery::Widget ? "widget" : "window"));
        // A fresh window for each case, so no mode, text or current row carries over from the last
        // one.
        Tcustomer_f f;
        f.setGeometry(0, 0, 800, 600);
        f.show();
        QApplication::processEvents();
        f.ac_newExecute();
        f.edt_nick->setText(QStringLiteral("새거래처"));
        QTreeView* list = f.cuGrid1->treeView();
        // The row under the click must differ from the current one, or a click that leaked through
        // would change nothing and go unnoticed. With record 0 current row 1 is used, otherwise
        // row 0.
        const int current = f.cuGrid1->currentRecord();
        // A row of the list other than its current one.
        const QModelIndex under = list->model()->index(current == 0 ? 1 : 0, 0);
        const QPoint at = list->viewport()->mapToGlobal(list->visualRect(under).center());
        // Makes sure the point really hits the list before the finder covers it; without this the
        // test could pass by clicking elsewhere.
        ASSERT_EQ(QApplication::widgetAt(at), list->viewport());

        recorder.messages.clear();
        bool clicked = false;
        recorder.onModal = [&](QDialog* d) {
            d->show();
            QApplication::processEvents();
            auto* grid = d->findChild<ui::GridView*>();
            if (!grid) return 0;
            QTreeView* tv = grid->treeView();
            // The finder's first row placed right over that row of the list.
            const QPoint row =
                tv->viewport()->mapToGlobal(tv->visualRect(tv->model()->index(0, 0)).center());
            // Shifts the finder by the distance between the two points: with its row at (300, 200)
            // and the target at (340, 260), it moves by (40, 60) and the row lands on the target.
            d->move(d->pos() + (at - row));
            QApplication::processEvents();
            EXPECT_EQ(QApplication::widgetAt(at), tv->viewport());
            testsupport::doubleClickAt(at, c.delivery);
            // Records that the hook got as far as the click. If no finder opened, or it had no
            // grid, the checks on the unchanged list would otherwise pass for nothing.
            clicked = true;
            EXPECT_FALSE(d->isVisible());
            return d->result();
        };
        (c.books ? f.ac_BooksFind : f.ac_DamdangFind)->click();
        // Lets events still queued for the list arrive before its state is checked.
        QApplication::processEvents();
        // The hook holds references to variables of this loop pass, so it is dropped before they
        // go out of scope.
        recorder.onModal = nullptr;
        EXPECT_TRUE(clicked);
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
        EXPECT_EQ(f.cuGrid1->currentRecord(), current);
        EXPECT_EQ(f.mode(), masterentry::Mode::New);
        EXPECT_EQ(f.edt_nick->text(), QStringLiteral("새거래처"));
        if (c.books)
            EXPECT_EQ(f.edt_books->text(), QStringLiteral("현금"));  // the first book, by code
        else
            EXPECT_EQ(f.edt_damdang->text(), QStringLiteral("이영희"));
    }
}

// A first day: no book yet, a sale with a line, and a collection to enter on it.
TEST_F(PickersTest, TheDealsCollectionMakesItsFirstBookWithoutLeavingTheDeal) {
    // Removes the books SetUp inserted, so the picker starts with nothing to offer.
    exec({"delete from books",
          "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
          "cu_nowwon, cu_inout) values ('C1', '가나상사', '가나상사', 'M', 'A', 0, 0, 'I')"});
    const int cu = scalar("select cu_no from customer where cu_code = 'C1'").toInt();
    // The opening mode and the request are passed through global state, so both are set before the
    // form is constructed.
    programState().op_frm = "DealManagement";
    deal::setRequest(dealtest::request("button", "A", cu));
    TDeal_f form;
    form.show();
    form.edt_pummyung->setText("볼펜");
    form.ced_salesu->setText("2");
    form.ced_salesu->commitText();
    form.ced_saledan->setText("1000");
    form.ced_saledan->commitText();
    form.ac_sav_mae->click();
    ASSERT_EQ(form.deal.goods.size(), 1u);
    form.pcl_list->setCurrentWidget(form.Tab_Su);

    int registers = 0;
    // One hook serves two nested dialogs. The deal's button opens the finder, and the finder's
    // acNew opens the register, which enters this same hook again while the finder's branch is
    // still running.
    recorder.onModal = [&](QDialog* d) -> int {
        if (auto* reg = qobject_cast<TBooks_f*>(d)) {
            ++registers;
            reg->show();
            EXPECT_EQ(reg->mode(), masterentry::Mode::New);  // ready for the new book
            EXPECT_FALSE(reg->edt_code->text().isEmpty());   // with the next code proposed
            // The first register is cancelled and the second saved, which covers both outcomes of
            // acNew within one opening of the finder.
            if (registers == 1) {                            // the user thinks again
                reg->ac_cnc->click();
                reg->reject();
                return reg->result();
            }
            reg->edt_name->setText("농협 통장");
            reg->cmb_type->setCurrentIndex(1);
            reg->ac_sav->click();
            return reg->result();
        }
        if (auto* f = qobject_cast<TBooksFind_f*>(d)) {
            f->show();
            EXPECT_TRUE(column(f->bfGrid1, f->colName).isEmpty());
            f->acNew->click();  // closed without a book: the picker stays
            EXPECT_TRUE(f->isVisible());
            EXPECT_TRUE(column(f->bfGrid1, f->colName).isEmpty());
            // This time a book is saved, and the finder takes it and closes without a separate
            // choice. Its grid can still be read because the dialog object is alive until the hook
            // returns.
            f->acNew->click();
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(column(f->bfGrid1, f->colName), QStringList{"농협 통장"});
            return f->result();
        }
        return 0;
    };
    form.btn_books->click();
    recorder.onModal = nullptr;
    EXPECT_EQ(registers, 2);
    const int bo = scalar("select bo_no from books where bo_name = '농협 통장'").toInt();
    ASSERT_NE(bo, 0);
    // One row only: the cancelled register left nothing behind.
    EXPECT_EQ(scalar("select count(*) from books"), "1");
    // No fake is registered in this test, so the pick has to reach the deal form itself.
    EXPECT_EQ(form.bo_no, bo);
    EXPECT_EQ(form.edt_books->text(), "농협 통장");
    form.ced_won->setText("1500");
    form.ced_won->commitText();
    form.ac_sav_su->click();
    ASSERT_EQ(form.deal.settlements.size(), 1u);
    EXPECT_EQ(form.deal.settlements[0].bono, bo);
    EXPECT_EQ(form.deal.goods.size(), 1u);  // the line entered before is still there
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
}

}  // namespace
