// The ledgers' statement of the chosen deal through the real statement forms and the printer
// sink: which header prints and is marked for each kind of group, and what the user is told
// when nothing may or can go out.

#include <gtest/gtest.h>

#include <QAction>

#include "common/program/ProgramState.h"
#include "deals/DealManagement.h"
#include "deals/LedgerChoice.h"
#include "deals/LedgerStatements.h"
#include "deals/PeriodManagement.h"
#include "platform/print/PrintOut.h"
#include "platform/ui/GridView.h"
#include "statements/StatementFixture.h"
#include "statements/myungse.h"

namespace {

// Prints the statement of one chosen deal, first by calling printChosenStatement on a list of
// loaded headers, then by triggering ac_myungse in the ledger windows. Each test compares four
// traces: the header numbers given to the output, the forms printed, the marks, and the messages
// shown to the user. The traces pile up, so a loop that prints repeatedly clears them and resets
// cs_myung before each case. Direct printing and the entry right are set up beforehand, and a test
// may withdraw the right.
class LedgerStatementTest : public stmttest::IssueTest {
  protected:
    void SetUp() override {
        IssueTest::SetUp();
        setting("ga_preview", "바로인쇄");
        programState().permission_ins = QStringLiteral("Y");
    }
    // A fatal assertion in the case that sets the right to N would leave it so in the shared
    // program state. TearDown runs even then and puts Y back.
    void TearDown() override {
        programState().permission_ins = QStringLiteral("Y");
        IssueTest::TearDown();
    }
    // Fills only number, kind and group from the database; the other fields keep their defaults,
    // so myung starts out false. The header must already be written, because at(0) needs a kind to
    // read.
    deals::LedgerHeader loadedHeader(int no) {
        deals::LedgerHeader x;
        x.cs_no = no;
        x.kind =
            scalar(
                QStringLiteral("select cs_gbcode_first from maechul_sum where cs_no = %1").arg(no))
                .trimmed()
                .at(0);
        x.maech =
            scalar(QStringLiteral("select coalesce(cs_maech, '') from maechul_sum where cs_no = %1")
                       .arg(no))
                .trimmed();
        return x;
    }
};

TEST_F(LedgerStatementTest, TheChosenDealsGoodsHeaderIsPrintedOnceAndMarked) {
    const int sale = header("2024-03-05", "A", 11000, "m1");
    line(sale, "연필", 10, 1000, 10000, 1000);
    const int collected = header("2024-03-05", "E", 5000, "m1");
    // Written without a group, so it has no partner and must stand for itself.
    const int alone = header("2024-03-05", "E", 3000);
    const int ret = header("2024-03-05", "D", -1100, "m2");
    line(ret, "반품", -1, 1000, -1000, -100);
    const int refund = header("2024-03-05", "E", -1100, "m2");
    const int noGoods = header("2024-03-05", "E", 700, "m3");
    // Second in a group of E and G without goods: choosing it must print it, not the E header that
    // comes before it in the list.
    const int discount = header("2024-03-05", "G", 100, "m3");

    const struct {
        int chosen, target;
    } cases[] = {// A group without goods header prints the chosen header itself.
                 {collected, sale},
                 {alone, alone},
                 {refund, ret},
                 {discount, discount}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Marks of the previous case would otherwise still be there, and marked() would no longer
        // give the one expected number.
        exec({"update maechul_sum set cs_myung = 'N'"});
        output->headers.clear();
        printed.clear();
        // Loaded anew for each case because printing sets myung in this very list.
        std::vector<deals::LedgerHeader> loaded;
        for (int no : {sale, collected, alone, ret, refund, noGoods, discount})
            loaded.push_back(loadedHeader(no));
        deals::LedgerSelection s;
        const auto at =
            std::find_if(loaded.begin(), loaded.end(),
                         [&](const deals::LedgerHeader& x) { return x.cs_no == c.chosen; });
        // The selection takes the header together with its position in the list: refund, for
        // example, is at 4, while its target ret is at 3.
        s.choose(*at, int(at - loaded.begin()));
        EXPECT_TRUE(deals::printChosenStatement(loaded, s, "PeriodManagement", nullptr));
        EXPECT_EQ(output->headers, QList<int>{c.target});
        EXPECT_EQ(printed, QStringList{"Tmyungse5_f"});
        EXPECT_EQ(programState().op_frm2, "PeriodManagement_Print");
        EXPECT_EQ(marked(), QString::number(c.target));
        // The list in memory must agree with the database: with collected chosen, sale is flagged
        // and collected itself is not.
        for (const deals::LedgerHeader& x : loaded) EXPECT_EQ(x.myung, x.cs_no == c.target);
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
        // No write transaction may stay open once the call returns.
        EXPECT_EQ(dm->Work_Transaction1->writeDepth(), 0);
    }
}

// No right, nothing chosen: told, nothing printed, nothing marked.
TEST_F(LedgerStatementTest, NothingGoesOutWithoutRightChoiceOrForm) {
    const int sale = header("2024-03-05", "A", 11000);
    line(sale, "연필", 10, 1000, 10000, 1000);
    std::vector<deals::LedgerHeader> loaded = {loadedHeader(sale)};
    deals::LedgerSelection chosen;
    chosen.choose(loaded[0], 0);
    struct Case {
        QString right, form;
        bool choose;
        ui::MessageKind kind;
        QString text;
    };
    // Each case breaks one condition only: the first has a valid choice but no right, the second
    // has the right but an empty selection.
    const Case cases[] = {
        {"N", "1", true, ui::MessageKind::Error, "입력 권한이 없습니다."},
        {"Y", "1", false, ui::MessageKind::Error,
         "거래 LIST에서 출력할 거래를 먼저 선택(클릭)하시고 거래명세서를 출력하시오."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.right + c.form).toStdString());
        recorder.messages.clear();
        programState().permission_ins = c.right;
        setting("ga_myunggubun", c.form);
        EXPECT_FALSE(deals::printChosenStatement(
            loaded, c.choose ? chosen : deals::LedgerSelection(), "DealManagement", nullptr));
        // Fatal, because the next lines read messages[0].
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages[0].kind, c.kind);
        EXPECT_TRUE(recorder.messages[0].text.contains(c.text))
            << recorder.messages[0].text.toStdString();
        EXPECT_TRUE(printed.isEmpty());
        EXPECT_EQ(marked(), "");
        EXPECT_FALSE(loaded[0].myung);
    }
}

}  // namespace

namespace {

// From the period ledger's menu: the sale of a sale + collection group chosen by its
// collection prints once, and its row shows "발행" at once.
TEST_F(LedgerStatementTest, ThePeriodLedgersSingleStatementShowsTheMarkAtOnce) {
    programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    const int sale = header("2024-03-05", "A", 11000, "m1");
    line(sale, "연필", 10, 1000, 10000, 1000);
    const int collected = header("2024-03-05", "E", 5000, "m1");
    TPeriodManagement_f w;
    w.show();
    w.ChooseHeader(w.ViGrid1->data().findRecord(w.viNo, collected));
    // The trigger runs the action before it returns, so the results can be checked right after it.
    w.findChild<QAction*>("ac_myungse")->trigger();
    EXPECT_EQ(output->headers, QList<int>{sale});
    EXPECT_EQ(printed, QStringList{"Tmyungse5_f"});
    // The grid is read without reloading the window, so the action itself must have updated the
    // cell.
    const ui::GridData& g = w.ViGrid1->data();
    EXPECT_EQ(g.text(g.findRecord(w.viNo, sale), w.viMyung), "발행");
    EXPECT_EQ(g.text(g.findRecord(w.viNo, collected), w.viMyung), "안함");
    EXPECT_EQ(marked(), QString::number(sale));
    // Printing the sale must not move the user's choice away from the collection.
    EXPECT_EQ(w.SelectNO, collected);
}

// A setting that names no statement form: 건별 거래명세서 of either ledger marks the chosen
// header (cs_myung "Y", the grid's 거래명세서 cell "발행") and prints nothing, without a word.
TEST_F(LedgerStatementTest, WithoutAStatementFormTheHeaderIsMarkedAndNothingPrinted) {
    programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    exec({"update myinfo set ki_viewdate = '모두'"});
    const int sale = header("2024-03-05", "A", 11000, "m1");
    line(sale, "연필", 10, 1000, 10000, 1000);
    const int collected = header("2024-03-05", "E", 5000, "m1");
    const struct {
        const char* ledger;
        const char* form;
    } cases[] = {{"DealManagement", ""},
                 {"DealManagement", "9"},
                 {"PeriodManagement", ""},
                 {"PeriodManagement", "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ledger) + " '" + c.form + "'");
        // All four cases mark the same sale; without the reset a later case would pass on the mark
        // of an earlier one.
        exec({"update maechul_sum set cs_myung = 'N'"});
        setting("ga_myunggubun", QString::fromLatin1(c.form));
        output->headers.clear();
        printed.clear();
        recorder.messages.clear();
        QString saleCell, collectedCell;
        if (QByteArray(c.ledger) == "DealManagement") {
            TDealManagement_f w;
            w.show();
            // This ledger needs its customer chosen before the rows can be looked up; the period
            // ledger below is used without that step.
            ledgertest::chooseCustomer(w, QStringLiteral("C1"));
            const ui::GridData& g = w.MaeGrid1->data();
            // A missing row gives a negative index, which must not reach ChooseHeader.
            ASSERT_GE(g.findRecord(w.maeNo, collected), 0);
            w.ChooseHeader(g.findRecord(w.maeNo, collected));
            w.findChild<QAction*>("ac_myungse")->trigger();
            // Copied into strings here because the window and its grid are gone at the end of the
            // branch.
            saleCell = g.text(g.findRecord(w.maeNo, sale), w.maeMyung);
            collectedCell = g.text(g.findRecord(w.maeNo, collected), w.maeMyung);
        } else {
            TPeriodManagement_f w;
            w.show();
            const ui::GridData& g = w.ViGrid1->data();
            w.ChooseHeader(g.findRecord(w.viNo, collected));
            w.findChild<QAction*>("ac_myungse")->trigger();
            saleCell = g.text(g.findRecord(w.viNo, sale), w.viMyung);
            collectedCell = g.text(g.findRecord(w.viNo, collected), w.viMyung);
        }
        EXPECT_TRUE(printed.isEmpty());
        // The output still receives the sale's number although no form is printed: marking goes
        // through the same path as printing.
        EXPECT_EQ(output->headers, QList<int>{sale});
        EXPECT_EQ(marked(), QString::number(sale));
        EXPECT_EQ(saleCell, "발행");
        EXPECT_EQ(collectedCell, "안함");
        // last() needs a non-empty list; the streamed text is evaluated only when the expectation
        // fails, that is, when there is a message.
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString() << " / "
                                                 << recorder.messages.last().details.toStdString();
    }
}

}  // namespace
