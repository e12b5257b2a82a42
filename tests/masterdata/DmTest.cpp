// The mailing list: the extraction dialog handing customers over, the labels printed from the
// checked rows and of the business's own address, and the print settings kept on closing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/CustomerTarget.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "masterdata/Dm.h"
#include "masterdata/SmsCondition.h"
#include "masterdata/WindowList.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

using namespace testsupport;

// Gives each test a settings row with known margins and the customers C1 to C3. Only C2 has a
// representative and an address, so a row that reaches the list can be told from the others.
class DmTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // The values are written by SQL, so the settings row is reopened afterwards; the windows
        // built in the tests start from them, for example with top margin 15 and two own labels.
        exec(
            {"update myinfo set ki_orderby = '코드순', dm_top = '15', dm_left = '6', "
             "dm_my = '2', my_name = '우리상사', my_post = '04524', my_add1 = '서울 중구', "
             "my_add2 = '1층'"});
        settingsrow::reopen(dm);
        for (const char* code : {"C1", "C2", "C3"}) addCustomer(dm, code, "A");
        exec(
            {"update customer set cu_daepyo = '홍길동', cu_cpost = '12345', "
             "cu_cadd1 = '부산 중구', cu_cadd2 = '2층' where cu_code = 'C2'"});
    }
    void TearDown() override {
        // The program state is global and outlives the fixture; a print right left at "N" by one
        // test would have the next test's prints refused.
        programState().permission_report = QStringLiteral("Y");
        DataTest::TearDown();
    }
    // Runs the extraction from the list window with the dialog driven by drive.
    void extract(Tdm_f& w, std::function<void(Tsms_condition_f&)> drive) {
        // The handler returns 0 whether or not drive transferred rows. The outcome is read from
        // the dialog's result() and from the list window.
        recorder.onModal = [drive](QDialog* d) {
            auto* s = qobject_cast<Tsms_condition_f*>(d);
            // An ASSERT cannot stand here, because it returns void and this lambda returns an int;
            // the if below keeps a null pointer from being used.
            EXPECT_TRUE(s);
            if (s) drive(*s);
            return 0;
        };
        w.ac_viewExecute();
        recorder.onModal = nullptr;
    }
    // Shows a print; the preview is answered at once.
    void print(std::function<void()> act) {
        int previews = 0;
        recorder.onModal = [&](QDialog*) {
            ++previews;
            return 0;
        };
        act();
        recorder.onModal = nullptr;
        // Overwritten by each call, so a refused print leaves 0 here and not the count of the
        // print before it.
        lastPreviews = previews;
    }
    int lastPreviews = 0;
};

TEST_F(DmTest, TheExtractionCountsRefusesAnEmptyTransferAndHandsTheRowsOver) {
    // The hidden menu item opens the window by its class name, as a tabbed window.
    masterdata::registerWindows();
    const windows::Registration* reg = windows::find(QStringLiteral("Tdm_f"));
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->kind, windows::Kind::Mdi);
    Tdm_f w;
    extract(w, [&](Tsms_condition_f& s) {
        s.show();
        EXPECT_TRUE(s.cmb_name->isHidden());
        s.rdo[1]->setChecked(true);  // a customer option without a customer: nothing
        s.btn_okClick();
        EXPECT_EQ(s.lab_query->text(), "불러온 데이터 : 0 건");
        s.BitBtn1Click();
        EXPECT_EQ(recorder.last(), "넘겨갈 데이터가 없습니다. 다시 검색한 뒤 시도 하십시오.");
        EXPECT_NE(s.result(), QDialog::Accepted);

        // The customer search writes into the dialog under its tag.
        CustomerPick pick;
        pick.cu_no = scalar("select cu_no from customer where cu_code = 'C2'").toInt();
        pick.cu_nick = "C2";
        // This lambda returns void, so ASSERT compiles here, but a failure leaves only the lambda;
        // the checks after extract() still run.
        ASSERT_TRUE(customerlookup::target("sms_condition"));
        customerlookup::target("sms_condition")->applyCustomer(pick);
        EXPECT_EQ(s.edt_cu->text(), "C2");
        EXPECT_TRUE(s.rdo[1]->isChecked());
        s.btn_okClick();
        EXPECT_EQ(s.lab_query->text(), "불러온 데이터 : 1 건");
        EXPECT_EQ(s.cxGrid1->data().text(0, 4), "홍길동");
        s.BitBtn1Click();
        EXPECT_EQ(s.result(), QDialog::Accepted);
    });
    EXPECT_EQ(programState().ch, "dm");
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 1);
    const QTreeWidgetItem* item = w.ListView1->topLevelItem(0);
    EXPECT_EQ(item->text(0), "C2");
    EXPECT_EQ(item->text(1), "홍길동");
    EXPECT_EQ(item->text(5), "2층");
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    EXPECT_EQ(w.btn_find->text(), "1 개처 불러옴");

    // A second transfer appends; the rows already there stay.
    extract(w, [](Tsms_condition_f& s) {
        s.btn_okClick();  // 전체 거래처
        s.BitBtn1Click();
    });
    // One row from the first transfer and all three customers from the second make 4, so C2 stands
    // in the list twice. The caption counts the last transfer alone, hence 3.
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 4);
    EXPECT_EQ(w.btn_find->text(), "3 개처 불러옴");
}

TEST_F(DmTest, TheFirstPageStartsAtTheStartPositionWithTheCheckedRowsOnly) {
    Tdm_f w;
    // The unchecked row lies between two checked ones, so a gap left for it would show in the
    // print. The third row has no representative, for the name line without one.
    const struct {
        const char *name, *daepyo, *post, *add1;
        bool checked;
    } rows[] = {{"가나상사", "홍길동", "11111", "서울", true},
                {"빠짐", "", "22222", "대전", false},
                {"다라상사", "", "33333", "부산", true}};
    for (const auto& r : rows) {
        w.edt_name->setText(r.name);
        w.edt_daepyo->setText(r.daepyo);
        w.edt_cpost->setText(r.post);
        w.edt_cadd1->setText(r.add1);
        w.ac_insExecute();
        // Inserted rows are appended and start out checked, so only the row to be left out is
        // touched, as the last item of the list.
        if (!r.checked)
            w.ListView1->topLevelItem(w.ListView1->topLevelItemCount() - 1)
                ->setCheckState(0, Qt::Unchecked);
    }
    w.spe_start->setValue(3);
    w.cmb_name->setCurrentText("거래처+대표자");
    print([&] { w.ac_printExecute(); });
    EXPECT_EQ(lastPreviews, 1);
    EXPECT_EQ(programState().frm, "ch");
    EXPECT_EQ(w.printBuffer.size(), 2u);
    ASSERT_EQ(w.lastDocument.pageCount(), 1);
    const print::PrintedPage& page = w.lastDocument.pages[0];
    // The name line joins name, representative and honorific; with an empty representative the
    // honorific follows the name after a single space.
    EXPECT_EQ(page.texts(), (QStringList{"11111", "서울", "가나상사 홍길동 귀하", "33333", "부산",
                                         "다라상사 귀하"}));
    // The third position: the first column, third row.
    const print::DrawOp* first = page.findText("11111");
    ASSERT_TRUE(first);
    // Positions count down a column first: position 3 has two labels above it, so two label
    // heights are added to the top margin of 15 from the settings row.
    EXPECT_NEAR(first->rect.top(), 15 + 2 * labelsheet::kLabelHeight + 3.97, 1e-6);
    EXPECT_NEAR(first->rect.left(), 6 + 6.09, 1e-6);
    for (const print::DrawOp& op : page.ops) {
        EXPECT_LE(op.rect.right(), labelsheet::kPageWidth - labelsheet::kRightMargin + 1e-6);
        EXPECT_LE(op.rect.bottom(), labelsheet::kPageHeight - labelsheet::kBottomMargin + 1e-6);
    }

    // With nothing checked the sheet comes without labels.
    w.setAllChecked(false);
    print([&] { w.ac_printExecute(); });
    // An empty selection is not refused: there is still one page, only with nothing drawn on it.
    ASSERT_EQ(w.lastDocument.pageCount(), 1);
    EXPECT_TRUE(w.lastDocument.pages[0].ops.empty());
}

TEST_F(DmTest, OwnLabelsPrintTheCountWithoutHonorificAndTheRightIsChecked) {
    Tdm_f w;
    EXPECT_EQ(w.spe_my->value(), 2);
    w.spe_my->setValue(3);
    print([&] { w.btn_myprtClick(); });
    EXPECT_EQ(programState().frm, "my");
    ASSERT_EQ(w.lastDocument.pageCount(), 1);
    // count() takes whole texts only, so a name with the honorific behind it would not be counted.
    // The 3 comes from the spin box, not from the stored 2.
    EXPECT_EQ(w.lastDocument.pages[0].texts().count("우리상사"), 3);

    programState().permission_report = QStringLiteral("N");
    // The page of the own labels would otherwise still be here, and the page count of 0 below
    // could not show that the refused print made no document.
    w.lastDocument = {};
    print([&] { w.ac_printExecute(); });
    EXPECT_EQ(recorder.last(), "출력 권한이 없습니다.");
    EXPECT_EQ(lastPreviews, 0);
    EXPECT_EQ(w.lastDocument.pageCount(), 0);
}

TEST_F(DmTest, MarginsAreKeptAfterClosingUnlessNoLabelFits) {
    {
        Tdm_f w;
        EXPECT_EQ(w.spe_top->value(), 15);
        // Eight rows of two labels fit below a top margin of 15; the highest start position
        // follows the margin as soon as it is changed.
        EXPECT_EQ(w.spe_start->maximum(), 16);
        w.spe_top->setValue(100);
        EXPECT_EQ(w.spe_start->maximum(), 10);  // five rows of two fit now
        w.spe_left->setValue(8);
        w.spe_my->setValue(5);
        w.close();
    }
    // close() has written all three values; the next window starts from them.
    EXPECT_EQ(scalar("select dm_top || '/' || dm_left || '/' || dm_my from myinfo"), "100/8/5");
    {
        Tdm_f w;
        EXPECT_EQ(w.spe_top->value(), 100);
        w.spe_top->setValue(280);  // no label fits
        print([&] { w.ac_printExecute(); });
        EXPECT_EQ(lastPreviews, 0);
        EXPECT_TRUE(recorder.last().contains("여백")) << recorder.last().toStdString();
        w.close();
    }
    // The 280 was not stored on closing, so the last margin that left room for labels stays.
    EXPECT_EQ(scalar("select dm_top from myinfo"), "100");
}

}  // namespace
