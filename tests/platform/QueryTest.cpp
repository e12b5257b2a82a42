#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "platform/text/CodePage.h"

namespace {

// An empty database in the Korean code page with one table of every kind of column the
// program uses.
class QueryTest : public ::testing::Test {
protected:
    static void makeDatabase() {
        dir_ = new QTemporaryDir();
        path_ = dir_->path() + QStringLiteral("/q.fdb");
        db::Database::create(path_, QStringLiteral("SYSDBA"), QStringLiteral("x"));
        db::Database d;
        d.databaseName = path_;
        d.connect();
        db::runScript(d, QStringLiteral(
                             "create table t (id integer not null, name varchar(20), code char(4),\n"
                             "  amount double precision, qty numeric(15,3), memo blob sub_type 1,\n"
                             "  pic blob sub_type 0, dt date);\n"
                             "create generator ge_t;\n"
                             "set term ^ ;\n"
                             "create trigger t_bi for t before insert as begin\n"
                             "  if (new.id is null or new.id = 0) then new.id = gen_id(ge_t, 1); -- key;\n"
                             "end^\n"
                             "set term ; ^\n"));
    }
    static void TearDownTestSuite() { delete dir_; }

    void SetUp() override {
        if (!dir_) {
            ASSERT_NO_THROW(makeDatabase());
        }
        database.databaseName = path_;
        database.connect();
        write.defaultDatabase = &database;
        read.defaultDatabase = &database;
        read.params = db::Transaction::readCommittedParams();
        w.database = &database;
        w.transaction = &write;
        r.database = &database;
        r.transaction = &read;
        w.setSql(QStringLiteral("delete from t"));
        w.execSql();
        write.commit();
    }
    void TearDown() override {
        w.unprepare();
        r.unprepare();
        database.close();
    }

    static QTemporaryDir* dir_;
    static QString path_;
    db::Database database;
    db::Transaction write, read;
    db::Query w, r;
};

QTemporaryDir* QueryTest::dir_ = nullptr;
QString QueryTest::path_;

TEST_F(QueryTest, EveryKindOfValueRoundTripsByName) {
    w.setSql(QStringLiteral(
        "insert into t (id, name, code, amount, qty, memo, pic, dt) "
        "values (:id, :name, :code, :amount, :qty, :memo, :pic, :dt)"));
    const QByteArray picture("\x00\xff\xd8\x01jpeg", 8);
    w.bind(QStringLiteral("id"), 7);
    w.bind(QStringLiteral("name"), QStringLiteral("똠방각하 뷁"));
    w.bind(QStringLiteral("code"), QStringLiteral("가"));
    w.bind(QStringLiteral("amount"), 1234567.89);
    w.bind(QStringLiteral("qty"), QStringLiteral("1.005"));  // text bound to a number column
    w.bind(QStringLiteral("memo"), QStringLiteral("여러 줄\n메모"));
    w.bind(QStringLiteral("pic"), picture);
    w.bind(QStringLiteral("dt"), QDate(2024, 2, 29));
    w.execSql();
    EXPECT_EQ(w.rowsAffected(), 1);
    write.commit();

    r.setSql(QStringLiteral("select * from t where id = :id"));
    r.bind(QStringLiteral("ID"), 7);
    r.open();
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("똠방각하 뷁"));
    // CHAR comes back without its padding
    EXPECT_EQ(r.fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("가"));
    EXPECT_DOUBLE_EQ(r.fieldByName(QStringLiteral("amount")).asFloat(), 1234567.89);
    EXPECT_EQ(r.fieldByName(QStringLiteral("qty")).asString(), QStringLiteral("1.005"));
    EXPECT_DOUBLE_EQ(r.fieldByName(QStringLiteral("qty")).asFloat(), 1.005);
    EXPECT_EQ(r.fieldByName(QStringLiteral("memo")).asString(), QStringLiteral("여러 줄\n메모"));
    EXPECT_EQ(r.fieldByName(QStringLiteral("pic")).asBytes(), picture);
    EXPECT_EQ(r.fieldByName(QStringLiteral("dt")).asString(), QStringLiteral("2024-02-29"));
    EXPECT_THROW(r.fieldByName(QStringLiteral("nothere")), db::DbError);
}

TEST_F(QueryTest, NullsAndUnboundParametersReadAsEmptyAndZero) {
    w.setSql(QStringLiteral("insert into t (id, name, amount, pic) values (1, :name, :amount, :pic)"));
    w.setNull(QStringLiteral("name"));
    w.bind(QStringLiteral("pic"), QVariant());
    w.execSql();  // :amount never bound: NULL
    write.commit();
    r.setSql(QStringLiteral("select name, amount, pic, memo from t"));
    r.open();
    ASSERT_EQ(r.recordCount(), 1);
    for (const char* f : {"name", "amount", "pic", "memo"}) {
        EXPECT_TRUE(r.fieldByName(QString::fromLatin1(f)).isNull()) << f;
        EXPECT_EQ(r.fieldByName(QString::fromLatin1(f)).asString(), QString()) << f;
        EXPECT_EQ(r.fieldByName(QString::fromLatin1(f)).asFloat(), 0.0) << f;
    }
}

TEST_F(QueryTest, OneNameUsedTwiceAndRowsWalkedInOrder) {
    w.setSql(QStringLiteral("insert into t (name, amount) values (:n, :a)"));
    for (int i = 1; i <= 5; ++i) {
        w.bind(QStringLiteral("n"), QStringLiteral("품목%1").arg(i));
        w.bind(QStringLiteral("a"), i * 1.5);
        w.execSql();
    }
    write.commit();
    r.setSql(QStringLiteral("select name, amount from t where amount >= :lim and amount <= :lim * 2 order by amount"));
    r.bind(QStringLiteral("lim"), 3.0);
    r.open();
    QStringList names;
    for (r.first(); !r.eof(); r.next()) names << r.fieldByName(QStringLiteral("name")).asString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("품목2"), QStringLiteral("품목3"), QStringLiteral("품목4")}));
    EXPECT_THROW(r.bind(QStringLiteral("nosuch"), 1), db::DbError);
}

TEST_F(QueryTest, InsertReturningGivesTheNewKey) {
    w.setSql(QStringLiteral("insert into t (name) values (:n) returning id"));
    w.bind(QStringLiteral("n"), QStringLiteral("a"));
    w.execSql();
    const qint64 first = w.fieldByName(QStringLiteral("id")).asInt64();
    w.bind(QStringLiteral("n"), QStringLiteral("b"));
    w.execSql();
    EXPECT_EQ(w.fieldByName(QStringLiteral("ID")).asInt64(), first + 1);
    write.commit();
}

TEST_F(QueryTest, FirebirdErrorsArriveWithFirebirdsMessage) {
    w.setSql(QStringLiteral("insert into t (id, name) values (:id, :n)"));
    w.bind(QStringLiteral("id"), 1);
    w.bind(QStringLiteral("n"), QStringLiteral("스물한 글자를 넘는 아주 긴 이름입니다 정말로요"));
    try {
        w.execSql();
        FAIL() << "a text longer than the column must be refused";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("truncation"), Qt::CaseInsensitive)) << e.what();
    }
    write.rollback();
    w.setSql(QStringLiteral("select nothing from nowhere"));
    EXPECT_THROW(w.open(), db::DbError);
}

TEST_F(QueryTest, TextTheCodePageCannotHoldIsRefusedNotStoredAsSubstitute) {
    w.setSql(QStringLiteral("insert into t (id, name) values (1, :n)"));
    for (const QString& bad : {QStringLiteral("웃음😀"), QStringLiteral("𠀀자")}) {
        try {
            w.bind(QStringLiteral("n"), bad);
            FAIL() << "accepted " << bad.toStdString();
        } catch (const text::UnencodableText& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("저장할 수 없습니다")));
        }
    }
    r.setSql(QStringLiteral("select count(*) from t"));
    r.open();
    EXPECT_EQ(r.field(0).asInteger(), 0);
}

// The read transaction sees committed rows only and never waits for the writer.
TEST_F(QueryTest, ReadTransactionSeesCommittedStateWhileWriterHoldsChanges) {
    w.setSql(QStringLiteral("insert into t (id, name) values (1, 'old')"));
    w.execSql();
    write.commit();

    w.setSql(QStringLiteral("update t set name = 'new' where id = 1"));
    w.execSql();  // uncommitted, the row is locked by the writer
    r.setSql(QStringLiteral("select name from t where id = 1"));
    r.open();
    EXPECT_EQ(r.field(0).asString(), QStringLiteral("old"));
    write.commit();
    r.open();
    EXPECT_EQ(r.field(0).asString(), QStringLiteral("new"));
    // The long read transaction stays the same one through both reads.
    EXPECT_TRUE(read.inTransaction());
}

TEST_F(QueryTest, ReadTransactionIsReadOnly) {
    r.setSql(QStringLiteral("insert into t (id) values (9)"));
    EXPECT_THROW(r.execSql(), db::DbError);
}

TEST_F(QueryTest, CloseWithOpenTransactionsRollsThemBack) {
    w.setSql(QStringLiteral("insert into t (id) values (5)"));
    w.execSql();
    w.unprepare();
    database.close();
    EXPECT_FALSE(write.inTransaction());
    database.connect();
    r.setSql(QStringLiteral("select count(*) from t"));
    r.open();  // a statement of the old connection is prepared anew
    EXPECT_EQ(r.field(0).asInteger(), 0);
}

TEST(Database, MissingFileAndNotADatabaseGiveErrors) {
    QTemporaryDir dir;
    db::Database d;
    d.databaseName = dir.path() + QStringLiteral("/none.idb");
    EXPECT_THROW(d.connect(), db::DbError);
    QFile f(dir.path() + QStringLiteral("/text.idb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database\n");
    f.close();
    d.databaseName = f.fileName();
    EXPECT_THROW(d.connect(), db::DbError);
    EXPECT_FALSE(d.connected());
    QFile g(f.fileName());
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("this is not a database\n"));  // untouched
}

}  // namespace

namespace {

// Field names are looked up once per text buffer and kept; a new statement with other columns,
// or a name built anew, must still find the right column.
TEST_F(QueryTest, FieldNamesFollowTheStatementAndTheText) {
    w.setSql(QStringLiteral("insert into t (id, name, amount) values (1, '가', 2.5)"));
    w.execSql();
    write.commit();
    r.setSql(QStringLiteral("select id, name, amount from t"));
    r.open();
    EXPECT_EQ(r.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("가"));
    r.setSql(QStringLiteral("select amount, name, id from t"));
    r.open();
    EXPECT_EQ(r.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("가"));
    EXPECT_EQ(r.fieldByName(QStringLiteral("ID")).asInteger(), 1);
    QString n = QStringLiteral("amount");
    EXPECT_DOUBLE_EQ(r.fieldByName(n).asFloat(), 2.5);
    n = QStringLiteral("Name");
    EXPECT_EQ(r.fieldByName(n).asString(), QStringLiteral("가"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.fieldByName(QString::fromLatin1("i") + u'd').asInteger(), 1);
}

// A read of many rows spans many storage blocks; every row and NULL must come back as stored.
TEST_F(QueryTest, ManyRowsAcrossStorageBlocks) {
    w.setSql(QStringLiteral("insert into t (name, amount) values (:n, :a)"));
    const int rows = 100000;  // a few megabytes: the large, mapped blocks too
    for (int i = 0; i < rows; ++i) {
        w.bind(QStringLiteral("n"), i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("품목%1").arg(i)));
        w.bind(QStringLiteral("a"), double(i));
        w.execSql();
    }
    write.commit();
    for (int round = 0; round < 2; ++round) {  // the second read reuses given-back storage
        r.setSql(QStringLiteral("select name, amount from t order by amount"));
        r.open();
        ASSERT_EQ(r.recordCount(), rows);
        int bad = 0;
        for (r.first(); !r.eof(); r.next()) {
            const int i = r.recNo();
            if (r.fieldByName(QStringLiteral("amount")).asInteger() != i) ++bad;
            const QString want = i % 7 == 0 ? QString() : QStringLiteral("품목%1").arg(i);
            if (r.fieldByName(QStringLiteral("name")).asString() != want) ++bad;
            if (r.fieldByName(QStringLiteral("name")).isNull() != (i % 7 == 0)) ++bad;
        }
        EXPECT_EQ(bad, 0);
        r.close();
    }
}

}  // namespace
