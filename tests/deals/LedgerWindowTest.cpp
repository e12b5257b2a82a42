// The customer ledger window driven offscreen against a real data file, with a stand-in deal form
// that records what it was asked and writes a header as a save would.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <optional>

#include "LedgerFixture.h"
#include "common/deal/DealContracts.h"
#include "common/deal/InvoiceCover.h"
#include "common/grid/GridLayout.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/DealManagement.h"
#include "masterdata/Customer.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"

namespace {

// Stands in for the deal entry form: it takes the request when it is made, as the form does.
class FakeDealForm : public QDialog {
  public:
    explicit FakeDealForm(QWidget* parent = nullptr) : QDialog(parent) {
        request = deal::takeRequest();
    }
    deal::DealRequest request;
};
FakeDealForm* FakeDealForm_f = nullptr;

class LedgerWindowTest : public ledgertest::LedgerData {
  protected:
    void SetUp() override {
        LedgerData::SetUp();
        if (const windows::Registration* r = windows::find(deal::kDealForm)) previous = *r;
        windows::registerModal<FakeDealForm>(deal::kDealForm, FakeDealForm_f);
        recorder.onModal = [this](QDialog* d) {
            auto* f = dynamic_cast<FakeDealForm*>(d);
            if (!f) return 0;
            requests.push_back(f->request);
            if (onDeal) onDeal(f->request);
            return 0;
        };
        sales = customer("C001", "매출처가", "O", 10000);
        buyer = customer("C002", "매입처나", "I");
        mixed = customer("C003", "혼합처다", "M");
    }
    void TearDown() override {
        if (previous)
            windows::add(deal::kDealForm, *previous);
        else
            windows::remove(deal::kDealForm);
        LedgerData::TearDown();
    }
    // Chooses the customer of the code as a click on the list does.
    void choose(TDealManagement_f& w, const QString& code) {
        const ui::GridData& g = w.cuGrid1->data();
        for (int r = 0; r < g.recordCount(); ++r)
            if (g.text(r, w.cuCode) == code) {
                w.cuGrid1->focusRecord(r);
                w.ChooseCustomer();
                return;
            }
        FAIL() << "no customer " << code.toStdString();
    }
    static QStringList column(ui::GridView* v, int c, bool number = false) {
        QStringList l;
        const ui::GridData& g = v->data();
        for (int r = 0; r < g.recordCount(); ++r)
            l << (number ? QString::number(g.number(r, c)) : g.text(r, c));
        return l;
    }
    int lineOf(TDealManagement_f& w, int csNo) {
        return w.MaeGrid1->data().findRecord(w.maeNo, csNo);
    }

    std::optional<windows::Registration> previous;
    std::vector<deal::DealRequest> requests;
    std::function<void(const deal::DealRequest&)> onDeal;
    int sales = 0, buyer = 0, mixed = 0;
};

TEST_F(LedgerWindowTest, ChoosingShowsLedgerTotalsAndDetailAndANewSaleKeepsTheChosenHeader) {
    const int s1 = header(sales, "2011-01-10", "A", 3000, "", "사과 외 1");
    goodsLine(s1, sales, "사과", 2, 1000);
    goodsLine(s1, sales, "배", 1, 1000);
    const int c1 = header(sales, "2011-01-20", "E", 2500);
    moneyRow(c1, sales, "E", 2500, QString(), QString(), "국민은행");
    const int g1 = header(sales, "2011-02-01", "G", 500);
    moneyRow(g1, sales, "G", 500, "3");

    TDealManagement_f w;
    w.show();
    EXPECT_EQ(w.cu_cl, "no");
    EXPECT_EQ(w.MaeGrid1->data().recordCount(), 0);
    EXPECT_EQ(w.period->startdate->date(), QDate(2000, 1, 1));  // ki_viewdate 모두
    EXPECT_EQ(column(w.cuGrid1, w.cuCode), (QStringList{"C001", "C002", "C003"}));

    choose(w, "C001");
    EXPECT_EQ(w.cu_cl, "yes");
    EXPECT_EQ(w.cu_no, sales);
    EXPECT_EQ(w.edt_nick->text(), "매출처가");
    EXPECT_DOUBLE_EQ(w.LastJan, 10000);
    EXPECT_EQ(column(w.MaeGrid1, w.maeGubun), (QStringList{"매출", "수금", "수할"}));
    EXPECT_EQ(column(w.MaeGrid1, w.maeSum, true), (QStringList{"13000", "10500", "10000"}));
    EXPECT_EQ(w.MaeGrid1->data().displayText(1, w.maeIpchul), "");  // a collection moves no goods
    EXPECT_EQ(w.band->currentWidget(), w.SumGrid1);
    const ui::GridData& s = w.SumGrid1->data();
    EXPECT_EQ(s.text(0, w.sumBlank), "금일 계");
    EXPECT_DOUBLE_EQ(s.number(0, w.sumFirst + 3), 500);   // 수금할인 today
    EXPECT_DOUBLE_EQ(s.number(3, w.sumFirst + 0), 3000);  // 매출 in the period

    w.ChooseHeader(lineOf(w, s1));
    EXPECT_EQ(w.SelectNO, s1);
    EXPECT_EQ(w.gr_cl, "yes");
    EXPECT_EQ(w.band->currentWidget(), w.mGrid1);
    EXPECT_EQ(column(w.mGrid1, w.mPummyung), (QStringList{"사과", "배"}));
    w.ChooseHeader(lineOf(w, g1));
    EXPECT_EQ(w.band->currentWidget(), w.hGrid1);
    EXPECT_EQ(column(w.hGrid1, w.hJong), QStringList{"지원금"});
    w.ChooseHeader(lineOf(w, c1));
    EXPECT_EQ(w.band->currentWidget(), w.sGrid1);
    EXPECT_EQ(column(w.sGrid1, w.sBooks), QStringList{"국민은행"});

    // A sale saved through the deal form lands before the chosen header in the list; the
    // refresh finds the chosen one again by its number.
    onDeal = [&](const deal::DealRequest& r) {
        header(r.cu_no, "2011-01-05", "A", 700);
        deal::opener(programState().op_frm)->WriteContentsToGrid();
    };
    w.ac_maechul->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].cu_no, sales);
    EXPECT_EQ(w.MaeGrid1->data().recordCount(), 4);
    EXPECT_EQ(w.SelectNO, c1);
    EXPECT_EQ(w.mae_SelLine, lineOf(w, c1));
    EXPECT_EQ(w.mae_SelLine, 2);
    EXPECT_EQ(w.MaeGrid1->currentRecord(), 2);
    EXPECT_DOUBLE_EQ(w.LastJan, 10700);
    EXPECT_TRUE(w.edt_find->text().isEmpty());

    // an edited deal saved again under a new number: the old choice is gone
    w.ChooseHeader(lineOf(w, s1));
    onDeal = [&](const deal::DealRequest& r) {
        exec({QStringLiteral("delete from maechul_sum where cs_no = %1").arg(r.SelectNO)});
        header(sales, "2011-01-10", "A", 3100);
        deal::opener(programState().op_frm)->WriteContentsToGrid();
    };
    w.ac_edt->click();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].click, "grid");
    EXPECT_EQ(requests[1].SelectNO, s1);
    EXPECT_EQ(w.SelectNO, 0);
    EXPECT_EQ(w.mae_SelLine, -1);
    EXPECT_EQ(w.band->currentWidget(), w.SumGrid1);
    w.ac_edt->click();
    EXPECT_EQ(recorder.last(),
              "거래 LIST에서 수정할 거래를 먼저 선택(클릭)하시고 수정 작업을 진행하시오.");
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(LedgerWindowTest, TheCustomerListShowsTheNewBalancesWhenTheDealFormReturns) {
    TDealManagement_f w;
    w.show();
    EXPECT_EQ(column(w.cuGrid1, w.cuNowwon, true), (QStringList{"10000", "0", "0"}));
    choose(w, "C002");  // not the first row: the focus must stay on it
    ASSERT_EQ(w.cu_no, buyer);
    const auto expectFocusOnBuyer = [&] {
        EXPECT_EQ(w.cuGrid1->currentRecord(), 1);
        EXPECT_EQ(w.cuGrid1->data().text(w.cuGrid1->currentRecord(), w.cuCode), "C002");
        EXPECT_EQ(w.cu_no, buyer);
        EXPECT_EQ(w.edt_nick->text(), "매입처나");
    };

    // a purchase for the chosen customer, and a sale of another one saved from the same form
    onDeal = [&](const deal::DealRequest& r) {
        header(r.cu_no, "2011-01-05", "B", 500);
        header(sales, "2011-01-05", "A", 700);
        deal::opener(programState().op_frm)->WriteContentsToGrid();
    };
    w.ac_maeip->click();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_NE(nowwon(buyer), 0);
    EXPECT_EQ(column(w.cuGrid1, w.cuNowwon, true),
              (QStringList{"10700", QString::number(nowwon(buyer)), "0"}));
    expectFocusOnBuyer();

    // a form closed without a save changes nothing
    onDeal = nullptr;
    w.ac_maeip->click();
    EXPECT_EQ(column(w.cuGrid1, w.cuNowwon, true),
              (QStringList{"10700", QString::number(nowwon(buyer)), "0"}));
    expectFocusOnBuyer();

    // a deleted deal takes its amount out of the list as well
    ASSERT_EQ(w.MaeGrid1->data().recordCount(), 1);
    w.ChooseHeader(0);
    recorder.answers = {ui::Answer::Yes};
    w.ac_del->click();
    EXPECT_EQ(column(w.cuGrid1, w.cuNowwon, true), (QStringList{"10700", "0", "0"}));
    expectFocusOnBuyer();
    EXPECT_TRUE(w.edt_find->text().isEmpty());
}

// The customer panel shows every field and button whole at the common screen widths; its
// right side is not cut off under the list.
TEST_F(LedgerWindowTest, TheCustomerPanelIsWholeAtCommonScreenWidths) {
    for (int width : {1024, 1280}) {
        SCOPED_TRACE(width);
        TDealManagement_f w;
        // The tab area of a maximized main window, menus, toolbar and tabs taken off.
        w.resize(width - 10, 600);
        w.show();
        QApplication::processEvents();
        choose(w, "C001");
        QWidget* viewport = w.scb_customer->viewport();
        ASSERT_GT(w.scb_customer->width(), 0);
        for (QWidget* c : w.scb_customer->widget()->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w.scb_customer->widget()) || c->isWindow()) continue;
            const QRect r(c->mapTo(viewport, QPoint(0, 0)), c->size());
            EXPECT_LE(r.right(), viewport->width() - 1) << c->objectName().toStdString();
            EXPECT_GE(r.left(), 0) << c->objectName().toStdString();
        }
        for (QPushButton* b : {w.ac_cu_new, w.ac_cu_edt, w.ac_cu_sav, w.ac_cu_cnc})
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8);
    }
}

TEST_F(LedgerWindowTest, NewDealActionsHandTheirModesAndAskForTheOtherSide) {
    TDealManagement_f w;
    w.show();
    w.ac_maechul->click();
    EXPECT_EQ(recorder.last(), "거래처를 선택한 후 작업을 진행하시오.");
    EXPECT_TRUE(requests.empty());

    struct Case {
        QPushButton* TDealManagement_f::*button;
        const char* gkind;  // after the action; the returns keep the one before
        const char* mae;
        const char* su;
        const char* hal;
        bool askSales, askBuyer;  // asked for a customer of cu_gubun "O" / "I"
    };
    const Case cases[] = {
        {&TDealManagement_f::ac_sugum, "E", "A", "E", "G", false, true},
        {&TDealManagement_f::ac_banip, "E", "D", "", "", false, true},
        {&TDealManagement_f::ac_maechul, "A", "A", "E", "G", false, true},
        {&TDealManagement_f::ac_suhal, "G", "A", "E", "G", false, true},
        {&TDealManagement_f::ac_maeip, "B", "B", "F", "H", true, false},
        {&TDealManagement_f::ac_banchul, "B", "C", "", "", true, false},
        {&TDealManagement_f::ac_jigup, "F", "B", "F", "H", true, false},
        {&TDealManagement_f::ac_jihal, "H", "B", "F", "H", true, false},
    };
    for (const auto& [code, no] :
         {std::pair{"C001", sales}, std::pair{"C002", buyer}, std::pair{"C003", mixed}}) {
        choose(w, code);
        for (const Case& c : cases) {
            QPushButton* b = w.*(c.button);
            SCOPED_TRACE(std::string(code) + " " + b->text().toStdString());
            const bool asks = (no == sales && c.askSales) || (no == buyer && c.askBuyer);
            recorder.messages.clear();
            requests.clear();
            recorder.answers = {ui::Answer::Yes};
            b->click();
            EXPECT_EQ(recorder.messages.size(), asks ? 1 : 0);
            if (asks)
                EXPECT_TRUE(recorder.last().contains(b->text() == "수할" ? "수금거래"
                                                     : b->text() == "지불" || b->text() == "지할"
                                                         ? "매입거래"
                                                         : b->text() + "거래"));
            ASSERT_EQ(requests.size(), 1u);
            const deal::DealRequest& r = requests[0];
            EXPECT_EQ(r.click, "button");
            EXPECT_EQ(r.cu_no, no);
            EXPECT_EQ(r.gkind, c.gkind);
            EXPECT_EQ(r.mae_gerae, c.mae);
            EXPECT_EQ(r.su_gerae, c.su);
            EXPECT_EQ(r.hal_gerae, c.hal);
            EXPECT_EQ(programState().op_frm, "DealManagement");
            // "No" opens nothing
            if (asks) {
                requests.clear();
                recorder.answers = {ui::Answer::No};
                b->click();
                EXPECT_TRUE(requests.empty());
            }
        }
    }
    programState().permission_ins = "N";
    requests.clear();
    w.ac_jihal->click();
    EXPECT_EQ(recorder.last(), "입력 권한이 없습니다.");
    EXPECT_TRUE(requests.empty());
}

TEST_F(LedgerWindowTest, ACustomerDeletedInTheCustomerWindowLeavesTheOpenLedger) {
    TDealManagement_f w;
    w.show();
    choose(w, "C003");
    ASSERT_EQ(w.cu_no, mixed);
    EXPECT_EQ(column(w.cuGrid1, w.cuCode), QStringList({"C001", "C002", "C003"}));

    Tcustomer_f c;
    c.show();
    const auto remove = [&](int no) {
        c.cuGrid1CellClick(c.recordOfNo(no));
        recorder.answers = {ui::Answer::Yes};
        c.ac_delExecute();
        ASSERT_EQ(scalar(QStringLiteral("select count(*) from customer where cu_no = %1").arg(no)),
                  "0");
    };
    // Another customer than the one shown: only his row goes; the panel keeps its customer.
    remove(buyer);
    EXPECT_EQ(column(w.cuGrid1, w.cuCode), QStringList({"C001", "C003"}));
    EXPECT_EQ(w.cu_no, mixed);
    EXPECT_EQ(w.cuGrid1->currentRecord(), w.cuGrid1->data().findRecord(w.cuCuno, mixed));
    // The customer shown: his row, the panel and his ledger go; a new sale asks for a customer
    // rather than opening a form for nobody.
    remove(mixed);
    EXPECT_EQ(column(w.cuGrid1, w.cuCode), QStringList({"C001"}));
    EXPECT_EQ(w.cu_no, 0);
    EXPECT_EQ(w.edt_nick->text(), QString());
    EXPECT_EQ(w.MaeGrid1->data().recordCount(), 0);
    requests.clear();
    w.ac_maechul->click();
    EXPECT_TRUE(requests.empty());
}

// Right after a new deal is saved its row stands highlighted, not chosen: 삭제 then asks
// nothing and says to choose the deal, as 수정 does; chosen, the question names it and 예
// deletes exactly it. A confirmed delete never leaves the deal in place without a word.
TEST_F(LedgerWindowTest, ADeleteIsAskedOnlyAboutAChosenDealAndThenDone) {
    TDealManagement_f w;
    w.show();
    choose(w, "C001");
    int sale = 0;
    onDeal = [&](const deal::DealRequest& r) {
        sale = header(r.cu_no, "2011-01-05", "A", 12500);
        deal::opener(programState().op_frm)->WriteContentsToGrid();
    };
    w.ac_maechul->click();
    ASSERT_NE(sale, 0);
    ASSERT_EQ(w.MaeGrid1->currentRecord(), lineOf(w, sale));
    const QString count =
        QStringLiteral("select count(*) from maechul_sum where cs_no = %1").arg(sale);

    recorder.messages.clear();
    recorder.answers = {ui::Answer::Yes};
    w.ac_del->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(scalar(count), "1");
    recorder.answers.clear();

    w.ChooseHeader(lineOf(w, sale));
    recorder.messages.clear();
    recorder.answers = {ui::Answer::Yes};
    w.ac_del->click();
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Confirmation);
    EXPECT_EQ(recorder.messages[0].text,
              "거래일자: 2011-01-05\n거래처: 매출처가\n매출 금액: 12,500원\n\n"
              "정말 삭제 하시겠습니까?");
    EXPECT_EQ(scalar(count), "0");
    EXPECT_EQ(lineOf(w, sale), -1);
}

// A deal whose line a 계산서 covers (as F11 left it): the question names the invoice and
// what to do with it; 아니오 leaves deal and tie; 예 deletes the deal and its tie, the invoice
// stands. An invoice issued between the question and the delete refuses the delete.
TEST_F(LedgerWindowTest, ADeleteOfAnInvoicedDealAsksFirstNamingTheInvoice) {
    TDealManagement_f w;
    w.show();
    choose(w, "C001");
    int sale = 0;
    onDeal = [&](const deal::DealRequest& r) {
        sale = header(r.cu_no, "2011-01-05", "A", 3000);
        goodsLine(sale, r.cu_no, QStringLiteral("볼펜"), 3, 1000);
        deal::opener(programState().op_frm)->WriteContentsToGrid();
    };
    w.ac_maechul->click();
    ASSERT_NE(sale, 0);
    const int bil = insertReturning(
        "insert into bil (bi_date, bi_bun1, bi_bun2, bi_salesum) values ('2011-01-05', '1101', "
        "'0007', 3000) returning bi_no",
        {});
    dbmdl_f->write([&] {
        deal::CoverRequest r;
        r.headers = {sale};
        r.vatKinds = QStringLiteral("N");
        deal::CoverWrite(*dbmdl_f, r).link(deal::CoverOwner::exempt(bil));
    });
    const QString ties = QStringLiteral("select count(*) from invoice_cover");
    const QString deals =
        QStringLiteral("select count(*) from maechul_sum where cs_no = %1").arg(sale);

    w.ChooseHeader(lineOf(w, sale));
    recorder.messages.clear();
    recorder.answers = {ui::Answer::No};
    w.ac_del->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Confirmation);
    EXPECT_EQ(recorder.messages[0].text,
              "거래일자: 2011-01-05\n거래처: 매출처가\n매출 금액: 3,000원\n\n"
              "이 거래의 품목이 계산서 1101-0007(2011-01-05)에 실려 있습니다. 거래를 "
              "삭제해도 그 계산서는 남으니, 삭제한 뒤 그 계산서를 삭제하거나 수정 계산서를 "
              "발행하십시오.\n\n정말 삭제 하시겠습니까?");
    EXPECT_EQ(scalar(deals), "1");
    EXPECT_EQ(scalar(ties), "1");

    recorder.messages.clear();
    recorder.answers = {ui::Answer::Yes};
    w.ChooseHeader(lineOf(w, sale));
    w.ac_del->click();
    EXPECT_EQ(scalar(deals), "0");
    EXPECT_EQ(scalar(ties), "0") << "the deleted deal's tie goes with it";
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from bil")), "1");

    // Asked about a deal no invoice covers; another clerk's invoice lands before 예.
    onDeal = [&](const deal::DealRequest& r) {
        sale = header(r.cu_no, "2011-01-06", "A", 2000);
        goodsLine(sale, r.cu_no, QStringLiteral("공책"), 2, 1000);
        deal::opener(programState().op_frm)->WriteContentsToGrid();
    };
    w.ac_maechul->click();
    w.ChooseHeader(lineOf(w, sale));
    recorder.messages.clear();
    recorder.answers = {ui::Answer::Yes};
    // The question is asked with no invoice named; the tie is written before the answer.
    struct Tie : ui::Handler {
        testsupport::MessageRecorder& inner;
        std::function<void()> before;
        explicit Tie(testsupport::MessageRecorder& r) : inner(r) {}
        ui::Answer message(ui::MessageKind k, const QString& t, const QString& d) override {
            if (k == ui::MessageKind::Confirmation && before) before();
            return inner.message(k, t, d);
        }
        int modal(QDialog* dialog) override { return inner.modal(dialog); }
    } tie(recorder);
    tie.before = [&] {
        dbmdl_f->write([&] {
            deal::CoverRequest r;
            r.headers = {sale};
            r.vatKinds = QStringLiteral("N");
            deal::CoverWrite(*dbmdl_f, r).link(deal::CoverOwner::exempt(bil));
        });
    };
    {
        ui::ScopedHandler h(&tie);
        w.ac_del->click();
    }
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_FALSE(recorder.messages[0].text.contains(QStringLiteral("계산서")));
    EXPECT_EQ(recorder.messages[1].kind, ui::MessageKind::Error);
    EXPECT_TRUE(recorder.messages[1].text.contains(QStringLiteral("계산서가 바뀌어 삭제하지")))
        << recorder.messages[1].text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from maechul_sum where cs_no = %1").arg(sale)),
              "1");
}

TEST_F(LedgerWindowTest, DeleteDissolvesTheGroupClearsTheChoiceAndSaysWhenItFails) {
    // a header the database refuses to delete
    exec({"create exception e_ledger_test '지울 수 없는 거래'",
          "create trigger t_ledger_test for maechul_sum before delete as begin "
          "if (old.cs_memo = '잠김') then exception e_ledger_test; end"});
    const int locked = header(sales, "2011-01-07", "F", 10);
    moneyRow(locked, sales, "F", 10, QString(), QString(), "현금");
    exec({QStringLiteral("update maechul_sum set cs_memo = '잠김' where cs_no = %1").arg(locked)});
    const QString key = "2011-01-05900";
    const int sale = header(sales, "2011-01-05", "A", 1000, key);
    goodsLine(sale, sales, "사과", 1, 1000, key);
    const int coll = header(sales, "2011-01-05", "E", 1000, key);
    moneyRow(coll, sales, "E", 1000, QString(), key, "현금");
    TDealManagement_f w;
    w.show();
    choose(w, "C001");
    w.ChooseHeader(lineOf(w, sale));
    ASSERT_EQ(w.csmatch, key);

    programState().permission_edit = "N";
    w.ac_del->click();
    EXPECT_EQ(recorder.last(), "삭제 권한이 없습니다.");
    programState().permission_edit = "Y";

    recorder.answers = {ui::Answer::No};
    w.ac_del->click();
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "3");

    recorder.answers = {ui::Answer::Yes};
    w.ac_del->click();
    EXPECT_EQ(
        recorder.last(),
        "거래일자: 2011-01-05\n거래처: 매출처가\n매출 금액: 1,000원\n\n정말 삭제 하시겠습니까?");
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "2");
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(cs_maech, '') || coalesce((select "
                                    "max(su_maech) from sugum), '') from maechul_sum "
                                    "where cs_no = %1")
                         .arg(coll)),
              "");
    EXPECT_EQ(w.SelectNO, 0);
    EXPECT_EQ(w.gr_cl, "no");
    EXPECT_EQ(column(w.MaeGrid1, w.maeGubun), (QStringList{"수금", "지불"}));
    w.ac_edt->click();
    EXPECT_EQ(recorder.last(),
              "거래 LIST에서 수정할 거래를 먼저 선택(클릭)하시고 수정 작업을 진행하시오.");
    // 삭제 with nothing chosen deletes nothing, and asks nothing: the clerk is told to choose
    recorder.messages.clear();
    recorder.answers = {ui::Answer::Yes};
    w.ac_del->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(recorder.last(),
              "거래 LIST에서 삭제할 거래를 먼저 선택(클릭)하시고 삭제 작업을 진행하시오.");
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "2");
    recorder.answers.clear();

    // a delete the database refuses is rolled back and said
    w.ChooseHeader(lineOf(w, locked));
    recorder.answers = {ui::Answer::Yes};
    w.ac_del->click();
    EXPECT_TRUE(recorder.last().startsWith("삭제하지 못했습니다."))
        << recorder.last().toStdString();
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "2");
    EXPECT_EQ(scalar("select count(*) from sugum"), "2");
}

// Another clerk changes the memo of a listed deal, before or after it is chosen here: its
// number and rows stay, yet a delete takes only the deal as its row showed it, so it is refused
// in Korean and the deal stays with the change; listed again, it is deleted.
TEST_F(LedgerWindowTest, ADeleteOfADealChangedSinceTheListWasReadIsRefused) {
    for (const bool chosenFirst : {false, true}) {
        SCOPED_TRACE(chosenFirst ? "chosen before the change" : "chosen after it");
        exec({"delete from maechul", "delete from sugum", "delete from maechul_sum"});
        const int sale = header(sales, "2011-01-05", "A", 1000);
        goodsLine(sale, sales, "사과", 1, 1000);
        const int coll = header(sales, "2011-01-06", "E", 400);
        moneyRow(coll, sales, "E", 400, QString(), QString(), "현금");
        for (const int deal : {sale, coll}) {
            SCOPED_TRACE(deal == sale ? "goods" : "settlement");
            TDealManagement_f w;
            w.show();
            choose(w, "C001");
            if (chosenFirst) w.ChooseHeader(lineOf(w, deal));
            otherClerk(QStringLiteral("update maechul_sum set cs_memo = '바뀜' where cs_no = %1")
                           .arg(deal));
            if (!chosenFirst) w.ChooseHeader(lineOf(w, deal));
            ASSERT_EQ(w.SelectNO, deal);
            recorder.answers = {ui::Answer::Yes};
            w.ac_del->click();
            EXPECT_TRUE(
                recorder.last().contains(QStringLiteral("다른 사용자가 이 거래를 수정하였습니다")))
                << recorder.last().toStdString();
            const QString count =
                QStringLiteral("select count(*) from maechul_sum where cs_no = %1").arg(deal);
            EXPECT_EQ(scalar(count), "1");
            // Listed again as stored: chosen now, it is deleted.
            w.ChooseHeader(lineOf(w, deal));
            recorder.answers = {ui::Answer::Yes};
            w.ac_del->click();
            EXPECT_EQ(scalar(count), "0");
        }
    }
}

TEST_F(LedgerWindowTest, SearchBindsItsTextChoosesTheFirstFoundAndCancelClearsTheChoice) {
    customer("C004", "O'Neil 100%");
    TDealManagement_f w;
    w.show();
    w.cmb_find->setCurrentIndex(0);
    w.edt_find->setText("O'N");
    w.btn_find->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(column(w.cuGrid1, w.cuCode), QStringList{"C004"});
    EXPECT_EQ(w.cu_cl, "yes");
    EXPECT_EQ(w.edt_nick->text(), "O'Neil 100%");

    // nothing found: an empty list, and so an empty panel
    w.edt_find->setText("없는거래처");
    w.btn_find->click();
    EXPECT_EQ(w.cu_cl, "no");
    EXPECT_EQ(w.cuGrid1->data().recordCount(), 0);
    EXPECT_EQ(w.edt_nick->text(), QString());
    EXPECT_EQ(w.cu_no, 0);

    w.btn_all->click();
    choose(w, "C002");
    ASSERT_EQ(w.cu_cl, "yes");
    w.ac_cu_cnc->click();
    EXPECT_EQ(w.cu_no, 0);
    EXPECT_EQ(w.cu_cl, "no");
    EXPECT_EQ(w.MaeGrid1->data().recordCount(), 0);
    w.ac_maeip->click();
    EXPECT_EQ(recorder.last(), "거래처를 선택한 후 작업을 진행하시오.");
    EXPECT_TRUE(requests.empty());
}

TEST_F(LedgerWindowTest, AllCustomersListedAgainFocusThePanelsCustomerAndTheDealIsForHim) {
    TDealManagement_f w;
    w.show();
    choose(w, "C003");  // the last row
    ASSERT_EQ(w.edt_nick->text(), "혼합처다");
    w.btn_all->click();
    const ui::GridData& g = w.cuGrid1->data();
    ASSERT_GE(w.cuGrid1->currentRecord(), 0);
    EXPECT_EQ(g.text(w.cuGrid1->currentRecord(), w.cuCode), "C003");
    EXPECT_EQ(w.edt_nick->text(), "혼합처다");
    EXPECT_EQ(w.cu_cl, "yes");
    w.ac_maechul->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].cu_no, mixed);
}

// The list marks no customer the panel does not show: opened, or listed again before one is
// chosen, no row is current or marked; once one is chosen, his row is.
TEST_F(LedgerWindowTest, TheMarkedRowIsThePanelsCustomerOrNone) {
    TDealManagement_f w;
    w.show();
    QApplication::processEvents();
    const QItemSelectionModel* marks = w.cuGrid1->treeView()->selectionModel();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(w.cuGrid1->data().recordCount(), 3);
        EXPECT_EQ(w.cu_no, 0);
        EXPECT_EQ(w.edt_nick->text(), QString());
        EXPECT_EQ(w.cuGrid1->currentRecord(), -1);
        EXPECT_FALSE(marks->hasSelection());
        w.btn_all->click();
        QApplication::processEvents();
    }
    choose(w, "C002");
    w.btn_all->click();
    QApplication::processEvents();
    ASSERT_GE(w.cuGrid1->currentRecord(), 0);
    EXPECT_EQ(w.cuGrid1->data().text(w.cuGrid1->currentRecord(), w.cuCode), "C002");
    EXPECT_EQ(w.edt_nick->text(), "매입처나");
}

TEST_F(LedgerWindowTest, ACustomerBeingEnteredOnThePanelIsNotClosedAwayUnasked) {
    const QString question = ui::unsavedCloseQuestion();
    const struct {
        const char* name;
        std::function<void(TDealManagement_f&)> start;
        bool typed;
    } cases[] = {
        {"수정 untouched",
         [this](TDealManagement_f& w) { choose(w, "C001"), w.ac_cu_edt->click(); }, false},
        {"수정 typed", [this](TDealManagement_f& w) { choose(w, "C001"), w.ac_cu_edt->click(); },
         true},
        {"신규 typed", [](TDealManagement_f& w) { w.ac_cu_new->click(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDealManagement_f w;
        w.show();
        c.start(w);
        if (c.typed) w.edt_nick->setText("바뀐이름");
        recorder.messages.clear();
        recorder.answers = {ui::Answer::No};
        w.close();
        if (!c.typed) {
            EXPECT_TRUE(recorder.messages.isEmpty());
            EXPECT_FALSE(w.isVisible());
            continue;
        }
        EXPECT_EQ(recorder.last(), question);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.edt_nick->text(), "바뀐이름");
        recorder.answers = {ui::Answer::Yes};
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(scalar("select count(*) from customer where cu_nick = '바뀐이름'"), "0");
    }
}

TEST_F(LedgerWindowTest, PanelProposesTheNextCodeAndSavesANewCustomerOrSaysWhyNot) {
    exec({"create exception e_ledger_cu '저장할 수 없는 거래처'",
          "create trigger t_ledger_cu for customer before insert as begin "
          "if (new.cu_code = 'FAIL') then exception e_ledger_cu; end"});
    TDealManagement_f w;
    w.show();
    struct Case {
        QStringList codes;  // in the table besides C001..C003
        const char* focused;
        bool fill;
        const char* proposal;
    };
    const Case cases[] = {
        {{"A0012", "A0013"}, "A0012", true, "A0014"},
        {{"A0012", "A0013", "A0020"}, "A0012", false, "A0021"},
        {{"A99"}, "A99", true, "A100"},
        {{"000123"}, "000123", true, "000124"},
        {{"ABC"}, "ABC", true, "ABC1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposal);
        exec({"delete from customer where cu_code not in ('C001', 'C002', 'C003')"});
        for (const QString& code : c.codes) customer(code, "코드" + code);
        w.btn_all->click();
        w.chb_fill->setChecked(c.fill);
        w.cuGrid1->focusRecord(w.cuGrid1->data().findRecord(
            w.cuCuno,
            scalar("select cu_no from customer where cu_code = '" + QString(c.focused) + "'")
                .toInt()));
        w.ac_cu_new->click();
        EXPECT_EQ(w.edt_code->text(), c.proposal);
        EXPECT_EQ(w.cu_no, 0);
    }

    // a save the database refuses: said, nothing stored, the panel and the button kept
    w.ac_cu_new->click();
    w.edt_code->setText("FAIL");
    w.edt_nick->setText("새거래처");
    w.edt_name->setText("새상호");
    w.ced_won->setText("2500");
    w.btn_cu_sav->click();
    EXPECT_TRUE(recorder.last().startsWith("저장하지 못했습니다."))
        << recorder.last().toStdString();
    EXPECT_TRUE(w.btn_cu_sav->isEnabled());
    EXPECT_EQ(w.edt_nick->text(), "새거래처");
    EXPECT_EQ(scalar("select count(*) from customer where cu_nick = '새거래처'"), "0");

    // corrected and saved: listed and focused by the number the insert returned, not chosen
    w.edt_code->setText("N001");
    recorder.messages.clear();
    w.btn_cu_sav->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    const int no = scalar("select cu_no from customer where cu_code = 'N001'").toInt();
    EXPECT_EQ(w.cu_no, no);
    EXPECT_EQ(w.cuGrid1->currentRecord(), w.cuGrid1->data().findRecord(w.cuCuno, no));
    EXPECT_EQ(w.cu_cl, "no");
    EXPECT_FALSE(w.btn_cu_sav->isEnabled());
    EXPECT_DOUBLE_EQ(nowwon(no), 2500);
    // No 사업자번호 typed in its masked box: stored empty, not as the mask's dashes.
    EXPECT_EQ(scalar("select '[' || coalesce(cu_saupcode, '') || ']' from customer where cu_code "
                     "= 'N001'"),
              "[]");

    // 수정 of a chosen customer refreshes its list row
    choose(w, "C002");
    w.ac_cu_edt->click();
    w.edt_nick->setText("매입처나(주)");
    w.edt_handphon->setText("010-1234");
    w.btn_cu_sav->click();
    const int rec = w.cuGrid1->data().findRecord(w.cuCuno, buyer);
    EXPECT_EQ(w.cuGrid1->data().text(rec, w.cuNick), "매입처나(주)");
    EXPECT_EQ(w.cuGrid1->data().text(rec, w.cuHandphone), "010-1234");
    EXPECT_EQ(scalar(QStringLiteral("select '[' || coalesce(cu_saupcode, '') || ']' from customer "
                                    "where cu_no = %1")
                         .arg(buyer)),
              "[]");
}

// The panel shows a customer's number as stored (the mask only for a ten-digit business
// number), and a save after the clerk changed only 적정액 writes 적정액 alone: the number, whatever
// its form, stays as stored (the mask used to cut a foreign buyer's thirteen digits to ten).
TEST_F(LedgerWindowTest, APanelSaveOfOtherFieldsLeavesTheCustomersNumberAsStored) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"1234567890123", "1234567890123"},
        {"1234567890", "123-45-67890"},
        {"123-45-67890", "123-45-67890"},
        {"", "--"},
    };
    TDealManagement_f w;
    w.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        exec({QStringLiteral("update customer set cu_saupcode = '%1', cu_safewon = 0 where "
                             "cu_code = 'C001'")
                  .arg(QLatin1String(c.stored))});
        w.btn_all->click();
        choose(w, "C001");
        EXPECT_EQ(w.med_saupcode->text(), QLatin1String(c.shown));
        w.ac_cu_edt->click();
        w.ced_safewon->setText("30000");
        recorder.messages.clear();
        w.btn_cu_sav->click();
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
        EXPECT_EQ(scalar("select coalesce(cu_saupcode, '') || '/' || cast(cu_safewon as integer) "
                         "from customer where cu_code = 'C001'"),
                  QLatin1String(c.stored) + QStringLiteral("/30000"));
    }
    // A number the clerk types over is his: stored as typed through the mask.
    choose(w, "C001");
    w.ac_cu_edt->click();
    w.med_saupcode->setText("2223344444");
    w.btn_cu_sav->click();
    EXPECT_EQ(scalar("select cu_saupcode from customer where cu_code = 'C001'"), "222-33-44444");
}

TEST_F(LedgerWindowTest, APastedNameLongerThanItsColumnIsSaidOnLeavingThePanelField) {
    TDealManagement_f w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.ac_cu_new->click();
    w.edt_code->setText("N002");
    w.edt_nick->setFocus();
    w.edt_nick->insert(QString(30, QChar(u'가')));  // as a paste puts it
    recorder.messages.clear();
    w.edt_name->setFocus();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.last(),
              QStringLiteral("거래처명은 40바이트까지 저장됩니다. 넘는 부분은 잘렸습니다."));
    EXPECT_EQ(w.edt_nick->text(), QString(20, QChar(u'가')));
    w.edt_name->setText(QStringLiteral("상호"));
    w.btn_cu_sav->click();
    EXPECT_EQ(scalar("select cu_nick from customer where cu_code = 'N002'"),
              QString(20, QChar(u'가')));
}

// The panel saves a chosen customer only as it showed him: another user's change since is named
// in the refusal, the typing stays, and Yes shows him as stored. A deal that moves his balance
// refuses nothing.
TEST_F(LedgerWindowTest, ThePanelsSaveOfACustomerAnotherUserChangedIsRefusedByTheField) {
    TDealManagement_f w;
    w.show();
    choose(w, "C002");
    w.ac_cu_edt->click();
    w.edt_handphon->setText("010-1234");
    exec({"update customer set cu_tel1 = '02-777' where cu_code = 'C002'"});
    recorder.messages.clear();
    recorder.answers = {ui::Answer::No};
    w.btn_cu_sav->click();
    EXPECT_TRUE(recorder.last().startsWith(
        QStringLiteral("다른 사용자가 거래처 '매입처나'의 전화1을 바꾸었습니다.")))
        << recorder.last().toStdString();
    EXPECT_TRUE(w.btn_cu_sav->isEnabled());
    EXPECT_EQ(w.edt_handphon->text(), "010-1234");
    EXPECT_EQ(scalar("select cu_tel1 || '/' || coalesce(cu_handphon, '') from customer where "
                     "cu_code = 'C002'"),
              "02-777/");

    recorder.answers = {ui::Answer::Yes};
    w.btn_cu_sav->click();
    EXPECT_FALSE(w.btn_cu_sav->isEnabled());
    EXPECT_EQ(w.edt_tel1->text(), "02-777");
    EXPECT_EQ(w.edt_handphon->text(), "");
    header(buyer, "2011-01-15", "B", 500);
    w.ac_cu_edt->click();
    w.edt_handphon->setText("010-1234");
    recorder.messages.clear();
    w.btn_cu_sav->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select cu_tel1 || '/' || cu_handphon from customer where cu_code = 'C002'"),
              "02-777/010-1234");

    // A customer just registered on the panel is edited there as it was saved.
    w.ac_cu_new->click();
    w.edt_code->setText("N001");
    w.edt_nick->setText("새거래처");
    w.edt_name->setText("새상호");
    w.btn_cu_sav->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    w.ac_cu_edt->click();
    w.edt_tel1->setText("02-123");
    w.btn_cu_sav->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select cu_tel1 from customer where cu_code = 'N001'"), "02-123");
}

TEST_F(LedgerWindowTest, PeriodShortcutsOfTheLedgerRefreshAndLayoutsComeBackFromTheirOneFolder) {
    header(sales, "1999-12-31", "A", 100);
    header(sales, "2010-12-15", "A", 200);
    header(sales, "2011-01-15", "E", 50);
    TDealManagement_f w;
    w.show();
    choose(w, "C001");
    // ki_viewdate 모두 opens on 2000-01-01 .. today
    EXPECT_EQ(column(w.MaeGrid1, w.maeDate), (QStringList{"2010-12-15", "2011-01-15"}));
    w.btn_alldate->click();
    EXPECT_EQ(w.startText(), "0000-01-01");
    EXPECT_EQ(w.endText(), "9999-12-31");
    EXPECT_EQ(column(w.MaeGrid1, w.maeDate),
              (QStringList{"1999-12-31", "2010-12-15", "2011-01-15"}));
    w.btn_recent3->click();  // December 2010 to the working date 2011-02-01
    EXPECT_EQ(w.startText(), "2010-12-01");
    EXPECT_EQ(w.endText(), "2011-02-01");
    EXPECT_EQ(column(w.MaeGrid1, w.maeDate), (QStringList{"2010-12-15", "2011-01-15"}));
    w.period->action(period::Shortcut::NowMonth)->trigger();
    EXPECT_EQ(w.MaeGrid1->data().recordCount(), 0);
    EXPECT_EQ(column(w.MaeGrid1, w.maeSum, true), QStringList{});

    // "셋팅저장" writes the file the next window restores at its show
    w.MaeGrid1->data().setColumnVisible(w.maeMemo, false);
    ASSERT_TRUE(gridlayout::SettingSave(w.MaeGrid1, "DealManagementmae"));
    TDealManagement_f again;
    again.show();
    EXPECT_FALSE(again.MaeGrid1->data().isShown(again.maeMemo));
    EXPECT_TRUE(again.cuGrid1->data().isShown(again.cuNick));
}

}  // namespace
