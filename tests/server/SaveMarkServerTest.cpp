// A save whose link broke is looked up by the mark it left in its own transaction, which no edit
// or delete of the document touches: found, the save is stored, whatever another clerk has done
// since to what it wrote (it is never stored a second time); not found once the save's own
// transaction has ended on the server, it is not stored, and the clerk saves it again. The
// server ending the transaction on its own (after a restart, or when it notices the dead link)
// is a rollback like any other: never refused for good.

#include <gtest/gtest.h>

#include <QThread>
#include <functional>
#include <memory>

#include "RelayedDealTest.h"
#include "ShopAccount.h"
#include "books/CashEntry.h"
#include "common/data/CommitOutcome.h"
#include "common/data/dbmdl.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "estimates/EstimateStore.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"

namespace {

class SaveMarkServerTest : public RelayedDealTest {
  protected:
    // The server ends every other attachment, as after its restart or once it notices a dead
    // link: the transaction a save left open on it is rolled back. Returns once none is left.
    void serverEndsTheOtherAttachments() {
        // Only the server's administrator may end attachments that are not the account's own
        // procedure's to end.
        db::Database d;
        d.databaseName = ownServer->location(dataFile());
        d.userName = shopaccount::kAdmin;
        d.password = shopaccount::kAdminPassword;
        d.connect();
        const QString others = QStringLiteral(
            "mon$attachments where mon$attachment_id <> current_connection and "
            "mon$system_flag = 0");
        db::inOwnTransaction(d, db::Transaction::snapshotWriteParams(), [&](db::Transaction& tr) {
            db::exec(tr, QStringLiteral("delete from ") + others);
        });
        const auto left = [&] {
            return db::inOwnTransaction(
                d, db::Transaction::readCommittedParams(), [&](db::Transaction& tr) {
                    return db::scalar<int>(tr, QStringLiteral("select count(*) from ") + others)
                        .value_or(0);
                });
        };
        // The server ends them on its own time; the test waits for the fact, not for a time.
        for (int i = 0; i < 1200 && left() > 0; ++i) QThread::msleep(50);
        ASSERT_EQ(left(), 0);
    }
};

// What a save said: its notice, or the text of what it threw.
QString toldBy(const std::function<QString()>& save) {
    try {
        return save();
    } catch (const std::exception& e) {
        return db::userText(e);
    }
}

// The commit never reaches the server, the program cannot attach again at once, and meanwhile
// the server ends the save's attachment itself (its transaction rolled back). The next 저장 finds
// no mark of the save: it is not stored, and that 저장 stores it, once. A new sale in the deal
// form, a cash entry and an estimate.
TEST_F(SaveMarkServerTest, ASaveTheServerRolledBackIsNotStoredAndIsSavedAgain) {
    const QString changed = data::untoldSentence(data::Untold::ChangedSince);
    std::unique_ptr<TDeal_f> form;
    data::InDoubt<int> cashDoubt;
    const books::EntryLine line = cashLine(money::Won(5000));
    estimates::EstimateDraft estimate = estimateDraft();
    struct Kind {
        const char* name;
        std::function<QString()> save;   // what the clerk is told
        std::function<QString()> state;  // what the file holds
        QString before, after;           // nothing of it; it stored once
    };
    const Kind kinds[] = {
        {"a new sale",
         [&] {
             if (!form) form = sale();
             recorder.messages.clear();
             form->ac_extExecute();
             return told();
         },
         [&] { return deals() + u'/' + QString::number(stock()); },
         QStringLiteral("0/0/%1").arg(stockBefore), QStringLiteral("1/1/%1").arg(stockBefore - 3)},
        {"a cash entry",
         [&] {
             return toldBy([&] {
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
         },
         QStringLiteral("0"), QStringLiteral("1")},
        {"an estimate",
         [&] {
             const estimates::SaveResult r = estimates::EstimateStore(dm, estimate.kind)
                                                 .save(estimate, estimates::EstimateHeader());
             return r.ok ? r.notice : r.message;
         },
         [&] {
             return scalar(QStringLiteral(
                 "select count(*) || '/' || (select count(*) from es_detail) from estimate"));
         },
         QStringLiteral("0/0"), QStringLiteral("1/1")},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(k.state(), k.before);
        relay->refuseNewConnections(true);
        relay->cutNextCommit(Cut::BeforeCommit);
        const QString first = k.save();
        EXPECT_TRUE(first.contains(db::CommitOutcomeUnknown::sentence())) << first.toStdString();
        serverEndsTheOtherAttachments();
        relay->refuseNewConnections(false);
        EXPECT_EQ(k.state(), k.before);

        const QString said = k.save();
        EXPECT_FALSE(said.contains(changed)) << said.toStdString();
        EXPECT_FALSE(said.contains(data::savedAfterLostReply())) << said.toStdString();
        EXPECT_EQ(k.state(), k.after) << said.toStdString();
    }
    EXPECT_EQ(relay->cuts(), 3);
}

// A sale stored, its reply lost and the program unable to attach again; meanwhile another clerk
// deletes it. Its mark is there: the clerk is told it was stored, and no later 저장 of the form
// stores it again.
TEST_F(SaveMarkServerTest, ASaleStoredAndDeletedSinceIsToldStoredAndNeverStoredAgain) {
    auto f = sale();
    recorder.messages.clear();
    relay->refuseNewConnections(true);
    relay->cutNextCommit(Cut::AfterCommitDone);
    f->ac_extExecute();
    EXPECT_TRUE(told().contains(db::CommitOutcomeUnknown::sentence()));
    {
        const std::unique_ptr<Tdbmdl_f> other = otherClerk();
        deals::DealStore store(other.get());
        const int no = db::inOwnTransaction(
            *other->Sale_Database1, db::Transaction::readCommittedParams(),
            [&](db::Transaction& tr) {
                return db::scalar<int>(tr, QStringLiteral("select max(cs_no) from maechul_sum"))
                    .value_or(0);
            });
        ASSERT_GT(no, 0);
        ASSERT_TRUE(store.deleteHeader(no, store.stampNow(no)).deleted);
    }
    relay->refuseNewConnections(false);
    ASSERT_EQ(deals(), QStringLiteral("0/0"));

    f->ac_extExecute();
    const QString said = told();
    EXPECT_TRUE(said.contains(data::savedAfterLostReply())) << said.toStdString();
    EXPECT_EQ(deals(), QStringLiteral("0/0"));
    EXPECT_EQ(stock(), stockBefore);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        f->ac_extExecute();
        recorder.messages.clear();
        EXPECT_EQ(deals(), QStringLiteral("0/0"));
        EXPECT_EQ(stock(), stockBefore);
    }
    EXPECT_EQ(relay->cuts(), 1);
}

}  // namespace
