#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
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
        db::runScript(
            d, QStringLiteral(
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
    w.setSql(
        QStringLiteral("insert into t (id, name, code, amount, qty, memo, pic, dt) "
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

TEST_F(QueryTest, NullsReadAsEmptyAndZero) {
    w.setSql(
        QStringLiteral("insert into t (id, name, amount, pic) values (1, :name, :amount, :pic)"));
    w.setNull(QStringLiteral("name"));
    w.setNull(QStringLiteral("amount"));
    w.bind(QStringLiteral("pic"), QVariant());
    w.execSql();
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
    r.setSql(QStringLiteral(
        "select name, amount from t where amount >= :lim and amount <= :lim * 2 order by amount"));
    r.bind(QStringLiteral("lim"), 3.0);
    r.open();
    QStringList names;
    for (r.first(); !r.eof(); r.next()) names << r.fieldByName(QStringLiteral("name")).asString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("품목2"), QStringLiteral("품목3"),
                                  QStringLiteral("품목4")}));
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
        EXPECT_TRUE(e.message().contains(QStringLiteral("truncation"), Qt::CaseInsensitive))
            << e.what();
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
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r.fieldByName(QString::fromLatin1("i") + u'd').asInteger(), 1);
}

// A text read again, in the next rows or the same one, is the string made for it before, shared:
// a loop over many rows makes a string only where the text changes. What the reader does with
// the string it holds never reaches the next read, and it stays whole once the rows are gone.
TEST_F(QueryTest, EqualTextsReadRowAfterRowAreOneSharedString) {
    w.setSql(QStringLiteral("insert into t (id, name, code) values (:id, :n, :c)"));
    const struct {
        const char* name;  // nullptr: NULL
        const char* code;
    } rows[] = {{"생수 500", "AB"}, {"생수 500", "AB"}, {nullptr, "AB"},
                {"생수 500", "AC"}, {"생수 2L", "AC"},  {"생수 2L", "AC  "}};
    int id = 0;
    for (const auto& row : rows) {
        w.bind(QStringLiteral("id"), ++id);
        w.bind(QStringLiteral("n"), row.name ? QVariant(QString::fromUtf8(row.name)) : QVariant());
        w.bind(QStringLiteral("c"), QString::fromUtf8(row.code));
        w.execSql();
    }
    write.commit();
    r.setSql(QStringLiteral("select name, code from t order by id"));
    r.open();
    QList<QString> names, codes;
    for (r.first(); !r.eof(); r.next()) {
        names << r.fieldByName(QStringLiteral("name")).asString();
        codes << r.fieldByName(QStringLiteral("code")).asString();
        EXPECT_TRUE(r.fieldByName(QStringLiteral("code")).asString().isSharedWith(codes.back()));
    }
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names, (QList<QString>{QStringLiteral("생수 500"), QStringLiteral("생수 500"),
                                     QString(), QStringLiteral("생수 500"),
                                     QStringLiteral("생수 2L"), QStringLiteral("생수 2L")}));
    EXPECT_EQ(codes,
              (QList<QString>{QStringLiteral("AB"), QStringLiteral("AB"), QStringLiteral("AB"),
                              QStringLiteral("AC"), QStringLiteral("AC"), QStringLiteral("AC")}));
    EXPECT_TRUE(names[1].isSharedWith(names[0]));
    EXPECT_TRUE(names[3].isSharedWith(names[0]));  // past a NULL
    EXPECT_TRUE(codes[2].isSharedWith(codes[0]));
    EXPECT_FALSE(codes[3].isSharedWith(codes[2]));
    EXPECT_TRUE(codes[5].isSharedWith(codes[3]));  // the padding is no part of the text

    // A string changed by its reader is its own; the next read is the stored text.
    r.first();
    QString held = r.fieldByName(QStringLiteral("name")).asString();
    held[0] = u'X';
    r.next();
    EXPECT_EQ(r.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("생수 500"));
    EXPECT_EQ(held, QStringLiteral("X수 500"));

    // The rows go, and a new read of other rows takes their place: what was read stays.
    r.close();
    r.setSql(QStringLiteral("select code as name from t where id = 1"));
    r.open();
    EXPECT_EQ(r.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("AB"));
    EXPECT_EQ(names[4], QStringLiteral("생수 2L"));
    EXPECT_EQ(codes[0], QStringLiteral("AB"));
}

// A text met anywhere before in the read, not only in the row above, is the string made for it
// then: a list that goes back and forth between a few customers or products makes each name
// once. Texts alike in all but one letter, and texts met again after thousands of others, still
// read as stored.
TEST_F(QueryTest, TextsMetAgainAreSharedAndAlikeTextsKeptApart) {
    const QString base = QStringLiteral("가나다라마바사아자차");
    QStringList alike{base};
    for (int i = 0; i < base.size(); ++i) {  // each letter in turn one syllable on
        QString t = base;
        t[i] = QChar(t[i].unicode() + 1);
        alike << t;
    }
    const QStringList codes{QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF")};
    struct Stored {
        QString name, code;
    };
    QList<Stored> stored;
    for (int round = 0; round < 3; ++round)
        for (const QString& t : alike) stored.append({t, codes[stored.size() % 3]});
    for (int i = 0; i < 3000; ++i) stored.append({QStringLiteral("거래처%1").arg(i), codes[0]});
    for (const QString& t : alike) stored.append({t, codes[1]});
    w.setSql(QStringLiteral("insert into t (id, name, code) values (:id, :n, :c)"));
    for (int i = 0; i < stored.size(); ++i) {
        w.bind(QStringLiteral("id"), i + 1);
        w.bind(QStringLiteral("n"), stored[i].name);
        w.bind(QStringLiteral("c"), stored[i].code);
        w.execSql();
    }
    write.commit();
    r.setSql(QStringLiteral("select name, code from t order by id"));
    r.open();
    ASSERT_EQ(r.recordCount(), stored.size());
    QList<QString> names, readCodes;
    int wrong = 0;
    for (r.first(); !r.eof(); r.next()) {
        names << r.fieldByName(QStringLiteral("name")).asString();
        readCodes << r.fieldByName(QStringLiteral("code")).asString();
        if (names.back() != stored[r.recNo()].name || readCodes.back() != stored[r.recNo()].code)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    for (int i = 3; i < 3 * int(alike.size()); ++i)
        EXPECT_TRUE(readCodes[i].isSharedWith(readCodes[i - 3])) << "row " << i + 1;
}

// Texts of every length, short and long, alike but for one letter, read in an order that keeps
// taking each other's places among the texts kept for a column: each read is the stored text,
// read once or twice from a row, whether the rows were read at once or a page at a time, and a
// read of the same statement after the rows changed sees the new texts.
TEST_F(QueryTest, TextsOfEveryLengthReadAsStoredWhereverTheyMeet) {
    const QString eight = QStringLiteral("가나다라마바사아");  // 24 bytes in UTF-8
    const QStringList kinds{QString(),
                            QStringLiteral(""),
                            QStringLiteral("a"),
                            QStringLiteral("b"),
                            eight.left(7),
                            eight.left(7) + u'a',
                            eight,
                            QStringLiteral("가나다라마바사자"),
                            eight + u'a',
                            eight + u'b',
                            eight + eight + QStringLiteral("가나다라"),
                            eight + QStringLiteral("가나다라") + eight,
                            QStringLiteral("가") + eight + QStringLiteral("가나다") + eight};
    const QStringList codes{QStringLiteral("A"), QStringLiteral("AB"), QStringLiteral("가  "),
                            QStringLiteral("  A"), QString()};
    struct Stored {
        QString name, code;
    };
    QList<Stored> stored;
    quint32 pick = 7;
    for (int i = 0; i < 600; ++i) {
        pick = pick * 1103515245u + 12345u;
        const QString& code = codes[int((pick >> 8) % quint32(codes.size()))];
        stored.append({kinds[int((pick >> 16) % quint32(kinds.size()))], code});
    }
    w.setSql(QStringLiteral("insert into t (id, name, code) values (:id, :n, :c)"));
    for (int i = 0; i < stored.size(); ++i) {
        w.bind(QStringLiteral("id"), i + 1);
        w.bind(QStringLiteral("n"),
               stored[i].name.isNull() ? QVariant() : QVariant(stored[i].name));
        w.bind(QStringLiteral("c"),
               stored[i].code.isNull() ? QVariant() : QVariant(stored[i].code));
        w.execSql();
    }
    write.commit();
    // CHAR comes back without its trailing blanks; leading ones stay.
    auto codeRead = [](const QString& c) {
        QString t = c;
        while (t.endsWith(u' ')) t.chop(1);
        return t;
    };

    auto readAll = [&](const char* how) {
        int wrong = 0;
        for (r.first(); !r.eof(); r.next()) {
            const Stored& want = stored[r.recNo()];
            const QString name = r.fieldByName(QStringLiteral("name")).asString();
            if (name != want.name) ++wrong;
            if (r.fieldByName(QStringLiteral("name")).asString() != want.name) ++wrong;
            if (r.fieldByName(QStringLiteral("code")).asString() != codeRead(want.code)) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << how;
    };
    r.setSql(QStringLiteral("select name, code from t order by id"));
    r.open();
    ASSERT_EQ(r.recordCount(), stored.size());
    readAll("read at once");
    r.openPartial(100);
    readAll("the first page");
    r.fetchMore(-1);
    ASSERT_EQ(r.recordCount(), stored.size());
    readAll("every page");
    r.close();
    read.commit();

    // The same statement again, its rows where the last read's were, and again once their texts
    // are others of the same lengths.
    r.open();
    readAll("read again");
    w.setSql(QStringLiteral("update t set name = replace(replace(name, 'a', 'c'), '가', '거')"));
    w.execSql();
    write.commit();
    for (Stored& s : stored) {
        s.name.replace(u'a', u'c');
        s.name.replace(QStringLiteral("가"), QStringLiteral("거"));
    }
    r.open();
    readAll("read after the change");

    // One row at a time through one statement: each read's row is stored where the last one's was.
    r.setSql(QStringLiteral("select name, code from t where id = :id"));
    int wrong = 0;
    for (int id = 1; id <= 40; ++id) {
        r.bind(QStringLiteral("id"), id);
        r.open();
        if (r.fieldByName(QStringLiteral("name")).asString() != stored[id - 1].name) ++wrong;
        if (r.fieldByName(QStringLiteral("code")).asString() != codeRead(stored[id - 1].code))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "one row at a time";
}

// A read of many rows spans many storage blocks; every row and NULL must come back as stored.
TEST_F(QueryTest, ManyRowsAcrossStorageBlocks) {
    w.setSql(QStringLiteral("insert into t (name, amount) values (:n, :a)"));
    const int rows = 100000;  // a few megabytes: the large, mapped blocks too
    for (int i = 0; i < rows; ++i) {
        w.bind(QStringLiteral("n"),
               i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("품목%1").arg(i)));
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

namespace {

// A parameter nobody bound stops the statement before it reaches the server, naming the
// parameter; NULL goes in only when bound as such. A new statement text forgets the values.
TEST_F(QueryTest, UnboundParameterIsAnErrorNamingIt) {
    w.setSql(QStringLiteral("insert into t (id, name, amount) values (1, :name, :amount)"));
    w.bind(QStringLiteral("name"), QStringLiteral("가"));
    try {
        w.execSql();
        FAIL() << "ran with :amount unbound";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral(":AMOUNT"), Qt::CaseInsensitive))
            << e.what();
        EXPECT_EQ(e.kind(), db::DbError::Kind::Other);
    }
    w.setNull(QStringLiteral("amount"));
    w.execSql();
    w.setSql(w.sql());  // the same text again: the values are forgotten all the same
    EXPECT_THROW(w.execSql(), db::DbError);
    write.commit();

    r.setSql(QStringLiteral("select name from t where id = :id and name = :name"));
    r.bind(QStringLiteral("id"), 1);
    try {
        r.open();
        FAIL() << "opened with :name unbound";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral(":NAME"))) << e.what();
    }
    EXPECT_THROW(db::rows(read, QStringLiteral("select * from t where id = :id")), db::DbError);
    EXPECT_EQ(db::scalar<int>(read, QStringLiteral("select count(*) from t")), 1);
}

// An EXECUTE BLOCK's body uses ":variables" of its own; parsed as named parameters they would
// be taken for unbound ones.
TEST_F(QueryTest, RawSqlRunsAnExecuteBlockWithItsOwnVariables) {
    const QString block = QStringLiteral(
        "execute block as\n"
        "  declare variable x integer = 0;\n"
        "begin\n"
        "  while (:x < 3) do begin\n"
        "    x = :x + 1;\n"
        "    insert into t (id, name) values (:x, 'blk' || :x); -- ':x' stays in the text\n"
        "  end\n"
        "end");
    w.setSql(block);
    EXPECT_THROW(w.execSql(), db::DbError);  // read as parameters, :x has no value
    w.setRawSql(block);
    EXPECT_TRUE(w.paramNames().isEmpty());
    EXPECT_THROW(w.bind(QStringLiteral("x"), 1), db::DbError);
    w.execSql();
    EXPECT_EQ(db::scalar<QString>(write, QStringLiteral("select list(name, ',') from "
                                                        "(select name from t order by id)")),
              QStringLiteral("blk1,blk2,blk3"));
    w.setSql(QStringLiteral("delete from t where id = :id"));  // back to named parameters
    w.bind(QStringLiteral("id"), 3);
    w.execSql();
    EXPECT_EQ(w.rowsAffected(), 1);

    db::execRaw(write, QString(block).replace(QStringLiteral(":x, 'blk'"),
                                              QStringLiteral(":x + 10, 'raw'")));
    write.commit();
    EXPECT_EQ(db::scalar<int>(
                  read, QStringLiteral("select count(*) from t where name starting with 'raw'")),
              3);
    EXPECT_EQ(db::scalar<int>(read, QStringLiteral("select count(*) from t")), 5);
}

// The one-line layer: every call on the transaction's own database, rows read by name.
TEST_F(QueryTest, OneLineCallsWriteReadAndCount) {
    EXPECT_EQ(
        db::exec(write, QStringLiteral("insert into t (id, name, amount) values (:id, :n, :a)"),
                 {{"id", -1}, {"n", QStringLiteral("볼펜")}, {"a", 1500.5}}),
        1);
    const db::Row added = db::insertReturning(
        write, QStringLiteral("insert into t (name, amount) values (:n, :a) returning id, name"),
        {{"n", QStringLiteral("공책")}, {"a", QVariant()}});
    EXPECT_GT(added.integer("id"), 0);  // the trigger's key
    EXPECT_EQ(added.text("NAME"), QStringLiteral("공책"));
    EXPECT_THROW(db::insertReturning(write, QStringLiteral("delete from t where id = -100")),
                 db::DbError);
    EXPECT_EQ(db::exec(write, QStringLiteral("update t set qty = 2 where id <> :id"), {{"id", 0}}),
              2);
    write.commit();

    const db::Rows rows = db::rows(read,
                                   QStringLiteral("select id, name, amount, qty from t "
                                                  "where name <> :skip order by id"),
                                   {{"skip", QStringLiteral("없음")}});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows.empty());
    QStringList seen;
    for (const db::Row& row : rows)
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(row.text("name"))
                    .arg(row.number(QStringLiteral("amount")))
                    .arg(row.isNull("amount") ? QStringLiteral("null") : QStringLiteral("set"))
                    .arg(row.integer("qty"));
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("볼펜 1500.5 set 2"), QStringLiteral("공책 0 null 2")}));
    try {
        rows[0].text("nothere");
        FAIL() << "read a field the row does not hold";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nothere"))) << e.what();
    }

    // Names in a buffer that is used again for another name.
    char name[16];
    std::strcpy(name, "name");
    EXPECT_EQ(rows[1].text(name), QStringLiteral("공책"));
    std::strcpy(name, "id");
    EXPECT_EQ(rows[1].integer(name), added.integer("id"));

    // A row kept after its rows are gone.
    std::optional<db::Row> first =
        db::firstRow(read, QStringLiteral("select name from t order by id"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text("name"), QStringLiteral("볼펜"));
    EXPECT_FALSE(
        db::firstRow(read, QStringLiteral("select name from t where id = :id"), {{"id", -2}}));

    struct ScalarCase {
        const char* sql;
        std::optional<qint64> want;
    };
    const ScalarCase cases[] = {
        {"select count(*) from t", 2},
        {"select max(amount) from t", 1501},                    // read as a whole number, rounded
        {"select max(id) from t where id < -1", std::nullopt},  // one row, NULL
        {"select id from t where id < -1", std::nullopt},       // no row
    };
    for (const ScalarCase& c : cases)
        EXPECT_EQ(db::scalar<qint64>(read, QString::fromLatin1(c.sql)), c.want) << c.sql;
    EXPECT_EQ(db::scalar<double>(read, QStringLiteral("select max(amount) from t")), 1500.5);
    EXPECT_EQ(db::scalar<QString>(read, QStringLiteral("select min(name) from t")),
              QStringLiteral("공책"));
}

// A transaction not yet started runs on its default database; one with none is an error.
TEST_F(QueryTest, OneLineCallsFindTheDatabaseThroughTheTransaction) {
    db::Transaction fresh;
    EXPECT_THROW(db::rows(fresh, QStringLiteral("select 1 from rdb$database")), db::DbError);
    fresh.defaultDatabase = &database;
    EXPECT_EQ(db::scalar<int>(fresh, QStringLiteral("select 1 from rdb$database")), 1);
    EXPECT_TRUE(fresh.inTransaction());
    EXPECT_EQ(fresh.database(), &database);
    fresh.commit();
}

}  // namespace

namespace {

// A loop reads the same names row after row; each is searched among the columns once, wherever
// its text lies. Names whose texts lie 512 bytes apart all fell on one place of a cache kept by
// the text's address, and were searched for every row.
TEST_F(QueryTest, ALoopsNamesAreSearchedOnceWhereverTheirTextLies) {
    w.setSql(
        QStringLiteral("insert into t (name, code, amount, qty, dt) values (:n, 'AB', :a, "
                       ":a, '2026-12-16')"));
    const int rows = 50;
    for (int i = 0; i < rows; ++i) {
        w.bind(QStringLiteral("n"), QStringLiteral("품목%1").arg(i));
        w.bind(QStringLiteral("a"), double(i));
        w.execSql();
    }
    write.commit();
    const QStringList columns{QStringLiteral("id"),   QStringLiteral("name"),
                              QStringLiteral("code"), QStringLiteral("amount"),
                              QStringLiteral("qty"),  QStringLiteral("dt"),
                              QStringLiteral("memo"), QStringLiteral("pic")};
    // Each name's text at its own 512-byte step of one buffer.
    std::vector<char16_t> texts(columns.size() * 256, u'\0');
    QList<QString> names;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        char16_t* at = texts.data() + i * 256;
        std::copy(columns[i].utf16(), columns[i].utf16() + columns[i].size(), at);
        names << QString::fromRawData(reinterpret_cast<const QChar*>(at), columns[i].size());
    }
    r.setSql(QStringLiteral("select * from t order by amount"));
    r.open();
    ASSERT_EQ(r.recordCount(), rows);
    const qint64 before = r.columnSearches();
    double sum = 0;
    for (r.first(); !r.eof(); r.next())
        for (const QString& name : names) sum += r.fieldByName(name).asString().size();
    EXPECT_GT(sum, 0);
    EXPECT_EQ(r.columnSearches() - before, columns.size());

    // A name made anew for every row is searched every time, and takes no place from the names
    // the loop reads row after row.
    const qint64 second = r.columnSearches();
    for (r.first(); !r.eof(); r.next()) {
        for (const QString& name : names) sum += r.fieldByName(name).asFloat();
        sum += r.fieldByName(QStringLiteral("NA") + QStringLiteral("ME")).asString().size();
    }
    EXPECT_EQ(r.columnSearches() - second, rows);
    r.close();
}

}  // namespace
