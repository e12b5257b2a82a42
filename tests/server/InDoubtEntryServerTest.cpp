// What happens to an entry while its save is "not known" (the commit's reply lost, the program
// unable to attach again): the clerk changes it, closes it, or issues a batch again; and what a
// save found stored afterwards still owes (the steps after its commit). Through the relay of
// CommitRelay.h, between the program and a server of the test's own.

#include <gtest/gtest.h>

#include <QObject>
#include <QPushButton>
#include <memory>

#include "RelayedDealTest.h"
#include "common/data/CommitOutcome.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/lookup/GoodsLineTarget.h"
#include "common/window/DealsChanged.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "estimates/EstimateStore.h"
#include "invoices/BatchRun.h"
#include "platform/db/DbError.h"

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
