// The cash book window driven offscreen: rows and balances of a period, 모두, the totals, and
// deletes that re-read the rows and the books.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

#include "books/BookStore.h"
#include "books/CashEntry.h"
#include "books/ExpenseManagement.h"
#include "common/balance/BalanceRules.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "support/TestData.h"

namespace {

using namespace books;

class ExpenseManagementTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        BookStore store(dm);
        BookRow a;
        a.code = "0001";
        a.name = "현금";
        a.type = "1";
        a.bgbalance = 100000;
        A = {store.insert(a), "0001", "현금", "현금"};
        a.code = "0002";
        a.name = "국민은행";
        a.type = "2";
        a.bgbalance = 0;
        B = {store.insert(a), "0002", "국민은행", "통장"};
        exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('0101', '식대', 0)"});
        item = scalar("select ac_no from acount where ac_code = '0101'").toInt();
        CashEntryStore e(dm);
        e.store(0, Direction::Income, "2011-01-05", A,
                {{LineKind::Item, "식대", "", item, "", money::Won(30000), ""}});
        e.store(0, Direction::Expense, "2011-01-10", A,
                {{LineKind::Item, "식대", "", item, "", money::Won(20000), ""}});
        transferKey =
            e.store(0, Direction::Expense, "2011-02-01", A,
                    {{LineKind::Transfer, "통장", "국민은행", B.no, "0002", money::Won(50000), ""},
                     {LineKind::Transfer, "통장", "국민은행", B.no, "0002", money::Won(1000), ""}});
        saved = programState().nowdate;
        programState().nowdate = QDateTime(QDate(2011, 2, 1), QTime(0, 0));
    }
    void TearDown() override {
        programState().nowdate = saved;
        DataTest::TearDown();
    }
    static QStringList column(ui::GridView* v, int c, bool number = false) {
        QStringList l;
        const ui::GridData& g = v->data();
        for (int r = 0; r < g.recordCount(); ++r)
            l << (number ? QString::number(g.number(r, c)) : g.text(r, c));
        return l;
    }
    WorkingBook A, B;
    int item = 0, transferKey = 0;
    QDateTime saved;
};

TEST_F(ExpenseManagementTest, PeriodRowsWalkFromLaterRowsAndTotalsCountShownRowsOnly) {
    TExpenseManagement_f w;
    w.show();
    EXPECT_EQ(w.bo_no, 0);
    EXPECT_EQ(w.boGrid2->data().recordCount(), 0);
    w.period->setPeriod(QDate(2011, 1, 1), QDate(2011, 1, 31));
    w.btn_all->click();  // the first book is chosen and its rows read
    EXPECT_EQ(w.bo_no, A.no);
    EXPECT_EQ(column(w.boGrid2, w.c2Date), (QStringList{"2011-01-05", "2011-01-10"}));
    EXPECT_EQ(column(w.boGrid2, w.c2Balance, true), (QStringList{"130000", "110000"}));
    // 금일 is the working date 2011-02-01, outside the period: nothing counted there
    const ui::GridData& s = w.sumGrid1->data();
    EXPECT_DOUBLE_EQ(s.number(0, w.cSumDay), 0);
    EXPECT_DOUBLE_EQ(s.number(0, w.cSumYear), 30000);
    EXPECT_DOUBLE_EQ(s.number(0, w.cSumPeriod), 30000);
    EXPECT_DOUBLE_EQ(s.number(1, w.cSumPeriod), 20000);

    w.btn_alldate->click();
    EXPECT_EQ(w.startText(), "0000-01-01");
    EXPECT_EQ(w.endText(), "9999-12-31");
    EXPECT_EQ(column(w.boGrid2, w.c2Balance, true),
              (QStringList{"130000", "110000", "60000", "59000"}));
    EXPECT_EQ(column(w.boGrid2, w.c2Link), (QStringList{"", "", "국민은행", "국민은행"}));
    EXPECT_DOUBLE_EQ(s.number(1, w.cSumDay), 51000);
    w.period->startdate->setDate(QDate(2011, 1, 6));  // a changed date leaves 모두
    EXPECT_EQ(w.startText(), "2011-01-06");
}

// A period of more rows than a screen holds: the first rows show at once and the rest as the
// list is scrolled or read whole (as a print or an export reads it); every row, balance and
// total is what reading the period at once gives, the balances walked back from its end.
TEST_F(ExpenseManagementTest, ALongPeriodShowsItsFirstRowsAtOnceAndTheSameFiguresThroughout) {
    const char* kinds[] = {"I", "J", "E", "F", "K", "L"};
    QStringList inserts;
    for (int i = 0; i < 260; ++i)  // about three rows a day, numbered out of date order
        inserts << QString(
                       "insert into sugum (su_date, su_won, su_gbcode_first, su_bo_no, "
                       "su_write_no, su_gmcode, su_jukyo) values ('%1', %2, '%3', %4, %4, "
                       "%5, '행 %6')")
                       .arg(QDate(2011, 3, 1).addDays((i * 29) % 87).toString(Qt::ISODate))
                       .arg(500 + i * 7)
                       .arg(kinds[i % 6])
                       .arg(A.no)
                       .arg(item)
                       .arg(i);
    exec(inserts);
    programState().nowdate = QDateTime(QDate(2011, 4, 12), QTime(9, 0));
    const QString start = "2011-03-03", end = "2011-05-20";
    std::vector<MoneyRow> read;
    for (const CashRow& r : CashBook(dm).rows(A.no, start, end)) read.push_back(r.row);
    const std::vector<CashRow> expected =
        walkBack(read, balance::valueAt(*dm->List_Transaction1, balance::Value::Book, A.no, end));
    const CashTotals totals = totalsOf(expected, "2011-04-12");
    ASSERT_GT(expected.size(), 150u);

    TExpenseManagement_f w;
    w.resize(1000, 700);
    w.show();
    w.period->setPeriod(QDate(2011, 3, 3), QDate(2011, 5, 20));
    w.btn_all->click();
    ASSERT_EQ(w.bo_no, A.no);
    const ui::GridData& g = w.boGrid2->data();
    auto sameRows = [&] {
        ASSERT_LE(size_t(g.recordCount()), expected.size());
        for (int r = 0; r < g.recordCount(); ++r) {
            const CashRow& e = expected[size_t(r)];
            ASSERT_EQ(int(g.number(r, w.c2No)), e.row.no) << r;
            ASSERT_EQ(g.text(r, w.c2Memo), e.row.jukyo) << r;
            ASSERT_DOUBLE_EQ(g.number(r, w.c2Balance), e.balance) << r;
        }
    };
    const int first = g.recordCount();
    EXPECT_GT(first, 0);
    EXPECT_LT(size_t(first), expected.size());
    sameRows();
    // the totals are of the whole period from the first screen on
    const ui::GridData& s = w.sumGrid1->data();
    const int cols[4] = {w.cSumDay, w.cSumMonth, w.cSumYear, w.cSumPeriod};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(s.number(0, cols[i]), totals.income[i]) << i;
        EXPECT_DOUBLE_EQ(s.number(1, cols[i]), totals.expense[i]) << i;
    }

    QScrollBar* bar = w.boGrid2->treeView()->verticalScrollBar();
    QCoreApplication::processEvents();
    bar->setValue(bar->maximum());
    EXPECT_GT(g.recordCount(), first);
    sameRows();
    // a row chosen among those read later is the row it shows
    w.selectRow(g.recordCount() - 1);
    EXPECT_EQ(w.SelectNO, expected[size_t(g.recordCount() - 1)].row.no);

    w.boGrid2->data().completeRows();
    EXPECT_EQ(size_t(g.recordCount()), expected.size());
    sameRows();
    EXPECT_FALSE(w.boGrid2->data().moreToCome());

    // 조회 again starts from the first page with the same figures
    w.btn_view->click();
    EXPECT_EQ(g.recordCount(), first);
    sameRows();
    // scrolled on after the link broke: the moment the list was read at went with it, so the
    // rest is not read at another one; the list says so, stays as it was read and is marked
    testsupport::breakLink(dataFile());
    recorder.messages.clear();
    QCoreApplication::processEvents();
    bar->setValue(0);
    bar->setValue(bar->maximum());
    EXPECT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(g.isCutShort());
    EXPECT_EQ(g.recordCount(), first);
    sameRows();
    // 조회 reads it again, on the attachment made since
    w.btn_view->click();
    EXPECT_FALSE(g.isCutShort());
    EXPECT_EQ(g.recordCount(), first);
    sameRows();
    // a print shows every row of the period, not the first screen
    programState().permission_report = "Y";
    int printed = 0;
    recorder.onModal = [&](QDialog*) {
        printed = g.recordCount();
        return 0;
    };
    w.ac_print->click();
    EXPECT_EQ(size_t(printed), expected.size());
    sameRows();
    // a list sorted by the clerk sorts every row of the period, also when read again
    w.boGrid2->data().setSort({{w.c2Balance, Qt::DescendingOrder}});
    EXPECT_EQ(size_t(g.recordCount()), expected.size());
    w.btn_view->click();
    EXPECT_EQ(size_t(g.recordCount()), expected.size());
}

TEST_F(ExpenseManagementTest, PeriodShortcutsReadTheRowsOfThePeriodTheySet) {
    TExpenseManagement_f w;
    w.show();
    // without a book, a shortcut lists nothing (not the rows of deleted books, number 0)
    exec({QString("insert into sugum (su_date, su_won, su_gbcode_first, su_gmcode, su_bo_no) "
                  "values ('2011-01-07', 5, 'I', %1, 0)")
              .arg(item)});
    w.period->action(period::Shortcut::NowYear)->trigger();
    EXPECT_EQ(w.boGrid2->data().recordCount(), 0);

    w.period->setPeriod(QDate(2011, 2, 1), QDate(2011, 2, 1));
    w.btn_all->click();
    ASSERT_EQ(w.bo_no, A.no);
    EXPECT_EQ(column(w.boGrid2, w.c2Date), (QStringList{"2011-02-01", "2011-02-01"}));
    w.selectRow(0);
    w.period->action(period::Shortcut::MinusMonth)->trigger();  // January
    EXPECT_EQ(column(w.boGrid2, w.c2Date), (QStringList{"2011-01-05", "2011-01-10"}));
    EXPECT_EQ(w.SelectNO, 0);  // the row selected before must be clicked again
    EXPECT_DOUBLE_EQ(w.sumGrid1->data().number(0, w.cSumPeriod), 30000);

    // after 모두, a shortcut whose dates are already in the boxes still leaves 모두
    w.period->setPeriod(QDate(2011, 2, 1), QDate(2011, 2, 1));
    w.btn_alldate->click();
    ASSERT_EQ(w.boGrid2->data().recordCount(), 4);
    w.period->action(period::Shortcut::NowDate)->trigger();
    EXPECT_EQ(w.startText(), "2011-02-01");
    EXPECT_EQ(column(w.boGrid2, w.c2Date), (QStringList{"2011-02-01", "2011-02-01"}));
}

TEST_F(ExpenseManagementTest, DeletesSayTheirExtentAndReReadRowsAndBooks) {
    TExpenseManagement_f w;
    w.show();
    w.btn_alldate->click();
    w.btn_all->click();
    ASSERT_EQ(w.boGrid2->data().recordCount(), 4);
    w.ac_del->click();
    EXPECT_EQ(recorder.last(), "삭제할 거래를 먼저 선택(클릭)하시고 수정 작업을 진행하시오.");

    recorder.answers = {ui::Answer::Yes};
    w.selectRow(3);
    w.ac_del->click();
    EXPECT_EQ(recorder.last(),
              "이 거래와 함께 작성된 금전이동 2건(양쪽 장부의 4행)이 모두 삭제됩니다.\n정말로 삭제 "
              "하시겠습니까?");
    EXPECT_EQ(scalar(QString("select count(*) from sugum where su_skey = %1").arg(transferKey)),
              "0");
    EXPECT_EQ(column(w.boGrid2, w.c2Balance, true), (QStringList{"130000", "110000"}));
    EXPECT_EQ(column(w.boGrid1, w.c1PrBalance, true), (QStringList{"110000", "0"}));

    // the receiving side of a transfer is refused in its own book, naming where it was written
    CashEntryStore(dm).store(
        0, Direction::Expense, "2011-01-20", A,
        {{LineKind::Transfer, "통장", "국민은행", B.no, "0002", money::Won(7), ""}});
    w.chooseBook(1);
    ASSERT_EQ(w.boGrid2->data().recordCount(), 1);
    w.selectRow(0);
    w.ac_del->click();
    EXPECT_EQ(recorder.last(),
              "현금에서 작성된 거래 입니다.\n해당 장부에서 삭제 작업을 진행하십시오.");
    EXPECT_EQ(scalar("select count(*) from sugum where su_bo_no = " + QString::number(B.no)), "1");
}

TEST_F(ExpenseManagementTest, QuickBookPanelSavesByTheRightOfItsMode) {
    TExpenseManagement_f w;
    w.show();
    w.btn_all->click();
    ASSERT_EQ(w.bo_no, A.no);
    EXPECT_EQ(w.edt_name->text(), "현금");
    // the opening balance of a book with movements: the present one moves by the change
    w.ac_bo_edt->click();
    w.ced_bgbalance->setText("150000");
    w.ac_bo_sav->click();
    EXPECT_EQ(scalar("select bo_prbalance from books where bo_code = '0001'"), "109000");
    EXPECT_EQ(column(w.boGrid1, w.c1PrBalance, true).first(), "109000");

    // a new book of the sixth type, with the insert right but not the edit right
    programState().permission_edit = "N";
    w.ac_bo_new->click();
    EXPECT_EQ(w.edt_code->text(), "0003");
    w.edt_name->setText(QString(20, QChar(u'어')));
    w.cmb_type->setCurrentIndex(5);
    w.ac_bo_sav->click();
    programState().permission_edit = "Y";
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select trim(bo_name) || ' ' || bo_type from books where bo_code = '0003'"),
              QString(15, QChar(u'어')) + " 6");
    EXPECT_EQ(column(w.boGrid1, w.c1Type).last(), "지급어음");
    // saving again after an insert is a duplicate
    w.ac_bo_sav->click();
    EXPECT_EQ(recorder.last(), "코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오.");
    EXPECT_EQ(scalar("select count(*) from books"), "3");
}

// Typed work on the book panel is never dropped unasked: the title bar's X, a search or 전체, and
// a click on another book each ask first; No keeps the typed name and the list on its book, Yes
// leaves the panel showing the list's current book (or none when the search lists none).
TEST_F(ExpenseManagementTest, BookPanelAsksBeforeTypedWorkIsDropped) {
    TExpenseManagement_f w;
    w.show();
    w.btn_all->click();
    ASSERT_EQ(w.bo_no, A.no);
    const QString close = "저장하지 않은 내용이 있습니다. 저장하지 않고 닫으시겠습니까?";
    const QString search = "저장하지 않은 내용이 있습니다. 저장하지 않고 조회하시겠습니까?";
    const QString move =
        "저장하지 않은 내용이 있습니다. 저장하지 않고 다른 항목으로 이동하시겠습니까?";
    const struct {
        const char* what;
        std::function<void()> leave;
        QString question;
    } ways[] = {
        {"X",
         [&] {
             QCloseEvent e;
             QApplication::sendEvent(&w, &e);
             EXPECT_FALSE(e.isAccepted());
         },
         close},
        {"search",
         [&] {
             w.edt_find->setText("국민");
             w.btn_find->click();
         },
         search},
        {"전체", [&] { w.btn_all->click(); }, search},
        {"another book", [&] { w.chooseBook(1); }, move},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        w.chooseBook(0);
        w.ac_bo_edt->click();
        w.edt_name->setText("현금 시재");
        recorder.messages.clear();
        recorder.answers = {ui::Answer::No};
        way.leave();
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.last(), way.question);
        EXPECT_EQ(w.edt_name->text(), "현금 시재");
        EXPECT_EQ(w.bo_no, A.no);
        EXPECT_EQ(w.boGrid1->currentRecord(), 0);
        EXPECT_TRUE(w.isVisible());
        w.ac_bo_sav->click();  // nothing was lost: the typed name saves
        EXPECT_EQ(scalar("select trim(bo_name) from books where bo_code = '0001'"), "현금 시재");
        exec({"update books set bo_name = '현금' where bo_code = '0001'"});
        w.edt_find->clear();
        w.btn_all->click();
    }

    // Yes to a search that lists no book: neither the panel nor the rows show the book left
    w.ac_bo_edt->click();
    w.edt_name->setText("현금 시재");
    recorder.messages.clear();
    w.edt_find->setText("없는장부");
    w.btn_find->click();
    EXPECT_EQ(recorder.last(), search);
    EXPECT_EQ(w.boGrid1->data().recordCount(), 0);
    EXPECT_EQ(w.bo_no, 0);
    EXPECT_EQ(w.edt_name->text(), "");
    EXPECT_EQ(w.boGrid2->data().recordCount(), 0);
    // Yes to another book: the panel shows the list's current book, and closes unasked
    w.btn_all->click();
    w.ac_bo_edt->click();
    w.edt_name->setText("현금 시재");
    w.chooseBook(1);
    EXPECT_EQ(w.edt_name->text(), "국민은행");
    EXPECT_EQ(w.boGrid1->currentRecord(), 1);
    recorder.messages.clear();
    QCloseEvent e;
    QApplication::sendEvent(&w, &e);
    EXPECT_TRUE(e.isAccepted());
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(scalar("select list(trim(bo_name), ',') from books"), "현금,국민은행");
}

TEST_F(ExpenseManagementTest, PrintAndExportAskTheReportRight) {
    TExpenseManagement_f w;
    w.show();
    w.btn_all->click();
    programState().permission_report = "N";
    int previews = 0;
    recorder.onModal = [&](QDialog*) {
        ++previews;
        return 0;
    };
    w.ac_print->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
    EXPECT_EQ(recorder.last(), "출력 권한이 없습니다.");
    w.ac_excel->click();
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Information);
    EXPECT_EQ(recorder.last(), "출력 권한이 없습니다.");
    EXPECT_EQ(previews, 0);
    programState().permission_report = "Y";
    w.ac_print->click();
    EXPECT_EQ(previews, 1);
}

}  // namespace

// Centred over the cash book, the entry form stood over the right half of the book panel: on a
// desktop the right-aligned 기초액 3,000,000 was hidden behind it and its box read empty until
// the form closed. The form opens below the panel, else beside it, where the screen holds it;
// only a screen too small for either keeps it centred.
TEST(CashEntryPlace, TheEntryFormLeavesTheBookPanelInSight) {
    const QSize form(720, 520);
    struct Case {
        const char* what;
        QRect available, window, panel;
        QPoint place;
        bool clear;  // the panel stays uncovered
    };
    const Case cases[] = {
        {"below, as on a 1280 x 1024 desktop", QRect(0, 0, 1280, 1024), QRect(0, 100, 1280, 850),
         QRect(QPoint(0, 140), QPoint(480, 430)), QPoint(279, 435), true},
        {"beside, on a wide and low screen", QRect(0, 0, 1920, 800), QRect(0, 60, 1920, 700),
         QRect(QPoint(0, 100), QPoint(480, 420)), QPoint(485, 149), true},
        {"below, on a second screen", QRect(1280, 0, 1920, 1080), QRect(1280, 100, 1920, 900),
         QRect(QPoint(1280, 140), QPoint(1760, 430)), QPoint(1879, 435), true},
        {"centred, on a screen too small for either", QRect(0, 0, 1024, 600),
         QRect(0, 0, 1024, 600), QRect(QPoint(0, 40), QPoint(470, 330)), QPoint(151, 39), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = books::entryFormPlace(c.panel, c.window, form, c.available);
        EXPECT_EQ(at, c.place);
        const QRect shown(at, form);
        EXPECT_TRUE(c.available.contains(shown));
        EXPECT_EQ(!shown.intersects(c.panel), c.clear);
    }
}
