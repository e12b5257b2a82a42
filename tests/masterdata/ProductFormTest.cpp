/*
 * Drives the product window, the product group window and its finder, the delete dialog and the
 * merge dialogs against a test database, and checks both what the widgets show and what the tables
 * then hold. Most steps call a window's methods directly; real mouse, key and focus events are
 * used where their order matters. No message waits for a clerk: the recorder keeps each one, takes
 * replies from its answers queue, says yes when that queue is empty, and hands modal dialogs to
 * onModal. Finders pass a pick to a target registered under a name, with the frm field of the
 * shared program state naming the taker, so that state has to be reset between tests.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/data/dbmdl.h"
#include "common/lookup/EmployeeTarget.h"
#include "common/lookup/ProductTarget.h"
#include "common/program/ProgramState.h"
#include "masterdata/BulkEdit.h"
#include "masterdata/EmployeeMerge.h"
#include "masterdata/Product.h"
#include "masterdata/ProductDeleteMSG.h"
#include "masterdata/ProductGroup.h"
#include "masterdata/ProductGroupFind.h"
#include "masterdata/ProductMerge.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "shell/main/main.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

using masterentry::Mode;
using namespace testsupport;

class ProductFormTest : public DataTest {
  protected:
    // Resets the rights and frm whether or not the test changed them. Google Test runs this even
    // after a failed ASSERT, so a test that stops halfway does not leave its rights to the next
    // one.
    void TearDown() override {
        TProgramState& st = programState();
        st.permission_edit = st.permission_ins = st.permission_report = QStringLiteral("Y");
        st.frm.clear();
        DataTest::TearDown();
    }
    // Loads a product into the form by clicking its list row, found by product number because the
    // row position depends on what is listed. A failed ASSERT here leaves only this helper, not
    // the calling test.
    void show(TProduct_f& f, int no) {
        const int rec = f.recordOfNo(no);
        ASSERT_GE(rec, 0);
        f.prGrid1CellClick(rec);
    }
    // Joins the asked columns of one product with a bar, so that several stored values are
    // compared in one string, such as "300|0|450".
    QString row(int no, const QString& columns) {
        return firstRow(
                   dm->Sale_Database1,
                   QStringLiteral("select %1 from product where pr_no = %2").arg(columns).arg(no))
            .join(u'|');
    }
};

TEST_F(ProductFormTest, ANewProductStartsWithTheVatOfTheLastListedRowAndIsSavedWhole) {
    addProduct(dm, "000001", "볼펜", 1000, 500, "I", "I");
    addProduct(dm, "000002", "연필", 1000, 500, "I", "N");
    TProduct_f f;
    f.show();
    // No row is current yet, so the form is empty; a new product still takes 면세 of the last row.
    EXPECT_LT(f.prGrid1->currentRecord(), 0);
    EXPECT_EQ(f.edt_code->text(), QString());
    EXPECT_FALSE(f.ac_sav->isEnabled());
    f.ac_newExecute();
    EXPECT_EQ(f.edt_code->text(), "000003");
    EXPECT_EQ(f.cmb_tax->currentIndex(), 2);
    f.edt_pummyung->setText(QStringLiteral("지우개"));
    f.ced_inprice->setText("300");
    f.ced_outprice[1]->setText("450");
    f.edt_su->setText("12");
    f.edt_memo->setText(QString());  // an empty box reads 0 / empty
    f.ac_savExecute();
    ASSERT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    // Only the second sale price box was filled, so pr_outprice stays 0 and pr_outprice_b gets
    // 450. The opening stock of 12 is also the current stock, as nothing has been bought or sold,
    // and without a chosen group pr_pb_no is 0.
    EXPECT_EQ(row(f.no,
                  "pr_code, pr_pummyung, pr_inprice, pr_outprice, pr_outprice_b, pr_su, "
                  "pr_nowsu, pr_tex, pr_inout, pr_pb_no"),
              "000003|지우개|300|0|450|12|12|N|I|0");
    // The saved product is in the list at once, and the form has left entry mode with saving
    // switched off again.
    EXPECT_GE(f.recordOfNo(f.no), 0);
    EXPECT_EQ(f.mode(), Mode::Selected);
    EXPECT_FALSE(f.ac_sav->isEnabled());
}

// A pasted name beyond the column is cut on leaving the field with a word, and saved as shown.
TEST_F(ProductFormTest, ANameCutToItsColumnIsSaidOnLeaving) {
    TProduct_f f;
    f.show();
    // Focus events reach only the active window, and the length check runs when the name box loses
    // the focus, so the window must be active before the focus is moved.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.ac_newExecute();
    f.edt_pummyung->setFocus();
    f.edt_pummyung->insert(QStringLiteral("볼펜") + QString(60, QChar(u'x')));
    f.edt_memo->setFocus();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.last(),
              QStringLiteral("품명은 40바이트까지 저장됩니다. 넘는 부분은 잘렸습니다."));
    // The limit counts bytes: the two Korean syllables take 2 bytes each, which leaves 40 - 4 = 36
    // of the 60 letters.
    const QString cut = QStringLiteral("볼펜") + QString(36, QChar(u'x'));
    EXPECT_EQ(f.edt_pummyung->text(), cut);
    f.ac_savExecute();
    // Still the one message from leaving the box: the text was already cut to fit, so saving has
    // nothing more to say.
    ASSERT_EQ(recorder.messages.size(), 1) << recorder.last().toStdString();
    EXPECT_EQ(row(f.no, "pr_pummyung"), cut);
}

// Prices and stock are figures: they line up on the right of their cells; texts stay on the left.
TEST_F(ProductFormTest, TheListShowsFiguresRightAligned) {
    addProduct(dm, "000001", "볼펜", 1000, 500, "I", "I");
    TProduct_f f;
    f.show();
    const ui::GridData& g = f.prGrid1->data();
    // The loop asks the model about row 0, so the list needs at least one row.
    ASSERT_GT(g.recordCount(), 0);
    int figures = 0;
    for (int c = 0; c < g.columnCount(); ++c) {
        if (!g.column(c).visible) continue;
        const auto a = f.prGrid1->model()
                           ->data(f.prGrid1->model()->index(0, c), Qt::TextAlignmentRole)
                           .value<Qt::Alignment>();
        // The model may add a vertical flag to the alignment, so only the horizontal part is
        // compared.
        const Qt::Alignment want = g.column(c).numeric ? Qt::AlignRight : Qt::AlignLeft;
        EXPECT_EQ(a & Qt::AlignHorizontal_Mask, want) << g.column(c).caption.toStdString();
        figures += g.column(c).numeric;
    }
    // Without this the test would also pass on a list that marks no visible column as numeric.
    EXPECT_GE(figures, 3);
}

// The list and the form show one product alike: after the list is read again (모두, a search),
// a product shown read-only is shown as now stored, whatever changed it meanwhile (the bulk
// edit, an import, another user). The list shows 적정재고량 with the quantity decimals, as the
// form does: 7.50 is never shown as 8.
TEST_F(ProductFormTest, TheFormShowsTheProperStockAsTheListAfterTheListIsReadAgain) {
    // Two decimals for quantities and none for prices, stored before the main window that supplies
    // the list's formats is made.
    exec({"update myinfo set ki_sosu_su = '2', ki_sosu_dan = '0'"});
    const int pen = addProduct(dm, "000001", "볼펜");
    exec({QStringLiteral("update product set pr_su = 40, pr_nowsu = 40, pr_safesu = 7.5 "
                         "where pr_no = %1")
              .arg(pen)});
    Tmain_f main;  // the number formats of the list
    TProduct_f f;
    f.show();
    f.rdo_inout->click();
    show(f, pen);
    const ui::GridData& g = f.prGrid1->data();
    EXPECT_EQ(g.displayText(f.recordOfNo(pen), f.colSafesu), "7.50");
    EXPECT_EQ(f.edt_safesu->text(), "7.50");
    // Two ways to have the list read again, the button for all products and a search by name. The
    // form has to follow the stored row after either.
    const struct {
        const char* how;
        std::function<void()> readAgain;
    } ways[] = {
        {"모두", [&] { f.btn_all->click(); }},
        {"찾기",
         [&] {
             f.edt_find->setText(QStringLiteral("볼펜"));
             f.btn_find->click();
         }},
    };
    // Grows by 8 on each pass, giving 10 and then 18. Each value differs from the one shown
    // before, so a form that was not refreshed is caught; both are whole numbers, so the expected
    // text is the number with .00 added.
    double safe = 2;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Changed elsewhere, as the bulk edit writes it.
        safe += 8;
        // Goes through the bulk edit's own load and save while the form keeps showing the product,
        // so the form's copy is out of date until the list is read again.
        std::vector<bulkedit::ProductRow> rows = bulkedit::loadProducts(dm, QString(), nullptr);
        ASSERT_EQ(rows.size(), 1u);
        rows[0].pr_safesu = safe;
        bulkedit::saveProducts(dm, rows, nullptr);
        way.readAgain();
        // Looked up again because a record position found before the list was reread need not hold
        // afterwards.
        const int rec = f.recordOfNo(pen);
        ASSERT_GE(rec, 0);
        EXPECT_EQ(f.prGrid1->currentRecord(), rec);
        EXPECT_EQ(g.displayText(rec, f.colNowsu), "40.00");
        EXPECT_EQ(g.displayText(rec, f.colSafesu), QString::number(safe) + ".00");
        EXPECT_EQ(f.edt_safesu->text(), QString::number(safe) + ".00");
        EXPECT_EQ(f.mode(), Mode::Selected);
        // Its next edit saves without a false refusal: the form holds it as stored.
        f.ac_edtExecute();
        // The memo gets the name of the way under test, so each pass saves a real change and the
        // stored memo tells which pass wrote it. The first pass leaves "10|모두".
        f.edt_memo->setText(way.how);
        f.ac_savExecute();
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
        EXPECT_EQ(row(pen, "pr_safesu, pr_memo"), QString::number(safe) + "|" + way.how);
    }
}

TEST_F(ProductFormTest, AMistypedNumberStopsTheSaveAndAnEmptyBoxReadsZero) {
    TProduct_f f;
    f.show();
    f.ac_newExecute();
    f.edt_pummyung->setText(QStringLiteral("볼펜"));
    f.ced_inprice->setText("12a");
    f.ac_savExecute();
    // Only the start of the message is compared, as more text may follow the general sentence.
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("숫자를 올바르게 입력하십시오.")))
        << recorder.last().toStdString();
    EXPECT_EQ(scalar("select count(*) from product"), "0");
    EXPECT_EQ(f.mode(), Mode::New);
    // The refused save left the window in entry mode with its contents, so only the number boxes
    // are corrected here. A box holding just a blank counts as empty too and is stored as 0.
    f.ced_inprice->setText("");
    f.edt_safesu->setText(" ");
    f.ac_savExecute();
    EXPECT_EQ(scalar("select count(*) from product where pr_inprice = 0 and pr_safesu = 0"), "1");
}

// A minus 기초재고량 is saved only when the clerk says so: No keeps the entry and saves nothing,
// Yes saves it, on a new product as on an edited one.
TEST_F(ProductFormTest, AMinusOpeningStockIsAskedBeforeItIsSaved) {
    TProduct_f f;
    f.show();
    QTest::mouseClick(f.ac_new, Qt::LeftButton);
    f.edt_pummyung->setText(QStringLiteral("합판"));
    // The box is selected whole before typing, so "-5" replaces what it held instead of being
    // added to it.
    f.edt_su->setFocus();
    f.edt_su->selectAll();
    QTest::keyClicks(f.edt_su, "-5");
    recorder.answers = {ui::Answer::No};
    QTest::mouseClick(f.ac_sav, Qt::LeftButton);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("기초재고량이 마이너스(-) 값입니다.")))
        << recorder.last().toStdString();
    EXPECT_EQ(scalar("select count(*) from product"), "0");
    EXPECT_EQ(f.mode(), Mode::New);
    // After No the stock box has the focus, ready for the figure to be corrected.
    EXPECT_EQ(f.focusWidget(), f.edt_su);

    // The entry is unchanged, so a second click on save asks again and this time stores the same
    // -5.
    recorder.answers = {ui::Answer::Yes};
    QTest::mouseClick(f.ac_sav, Qt::LeftButton);
    EXPECT_EQ(scalar("select pr_su from product where pr_pummyung = '합판'").toDouble(), -5);

    // A plain figure saves unasked; a minus typed over it in 수정 is asked again.
    recorder.messages.clear();
    QTest::mouseClick(f.ac_edt, Qt::LeftButton);
    f.edt_su->setDecimalValue(money::Decimal3::fromDouble(3));
    QTest::mouseClick(f.ac_sav, Qt::LeftButton);
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select pr_su from product where pr_pummyung = '합판'").toDouble(), 3);
    QTest::mouseClick(f.ac_edt, Qt::LeftButton);
    f.edt_su->setDecimalValue(money::Decimal3::fromDouble(-2));
    recorder.answers = {ui::Answer::No};
    QTest::mouseClick(f.ac_sav, Qt::LeftButton);
    EXPECT_EQ(recorder.messages.size(), 1);
    // The refused -2 has not reached the table: the 3 from the previous save is still there.
    EXPECT_EQ(scalar("select pr_su from product where pr_pummyung = '합판'").toDouble(), 3);
}

TEST_F(ProductFormTest, CopyRegistrationKeepsEverythingButTheCode) {
    const int pen = addProduct(dm, "000001", "볼펜");
    // The group, size and memo are filled so that the copy has values to lose; with empty columns
    // the comparison at the end would prove little.
    exec({"insert into pr_bunryu (pb_code, pb_name) values ('0001', '문구')",
          QStringLiteral("update product set pr_pb_no = (select max(pb_no) from pr_bunryu), "
                         "pr_gukuk = '0.5mm', pr_memo = 'm' where pr_no = %1")
              .arg(pen)});
    TProduct_f f;
    f.show();
    show(f, pen);
    EXPECT_EQ(f.edt_bunryu->text(), QStringLiteral("문구"));
    // Starts a new entry from the product shown. Only the code differs: 000001 is taken, so 000002
    // is proposed.
    f.ac_dannewExecute();
    EXPECT_EQ(f.edt_code->text(), "000002");
    f.ac_savExecute();
    ASSERT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    // The copy has its own number, so it was inserted as a second product and did not overwrite
    // the first.
    EXPECT_NE(f.no, pen);
    EXPECT_EQ(row(f.no, "pr_pummyung, pr_gukuk, pr_memo, pr_outprice_f, pr_pb_no"),
              row(pen, "pr_pummyung, pr_gukuk, pr_memo, pr_outprice_f, pr_pb_no"));
}

// Rights are taken away one after another and stay away, so each later step runs with all the
// earlier ones missing too. Each refusal is known by its own message, and the table is checked at
// the end.
TEST_F(ProductFormTest, RightsAreCheckedBeforeAnythingIsWritten) {
    const int pen = addProduct(dm, "000001", "볼펜");
    TProduct_f f;
    f.show();
    TProgramState& st = programState();
    st.permission_ins = "N";
    f.ac_newExecute();
    f.edt_pummyung->setText("x");
    f.ac_savExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("입력 권한이 없습니다."));
    st.permission_edit = "N";
    show(f, pen);
    f.btn_inoutClick();
    EXPECT_EQ(recorder.last(), QStringLiteral("수정 권한이 없습니다."));
    EXPECT_EQ(row(pen, "pr_inout"), "I");
    // Deleting has its own wording, though just the insert and edit rights have been withdrawn at
    // this point.
    f.ac_delExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("삭제 권한이 없습니다."));
    f.ac_ProductMergeExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("수정 권한이 없습니다."));
    st.permission_report = "N";
    f.ac_printExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("출력 권한이 없습니다."));
    // One product means that the refused entry was not inserted and that the refused delete
    // removed nothing.
    EXPECT_EQ(scalar("select count(*) from product"), "1");
}

TEST_F(ProductFormTest, OnSaleToggleAsksAndRelists) {
    const int pen = addProduct(dm, "000001", "볼펜");
    TProduct_f f;
    f.show();
    f.btn_inoutClick();  // nothing loaded yet: nothing happens
    EXPECT_TRUE(recorder.messages.isEmpty());
    show(f, pen);
    // A single No is queued and the first click uses it up. The second click finds the queue empty
    // and is answered yes, which is why only that one changes the row.
    recorder.answers = {ui::Answer::No};
    f.btn_inoutClick();
    EXPECT_EQ(row(pen, "pr_inout"), "I");
    f.btn_inoutClick();
    EXPECT_EQ(row(pen, "pr_inout"), "O");
    EXPECT_EQ(f.recordOfNo(pen), -1);  // the view 판매 no longer lists it
}

TEST_F(ProductFormTest, AnOnSaleToggleTheFileRefusesIsSaid) {
    const int pen = addProduct(dm, "000001", "볼펜");
    // The trigger objects only when pr_inout itself changes, so the refusal is tied to the toggle
    // and other updates of the product still pass.
    exec({"create exception no_inout 'refused'",
          "create trigger product_keep_inout for product before update as begin if "
          "(new.pr_inout <> old.pr_inout) then exception no_inout; end"});
    TProduct_f f;
    f.show();
    show(f, pen);
    f.btn_inoutClick();  // the question is answered yes
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error)
        << recorder.last().toStdString();
    // The engine's own text is kept in the details of the error message, where it can still be
    // read.
    EXPECT_TRUE(recorder.messages.last().details.contains(QStringLiteral("refused")));
    EXPECT_EQ(row(pen, "pr_inout"), "I");
}

// Which question is asked depends on the lines that use the product. An estimate line alone still
// gives the plain question; a goods line opens the delete dialog instead.
TEST_F(ProductFormTest, DeleteAskedPlainlyWithoutGoodsLinesAndThroughTheDialogWithThem) {
    const int plain = addProduct(dm, "000001", "볼펜");
    const int used = addProduct(dm, "000002", "연필");
    addEstimateLine(dm, plain);
    const int cu = addCustomer(dm, "C1", "A");
    addGoodsLine(dm, "2026-01-01", cu, used, "A", 1, 100);
    TProduct_f f;
    f.show();
    show(f, plain);
    f.ac_delExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("'볼펜' 품목을 삭제하시겠습니까?"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from product where pr_no = %1").arg(plain)),
              "0");
    // The estimate line went together with its product.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from es_detail where ed_pr_no = %1").arg(plain)),
        "0");

    bool asked = false;
    // Runs in place of the modal dialog. It acts only on the delete dialog, checks that this was
    // opened for the right product and presses its product delete; the flag proves that it was
    // opened at all.
    recorder.onModal = [&](QDialog* d) {
        auto* m = qobject_cast<TProductDeleteMSG_f*>(d);
        if (!m) return 0;
        asked = true;
        EXPECT_EQ(m->no, used);
        m->ac_productExecute();
        return 1;
    };
    show(f, used);
    // Counted just before the delete, so that a plain question appearing besides the dialog would
    // show as one message more.
    const int messages = recorder.messages.size();
    f.ac_delExecute();
    EXPECT_TRUE(asked);
    EXPECT_EQ(recorder.messages.size(), messages);  // no plain confirmation
    EXPECT_EQ(f.recordOfNo(used), -1);
    // The goods line outlives its product: it stays in the table with its product number set to 0.
    EXPECT_EQ(scalar("select count(*) from maechul where ch_pr_no = 0"), "1");
}

TEST_F(ProductFormTest, GroupFinderWritesOnlyForTheProductTag) {
    exec({"insert into pr_bunryu (pb_code, pb_name) values ('0001', 'Office 문구')",
          "insert into pr_bunryu (pb_code, pb_name) values ('0002', '식품')"});
    TProduct_f f;
    f.show();
    f.ac_newExecute();
    // The finder is worked from inside the handler, as a clerk would while it is open: shown,
    // checked for its single match out of two groups, and made to hand over its choice.
    recorder.onModal = [&](QDialog* d) {
        auto* finder = qobject_cast<TProductGroupFind_f*>(d);
        if (!finder) return 0;
        finder->show();
        EXPECT_EQ(finder->pfGrid1->data().recordCount(), 1);  // "office" in any letter case
        finder->ChooseProductGroup();
        return 1;
    };
    f.openGroupFinder(QStringLiteral("office"));
    EXPECT_EQ(f.edt_bunryu->text(), QStringLiteral("Office 문구"));
    EXPECT_GT(f.PbNo, 0);

    // The form's group is emptied first, so a pick that wrongly arrived from the second finder
    // would be seen.
    f.ac_BunryuClearExecute();
    // With frm naming another window, the same choice must leave the product form alone, even
    // though that form is still open.
    programState().frm = "Deal";
    TProductGroupFind_f other;
    other.show();
    other.ChooseProductGroup();
    EXPECT_EQ(f.PbNo, 0);
    EXPECT_EQ(f.edt_bunryu->text(), QString());
}

TEST_F(ProductFormTest, ADoubleClickOnTheGroupFindersChoiceHandsTheGroupOnce) {
    exec({"insert into pr_bunryu (pb_code, pb_name) values ('0001', '문구')"});
    // Takes the place of a window that wants a group and only counts how often one is handed to
    // it.
    struct Taker : ProductGroupTarget {
        int picks = 0;
        void applyProductGroup(const ProductGroupPick&) override { ++picks; }
    } taker;
    // The finder looks for its taker by the name in frm, so the target is registered under the
    // same name that frm is given next.
    productgrouplookup::registerTarget(QStringLiteral("GroupTaker"), &taker);
    programState().frm = QStringLiteral("GroupTaker");
    TProductGroupFind_f finder;
    finder.show();
    finder.btn_allClick();
    // The first press and release choose; the second press comes as a double click.
    QTest::mouseClick(finder.btn_choice, Qt::LeftButton);
    QTest::mouseDClick(finder.btn_choice, Qt::LeftButton);
    QTest::mouseRelease(finder.btn_choice, Qt::LeftButton);
    // Lets work that the clicks left in the event queue run first, so that a late second pick
    // would still be counted.
    QCoreApplication::processEvents();
    // The registry was given a pointer to a local object, so the entry is removed before that
    // object goes away.
    productgrouplookup::unregisterTarget(QStringLiteral("GroupTaker"), &taker);
    programState().frm.clear();
    EXPECT_EQ(taker.picks, 1);
}

TEST_F(ProductFormTest, GroupFormSavesRefusesDuplicatesAndKeepsSaveOffWhenIdle) {
    TProductGroup_f g;
    g.show();
    EXPECT_FALSE(g.ac_sav->isEnabled());
    g.ac_newExecute();
    EXPECT_EQ(g.edt_code->text(), "0001");
    g.edt_name->setText(QStringLiteral("문구"));
    g.ac_savExecute();
    ASSERT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    // After the save the window holds the number the database gave the new row.
    EXPECT_EQ(g.no, scalar("select max(pb_no) from pr_bunryu").toInt());
    EXPECT_FALSE(g.ac_sav->isEnabled());
    g.ac_newExecute();
    // The proposed code is replaced by one already in use, which must be refused without adding a
    // row.
    g.edt_code->setText("0001");
    g.edt_name->setText(QStringLiteral("둘째"));
    g.ac_savExecute();
    EXPECT_EQ(recorder.last(),
              QStringLiteral("코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오."));
    EXPECT_EQ(scalar("select count(*) from pr_bunryu"), "1");
}

TEST_F(ProductFormTest, AGroupDeleteTheFileRefusesIsSaidAndKeepsItsRow) {
    // The trigger refuses every delete from the group table, so the window meets a database error
    // after its question was answered yes.
    exec({"insert into pr_bunryu (pb_code, pb_name) values ('0001', '문구')",
          "create exception no_group_delete 'refused'",
          "create trigger pr_bunryu_keep for pr_bunryu before delete as begin exception "
          "no_group_delete; end"});
    TProductGroup_f g;
    g.show();
    // The list has to be filled before a row can be clicked; the click on row 0 then sets the
    // number that the delete works on.
    g.List_All();
    g.pbGrid1CellClick(0);
    ASSERT_GT(g.no, 0);
    g.ac_delExecute();  // the question is answered yes
    // Said in Korean; the engine's own text goes to the details only.
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
    EXPECT_FALSE(recorder.last().contains(QStringLiteral("refused")));
    EXPECT_TRUE(recorder.messages.last().details.contains(QStringLiteral("refused")));
    EXPECT_EQ(g.pbGrid1->data().recordCount(), 1);
    EXPECT_EQ(scalar("select count(*) from pr_bunryu"), "1");
}

TEST_F(ProductFormTest, MergeDialogRefusesBadSidesAndMergesChosenOnes) {
    const int gone = addProduct(dm, "OLD1", "옛 품목");
    const int kept = addProduct(dm, "NEW1", "새 품목");
    const int cu = addCustomer(dm, "C1", "A");
    addGoodsLine(dm, "2026-01-01", cu, gone, "A", 1, 100, "I", "옛 품목", "OLD1");
    TProductMerge_f m;
    m.show();
    m.ac_rightExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("병합될 품목들을 선택한뒤 작업을 진행하시오."));
    // The numbers are set directly, without a finder. The same product on both sides would be
    // merged into itself and deleted, so it has to be refused before anything is asked.
    m.NoDelete = gone;
    m.NoRemain = gone;
    m.ac_rightExecute();
    EXPECT_EQ(recorder.last(),
              QStringLiteral(
                  "병합되어 삭제될 품목과 남겨질 품목이 같습니다. 서로 다른 품목을 선택하시오."));
    m.NoRemain = kept;
    m.edt_rcode->setText("TYPED");  // a code typed over never reaches the lines
    m.ac_rightExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("선택한 품목으로 병합을 진행 하시겠습니까?"));
    // Number and code of the goods line are read as one string: the number of the kept product
    // followed directly by NEW1. The code is therefore the stored one, not the TYPED left in the
    // box.
    EXPECT_EQ(scalar(QStringLiteral("select ch_pr_no || ch_pr_code from maechul")),
              QString::number(kept) + "NEW1");
    // Both sides are emptied after the merge, so pressing the button again cannot repeat it with a
    // product that is gone.
    EXPECT_EQ(m.NoDelete, 0);
    EXPECT_EQ(m.edt_rcode->text(), QString());
}

// A side is picked as the product is stored, whatever the search list showed; a product deleted
// since the search listed it is told and leaves the side empty.
TEST_F(ProductFormTest, AMergeSideShowsTheProductAsStoredAndAGoneOneIsTold) {
    const int p = addProduct(dm, "P1", "사과");
    exec({QStringLiteral("update product set pr_gukuk = '10kg', pr_danwi = '상자' where pr_no = %1")
              .arg(p)});
    TProductMerge_f m;
    // Code and name in the pick are deliberately out of date. The dialog goes by the number alone
    // and reads the rest from the table, so P1 and 사과 appear. It need not be shown, as its targets
    // are there once it is made.
    productlookup::target("ProductMergeD")->applyProduct({p, "OLD", "옛 이름"});
    EXPECT_EQ(m.NoDelete, p);
    EXPECT_EQ(QStringList({m.edt_dcode->text(), m.edt_dpummyung->text(), m.edt_dgukuk->text(),
                           m.edt_ddanwi->text()}),
              QStringList({"P1", "사과", "10kg", "상자"}));
    EXPECT_EQ(m.loadedDelete().no, p);
    EXPECT_TRUE(recorder.messages.isEmpty());

    // No product has this number, so there is nothing to read; the name in the message can come
    // only from the pick.
    productlookup::target("ProductMergeR")->applyProduct({p + 1000, "X9", "유령"});
    EXPECT_EQ(recorder.last(),
              QStringLiteral("다른 사용자가 품목 '유령'을 삭제하였습니다.\n병합하지 않았습니다."));
    EXPECT_EQ(m.NoRemain, 0);
    EXPECT_EQ(m.edt_rpummyung->text(), QString());
    EXPECT_EQ(m.NoDelete, p);  // the other side stays
}

// Both merge dialogs: a hurried clerk types over a picked side's name box to search again and
// clicks 병합 without picking; the side no longer shows its record, so nothing is merged and a
// pick is asked for. Picked again, two clicks on 병합 before any event is handled merge once
// (the second used to start a merge inside the first and crash on its progress window).
TEST_F(ProductFormTest, MergeSidesTypedOverAreLetGoAndADoubleClickMergesOnce) {
    const int gone = addProduct(dm, "OLD1", "옛 품목"), kept = addProduct(dm, "NEW1", "새 품목");
    // Inserts one employee and returns the number the database gave it, which is what the merge
    // dialog works with.
    auto employee = [this](const char* code, const char* name) {
        exec({QStringLiteral("insert into damdang (da_code, da_name, da_belong, da_type, da_inout, "
                             "da_permission) values ('%1', '%2', 'P', 'U', 'I', 'Y')")
                  .arg(code, name)});
        return scalar(QStringLiteral("select da_no from damdang where da_code = '%1'").arg(code))
            .toInt();
    };
    const int eGone = employee("e1", "갑"), eKept = employee("e2", "을");
    // What differs between the two dialogs, so that one loop tests both. Side 0 is the record to
    // be deleted and side 1 the one that stays. The last text is the single message a finished
    // merge leaves: the answered question for products, the closing notice for employees.
    const struct {
        const char* what;
        std::function<MergeWindow*()> make;
        std::function<void(int side, int no)> pick;
        QString nameBox, countSql, notPicked, done;
        int gone, kept;
    } windows[] = {
        {"products", [] { return new TProductMerge_f; },
         [](int side, int no) {
             productlookup::target(side == 0 ? "ProductMergeD" : "ProductMergeR")
                 ->applyProduct({no, "", ""});
         },
         "edt_dpummyung", "select count(*) from product",
         "병합될 품목들을 선택한뒤 작업을 진행하시오.", "선택한 품목으로 병합을 진행 하시겠습니까?",
         gone, kept},
        {"employees", [] { return new TEmployeeMerge_f; },
         [](int side, int no) {
             employeelookup::target(side == 0 ? "EmployeeMergeD" : "EmployeeMergeR")
                 ->applyEmployee({no, "", "", "", ""});
         },
         "edt_dname", "select count(*) from damdang", "병합될 사원들을 선택한뒤 작업을 진행하시오.",
         "사원 병합을 완료 하였습니다.", eGone, eKept},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        std::unique_ptr<MergeWindow> m(w.make());
        m->show();
        w.pick(0, w.gone);
        w.pick(1, w.kept);
        auto* box = m->findChild<QLineEdit*>(w.nameBox);
        ASSERT_TRUE(box);
        const QString before = scalar(w.countSql);
        box->setFocus();
        // One typed letter is enough to let the side go: its number falls back to 0 though the box
        // still holds most of the old name.
        QTest::keyClicks(box, "x");
        EXPECT_EQ(m->NoDelete, 0);
        recorder.messages.clear();
        m->ac_right->click();
        EXPECT_EQ(recorder.last(), w.notPicked);
        EXPECT_EQ(scalar(w.countSql), before);

        // Only the side typed over is picked again; the other still holds its first pick.
        w.pick(0, w.gone);
        recorder.messages.clear();
        // The events are posted, not sent, so both clicks already wait in the queue when the first
        // is handled. QTest::mouseClick would finish the first click before the second began, and
        // the case would not arise.
        for (int i = 0; i < 2; ++i) {
            const QPointF at = QRectF(m->ac_right->rect()).center();
            for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    m->ac_right,
                    new QMouseEvent(t, at, m->ac_right->mapToGlobal(at), Qt::LeftButton,
                                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                    Qt::NoModifier));
        }
        QCoreApplication::processEvents();
        // Exactly one record fewer, for products 2 down to 1: the first click merged and the
        // second did nothing.
        EXPECT_EQ(scalar(w.countSql).toInt(), before.toInt() - 1);
        QStringList texts;
        for (const auto& e : recorder.messages) texts << e.text;
        // the second click, queued while the merge ran, is dropped rather than told
        EXPECT_EQ(texts, QStringList{w.done});
    }
}

// A loaded product and the filled merge dialog; with QUORVAN_SCREENSHOTS set they are written
// there as PNG files to be looked at.
TEST_F(ProductFormTest, LoadedProductAndFilledMergeDialog) {
    exec({"insert into pr_bunryu (pb_code, pb_name) values ('0001', '필기구')"});
    const int pen = addProduct(dm, "000001", "모나미 볼펜 153", 300, 180);
    addProduct(dm, "000002", "연필 HB", 500, 250, "I", "O");
    addProduct(dm, "000003", "지우개(중단)", 400, 200, "O");
    exec({QStringLiteral("update product set pr_pb_no = (select max(pb_no) from pr_bunryu), "
                         "pr_gukuk = '0.7mm 흑색', pr_memo = '똠방각하 뷁 납품용', pr_su = 120, "
                         "pr_safesu = 50 where pr_no = %1")
              .arg(pen)});
    const int cu = addCustomer(dm, "C1", "A");
    // Sells 150 against an opening stock of 120, so that the list has a negative current stock to
    // show.
    addGoodsLine(dm, "2026-01-01", cu, pen, "A", 150, 300);
    TProduct_f f;
    f.resize(1280, 720);
    f.show();
    show(f, pen);
    EXPECT_EQ(f.edt_bunryu->text(), QStringLiteral("필기구"));
    EXPECT_EQ(f.edt_memo->text(), QStringLiteral("똠방각하 뷁 납품용"));
    const ui::GridData& g = f.prGrid1->data();
    EXPECT_EQ(g.number(f.recordOfNo(pen), f.colNowsu), -30);  // 120 - 150, drawn in red
    // The list as it would be printed, checked on its first page for the title, the loaded product
    // with its group, and the words for the two ways of reckoning tax.
    const QStringList texts = f.listDocument().pages[0].texts();
    for (const char* t : {"품목관리", "모나미 볼펜 153", "필기구", "포함", "별도"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;

    TProductMerge_f m;
    // The sides are filled by hand because this dialog is only to be looked at; no merge is
    // started from it.
    m.NoDelete = pen;
    m.edt_dcode->setText("000001");
    m.edt_dpummyung->setText(QStringLiteral("모나미 볼펜 153"));
    m.edt_dgukuk->setText(QStringLiteral("0.7mm 흑색"));
    m.edt_ddanwi->setText("EA");
    m.edt_rcode->setText("000002");
    m.edt_rpummyung->setText(QStringLiteral("연필 HB"));
    m.edt_rdanwi->setText("EA");
    m.show();
    // An unset variable reads as an empty string, so an ordinary run writes no pictures.
    const QString dir = qEnvironmentVariable("QUORVAN_SCREENSHOTS");
    if (!dir.isEmpty()) {
        f.grab().save(dir + "/prod-form.png");
        m.grab().save(dir + "/prod-merge.png");
    }
}

}  // namespace
