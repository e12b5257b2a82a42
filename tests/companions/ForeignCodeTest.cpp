// The upgrade and the restore write a data file as its administrator, so code the file brings
// along (a trigger, procedure, function or view) would run so: before anything is written, code
// of a name the db/ scripts do not give is refused, named, and nothing changed (the code of the
// names they give is made again from them). A file of any earlier version, clean, passes.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "common/program/UserIni.h"
#include "companions/OlderFile.h"
#include "companions/backup/BackupRestore.h"
#include "companions/upgrade/SchemaObjects.h"
#include "companions/upgrade/SchemaSteps.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "platform/os/FileHash.h"
#include "support/TestData.h"

namespace {

// Code a file may bring, each the statement that puts it there and the name it is refused by.
const struct {
    const char* what;
    const char* sql;
    const char* named;
} kForeign[] = {
    {"a trigger of its own after an update",
     "create trigger qv_audit_au for customer active after update position 9 as "
     "begin rdb$set_context('USER_SESSION', 'seen', new.cu_no); end",
     "트리거 QV_AUDIT_AU"},
    {"a database trigger of its own",
     "create trigger qv_on_connect on connect as begin rdb$set_context('USER_SESSION', 'x', 1); "
     "end",
     "트리거 QV_ON_CONNECT"},
    {"a function of its own", "create function qv_one returns integer as begin return 1; end",
     "함수 QV_ONE"},
    {"a view of its own", "create view qv_names as select cu_no from customer", "뷰 QV_NAMES"},
};

void runOn(const QString& file, const char* sql) {
    db::Database d;
    oldfile::connect(d, file);
    d.executeImmediate(QString::fromUtf8(sql));
    d.close();
}

QStringList foreignIn(const QString& file) {
    db::Database d;
    oldfile::connect(d, file);
    const QStringList found = upgrade::foreignObjects(d);
    d.close();
    return found;
}

class ForeignCodeTest : public testsupport::HomeTest {
  protected:
    upgrade::RunResult runUpgrade() {
        upgrade::Target t;
        t.file = dataFile();
        t.databaseName = dataFile();
        upgrade::RunSettings s;
        s.newFile = testsupport::templateDataFile();
        s.now = QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0));
        return upgrade::UpgradeRun(t, s).run();
    }
};

QStringList unknownIn(const QString& file) {
    db::Database d;
    oldfile::connect(d, file);
    const QStringList found = upgrade::unknownDataObjects(d);
    d.close();
    return found;
}

// A new file and a file of the older schema hold only the schema's own code, tables, columns,
// generators and indexes.
TEST_F(ForeignCodeTest, TheSchemasOwnCodePassesInANewFileAndAnOlderOne) {
    EXPECT_EQ(foreignIn(testsupport::templateDataFile()), QStringList());
    EXPECT_EQ(unknownIn(testsupport::templateDataFile()), QStringList());
    oldfile::make(dataFile());
    EXPECT_EQ(foreignIn(dataFile()), QStringList());
    EXPECT_EQ(unknownIn(dataFile()), QStringList());
}

// An older file with code of its own is not upgraded: the code is named and the file is as it
// was, byte for byte.
TEST_F(ForeignCodeTest, TheUpgradeRefusesAFileWithCodeNotTheSchemasOwn) {
    for (const auto& c : kForeign) {
        SCOPED_TRACE(c.what);
        oldfile::make(dataFile());
        runOn(dataFile(), c.sql);
        const QByteArray before = os::fileSha256(dataFile());
        const upgrade::RunResult r = runUpgrade();
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.named))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("업그레이드하지 않았습니다")))
            << r.message.toStdString();
        EXPECT_EQ(os::fileSha256(dataFile()), before);
    }
}

class ForeignRestoreTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        dm->disconnectAll();
    }
};

// A backup set whose file carries a trigger of its own is not restored: the trigger is named
// and the data file in place stays as it was.
TEST_F(ForeignRestoreTest, TheRestoreRefusesASetWithCodeNotTheSchemasOwn) {
    runOn(dataFile(), kForeign[0].sql);
    const QString sets = home() + QStringLiteral("/sets");
    const backuptool::Outcome b =
        backuptool::backup({dataFile(), userini::iniPath()}, sets, QDate(2026, 3, 5));
    ASSERT_TRUE(b.ok) << b.message.toStdString();
    const QByteArray before = os::fileSha256(dataFile());

    backuptool::Restore restore(sets + QStringLiteral("/26-03-05.bak"),
                                home() + QStringLiteral("/data"), userini::iniPath());
    const backuptool::Outcome r = restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("트리거 QV_AUDIT_AU")))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("현재 데이터는 그대로입니다")))
        << r.message.toStdString();
    EXPECT_EQ(os::fileSha256(dataFile()), before);
}

}  // namespace
