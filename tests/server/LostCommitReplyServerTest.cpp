// The link breaks while the server commits a save: a relay between the program and a server of
// the test's own passes the commit, waits for the server's answer (the save is then committed)
// and drops the connection without passing the answer on; or it drops the connection before
// the commit reaches the server. Either way the program attaches again, finds out which it was
// and says so: a save that landed is shown as stored, and a second 저장 stores nothing more; a
// save that did not land is said to be not stored, and a second 저장 stores it once. Where it
// cannot find out (no connection yet), it says so, and its next 저장 finds out first. The relay
// can also hold the commit until the look-up has begun: the look-up must wait for the save's own
// transaction to end. And a number the save drew that another clerk's edit removed meanwhile is
// never taken for "not stored".

#include <gtest/gtest.h>

#include <QPushButton>
#include <functional>
#include <memory>

#include "RelayedDealTest.h"
#include "books/Adjustments.h"
#include "books/CashEntry.h"
#include "common/data/CommitOutcome.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/lookup/GoodsLineTarget.h"
#include "common/program/ProgramState.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "estimates/EstimateStore.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/ui/NumberBox.h"

namespace {

using Cut = CommitRelay::Cut;

class LostCommitReplyServerTest : public RelayedDealTest {
  protected:
    // The first column of the first row, as another clerk's computer reads it now.
    static int readBy(Tdbmdl_f& other, const QString& sql) {
        return db::inOwnTransaction(
            *other.Sale_Database1, db::Transaction::readCommittedParams(),
            [&](db::Transaction& tr) { return db::scalar<int>(tr, sql).value_or(0); });
    }
};

// What a save said: its notice, or the text of what it threw.
QString saidBy(const std::function<QString()>& save) {
    try {
        return save();
    } catch (const std::exception& e) {
        return db::userText(e);
    }
}

const QString kCancelled = QStringLiteral("끝나지 않은 작업은 취소되었고");

TEST_F(LostCommitReplyServerTest, ASaleWhoseCommitAnswerIsLostIsFoundStoredAndNeverStoredTwice) {
    auto f = sale();
    ASSERT_EQ(f->deal.goods.size(), 1u);
    recorder.messages.clear();

    relay->cutNextCommit(Cut::AfterCommitDone);
    EXPECT_TRUE(f->ac_extExecute());
    ASSERT_EQ(relay->cuts(), 1);
    const QString said = told();
    EXPECT_TRUE(said.contains(data::savedAfterLostReply())) << said.toStdString();
    EXPECT_FALSE(said.contains(kCancelled)) << said.toStdString();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(opener.refreshed, 1);
    EXPECT_EQ(deals(), QStringLiteral("1/1"));
    EXPECT_EQ(stock(), stockBefore - 3);
    // The form holds the stored deal as loaded.
    EXPECT_EQ(f->deal.InputState, QStringLiteral("edt"));
    EXPECT_NE(f->deal.MaSelectNO, 0);

    // A second 저장 of the same form is a save of the stored deal: nothing more is stored.
    EXPECT_TRUE(f->ac_extExecute()) << told().toStdString();
    EXPECT_EQ(deals(), QStringLiteral("1/1"));
    EXPECT_EQ(stock(), stockBefore - 3);
}

TEST_F(LostCommitReplyServerTest, ASaleWhoseCommitNeverReachedTheServerIsSaidUnsavedAndSavedOnce) {
    auto f = sale();
    recorder.messages.clear();

    relay->cutNextCommit(Cut::BeforeCommit);
    EXPECT_FALSE(f->ac_extExecute());
    ASSERT_EQ(relay->cuts(), 1);
    const QString said = told();
    EXPECT_TRUE(said.contains(data::notSavedAfterLostReply())) << said.toStdString();
    EXPECT_FALSE(said.contains(kCancelled)) << said.toStdString();
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(deals(), QStringLiteral("0/0"));
    EXPECT_EQ(stock(), stockBefore);
    EXPECT_EQ(f->deal.goods.size(), 1u);

    EXPECT_TRUE(f->ac_extExecute()) << told().toStdString();
    EXPECT_EQ(deals(), QStringLiteral("1/1"));
    EXPECT_EQ(stock(), stockBefore - 3);
}

// The program cannot attach again at once: it cannot find out, says so, and writes nothing on
// the next 저장 until it has found out; once it can, it finds the sale stored.
TEST_F(LostCommitReplyServerTest, ASaleNotKnownToBeStoredIsLookedUpBeforeTheNextSave) {
    auto f = sale();
    recorder.messages.clear();

    relay->refuseNewConnections(true);
    relay->cutNextCommit(Cut::AfterCommitDone);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(f->ac_extExecute());
        const QString said = told();
        EXPECT_TRUE(said.contains(db::CommitOutcomeUnknown::sentence())) << said.toStdString();
        EXPECT_FALSE(said.contains(kCancelled)) << said.toStdString();
        // Headed as not known, never as a failure.
        EXPECT_TRUE(said.startsWith(data::notKnownLead(QStringLiteral("거래"))))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("저장하지 못했습니다"))) << said.toStdString();
        EXPECT_EQ(f->deal.MaSelectNO, 0);
    }
    ASSERT_EQ(relay->cuts(), 1);

    relay->refuseNewConnections(false);
    EXPECT_TRUE(f->ac_extExecute());
    const QString said = told();
    EXPECT_TRUE(said.contains(data::savedAfterLostReply())) << said.toStdString();
    EXPECT_EQ(deals(), QStringLiteral("1/1"));
    EXPECT_EQ(stock(), stockBefore - 3);
    EXPECT_TRUE(f->ac_extExecute()) << told().toStdString();
    EXPECT_EQ(deals(), QStringLiteral("1/1"));
    EXPECT_EQ(stock(), stockBefore - 3);
}

// An estimate: a new one found stored, a rewrite of the stored one found stored by its stamp,
// and one not stored, each saved again once.
TEST_F(LostCommitReplyServerTest, AnEstimateIsFoundStoredOrNotAndNeverStoredTwice) {
    using estimates::EstimateStore;
    using A = estimates::SaveResult::Action;
    estimates::EstimateDraft d = estimateDraft();
    estimates::EstimateHeader opened;
    auto save = [&] {
        const estimates::SaveResult r = EstimateStore(dm, d.kind).save(d, opened);
        if (r.ok && r.action != A::Nothing) opened = d.header;
        return r;
    };
    auto stored = [&] {
        return scalar(QStringLiteral(
            "select count(*) || ':' || coalesce(list(trim(es_reference)), '') || ':' || "
            "(select count(*) from es_detail) from estimate"));
    };

    struct Case {
        const char* name;
        Cut cut;
        QString reference;  // empty: the new estimate
        bool landed;
    } cases[] = {
        {"a new estimate, stored", Cut::AfterCommitDone, QString(), true},
        {"its header rewritten, stored", Cut::AfterCommitDone, QStringLiteral("둘째"), true},
        {"its header rewritten, not stored", Cut::BeforeCommit, QStringLiteral("셋째"), false},
    };
    QString before = QStringLiteral("0::0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.reference.isEmpty()) d.header.reference = c.reference;
        const QString after = QStringLiteral("1:") + d.header.reference + QStringLiteral(":1");
        const int cuts = relay->cuts();
        relay->cutNextCommit(c.cut);
        const estimates::SaveResult r = save();
        ASSERT_EQ(relay->cuts(), cuts + 1);
        EXPECT_EQ(r.ok, c.landed) << r.message.toStdString();
        EXPECT_FALSE(r.message.contains(kCancelled)) << r.message.toStdString();
        if (c.landed) {
            EXPECT_EQ(r.notice, data::savedAfterLostReply());
            EXPECT_EQ(stored(), after);
        } else {
            EXPECT_TRUE(r.message.contains(data::notSavedAfterLostReply()))
                << r.message.toStdString();
            EXPECT_EQ(stored(), before);
        }
        // Saved again: what was not stored is stored once; what was stored is not stored again.
        const estimates::SaveResult again = save();
        EXPECT_TRUE(again.ok) << again.message.toStdString();
        EXPECT_EQ(again.action, c.landed ? A::Nothing : A::Update);
        EXPECT_EQ(stored(), after);
        before = after;
    }
}

// A cash-book entry and a stock adjustment, looked up by the keys they drew before the commit:
// found stored (the clerk told so), found not stored (told so, and stored once when saved
// again), and not known while the program cannot attach (its next save finds out first and
// stores nothing more).
TEST_F(LostCommitReplyServerTest, CashEntriesAndAdjustmentsAreLookedUpByTheKeysTheyDrew) {
    exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('T1', '소모품비', 0)"});
    books::EntryLine line;
    line.kind = books::LineKind::Item;
    line.acbono = scalar(QStringLiteral("select ac_no from acount where ac_code = 'T1'")).toInt();
    line.account = QStringLiteral("소모품비");
    line.won = money::Won(5000);
    books::AdjustmentEntry adjustment;
    adjustment.pr_no = p1;
    adjustment.pr_pummyung = QStringLiteral("볼펜");
    adjustment.su = -4;

    data::InDoubt<int> cashDoubt;
    data::InDoubt<std::vector<qint64>> adjustmentDoubt;
    struct Kind {
        const char* name;
        std::function<QString()> save;  // the notice; throws as the save does
        QString countSql;
    } kinds[] = {
        {"cash entry",
         [&] {
             QString notice;
             books::CashEntryStore(dm).store(
                 0, books::Direction::Expense, QStringLiteral("2024-03-05"),
                 {b1, QStringLiteral("B1"), QStringLiteral("현금"), QStringLiteral("현금")}, {line},
                 QString(), &cashDoubt, &notice);
             return notice;
         },
         QStringLiteral("select count(distinct su_skey) from sugum where su_skey > 0")},
        {"adjustment",
         [&] {
             return books::saveAdjustments(dm, QStringLiteral("2024-03-05"), {adjustment},
                                           &adjustmentDoubt);
         },
         QStringLiteral("select count(*) from product_edit")},
    };
    // What a save said: its notice, or the text of what it threw.
    const auto said = saidBy;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        auto stored = [&] { return scalar(k.countSql).toInt(); };

        relay->cutNextCommit(Cut::AfterCommitDone);
        EXPECT_EQ(said(k.save), data::savedAfterLostReply());
        EXPECT_EQ(stored(), 1);

        relay->cutNextCommit(Cut::BeforeCommit);
        EXPECT_EQ(said(k.save), data::notSavedAfterLostReply());
        EXPECT_EQ(stored(), 1);
        EXPECT_EQ(said(k.save), QString());
        EXPECT_EQ(stored(), 2);

        relay->refuseNewConnections(true);
        relay->cutNextCommit(Cut::AfterCommitDone);
        EXPECT_EQ(said(k.save), db::CommitOutcomeUnknown::sentence());
        EXPECT_EQ(said(k.save), db::CommitOutcomeUnknown::sentence());
        relay->refuseNewConnections(false);
        EXPECT_EQ(said(k.save), data::savedAfterLostReply());
        EXPECT_EQ(stored(), 3);
    }
    EXPECT_EQ(relay->cuts(), 6);
}

// The commit leaves this computer, the link drops at once, and the server gets the commit only
// after the program has started to look the save up: the look-up must not read before that
// commit has ended. A new sale, an edit of a stored one and a cash entry: what the clerk is
// told is what the file holds, and a save told "not stored" and saved again is stored once.
TEST_F(LostCommitReplyServerTest, ACommitThatLandsWhileItIsLookedUpIsToldAsTheFileHoldsIt) {
    const QString stored = data::savedAfterLostReply(), notStored = data::notSavedAfterLostReply();
    struct Kind {
        const char* name;
        std::function<QString()> save;   // what the clerk is told
        std::function<QString()> state;  // what the file holds
    };
    // A new sale in the deal form.
    std::unique_ptr<TDeal_f> form;
    auto saleState = [&] { return deals() + u'/' + QString::number(stock()); };
    // An edit of a stored sale: 3 pens made 5.
    deals::DealDraft edit;
    auto editState = [&] {
        return saleState() + u'/' +
               scalar(QStringLiteral("select cast(sum(ch_salesu) as integer) from maechul"));
    };
    // A cash entry.
    data::InDoubt<int> cashDoubt;
    const books::EntryLine line = cashLine(money::Won(5000));
    const Kind kinds[] = {
        {"a new sale",
         [&] {
             if (!form) form = sale();
             recorder.messages.clear();
             form->ac_extExecute();
             return told();
         },
         saleState},
        {"an edit",
         [&] {
             const deals::SaveResult r = deals::DealStore(dm).save(edit);
             return r.ok ? r.notice : r.message;
         },
         editState},
        {"a cash entry",
         [&] {
             return saidBy([&] {
                 QString notice;
                 books::CashEntryStore(dm).store(0, books::Direction::Expense,
                                                 QStringLiteral("2024-03-05"), cashBook(), {line},
                                                 QString(), &cashDoubt, &notice);
                 return notice;
             });
         },
         [&] {
             return scalar(
                 QStringLiteral("select count(distinct su_skey) from sugum where su_skey > 0"));
         }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        if (&k == &kinds[1]) {
            // The sale the first case stored, loaded for the edit.
            const int no = scalar(QStringLiteral("select max(cs_no) from maechul_sum")).toInt();
            ASSERT_GT(no, 0);
            std::optional<deals::DealDraft> loaded = deals::DealStore(dm).load(no);
            ASSERT_TRUE(loaded);
            edit = *loaded;
            edit.goods[0].su = dealtest::dec(5);
            edit.goods[0].gum = edit.goods[0].sum = money::Won(5000);
            edit.ContentEditCheck = true;
        }
        const QString before = k.state();
        const int cuts = relay->cuts();
        relay->cutNextCommit(Cut::CommitPassedLate);
        const QString said = k.save();
        ASSERT_EQ(relay->cuts(), cuts + 1);
        const QString now = k.state();
        if (said.contains(stored)) {
            EXPECT_NE(now, before);
        } else {
            // Told "not stored": nothing of it is in the file, and saved again it is stored once.
            EXPECT_TRUE(said.contains(notStored)) << said.toStdString();
            EXPECT_EQ(now, before) << said.toStdString();
            const QString again = k.save();
            EXPECT_FALSE(again.contains(stored)) << again.toStdString();
            EXPECT_NE(k.state(), before);
        }
        EXPECT_FALSE(said.contains(kCancelled)) << said.toStdString();
    }
    // Each stored once: one sale, its 3 pens made 5, and one cash entry.
    EXPECT_EQ(editState(), QStringLiteral("1/1/%1/5").arg(stockBefore - 5));
    EXPECT_EQ(scalar(QStringLiteral("select count(distinct su_skey) from sugum where su_skey > 0")),
              QStringLiteral("1"));
}

// While this computer cannot reach the server, another clerk corrects what it stored: a new
// sale and a cash entry get new numbers, an estimate whose lines he changes is written anew.
// The number this save drew is gone; that is not "not stored": the save's own mark tells that
// it was stored, the clerk is told so, and nothing is stored a second time.
TEST_F(LostCommitReplyServerTest, ASaveAnotherClerkChangedBeforeItIsLookedUpIsNeverStoredAgain) {
    const std::unique_ptr<Tdbmdl_f> other = otherClerk();
    const QString changed = data::untoldSentence(data::Untold::ChangedSince);
    // A new sale in the deal form; the other clerk makes its 3 pens 4.
    std::unique_ptr<TDeal_f> form;
    // A cash entry of 5,000; the other clerk makes it 6,000.
    data::InDoubt<int> cashDoubt;
    const books::EntryLine line = cashLine(money::Won(5000)), his = cashLine(money::Won(6000));
    // A new estimate; the other clerk changes its line.
    using estimates::EstimateStore;
    estimates::EstimateDraft estimate;
    estimate.header.date = QStringLiteral("2024-03-05");
    estimate.header.susin = QStringLiteral("가나상사");
    estimates::EstimateLine eline;
    eline.pummyung = QStringLiteral("볼펜");
    eline.su = dealtest::dec(2);
    eline.dan = dealtest::dec(1000);
    eline.vatKind = QStringLiteral("E");
    eline.computeAmounts();
    estimate.lines = {eline};
    struct Kind {
        const char* name;
        std::function<QString()> save;          // what the clerk is told
        std::function<void()> otherClerkEdits;  // on his own computer
        std::function<QString()> state;         // what the file holds
        QString after;                          // stored once, as the other clerk left it
    };
    const Kind kinds[] = {
        {"a new sale",
         [&] {
             if (!form) form = sale();
             recorder.messages.clear();
             form->ac_extExecute();
             return told();
         },
         [&] {
             deals::DealStore store(other.get());
             std::optional<deals::DealDraft> d =
                 store.load(readBy(*other, QStringLiteral("select max(cs_no) from maechul_sum")));
             ASSERT_TRUE(d);
             d->goods[0].su = dealtest::dec(4);
             d->goods[0].gum = d->goods[0].sum = money::Won(4000);
             d->ContentEditCheck = true;
             const deals::SaveResult r = store.save(*d);
             ASSERT_TRUE(r.ok) << r.message.toStdString();
         },
         [&] { return deals() + u'/' + QString::number(stock()); },
         QStringLiteral("1/1/%1").arg(stockBefore - 4)},
        {"a cash entry",
         [&] {
             return saidBy([&] {
                 QString notice;
                 books::CashEntryStore(dm).store(0, books::Direction::Expense,
                                                 QStringLiteral("2024-03-05"), cashBook(), {line},
                                                 QString(), &cashDoubt, &notice);
                 return notice;
             });
         },
         [&] {
             const books::CashEntryStore store(other.get());
             const int key = readBy(*other, QStringLiteral("select max(su_skey) from sugum"));
             const std::optional<books::LoadedEntry> loaded = store.load(key);
             ASSERT_TRUE(loaded);
             store.store(key, books::Direction::Expense, QStringLiteral("2024-03-05"), cashBook(),
                         {his}, loaded->stamp);
         },
         [&] {
             return scalar(QStringLiteral(
                 "select count(distinct su_skey) || '/' || cast(max(su_won) as integer) from "
                 "sugum where su_skey > 0"));
         },
         QStringLiteral("1/6000")},
        {"an estimate",
         [&] {
             const estimates::SaveResult r =
                 EstimateStore(dm, estimate.kind).save(estimate, estimates::EstimateHeader());
             return r.ok ? r.notice : r.message;
         },
         [&] {
             EstimateStore store(other.get(), estimate.kind);
             const int no = readBy(*other, QStringLiteral("select max(es_no) from estimate"));
             std::optional<estimates::EstimateDraft> d = store.load(no);
             ASSERT_TRUE(d);
             const estimates::EstimateHeader opened = d->header;
             d->lines[0].su = dealtest::dec(3);
             d->lines[0].computeAmounts();
             d->linesChanged = true;
             const estimates::SaveResult r = store.save(*d, opened);
             ASSERT_TRUE(r.ok) << r.message.toStdString();
         },
         [&] {
             return scalar(QStringLiteral(
                 "select count(*) || '/' || (select cast(sum(ed_su) as integer) from es_detail) "
                 "from estimate"));
         },
         QStringLiteral("1/3")},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        relay->refuseNewConnections(true);
        relay->cutNextCommit(Cut::AfterCommitDone);
        const QString first = k.save();
        EXPECT_TRUE(first.contains(db::CommitOutcomeUnknown::sentence())) << first.toStdString();
        k.otherClerkEdits();
        relay->refuseNewConnections(false);
        // The next 저장 finds the save stored, and stores nothing.
        const QString said = k.save();
        EXPECT_TRUE(said.contains(data::savedAfterLostReply())) << said.toStdString();
        EXPECT_FALSE(said.contains(changed)) << said.toStdString();
        EXPECT_FALSE(said.contains(data::notSavedAfterLostReply())) << said.toStdString();
        EXPECT_EQ(k.state(), k.after);
    }
    EXPECT_EQ(relay->cuts(), 3);
}

// The link breaks at a send of a sale before its commit, each send in turn, while the server
// still holds the dead side: the save's transaction stays open there, with the rows it took
// (the customer's, the product's). Nothing of it is stored; the clerk's next press ends that old
// attachment first and saves, never held off by his own dead transaction as by another clerk's.
// Each sale stored once.
TEST_F(LostCommitReplyServerTest, AClerkWhoseLinkBrokeBeforeTheCommitSavesAtHisNextPress) {
    const QString held = db::DbError::koreanSentence(db::DbError::Kind::LockConflict);
    int stored = 0, refusedFirst = 0;
    for (int k = 1; k <= 60; ++k) {
        SCOPED_TRACE(k);
        auto f = sale();
        recorder.messages.clear();
        const int cutsBefore = relay->cuts();
        relay->cutSend(k);
        const bool first = f->ac_extExecute();
        relay->cutSend(0);
        const QString firstSaid = told();
        const bool cut = relay->cuts() > cutsBefore;
        if (!first) {
            ASSERT_TRUE(cut) << firstSaid.toStdString();
            ++refusedFirst;
            EXPECT_FALSE(firstSaid.contains(data::savedAfterLostReply()))
                << firstSaid.toStdString();
            const bool next = f->ac_extExecute();
            const QString said = told();
            EXPECT_TRUE(next) << said.toStdString();
            EXPECT_FALSE(said.contains(held)) << said.toStdString();
            if (!next) break;
        }
        ++stored;
        EXPECT_EQ(deals(), QStringLiteral("%1/%1").arg(stored));
        EXPECT_EQ(stock(), stockBefore - 3 * stored);
        // The save sent fewer than k: every send of it has been cut once.
        if (!cut) break;
    }
    EXPECT_GT(refusedFirst, 3);
}

}  // namespace
