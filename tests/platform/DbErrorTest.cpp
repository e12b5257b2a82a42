#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "platform/db/DataFileLock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "platform/text/CodePage.h"

namespace {

using Kind = db::DbError::Kind;

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Other:
            return "Other";
        case Kind::LockConflict:
            return "LockConflict";
        case Kind::UniqueViolation:
            return "UniqueViolation";
        case Kind::ForeignKeyViolation:
            return "ForeignKeyViolation";
        case Kind::MissingFile:
            return "MissingFile";
        case Kind::NotADatabase:
            return "NotADatabase";
        case Kind::InUse:
            return "InUse";
        case Kind::ServerUnreachable:
            return "ServerUnreachable";
        case Kind::ConnectionLost:
            return "ConnectionLost";
        case Kind::NotUpgraded:
            return "NotUpgraded";
    }
    return "?";
}

std::string codesText(const db::DbError& e) {
    std::string s;
    for (long c : e.gdsCodes()) s += std::to_string(c) + ' ';
    return s + e.what();
}

// A local port that nothing listens on: bound once by us, then given back.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

// The failures of a connect, each provoked for real; each must come back at once, not after
// the connect timeout, as the sign-in shows its message while the user waits. The timeout is
// long and the bound half of it, so that a busy machine's slowness is never taken for a wait.
TEST(DbErrorKinds, ConnectFailuresAreToldApart) {
    QTemporaryDir dir;
    QFile text(dir.path() + QStringLiteral("/text.idb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a database\n");
    text.close();
    QFile longText(dir.path() + QStringLiteral("/long.idb"));  // longer than a database header
    ASSERT_TRUE(longText.open(QIODevice::WriteOnly));
    for (int i = 0; i < 2000; ++i) longText.write("this is not a database either\n");
    longText.close();

    // A data file another engine has open: the engine's lock on it is held, as that engine holds
    // it; the file is in use, not damaged.
    const QString held = dir.path() + QStringLiteral("/held.idb");
    ASSERT_NO_THROW(db::Database::create(held, QStringLiteral("SYSDBA"), QStringLiteral("x")));
    db::DataFileLock lock(held);
    ASSERT_TRUE(lock.held());

    struct Case {
        QString name;
        Kind kind;
    };
    const Case cases[] = {
        {held, Kind::InUse},
        {dir.path() + QStringLiteral("/none.idb"), Kind::MissingFile},
        {dir.path() + QStringLiteral("/no/such/folder/q.idb"), Kind::MissingFile},
        {text.fileName(), Kind::NotADatabase},
        {longText.fileName(), Kind::NotADatabase},
        {QStringLiteral("127.0.0.1/%1:%2/q.idb").arg(closedPort()).arg(dir.path()),
         Kind::ServerUnreachable},
    };
    for (const Case& c : cases) {
        db::Database d;
        d.databaseName = c.name;
        d.connectTimeout = 60;
        QElapsedTimer clock;
        clock.start();
        try {
            d.connect();
            ADD_FAILURE() << "connected to " << c.name.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(kindName(e.kind()), std::string(kindName(c.kind)))
                << c.name.toStdString() << ": " << codesText(e);
            EXPECT_EQ(e.userText(), db::DbError::koreanSentence(c.kind));
            EXPECT_EQ(e.details(), e.message());
        }
        EXPECT_LT(clock.elapsed(), 30000) << c.name.toStdString();
        EXPECT_FALSE(d.connected());
    }
}

class DbErrorData : public ::testing::Test {
  protected:
    void SetUp() override {
        path = dir.path() + QStringLiteral("/e.fdb");
        ASSERT_NO_THROW(db::Database::create(path, QStringLiteral("SYSDBA"), QStringLiteral("x")));
        for (db::Database* d : {&a, &b}) {
            d->databaseName = path;
            d->connect();
        }
        db::runScript(
            a, QStringLiteral(
                   "create table parent (id integer not null primary key, code varchar(10));\n"
                   "create unique index parent_code on parent (code);\n"
                   "create table child (id integer not null primary key,\n"
                   "  parent_id integer references parent (id));\n"
                   "insert into parent (id, code) values (1, 'A');\n"
                   "insert into child (id, parent_id) values (1, 1);\n"));
        ta.defaultDatabase = &a;
        tb.defaultDatabase = &b;
    }

    // The kind of the error that f throws, with its codes for the failure message.
    template <class F>
    std::pair<Kind, std::string> kindOf(F&& f) {
        try {
            f();
        } catch (const db::DbError& e) {
            return {e.kind(), codesText(e)};
        }
        return {Kind::Other, "no error"};
    }

    QTemporaryDir dir;
    QString path;
    db::Database a, b;
    db::Transaction ta, tb;
};

// Row-level failures, provoked between two connections of one file.
TEST_F(DbErrorData, DataFailuresAreToldApart) {
    const QString update = QStringLiteral("update parent set code = :c where id = 1");

    // A row another transaction holds, met without waiting.
    db::exec(ta, update, {{"c", QStringLiteral("B")}});
    tb.params = QByteArray(1, char(isc_tpb_nowait));
    auto [kind, codes] = kindOf([&] { db::exec(tb, update, {{"c", QStringLiteral("C")}}); });
    EXPECT_STREQ(kindName(kind), "LockConflict") << codes;
    tb.rollback();

    // A row changed and committed after this snapshot began, met while waiting.
    tb.params.clear();
    db::scalar<int>(tb, QStringLiteral("select count(*) from parent"));  // the snapshot
    ta.commit();
    std::tie(kind, codes) = kindOf([&] { db::exec(tb, update, {{"c", QStringLiteral("D")}}); });
    EXPECT_STREQ(kindName(kind), "LockConflict") << codes;
    tb.rollback();

    struct Case {
        const char* sql;
        Kind kind;
    };
    const Case cases[] = {
        {"insert into parent (id, code) values (1, 'Z')", Kind::UniqueViolation},  // primary key
        {"insert into parent (id, code) values (2, 'B')", Kind::UniqueViolation},  // unique index
        {"insert into child (id, parent_id) values (2, 99)", Kind::ForeignKeyViolation},
        {"delete from parent where id = 1", Kind::ForeignKeyViolation},  // still referenced
        // A table, column or procedure the file lacks is a step it has not been given.
        {"insert into nowhere (id) values (1)", Kind::NotUpgraded},
        {"select nothing_here from parent", Kind::NotUpgraded},
        {"select * from no_such_procedure", Kind::NotUpgraded},
        {"execute procedure no_such_procedure", Kind::NotUpgraded},
        {"select gen_id(no_such_generator, 1) from rdb$database", Kind::NotUpgraded},
    };
    for (const Case& c : cases) {
        std::tie(kind, codes) = kindOf([&] { db::exec(ta, QString::fromLatin1(c.sql)); });
        EXPECT_STREQ(kindName(kind), kindName(c.kind)) << c.sql << ": " << codes;
        ta.rollback();
    }
}

// The engine's lock on a data file tells whether any engine has it open, without attaching: held
// while this process's engine has it open, free once every attachment is gone.
TEST_F(DbErrorData, TheEnginesLockTellsAFileInUse) {
    EXPECT_EQ(db::DataFileLock(path).state(), db::DataFileLock::State::InUse);
    a.close();
    EXPECT_EQ(db::DataFileLock(path).state(), db::DataFileLock::State::InUse);
    b.close();
    {
        db::DataFileLock lock(path);
        EXPECT_TRUE(lock.held());
        EXPECT_THROW(a.connect(), db::DbError);
        lock.release();
        EXPECT_FALSE(lock.held());
        EXPECT_NO_THROW(a.connect());
    }
    EXPECT_EQ(db::DataFileLock(path + QStringLiteral(".none")).state(),
              db::DataFileLock::State::NoFile);
}

// An attachment that the server ends (here by another attachment, as an administrator would
// from the monitoring tables) reports a lost connection on its next statement.
TEST_F(DbErrorData, AnEndedAttachmentIsALostConnection) {
    db::scalar<int>(ta, QStringLiteral("select count(*) from parent"));
    db::exec(tb, QStringLiteral(
                     "delete from mon$attachments where mon$attachment_id <> current_connection"));
    tb.commit();
    auto [kind, codes] =
        kindOf([&] { db::scalar<int>(ta, QStringLiteral("select count(*) from child")); });
    EXPECT_STREQ(kindName(kind), "ConnectionLost") << codes;
}

// What cannot be provoked here, from the codes Firebird sends. Every code counts, not the first.
TEST(DbErrorKinds, ClassifiedFromEveryCodeOfTheStatusVector) {
    struct Case {
        std::vector<long> codes;
        Kind kind;
    };
    const Case cases[] = {
        {{isc_network_error, isc_net_read_err}, Kind::ConnectionLost},  // a broken connection
        {{isc_network_error, isc_net_write_err}, Kind::ConnectionLost},
        {{isc_conn_lost}, Kind::ConnectionLost},
        {{isc_lost_db_connection}, Kind::ConnectionLost},
        {{isc_shutdown}, Kind::ConnectionLost},
        {{isc_att_shutdown}, Kind::ConnectionLost},
        {{isc_network_error, isc_net_connect_err}, Kind::ServerUnreachable},
        {{isc_network_error, isc_net_lookup_err, isc_host_unknown}, Kind::ServerUnreachable},
        {{isc_connect_reject}, Kind::ServerUnreachable},
        {{isc_io_error, isc_io_open_err}, Kind::MissingFile},
        {{isc_io_error, isc_io_access_err}, Kind::MissingFile},
        {{isc_io_error, isc_io_read_err}, Kind::Other},  // a file that opened and then failed
        {{isc_bad_db_format}, Kind::NotADatabase},
        {{isc_io_error, isc_already_opened}, Kind::InUse},  // another engine has the file
        {{isc_deadlock, isc_update_conflict, isc_concurrent_transaction}, Kind::LockConflict},
        {{isc_lock_conflict, isc_concurrent_transaction}, Kind::LockConflict},
        {{isc_update_conflict}, Kind::LockConflict},
        {{isc_lock_timeout}, Kind::LockConflict},
        {{isc_unique_key_violation}, Kind::UniqueViolation},
        {{isc_no_dup}, Kind::UniqueViolation},
        {{isc_foreign_key, isc_foreign_key_references_present}, Kind::ForeignKeyViolation},
        {{isc_foreign_key, isc_foreign_key_notfound}, Kind::ForeignKeyViolation},
        {{isc_dsql_error, isc_sqlerr}, Kind::Other},
        {{}, Kind::Other},
    };
    for (const Case& c : cases) {
        std::string codes;
        for (long v : c.codes) codes += std::to_string(v) + ' ';
        EXPECT_STREQ(kindName(db::DbError::classify(c.codes)), kindName(c.kind)) << codes;
    }
    // Our own errors carry no sentence above their message; Firebird's always do.
    const db::DbError own(QStringLiteral("필드 x 을(를) 찾을 수 없습니다."));
    EXPECT_EQ(own.userText(), own.message());
    EXPECT_EQ(own.details(), QString());
    // Firebird's English text goes to the details; the main text is the Korean sentence alone.
    const db::DbError fb(QStringLiteral("Dynamic SQL Error"), {isc_dsql_error});
    EXPECT_EQ(fb.userText(), db::DbError::koreanSentence(Kind::Other));
    EXPECT_FALSE(fb.userText().contains(QStringLiteral("Dynamic SQL Error")));
    EXPECT_EQ(fb.details(), QStringLiteral("Dynamic SQL Error"));
    EXPECT_EQ(fb.gdsCode(), isc_dsql_error);
    for (Kind k : {Kind::LockConflict, Kind::UniqueViolation, Kind::ForeignKeyViolation,
                   Kind::MissingFile, Kind::NotADatabase, Kind::InUse, Kind::ServerUnreachable,
                   Kind::ConnectionLost, Kind::NotUpgraded})
        EXPECT_NE(db::DbError::koreanSentence(k), db::DbError::koreanSentence(Kind::Other))
            << kindName(k);
}

}  // namespace

namespace {

// What a window shows for any exception: Korean in the main text, a library's or the engine's
// English only in the details; a lead sentence of the window above the cause.
TEST(DbErrorKinds, AnyExceptionGivesKoreanTextAndKeepsForeignTextForTheDetails) {
    const QString general = db::DbError::koreanSentence(Kind::Other);
    const QString lead = QStringLiteral("삭제하지 못했습니다.");
    const db::DbError engine(QStringLiteral("lock conflict on no wait transaction"),
                             {isc_lock_conflict});
    const db::DbError own(QStringLiteral("장부가 없습니다."));
    const text::UnencodableText unencodable(QStringLiteral("😀"));
    const std::runtime_error ours("이미 마감된 달입니다.");
    const std::runtime_error foreign("std::bad_alloc");
    // A commit whose reply was lost is headed as not known, never under the window's failure.
    const db::CommitOutcomeUnknown notKnown(
        db::DbError(QStringLiteral("Error reading data from the connection."), {isc_net_read_err}));
    const db::CommitOutcomeUnknown lookedUp = notKnown.lookedUpLater();
    struct Case {
        const char* what;
        const std::exception& e;
        QString text, withLead, details;
    };
    const Case cases[] = {
        {"engine", engine, db::DbError::koreanSentence(Kind::LockConflict),
         lead + u'\n' + db::DbError::koreanSentence(Kind::LockConflict), engine.message()},
        {"own", own, own.message(), lead + u'\n' + own.message(), QString()},
        {"unencodable", unencodable, unencodable.message(), lead + u'\n' + unencodable.message(),
         QString()},
        {"ours", ours, QStringLiteral("이미 마감된 달입니다."),
         lead + QStringLiteral("\n이미 마감된 달입니다."), QString()},
        {"foreign", foreign, general, lead, QStringLiteral("std::bad_alloc")},
        // Nothing looks a bare one up: the clerk checks the list before saving again.
        {"commit not known", notKnown, db::CommitOutcomeUnknown::uncheckedSentence(),
         db::CommitOutcomeUnknown::lead() + u'\n' + db::CommitOutcomeUnknown::uncheckedSentence(),
         notKnown.message()},
        {"commit not known, looked up later", lookedUp, db::CommitOutcomeUnknown::sentence(),
         db::CommitOutcomeUnknown::lead() + u'\n' + db::CommitOutcomeUnknown::sentence(),
         lookedUp.message()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(db::userText(c.e), c.text);
        EXPECT_EQ(db::userText(lead, c.e), c.withLead);
        EXPECT_EQ(db::details(c.e), c.details);
    }
}

// What escaped every handler of an action: a database or another runtime error is answered and
// the program goes on; a logic error, a failed allocation or anything else ends it.
TEST(DbErrorKinds, OnlyRuntimeErrorsThatEscapeAnActionAreAnsweredAndGoneOn) {
    const struct {
        const char* what;
        std::exception_ptr escaped;
        bool answered;
    } cases[] = {
        {"a database error",
         std::make_exception_ptr(
             db::DbError(QStringLiteral("연결 끊김"), db::DbError::Kind::ConnectionLost)),
         true},
        {"a commit not known",
         std::make_exception_ptr(db::CommitOutcomeUnknown(db::DbError(QStringLiteral("x")))), true},
        {"a runtime error", std::make_exception_ptr(std::runtime_error("file")), true},
        {"a logic error", std::make_exception_ptr(std::logic_error("list")), false},
        {"an invalid argument", std::make_exception_ptr(std::invalid_argument("decimals")), false},
        {"a failed allocation", std::make_exception_ptr(std::bad_alloc()), false},
        {"something not an exception", std::make_exception_ptr(42), false},
        {"nothing", std::exception_ptr(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(db::answerableEscape(c.escaped), c.answered) << c.what;
}

}  // namespace
