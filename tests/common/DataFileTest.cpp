/*
 * Runs the program's start in a test home folder and checks the files it leaves there. The first
 * group covers User.ini and the main data file: made when both are missing, opened again on the
 * next start, and left alone when the settings are wrong. The second covers the two postal-code
 * databases. The last compares data files copied from the build's prepared folder with ones made
 * from the scripts, by their bytes and by a schema listing read from the system tables.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/data/DataFile.h"
#include "common/program/UserIni.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/text/CodePage.h"
#include "support/TestData.h"

namespace {

class StartTest : public testsupport::HomeTest {
  protected:
    // dm outlives TearDown as a member, so its connection is closed by hand before the base class
    // clears up.
    void TearDown() override {
        dm.disconnectAll();
        HomeTest::TearDown();
    }
    // openMainData also connects dm, where prepareMainData only sees to the files.
    datafile::StartResult start() { return datafile::openMainData(&dm, QStringLiteral("7.0")); }
    void writeIni(const QString& text) {
        writeFile(QStringLiteral("User.ini"), text::toAnsi(text));
    }

    Tdbmdl_f dm;
};

TEST_F(StartTest, FirstStartWritesUserIniAndMakesTheDataFile) {
    const auto r = start();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.createdIni);
    EXPECT_TRUE(r.createdData);
    EXPECT_TRUE(dm.Sale_Database1->connected());
    // Both transactions are already running after a start, so the query below opens without
    // starting one.
    EXPECT_TRUE(dm.Work_Transaction1->inTransaction());
    EXPECT_TRUE(dm.List_Transaction1->inTransaction());
    EXPECT_TRUE(QFile::exists(dataFile()));
    // The new file holds the schema and the single settings row.
    dm.Calc_Query1->setSql(QStringLiteral("select count(*) from myinfo"));
    dm.Calc_Query1->open();
    EXPECT_EQ(dm.Calc_Query1->field(0).asInteger(), 1);

    os::IniFile ini(home() + QStringLiteral("/User.ini"));
    EXPECT_EQ(ini.value("Setting", "Ver"), QStringLiteral("7.0"));
    EXPECT_EQ(ini.value("Setting", "NameCheck"), QStringLiteral("N"));
    EXPECT_EQ(ini.value("Setting", "EDI"), QStringLiteral("N"));
    EXPECT_EQ(ini.value("User", "Protocol"), QStringLiteral("1"));
    EXPECT_EQ(ini.value("User", "Hostname"), QString());
    // User.ini keeps the Windows path although the file was made at dataFile() in the home folder:
    // this location stands for the installation's own data folder.
    EXPECT_EQ(ini.value("User", "Datalocation"),
              QStringLiteral("c:\\Quorvan\\data\\quorvan_data.idb"));

    // The second start opens what the first one made.
    dm.disconnectAll();
    // The same dm is used again, so it has to be disconnected first for this start to make its own
    // connection.
    const auto again = start();
    ASSERT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_FALSE(again.createdIni);
    EXPECT_FALSE(again.createdData);
}

TEST_F(StartTest, BadSettingsAndLocationsGiveAMessageAndOverwriteNothing) {
    struct Case {
        const char* what;
        QByteArray ini;        // raw bytes of User.ini
        QByteArray dataBytes;  // a file put at the default data location, if any
        const char* messagePart;
    };
    const QByteArray notDb("이것은 데이터 파일이 아닙니다");
    // Settings are given as raw bytes because the encoding is itself a case: the UTF-8 text is
    // refused with a message naming CP949. The last three cases have readable settings and fail on
    // the data file instead, being elsewhere, missing or no database.
    const Case cases[] = {
        {"empty file", QByteArray(), QByteArray(), "Datalocation"},
        {"UTF-8 text", QStringLiteral("[User]\nDatalocation=c:\\데이터\\a.idb\n").toUtf8(),
         QByteArray(), "CP949"},
        {"unknown protocol",
         text::toAnsi(QStringLiteral(
             "[User]\r\nProtocol=NETBEUI\r\nDatalocation=c:\\Quorvan\\data\\quorvan_data.idb\r\n")),
         QByteArray(), "Protocol"},
        {"points nowhere",
         text::toAnsi(
             QStringLiteral("[User]\r\nProtocol=1\r\nDatalocation=c:\\Quorvan\\없는곳\\x.idb\r\n")),
         QByteArray(), "찾을 수 없습니다"},
        {"names the installation's own data file, which is not there",
         text::toAnsi(QStringLiteral(
             "[User]\r\nProtocol=1\r\nDatalocation=c:\\Quorvan\\data\\quorvan_data.idb\r\n")),
         QByteArray(), "찾을 수 없습니다"},
        {"not a database",
         text::toAnsi(QStringLiteral(
             "[User]\r\nProtocol=1\r\nDatalocation=c:\\Quorvan\\data\\quorvan_data.idb\r\n")),
         notDb, "연결할 수 없습니다"},
    };
    for (const Case& c : cases) {
        writeFile(QStringLiteral("User.ini"), c.ini);
        // Clears what an earlier round may have left, so that each case meets only its own data
        // bytes.
        QFile::remove(dataFile());
        if (!c.dataBytes.isEmpty()) writeFile(QStringLiteral("data/quorvan_data.idb"), c.dataBytes);
        const auto r = start();
        EXPECT_FALSE(r.ok) << c.what;
        // Only a telling part is compared, which leaves the rest of the sentence free to change.
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.messagePart)))
            << c.what << ": " << r.message.toStdString();
        EXPECT_FALSE(dm.Sale_Database1->connected()) << c.what;
        EXPECT_EQ(readFile(QStringLiteral("User.ini")), c.ini) << c.what;
        // Where the case put no file there, dataBytes is empty, so this also fails if the start
        // filled a new data file in its place.
        EXPECT_EQ(readFile(QStringLiteral("data/quorvan_data.idb")), c.dataBytes) << c.what;
    }

    // The program's own start leaves a missing data file to the sign-in's connection failure:
    // it makes none, and a later sign-in reaches no empty file in the data's place.
    QFile::remove(dataFile());
    writeFile(QStringLiteral("User.ini"),
              text::toAnsi(QStringLiteral(
                  "[User]\r\nProtocol=1\r\nDatalocation=c:\\Quorvan\\data\\quorvan_data.idb\r\n")));
    // The same settings made openMainData fail in the cases above. Here the result is ok, with
    // nothing created, because no connection is tried.
    const auto r = datafile::prepareMainData(QStringLiteral("7.0"));
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(r.createdIni);
    EXPECT_FALSE(r.createdData);
    EXPECT_FALSE(QFile::exists(dataFile()));
}

}  // namespace

namespace {

class AddressDataTest : public testsupport::HomeTest {};

// The first start gives the postal-code lookup its two address databases, with rows for every
// search field: villages and buildings present and blank, lot-number and road-name forms.
TEST_F(AddressDataTest, FirstStartMakesBothAddressDatabases) {
    datafile::ensureAddressDatabases();
    // Opens its own connection for each count, and the database object ends with the call, so none
    // is held while the file's bytes are read further down.
    auto count = [&](const QString& file, const QString& sql) {
        db::Database d;
        d.databaseName = home() + QStringLiteral("/data/") + file;
        d.password = Tdbmdl_f::adminPassword();
        d.connect();
        return testsupport::firstRow(&d, sql).value(0).toInt();
    };
    const QString lot = QStringLiteral("post.idb"), road = QStringLiteral("sZipCode.idb");
    EXPECT_GT(count(lot, "select count(*) from post"), 100);
    EXPECT_GT(count(lot, "select count(*) from post where z_li = ''"), 0);
    EXPECT_GT(count(lot, "select count(*) from post where z_li <> ''"), 0);
    EXPECT_GT(count(lot, "select count(*) from post where z_bilding = ''"), 0);
    EXPECT_GT(count(lot, "select count(*) from post where z_bilding containing '아파트'"), 0);
    // Each underscore matches exactly one character, so only codes of three, a dash and three are
    // counted.
    EXPECT_GT(count(lot, "select count(*) from post where z_zipcode like '___-___'"), 100);
    EXPECT_GT(count(road, "select count(*) from zipcode"), 100);
    EXPECT_GT(count(road, "select count(*) from zipcode where doro = '테헤란로'"), 0);
    EXPECT_GT(count(road, "select count(*) from zipcode where li <> ''"), 0);

    // A file already there is the shop's own data: left as it is.
    const QByteArray before = readFile(QStringLiteral("data/post.idb"));
    datafile::ensureAddressDatabases();
    // Bytes rather than row counts, so a file made anew with the same rows would not pass. The
    // first copy was read after the counts, since a connection can itself change pages of the
    // file.
    EXPECT_EQ(readFile(QStringLiteral("data/post.idb")), before);
}

}  // namespace

namespace {

// What a data file must hold to be the program's: its tables, indices, triggers, procedures and
// generators by name, and the settings rows.
QStringList schemaOf(const QString& file, bool settings) {
    db::Database d;
    d.databaseName = file;
    d.password = Tdbmdl_f::adminPassword();
    d.connect();
    // The system flag may be null as well as 0 for the program's own objects, hence coalesce. The
    // leading word keeps a table and an index of one name apart, the inactive flag makes a
    // switched-off index or trigger show as a difference, and sorting removes the order of
    // creation.
    const char* lists[] = {
        "select 'table ' || trim(rdb$relation_name) from rdb$relations where "
        "coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select 'index ' || trim(rdb$index_name) || ' ' || coalesce(rdb$index_inactive, 0) from "
        "rdb$indices where coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select 'trigger ' || trim(rdb$trigger_name) || ' ' || coalesce(rdb$trigger_inactive, 0) "
        "from rdb$triggers where coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select 'procedure ' || trim(rdb$procedure_name) from rdb$procedures where "
        "coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select 'generator ' || trim(rdb$generator_name) from rdb$generators where "
        "coalesce(rdb$system_flag, 0) = 0 order by 1",
    };
    QStringList out;
    for (const char* sql : lists) out += testsupport::allRows(&d, QString::fromLatin1(sql));
    // Asked for the main data file only; the address databases are listed without their settings.
    if (settings) out += testsupport::allRows(&d, QStringLiteral("select * from myinfo"));
    return out;
}

class PreparedStartTest : public testsupport::HomeTest {
  protected:
    // The folder is set through a free function and would outlast the test, pointing the next
    // start at a temporary folder that is gone.
    void TearDown() override {
        datafile::setPreparedFolder(QString());
        HomeTest::TearDown();
    }
};

// The first start copies the files the build prepared; without them, or where they were made
// from other scripts than the program's, it makes the files from the scripts. Either way the
// shop gets the same schema and settings as a file made from the scripts.
TEST_F(PreparedStartTest, FirstStartGivesTheSchemaOfTheScripts) {
    const QString built = QStringLiteral(QUORVAN_TEST_BINARY_DIR "/prepared");
    ASSERT_TRUE(QFileInfo::exists(built + QStringLiteral("/schema.sha1")))
        << "the build makes the prepared files";
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString stale = other.path() + QStringLiteral("/stale");
    const QString empty = other.path() + QStringLiteral("/empty");
    QDir().mkpath(stale);
    QDir().mkpath(empty);
    // A full copy of the prepared files in which only the stamp is then changed, so a refusal to
    // use them can come from nothing else.
    for (const QString& f : QDir(built).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(built + u'/' + f, stale + u'/' + f));
    // QFile::copy keeps the permissions of its source, so a read-only stamp could not be
    // overwritten; it is removed and written anew.
    QFile::remove(stale + QStringLiteral("/schema.sha1"));
    {
        // The enclosing block ends this object, which flushes and closes the stamp before the
        // start reads it.
        QFile stamp(stale + QStringLiteral("/schema.sha1"));
        ASSERT_TRUE(stamp.open(QIODevice::WriteOnly));
        stamp.write("0123456789abcdef0123456789abcdef01234567\n");
    }

    const QStringList fromScripts = schemaOf(testsupport::templateDataFile(), true);
    ASSERT_FALSE(fromScripts.isEmpty());
    const struct {
        const char* what;
        QString folder;
        bool copied;
    } cases[] = {
        {"prepared by the build", built, true},
        {"no prepared files", empty, false},
        {"prepared from other scripts", stale, false},
    };
    QList<QStringList> addressOf;
    for (const auto& c : cases) {
        // Each case needs a true first start, so User.ini and the three data files of the case
        // before must go.
        QDir(home()).removeRecursively();
        QDir().mkpath(home());
        datafile::setPreparedFolder(c.folder);
        const auto r = datafile::prepareMainData(QStringLiteral("7.0"));
        ASSERT_TRUE(r.ok) << c.what << ": " << r.message.toStdString();
        EXPECT_TRUE(r.createdData) << c.what;
        for (const char* file : {"quorvan_data.idb", "post.idb", "sZipCode.idb"}) {
            const QString made = home() + QStringLiteral("/data/") + QLatin1String(file);
            QFile a(made), b(built + u'/' + QLatin1String(file));
            ASSERT_TRUE(a.open(QIODevice::ReadOnly)) << c.what << " " << file;
            ASSERT_TRUE(b.open(QIODevice::ReadOnly));
            // Equal bytes show a copy: a database made from the scripts has the same schema but
            // its own creation data. This comes before schemaOf, whose connection could change the
            // file.
            EXPECT_EQ(a.readAll() == b.readAll(), c.copied) << c.what << " " << file;
            // A copy takes over the permissions of its source, and a data file the owner cannot
            // write would be of no use.
            EXPECT_TRUE(QFileInfo(made).permissions() & QFile::WriteOwner) << c.what;
        }
        EXPECT_EQ(schemaOf(dataFile(), true), fromScripts) << c.what;
        QStringList address;
        for (const char* file : {"post.idb", "sZipCode.idb"})
            address += schemaOf(home() + QStringLiteral("/data/") + QLatin1String(file), false);
        // One list for each case, both address files in it, in the order of cases: copied, no
        // prepared files, stale.
        addressOf.append(address);
    }
    // The address databases too: from the prepared files as from the scripts.
    ASSERT_EQ(addressOf.size(), 3);
    // Without this, three empty listings would count as equal.
    EXPECT_FALSE(addressOf[0].isEmpty());
    EXPECT_EQ(addressOf[0], addressOf[1]);
    EXPECT_EQ(addressOf[0], addressOf[2]);
}

}  // namespace
