// The upgrade of a data file that the private server of the test run serves, as a shop whose
// User.ini names a server on this computer runs it: refused while a user is attached through the
// server, then done whole, after which the server serves the upgraded file, to the shop's own
// account too.

#include <gtest/gtest.h>

#include <QFile>

#include "common/data/DataAccount.h"
#include "common/program/UserIni.h"
#include "companions/OlderFile.h"
#include "companions/upgrade/UpgradeRun.h"
#include "companions/upgrade/UpgradeTarget.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/os/FileHash.h"
#include "platform/os/IniFile.h"
#include "support/TestData.h"

namespace {

class UpgradeServerTest : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        // A file of each test's own: the tests may run side by side on the one server.
        path =
            QStringLiteral(QUORVAN_TEST_FBSERVER_DIR) + QStringLiteral("/data/upgrade-") +
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            QStringLiteral(".idb");
        oldfile::make(path);
    }
    void TearDown() override {
        QFile::remove(path);
        HomeTest::TearDown();
    }
    upgrade::RunResult run(const upgrade::Target& t) {
        upgrade::RunSettings s;
        s.newFile = testsupport::templateDataFile();
        return upgrade::UpgradeRun(t, s).run();
    }
    QString path;
};

TEST_F(UpgradeServerTest, AFileServedHereIsRefusedWhileAttachedAndUpgradedThroughTheServer) {
    const upgrade::Target t = upgrade::locate(
        {QStringLiteral("1"), QStringLiteral(QUORVAN_TEST_FBSERVER), path}, QStringLiteral("SHOP"));
    ASSERT_EQ(t.message, QString());
    ASSERT_TRUE(t.databaseName.startsWith(QStringLiteral(QUORVAN_TEST_FBSERVER ":")));
    db::Database user;
    oldfile::connect(user, t.databaseName);
    upgrade::RunResult r = run(t);
    EXPECT_EQ(r.outcome, upgrade::RunResult::Outcome::NotStarted);
    EXPECT_TRUE(r.message.contains(QStringLiteral("다른 사용자"))) << r.message.toStdString();
    user.close();

    // The user's own attachment wrote the header; the upgrade keeps the file as it is now.
    const QByteArray before = os::fileSha256(path);
    r = run(t);
    ASSERT_EQ(r.outcome, upgrade::RunResult::Outcome::Upgraded)
        << r.message.toStdString() << r.details.toStdString();
    EXPECT_EQ(os::fileSha256(r.keptAs), before);
    db::Database d;
    oldfile::connect(d, t.databaseName);
    EXPECT_EQ(testsupport::firstRow(&d, QStringLiteral("select count(*), sum(bo_prbalance) from "
                                                       "books")),
              (QStringList{QStringLiteral("10"), QStringLiteral("159100")}));
}

// The shop's account that User.ini names (as the server setup leaves it) can, after the upgrade,
// read and write the tables the upgrade added and draw from their counters, as the server setup
// lets it on the rest; and no more than that: it still cannot change the file's structure.
TEST_F(UpgradeServerTest, TheShopsAccountGetsItsRightsOnWhatTheUpgradeAdds) {
    const QString served = QStringLiteral(QUORVAN_TEST_FBSERVER ":") + path;
    {
        db::Database admin;
        admin.databaseName = served;
        dataaccount::applyDefault(admin);
        admin.connect();
        admin.executeImmediate(
            QStringLiteral("create or alter user UPGRADESHOP password 'Shop12345678Shop' using "
                           "plugin Srp"));
        admin.close();
    }
    userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
    os::IniFile ini(userini::iniPath());
    ini.setValue(QStringLiteral("User"), QStringLiteral("DbUser"), QStringLiteral("UPGRADESHOP"));
    ini.setValue(QStringLiteral("User"), QStringLiteral("DbPassword"),
                 QStringLiteral("Shop12345678Shop"));
    ini.save();

    const upgrade::Target t = upgrade::locate(
        {QStringLiteral("1"), QStringLiteral(QUORVAN_TEST_FBSERVER), path}, QStringLiteral("SHOP"));
    ASSERT_EQ(t.message, QString());
    const upgrade::RunResult r = run(t);
    ASSERT_EQ(r.outcome, upgrade::RunResult::Outcome::Upgraded)
        << r.message.toStdString() << r.details.toStdString();

    db::Database shop;
    shop.databaseName = served;
    dataaccount::apply(shop);
    ASSERT_EQ(shop.userName, QStringLiteral("UPGRADESHOP"));
    shop.connect();
    EXPECT_EQ(testsupport::firstRow(&shop, QStringLiteral("select count(*) from books")),
              QStringList{QStringLiteral("10")});
    db::Transaction tr;
    tr.defaultDatabase = &shop;
    tr.startTransaction();
    for (const char* sql :
         {"select gen_id(ge_books, 0) from rdb$database",
          "update books set bo_prbalance = bo_prbalance where 1 = 0",
          "insert into books select * from books where 1 = 0", "delete from books where 1 = 0",
          // The deal totals that every save of a deal moves through its trigger.
          "update deal_party_month set dp_won = dp_won where 1 = 0",
          "update deal_party_year set dy_won = dy_won where 1 = 0",
          "insert into deal_day select * from deal_day where 1 = 0",
          "execute procedure deal_day_add('2025-01-01', 'A', 0, 0)",
          // The end of a lost save's attachment, which the upgrade adds with its right.
          "select listed from end_writer_attachment(0, 0, null)"}) {
        SCOPED_TRACE(sql);
        EXPECT_NO_THROW(db::exec(tr, QString::fromUtf8(sql)));
    }
    tr.rollback();
    EXPECT_THROW(shop.executeImmediate(QStringLiteral("create table intruder (x integer)")),
                 db::DbError);
    EXPECT_THROW(shop.executeImmediate(
                     QStringLiteral("delete from mon$attachments where mon$attachment_id = 0")),
                 db::DbError);
    shop.close();
}

}  // namespace
