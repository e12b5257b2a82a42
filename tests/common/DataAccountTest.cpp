/*
 * Checks which account a data file name is opened with. A name that starts with a host takes the
 * account written in User.ini, if there is one; a path on this computer keeps the default account
 * either way.
 */
#include <gtest/gtest.h>

#include "common/data/DataAccount.h"
#include "common/program/UserIni.h"
#include "platform/os/IniFile.h"
#include "support/TestData.h"

namespace {

class DataAccountTest : public testsupport::HomeTest {};

TEST_F(DataAccountTest, ServersTakeTheShopsAccountFilesOnThisComputerTheDefault) {
    // A colon alone does not make a server: in "c:\..." it follows a drive letter, while
    // "SERVER:c:\..." has a host before the drive.
    const struct {
        const char* name;
        bool server;
    } names[] = {
        {"c:\\Quorvan\\data\\quorvan_data.idb", false},
        {"/home/shop/Quorvan/data/quorvan_data.idb", false},
        {"quorvan_data.idb", false},
        {"SERVER:c:\\Quorvan\\data\\quorvan_data.idb", true},
        {"192.168.0.10:/srv/quorvan_data.idb", true},
        {"127.0.0.1/3050:/srv/quorvan_data.idb", true},
        {"\\\\SERVER\\c:\\Quorvan\\data\\quorvan_data.idb", true},
    };
    // The round without an account has to come first, because the User.ini written in the second
    // stays in the home folder.
    for (int withAccount = 0; withAccount < 2; ++withAccount) {
        if (withAccount) {
            os::IniFile ini(userini::iniPath());
            ini.setValue(QStringLiteral("User"), QStringLiteral("DbUser"), QStringLiteral("SHOP"));
            ini.setValue(QStringLiteral("User"), QStringLiteral("DbPassword"),
                         QStringLiteral("s3cret"));
            // accountFor is given only the file name, so the values must be on disk before it is
            // called.
            ini.save();
        }
        for (const auto& n : names) {
            SCOPED_TRACE(n.name);
            const dataaccount::Account a = dataaccount::accountFor(QString::fromUtf8(n.name));
            const bool shops = withAccount && n.server;
            EXPECT_EQ(a.user, shops ? QStringLiteral("SHOP") : QStringLiteral("SYSDBA"));
            EXPECT_EQ(a.password, shops ? QStringLiteral("s3cret") : QStringLiteral("bluegrass"));
        }
    }
}

}  // namespace
