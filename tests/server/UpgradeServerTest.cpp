// The upgrade of a data file that the private server of the test run serves, as a shop whose
// User.ini names a server on this computer runs it: refused while a user is attached through the
// server, then done whole through it.

#include <gtest/gtest.h>

#include <QFile>

#include "common/data/DataAccount.h"
#include "companions/OlderFile.h"
#include "companions/upgrade/UpgradeRun.h"
#include "companions/upgrade/UpgradeTarget.h"
#include "platform/db/Database.h"
#include "platform/os/FileHash.h"
#include "support/TestData.h"

namespace {

class UpgradeServerTest : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        path = QStringLiteral(QUORVAN_TEST_FBSERVER_DIR) + QStringLiteral("/data/upgrade.idb");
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

}  // namespace
