// The master windows save an edit only as its record was loaded: a field another user changed
// since is named in the refusal, the typing stays in the form, and one answer shows the record
// as stored. The other user's change is committed on its own transaction, as a second
// computer's would be.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "common/data/SettingsRow.h"
#include "common/program/ProgramState.h"
#include "masterdata/Customer.h"
#include "masterdata/CustomerNameEdit.h"
#include "masterdata/Product.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

using masterentry::Mode;
using namespace testsupport;

// Finds a child widget by object name and type. A wrong name or a wrong type both give null, and
// the expectation then prints the name, which a bare crash at the caller's arrow would not.
template <class T>
T* control(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Each test starts from one customer, code 000001, whose database number is kept in cuNo. Tests
// without a where clause on customer rely on that row being the only one until they add another.
class MasterEditTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // The insert leaves out cu_no, cu_fax, cu_tel2 and cu_memo; the tests below count on those
        // texts being empty at the start. The sort order is set before the settings row is
        // reopened below, not after.
        exec({"update myinfo set ki_orderby = '코드순'",
              "insert into customer (cu_code, cu_nick, cu_name, cu_daepyo, cu_tel1, cu_gubun, "
              "cu_class, cu_tax, cu_won, cu_nowwon, cu_inout) values ('000001', '김&이 유통', "
              "'김&이', '김대표', '02-111', 'O', 'A', 'I', 0, 0, 'I')"});
        settingsrow::reopen(dm);
        // The number is assigned on insert, so it is read back instead of being assumed to be 1.
        cuNo = scalar("select cu_no from customer").toInt();
    }
    // The window is a local of the test body and is already gone here. programState() is shared by
    // the tests, so frm is emptied before the base class takes its own setup down.
    void TearDown() override {
        programState().frm.clear();
        DataTest::TearDown();
    }
    int cuNo = 0;
};

TEST_F(MasterEditTest, TheCustomerWindowRefusesAFieldAnotherUserChangedAndKeepsTheTyping) {
    Tcustomer_f f;
    f.show();
    // The grid works with record positions, so the customer's number is turned into one first. The
    // assertion stops the test if nothing was selected, as the edit button would then have no
    // record to open.
    f.cuGrid1CellClick(f.recordOfNo(cuNo));
    ASSERT_EQ(f.mode(), Mode::Selected);
    control<QPushButton>(f, "ac_edt")->click();
    // The order matters: the edit begins while the stored record is still 김대표/02-111, and only
    // then does the other transaction change the name. Form and table now differ in two fields,
    // one changed by each user.
    control<QLineEdit>(f, "edt_tel1")->setText(QStringLiteral("02-999"));
    // Another user saves the customer's 대표자명 meanwhile.
    exec({"update customer set cu_daepyo = '이대표' where cu_code = '000001'"});

    // Answers are queued before the click, because the question is asked and answered inside it.
    recorder.answers = {ui::Answer::No};  // keep the typing
    control<QPushButton>(f, "ac_sav")->click();
    // One message only: the refusal and the question whether to reload come in the same box.
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Confirmation);
    EXPECT_TRUE(recorder.last().startsWith(
        QStringLiteral("다른 사용자가 거래처 '김&이 유통'의 대표자명을 바꾸었습니다.")))
        << recorder.last().toStdString();
    EXPECT_EQ(f.mode(), Mode::Editing);
    EXPECT_EQ(control<QLineEdit>(f, "edt_tel1")->text(), QStringLiteral("02-999"));
    // The form still shows the old name and not the other user's. Answering No must not take over
    // the stored record as the new base of comparison, or the next save would quietly put 김대표
    // back.
    EXPECT_EQ(control<QLineEdit>(f, "edt_daepyo")->text(), QStringLiteral("김대표"));
    // The phone is not written either, although nobody else touched it: a save is refused as a
    // whole, not field by field.
    EXPECT_EQ(scalar("select cu_daepyo || '/' || cu_tel1 from customer"), "이대표/02-111");

    // Asked again, Yes: the record as stored, read-only; then an edit of it saves.
    recorder.answers = {ui::Answer::Yes};
    // The second click asks again without any new change in the table, which shows that the first
    // refusal left the comparison as it was.
    control<QPushButton>(f, "ac_sav")->click();
    EXPECT_EQ(f.mode(), Mode::Selected);
    EXPECT_EQ(control<QLineEdit>(f, "edt_daepyo")->text(), QStringLiteral("이대표"));
    // Yes throws the typing away: 02-999 gives way to the stored 02-111, so the phone has to be
    // typed again below.
    EXPECT_EQ(control<QLineEdit>(f, "edt_tel1")->text(), QStringLiteral("02-111"));
    // The recorder keeps earlier messages. Without clearing them the emptiness check after the
    // next save would see the two refusals.
    recorder.messages.clear();
    control<QPushButton>(f, "ac_edt")->click();
    control<QLineEdit>(f, "edt_tel1")->setText(QStringLiteral("02-999"));
    control<QPushButton>(f, "ac_sav")->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select cu_daepyo || '/' || cu_tel1 from customer"), "이대표/02-999");

    // Saved, the panel's record is as it wrote it: a second edit needs no reload, a deal's
    // move of the balance refuses nothing, and another user's later change is still caught.
    exec({"update customer set cu_nowwon = cu_nowwon + 5000 where cu_code = '000001'"});
    control<QPushButton>(f, "ac_edt")->click();
    control<QLineEdit>(f, "edt_fax")->setText(QStringLiteral("02-000"));
    control<QPushButton>(f, "ac_sav")->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select cu_fax from customer"), "02-000");
    // The fax was last written by this very window, as 02-000. Changing it to 031 shows that the
    // comparison uses the values of the last save and not those of the first load.
    exec({"update customer set cu_fax = '031' where cu_code = '000001'"});
    control<QPushButton>(f, "ac_edt")->click();
    // Only the memo is typed, so the refusal below comes from a field this user did not edit.
    control<QLineEdit>(f, "edt_memo")->setText(QStringLiteral("메모"));
    recorder.answers = {ui::Answer::No};
    control<QPushButton>(f, "ac_sav")->click();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("팩스를 바꾸었습니다")))
        << recorder.last().toStdString();
    // In SQL a null joined to text gives null, so the memo is wrapped in coalesce. The result
    // "031/" means the other user's fax stayed and the memo was not written.
    EXPECT_EQ(scalar("select cu_fax || '/' || coalesce(cu_memo, '') from customer"), "031/");
}

// A record just registered is edited as it was saved, and compared from then on.
TEST_F(MasterEditTest, ACustomerJustRegisteredIsEditedAsSaved) {
    Tcustomer_f f;
    f.show();
    control<QPushButton>(f, "ac_new")->click();
    control<QLineEdit>(f, "edt_nick")->setText(QStringLiteral("새거래처"));
    control<QLineEdit>(f, "edt_name")->setText(QStringLiteral("새상호"));
    control<QPushButton>(f, "ac_sav")->click();
    ASSERT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    // There is no click in the grid between registering and editing: the window must hold the new
    // record, with its key, as the current one.
    control<QPushButton>(f, "ac_edt")->click();
    control<QLineEdit>(f, "edt_tel1")->setText(QStringLiteral("02-123"));
    control<QPushButton>(f, "ac_sav")->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select cu_tel1 from customer where cu_nick = '새거래처'"), "02-123");
    // 전화2 was left blank at registration. The change from blank to 031 must count as a change like
    // one between two filled values.
    exec({"update customer set cu_tel2 = '031' where cu_nick = '새거래처'"});
    control<QPushButton>(f, "ac_edt")->click();
    control<QLineEdit>(f, "edt_tel1")->setText(QStringLiteral("02-456"));
    recorder.answers = {ui::Answer::No};
    control<QPushButton>(f, "ac_sav")->click();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("'새거래처'의 전화2를 바꾸었습니다")))
        << recorder.last().toStdString();
}

// A deleted record cannot be reloaded, so no answer is queued here. The window reports it, stays
// in edit mode with the typing, and must not turn the save into an insert.
TEST_F(MasterEditTest, ACustomerDeletedMeanwhileIsSaidAndNothingComesBack) {
    Tcustomer_f f;
    f.show();
    f.cuGrid1CellClick(f.recordOfNo(cuNo));
    control<QPushButton>(f, "ac_edt")->click();
    control<QLineEdit>(f, "edt_tel1")->setText(QStringLiteral("02-999"));
    exec({"delete from customer"});
    control<QPushButton>(f, "ac_sav")->click();
    EXPECT_EQ(recorder.last(),
              QStringLiteral("다른 사용자가 거래처 '김&이 유통'을 삭제하였습니다.\n입력하신 내용은 "
                             "저장하지 않았습니다."));
    EXPECT_EQ(f.mode(), Mode::Editing);
    EXPECT_EQ(control<QLineEdit>(f, "edt_tel1")->text(), QStringLiteral("02-999"));
    EXPECT_EQ(scalar("select count(*) from customer"), "0");
}

TEST_F(MasterEditTest, TheProductWindowKeepsAnotherUsersSalePrice) {
    // The product starts at a sale price of 25000, and the memo is empty until this test saves
    // one.
    const int prNo = addProduct(dm, "000001", "사과", 25000);
    TProduct_f f;
    f.show();
    f.prGrid1CellClick(f.recordOfNo(prNo));
    control<QPushButton>(f, "ac_edt")->click();
    control<QLineEdit>(f, "edt_memo")->setText(QStringLiteral("B의 메모"));
    exec({"update product set pr_outprice = 26000"});
    recorder.answers = {ui::Answer::No};
    control<QPushButton>(f, "ac_sav")->click();
    EXPECT_TRUE(recorder.last().startsWith(
        QStringLiteral("다른 사용자가 품목 '사과'의 출고가A를 바꾸었습니다.")))
        << recorder.last().toStdString();
    EXPECT_EQ(f.mode(), Mode::Editing);
    EXPECT_EQ(control<QLineEdit>(f, "edt_memo")->text(), QStringLiteral("B의 메모"));
    // The cast drops the decimals, so the comparison does not depend on how the price column is
    // formatted as text. 26000 with nothing after the slash means the other price stands and the
    // memo was refused.
    EXPECT_EQ(scalar("select cast(pr_outprice as integer) || '/' || coalesce(pr_memo, '') from "
                     "product"),
              "26000/");
    // A sale's move of the stock refuses nothing.
    recorder.answers = {ui::Answer::Yes};
    // Yes reloads the product with the price 26000. The stock is moved after that, so it is the
    // only difference from the loaded record when the next edit is saved.
    control<QPushButton>(f, "ac_sav")->click();
    exec({"update product set pr_nowsu = pr_nowsu - 3"});
    recorder.messages.clear();
    control<QPushButton>(f, "ac_edt")->click();
    control<QLineEdit>(f, "edt_memo")->setText(QStringLiteral("B의 메모"));
    control<QPushButton>(f, "ac_sav")->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select cast(pr_outprice as integer) || '/' || pr_memo from product"),
              "26000/B의 메모");
}

TEST_F(MasterEditTest, TheCustomerBulkEditRefusesARowAnotherUserChangedAndKeepsTheEdits) {
    TCustomerNameEdit_f f;
    int refreshed = 0;
    // Counts how often the window asks its opener to reread; it must happen after a completed save
    // and not after a refused one.
    f.refreshOpener = [&] { ++refreshed; };
    f.show();
    ui::GridData& g = f.cuGrid1->data();
    ASSERT_EQ(g.recordCount(), 1);
    // Editing the cell also marks the row as changed, and marked rows are the ones the save button
    // writes.
    EXPECT_TRUE(g.editCell(0, f.colTel1, QStringLiteral("02-999")).changed);
    exec({"update customer set cu_daepyo = '이대표'"});
    recorder.answers = {ui::Answer::No};
    control<QPushButton>(f, "ac_ext")->click();
    EXPECT_TRUE(recorder.last().startsWith(
        QStringLiteral("다른 사용자가 거래처 '김&이 유통'의 대표자명을 바꾸었습니다.")))
        << recorder.last().toStdString();
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(g.text(0, f.colTel1), QStringLiteral("02-999"));
    EXPECT_EQ(scalar("select cu_daepyo || '/' || cu_tel1 from customer"), "이대표/02-111");
}

// A ticked row whose customer another user deleted since the grid was read: told in Korean, its
// tick goes, and the other ticked rows then save; nothing of the deleted one comes back.
TEST_F(MasterEditTest, TheBulkEditSavesItsOtherRowsAfterATickedRowWasDeleted) {
    exec(
        {"insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, cu_won, "
         "cu_nowwon, cu_inout) values ('000002', '다라', '다라', 'O', 'A', 'I', 0, 0, 'I')"});
    TCustomerNameEdit_f f;
    int refreshed = 0;
    f.refreshOpener = [&] { ++refreshed; };
    f.show();
    ui::GridData& g = f.cuGrid1->data();
    ASSERT_EQ(g.recordCount(), 2);
    int deleted = -1, other = -1;
    // The conditional picks which variable receives r: the row with code 000001 goes to deleted,
    // the other row to other. The positions are looked up so the test does not depend on the sort
    // order.
    for (int r = 0; r < g.recordCount(); ++r)
        (g.text(r, f.colCode) == u"000001" ? deleted : other) = r;
    EXPECT_TRUE(g.editCell(deleted, f.colTel1, QStringLiteral("02-999")).changed);
    EXPECT_TRUE(g.editCell(other, f.colTel1, QStringLiteral("02-777")).changed);
    exec({"delete from customer where cu_code = '000001'"});
    control<QPushButton>(f, "ac_ext")->click();
    EXPECT_TRUE(recorder.last().startsWith(
        QStringLiteral("다른 사용자가 거래처 '김&이 유통'을 삭제하였습니다.")))
        << recorder.last().toStdString();
    EXPECT_FALSE(g.isRowChanged(deleted));
    EXPECT_TRUE(g.isRowChanged(other));
    // The first click writes nothing, not even the row that had no conflict. Its tick stays, so
    // the user can save it with a second click.
    EXPECT_EQ(scalar("select cu_tel1 from customer where cu_code = '000002'"), "");
    EXPECT_EQ(refreshed, 0);

    // Nothing is typed or ticked again before this click. With the deleted row's tick gone, the
    // remaining row saves, the opener is refreshed once, and the count of 1 shows the deleted
    // customer was not inserted anew.
    control<QPushButton>(f, "ac_ext")->click();
    EXPECT_EQ(scalar("select cu_tel1 from customer where cu_code = '000002'"), "02-777");
    EXPECT_EQ(scalar("select count(*) from customer"), "1");
    EXPECT_EQ(refreshed, 1);
}

}  // namespace
