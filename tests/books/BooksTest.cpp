// The books register driven through its controls, against a real data file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "books/BookStore.h"
#include "books/Books.h"
#include "books/GroupSumDelegate.h"
#include "books/WindowList.h"
#include "common/program/ProgramState.h"
#include "platform/os/OpenFile.h"
#include "platform/sheet/SheetReader.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "support/TestData.h"

namespace {

// Each test builds its own TBooks_f, presses its controls as a user would, and checks the outcome
// three ways: what the form shows, what the recorder caught of messages and dialogs, and what
// scalar reads back from the data file.
class BooksTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        books::registerWindows();
    }
    // The permissions are program-wide state and outlast a test. RefusalsKeepWhatWasTyped leaves
    // the insert right at "N", so both are given back here; otherwise a later test could not enter
    // a book.
    void TearDown() override {
        programState().permission_ins = "Y";
        programState().permission_edit = "Y";
        DataTest::TearDown();
    }
    // Finds a book by its code, since its place in the list may change when the list is read
    // again. The -1 for a code not listed is itself used as proof that a deleted book has left the
    // grid.
    static int recordOfCode(TBooks_f& f, const QString& code) {
        const ui::GridData& g = f.boGrid1->data();
        for (int r = 0; r < g.recordCount(); ++r)
            if (g.text(r, f.colCode) == code) return r;
        return -1;
    }
    // The code is left as the form proposes it, so in an empty register successive calls give
    // 0001, 0002, 0003, and the tests look books up by those codes. Whether the save succeeded is
    // left to the caller to check.
    void enter(TBooks_f& f, const QString& name, const QString& opening,
               const QString& type = "현금") {
        f.ac_new->click();
        f.edt_name->setText(name);
        f.ced_bgbalance->setText(opening);
        f.cmb_type->setCurrentText(type);
        // A combo box that is not editable ignores a text it does not list and keeps its old
        // choice, so a misspelt type would otherwise save a book of the wrong type unnoticed.
        EXPECT_EQ(f.cmb_type->currentText(), type);
        f.ac_sav->click();
    }
};

TEST_F(BooksTest, NewBookIsProposedFourDigitsAndListedAtItsOpeningBalance) {
    TBooks_f f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "장부 관리");
    f.ac_new->click();
    EXPECT_EQ(f.edt_code->text(), "0001");
    // A cancelled entry uses up no code: the book entered next is found under 0001 again.
    f.ac_cnc->click();
    enter(f, "현금 시재", "50,000");
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    const int r = recordOfCode(f, "0001");
    ASSERT_GE(r, 0);
    EXPECT_EQ(f.boGrid1->data().text(r, f.colType), "현금");
    EXPECT_DOUBLE_EQ(f.boGrid1->data().number(r, f.colPrBalance), 50000);
    // the saved book stays shown, its row current
    EXPECT_EQ(f.mode(), masterentry::Mode::Selected);
    EXPECT_EQ(f.boGrid1->currentRecord(), r);

    // a money row moves the present balance; an edit of the opening one moves it by the change
    exec(
        {"insert into sugum (su_date, su_won, su_gbcode_first, su_bo_no) values ('2026-01-02', "
         "70000, 'I', "
         "(select bo_no from books where bo_code = '0001'))"});
    f.boGrid1CellClick(r);
    f.ac_edt->click();
    f.ced_bgbalance->setText("80000");
    f.ac_sav->click();
    // The opening 50,000 plus the row's 70,000 makes 120,000; raising the opening balance to
    // 80,000 adds the difference of 30,000, giving 150,000. Had the edit written the opening
    // balance over the present one, the 70,000 would be lost.
    EXPECT_DOUBLE_EQ(f.boGrid1->data().number(r, f.colPrBalance), 150000);
    EXPECT_EQ(scalar("select bo_prbalance from books"), "150000");
}

TEST_F(BooksTest, RefusalsKeepWhatWasTyped) {
    TBooks_f f;
    f.show();
    enter(f, "현금", "0");
    enter(f, "통장", "0", "통장");
    ASSERT_EQ(scalar("select count(*) from books"), "2");

    // Each case has one thing wrong. 0001 is taken by the first book, while 0003 is free, so the
    // last two cases cannot be refused as duplicates.
    const struct {
        const char* what;
        QString code, name, opening, type;
        const char* message;
    } cases[] = {
        {"duplicate", "0001", "또 현금", "0", "현금",
         "코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오."},
        {"no name", "0003", "", "0", "현금",
         "입력해야 할 곳이 모두 입력되지 않았습니다.\n [*] 가 있는 곳은 모두 입력하여야 합니다."},
        {"no type chosen", "0003", "카드", "0", "",
         "장부구분은 현금, 통장, 카드매출, 신용카드, 받을어음, 지급어음 중 하나를 고르십시오."},
    };
    // The type is a plain choice of the six: nothing else can be typed into it.
    EXPECT_FALSE(f.cmb_type->isEditable());
    QStringList types;
    for (int i = 0; i < f.cmb_type->count(); ++i) types << f.cmb_type->itemText(i);
    EXPECT_EQ(types, books::typeNames());
    for (const auto& c : cases) {
        recorder.messages.clear();
        f.ac_new->click();
        f.edt_code->setText(c.code);
        f.edt_name->setText(c.name);
        f.ced_bgbalance->setText(c.opening);
        // An empty type means nothing is chosen. Setting an empty text would match no item and
        // leave the current choice standing, so the index is cleared instead.
        if (c.type.isEmpty())
            f.cmb_type->setCurrentIndex(-1);
        else
            f.cmb_type->setCurrentText(c.type);
        f.ac_sav->click();
        EXPECT_EQ(recorder.last(), c.message) << c.what;
        EXPECT_EQ(f.mode(), masterentry::Mode::New) << c.what;
        EXPECT_EQ(f.edt_name->text(), c.name) << c.what;
        EXPECT_EQ(scalar("select count(*) from books"), "2") << c.what;
        // The refused entry is still open in New mode; cancelling it lets the next case start from
        // a fresh one.
        f.ac_cnc->click();
    }
    // an amount that does not parse is refused by its box, nothing saved
    recorder.messages.clear();
    f.ac_new->click();
    f.edt_name->setText("새 장부");
    f.ced_bgbalance->setText("12a");
    f.ac_sav->click();
    EXPECT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(scalar("select count(*) from books"), "2");
    f.ac_cnc->click();

    // the insert right governs new books only; the edit right edits
    programState().permission_ins = "N";
    // The edit right is still "Y" here, so this change of an existing book must go through
    // although new books are barred.
    f.boGrid1CellClick(recordOfCode(f, "0002"));
    f.ac_edt->click();
    f.edt_name->setText("국민은행");
    f.ac_sav->click();
    EXPECT_EQ(scalar("select trim(bo_name) from books where bo_code = '0002'"), "국민은행");
    recorder.messages.clear();
    f.ac_new->click();
    f.edt_name->setText("안됨");
    f.ac_sav->click();
    EXPECT_EQ(recorder.last(), "입력 권한이 없습니다.");
}

TEST_F(BooksTest, ATypedCodeLongerThanItsColumnIsRefusedAsTheDuplicateOfItsCut) {
    // Eleven syllables, stored as the first ten (20 bytes): the check looks for what is stored,
    // with or without the file's unique key on the code.
    const QString typed = QStringLiteral("가나다라마바사아자차카");
    const QString stored = QStringLiteral("가나다라마바사아자차");
    // The stored code goes in by SQL, already at its cut length, so the clash does not depend on
    // how the form would have stored it.
    exec({QStringLiteral("insert into books (bo_code, bo_name, bo_type, bo_bgbalance, "
                         "bo_prbalance) values ('%1', '있는', '1', 0, 0)")
              .arg(stored)});
    // The keyed pass must come first: the dropped index stays dropped in the data file that both
    // passes share.
    for (const bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "with its key" : "without its key");
        if (!keyed) exec({"drop index BOOKS_CODE_KEY"});
        recorder.messages.clear();
        TBooks_f f;
        f.show();
        f.ac_new->click();
        f.edt_code->setText(typed);
        f.edt_name->setText("새 장부");
        f.cmb_type->setCurrentText("현금");
        f.ac_sav->click();
        EXPECT_EQ(
            recorder.last(),
            QStringLiteral("코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오."));
        EXPECT_EQ(f.mode(), masterentry::Mode::New);
        // The box keeps all eleven syllables, not the ten that were compared.
        EXPECT_EQ(f.edt_code->text(), typed);
        EXPECT_EQ(scalar("select count(*) from books"), "1");
    }
}

TEST_F(BooksTest, DeleteAsksFirstWhenMoneyRowsNameTheBook) {
    TBooks_f f;
    f.show();
    enter(f, "현금", "0");
    enter(f, "통장", "0", "통장");
    enter(f, "빈 장부", "0");
    exec(
        {"insert into sugum (su_date, su_won, su_gbcode_first, su_bo_no, su_lbo_no) values "
         "('2026-01-02', 10, 'L', "
         "(select bo_no from books where bo_code = '0001'), (select bo_no from books where bo_code "
         "= '0002'))",
         "insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, cu_inout, "
         "cu_bo_no) values "
         "('C1', '가나', '1', 'A', 0, 0, 'Y', (select bo_no from books where bo_code = '0002'))"});
    // a book named only as the other book of a transfer opens the dialog
    int dialogs = 0;
    // Plays the user at the delete dialog and counts its openings. It stays in place for the rest
    // of the test, so the count still being 1 at the end shows that the book without rows was
    // deleted without this dialog.
    recorder.onModal = [&](QDialog* d) {
        auto* m = qobject_cast<TBooksDeleteMSG_f*>(d);
        if (!m) return 0;
        ++dialogs;
        EXPECT_EQ(m->windowTitle(), "장부 삭제");
        m->ac_customer->click();
        return 1;
    };
    f.boGrid1CellClick(recordOfCode(f, "0002"));
    f.ac_del->click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(recordOfCode(f, "0002"), -1);
    // The money row and the customer are kept; their link to the deleted book becomes 0.
    EXPECT_EQ(scalar("select su_lbo_no from sugum"), "0");
    EXPECT_EQ(scalar("select cu_bo_no from customer"), "0");
    // Book 0001 opened at 0 and paid 10 into the transfer. Deleting the receiving book does not
    // give that 10 back.
    EXPECT_EQ(scalar("select bo_prbalance from books where bo_code = '0001'"), "-10");

    // without rows: the plain question
    recorder.answers = {ui::Answer::No};
    f.boGrid1CellClick(recordOfCode(f, "0003"));
    f.ac_del->click();
    EXPECT_EQ(recorder.last(), "'빈 장부' 장부를 삭제하시겠습니까?");
    EXPECT_EQ(scalar("select count(*) from books"), "2");
    f.ac_del->click();
    EXPECT_EQ(scalar("select count(*) from books"), "1");
    EXPECT_EQ(dialogs, 1);
}

// Another user changed the shown book before 삭제, with money rows naming it and without: the
// delete is refused by the field's name, deletes nothing and moves no row off the book, and the
// panel shows the book as now stored.
TEST_F(BooksTest, ADeleteOfABookAnotherUserChangedDeletesNothing) {
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "through the dialog" : "plain");
        // Both passes use one data file, and the queries below name no book, so each pass must
        // begin with no books or money rows left over.
        exec({"delete from sugum", "delete from books"});
        TBooks_f f;
        f.show();
        enter(f, "현금", "0");
        if (named)
            exec(
                {"insert into sugum (su_date, su_won, su_gbcode_first, su_bo_no) values "
                 "('2026-01-02', 10, 'I', (select bo_no from books))"});
        f.boGrid1CellClick(0);
        // This has to follow the click: the panel then still holds 현금 while the file says 금고, and
        // the delete must notice the difference.
        exec({"update books set bo_name = '금고'"});
        // Answers the plain question; with a money row present the dialog handler below takes its
        // place.
        recorder.answers = {ui::Answer::Yes};
        int dialogs = 0;
        recorder.onModal = [&](QDialog* d) {
            auto* m = qobject_cast<TBooksDeleteMSG_f*>(d);
            if (!m) return 0;
            ++dialogs;
            m->ac_customer->click();
            return 1;
        };
        f.ac_del->click();
        EXPECT_EQ(dialogs, named ? 1 : 0);
        EXPECT_TRUE(recorder.last().startsWith(QStringLiteral(
            "다른 사용자가 장부 '현금'의 장부명을 바꾸었습니다.\n삭제하지 않았습니다.")))
            << recorder.last().toStdString();
        EXPECT_EQ(scalar("select count(*) from books"), "1");
        if (named) {
            EXPECT_EQ(scalar("select su_bo_no from sugum"), scalar("select bo_no from books"));
        }
        EXPECT_EQ(f.edt_name->text(), "금고");
        EXPECT_EQ(f.mode(), masterentry::Mode::Selected);
    }
}

TEST_F(BooksTest, GroupedByTypeEachGroupCountsAndSumsItsBooksAndShowsABelowZeroSumInRed) {
    TBooks_f f;
    f.show();
    enter(f, "현금", "50000");
    enter(f, "국민은행", "30000", "통장");
    enter(f, "신한은행", "20000", "통장");
    exec(
        {"insert into sugum (su_date, su_won, su_gbcode_first, su_bo_no) values ('2026-01-02', "
         "80000, 'J', (select bo_no from books where bo_code = '0002'))"});
    // The expense row was put in by SQL after the list was filled, so the list is read again
    // before its sums are checked.
    f.btn_all->click();
    ui::GridData& g = f.boGrid1->data();
    EXPECT_EQ(g.footerText(0), "3 건");
    // Book 0002 stands at 30,000 - 80,000 = -50,000, so the three books sum to 50,000 - 50,000 +
    // 20,000 = 20,000.
    EXPECT_EQ(g.footerText(1), "20,000");

    f.boGrid1->groupBy(f.colType);
    struct Group {
        QString caption, count, sum;
        bool red;
        bool operator==(const Group&) const = default;
    };
    // The cast gives null if the balance column carries another delegate, and the assertion stops
    // the test before the pointer is used.
    const auto* delegate = dynamic_cast<books::GroupSumDelegate*>(
        f.boGrid1->treeView()->itemDelegateForColumn(f.colPrBalance));
    ASSERT_NE(delegate, nullptr);
    std::vector<Group> groups;
    for (int node : g.topGroups()) {
        const QModelIndex sum =
            f.boGrid1->model()->indexOfGroup(node).siblingAtColumn(f.colPrBalance);
        groups.push_back({g.groupNodes()[size_t(node)].valueText, g.groupSummaryText(node, 0),
                          g.groupSummaryText(node, 1),
                          delegate->groupTextColor(sum) == QColor(Qt::red)});
    }
    // The two 통장 books make -50,000 + 20,000 = -30,000, which is below zero and so red; 현금 holds
    // one book at 50,000.
    EXPECT_EQ(groups, (std::vector<Group>{{"통장", "2 건", "-30,000", true},
                                          {"현금", "1 건", "50,000", false}}))
        << "groups in the order of their names";
    // a record's cell is left to the grid's own style
    const int r = recordOfCode(f, "0002");
    // This book's own balance is -50,000, so a sum below zero is not enough for the delegate's
    // colour: the cell must also belong to a group row.
    const QModelIndex cell = f.boGrid1->model()->indexOfRecord(r, f.colPrBalance);
    ASSERT_TRUE(cell.isValid());
    EXPECT_FALSE(delegate->groupTextColor(cell));
}

}  // namespace

namespace {

// The register's 엑셀 menu: 가져오기용 writes the books of the list as it stands (the last 찾기),
// and 가져오기 lists every book again after its window closes, whatever it did.
TEST_F(BooksTest, ExportForImportTakesTheListedBooksAndImportRelistsAll) {
    TBooks_f f;
    f.show();
    enter(f, "현금 시재", "1,000");
    enter(f, "기업은행", "2,000", "통장");
    f.edt_find->setText("은행");
    f.btn_findClick();
    ASSERT_EQ(f.boGrid1->data().recordCount(), 1);

    QString handed;
    // Catches the path of the written sheet instead of opening it, and reports success, so the
    // test can read the file back.
    os::ScopedFileOpener opener([&](const QString& p) {
        handed = p;
        return true;
    });
    f.ac_excelexport->trigger();
    ASSERT_FALSE(handed.isEmpty()) << recorder.last().toStdString();
    const sheet::SheetTable t = sheet::readSheet(handed);
    ASSERT_EQ(t.rowCount(), 2);  // the header row and the one listed book
    EXPECT_EQ(sheet::cellText(t.cell(1, 1)), "기업은행");

    QString opened;
    // Notes which window was opened and returns without importing anything, so the longer list
    // below comes from listing again and not from new books.
    recorder.onModal = [&](QDialog* d) {
        opened = QString::fromLatin1(d->metaObject()->className());
        return 0;
    };
    f.ac_excelimport->trigger();
    EXPECT_EQ(opened, "TBooksImport_f");
    // The search had narrowed the list to one book; both are back.
    EXPECT_EQ(f.boGrid1->data().recordCount(), 2);
}

}  // namespace
