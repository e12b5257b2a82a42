// What 위치 저장 and the sign-in say when a data server refuses this computer's account: the
// refusal and what to copy from the server computer, never the general "try again later" sentence
// before it (trying again cannot succeed); any other failure keeps the error's own sentence.

#include <gtest/gtest.h>
#include <ibase.h>

#include <QTemporaryDir>

#include "platform/db/DbError.h"
#include "platform/os/IniFile.h"
#include "shell/signin/AccountRefusal.h"

namespace {

TEST(AccountRefusalTest, ARefusedAccountIsToldByItsCauseAlone) {
    QTemporaryDir dir;
    const QString ini = dir.path() + QStringLiteral("/User.ini");
    const QString served = QStringLiteral("server/3050:quorvan");
    const QString general = db::DbError::koreanSentence(db::DbError::Kind::Other);
    const db::DbError refused(QStringLiteral("Your user name and password are not defined"),
                              std::vector<long>{isc_login});
    const struct {
        const char* what;
        bool account;  // User.ini names an account
        const char* starts;
    } cases[] = {
        {"no account in User.ini", false, "데이터 서버가 이 컴퓨터의 접속을 거부했습니다."},
        {"an account the server refused", true, "데이터 서버가 이 컴퓨터의 계정"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        os::IniFile file(ini);
        file.setValue(QStringLiteral("User"), QStringLiteral("DbUser"),
                      c.account ? QStringLiteral("QVCLERK") : QString());
        file.save();
        const QString said = signin::connectionCause(refused, served, ini);
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.starts))) << said.toStdString();
        EXPECT_FALSE(said.contains(general)) << said.toStdString();
    }
    // Anything else, and a file this computer opens itself, keep the error's own sentence.
    const db::DbError lost(QStringLiteral("connection lost"), std::vector<long>{isc_network_error});
    EXPECT_EQ(signin::connectionCause(lost, served, ini), lost.koreanSentence());
    EXPECT_EQ(signin::connectionCause(refused, QStringLiteral("/data/quorvan.idb"), ini),
              refused.koreanSentence());
}

}  // namespace
