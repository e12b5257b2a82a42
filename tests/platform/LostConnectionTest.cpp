// A connection that breaks under the program (the server stopped or restarted, the attachment
// ended by an administrator) is made again by the next action, with the statements prepared
// anew; an action it broke in the middle stores nothing, even if its code goes on.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteScope.h"

namespace {

using Kind = db::DbError::Kind;

class LostConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = dir.path() + QStringLiteral("/l.fdb");
        ASSERT_NO_THROW(db::Database::create(path, QStringLiteral("SYSDBA"), QStringLiteral("x")));
        for (db::Database* d : {&clerk, &admin}) {
            d->databaseName = path;
            d->connect();
        }
        db::runScript(admin, QStringLiteral("create table deal (id integer not null primary key, "
                                            "memo varchar(20));\n"
                                            "insert into deal (id, memo) values (1, 'first');\n"));
        read.defaultDatabase = &clerk;
        read.params = db::Transaction::readCommittedParams();
        work.defaultDatabase = &clerk;
        work.statementsOnlyInWriteScope = true;
        adminTr.defaultDatabase = &admin;
    }

    // Ends every attachment but the administrator's, as the server does to its clients when it
    // stops; the clerk learns of it at his next call.
    void endClerksAttachment() {
        db::exec(adminTr, QStringLiteral("delete from mon$attachments where mon$attachment_id <> "
                                         "current_connection"));
        adminTr.commit();
    }

    int deals() {
        db::Transaction t;
        t.defaultDatabase = &admin;
        return db::scalar<int>(t, QStringLiteral("select count(*) from deal")).value_or(-1);
    }

    static Kind kindOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const db::DbError& e) {
            return e.kind();
        }
        return Kind::Other;
    }

    QTemporaryDir dir;
    QString path;
    db::Database clerk, admin;
    db::Transaction read, work, adminTr;
};

// A query prepared before the break, on the session's read transaction: its first run after it
// finds the connection lost, attaches again at once and reads the data on the new attachment;
// a read that breaks again where the data cannot be reached is told.
TEST_F(LostConnectionTest, TheNextActionAttachesAgainAndPreparesItsStatementsAnew) {
    db::Query q;
    q.database = &clerk;
    q.transaction = &read;
    q.setSql(QStringLiteral("select memo from deal where id = :id"));
    q.bind(QStringLiteral("id"), 1);
    q.open();
    ASSERT_EQ(q.field(0).asString(), QStringLiteral("first"));
    const quint64 before = clerk.generation();

    endClerksAttachment();
    q.bind(QStringLiteral("id"), 1);
    ASSERT_NO_THROW(q.open());
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("first"));
    EXPECT_FALSE(clerk.lost());
    EXPECT_TRUE(clerk.attached());
    EXPECT_GT(clerk.generation(), before);

    // A write action after the break goes through on the new attachment.
    endClerksAttachment();
    const quint64 second = clerk.generation();
    EXPECT_EQ(db::scalar<int>(read, QStringLiteral("select 1 from rdb$database")), 1);
    EXPECT_GT(clerk.generation(), second);
    ASSERT_NO_THROW(db::write(work, [&] {
        db::exec(work, QStringLiteral("insert into deal (id, memo) values (2, 'second')"));
    }));
    EXPECT_EQ(deals(), 2);
}

// The connection breaks after the action's first statement. Code that catches the failure and
// goes on is refused: no statement of the action runs in a transaction begun afresh on the new
// attachment, and nothing of it is committed.
TEST_F(LostConnectionTest, AnActionTheBreakInterruptedStoresNothingOfItself) {
    std::vector<Kind> seen;
    EXPECT_THROW(
        db::write(work,
                  [&] {
                      db::exec(work, QStringLiteral("insert into deal (id, memo) values (2, 'a')"));
                      endClerksAttachment();
                      for (const char* sql : {"insert into deal (id, memo) values (3, 'b')",
                                              "insert into deal (id, memo) values (4, 'c')"}) {
                          try {
                              db::exec(work, QString::fromLatin1(sql));
                          } catch (const db::DbError& e) {
                              seen.push_back(e.kind());
                          }
                      }
                  }),
        db::DbError);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Kind::ConnectionLost);
    EXPECT_EQ(seen[1], Kind::Other);  // refused before it reached the server
    EXPECT_EQ(deals(), 1);
    EXPECT_FALSE(work.inTransaction());

    // Redone from its inputs, the action stores once.
    ASSERT_NO_THROW(db::write(work, [&] {
        db::exec(work, QStringLiteral("insert into deal (id, memo) values (2, 'a')"));
    }));
    EXPECT_EQ(deals(), 2);
}

// The connection breaks when the action commits: the server may have committed it before the
// link went, so the failure says that whether it was stored is not known (never that it was
// cancelled). A read-only transaction whose commit breaks had nothing to store.
TEST_F(LostConnectionTest, ACommitThatBreaksIsNotKnownToHaveStoredOrNot) {
    const auto commitBroken = [&](db::Transaction& tr) -> std::string {
        db::scalar<int>(tr, QStringLiteral("select count(*) from deal"));
        endClerksAttachment();
        try {
            tr.commit();
        } catch (const db::CommitOutcomeUnknown& e) {
            EXPECT_EQ(e.kind(), Kind::ConnectionLost);  // the attachment is let go all the same
            // Nothing looks a bare commit up: the clerk is sent to the list, not promised a
            // look-up by the next 저장.
            EXPECT_EQ(e.userText(), db::CommitOutcomeUnknown::uncheckedSentence());
            EXPECT_TRUE(e.userText().contains(QStringLiteral("목록에서 확인한 뒤")));
            EXPECT_FALSE(e.details().isEmpty());
            return "unknown";
        } catch (const db::DbError& e) {
            return e.kind() == Kind::ConnectionLost ? "lost" : "other";
        }
        return "committed";
    };
    db::Transaction writing;
    writing.defaultDatabase = &clerk;
    writing.startTransaction();
    EXPECT_EQ(commitBroken(writing), "unknown");
    EXPECT_FALSE(writing.inTransaction());
    read.startTransaction();
    EXPECT_EQ(commitBroken(read), "lost");
    EXPECT_FALSE(db::CommitOutcomeUnknown::sentence().contains(QStringLiteral("취소")));
    EXPECT_FALSE(db::CommitOutcomeUnknown::uncheckedSentence().contains(QStringLiteral("취소")));
}

// An attachment is asked whether it still answers where a failure's own text cannot be trusted
// to tell (a commit on a dead link can report an earlier error): one that answers is kept, one
// that does not is let go with its transactions, and the next action attaches again.
TEST_F(LostConnectionTest, AnAttachmentThatDoesNotAnswerIsLetGo) {
    EXPECT_TRUE(clerk.answers());
    EXPECT_TRUE(clerk.attached());
    read.startTransaction();
    endClerksAttachment();
    EXPECT_FALSE(clerk.answers());
    EXPECT_FALSE(clerk.attached());
    EXPECT_TRUE(clerk.lost());
    EXPECT_FALSE(read.inTransaction());
    read.startTransaction();
    EXPECT_EQ(db::scalar<int>(read, QStringLiteral("select count(*) from deal")), 1);
    EXPECT_TRUE(clerk.answers());
}

// While the data cannot be reached again (here the file is away, as a server still down), each
// action says so and the connection stays lost; once it is back, the next action works.
TEST_F(LostConnectionTest, AnAttachmentThatCannotBeMadeYetIsTriedAgainByTheNextAction) {
    EXPECT_EQ(db::scalar<int>(read, QStringLiteral("select 1 from rdb$database")), 1);
    endClerksAttachment();
    admin.close();
    const QString away = path + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(path, away));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(
            kindOf([&] { db::scalar<int>(read, QStringLiteral("select count(*) from deal")); }),
            Kind::MissingFile);
        EXPECT_TRUE(clerk.lost());
    }
    ASSERT_TRUE(QFile::rename(away, path));
    EXPECT_EQ(db::scalar<int>(read, QStringLiteral("select count(*) from deal")), 1);
    EXPECT_FALSE(clerk.lost());

    // A deliberate close ends the session: nothing attaches again by itself.
    clerk.close();
    EXPECT_FALSE(clerk.connected());
    EXPECT_THROW(db::scalar<int>(read, QStringLiteral("select 1 from rdb$database")), db::DbError);
    EXPECT_FALSE(clerk.attached());
}

// Lists still reading when the break is noticed (a report's long list not read to its end): they
// end with the attachment. One closed or destroyed afterwards has nothing left to close; one
// scrolled after the connection was made again keeps its rows, says in Korean to search again,
// and leaves the new attachment, the lists opened on it and an action under way on it alone.
TEST_F(LostConnectionTest, ListsReadingAtTheBreakEndWithItAndSpareTheNewConnection) {
    auto longList = [&] {
        auto q = std::make_unique<db::Query>();
        q->database = &clerk;
        q->transaction = &read;
        q->setSql(
            QStringLiteral("select a.rdb$relation_name from rdb$relations a "
                           "cross join rdb$relations b"));
        q->openPartial(10);
        return q;
    };
    auto closed = longList(), destroyed = longList(), scrolled = longList();
    for (const auto* q : {closed.get(), destroyed.get(), scrolled.get()}) {
        ASSERT_EQ(q->recordCount(), 10);
        ASSERT_FALSE(q->allFetched());
    }

    // Another read finds the connection lost and reads on the attachment made again.
    endClerksAttachment();
    const quint64 before = clerk.generation();
    EXPECT_EQ(db::scalar<int>(read, QStringLiteral("select count(*) from deal")), 1);
    EXPECT_GT(clerk.generation(), before);
    EXPECT_NO_THROW(closed->close());
    EXPECT_EQ(closed->recordCount(), 0);
    destroyed.reset();

    // The next action attaches again; a list of its own and a save run on the new attachment.
    ASSERT_EQ(db::scalar<int>(read, QStringLiteral("select count(*) from deal")), 1);
    const quint64 now = clerk.generation();
    auto since = longList();
    QString said;
    bool breaks = true;
    ASSERT_NO_THROW(db::write(work, [&] {
        db::exec(work, QStringLiteral("insert into deal (id, memo) values (2, 'before')"));
        try {
            scrolled->fetchMore(10);
        } catch (const db::DbError& e) {
            said = e.userText();
            breaks = db::Database::breaksConnection(e);
        }
        db::exec(work, QStringLiteral("insert into deal (id, memo) values (3, 'after')"));
    }));
    EXPECT_EQ(said, db::Query::listCutOffText());
    EXPECT_FALSE(breaks);
    EXPECT_EQ(deals(), 3);
    EXPECT_TRUE(clerk.attached());
    EXPECT_EQ(clerk.generation(), now);
    // Told once: the rows it showed stay, and nothing more is asked of it.
    EXPECT_EQ(scrolled->recordCount(), 10);
    EXPECT_TRUE(scrolled->allFetched());
    EXPECT_NO_THROW(scrolled->fetchMore(10));
    EXPECT_NO_THROW(scrolled.reset());
    ASSERT_NO_THROW(since->fetchMore(10));
    EXPECT_EQ(since->recordCount(), 20);

    // A deliberate close ends a list that is still reading the same way.
    clerk.close();
    EXPECT_NO_THROW(since.reset());
}

}  // namespace
