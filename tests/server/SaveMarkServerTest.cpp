// A save whose link broke is looked up by the mark it left in its own transaction, which no edit
// or delete of the document touches: found, the save is stored, whatever another clerk has done
// since to what it wrote (it is never stored a second time); not found once the save's own
// transaction has ended on the server, it is not stored, and the clerk saves it again. The
// server ending the transaction on its own (after a restart, or when it notices the dead link)
// is a rollback like any other: never refused for good. A mark is found by a key of its own
// save, never by a number a file restored from an older copy draws again; and a file or an
// account that cannot take a mark is looked up as before marks, never stored twice.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <memory>

#include "RelayedDealTest.h"
#include "ShopAccount.h"
#include "books/CashEntry.h"
#include "common/data/CommitOutcome.h"
#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
#include "companions/backup/BackupRestore.h"
#include "companions/upgrade/UpgradeRun.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "estimates/EstimateStore.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/ui/MessageBox.h"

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

    // Runs each statement as the server's administrator; empty when all went, else what failed.
    QString asAdministrator(const QStringList& statements) {
        for (const QString& sql : statements) {
            const QString failed =
                shopaccount::asAdministrator(ownServer->location(dataFile()), sql);
            if (!failed.isEmpty()) return sql + QStringLiteral(": ") + failed;
        }
        return {};
    }
    // The first column of the first row, as the administrator reads it now.
    int readAsAdministrator(const QString& sql) {
        db::Database admin;
        admin.databaseName = ownServer->location(dataFile());
        admin.userName = shopaccount::kAdmin;
        admin.password = shopaccount::kAdminPassword;
        admin.connect();
        return db::inOwnTransaction(
            admin, db::Transaction::readCommittedParams(),
            [&](db::Transaction& tr) { return db::scalar<int>(tr, sql).value_or(0); });
    }
    // A cash entry of 5,000 stored through the store the cash window uses, with its doubt.
    QString storeCash(data::InDoubt<int>& doubt) {
        if (cash_.acbono == 0) cash_ = cashLine(money::Won(5000));
        const books::EntryLine line = cash_;
        return toldBy([&] {
            QString notice;
            books::CashEntryStore(dm).store(0, books::Direction::Expense,
                                            QStringLiteral("2024-03-05"), cashBook(), {line},
                                            QString(), &doubt, &notice);
            return notice;
        });
    }
    int cashEntries() {
        return count(QStringLiteral("select count(distinct su_skey) from sugum where su_skey > 0"));
    }
    books::EntryLine cash_;
    static QString toldBy(const std::function<QString()>& save) {
        try {
            return save();
        } catch (const std::exception& e) {
            return db::userText(e);
        }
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

// The commit of a new sale is cut after the server committed it, for an account without the right
// to leave a mark and on a file without the marks' table (a 7.0 file of the earlier release);
// then a cash entry the same way. Each is found stored and told so, and the clerk's next presses
// store nothing more: one deal, one cash entry.
TEST_F(SaveMarkServerTest, ALostReplyWhereNoMarkCanBeLeftIsStoredOnce) {
    const struct {
        const char* what;
        const char* asAdministrator;
    } cases[] = {
        {"an account without the right to leave a mark",
         "revoke insert on save_mark from user QVCLERK"},
        {"a file without the marks' table", "drop table save_mark"},
    };
    const QString entries =
        QStringLiteral("select count(distinct su_skey) from sugum where su_skey > 0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int dealsBefore = count(QStringLiteral("select count(*) from maechul_sum"));
        const int entriesBefore = count(entries);
        const double stockAtStart = stock();
        const books::EntryLine line = cashLine(money::Won(5000));
        dm->disconnectAll();
        const QString failed = shopaccount::asAdministrator(ownServer->location(dataFile()),
                                                            QString::fromUtf8(c.asAdministrator));
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        ASSERT_NO_THROW(dm->connectMain(ownServer->location(dataFile(), relay->port())));
        ASSERT_NO_THROW(dm->write([] {}));

        auto f = sale();
        recorder.messages.clear();
        relay->cutNextCommit(Cut::AfterCommitDone);
        f->ac_extExecute();
        const QString first = told();
        EXPECT_TRUE(first.contains(data::savedAfterLostReply())) << first.toStdString();
        for (int press = 0; press < 2; ++press) f->ac_extExecute();
        recorder.messages.clear();
        EXPECT_EQ(count(QStringLiteral("select count(*) from maechul_sum")), dealsBefore + 1);
        EXPECT_EQ(stock(), stockAtStart - 3);

        // A cash entry whose reply is lost: saved again by the clerk only where told it is not.
        data::InDoubt<int> doubt;
        const auto store = [&] {
            return toldBy([&] {
                QString notice;
                books::CashEntryStore(dm).store(0, books::Direction::Expense,
                                                QStringLiteral("2024-03-05"), cashBook(), {line},
                                                QString(), &doubt, &notice);
                return notice;
            });
        };
        relay->cutNextCommit(Cut::AfterCommitDone);
        const QString said = store();
        EXPECT_EQ(said, data::savedAfterLostReply());
        if (said != data::savedAfterLostReply()) store();
        EXPECT_EQ(count(entries), entriesBefore + 1);
    }
    EXPECT_EQ(relay->cuts(), 4);
}

// A sale whose commit never reached the server is in doubt while the program cannot attach
// again; the server rolls it back. Meanwhile the file's counter of marks starts again (as in a
// file restored from an older copy) and another clerk's saves draw the sale's number again and
// commit. Their marks are not the sale's: the sale is not stored, and its next 저장 stores it
// once.
TEST_F(SaveMarkServerTest, ANumberDrawnAgainIsNotTheMarkOfTheSaveInDoubt) {
    const books::EntryLine line = cashLine(money::Won(700));
    auto f = sale();
    recorder.messages.clear();
    relay->refuseNewConnections(true);
    relay->cutNextCommit(Cut::BeforeCommit);
    f->ac_extExecute();
    EXPECT_TRUE(told().contains(db::CommitOutcomeUnknown::sentence()));
    serverEndsTheOtherAttachments();

    // The counter is the administrator's to read: the account has no right to it.
    db::Database admin;
    admin.databaseName = ownServer->location(dataFile());
    admin.userName = shopaccount::kAdmin;
    admin.password = shopaccount::kAdminPassword;
    admin.connect();
    const auto drawnSoFar = [&] {
        return db::inOwnTransaction(
            admin, db::Transaction::readCommittedParams(), [&](db::Transaction& tr) {
                return db::scalar<qint64>(
                           tr, QStringLiteral("select gen_id(ge_save_mark, 0) from rdb$database"))
                    .value_or(0);
            });
    };
    // Counted again from the start, the other clerk's saves below draw the sale's number.
    const qint64 drawn = drawnSoFar();
    ASSERT_GT(drawn, 0);
    ASSERT_LE(drawn, 4);
    admin.executeImmediate(QStringLiteral("alter sequence ge_save_mark restart with 0"));
    {
        const std::unique_ptr<Tdbmdl_f> other = otherClerk();
        data::InDoubt<int> doubt;
        for (int save = 0; save < 5; ++save) {
            QString notice;
            ASSERT_NO_THROW(books::CashEntryStore(other.get())
                                .store(0, books::Direction::Expense, QStringLiteral("2024-03-05"),
                                       cashBook(), {line}, QString(), &doubt, &notice));
        }
    }
    EXPECT_GE(drawnSoFar(), drawn);
    admin.close();
    relay->refuseNewConnections(false);
    ASSERT_EQ(deals(), QStringLiteral("0/0"));

    f->ac_extExecute();
    const QString said = told();
    EXPECT_FALSE(said.contains(data::savedAfterLostReply())) << said.toStdString();
    EXPECT_EQ(deals(), QStringLiteral("1/1")) << said.toStdString();
    EXPECT_EQ(stock(), stockBefore - 3);
    EXPECT_EQ(relay->cuts(), 1);
}

// The upgrade and the restore make the schema's triggers again, as the administrator, on the file
// the server then serves; a trigger made again has lost the rights the scripts gave it. Upgraded
// (a file that has the marks' step and lacks a later one) and restored from a set, the file takes
// the shop's account's marks again: a sale stored, its reply lost and deleted since by another
// clerk, is told stored, and no later 저장 stores it again.
TEST_F(SaveMarkServerTest, AfterAnUpgradeOrARestoreTheShopsAccountLeavesAMark) {
    const QString folder = QFileInfo(dataFile()).absolutePath();
    const struct {
        const char* what;
        std::function<QString()> run;  // empty when done, else what it said
    } cases[] = {
        {"an upgrade of a file with the marks' step",
         [&] {
             // The step after the marks' undone, as in a file of the build before it.
             const QString failed = shopaccount::asAdministrator(
                 ownServer->location(dataFile()), QStringLiteral("drop table invoice_cover"));
             if (!failed.isEmpty()) return failed;
             upgrade::Target t;
             t.file = dataFile();
             t.databaseName = ownServer->location(dataFile());
             upgrade::RunSettings s;
             s.backupFolder = home() + QStringLiteral("/kept");
             const upgrade::RunResult r = upgrade::UpgradeRun(t, s).run();
             return r.outcome == upgrade::RunResult::Outcome::MadeWhole
                        ? QString()
                        : r.message + u'\n' + r.details;
         }},
        {"a restore of a set",
         [&] {
             const QString bak = home() + QStringLiteral("/sets/26-03-05.bak");
             QDir().mkpath(QFileInfo(bak).absolutePath());
             QFile::remove(bak);
             if (!QFile::copy(dataFile(), bak)) return QStringLiteral("no set");
             backuptool::Restore restore(bak, folder, userini::iniPath());
             const backuptool::Outcome o =
                 restore.run(QDateTime(QDate(2026, 3, 9), QTime(9, 0, 0)));
             return o.ok ? QString() : o.message + u'\n' + o.details;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dm->disconnectAll();
        const QString failed = c.run();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        ASSERT_NO_THROW(dm->connectMain(ownServer->location(dataFile(), relay->port())));
        ASSERT_EQ(dm->Sale_Database1->userName, shopaccount::kUser);
        ASSERT_NO_THROW(dm->write([] {}));
        const QString before = deals();
        const double stockAtStart = stock();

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
        ASSERT_EQ(deals(), before);

        f->ac_extExecute();
        const QString said = told();
        EXPECT_TRUE(said.contains(data::savedAfterLostReply())) << said.toStdString();
        f->ac_extExecute();
        recorder.messages.clear();
        EXPECT_EQ(deals(), before);
        EXPECT_EQ(stock(), stockAtStart);
    }
    EXPECT_EQ(relay->cuts(), 2);
}

// The administrator drops the marks' table while the program is attached, and later makes it
// again (as the upgrade's step does, with its trigger's right to the counter and the account's
// grants): the save in between is stored as a save without a mark, never refused, and the save
// after the table is back leaves its mark again, without signing in anew.
TEST_F(SaveMarkServerTest, MarksDroppedWhileAttachedCostNoSaveAndComeBackWithTheTable) {
    const QString marks = QStringLiteral("select count(*) from save_mark");
    // The trigger's right to the counter, as the setup's grants give it.
    ASSERT_EQ(asAdministrator({QStringLiteral("grant usage on sequence ge_save_mark to trigger "
                                              "save_mark_bi")}),
              QString());
    data::InDoubt<int> doubt;
    EXPECT_EQ(storeCash(doubt), QString());
    EXPECT_EQ(readAsAdministrator(marks), 1);

    ASSERT_EQ(asAdministrator({QStringLiteral("drop table save_mark")}), QString());
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        EXPECT_EQ(storeCash(doubt), QString());
        EXPECT_EQ(cashEntries(), 1 + press);
    }

    ASSERT_EQ(asAdministrator(
                  {QStringLiteral("create table save_mark (sm_no bigint not null, sm_at timestamp "
                                  "not null, sm_key bigint)"),
                   QStringLiteral("create unique index save_mark_by_key on save_mark (sm_key)"),
                   QStringLiteral("create trigger save_mark_bi for save_mark active before "
                                  "insert position 0 as begin new.sm_no = next value for "
                                  "ge_save_mark; new.sm_at = current_timestamp; end"),
                   QStringLiteral("grant usage on sequence ge_save_mark to trigger "
                                  "save_mark_bi")}),
              QString());
    ASSERT_NO_FATAL_FAILURE(shopaccount::grantOn(ownServer->location(dataFile())));
    EXPECT_EQ(storeCash(doubt), QString());
    EXPECT_EQ(cashEntries(), 4);
    EXPECT_EQ(readAsAdministrator(marks), 1);
}

// On a file where no mark can be left (one of the earlier release, before its upgrade), a sale
// and a cash entry whose reply was lost while the program could not attach again, then deleted
// by another clerk: the look-up finds the number gone and cannot tell a save stored and deleted
// from one never stored. The entry stays as typed, the clerk is told that the file does not hold
// it, and asked whether to store it again: No stores nothing, Yes stores it, once.
TEST_F(SaveMarkServerTest, AnEntryTheFileDoesNotHoldWhereNoMarkCanBeLeftIsStoredAgainOnceAsked) {
    dm->disconnectAll();
    ASSERT_EQ(asAdministrator({QStringLiteral("drop table save_mark")}), QString());
    ASSERT_NO_THROW(dm->connectMain(ownServer->location(dataFile(), relay->port())));
    ASSERT_NO_THROW(dm->write([] {}));
    const QString gone = data::untoldSentence(data::Untold::ChangedSince);
    const std::unique_ptr<Tdbmdl_f> other = otherClerk();
    cash_ = cashLine(money::Won(5000));
    const auto deleteAsOtherClerk = [&](const QString& sql) {
        other->write([&] { db::exec(*other->Work_Transaction1, sql); });
    };
    std::unique_ptr<TDeal_f> form;
    data::InDoubt<int> cashDoubt;
    struct Kind {
        const char* name;
        std::function<QString()> save;  // what the clerk is told
        std::function<void()> otherClerkDeletes;
        std::function<QString()> state;  // what the file holds
        QString after;                   // stored once
        std::function<bool()> kept;      // the entry as typed is still there
    };
    const Kind kinds[] = {
        {"a new sale in the deal form",
         [&] {
             if (!form) form = sale();
             recorder.messages.clear();
             form->ac_extExecute();
             return told();
         },
         [&] {
             deals::DealStore store(other.get());
             const int no = db::inOwnTransaction(
                 *other->Sale_Database1, db::Transaction::readCommittedParams(),
                 [&](db::Transaction& tr) {
                     return db::scalar<int>(tr, QStringLiteral("select max(cs_no) from "
                                                               "maechul_sum"))
                         .value_or(0);
                 });
             ASSERT_GT(no, 0);
             ASSERT_TRUE(store.deleteHeader(no, store.stampNow(no)).deleted);
         },
         [&] { return deals(); }, QStringLiteral("1/1"),
         [&] {
             return form && form->deal.goods.size() == 1u && form->result() != QDialog::Accepted;
         }},
        {"a cash entry", [&] { return storeCash(cashDoubt); },
         [&] { deleteAsOtherClerk(QStringLiteral("delete from sugum where su_skey > 0")); },
         [&] { return QString::number(cashEntries()); }, QStringLiteral("1"),
         [&] { return cashDoubt.pending(); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const QString none = k.state();
        relay->refuseNewConnections(true);
        relay->cutNextCommit(Cut::AfterCommitDone);
        const QString first = k.save();
        EXPECT_TRUE(first.contains(db::CommitOutcomeUnknown::sentence())) << first.toStdString();
        relay->refuseNewConnections(false);
        k.otherClerkDeletes();
        ASSERT_EQ(k.state(), none);

        // Asked, the clerk answers No: nothing is stored, the entry kept, the file said not
        // to hold it.
        recorder.answers = {ui::Answer::No};
        const QString refused = k.save();
        EXPECT_TRUE(refused.contains(gone)) << refused.toStdString();
        EXPECT_EQ(k.state(), none);
        EXPECT_TRUE(k.kept());
        // Asked again at the next press, Yes: stored, once.
        recorder.answers = {ui::Answer::Yes};
        const QString said = k.save();
        EXPECT_FALSE(said.contains(gone)) << said.toStdString();
        EXPECT_EQ(k.state(), k.after) << said.toStdString();
    }
    EXPECT_EQ(relay->cuts(), 2);
}

}  // namespace
