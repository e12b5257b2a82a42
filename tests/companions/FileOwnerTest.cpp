// A data file's owner has every right on it, whatever is granted: a file restored with the stock
// gbak as the shop's own account is that account's, and served, the account would see and end
// every attachment and change the file's structure. The upgrade and the restore make such a file
// the administrator's before it is served, and say so; the server setup's grant step refuses it,
// saying what to do. The planted files are written with the stock tools, as a shop would.
// And the schema's code, made again by the upgrade and the restore, keeps the rights the scripts
// give it: the marks' trigger draws its numbers for the shop's account.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

#include "common/program/UserIni.h"
#include "companions/OlderFile.h"
#include "companions/ServerSetupRunFixture.h"
#include "companions/StockTools.h"
#include "companions/backup/BackupRestore.h"
#include "companions/upgrade/AdministratorsFile.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/os/FileHash.h"
#include "support/TestData.h"

namespace {
// Apart from the helpers of the other tests this program's build may put beside these.
namespace ownertest {

const QString kShop = QStringLiteral("QVCLERK");

using stocktools::restoredAs;

QString valueIn(const QString& file, const QString& sql) {
    db::Database d;
    oldfile::connect(d, file);
    const QString v = testsupport::firstRow(&d, sql).value(0).trimmed();
    d.close();
    return v;
}

// A file of a few bytes, readable by all, as the engine's backup was written.
void writeOwnerReadable(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("half a backup");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

QString ownerOf(const QString& file) {
    return valueIn(file, QStringLiteral("select mon$owner from mon$database"));
}

// Whether the marks' trigger holds its right to the marks' counter.
QString markTriggerRight(const QString& file) {
    return valueIn(file, QStringLiteral("select count(*) from rdb$user_privileges where rdb$user = "
                                        "'SAVE_MARK_BI' and rdb$user_type = 2 and rdb$privilege "
                                        "= 'G' and rdb$relation_name = 'GE_SAVE_MARK'"));
}

}  // namespace ownertest

using namespace ownertest;
using setupfixture::ServerSetupRun;

class FileOwnerTest : public testsupport::HomeTest {
  protected:
    upgrade::RunResult runUpgrade() {
        upgrade::Target t;
        t.file = dataFile();
        t.databaseName = dataFile();
        upgrade::RunSettings s;
        s.newFile = testsupport::templateDataFile();
        s.now = QDateTime(QDate(2026, 12, 13), QTime(10, runs_++, 0));
        return upgrade::UpgradeRun(t, s).run();
    }
    void newFile() {
        QDir().mkpath(home() + QStringLiteral("/data"));
        QFile::remove(dataFile());
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), dataFile()));
        QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    }

  private:
    int runs_ = 0;
};

// An older file, a file at 7.0 that lacks a step, and one that lacks nothing, each the shop's
// account's: the upgrade makes each the administrator's, keeps its rows, and says so.
TEST_F(FileOwnerTest, TheUpgradeMakesAFileOfTheShopsAccountTheAdministrators) {
    const struct {
        const char* what;
        std::function<void()> make;
        const char* rows;  // a count the upgraded file keeps
    } cases[] = {
        {"an older file", [&] { oldfile::make(dataFile()); }, "select count(*) from customer"},
        {"a file lacking a step",
         [&] {
             newFile();
             db::Database d;
             oldfile::connect(d, dataFile());
             d.executeImmediate(QStringLiteral("drop table invoice_cover"));
             d.close();
         },
         "select count(*) from myinfo"},
        {"a file lacking nothing", [&] { newFile(); }, "select count(*) from myinfo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const QString rows = valueIn(dataFile(), QString::fromUtf8(c.rows));
        restoredAs(dataFile(), kShop);
        ASSERT_EQ(ownerOf(dataFile()), kShop);
        const upgrade::RunResult r = runUpgrade();
        EXPECT_TRUE(r.ok()) << r.message.toStdString() << r.details.toStdString();
        EXPECT_TRUE(r.message.contains(kShop)) << r.message.toStdString();
        EXPECT_EQ(ownerOf(dataFile()), QStringLiteral("SYSDBA"));
        EXPECT_EQ(valueIn(dataFile(), QString::fromUtf8(c.rows)), rows);
        EXPECT_EQ(markTriggerRight(dataFile()), QStringLiteral("1"));
    }
    // A file the administrator owns already, lacking nothing, is left as it is.
    newFile();
    const upgrade::RunResult r = runUpgrade();
    EXPECT_EQ(r.outcome, upgrade::RunResult::Outcome::AlreadyUpgraded) << r.message.toStdString();
}

// The rewrite that makes a file the administrator's writes a backup and a new file of the whole
// shop's data beside it: in a folder only the run's user may enter, removed with what it holds
// however the rewrite ends, and at the next run where a killed one left it. The rewrite is a step
// of its own, named where it fails.
TEST_F(FileOwnerTest, TheRewriteIsPrivateAndNamedAsItsOwnStep) {
    newFile();
    restoredAs(dataFile(), kShop);
    const QByteArray before = os::fileSha256(dataFile());
    const QString data = home() + QStringLiteral("/data");
    const auto everything = [&data] {
        QStringList all;
        QDirIterator it(data, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) all << it.next().mid(data.size() + 1);
        return all;
    };

    // The rewrite is a step of its own: what fails in it is told as its failure, not the copy's,
    // and leaves the file as it was.
    upgrade::RunSettings s;
    s.newFile = testsupport::templateDataFile();
    s.now = QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0));
    s.beforeStep = [&](const QString& step) {
        if (step == QLatin1String("owner"))
            throw db::DbError(QStringLiteral("디스크에 빈 공간이 없습니다."));
    };
    upgrade::Target t;
    t.file = dataFile();
    t.databaseName = dataFile();
    const upgrade::RunResult full = upgrade::UpgradeRun(t, s).run();
    EXPECT_EQ(full.outcome, upgrade::RunResult::Outcome::Failed) << full.message.toStdString();
    EXPECT_TRUE(full.message.contains(QStringLiteral("'데이터 파일의 소유자 확인' 단계")))
        << full.message.toStdString();
    EXPECT_FALSE(full.message.contains(QStringLiteral("안전 복사본"))) << full.message.toStdString();
    EXPECT_EQ(os::fileSha256(dataFile()), before);
    EXPECT_EQ(everything(), QStringList{QStringLiteral("quorvan_data.idb")});

    // What a run killed while it wrote the backup left: the folder of this build, and the files
    // an earlier build wrote readable by all beside the working copy.
    const QString working = data + QStringLiteral("/.quorvan_data.idb.upgrade");
    const QString left = data + QStringLiteral("/.owner-.quorvan_data.idb.upgrade");
    ASSERT_TRUE(QDir().mkpath(left));
    for (const QString& f : {working + QStringLiteral(".owner.fbk"),
                             working + QStringLiteral(".owner"), left + QStringLiteral("/backup.fbk")})
        writeOwnerReadable(f);
    // The folder of a rewrite is its user's alone, and empty.
    const QString folder = upgrade::rewriteFolder(working);
    ASSERT_EQ(folder, left);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_FALSE(QFile::exists(working + QStringLiteral(".owner.fbk")));
    EXPECT_FALSE(QFile::exists(working + QStringLiteral(".owner")));
    for (const QString& f : {working + QStringLiteral(".owner.fbk"), left + QStringLiteral("/x")})
        writeOwnerReadable(f);

    // The next run, with room, rewrites the file and leaves nothing of either run.
    const upgrade::RunResult r = runUpgrade();
    EXPECT_TRUE(r.ok()) << r.message.toStdString() << r.details.toStdString();
    EXPECT_EQ(ownerOf(dataFile()), QStringLiteral("SYSDBA"));
    EXPECT_EQ(everything(), QStringList{QStringLiteral("quorvan_data.idb")});
}

// A set whose data file is the shop's account's is restored as the administrator's, its code
// given its rights again, and the message says so; the set's own file is left as it was.
TEST_F(FileOwnerTest, TheRestoreMakesASetOfTheShopsAccountTheAdministrators) {
    newFile();
    userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
    const QString set = home() + QStringLiteral("/sets/26-03-05.bak");
    QDir().mkpath(home() + QStringLiteral("/sets"));
    ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), set));
    QFile::setPermissions(set, QFile::ReadOwner | QFile::WriteOwner);
    restoredAs(set, kShop);
    ASSERT_EQ(ownerOf(set), kShop);
    backuptool::Restore restore(set, home() + QStringLiteral("/data"), userini::iniPath());
    const backuptool::Outcome o = restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)));
    ASSERT_TRUE(o.ok) << o.message.toStdString() << o.details.toStdString();
    EXPECT_TRUE(o.message.contains(kShop)) << o.message.toStdString();
    EXPECT_EQ(ownerOf(dataFile()), QStringLiteral("SYSDBA"));
    EXPECT_EQ(markTriggerRight(dataFile()), QStringLiteral("1"));
    EXPECT_EQ(ownerOf(set), kShop);
    // Nothing of the rewrite is left beside the file.
    EXPECT_EQ(QDir(home() + QStringLiteral("/data")).entryList(QDir::Files | QDir::Hidden).size(),
              2)
        << QDir(home() + QStringLiteral("/data"))
               .entryList(QDir::Files | QDir::Hidden)
               .join(u' ')
               .toStdString();
}

// The setup's grant step on a served file the shop's account owns: nothing is granted, and the
// step says whose file it is and what makes it the administrator's.
TEST_F(ServerSetupRun, TheGrantStepRefusesAFileOfTheShopsAccount) {
    restoredAs(data_, kShop);
    setupfixture::FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    const QList<serversetup::Step> steps = setup.run([](const QString&) { return true; });
    ASSERT_EQ(steps[7].id, QStringLiteral("dbuser"));
    EXPECT_EQ(steps[7].state, serversetup::Step::State::Failed);
    EXPECT_TRUE(steps[7].note.contains(kShop)) << steps[7].note.toStdString();
    EXPECT_TRUE(steps[7].note.contains(QStringLiteral("QuorvanBackup")))
        << steps[7].note.toStdString();
}

}  // namespace
