// Which file the upgrade takes from User.ini: only a data file on this computer, through a server
// on this computer too; a location elsewhere or unusable gets a Korean message and nothing else.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/data/DataAccount.h"
#include "common/program/UserIni.h"
#include "companions/upgrade/SchemaSteps.h"
#include "companions/upgrade/UpgradeTarget.h"
#include "platform/db/Database.h"
#include "support/TestData.h"

namespace {

using testsupport::HomeTest;

// Checks how the settings' protocol, host name and path become either a database name to attach to
// or a Korean refusal, and how an upgraded data file is told from one of the older schema. The
// fixture puts a file at the default data place under a temporary home. The location tests then
// pass settings straight to the locating code, or write them to User.ini and have them read from
// there. The last test needs no home: it builds a real database and asks the same question of it
// and of the template file.
class UpgradeTargetTest : public HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Four bytes are enough here: the location tests never attach to the file, and the cases
        // that accept it do so although it is no database.
        writeFile(QStringLiteral("data/quorvan_data.idb"), QByteArray("data"));
    }
};

// The host is compared with the computer name whatever its case and with an outer blank ignored,
// so "\\shop1 " still means SHOP1. Under protocol 1 a local host name is kept as a prefix, giving
// "shop1:" and the file; protocol 2 with this computer's name gives the bare file.
TEST_F(UpgradeTargetTest, OnlyAFileOnThisComputerIsUpgradedHere) {
    const QString shop = QStringLiteral("SHOP1");
    const QString windowsPath = QLatin1String(userini::kDefaultDatalocation);
    const QString file = dataFile();
    const struct {
        userini::DataLocation loc;
        QString databaseName;  // empty: refused
        const char* says;
    } cases[] = {
        {{"1", "", windowsPath}, file, ""},
        {{"2", "\\\\SHOP1", windowsPath}, file, ""},
        {{"2", "\\\\shop1 ", windowsPath}, file, ""},
        {{"1", "127.0.0.1/3050", file}, "127.0.0.1/3050:" + file, ""},
        {{"1", "localhost", file}, "localhost:" + file, ""},
        {{"1", "shop1", file}, "shop1:" + file, ""},
        {{"2", "\\\\OFFICE", windowsPath}, "", "다른 컴퓨터(\\\\OFFICE)"},
        {{"1", "192.168.0.9", file}, "", "다른 컴퓨터(192.168.0.9)"},
        {{"1", "", QStringLiteral("c:\\Quorvan\\data\\other.idb")}, "", "찾을 수 없습니다"},
        {{"1", "", QStringLiteral("c:\\Quorvan\\data")}, "", "찾을 수 없습니다"},
        {{"1", "", ""}, "", "Datalocation"},
        {{"7", "", windowsPath}, "", "Protocol"},
    };
    for (const auto& c : cases) {
        const upgrade::Target t = upgrade::locate(c.loc, shop);
        const QString label = c.loc.protocol + u' ' + c.loc.hostname + u' ' + c.loc.datalocation;
        // An empty expected name marks a refusal, where a part of the message is enough; an
        // accepted location must leave the message empty, since that is how the caller tells the
        // two apart.
        if (c.databaseName.isEmpty()) {
            EXPECT_TRUE(t.message.contains(QString::fromUtf8(c.says)))
                << label.toStdString() << " / " << t.message.toStdString();
        } else {
            EXPECT_EQ(t.message, QString()) << label.toStdString();
            EXPECT_EQ(t.databaseName, c.databaseName) << label.toStdString();
            EXPECT_EQ(t.file, file) << label.toStdString();
        }
    }
}

TEST_F(UpgradeTargetTest, AMissingSettingsFileIsReportedAndAWrittenOneNamesTheFile) {
    const QString ini = home() + QStringLiteral("/User.ini");
    EXPECT_TRUE(upgrade::locateFromIni(ini, QStringLiteral("SHOP1"))
                    .message.contains(QStringLiteral("User.ini")));

    writeFile(QStringLiteral("User.ini"),
              QByteArray("[User]\r\nProtocol=1\r\nHostname=\r\nDatalocation=") +
                  QByteArray(userini::kDefaultDatalocation) + "\r\n");
    const upgrade::Target t = upgrade::locateFromIni(ini, QStringLiteral("SHOP1"));
    EXPECT_EQ(t.message, QString());
    EXPECT_EQ(t.file, dataFile());
}

TEST(UpgradedTest, ANewFileCountsAsUpgradedAFileOfTheOlderSchemaDoesNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString older = dir.path() + QStringLiteral("/older.idb");
    {
        const dataaccount::Account a = dataaccount::accountFor(older);
        db::Database::create(older, a.user, a.password);
        db::Database d;
        d.databaseName = older;
        dataaccount::apply(d);
        d.connect();
        const QList<upgrade::SchemaStep> steps = upgrade::schemaSteps();
        // Running the single step named by kOlderSchema on an empty database gives the older
        // schema with none of the later steps applied. The inner block ends the connection's life
        // before the loop opens the file again.
        upgrade::runStep(d, *upgrade::findStep(steps, QLatin1String(upgrade::kOlderSchema)));
    }
    const struct {
        QString file;
        bool upgraded;
    } cases[] = {{older, false}, {testsupport::templateDataFile(), true}};
    for (const auto& c : cases) {
        db::Database d;
        d.databaseName = c.file;
        dataaccount::apply(d);
        d.connect();
        EXPECT_EQ(upgrade::isUpgraded(d), c.upgraded) << c.file.toStdString();
    }
}

}  // namespace
