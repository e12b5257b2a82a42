// The two bulk-edit windows driven through their grids, against a real data file.

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <initializer_list>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "masterdata/Customer.h"
#include "masterdata/CustomerNameEdit.h"
#include "masterdata/Product.h"
#include "masterdata/ProductNameEdit.h"
#include "masterdata/WindowList.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

using namespace testsupport;

class BulkEditWindowTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        masterdata::registerWindows();
        // Grades A and B share a caption: the grade must not change by its caption.
        exec({"update myinfo set ki_orderby = '코드순', ki_price_a = '일반', ki_price_b = '일반'",
              "insert into damdang (da_code, da_name, da_inout) values ('E1', '김하나', 'I')",
              "insert into damdang (da_code, da_name, da_inout) values ('E2', '이둘', 'I')",
              "insert into books (bo_code, bo_name, bo_bgbalance, bo_prbalance) "
              "values ('B1', '현금', 0, 0)"});
        settingsrow::reopen(dm);
        e1 = scalar("select da_no from damdang where da_code = 'E1'").toInt();
        e2 = scalar("select da_no from damdang where da_code = 'E2'").toInt();
        c1 = addCustomer(dm, "C1", "B", "Z");
        c2 = addCustomer(dm, "C2", "A");
        c3 = addCustomer(dm, "C3", "C");
        exec({QStringLiteral("update customer set cu_da_no = %1, cu_gubun = 'I' where cu_no = %2")
                  .arg(e1)
                  .arg(c1),
              // An employee since deleted.
              QStringLiteral("update customer set cu_da_no = 999 where cu_no = %1").arg(c2)});
    }
    int record(const TCustomerNameEdit_f& w, const QString& code) {
        const ui::GridData& g = w.cuGrid1->data();
        for (int r = 0; r < g.recordCount(); ++r)
            if (g.text(r, w.colCode) == code) return r;
        return -1;
    }
    QString column(const QString& col, int cuNo) {
        return scalar(
            QStringLiteral("select %1 from customer where cu_no = %2").arg(col).arg(cuNo));
    }
    int e1 = 0, e2 = 0, c1 = 0, c2 = 0, c3 = 0;
};

TEST_F(BulkEditWindowTest, LoadsWordsAndLinksAndSavesOnlyTheTickedRows) {
    TCustomerNameEdit_f w;
    int refreshed = 0;
    w.refreshOpener = [&] { ++refreshed; };
    w.show();
    ui::GridData& g = w.cuGrid1->data();
    ASSERT_EQ(g.recordCount(), 3);
    const int r1 = record(w, "C1"), r2 = record(w, "C2"), r3 = record(w, "C3");
    EXPECT_EQ(g.displayText(r1, w.colGubun), "매입처");
    EXPECT_EQ(g.displayText(r1, w.colClass), "일반");
    EXPECT_EQ(g.displayText(r1, w.colTax), "영세");
    EXPECT_EQ(g.text(r1, w.colDaName), "김하나");
    EXPECT_EQ(g.number(r2, w.colDaNo), 0);  // the deleted employee loads as none
    EXPECT_TRUE(g.changedRows().empty());
    // The key numbers are never shown.
    for (int c : {w.colNo, w.colDaNo, w.colBoNo})
        EXPECT_TRUE(w.cuGrid1->treeView()->header()->isSectionHidden(c)) << c;

    // C1: memo only; its grade B shows the caption it shares with A and stays B.
    EXPECT_TRUE(g.editCell(r1, w.colMemo, QStringLiteral("메모")).changed);
    // C2: the employee by code brings the name and number along.
    EXPECT_TRUE(g.editCell(r2, w.colDaCode, QStringLiteral("E2")).changed);
    EXPECT_EQ(g.text(r2, w.colDaName), "이둘");
    EXPECT_EQ(g.number(r2, w.colDaNo), e2);
    // A code that names nobody is refused; the link stays.
    EXPECT_FALSE(g.editCell(r2, w.colDaCode, QStringLiteral("ZZ")).accepted);
    EXPECT_EQ(g.number(r2, w.colDaNo), e2);
    // C3: edited, then unticked by hand: left out with its edit.
    EXPECT_TRUE(g.editCell(r3, w.colNick, QStringLiteral("안씀")).changed);
    EXPECT_TRUE(g.editCell(r3, w.colChoice, false).changed);
    EXPECT_EQ(g.changedRows(), (std::vector<int>{r1, r2}));

    w.ac_extExecute();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(column("cu_class || cu_gubun || cu_tax || '/' || cu_memo", c1), "BIZ/메모");
    EXPECT_EQ(column("cu_da_no", c2).toInt(), e2);
    EXPECT_EQ(column("cu_nick", c3), "C3");
}

TEST_F(BulkEditWindowTest, ClearingALookupWritesNoLinkAndADanglingLinkSavesAsNone) {
    exec({"update customer set cu_safewon = 300"});
    TCustomerNameEdit_f w;
    w.refreshOpener = [] {};
    w.show();
    ui::GridData& g = w.cuGrid1->data();
    const int r1 = record(w, "C1"), r2 = record(w, "C2");
    EXPECT_TRUE(g.editCell(r1, w.colDaName, QString()).changed);
    EXPECT_TRUE(g.isNull(r1, w.colDaNo));
    EXPECT_EQ(g.text(r1, w.colDaCode), "");
    EXPECT_TRUE(g.editCell(r2, w.colChoice, true).changed);        // ticked, nothing edited
    EXPECT_TRUE(g.editCell(r2, w.colSafewon, QString()).changed);  // a cleared amount
    w.ac_extExecute();
    EXPECT_EQ(column("cu_da_no", c1), "0");
    EXPECT_EQ(column("cu_da_no || '/' || cast(cu_safewon as integer)", c2), "0/0");
}

TEST_F(BulkEditWindowTest, NothingEditedWritesNothingAndStillRefreshesTheOpener) {
    TCustomerNameEdit_f w;
    int refreshed = 0;
    w.refreshOpener = [&] { ++refreshed; };
    w.show();
    // Changed by someone else after the grid was read: a save of unticked rows would undo it.
    exec({QStringLiteral("update customer set cu_nick = '남이바꿈' where cu_no = %1").arg(c1)});
    w.ac_extExecute();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(column("cu_nick", c1), "남이바꿈");
}

TEST_F(BulkEditWindowTest, TheCheckFocusesTheRowUnderASortAndAFilterAndWritesNothing) {
    TCustomerNameEdit_f w;
    int refreshed = 0;
    w.refreshOpener = [&] { ++refreshed; };
    w.show();
    ui::GridData& g = w.cuGrid1->data();
    const int r1 = record(w, "C1"), r3 = record(w, "C3");
    g.setSort({{w.colCode, Qt::DescendingOrder}});
    g.refresh();
    EXPECT_TRUE(g.editCell(r1, w.colMemo, QStringLiteral("먼저")).changed);
    EXPECT_TRUE(g.editCell(r3, w.colNick, QString()).changed);
    g.setFilter(w.colCode, QStringLiteral("C1"));  // the offending row is filtered away
    g.refresh();
    w.ac_extExecute();
    EXPECT_EQ(recorder.last(), bulkedit::kNoNick);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.cuGrid1->currentRecord(), r3);
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(column("cu_memo", c1), "");
    EXPECT_EQ(g.changedRows(), (std::vector<int>{r1, r3}));  // edits and ticks kept
}

TEST_F(BulkEditWindowTest, AFailedSaveSaysSoKeepsTheEditsAndDoesNotRefreshTheOpener) {
    exec({"create exception bulk_refused 'refused'",
          "create trigger bulk_refuse for customer before update as begin "
          "if (new.cu_memo = 'X') then exception bulk_refused; end"});
    TCustomerNameEdit_f w;
    int refreshed = 0;
    w.refreshOpener = [&] { ++refreshed; };
    w.show();
    ui::GridData& g = w.cuGrid1->data();
    const int r1 = record(w, "C1"), r2 = record(w, "C2");
    EXPECT_TRUE(g.editCell(r1, w.colNick, QStringLiteral("먼저씀")).changed);
    EXPECT_TRUE(g.editCell(r2, w.colMemo, QStringLiteral("X")).changed);
    w.ac_extExecute();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(recorder.last().startsWith("저장하지 못했습니다."))
        << recorder.last().toStdString();
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(column("cu_nick", c1), "C1");  // rolled back whole
    EXPECT_EQ(g.text(r1, w.colNick), "먼저씀");
    EXPECT_EQ(g.changedRows(), (std::vector<int>{r1, r2}));
}

TEST_F(BulkEditWindowTest, TheCustomerWindowOpensItAndListsTheSavedNames) {
    Tcustomer_f list;
    list.show();
    auto* open = list.findChild<QAction*>(QStringLiteral("ac_blocname"));
    ASSERT_TRUE(open);
    recorder.onModal = [&](QDialog* d) {
        auto* w = qobject_cast<TCustomerNameEdit_f*>(d);
        EXPECT_TRUE(w);
        if (!w) return 0;
        w->show();
        ui::GridData& g = w->cuGrid1->data();
        g.editCell(record(*w, "C2"), w->colNick, QStringLiteral("새이름"));
        w->ac_extExecute();
        return int(w->result());
    };
    open->trigger();
    const ui::GridData& g = list.cuGrid1->data();
    QStringList nicks;
    for (int r : g.shownRows()) nicks << g.text(r, list.colNick);
    EXPECT_TRUE(nicks.contains("새이름")) << nicks.join(',').toStdString();
}

TEST_F(BulkEditWindowTest, ProductsTakeListWordsOnlyAndWriteClearedNumbersAsZero) {
    exec({"insert into pr_bunryu (pb_code, pb_name) values ('G1', '문구')"});
    const int pb = scalar("select pb_no from pr_bunryu where pb_code = 'G1'").toInt();
    const int pr = addProduct(dm, "P1", "볼펜", 1000, 500);
    TProductNameEdit_f w;
    int refreshed = 0;
    w.refreshOpener = [&] { ++refreshed; };
    w.show();
    ui::GridData& g = w.prGrid1->data();
    ASSERT_EQ(g.recordCount(), 1);
    EXPECT_EQ(g.column(w.colOutprice[1]).caption, "일반");
    EXPECT_FALSE(g.editCell(0, w.colTax, QStringLiteral("과세")).accepted);
    EXPECT_TRUE(g.editCell(0, w.colTax, QStringLiteral("면세")).changed);
    EXPECT_TRUE(g.editCell(0, w.colInprice, QString()).changed);
    EXPECT_TRUE(g.editCell(0, w.colPbName, QStringLiteral("문구")).changed);
    EXPECT_EQ(g.text(0, w.colPbCode), "G1");
    w.ac_extExecute();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(scalar(QStringLiteral("select pr_tex || '/' || cast(pr_inprice as integer) || '/' || "
                                    "pr_pb_no from "
                                    "product where pr_no = %1")
                         .arg(pr)),
              QStringLiteral("N/0/%1").arg(pb));

    // A flagged product without a name: the notice, nothing written.
    TProductNameEdit_f again;
    again.refreshOpener = [] {};
    again.show();
    again.prGrid1->data().editCell(0, again.colPummyung, QString());
    again.ac_extExecute();
    EXPECT_EQ(recorder.last(), bulkedit::kNoName);
    EXPECT_EQ(scalar(QStringLiteral("select pr_pummyung from product where pr_no = %1").arg(pr)),
              "볼펜");
}

// Esc, the title bar's X and 취소닫기 with a price typed and not yet written: asked first; 아니오
// keeps the window with the typing, 예 closes it and writes nothing. Nothing edited: closed at
// once.
TEST_F(BulkEditWindowTest, TypedChangesAreClosedAwayOnlyWhenTheUserSaysSo) {
    const int pr = addProduct(dm, "P1", "볼펜", 1000, 500);
    const struct {
        const char* way;
        std::function<void(TProductNameEdit_f&)> close;
    } ways[] = {
        {"Esc", [](TProductNameEdit_f& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"X", [](TProductNameEdit_f& w) { w.close(); }},
        {"취소닫기", [](TProductNameEdit_f& w) { w.ac_close->click(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        {
            TProductNameEdit_f w;
            w.show();
            recorder.messages.clear();
            way.close(w);
            EXPECT_TRUE(recorder.messages.isEmpty());
            EXPECT_FALSE(w.isVisible());
        }
        TProductNameEdit_f w;
        int refreshed = 0;
        w.refreshOpener = [&] { ++refreshed; };
        w.show();
        ui::GridData& g = w.prGrid1->data();
        ASSERT_TRUE(g.editCell(0, w.colInprice, QStringLiteral("1200")).changed);
        recorder.messages.clear();
        recorder.answers = {ui::Answer::No};
        way.close(w);
        EXPECT_EQ(recorder.last(), ui::unsavedCloseQuestion());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(g.number(0, w.colInprice), 1200);
        recorder.answers = {ui::Answer::Yes};
        way.close(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(refreshed, 0);
        EXPECT_EQ(scalar(QStringLiteral("select cast(pr_inprice as integer) from product where "
                                        "pr_no = %1")
                             .arg(pr)),
                  "500");
    }
}

// The buttons read as their words: "완료닫기&X" showed "완료닫기X", its key letter glued to the
// word. A key letter stands in brackets after the word, as the deal form's "완료연속(S)".
TEST_F(BulkEditWindowTest, TheButtonsReadAsTheirWords) {
    TProductNameEdit_f products;
    TCustomerNameEdit_f customers;
    for (QDialog* w : std::initializer_list<QDialog*>{&products, &customers}) {
        for (const QPushButton* b : w->findChildren<QPushButton*>()) {
            // As the button shows it: a single & marks the key letter and is not drawn.
            QString shown = b->text();
            shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&');
            SCOPED_TRACE(shown.toStdString());
            for (qsizetype i = 1; i < shown.size(); ++i)
                EXPECT_FALSE(shown.at(i - 1).unicode() >= 0xAC00 &&
                             shown.at(i - 1).unicode() <= 0xD7A3 && shown.at(i).isLetter() &&
                             shown.at(i).unicode() < 0x80);
        }
    }
    EXPECT_EQ(products.ac_ext->text().remove(u'&'), QStringLiteral("완료닫기(X)"));
}

}  // namespace
