// A restore and a backup of a data file that the private server of the test run serves to a
// client: the server keeps the file open for it, so both are refused, saying that someone is
// connected, and the file stays as it was; once the client is gone the restore goes through.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "common/program/UserIni.h"
#include "companions/backup/BackupRestore.h"
#include "platform/db/Database.h"
#include "support/HeldAttachment.h"
#include "support/TestData.h"

namespace {

class BackupServerTest : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        folder = QStringLiteral(QUORVAN_TEST_FBSERVER_DIR) + QStringLiteral("/data/restore");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), live()));
        QFile::setPermissions(live(), QFile::ReadOwner | QFile::WriteOwner);
        QDir().mkpath(home() + QStringLiteral("/sets"));
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), bak()));
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        // The program's data location is the served file, as on the server computer.
        os::IniFile ini(userini::iniPath());
        ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"), live());
        userini::saveOwnerOnly(ini, userini::iniPath());
    }
    void TearDown() override {
        QDir(folder).removeRecursively();
        HomeTest::TearDown();
    }
    QString live() const { return folder + u'/' + QLatin1String(backuptool::kDataFileName); }
    QString bak() const { return home() + QStringLiteral("/sets/26-03-05.bak"); }
    static ino_t inode(const QString& file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
    }
    QString served() const { return QStringLiteral(QUORVAN_TEST_FBSERVER ":") + live(); }
    QString folder;
};

TEST_F(BackupServerTest, AFileServedToAClientIsNeitherRestoredNorBackedUp) {
    for (const bool otherProcess : {false, true}) {
        SCOPED_TRACE(otherProcess ? "client in another process" : "client in this process");
        db::Database here;
        std::unique_ptr<testsupport::HeldAttachment> there;
        if (otherProcess) {
            there = std::make_unique<testsupport::HeldAttachment>(served());
            ASSERT_TRUE(there->attached()) << there->output().toStdString();
        } else {
            here.databaseName = served();
            here.userName = QStringLiteral("SYSDBA");
            here.password = QStringLiteral("bluegrass");
            here.connect();
        }
        // The server writes into the file while its client is attached: the file that stays is
        // told by its identity, not its bytes.
        const ino_t attached = inode(live());
        backuptool::Restore restore(bak(), folder, userini::iniPath());
        const backuptool::Outcome r = restore.run(QDateTime(QDate(2026, 3, 9), QTime(9, 0, 0)));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(
            r.message.startsWith(QStringLiteral("다른 사용자가 데이터를 사용 중이라 복원하지")))
            << r.message.toStdString();
        const backuptool::Outcome b = backuptool::backup(
            {live(), userini::iniPath()}, home() + QStringLiteral("/out"), QDate(2026, 3, 10));
        EXPECT_FALSE(b.ok);
        EXPECT_TRUE(
            b.message.startsWith(QStringLiteral("다른 사용자가 데이터를 사용 중이라 백업하지")))
            << b.message.toStdString();
        EXPECT_EQ(inode(live()), attached);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QLatin1String(backuptool::kDataFileName)});
    }

    // The server closes the file when its last client goes: the restore then goes through.
    const ino_t before = inode(live());
    backuptool::Restore restore(bak(), folder, userini::iniPath());
    const backuptool::Outcome r = restore.run(QDateTime(QDate(2026, 3, 9), QTime(9, 30, 0)));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_NE(inode(live()), before);
    EXPECT_EQ(inode(r.keptData), before);
}

}  // namespace
