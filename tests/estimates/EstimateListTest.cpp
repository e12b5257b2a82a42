// The estimate and purchase-order lists on a real data file: what the grids show, the rights and
// choice refusals, deleting, ticking, and the conversion into a deal through the real deal form.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "EstimateFixture.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/Deal.h"
#include "deals/DealManagement.h"
#include "deals/PeriodManagement.h"
#include "deals/WindowList.h"
#include "estimates/Estimate.h"
#include "estimates/EstimateManagement.h"
#include "estimates/EstimateStore.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridView.h"

namespace {

using estimates::DocKind;
using estimates::EstimateStore;

class EstimateListTest : public estimatetest::EstimateTest {
  protected:
    void SetUp() override {
        EstimateTest::SetUp();
        deals::registerWindows();
        programState().nowdate = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
        programState().permission_ins = programState().permission_edit =
            programState().permission_report = QStringLiteral("Y");
    }
    void TearDown() override {
        programState().permission_ins = programState().permission_edit =
            programState().permission_report = QStringLiteral("Y");
        EstimateTest::TearDown();
    }
    int store(DocKind kind, int lines, const QString& susin, int cuNo) {
        estimates::EstimateDraft d = draft(lines, kind);
        d.header.susin = susin;
        d.header.cu_no = cuNo;
        EXPECT_TRUE(EstimateStore(dm, kind).save(d, {}).ok);
        return d.no;
    }
    std::unique_ptr<EstimateList> open(DocKind kind) {
        std::unique_ptr<EstimateList> w;
        if (kind == DocKind::Estimate)
            w = std::make_unique<TEstimateManagement_f>();
        else
            w = std::make_unique<TOrderManagement_f>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->period->setPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
        w->db_refresh();
        return w;
    }
    // The upper grid's record of a document.
    static int rowOf(EstimateList& w, int no) {
        const ui::GridData& g = w.Grid1->data();
        for (int i = 0; i < g.recordCount(); ++i)
            if (int(g.number(i, g.columnByName(w.Grid1->objectName() + "TV1no"))) == no) return i;
        return -1;
    }
};

// The state word and the row colour per state, and the receiver cells of a typed receiver.
TEST_F(EstimateListTest, StateWordsAndRowStyles) {
    struct Case {
        const char* state;
        const char* estimateWord;
        const char* orderWord;
        bool highlighted;
    };
    const Case cases[] = {
        {"N", "안함", "안함", false}, {"M", "일부", "일부", false}, {"Y", "매출", "매입", true},
        {"", "", "", false},          {"X", "", "", false},
    };
    for (const DocKind kind : {DocKind::Estimate, DocKind::Order}) {
        const bool est = kind == DocKind::Estimate;
        exec({"delete from estimate", "delete from balju"});
        std::vector<int> numbers;
        for (const Case& c : cases) {
            numbers.push_back(store(kind, 1, QStringLiteral("가나상사"), c1));
            exec({QStringLiteral("update %1 set %2state = '%3' where %2no = %4")
                      .arg(est ? "estimate" : "balju", est ? "es_" : "ba_",
                           QString::fromLatin1(c.state))
                      .arg(numbers.back())});
        }
        const int typed = store(kind, 1, QStringLiteral("임시거래처"), 0);
        auto w = open(kind);
        const ui::GridData& g = w->Grid1->data();
        const QString p = w->Grid1->objectName() + "TV1";
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].state);
            const int r = rowOf(*w, numbers[i]);
            ASSERT_GE(r, 0);
            EXPECT_EQ(g.text(r, g.columnByName(p + "state")),
                      QString::fromUtf8(est ? cases[i].estimateWord : cases[i].orderWord));
            const ui::CellStyle* s = g.cellStyle(r, g.columnByName(p + "date"));
            EXPECT_EQ(s && s->name == u"GridStyleChecked", cases[i].highlighted);
            EXPECT_EQ(g.cellStyle(r, g.columnByName(p + "susin")), s);
        }
        const int r = rowOf(*w, typed);
        const ui::CellStyle* z = g.cellStyle(r, g.columnByName(p + "susin"));
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->name, "ZeroNo");
        EXPECT_EQ(g.cellStyle(r, g.columnByName(p + "date")), nullptr);
    }
}

// Every refusal with its text, and that nothing is opened or deleted.
TEST_F(EstimateListTest, RightsAndChoiceRefusals) {
    struct Case {
        DocKind kind;
        const char* right;  // the right taken away, or ""
        bool click;
        int action;  // 0 등록, 1 수정, 2 삭제, 3 엑셀, 4 넘김
        const char* message;
    };
    const Case cases[] = {
        {DocKind::Estimate, "ins", true, 0, "입력 권한이 없습니다."},
        {DocKind::Estimate, "edit", true, 1, "수정 권한이 없습니다."},
        {DocKind::Estimate, "edit", true, 2, "삭제 권한이 없습니다."},
        {DocKind::Estimate, "report", true, 3, "출력 권한이 없습니다."},
        {DocKind::Estimate, "", false, 1,
         "견적서 LIST에서 수정할 견적서를 먼저 클릭하시고 수정 작업을 진행하시오."},
        {DocKind::Estimate, "", false, 2,
         "견적서 LIST에서 삭제할 견적서를 먼저 클릭하시고 삭제 작업을 진행하시오."},
        {DocKind::Order, "", false, 1,
         "발주서 LIST에서 수정할 발주서를 먼저 클릭하시고 수정 작업을 진행하시오."},
        {DocKind::Estimate, "", false, 4,
         "등록되어 있지 않은 거래처 입니다.\n등록된 거래처로 수정한 뒤 매출 입력 작업을 "
         "진행하십시오."},
        {DocKind::Order, "", false, 4,
         "등록되어 있지 않은 거래처 입니다.\n등록된 거래처로 수정한 뒤 매입 입력 작업을 "
         "진행하십시오."},
    };
    store(DocKind::Estimate, 1, QStringLiteral("가나상사"), c1);
    store(DocKind::Order, 1, QStringLiteral("가나상사"), c1);
    int modals = 0;
    recorder.onModal = [&](QDialog*) {
        ++modals;
        return 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        programState().permission_ins = programState().permission_edit =
            programState().permission_report = QStringLiteral("Y");
        const QString right = QString::fromLatin1(c.right);
        if (right == u"ins") programState().permission_ins = QStringLiteral("N");
        if (right == u"edit") programState().permission_edit = QStringLiteral("N");
        if (right == u"report") programState().permission_report = QStringLiteral("N");
        auto w = open(c.kind);
        if (c.click) w->chooseRow(0);
        recorder.messages.clear();
        switch (c.action) {
            case 0:
                w->ac_newExecute();
                break;
            case 1:
                w->ac_edtExecute();
                break;
            case 2:
                w->ac_delExecute();
                break;
            case 3:
                w->ac_excelExecute();
                break;
            case 4:
                w->ac_maeExecute();
                break;
        }
        EXPECT_EQ(recorder.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(modals, 0);
        EXPECT_EQ(count("select count(*) from estimate") + count("select count(*) from balju"), 2);
    }
}

// After a reload or a delete nothing is chosen, so 수정 cannot open a document the list no
// longer shows as chosen; the delete takes the header and its lines.
TEST_F(EstimateListTest, ReloadAndDeleteLeaveNothingChosen) {
    const int a = store(DocKind::Estimate, 2, QStringLiteral("가나상사"), c1);
    const int b = store(DocKind::Estimate, 3, QStringLiteral("다라물산"), c1);
    auto w = open(DocKind::Estimate);
    w->chooseRow(rowOf(*w, a));
    EXPECT_EQ(w->SelectNO, a);
    EXPECT_EQ(w->Grid2->data().recordCount(), 2);
    w->db_refresh();
    EXPECT_EQ(w->cl, "no");
    EXPECT_EQ(w->SelectNO, 0);
    EXPECT_EQ(w->Grid2->data().recordCount(), 0);
    recorder.messages.clear();
    w->ac_edtExecute();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("먼저 클릭하시고")));

    w->chooseRow(rowOf(*w, b));
    w->ac_delExecute();  // the recorder answers Yes
    EXPECT_EQ(rowOf(*w, b), -1);
    EXPECT_EQ(w->cl, "no");
    EXPECT_EQ(w->Grid2->data().recordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from estimate where es_no = %1").arg(b)), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from es_detail where ed_dno = %1").arg(b)), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from es_detail where ed_dno = %1").arg(a)), 2);
}

// Another clerk changes the header of a listed document before it is chosen here (its lines are
// read as it is chosen): a delete takes only the document as the list shows it, so it is refused
// and the document stays; listed again, it is deleted.
TEST_F(EstimateListTest, ADeleteOfADocumentChangedSinceItWasListedIsRefused) {
    struct Case {
        DocKind kind;
        const char* change;
        const char* table;
        const char* key;
    };
    const Case cases[] = {
        {DocKind::Estimate, "update estimate set es_reference = 'changed' where es_no = %1",
         "estimate", "es_no"},
        {DocKind::Order, "update balju set ba_msg1 = 'changed' where ba_no = %1", "balju", "ba_no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const int a = store(c.kind, 2, QStringLiteral("가나상사"), c1);
        auto w = open(c.kind);
        exec({QString::fromLatin1(c.change).arg(a)});
        w->chooseRow(rowOf(*w, a));
        recorder.messages.clear();
        w->ac_delExecute();  // the recorder answers Yes
        const QString stored = QStringLiteral("select count(*) from %1 where %2 = %3")
                                   .arg(QLatin1String(c.table), QLatin1String(c.key))
                                   .arg(a);
        EXPECT_EQ(count(stored), 1);
        EXPECT_TRUE(recorder.last().contains(QStringLiteral("수정하였습니다")))
            << recorder.last().toStdString();
        w->chooseRow(rowOf(*w, a));
        w->ac_delExecute();
        EXPECT_EQ(count(stored), 0);
    }
}

// The round trip: ticked lines become a sale through the real deal form, which marks them with
// the deal's date and has the list read again; "모두선택" then ticks only what is left.
TEST_F(EstimateListTest, TickedLinesBecomeASaleAndTheDocumentFollows) {
    const int no = store(DocKind::Estimate, 3, QStringLiteral("가나상사"), c1);
    auto w = open(DocKind::Estimate);
    const ui::GridData& lines = w->Grid2->data();
    const QString p = QStringLiteral("esGrid2TV1");
    auto choose = [&] { w->chooseRow(rowOf(*w, no)); };
    choose();
    ASSERT_EQ(lines.recordCount(), 3);
    // Untick the second line; the first and third go into the sale.
    w->Grid2->data().setNumber(1, lines.columnByName(p + "CHOICE"), 0);
    int deals = 0;
    recorder.onModal = [&](QDialog* d) {
        if (auto* f = qobject_cast<TDeal_f*>(d)) {
            ++deals;
            EXPECT_EQ(f->deal.goods.size(), size_t(deals == 1 ? 2 : 1));
            EXPECT_TRUE(f->ac_extExecute());
        }
        return 0;
    };
    w->ac_maeExecute();
    ASSERT_EQ(deals, 1);
    EXPECT_EQ(scalar("select list(trim(ed_state) || coalesce(trim(ed_nab_date), ''), ',') from "
                     "(select ed_state, ed_nab_date from es_detail order by ed_no)"),
              "Y2024-05-02,N,Y2024-05-02");
    EXPECT_EQ(scalar("select es_state from estimate"), "M");
    EXPECT_EQ(count("select count(*) from maechul"), 2);
    // The deal form had the list read again: it shows the new state and nothing chosen.
    const ui::GridData& heads = w->Grid1->data();
    EXPECT_EQ(heads.text(rowOf(*w, no), heads.columnByName("esGrid1TV1state")), "일부");
    EXPECT_EQ(w->cl, "no");

    choose();
    EXPECT_EQ(lines.text(0, lines.columnByName(p + "YESORNO")), "매출");
    EXPECT_EQ(lines.number(0, lines.columnByName(p + "CHOICE")), 0);
    w->btn_selectno->click();
    w->btn_selectall->click();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines.number(i, lines.columnByName(p + "CHOICE")), i == 1 ? 1 : 0) << i;
    w->ac_maeExecute();
    ASSERT_EQ(deals, 2);
    EXPECT_EQ(scalar("select es_state from estimate"), "Y");
    EXPECT_EQ(count("select count(*) from maechul"), 3);
    EXPECT_EQ(heads.text(rowOf(*w, no), heads.columnByName("esGrid1TV1state")), "매출");
}

// The estimate's 매출로 보냄 and the purchase order's 매입(입고)로 넘김 open the deal form with the
// ticked lines, none of them stored yet: Esc and the title bar's X ask before they go, as after a
// line typed by hand. They closed silently, the lines lost.
TEST_F(EstimateListTest, AHandedOverDealAsksBeforeItsLinesGo) {
    const struct {
        const char* way;
        std::function<void(QDialog&)> close;
    } ways[] = {
        {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"X", [](QDialog& d) { d.close(); }},
    };
    for (DocKind kind : {DocKind::Estimate, DocKind::Order}) {
        const int no = store(kind, 2, QStringLiteral("가나상사"), c1);
        auto w = open(kind);
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(kind == DocKind::Estimate ? "estimate " : "order ") + way.way);
            w->chooseRow(rowOf(*w, no));
            int asked = 0;
            recorder.onModal = [&](QDialog* d) {
                auto* f = qobject_cast<TDeal_f*>(d);
                if (!f) return 0;
                f->show();
                EXPECT_EQ(f->deal.goods.size(), 2u);
                // No keeps the form and its lines; Yes lets them go.
                recorder.messages.clear();
                recorder.answers = {ui::Answer::No};
                way.close(*f);
                asked += recorder.last() == ui::unsavedCloseQuestion();
                EXPECT_TRUE(f->isVisible());
                recorder.answers = {ui::Answer::Yes};
                way.close(*f);
                EXPECT_FALSE(f->isVisible());
                return int(f->result());
            };
            w->ac_maeExecute();
            recorder.onModal = nullptr;
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(count("select count(*) from maechul_sum"), 0);
        }
    }
}

// A sale handed over from an estimate moves the balance an open 거래처별 거래장 lists and the
// ledger of the customer it shows, and the open 기간별 거래장 lists the deal, without 전체 or 조회.
TEST_F(EstimateListTest, OpenLedgersShowTheDealAnEstimateBecame) {
    const int no = store(DocKind::Estimate, 2, QStringLiteral("가나상사"), c1);
    TDealManagement_f ledger;
    ledger.setAttribute(Qt::WA_DeleteOnClose, false);
    ledger.show();
    TPeriodManagement_f periods;
    periods.setAttribute(Qt::WA_DeleteOnClose, false);
    periods.show();
    const ui::GridData& listed = ledger.cuGrid1->data();
    const int row = listed.findRecord(ledger.cuCuno, c1);
    ASSERT_GE(row, 0);
    ledger.cuGrid1->focusRecord(row);
    ledger.ChooseCustomer();
    ASSERT_EQ(listed.number(row, ledger.cuNowwon), 0);
    const int ledgerRows = ledger.MaeGrid1->data().recordCount();
    const int periodRows = periods.ViGrid1->data().recordCount();

    auto w = open(DocKind::Estimate);
    w->chooseRow(rowOf(*w, no));
    recorder.onModal = [&](QDialog* d) {
        if (auto* f = qobject_cast<TDeal_f*>(d)) EXPECT_TRUE(f->ac_extExecute());
        return 0;
    };
    w->ac_maeExecute();
    const double stored =
        scalar(QStringLiteral("select cu_nowwon from customer where cu_no = %1").arg(c1))
            .toDouble();
    ASSERT_NE(stored, 0);
    EXPECT_EQ(listed.number(listed.findRecord(ledger.cuCuno, c1), ledger.cuNowwon), stored);
    EXPECT_EQ(ledger.LastJan, stored);
    EXPECT_EQ(ledger.MaeGrid1->data().recordCount(), ledgerRows + 1);
    EXPECT_EQ(periods.ViGrid1->data().recordCount(), periodRows + 1);
}

// 수정 opens the entry form on the chosen document, and the list reads again after it closes.
TEST_F(EstimateListTest, EditOpensTheChosenDocumentAndReloadsAfter) {
    const int a = store(DocKind::Order, 2, QStringLiteral("가나상사"), c1);
    const int b = store(DocKind::Order, 1, QStringLiteral("다라물산"), c1);
    auto w = open(DocKind::Order);
    w->chooseRow(rowOf(*w, a));
    int opened = 0;
    recorder.onModal = [&](QDialog* d) {
        auto* f = qobject_cast<TOrder_f*>(d);
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        ++opened;
        EXPECT_EQ(f->doc.no, a);
        EXPECT_EQ(f->edt_susin->text(), QStringLiteral("가나상사"));
        f->edt_reference->setText(QStringLiteral("바뀐참조"));
        EXPECT_TRUE(f->ac_extExecute());
        return 1;
    };
    w->ac_edtExecute();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(scalar(QStringLiteral("select ba_reference from balju where ba_no = %1").arg(a)),
              QStringLiteral("바뀐참조"));
    const ui::GridData& g = w->Grid1->data();
    EXPECT_EQ(g.text(rowOf(*w, a), g.columnByName("orGrid1TV1reference")),
              QStringLiteral("바뀐참조"));
    EXPECT_EQ(w->cl, "no");
    EXPECT_NE(rowOf(*w, b), -1);
}

// A document whose customer and employee were deleted meanwhile opens with its copies and prints.
TEST_F(EstimateListTest, DocumentOfADeletedCustomerOpensAndPrints) {
    const int no = store(DocKind::Estimate, 2, QStringLiteral("가나상사"), c1);
    exec({QStringLiteral("update estimate set es_cu_no = 0, es_da_no = 0 where es_no = %1").arg(no),
          "delete from customer", "delete from damdang"});
    int previews = 0;
    recorder.onModal = [&](QDialog* d) {
        if (qobject_cast<QPrintPreviewDialog*>(d)) ++previews;
        return 0;
    };
    TEstimate_f f(estimates::EstimateEditRequest{true, no});
    EXPECT_TRUE(f.opened_ok());
    EXPECT_TRUE(f.cb_susin->isChecked());
    EXPECT_TRUE(f.cb_damdang->isChecked());
    EXPECT_EQ(f.edt_susin->text(), QStringLiteral("가나상사"));
    EXPECT_EQ(f.edt_damdang->text(), QStringLiteral("김담당"));
    EXPECT_TRUE(f.ac_prtExecute());
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(scalar("select es_cucode || '|' || es_dacode from estimate"), "C1|D1");
}

}  // namespace
