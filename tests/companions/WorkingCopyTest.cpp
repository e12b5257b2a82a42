// The upgrade's copy: made only from a data file no one else is attached to and checked byte for
// byte; put in place only whole, the original kept and the first backup never written over;
// otherwise deleted, the original as it was.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/data/DataAccount.h"
#include "companions/upgrade/WorkingCopy.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/os/FileHash.h"
#include "support/TestData.h"

namespace {

// Exercises the life of the upgrade's working copy on real database files: make it, change it
// through a connection, then either drop it or put it in place of the original. Each test starts
// from a fresh copy of the template in a temporary data folder, with a backup folder named but not
// yet created. A copy object is scoped to a block or a loop turn, because its destructor does the
// clearing up. Hashes and folder listings then show what became of the original, the copy and the
// backups.
class WorkingCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file = dir_.path() + QStringLiteral("/data/quorvan_data.idb");
        backup = dir_.path() + QStringLiteral("/backup");
        // QFile::copy does not create folders, so the data folder has to exist first.
        QDir().mkpath(dir_.path() + QStringLiteral("/data"));
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), file));
        // QFile::copy carries the source's permissions over; setting them here makes the file
        // writable even when the template is read-only.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
    static void connectTo(db::Database& d, const QString& name) {
        d.databaseName = name;
        dataaccount::apply(d);
        d.connect();
    }
    // Lists hidden files as well, so a working copy left behind under any name in the data folder
    // makes the comparison fail.
    QStringList leftovers() const {
        return QDir(dir_.path() + QStringLiteral("/data"))
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
    QString file, backup;
    // A fixed time makes the name of a dated backup predictable: 2026-12-13 08:30:05 becomes
    // 20261213-083005.
    const QDateTime now{QDate(2026, 12, 13), QTime(8, 30, 5)};
};

// Nothing attaches to the original, not even to ask who else is attached (an attachment writes
// the file's header): it stays byte for byte as it was before the copy, and no one can attach
// to it while the copy exists.
TEST_F(WorkingCopyTest, ACopyNotPutInPlaceIsDeletedAndTheOriginalStaysAsItWas) {
    const QByteArray before = os::fileSha256(file);
    {
        upgrade::WorkingCopy copy(file);
        ASSERT_EQ(copy.make(), QString());
        EXPECT_EQ(os::fileSha256(file), before);
        db::Database meanwhile;
        // The attempt has to fail while the copy object lives; otherwise someone could write to
        // the original after it was copied, and that work would be lost when the copy took its
        // place.
        EXPECT_THROW(connectTo(meanwhile, file), db::DbError);
        db::Database d;
        connectTo(d, copy.databaseName());
        // A real change to the copy, so that an unchanged original afterwards shows the two files
        // are separate.
        d.executeImmediate(QStringLiteral("create table upgraded_here (x integer)"));
        // Closed before the block ends, so no connection holds the copy when its destructor
        // deletes it.
        d.close();
    }
    EXPECT_EQ(os::fileSha256(file), before);
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("quorvan_data.idb")});
}

TEST_F(WorkingCopyTest, TheCopyIsRefusedWhileAnotherConnectionIsAttachedOrTheFileIsNoDataFile) {
    db::Database other;
    connectTo(other, file);
    {
        upgrade::WorkingCopy copy(file);
        EXPECT_TRUE(copy.make().contains(QStringLiteral("다른 사용자")));
        EXPECT_FALSE(QFile::exists(copy.path()));
    }
    other.close();

    const QString text = dir_.path() + QStringLiteral("/data/notes.idb");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file exists and is not empty, so it gets past a check for a missing file and must be
        // refused for its contents.
        f.write(QByteArray(8192, 'x'));
    }
    const struct {
        QString path;
        const char* says;
    } refused[] = {
        {text, "데이터 파일이 아닙니다"},
        {dir_.path() + QStringLiteral("/data/missing.idb"), "찾을 수 없습니다"},
    };
    for (const auto& r : refused) {
        upgrade::WorkingCopy copy(r.path);
        const QString message = copy.make();
        EXPECT_TRUE(message.contains(QString::fromUtf8(r.says))) << message.toStdString();
        EXPECT_FALSE(QFile::exists(copy.path()));
    }
    EXPECT_EQ(leftovers(),
              (QStringList{QStringLiteral("notes.idb"), QStringLiteral("quorvan_data.idb")}));
}

TEST_F(WorkingCopyTest, TheUpgradedCopyTakesThePlaceAndTheFirstBackupIsNeverWrittenOver) {
    QByteArray firstBackup;
    // Both turns use the same backup folder and the same time. The first finds BackupVer6.bak free
    // and takes it; the second finds it taken and must use the dated name.
    for (int run = 0; run < 2; ++run) {
        const QByteArray original = os::fileSha256(file);
        upgrade::WorkingCopy copy(file);
        ASSERT_EQ(copy.make(), QString());
        db::Database d;
        connectTo(d, copy.databaseName());
        d.executeImmediate(QStringLiteral("create table upgraded_%1 (x integer)").arg(run));
        d.close();
        // Hashed after the connection is closed and before the copy is put in place: earlier the
        // contents could still change, later the file has taken the original's place.
        const QByteArray upgraded = os::fileSha256(copy.path());
        ASSERT_EQ(copy.putInPlace(backup, now), QString());

        EXPECT_EQ(os::fileSha256(file), upgraded);
        EXPECT_EQ(os::fileSha256(copy.keptAs()), original);
        const QString first = backup + QStringLiteral("/BackupVer6.bak");
        if (run == 0) {
            EXPECT_EQ(copy.keptAs(), first);
            firstBackup = os::fileSha256(first);
        } else {
            EXPECT_EQ(copy.keptAs(), backup + QStringLiteral("/BackupVer6-20261213-083005.bak"));
            EXPECT_EQ(os::fileSha256(first), firstBackup);
        }
        EXPECT_EQ(leftovers(), QStringList{QStringLiteral("quorvan_data.idb")});
    }
    db::Database d;
    connectTo(d, file);
    // The count is 2 only if the second turn copied the result of the first, so that both tables
    // are in the file. The prefix is in capitals because the engine stores unquoted names that
    // way.
    EXPECT_EQ(testsupport::firstRow(&d, QStringLiteral("select count(*) from rdb$relations where "
                                                       "rdb$relation_name starting 'UPGRADED_'")),
              QStringList{QStringLiteral("2")});
}

}  // namespace
