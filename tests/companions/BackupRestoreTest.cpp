// The backup program's files: the sets under a folder, a set written from the data file of
// User.ini and put back over it, and every restore that must leave the data file as it was.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "common/program/UserIni.h"
#include "companions/backup/BackupRestore.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "platform/os/FileHash.h"
#include "platform/os/IniFile.h"
#include "support/HeldAttachment.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;
using testsupport::HomeTest;

class SetListTest : public HomeTest {};

// Sets are found in nested folders under any case of ".bak", each row with its full path, and
// sizes beyond 32 bits keep every digit.
TEST_F(SetListTest, NestedFoldersAnyCaseAndLargeSizes) {
    writeFile(QStringLiteral("sets/26-03-05.bak"), QByteArray(10, 'a'));
    writeFile(QStringLiteral("sets/user.ini"), QByteArray("[User]"));
    writeFile(QStringLiteral("sets/march/26-03-01.BAK"), QByteArray(1234, 'b'));
    writeFile(QStringLiteral("sets/march/old/26-02-28.Bak"), QByteArray(3, 'c'));
    writeFile(QStringLiteral("sets/march/notes.txt"), QByteArray("x"));
    writeFile(QStringLiteral("sets/.26-03-06.bak.new"), QByteArray("half"));
    const QString root = home() + QStringLiteral("/sets");
    const QList<backuptool::SetRow> rows = backuptool::listSets(root);
    QStringList got;
    for (const backuptool::SetRow& r : rows)
        got << r.name + u'|' + r.path.mid(root.size()) + u'|' + backuptool::sizeText(r.size);
    EXPECT_EQ(got, (QStringList{QStringLiteral("26-03-05.bak|/26-03-05.bak|10"),
                                QStringLiteral("26-03-01.BAK|/march/26-03-01.BAK|1,234"),
                                QStringLiteral("26-02-28.Bak|/march/old/26-02-28.Bak|3")}));
    EXPECT_TRUE(backuptool::listSets(home() + QStringLiteral("/no such folder")).isEmpty());
    EXPECT_TRUE(backuptool::listSets(QString()).isEmpty());
    struct Case {
        qint64 bytes;
        const char* text;
    };
    const Case sizes[] = {{0, "0"},
                          {999, "999"},
                          {1000, "1,000"},
                          {2147483647, "2,147,483,647"},
                          {2147483648LL, "2,147,483,648"},
                          {5368709120LL, "5,368,709,120"}};
    for (const Case& c : sizes) EXPECT_EQ(backuptool::sizeText(c.bytes), QLatin1String(c.text));
}

// The data file is the one of User.ini's data location on this computer; a location on another
// computer is refused, and the restore goes by default into the data file's folder.
TEST_F(SetListTest, DataFileFromTheSettingsFile) {
    const QString ini = home() + QStringLiteral("/User.ini");
    struct Case {
        const char* what;
        QString host, location;
        QString file;  // empty: refused
    };
    const QString pc = QStringLiteral("SHOP-PC");
    const QList<Case> cases = {
        {"default",
         {},
         QStringLiteral("c:\\Quorvan\\data\\quorvan_data.idb"),
         home() + QStringLiteral("/data/quorvan_data.idb")},
        {"own folder",
         {},
         home() + QStringLiteral("/elsewhere/shop.idb"),
         home() + QStringLiteral("/elsewhere/shop.idb")},
        {"this computer by name", QStringLiteral("\\\\SHOP-PC"), home() + QStringLiteral("/d.idb"),
         home() + QStringLiteral("/d.idb")},
        {"loopback", QStringLiteral("127.0.0.1/3050"), home() + QStringLiteral("/d.idb"),
         home() + QStringLiteral("/d.idb")},
        {"another computer", QStringLiteral("\\\\OFFICE"), QStringLiteral("c:\\data\\d.idb"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ini);
        os::IniFile f(ini);
        f.setValue(QStringLiteral("User"), QStringLiteral("Protocol"), QStringLiteral("1"));
        f.setValue(QStringLiteral("User"), QStringLiteral("Hostname"), c.host);
        f.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"), c.location);
        f.save();
        const backuptool::Location loc = backuptool::localDataFile(ini, pc);
        EXPECT_EQ(loc.dataFile, c.file);
        EXPECT_EQ(loc.message.isEmpty(), !c.file.isEmpty()) << loc.message.toStdString();
        EXPECT_EQ(backuptool::defaultRestoreFolder(ini, pc),
                  c.file.isEmpty() ? home() + QStringLiteral("/data")
                                   : c.file.left(c.file.lastIndexOf(u'/')));
    }
}

class RestoreTest : public DataTest {
  protected:
    // Runs sql on the data file at file, on an attachment of its own.
    static void runOn(const QString& file, const QString& sql) {
        db::Database d;
        d.databaseName = file;
        d.connect();
        d.executeImmediate(sql);
        d.close();
    }
    void SetUp() override {
        DataTest::SetUp();
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        exec({QStringLiteral("update myinfo set my_name = '백업한 상호'")});
    }
    // A folder below the folder of sets: the restore takes the file where the list found it.
    QString sets() const { return home() + QStringLiteral("/sets/march"); }
    QString bak() const { return sets() + QStringLiteral("/26-03-05.bak"); }
    // Writes the set of the installation as the backup program does.
    void writeSet() {
        dm->disconnectAll();
        const backuptool::Outcome o =
            backuptool::backup({dataFile(), userini::iniPath()}, sets(), QDate(2026, 3, 5));
        ASSERT_TRUE(o.ok) << o.message.toStdString();
    }
    QString sangho(const QString& file) {
        db::Database d;
        d.databaseName = file;
        d.connect();
        return testsupport::firstRow(&d, QStringLiteral("select trim(my_name) from myinfo"))
            .value(0);
    }
    QStringList dataFolder() const {
        return QDir(home() + QStringLiteral("/data")).entryList(QDir::Files | QDir::Hidden);
    }
};

// A set written from the data file and restored later gives back the data and the settings of
// the day of the backup; what the restore replaced is kept beside it.
TEST_F(RestoreTest, BackupThenRestoreRoundTrip) {
    writeSet();
    const QByteArray iniThen = readFile(QStringLiteral("User.ini"));
    EXPECT_EQ(os::fileSha256(bak()), os::fileSha256(dataFile()));
    EXPECT_EQ(readFile(QStringLiteral("sets/march/user.ini")), iniThen);

    dm->connectMain(dataFile());
    exec({QStringLiteral("update myinfo set my_name = '나중 상호'")});
    dm->disconnectAll();
    writeFile(QStringLiteral("User.ini"), QByteArray("[User]\r\nITEM_protocol=1\r\n"));

    backuptool::Restore restore(bak(), home() + QStringLiteral("/data"), userini::iniPath());
    int steps = 0;
    const backuptool::Outcome o =
        restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)), [&steps] { ++steps; });
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(steps, restore.steps());
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("복원완료..."))) << o.message.toStdString();
    EXPECT_EQ(sangho(dataFile()), QStringLiteral("백업한 상호"));
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), iniThen);
    EXPECT_EQ(o.keptData,
              home() + QStringLiteral("/data/quorvan_data.before-restore-20260309-101500.idb"));
    // The file it replaced, with the later work in it (the check for other users attached to it
    // once, so its header is not byte for byte the same).
    EXPECT_EQ(sangho(o.keptData), QStringLiteral("나중 상호"));
    EXPECT_EQ(readFile(QStringLiteral("User.before-restore-20260309-101500.ini")),
              QByteArray("[User]\r\nITEM_protocol=1\r\n"));
    EXPECT_EQ(dataFolder().filter(QStringLiteral("quorvan")),
              (QStringList{QStringLiteral("quorvan_data.before-restore-20260309-101500.idb"),
                           QStringLiteral("quorvan_data.idb")}));
}

// A shop whose settings file names its data file otherwise than the usual name (the server setup
// takes any ".idb" path): the restore writes that file, the one the program opens, and leaves
// the file of the usual name beside it alone. Into a folder other than that file's it is refused,
// naming the file it would have written and the one the program opens, and nothing changes.
TEST_F(RestoreTest, TheRestoreWritesTheFileTheSettingsFileNames) {
    dm->disconnectAll();
    const QString named = home() + QStringLiteral("/data/quorvan.idb");
    ASSERT_TRUE(QFile::copy(dataFile(), named));
    runOn(named, QStringLiteral("update myinfo set my_name = '이름이 다른 파일'"));
    {
        os::IniFile ini(userini::iniPath());
        ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"), named);
        userini::saveOwnerOnly(ini, userini::iniPath());
    }
    const backuptool::Outcome b =
        backuptool::backup({named, userini::iniPath()}, sets(), QDate(2026, 3, 5));
    ASSERT_TRUE(b.ok) << b.message.toStdString();
    runOn(named, QStringLiteral("update myinfo set my_name = '나중 상호'"));
    const QByteArray usual = os::fileSha256(dataFile());
    const QByteArray later = os::fileSha256(named);

    const QString other = home() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(other));
    {
        backuptool::Restore restore(bak(), other, userini::iniPath());
        const backuptool::Outcome o = restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 0, 0)));
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.message.contains(other + QStringLiteral("/quorvan.idb")))
            << o.message.toStdString();
        EXPECT_TRUE(o.message.contains(named)) << o.message.toStdString();
        EXPECT_TRUE(o.message.contains(QStringLiteral("복원하지 않았습니다")))
            << o.message.toStdString();
        EXPECT_TRUE(QDir(other).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_EQ(os::fileSha256(named), later);
    }

    backuptool::Restore restore(bak(), home() + QStringLiteral("/data"), userini::iniPath());
    const backuptool::Outcome o = restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)));
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("복원완료..."))) << o.message.toStdString();
    EXPECT_EQ(sangho(named), QStringLiteral("이름이 다른 파일"));
    EXPECT_EQ(o.keptData,
              home() + QStringLiteral("/data/quorvan.before-restore-20260309-101500.idb"));
    EXPECT_EQ(sangho(o.keptData), QStringLiteral("나중 상호"));
    EXPECT_EQ(os::fileSha256(dataFile()), usual);
    EXPECT_EQ(dataFolder().filter(QStringLiteral("quorvan")),
              (QStringList{QStringLiteral("quorvan.before-restore-20260309-101500.idb"),
                           QStringLiteral("quorvan.idb"), QStringLiteral("quorvan_data.idb")}));
}

// A set made before a step of this program's schema (here one without the invoice cover table)
// restores, and the restore closes by naming the step it lacks and the upgrade that adds it; a
// set with every step says nothing of the kind.
TEST_F(RestoreTest, ARestoredSetWithoutTheProgramsStepsSaysTheUpgradeMustRun) {
    struct Case {
        const char* what;
        bool dropped;
    };
    for (const Case& c : {Case{"every step", false}, Case{"without the cover", true}}) {
        SCOPED_TRACE(c.what);
        dm->disconnectAll();
        if (c.dropped) {
            db::Database d;
            d.databaseName = dataFile();
            d.connect();
            d.executeImmediate(QStringLiteral("drop table invoice_cover"));
            d.close();
        }
        QDir(sets()).removeRecursively();
        writeSet();
        backuptool::Restore restore(bak(), home() + QStringLiteral("/data"), userini::iniPath());
        const backuptool::Outcome o =
            restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, c.dropped ? 16 : 15, 0)), [] {});
        ASSERT_TRUE(o.ok) << o.message.toStdString();
        EXPECT_TRUE(o.message.startsWith(QStringLiteral("복원완료..."))) << o.message.toStdString();
        EXPECT_EQ(o.message.contains(QStringLiteral("QuorvanUpgrade")), c.dropped)
            << o.message.toStdString();
        EXPECT_EQ(o.message.contains(QStringLiteral("38-invoice-cover.sql")), c.dropped)
            << o.message.toStdString();
        dm->connectMain(dataFile());
    }
}

// A restore over a data file of another owner and group (a server running as its own user
// reaches the file through them) leaves the new file with the owner, group and mode of the
// file it replaced, so the server still opens it; the settings files, which hold the database
// password, are readable by their owner only, in the set and where it is restored.
TEST_F(RestoreTest, RestoredFileTakesTheReplacedFilesOwnerGroupAndMode) {
    const QByteArray file = QFile::encodeName(dataFile());
    const QByteArray ini = QFile::encodeName(userini::iniPath());
    ASSERT_EQ(::chmod(ini.constData(), 0644), 0);
    writeSet();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(sets() + QStringLiteral("/user.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // The server's user and group, as the server setup leaves them: another than the restorer's.
    const passwd* daemon = ::getpwnam("daemon");
    ASSERT_NE(daemon, nullptr);
    const uid_t uid = daemon->pw_uid;  // the entry is overwritten by the next look-up
    const gid_t gid = daemon->pw_gid;
    ASSERT_NE(gid, ::getegid());
    ASSERT_EQ(::chown(file.constData(), uid, gid), 0);
    ASSERT_EQ(::chmod(file.constData(), 0660), 0);
    ASSERT_EQ(::chmod(ini.constData(), 0644), 0);

    backuptool::Restore restore(bak(), home() + QStringLiteral("/data"), userini::iniPath());
    const backuptool::Outcome o = restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)));
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_FALSE(o.message.contains(QStringLiteral("주지 못했습니다"))) << o.message.toStdString();
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(sangho(dataFile()), QStringLiteral("백업한 상호"));
    // The kept file is the old one, as it was.
    ASSERT_EQ(::stat(QFile::encodeName(o.keptData).constData(), &st), 0);
    EXPECT_EQ(st.st_gid, gid);
    ASSERT_EQ(::stat(ini.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Every refused or stopped restore leaves the data file, the settings file and the data folder
// as they were, and says why in Korean, naming the file where one is at fault.
TEST_F(RestoreTest, RefusedRestoresLeaveEverythingAsItWas) {
    writeSet();
    const QByteArray good = readFile(QStringLiteral("sets/march/26-03-05.bak"));
    writeFile(QStringLiteral("sets/junk/26-03-06.bak"), QByteArray(64 * 1024, '\x5a'));
    writeFile(QStringLiteral("sets/cut/26-03-07.bak"), good.left(good.size() / 2 + 100));
    // Cut at a page's end the engine itself finds the file short.
    writeFile(QStringLiteral("sets/cut/26-03-08.bak"), good.left(16384 * 3));
    dm->connectMain(dataFile());
    exec({QStringLiteral("update myinfo set my_name = '현재 상호'")});
    dm->disconnectAll();
    const QByteArray ini = readFile(QStringLiteral("User.ini"));
    const QStringList folderBefore = dataFolder();

    struct Case {
        const char* what;
        QString bak, target;
        const char* says;
        bool attached = false;
        bool spoil = false;
        int stopAfter = 0;  // steps; 0 for no stop
        bool attachesDuringCopy = false;
    };
    const QString data = home() + QStringLiteral("/data");
    const QList<Case> cases = {
        {"no row chosen", {}, data, "선택하십시오"},
        {"data file in use", bak(), data, "다른 사용자가 데이터를 사용 중이라 복원하지 않았습니다",
         true},
        {"not a data file", sets() + QStringLiteral("/../junk/26-03-06.bak"), data,
         "sets/junk/26-03-06.bak를 쿼르반 데이터 파일로 열 수 없어"},
        {"truncated", sets() + QStringLiteral("/../cut/26-03-07.bak"), data,
         "sets/cut/26-03-07.bak는 잘렸거나 손상된 파일이라"},
        {"truncated at a page's end", sets() + QStringLiteral("/../cut/26-03-08.bak"), data,
         "sets/cut/26-03-08.bak를 쿼르반 데이터 파일로 열 수 없어"},
        {"copy differs", bak(), data, "26-03-05.bak의 복사본이 원본과 다릅니다", false, true},
        {"stopped", bak(), data, "복원을 중지했습니다", false, false, 3},
        {"target is a file", bak(), home() + QStringLiteral("/User.ini"), "쓸 수 없습니다"},
        {"missing set file", sets() + QStringLiteral("/26-01-01.bak"), data, "찾을 수 없습니다"},
        {"someone signs in during the copy", bak(), data,
         "다른 사용자가 데이터를 사용 중이라 복원하지 않았습니다", false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.attached) dm->connectMain(dataFile());
        backuptool::Restore restore(c.bak, c.target, userini::iniPath());
        if (c.attachesDuringCopy)
            restore.afterCopy = [this](const QString&) { dm->connectMain(dataFile()); };
        if (c.spoil)
            restore.afterCopy = [](const QString& copy) {
                QFile f(copy);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                f.seek(f.size() / 2);
                f.write("spoilt");
            };
        int steps = 0;
        const backuptool::Outcome o = restore.run(
            QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)), [&steps] { ++steps; },
            [&] { return c.stopAfter > 0 && steps >= c.stopAfter; });
        dm->disconnectAll();
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.cancelled, c.stopAfter > 0);
        EXPECT_TRUE(o.message.contains(QString::fromUtf8(c.says))) << o.message.toStdString();
        EXPECT_EQ(sangho(dataFile()), QStringLiteral("현재 상호"));
        EXPECT_EQ(readFile(QStringLiteral("User.ini")), ini);
        EXPECT_EQ(dataFolder(), folderBefore);
        EXPECT_TRUE(QDir(home())
                        .entryList(QDir::Files | QDir::Hidden)
                        .filter(QStringLiteral("restore"))
                        .isEmpty());
    }
    // The set itself is never written to.
    EXPECT_EQ(readFile(QStringLiteral("sets/march/26-03-05.bak")), good);
}

// The main program signed in on the data file in another process (its engine keeps the file to
// itself): a restore is refused, whether the program was there before the restore began or
// signed in while the set was copied, and so is a backup, which says that someone is connected
// rather than that the file is damaged. Once the program is gone both go through.
TEST_F(RestoreTest, AnotherProgramAttachedStopsRestoreAndBackup) {
    writeSet();
    dm->connectMain(dataFile());
    exec({QStringLiteral("update myinfo set my_name = '현재 상호'")});
    dm->disconnectAll();
    const QByteArray ini = readFile(QStringLiteral("User.ini"));
    const QStringList folderBefore = dataFolder();
    const QString inUse = QStringLiteral("다른 사용자가 데이터를 사용 중이라 복원하지 않았습니다");
    for (const bool duringCopy : {false, true}) {
        SCOPED_TRACE(duringCopy ? "signs in during the copy" : "signed in before");
        std::unique_ptr<testsupport::HeldAttachment> program;
        if (!duringCopy) {
            program = std::make_unique<testsupport::HeldAttachment>(dataFile());
            ASSERT_TRUE(program->attached()) << program->output().toStdString();
        }
        backuptool::Restore restore(bak(), home() + QStringLiteral("/data"), userini::iniPath());
        if (duringCopy)
            restore.afterCopy = [&](const QString& copy) {
                if (program || !copy.contains(QLatin1String(backuptool::kDataFileName))) return;
                program = std::make_unique<testsupport::HeldAttachment>(dataFile());
                ASSERT_TRUE(program->attached()) << program->output().toStdString();
            };
        const backuptool::Outcome o = restore.run(QDateTime(QDate(2026, 3, 9), QTime(11, 0, 0)));
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.message.startsWith(inUse)) << o.message.toStdString();
        ASSERT_TRUE(program);
        program->end();
        EXPECT_EQ(sangho(dataFile()), QStringLiteral("현재 상호"));
        EXPECT_EQ(readFile(QStringLiteral("User.ini")), ini);
        EXPECT_EQ(dataFolder(), folderBefore);
    }

    testsupport::HeldAttachment program(dataFile());
    ASSERT_TRUE(program.attached()) << program.output().toStdString();
    const backuptool::Outcome b =
        backuptool::backup({dataFile(), userini::iniPath()}, sets(), QDate(2026, 3, 10));
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(b.message.startsWith(QStringLiteral("다른 사용자가 데이터를 사용 중이라 백업하지")))
        << b.message.toStdString();
    EXPECT_FALSE(b.message.contains(QStringLiteral("손상"))) << b.message.toStdString();
    EXPECT_FALSE(QFile::exists(sets() + QStringLiteral("/26-03-10.bak")));
    program.end();

    backuptool::Restore restore(bak(), home() + QStringLiteral("/data"), userini::iniPath());
    const backuptool::Outcome o = restore.run(QDateTime(QDate(2026, 3, 9), QTime(11, 30, 0)));
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(sangho(dataFile()), QStringLiteral("백업한 상호"));
    EXPECT_EQ(sangho(o.keptData), QStringLiteral("현재 상호"));
}

// A set without a settings file restores the data file alone and says so; a set of the days
// that held the program file restores without it, saying why.
TEST_F(RestoreTest, SetsWithoutSettingsOrWithTheProgramFile) {
    writeSet();
    const QByteArray ini = readFile(QStringLiteral("User.ini"));
    writeFile(QStringLiteral("sets/march/Quorvan.EXE"), QByteArray("MZ old program"));
    QFile::rename(sets() + QStringLiteral("/user.ini"), sets() + QStringLiteral("/USER.INI"));
    backuptool::Restore withProgram(bak(), home() + QStringLiteral("/data"), userini::iniPath());
    const backuptool::Outcome a = withProgram.run(QDateTime(QDate(2026, 3, 9), QTime(9, 0, 0)));
    ASSERT_TRUE(a.ok) << a.message.toStdString();
    EXPECT_TRUE(a.message.contains(QStringLiteral("정상적으로 복원 되었습니다")));
    EXPECT_TRUE(a.message.contains(QStringLiteral("프로그램 파일(quorvan.exe)")));
    EXPECT_FALSE(a.keptIni.isEmpty());
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/quorvan.exe")));

    QFile::remove(sets() + QStringLiteral("/USER.INI"));
    writeFile(QStringLiteral("User.ini"), ini + "\r\n; edited");
    backuptool::Restore dataOnly(bak(), home() + QStringLiteral("/data"), userini::iniPath());
    const backuptool::Outcome b = dataOnly.run(QDateTime(QDate(2026, 3, 9), QTime(9, 30, 0)));
    ASSERT_TRUE(b.ok) << b.message.toStdString();
    EXPECT_TRUE(b.message.contains(QStringLiteral("설정은 그대로입니다")));
    EXPECT_TRUE(b.keptIni.isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), ini + "\r\n; edited");
    EXPECT_EQ(sangho(dataFile()), QStringLiteral("백업한 상호"));
}

// The server computer, after the server setup, reaches its data through its own server; a set
// made before the setup opens the file on this computer. The restore keeps this computer's server
// lines (and everything else of the set's file) and says so; a set whose file cannot be read as a
// settings file is refused rather than take this computer off its server.
TEST_F(RestoreTest, TheServerComputerKeepsItsServerLinesThroughARestore) {
    writeSet();
    {
        os::IniFile set(sets() + QStringLiteral("/user.ini"));
        set.setValue(QStringLiteral("Setting"), QStringLiteral("SetOnly"), QStringLiteral("백업"));
        userini::saveOwnerOnly(set);
    }
    {
        os::IniFile ini(userini::iniPath());
        ini.setValue(QStringLiteral("User"), QStringLiteral("Protocol"), QStringLiteral("2"));
        ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"),
                     QStringLiteral("127.0.0.1/3050"));
        ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"),
                     QStringLiteral("quorvan"));
        ini.setValue(QStringLiteral("User"), QStringLiteral("DbUser"), QStringLiteral("SHOPCLERK"));
        ini.setValue(QStringLiteral("User"), QStringLiteral("DbPassword"),
                     QStringLiteral("Shop1234Shop1234"));
        userini::saveOwnerOnly(ini);
    }
    const QByteArray before = readFile(QStringLiteral("User.ini"));

    // A set's settings file that is not one (saved as UTF-8 by an editor): nothing changes.
    const QByteArray setIni = readFile(QStringLiteral("sets/march/user.ini"));
    writeFile(QStringLiteral("sets/march/user.ini"),
              QByteArray("\xEF\xBB\xBF[User]\r\nHostname=\r\n"));
    {
        backuptool::Restore restore(bak(), home() + QStringLiteral("/data"), userini::iniPath());
        const backuptool::Outcome o = restore.run(QDateTime(QDate(2026, 3, 9), QTime(8, 0, 0)));
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.message.contains(QStringLiteral("서버 설정을 지킬 수 없으므로 복원하지")))
            << o.message.toStdString();
        EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
        EXPECT_TRUE(QDir(home())
                        .entryList(QDir::Files | QDir::Hidden)
                        .filter(QStringLiteral("restore"))
                        .isEmpty());
    }
    writeFile(QStringLiteral("sets/march/user.ini"), setIni);

    backuptool::Restore restore(bak(), home() + QStringLiteral("/data"), userini::iniPath());
    const backuptool::Outcome o = restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)));
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(sangho(dataFile()), QStringLiteral("백업한 상호"));
    const os::IniFile restored(userini::iniPath());
    const QList<std::pair<const char*, QString>> kept{
        {"Protocol", QStringLiteral("2")},
        {"Hostname", QStringLiteral("127.0.0.1/3050")},
        {"Datalocation", QStringLiteral("quorvan")},
        {"DbUser", QStringLiteral("SHOPCLERK")},
        {"DbPassword", QStringLiteral("Shop1234Shop1234")},
    };
    for (const auto& [key, value] : kept)
        EXPECT_EQ(restored.value(QStringLiteral("User"), QString::fromLatin1(key)), value) << key;
    EXPECT_EQ(restored.value(QStringLiteral("Setting"), QStringLiteral("SetOnly")),
              QStringLiteral("백업"));
    EXPECT_EQ(readFile(QStringLiteral("User.before-restore-20260309-101500.ini")), before);
    EXPECT_TRUE(
        o.message.contains(QStringLiteral("이 컴퓨터가 쓰던 데이터 서버(127.0.0.1/3050:quorvan)")))
        << o.message.toStdString();
    EXPECT_TRUE(o.message.contains(
        QStringLiteral("그대로 두었으므로 이 컴퓨터는 계속 서버의 데이터를 씁니다")))
        << o.message.toStdString();
    EXPECT_FALSE(o.message.contains(QStringLiteral("옮겨 적"))) << o.message.toStdString();
}

// A clerk's computer reaches its data on another computer's server: the restore writes the set's
// file here, beside what the program opens, and keeps the server lines. The message heads it as
// that copy, which the program does not open, never as the data restored.
TEST_F(RestoreTest, AClerksComputerIsToldTheCopyIsNotTheDataItUses) {
    writeSet();
    {
        os::IniFile ini(userini::iniPath());
        ini.setValue(QStringLiteral("User"), QStringLiteral("Protocol"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"),
                     QStringLiteral("qv-server-elsewhere/3050"));
        ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"),
                     QStringLiteral("quorvan"));
        userini::saveOwnerOnly(ini);
    }
    backuptool::Restore restore(bak(), home() + QStringLiteral("/data"), userini::iniPath());
    const backuptool::Outcome o = restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)));
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_TRUE(
        o.message.startsWith(QStringLiteral("복원완료... 백업의 데이터 파일을 이 컴퓨터의")))
        << o.message.toStdString();
    EXPECT_TRUE(o.message.contains(dataFile())) << o.message.toStdString();
    EXPECT_TRUE(o.message.contains(QStringLiteral("qv-server-elsewhere/3050:quorvan")))
        << o.message.toStdString();
    EXPECT_TRUE(o.message.contains(QStringLiteral("이 파일을 열지 않습니다")))
        << o.message.toStdString();
    for (const char* restored : {"정상적으로 복원", "데이터 파일과 설정 파일을 복원했습니다"})
        EXPECT_FALSE(o.message.contains(QString::fromUtf8(restored))) << o.message.toStdString();
    EXPECT_EQ(
        os::IniFile(userini::iniPath()).value(QStringLiteral("User"), QStringLiteral("Hostname")),
        QStringLiteral("qv-server-elsewhere/3050"));
}

// The set's data file carries index statistics gathered at the backup: a file grown from an
// empty one otherwise has none.
TEST_F(RestoreTest, TheSetCarriesIndexStatistics) {
    QStringList rows;
    for (int i = 1; i <= 20; ++i)
        rows << QStringLiteral(
                    "insert into damdang (da_code, da_name, da_bimil, da_type, da_belong, "
                    "da_permission) values ('u%1', '사원%1', 'pw', 'A', 'H', 'Y')")
                    .arg(i);
    exec(rows);
    const QString sql = QStringLiteral(
        "select count(*) from rdb$indices where rdb$relation_name = 'DAMDANG' and "
        "rdb$statistics > 0");
    EXPECT_EQ(scalar(sql), QStringLiteral("0"));
    writeSet();
    db::Database d;
    d.databaseName = bak();
    d.connect();
    EXPECT_NE(testsupport::firstRow(&d, sql).value(0), QStringLiteral("0"));
}

// A data file is its user's: whoever backs it up, restores it or upgrades it as its administrator
// (or as root, on a refusal's advice) runs none of the triggers the file runs on connect. This
// one refuses every connection that runs it, so a companion that ran it could not open the file;
// the restore and the upgrade open it, find the trigger is not the schema's own and refuse to
// write the file, naming it.
TEST_F(RestoreTest, TheFilesOwnConnectTriggersNeverRunForTheCompanions) {
    dm->disconnectAll();
    {
        db::Database own;
        own.databaseName = dataFile();
        own.connect();
        own.executeImmediate(QStringLiteral("create exception refused 'refused'"));
        own.executeImmediate(
            QStringLiteral("create trigger sneak on connect as begin exception refused; end"));
        own.close();
    }
    // The premise: an ordinary open runs it, the open that asks for none does not.
    for (const bool without : {false, true}) {
        db::Database d;
        d.databaseName = dataFile();
        d.noDatabaseTriggers = without;
        if (without)
            EXPECT_NO_THROW(d.connect());
        else
            EXPECT_THROW(d.connect(), db::DbError);
    }

    const backuptool::Outcome b =
        backuptool::backup({dataFile(), userini::iniPath()}, sets(), QDate(2026, 3, 5));
    EXPECT_TRUE(b.ok) << b.message.toStdString();
    backuptool::Restore restore(bak(), home() + QStringLiteral("/data"), userini::iniPath());
    const backuptool::Outcome r = restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("트리거 SNEAK"))) << r.message.toStdString();
    upgrade::Target t;
    t.file = dataFile();
    t.databaseName = dataFile();
    upgrade::RunSettings s;
    s.newFile = testsupport::templateDataFile();
    const upgrade::RunResult u = upgrade::UpgradeRun(t, s).run();
    EXPECT_FALSE(u.ok());
    EXPECT_TRUE(u.message.contains(QStringLiteral("트리거 SNEAK")))
        << u.message.toStdString() << u.details.toStdString();
}

}  // namespace
