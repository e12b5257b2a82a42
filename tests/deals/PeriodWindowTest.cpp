// The period ledger window driven offscreen against a real data file, with a stand-in deal form
// that records what it was asked and can write a header as a save would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "LedgerFixture.h"
#include "common/deal/BatchOpener.h"
#include "common/deal/DealContracts.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/PeriodLedger.h"
#include "deals/PeriodManagement.h"
#include "masterdata/CustomerStore.h"
#include "platform/ui/GridView.h"

namespace {

class FakePeriodDealForm : public QDialog {
  public:
    explicit FakePeriodDealForm(QWidget* parent = nullptr) : QDialog(parent) {
        request = deal::takeRequest();
    }
    deal::DealRequest request;
};
FakePeriodDealForm* FakePeriodDealForm_f = nullptr;

class PeriodWindowTest : public ledgertest::LedgerData {
  protected:
    void SetUp() override {
        LedgerData::SetUp();  // working date 2011-02-01
        if (const windows::Registration* r = windows::find(deal::kDealForm)) previous = *r;
        windows::registerModal<FakePeriodDealForm>(deal::kDealForm, FakePeriodDealForm_f);
        recorder.onModal = [this](QDialog* d) {
            auto* f = dynamic_cast<FakePeriodDealForm*>(d);
            if (!f) return 0;
            requests.push_back(f->request);
            ops.push_back(programState().op_frm);
            if (onDeal) onDeal(f->request);
            return 0;
        };
        c1 = customer("C1", "가나상사");
        c2 = customer("C2", "다라상회");
    }
    void TearDown() override {
        if (previous)
            windows::add(deal::kDealForm, *previous);
        else
            windows::remove(deal::kDealForm);
        LedgerData::TearDown();
    }
    // A header with the customer's code and name written on it, as the deal form saves them.
    int named(int cu, const QString& date, const QString& kind, double sum,
              const QString& maech = QString()) {
        const int no = header(cu, date, kind, sum, maech);
        exec({QStringLiteral("update maechul_sum set cs_cucode = (select cu_code from customer "
                             "where cu_no = cs_cu_no), cs_cunick = (select cu_nick from customer "
                             "where cu_no = cs_cu_no) where cs_no = %1")
                  .arg(no)});
        return no;
    }
    static QStringList column(ui::GridView* v, int c, bool number = false) {
        QStringList l;
        const ui::GridData& g = v->data();
        for (int r = 0; r < g.recordCount(); ++r)
            l << (number ? QString::number(g.number(r, c)) : g.text(r, c));
        return l;
    }
    static int lineOf(TPeriodManagement_f& w, int csNo) {
        return w.ViGrid1->data().findRecord(w.viNo, csNo);
    }

    std::optional<windows::Registration> previous;
    std::vector<deal::DealRequest> requests;
    QStringList ops;
    std::function<void(const deal::DealRequest&)> onDeal;
    int c1 = 0, c2 = 0;
};

TEST_F(PeriodWindowTest, ListsTheWorkingDayShowsTheDetailOfAClickAndAllDatesOnRequest) {
    const int s1 = named(c1, "2011-02-01", "A", 3000);
    goodsLine(s1, c1, "사과", 2, 1000);
    goodsLine(s1, c1, "배", 1, 1000);
    const int e1 = named(c2, "2011-02-01", "E", 2500);
    moneyRow(e1, c2, "E", 2500, QString(), QString(), "국민은행");
    const int g1 = named(c1, "2011-02-01", "G", 500);
    moneyRow(g1, c1, "G", 500, "2");
    named(c2, "2011-01-10", "D", -700);

    TPeriodManagement_f w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "기간별 거래장");
    EXPECT_EQ(w.period->startdate->date(), QDate(2011, 2, 1));
    EXPECT_EQ(w.period->enddate->date(), QDate(2011, 2, 1));
    EXPECT_EQ(column(w.ViGrid1, w.viGubun), (QStringList{"매출", "수금", "수할"}));
    EXPECT_EQ(column(w.ViGrid1, w.viNick), (QStringList{"가나상사", "다라상회", "가나상사"}));
    EXPECT_EQ(w.ViGrid1->data().displayText(0, w.viSuji), "");  // a sale settles nothing
    EXPECT_EQ(w.ViGrid1->data().displayText(1, w.viIpchul), "");
    EXPECT_EQ(w.ViGrid1->currentRecord(), 2);  // the focus rests on the last row
    EXPECT_EQ(w.SelectNO, 0);
    EXPECT_EQ(w.vi_SelLine, -1);
    const ui::GridData& s = w.SumGrid1->data();
    ASSERT_EQ(s.recordCount(), 2);
    EXPECT_EQ(s.text(0, w.sumBlank), "건수 계");
    EXPECT_EQ(s.text(1, w.sumBlank), "금액 계");
    EXPECT_EQ(column(w.SumGrid1, w.sumFirst + 2, true), (QStringList{"1", "2500"}));  // 수금

    struct Click {
        int csNo, cu;
        ui::GridView* shown;
        QStringList rows;
    };
    const Click clicks[] = {
        {s1, c1, w.mGrid1, {"사과", "배"}},
        {e1, c2, w.sGrid1, {"국민은행"}},
        {g1, c1, w.hGrid1, {"장려금"}},
    };
    for (const Click& c : clicks) {
        w.ChooseHeader(lineOf(w, c.csNo));
        EXPECT_EQ(w.SelectNO, c.csNo);
        EXPECT_EQ(w.cu_no, c.cu);
        EXPECT_EQ(w.vi_SelLine, lineOf(w, c.csNo));
        ASSERT_EQ(w.band->currentWidget(), c.shown);
        const int col = c.shown == w.mGrid1   ? w.detail.mPummyung
                        : c.shown == w.sGrid1 ? w.detail.sBooks
                                              : w.detail.hJong;
        EXPECT_EQ(column(c.shown, col), c.rows);
    }

    w.btn_alldate->click();
    EXPECT_EQ(w.startText(), "0000-01-01");
    EXPECT_EQ(w.endText(), "9999-12-31");
    EXPECT_EQ(column(w.ViGrid1, w.viGubun), (QStringList{"반입", "매출", "수금", "수할"}));
    EXPECT_EQ(w.SelectNO, 0);  // a new period forgets the choice
    EXPECT_EQ(column(w.SumGrid1, w.sumFirst + 1, true), (QStringList{"1", "-700"}));  // 반품입고

    w.period->setPeriod(QDate(2011, 2, 2), QDate(2011, 1, 1));
    w.btn_view->click();
    EXPECT_EQ(w.ViGrid1->data().recordCount(), 0);
    EXPECT_EQ(column(w.SumGrid1, w.sumFirst, true), (QStringList{"0", "0"}));
}

// The keys a clerk runs down a long day with move the list's highlighted row: the goods panel
// under it shows that header's rows each time, without a mouse click.
TEST_F(PeriodWindowTest, TheDetailFollowsTheRowTheKeysMoveTo) {
    // Forty sales of a day, each with a taxed, an exempt and a zero-rated line, and a discount
    // at the end of the period.
    std::vector<int> nos;
    for (int i = 0; i < 40; ++i) {
        const int no = named(i % 2 ? c1 : c2, "2011-02-01", "A", 3000);
        goodsLine(no, c1, QStringLiteral("과세 %1").arg(i), 1, 1000);
        goodsLine(no, c1, QStringLiteral("면세 %1").arg(i), 1, 1000);
        goodsLine(no, c1, QStringLiteral("영세 %1").arg(i), 1, 1000);
        exec({QStringLiteral("update maechul set ch_vat = case when ch_pr_pummyung starting '과세' "
                             "then 'O' when ch_pr_pummyung starting '영세' then 'Z' else 'N' end "
                             "where ch_dno = %1")
                  .arg(no)});
        nos.push_back(no);
    }
    const int g1 = named(c1, "2011-02-01", "G", 500);
    moneyRow(g1, c1, "G", 500, "2");
    nos.push_back(g1);

    TPeriodManagement_f w;
    w.resize(1000, 700);
    w.show();
    QTreeView* tv = w.ViGrid1->treeView();
    tv->setFocus();
    const ui::GridData& g = w.ViGrid1->data();
    ASSERT_EQ(g.recordCount(), int(nos.size()));
    // What the panel shows stands for the highlighted header.
    auto expectFollows = [&](const char* what) {
        SCOPED_TRACE(what);
        const int line = w.ViGrid1->currentRecord();
        ASSERT_GE(line, 0);
        const int no = int(g.number(line, w.viNo));
        EXPECT_EQ(w.SelectNO, no);
        EXPECT_EQ(w.vi_SelLine, line);
        if (no == g1) {
            EXPECT_EQ(w.band->currentWidget(), w.hGrid1);
            return;
        }
        ASSERT_EQ(w.band->currentWidget(), w.mGrid1);
        const int i = int(std::find(nos.begin(), nos.end(), no) - nos.begin());
        EXPECT_EQ(column(w.mGrid1, w.detail.mPummyung),
                  (QStringList{QStringLiteral("과세 %1").arg(i), QStringLiteral("면세 %1").arg(i),
                               QStringLiteral("영세 %1").arg(i)}));
    };
    w.ViGrid1->focusRecord(0);
    w.ChooseHeader(0);  // a click on the first row
    expectFollows("clicked");
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } moves[] = {
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier},
        {"Down", Qt::Key_Down, Qt::NoModifier},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
    };
    int before = w.ViGrid1->currentRecord();
    for (const auto& m : moves) {
        QTest::keyClick(tv, m.key, m.modifiers);
        QCoreApplication::processEvents();
        EXPECT_NE(w.ViGrid1->currentRecord(), before) << m.what;  // the key moved the row
        before = w.ViGrid1->currentRecord();
        expectFollows(m.what);
    }
    EXPECT_EQ(before, 0);
}

// A date typed into the period box and left with Tab is the period 조회 lists, in either form a
// clerk types it.
TEST_F(PeriodWindowTest, ADateTypedIntoThePeriodAndLeftWithTabIsThePeriodListed) {
    named(c2, "2011-01-10", "D", -700);
    named(c1, "2011-02-01", "A", 3000);
    TPeriodManagement_f w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto typeThenTab = [&](QDateEdit* box, const char* keys) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(keys));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    typeThenTab(w.period->startdate, "20110110");
    EXPECT_NE(QApplication::focusWidget(), w.period->startdate->findChild<QLineEdit*>());
    typeThenTab(w.period->enddate, "2011-01-31");
    EXPECT_EQ(w.period->startdate->date(), QDate(2011, 1, 10));
    EXPECT_EQ(w.period->enddate->date(), QDate(2011, 1, 31));
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    w.btn_view->click();
    EXPECT_EQ(column(w.ViGrid1, w.viGubun), (QStringList{"반입"}));
}

TEST_F(PeriodWindowTest, ASaveThatShiftsTheRowsKeepsTheChosenHeaderByItsNumber) {
    named(c2, "2011-02-01", "A", 100);
    const int chosen = named(c1, "2011-02-01", "B", 3000);
    goodsLine(chosen, c1, "배", 3, 1000);
    TPeriodManagement_f w;
    w.show();
    w.period->setPeriod(QDate(2011, 1, 1), QDate(2011, 2, 1));
    w.btn_view->click();
    w.ChooseHeader(lineOf(w, chosen));
    ASSERT_EQ(w.vi_SelLine, 1);

    // a sale dated earlier, saved through the form, comes in before the chosen header
    onDeal = [&](const deal::DealRequest&) {
        named(c2, "2011-01-20", "A", 700);
        deal::opener(programState().op_frm)->WriteContentsToGrid();
    };
    w.ac_edt->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].click, "grid");
    EXPECT_EQ(requests[0].SelectNO, chosen);
    EXPECT_EQ(requests[0].cu_no, c1);
    EXPECT_EQ(ops, QStringList{"PeriodManagement"});
    EXPECT_EQ(w.ViGrid1->data().recordCount(), 3);
    EXPECT_EQ(w.SelectNO, chosen);
    EXPECT_EQ(w.vi_SelLine, 2);
    EXPECT_EQ(w.ViGrid1->data().number(w.vi_SelLine, w.viCuno), c1);
    EXPECT_EQ(w.ViGrid1->currentRecord(), 2);
    EXPECT_EQ(column(w.mGrid1, w.detail.mPummyung), QStringList{"배"});
}

TEST_F(PeriodWindowTest, NewDealsHandTheirModesWithNoCustomerAndEditNeedsAChosenHeader) {
    const int s1 = named(c1, "2011-02-01", "A", 1000);
    goodsLine(s1, c1, "사과", 1, 1000);
    TPeriodManagement_f w;
    w.show();
    w.ChooseHeader(lineOf(w, s1));
    ASSERT_EQ(w.cu_no, c1);

    struct Case {
        const char* button;
        const char* gkind;  // what gkind holds after it, the returns leaving the previous one
        const char* mae;
        const char* su;
        const char* hal;
    };
    const Case cases[] = {
        {"ac_sugum", "E", "A", "E", "G"},   {"ac_banip", "E", "D", "", ""},
        {"ac_maechul", "A", "A", "E", "G"}, {"ac_maeip", "B", "B", "F", "H"},
        {"ac_banchul", "B", "C", "", ""},   {"ac_suhal", "G", "A", "E", "G"},
        {"ac_jigup", "F", "B", "F", "H"},   {"ac_jihal", "H", "B", "F", "H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        requests.clear();
        w.findChild<QPushButton*>(c.button)->click();
        ASSERT_EQ(requests.size(), 1u);
        const deal::DealRequest& r = requests[0];
        EXPECT_EQ(r.click, "button");
        EXPECT_EQ(r.cu_no, 0);
        EXPECT_EQ(r.gkind, c.gkind);
        EXPECT_EQ(r.mae_gerae, c.mae);
        EXPECT_EQ(r.su_gerae, c.su);
        EXPECT_EQ(r.hal_gerae, c.hal);
        EXPECT_EQ(programState().op_frm, "PeriodManagement");
    }

    requests.clear();
    programState().permission_ins = "N";
    w.newDealButtons[0]->click();
    EXPECT_EQ(recorder.last(), "입력 권한이 없습니다.");
    programState().permission_edit = "N";
    w.ac_edt->click();
    EXPECT_EQ(recorder.last(), "수정 권한이 없습니다.");
    programState().permission_edit = "Y";
    w.btn_view->click();  // forgets the choice
    w.ac_edt->click();
    EXPECT_EQ(recorder.last(),
              "거래 LIST에서 수정할 거래를 먼저 선택(클릭)하시고 수정 작업을 진행하시오.");
    EXPECT_TRUE(requests.empty());
}

TEST_F(PeriodWindowTest, DeleteDissolvesAGroupOfTwoOnlyAndResetsTheChoice) {
    struct Case {
        const char* what;
        int members;  // headers of the group; 0: a header without a key
        const char* othersKey;
    };
    const Case cases[] = {
        {"a sale and its collection", 2, ""},
        {"a group of three keeps its key", 3, "2011-02-01777"},
        {"no key touches nothing else", 0, "2011-02-01777"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec({"delete from maechul_sum"});
        const QString key = "2011-02-01777";
        const int sale = named(c1, "2011-02-01", "A", 1000, c.members ? key : QString());
        goodsLine(sale, c1, "사과", 1, 1000, c.members ? key : QString());
        // a collection of the group, or for the case without a key one of another group
        const int coll = named(c1, "2011-02-01", "E", 1000, key);
        moneyRow(coll, c1, "E", 1000, QString(), key, "현금");
        if (c.members == 3 || c.members == 0) named(c1, "2011-02-01", "G", 100, key);

        TPeriodManagement_f w;
        w.show();
        w.ChooseHeader(lineOf(w, sale));
        recorder.answers = {ui::Answer::Yes};
        w.ac_del->click();
        EXPECT_EQ(recorder.last(),
                  "거래일자: 2011-02-01\n거래처: " + w.ViGrid1->data().text(0, w.viNick) +
                      "\n매출 금액: 1,000원\n\n정말 삭제 하시겠습니까?");
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from maechul_sum where cs_no = %1").arg(sale)),
            "0");
        EXPECT_EQ(scalar(QStringLiteral("select coalesce(cs_maech, '') from maechul_sum "
                                        "where cs_no = %1")
                             .arg(coll))
                      .trimmed(),
                  c.othersKey);
        EXPECT_EQ(scalar(QStringLiteral("select coalesce(max(su_maech), '') from sugum where "
                                        "su_dno = %1")
                             .arg(coll))
                      .trimmed(),
                  c.othersKey);
        EXPECT_EQ(w.SelectNO, 0);
        EXPECT_EQ(w.vi_SelLine, -1);
        EXPECT_EQ(lineOf(w, sale), -1);
        EXPECT_GE(lineOf(w, coll), 0);
    }
}

TEST_F(PeriodWindowTest, DeleteIsRefusedWithoutTheRightOrTheConfirmationAndSaysWhenItFails) {
    exec({"create exception e_period_test '지울 수 없는 거래'",
          "create trigger t_period_test for maechul_sum before delete as begin "
          "if (old.cs_memo = '잠김') then exception e_period_test; end"});
    const int locked = named(c1, "2011-02-01", "F", 10);
    moneyRow(locked, c1, "F", 10, QString(), QString(), "현금");
    exec({QStringLiteral("update maechul_sum set cs_memo = '잠김' where cs_no = %1").arg(locked)});
    TPeriodManagement_f w;
    w.show();
    // The newest row stands highlighted, chosen by no click: nothing is asked, nothing deleted.
    ASSERT_EQ(w.ViGrid1->currentRecord(), lineOf(w, locked));
    recorder.messages.clear();
    recorder.answers = {ui::Answer::Yes};
    w.ac_del->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(recorder.last(),
              "거래 LIST에서 삭제할 거래를 먼저 선택(클릭)하시고 삭제 작업을 진행하시오.");
    recorder.answers.clear();
    w.ChooseHeader(lineOf(w, locked));

    programState().permission_edit = "N";
    w.ac_del->click();
    EXPECT_EQ(recorder.last(), "삭제 권한이 없습니다.");
    programState().permission_edit = "Y";
    recorder.answers = {ui::Answer::No};
    w.ac_del->click();
    EXPECT_EQ(w.SelectNO, locked);  // No changes nothing
    recorder.answers = {ui::Answer::Yes};
    w.ac_del->click();
    EXPECT_TRUE(recorder.last().startsWith("삭제하지 못했습니다."))
        << recorder.last().toStdString();
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "1");
    EXPECT_EQ(scalar("select count(*) from sugum"), "1");
    EXPECT_EQ(w.ViGrid1->data().recordCount(), 1);
}

// Another clerk changes the memo of a listed deal, before or after it is chosen here: its
// number and rows stay, yet a delete takes only the deal as its row showed it, so it is refused
// in Korean and the deal stays with the change; listed again, it is deleted.
TEST_F(PeriodWindowTest, ADeleteOfADealChangedSinceTheListWasReadIsRefused) {
    for (const bool chosenFirst : {false, true}) {
        SCOPED_TRACE(chosenFirst ? "chosen before the change" : "chosen after it");
        exec({"delete from maechul", "delete from sugum", "delete from maechul_sum"});
        const int sale = named(c1, "2011-02-01", "A", 1000);
        goodsLine(sale, c1, "사과", 1, 1000);
        const int coll = named(c2, "2011-02-01", "E", 400);
        moneyRow(coll, c2, "E", 400, QString(), QString(), "현금");
        for (const int deal : {sale, coll}) {
            SCOPED_TRACE(deal == sale ? "goods" : "settlement");
            TPeriodManagement_f w;
            w.show();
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
            // Listed again as stored, the change shown: chosen now, it is deleted.
            ASSERT_GE(lineOf(w, deal), 0);
            EXPECT_EQ(w.ViGrid1->data().text(lineOf(w, deal), w.viMemo), "바뀜");
            w.ChooseHeader(lineOf(w, deal));
            recorder.answers = {ui::Answer::Yes};
            w.ac_del->click();
            EXPECT_EQ(scalar(count), "0");
        }
    }
}

}  // namespace

namespace {

// The batch forms ask the ledger of op_frm which kind to write: the period ledger answers under
// its tag while it exists, with the kinds of its last settlement or discount action.
TEST_F(PeriodWindowTest, TheLedgerAnswersTheBatchFormsWhileItExists) {
    {
        TPeriodManagement_f w;
        w.su_gerae = QStringLiteral("F");
        w.hal_gerae = QStringLiteral("H");
        deal::BatchOpener* o = deal::batchOpener(QStringLiteral("PeriodManagement"));
        ASSERT_EQ(o, static_cast<deal::BatchOpener*>(&w));
        EXPECT_EQ(o->batchSettlementKind(), "F");
        EXPECT_EQ(o->batchDiscountKind(), "H");
    }
    EXPECT_EQ(deal::batchOpener(QStringLiteral("PeriodManagement")), nullptr);
}

}  // namespace

namespace {

// Scrolls the list to its end until no page is left to read, as a user drags the scroll bar down.
void scrollToEnd(TPeriodManagement_f& w) {
    QTreeView* t = w.ViGrid1->treeView();
    for (int i = 0; i < 1000 && w.listPartial(); ++i) {
        t->scrollToBottom();
        QApplication::processEvents();
    }
}

// Headers number 0..n-1 of the fixture's two customers, three to a date so that pages end
// inside a date, of kinds that fall in both amount columns and in the totals, and one of a
// letter that is no deal kind.
class PeriodPagingTest : public PeriodWindowTest {
  protected:
    void addHeaders(int upTo) {
        static const char* kinds[] = {"A", "E", "B", "F", "C", "G", "D", "H", "I"};
        for (; made < upTo; ++made)
            named(made % 2 ? c1 : c2, QDate(2010, 3, 1).addDays(made / 3).toString(Qt::ISODate),
                  kinds[made % 9], 1000.0 * (made + 1) * (made % 5 == 0 ? -1 : 1));
    }
    deals::PeriodList whole() {
        return deals::PeriodLedger(dbmdl_f).read("0000-01-01", "9999-12-31", programState());
    }
    int made = 0;
};

// The list read a page at a time shows one page at first and, scrolled to its end, the headers
// of one full read in the same order with the same amounts; the totals cover every header of
// the period from the first screen on.
TEST_F(PeriodPagingTest, ScrolledToItsEndTheListIsTheOneOfAFullReadAndTheTotalsCoverItAll) {
    // A page is more than the grid shows, so that only scrolling reads the next one.
    const int page = 20;
    for (const int n : {0, 1, 19, 20, 21, 39, 40, 41, 45}) {
        SCOPED_TRACE(n);
        addHeaders(n);
        TPeriodManagement_f w;
        w.pageRows = page;
        w.resize(1000, 500);
        w.show();
        w.btn_alldate->click();
        const deals::PeriodList all = whole();
        ASSERT_EQ(int(all.headers.size()), n);
        const ui::GridData& g = w.ViGrid1->data();
        EXPECT_EQ(g.recordCount(), std::min(n, page));
        EXPECT_EQ(w.listPartial(), n > page);
        const ui::GridData& s = w.SumGrid1->data();
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(s.number(0, w.sumFirst + k), all.totals.counts[k]) << k;
            EXPECT_EQ(s.number(1, w.sumFirst + k), all.totals.sums[k]) << k;
        }

        scrollToEnd(w);
        EXPECT_FALSE(w.listPartial());
        ASSERT_EQ(g.recordCount(), n);
        double shown = 0, listed = 0;
        for (int r = 0; r < n; ++r) {
            EXPECT_EQ(g.number(r, w.viNo), all.headers[r].cs_no) << r;
            EXPECT_EQ(g.text(r, w.viDate), all.headers[r].date) << r;
            for (const int c : {w.viIpchul, w.viSuji})
                if (!g.isNull(r, c)) shown += g.number(r, c);
            if (deal::kind(all.headers[r].kind)) listed += all.headers[r].salesum;
        }
        EXPECT_EQ(shown, listed);
        double totals = 0;
        for (int k = 0; k < 8; ++k) totals += s.number(1, w.sumFirst + k);
        EXPECT_EQ(totals, listed);
    }
}

// A list long enough that its columns change how the grid keeps them while it is scrolled page
// by page: more than 255 distinct summaries, memos and group keys, and an amount with a fraction
// on its last page. Every cell of every row is the one of its header in a full read, in the
// same order, and the totals are the full read's.
TEST_F(PeriodPagingTest, EveryCellOfALongListScrolledPageByPageIsTheOneOfItsHeader) {
    addHeaders(330);
    exec({QStringLiteral("update maechul_sum set cs_detail = '적요 ' || cs_no, cs_memo = "
                         "case when mod(cs_no, 4) = 0 then null else '메모 ' || cs_no end, "
                         "cs_maech = 'M' || (cs_no / 2), cs_myung = case when mod(cs_no, 3) = 0 "
                         "then 'Y' else 'N' end, cs_tax = case when mod(cs_no, 5) = 0 then 'Y' "
                         "else 'N' end"),
          QStringLiteral("update maechul_sum set cs_salesum = 1234.5 where cs_no = (select "
                         "max(cs_no) from maechul_sum where cs_gbcode_first = 'A')")});
    const deals::PeriodList all = whole();
    ASSERT_EQ(int(all.headers.size()), 330);
    TPeriodManagement_f w;
    w.pageRows = 20;
    w.resize(1000, 500);
    w.show();
    w.btn_alldate->click();
    scrollToEnd(w);
    const ui::GridData& g = w.ViGrid1->data();
    ASSERT_EQ(g.recordCount(), 330);
    bool fraction = false;
    for (int r = 0; r < 330; ++r) {
        SCOPED_TRACE(r);
        const deals::LedgerHeader& h = all.headers[size_t(r)];
        const deals::PeriodParty& p = all.parties[size_t(r)];
        const deal::Kind* k = deal::kind(h.kind);
        const QString issued[] = {QStringLiteral("안함"), QStringLiteral("발행")};
        const std::pair<int, QString> texts[] = {{w.viMyung, issued[h.myung]},
                                                 {w.viTax, issued[h.tax]},
                                                 {w.viDate, h.date},
                                                 {w.viGubun, k ? k->listWord : QString()},
                                                 {w.viCode, p.cucode},
                                                 {w.viNick, p.cunick},
                                                 {w.viDacode, p.dacode},
                                                 {w.viDaname, p.daname},
                                                 {w.viJukyo, h.detail},
                                                 {w.viMemo, h.memo},
                                                 {w.viGbcode, QString(h.kind)},
                                                 {w.viMatch, h.maech}};
        for (const auto& [c, want] : texts) ASSERT_EQ(g.text(r, c), want) << c;
        const std::pair<int, double> numbers[] = {
            {w.viNo, h.cs_no}, {w.viCuno, p.cu_no}, {w.viDano, p.da_no}};
        for (const auto& [c, want] : numbers) ASSERT_EQ(g.number(r, c), want) << c;
        const bool goods = k && k->part == deal::Part::Goods;
        ASSERT_EQ(g.isNull(r, w.viIpchul), !(k && goods));
        ASSERT_EQ(g.isNull(r, w.viSuji), !(k && !goods));
        if (k) ASSERT_EQ(g.number(r, goods ? w.viIpchul : w.viSuji), h.salesum);
        fraction = fraction || h.salesum != std::trunc(h.salesum);
    }
    EXPECT_TRUE(fraction);
    const ui::GridData& s = w.SumGrid1->data();
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(s.number(0, w.sumFirst + k), all.totals.counts[k]) << k;
        EXPECT_EQ(s.number(1, w.sumFirst + k), all.totals.sums[k]) << k;
    }
}

// A sort, a filter and the prints see every header of the period, not only the pages read.
TEST_F(PeriodPagingTest, SortingAndFilteringReadTheWholeListFirst) {
    addHeaders(50);
    const deals::PeriodList all = whole();
    struct Case {
        const char* what;
        std::function<void(TPeriodManagement_f&)> act;
        int rows;  // shown rows afterwards
    };
    const Case cases[] = {
        {"a sort by number, newest first",
         [](TPeriodManagement_f& w) {
             w.ViGrid1->data().setSort({{w.viNo, Qt::DescendingOrder}});
         },
         50},
        {"a filter on the customer's name",
         [](TPeriodManagement_f& w) {
             w.ViGrid1->data().setFilter(w.viNick, QStringLiteral("가나"));
         },
         25},
        {"grouping by kind", [](TPeriodManagement_f& w) { w.ViGrid1->groupBy(w.viGubun); }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPeriodManagement_f w;
        w.pageRows = 20;
        w.resize(1000, 500);
        w.show();
        w.btn_alldate->click();
        ASSERT_TRUE(w.listPartial());
        c.act(w);
        EXPECT_FALSE(w.listPartial());
        EXPECT_EQ(w.ViGrid1->data().recordCount(), 50);
        EXPECT_EQ(int(w.ViGrid1->data().shownRows().size()), c.rows);
    }
    TPeriodManagement_f w;
    w.pageRows = 20;
    w.resize(1000, 500);
    w.show();
    w.btn_alldate->click();
    w.ViGrid1->data().setSort({{w.viNo, Qt::DescendingOrder}});
    const ui::GridData& g = w.ViGrid1->data();
    EXPECT_EQ(g.number(g.shownRows().front(), w.viNo), all.headers.back().cs_no);
    // A refresh with the sort left on reads the whole list again.
    w.WriteContentsToGrid();
    EXPECT_EQ(g.recordCount(), 50);
    EXPECT_EQ(g.number(g.shownRows().front(), w.viNo), all.headers.back().cs_no);
}

// The chosen header stays chosen across a refresh though it lies beyond the first page, and a
// header another window saved meanwhile is listed after the refresh where its date puts it.
TEST_F(PeriodPagingTest, TheChosenHeaderBeyondTheFirstPageAndANewHeaderSurviveARefresh) {
    addHeaders(50);
    TPeriodManagement_f w;
    w.pageRows = 20;
    w.resize(1000, 500);
    w.show();
    w.btn_alldate->click();
    scrollToEnd(w);
    const int chosenLine = 25;
    const int chosen = int(w.ViGrid1->data().number(chosenLine, w.viNo));
    w.ChooseHeader(chosenLine);
    ASSERT_EQ(w.SelectNO, chosen);

    const int newest = named(c1, "2012-01-01", "A", 777);
    w.WriteContentsToGrid();
    const ui::GridData& g = w.ViGrid1->data();
    EXPECT_EQ(w.SelectNO, chosen);
    ASSERT_GE(w.vi_SelLine, 0);
    EXPECT_EQ(g.number(w.vi_SelLine, w.viNo), chosen);
    EXPECT_EQ(w.ViGrid1->currentRecord(), w.vi_SelLine);
    EXPECT_EQ(w.cu_no, int(g.number(w.vi_SelLine, w.viCuno)));
    EXPECT_EQ(w.SumGrid1->data().number(0, w.sumFirst), whole().totals.counts[0]);
    EXPECT_TRUE(w.listPartial());  // read up to the chosen header, not to the end

    scrollToEnd(w);
    ASSERT_EQ(g.recordCount(), 51);
    EXPECT_EQ(g.number(50, w.viNo), newest);
    EXPECT_EQ(w.SelectNO, chosen);
    EXPECT_EQ(w.ViGrid1->currentRecord(), w.vi_SelLine);
}

}  // namespace

namespace {

// A customer deleted from the customer window takes his deals with him, or hands them to no
// customer: the open period ledger reads again rather than go on listing what is gone.
TEST_F(PeriodWindowTest, ACustomersDeleteIsShownInTheOpenLedger) {
    named(c1, "2011-02-01", "A", 3000);
    named(c2, "2011-02-01", "A", 2000);
    TPeriodManagement_f w;
    w.show();
    ASSERT_EQ(column(w.ViGrid1, w.viNick), (QStringList{"가나상사", "다라상회"}));
    masterdata::CustomerStore store(dm);
    dm->write([&] { store.deleteWithHistory(c1); });
    EXPECT_EQ(column(w.ViGrid1, w.viNick), (QStringList{"다라상회"}));
}

}  // namespace
