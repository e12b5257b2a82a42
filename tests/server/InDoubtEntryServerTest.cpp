// What happens to an entry while its save is "not known" (the commit's reply lost, the program
// unable to attach again): the clerk changes it, closes it, or issues a batch again; and what a
// save found stored afterwards still owes (the steps after its commit). Through the relay of
// CommitRelay.h, between the program and a server of the test's own.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QObject>
#include <QPushButton>
#include <memory>

#include "RelayedDealTest.h"
#include "common/data/CommitOutcome.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/lookup/GoodsLineTarget.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/window/DealsChanged.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "estimates/EstimateStore.h"
#include "invoices/BatchRun.h"
#include "invoices/BatchSelection.h"
#include "invoices/BatchTaxPaper.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

namespace {

using Cut = CommitRelay::Cut;

class InDoubtEntryServerTest : public RelayedDealTest {
  protected:
    // The sale saved while the program cannot attach again: its save is not known.
    void saveInDoubt(TDeal_f& f) {
        relay->refuseNewConnections(true);
        relay->cutNextCommit(Cut::AfterCommitDone);
        EXPECT_FALSE(f.ac_extExecute());
        const QString said = told();
        EXPECT_TRUE(said.contains(db::CommitOutcomeUnknown::sentence())) << said.toStdString();
        relay->refuseNewConnections(false);
    }
};

const QString kDiscardQuestion = QStringLiteral("저장하지 않은 내용이 있습니다");

// A line added while the first save was not known: the look-up finds that save stored, the form
// stays with the added line and says so, and the next 저장 rewrites the stored deal with it:
// one deal, both lines, stock moved once for each.
TEST_F(InDoubtEntryServerTest, ADealChangedWhileInDoubtKeepsTheChangeAndEditsTheStoredDeal) {
    auto f = sale();
    recorder.messages.clear();
    saveInDoubt(*f);
    addLine(*f, 4);
    ASSERT_EQ(f->deal.goods.size(), 2u);

    EXPECT_FALSE(f->ac_extExecute());
    QString said = told();
    EXPECT_TRUE(said.contains(data::earlierSavedAfterLostReply())) << said.toStdString();
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(deals(), QStringLiteral("1/1"));
    EXPECT_EQ(f->deal.goods.size(), 2u);
    EXPECT_EQ(f->deal.InputState, QStringLiteral("edt"));

    EXPECT_TRUE(f->ac_extExecute()) << told().toStdString();
    EXPECT_EQ(deals(), QStringLiteral("1/2"));
    EXPECT_EQ(stock(), stockBefore - 7);
    EXPECT_EQ(scalar(QStringLiteral("select sum(ch_salesu) from maechul")).toDouble(), 7.0);
}

// The same for an estimate: its reference changed while its first save was not known.
TEST_F(InDoubtEntryServerTest, AnEstimateChangedWhileInDoubtKeepsTheChangeAndReplacesTheStoredOne) {
    using estimates::EstimateStore;
    estimates::EstimateDraft d = estimateDraft();
    estimates::EstimateHeader opened;
    auto stored = [&] {
        return scalar(QStringLiteral(
            "select count(*) || ':' || coalesce(list(trim(es_reference)), '') || ':' || "
            "(select count(*) from es_detail) from estimate"));
    };

    relay->refuseNewConnections(true);
    relay->cutNextCommit(Cut::AfterCommitDone);
    estimates::SaveResult r = EstimateStore(dm, d.kind).save(d, opened);
    EXPECT_FALSE(r.ok);
    relay->refuseNewConnections(false);

    d.header.reference = QStringLiteral("고친 것");
    d.lines.push_back(d.lines.front());
    r = EstimateStore(dm, d.kind).save(d, opened);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.earlierStored);
    EXPECT_EQ(r.notice, data::earlierSavedAfterLostReply());
    EXPECT_EQ(stored(), QStringLiteral("1:처음:1"));
    EXPECT_EQ(d.header.reference, QStringLiteral("고친 것"));
    EXPECT_EQ(d.lines.size(), 2u);

    r = EstimateStore(dm, d.kind).save(d, opened);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(stored(), QStringLiteral("1:고친 것:2"));
}

// 취소닫기 on a sale whose save is not known: it is looked up first. Found stored, the form
// closes without asking about unsaved typing and the list behind shows the sale; still not
// known, the clerk is told that it may be stored and must be checked in the list.
TEST_F(InDoubtEntryServerTest, ClosingAnEntryInDoubtLooksItUpFirst) {
    struct Case {
        const char* name;
        bool reachable;  // the program can attach again when the form is closed
    } cases[] = {{"found stored", true}, {"still not known", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec({"delete from maechul_sum"});
        auto f = sale();
        recorder.messages.clear();
        saveInDoubt(*f);
        const int refreshed = opener.refreshed;
        relay->refuseNewConnections(!c.reachable);
        f->reject();
        relay->refuseNewConnections(false);
        const QString said = told();
        EXPECT_EQ(said.contains(kDiscardQuestion), !c.reachable) << said.toStdString();
        EXPECT_EQ(said.contains(data::mayBeStoredAfterLostReply()), !c.reachable)
            << said.toStdString();
        EXPECT_EQ(f->result(), QDialog::Rejected);
        EXPECT_EQ(opener.refreshed, refreshed + 1);
        EXPECT_EQ(deals(), QStringLiteral("1/1"));
    }
}

// A batch paper-invoice row whose store is not known stays in doubt: the next 발급 looks it up
// and issues it with the number it was stored under, never a second invoice.
TEST_F(InDoubtEntryServerTest, ABatchRowInDoubtIsLookedUpBeforeItIsIssuedAgain) {
    invoices::BatchIssueRow row;
    row.cuNo = c1;
    row.cells.businessCode = QStringLiteral("청구");
    row.cells.compName = QStringLiteral("가나상사");
    row.cells.date = QStringLiteral("2024-03-05");
    row.cells.summary = QStringLiteral("볼펜");
    row.cells.supply = 1000;
    row.cells.vat = 100;
    row.cells.total = 1100;
    std::vector<invoices::BatchIssueRow> rows{row};
    const invoices::BatchRun run(*dm, invoices::InvoiceKind::Tax, invoices::BatchSide::Purchase);
    auto invoices = [&] { return scalar(QStringLiteral("select count(*) from tex")).toInt(); };

    relay->refuseNewConnections(true);
    relay->cutNextCommit(Cut::AfterCommitDone);
    invoices::BatchRunResult r = run.run(rows, false, {}, {}, nullptr);
    EXPECT_EQ(r.issued, 0);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].inDoubt);
    EXPECT_TRUE(rows[0].waiting());
    // Still not known at the next 발급: nothing is written.
    r = run.run(rows, false, {}, {}, nullptr);
    EXPECT_EQ(r.issued, 0);
    EXPECT_TRUE(r.anyInDoubt());
    relay->refuseNewConnections(false);
    EXPECT_EQ(invoices(), 1);

    r = run.run(rows, false, {}, {}, nullptr);
    EXPECT_EQ(r.issued, 1);
    EXPECT_TRUE(r.refused.isEmpty());
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(rows[0].cells.mark1 + rows[0].cells.mark2,
              scalar(QStringLiteral("select trim(te_bun1) || trim(te_bun2) from tex")));
    EXPECT_FALSE(rows[0].waiting());
}

// A purchase of 1,100 from 가나상사 (c1) on 2024-03-05, with one line: what a batch lists.
int purchaseDeal(Tdbmdl_f& dm, int cu) {
    int cs = 0;
    dm.write([&] {
        db::Transaction& tr = *dm.Work_Transaction1;
        cs = int(db::insertReturning(
                     tr,
                     QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, "
                                    "cs_gbcode_first, cs_tax) values ('2024-03-05', :cu, 1100, "
                                    "'B', 'N') returning cs_no"),
                     {{QStringLiteral("cu"), cu}})
                     .field(0)
                     .asInt64());
        db::exec(tr,
                 QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_pummyung, "
                                "ch_salesum, ch_vat, ch_gbcode_first, ch_dno) values "
                                "('2024-03-05', :cu, '원료', 1100, 'O', 'B', :cs)"),
                 {{QStringLiteral("cu"), cu}, {QStringLiteral("cs"), cs}});
    });
    return cs;
}

invoices::BatchFilter marchPurchases() {
    invoices::BatchFilter f;
    f.side = invoices::BatchSide::Purchase;
    f.start = QStringLiteral("2024-03-01");
    f.end = QStringLiteral("2024-03-31");
    return f;
}

// A batch row's doubt outlives its list: rows made anew for the same deal (a list read again,
// another period, the window opened again, read before the lost store was seen) take it back by
// deal, and their 발급 looks the earlier store up first: issued under its stored number, never
// a second invoice.
TEST_F(InDoubtEntryServerTest, ABatchDoubtIsKeptByDealAcrossListsAndLookedUpFirst) {
    const int deal = purchaseDeal(*dm, c1);
    const std::vector<invoices::BatchCustomer> listed =
        invoices::BatchSelection(*dm).customers(marchPurchases(), QString());
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_EQ(listed[0].cover.headers, QList<int>{deal});
    const invoices::BatchRun run(*dm, invoices::InvoiceKind::Tax, invoices::BatchSide::Purchase);
    auto invoices = [&] { return scalar(QStringLiteral("select count(*) from tex")).toInt(); };

    std::vector<invoices::BatchIssueRow> first =
        invoices::batchRows(listed, QStringLiteral("2024-03-05"), QStringLiteral("청구"));
    relay->refuseNewConnections(true);
    relay->cutNextCommit(Cut::AfterCommitDone);
    invoices::BatchRunResult r = run.run(first, false, {}, {}, nullptr);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].inDoubt);
    relay->refuseNewConnections(false);

    // The list as it was read before the store: a new row of the same deal, not the first.
    std::vector<invoices::BatchIssueRow> again =
        invoices::batchRows(listed, QStringLiteral("2024-03-05"), QStringLiteral("청구"));
    invoices::BatchDoubts::of(invoices::InvoiceKind::Tax).attachTo(again);
    ASSERT_TRUE(again[0].doubt && again[0].doubt->pending());
    // Another kind of invoice of the deal is another invoice: it takes no doubt of the tax one.
    std::vector<invoices::BatchIssueRow> exempt =
        invoices::batchRows(listed, QStringLiteral("2024-03-05"), QStringLiteral("청구"));
    invoices::BatchDoubts::of(invoices::InvoiceKind::Exempt).attachTo(exempt);
    EXPECT_FALSE(exempt[0].doubt && exempt[0].doubt->pending());

    r = run.run(again, false, {}, {}, nullptr);
    EXPECT_EQ(r.issued, 1);
    EXPECT_TRUE(r.refused.isEmpty()) << r.refusalText(true).toStdString();
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(again[0].cells.mark1 + again[0].cells.mark2,
              scalar(QStringLiteral("select trim(te_bun1) || trim(te_bun2) from tex")));
    EXPECT_EQ(invoices::BatchDoubts::of(invoices::InvoiceKind::Tax).pending(), 0);
}

// The window: a 발급 whose store is not known is headed as not known (not as refused), and
// after the window is closed and opened again, 조회 looks the kept store up first and offers the
// deal no more (its stored invoice marks it), saying so; nothing is stored twice.
TEST_F(InDoubtEntryServerTest, TheBatchWindowNeverOffersADealWhoseLostStoreLanded) {
    purchaseDeal(*dm, c1);
    auto list = [](TBatchTaxPaper_f& w) {
        w.cmb_gubun->setCurrentIndex(1);
        w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        w.btn_inquire->click();
    };
    {
        TBatchTaxPaper_f w;
        w.show();
        list(w);
        ASSERT_EQ(w.taGrid1->data().recordCount(), 1);
        recorder.messages.clear();
        recorder.answers = {ui::Answer::Yes};
        relay->refuseNewConnections(true);
        relay->cutNextCommit(Cut::AfterCommitDone);
        w.btn_prt->click();
        const QString said = told();
        EXPECT_TRUE(said.contains(QStringLiteral(
            "다음 1건의 세금계산서는 저장되었는지 알 수 없습니다. 다음 발급 때 먼저")))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("저장하지 못하여"))) << said.toStdString();
        // Closed unasked: nothing was typed over.
        recorder.messages.clear();
        w.btn_ext->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(recorder.messages.isEmpty());
        relay->refuseNewConnections(false);
    }
    TBatchTaxPaper_f w;
    list(w);
    EXPECT_EQ(w.taGrid1->data().recordCount(), 0);
    EXPECT_TRUE(told().contains(
        QStringLiteral("이미 세금계산서가 발행된 거래 1건은 발급 대상에서 뺐습니다.")));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tex")), QStringLiteral("1"));
    // Looked up before the list was read: found stored, it is no longer kept.
    EXPECT_EQ(invoices::BatchDoubts::of(invoices::InvoiceKind::Tax).pending(), 0);
}

// A save found stored after a lost reply does what its commit would have done: the open ledgers
// are told of the deal, whether it is found at once or at the next 저장.
TEST_F(InDoubtEntryServerTest, ASaveFoundStoredRunsTheStepsAfterItsCommit) {
    struct Case {
        const char* name;
        bool reachable;  // the program can attach again at once
    } cases[] = {{"found at once", true}, {"found at the next save", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QObject ledger;
        int ledgerTold = 0;
        new dealnotice::Listener(&ledger, [&] { ++ledgerTold; });
        auto f = sale();
        relay->refuseNewConnections(!c.reachable);
        relay->cutNextCommit(Cut::AfterCommitDone);
        const bool saved = f->ac_extExecute();
        EXPECT_EQ(saved, c.reachable);
        relay->refuseNewConnections(false);
        if (!saved) {
            EXPECT_EQ(ledgerTold, 0);
            EXPECT_TRUE(f->ac_extExecute()) << told().toStdString();
        }
        EXPECT_EQ(ledgerTold, 1);
        // And a later save of the form announces again: nothing of the lost one is left over.
        ledgerTold = 0;
        auto g = sale();
        EXPECT_TRUE(g->ac_extExecute()) << told().toStdString();
        EXPECT_EQ(ledgerTold, 1);
    }
}

}  // namespace
