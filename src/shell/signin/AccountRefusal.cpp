#include "shell/signin/AccountRefusal.h"

#include <ibase.h>

#include <algorithm>

#include "common/data/DataAccount.h"
#include "platform/os/IniFile.h"

namespace signin {

QString connectionCause(const db::DbError& e, const QString& databaseName, const QString& iniPath) {
    const QString sentence = e.koreanSentence();
    const auto& codes = e.gdsCodes();
    if (!dataaccount::hasHost(databaseName) ||
        std::find(codes.begin(), codes.end(), isc_login) == codes.end())
        return sentence;
    const bool hasAccount = !os::IniFile(iniPath)
                                 .value(QStringLiteral("User"), QStringLiteral("DbUser"))
                                 .trimmed()
                                 .isEmpty();
    const QString advice =
        hasAccount
            ? QStringLiteral(
                  "데이터 서버가 이 컴퓨터의 계정(User.ini [User]의 DbUser, DbPassword)을 "
                  "거부했습니다. 서버 컴퓨터의 User.ini [User]에 있는 DbUser= 줄과 DbPassword= "
                  "줄과 같은지 확인하고, 다르면 그 두 줄을 이 컴퓨터의 User.ini [User]에 그대로 "
                  "옮겨 적은 뒤 다시 시작하십시오.")
            : QStringLiteral(
                  "데이터 서버가 이 컴퓨터의 접속을 거부했습니다. 이 컴퓨터의 User.ini에는 가게의 "
                  "데이터베이스 계정이 없습니다. 서버 컴퓨터의 User.ini [User]에 있는 DbUser= "
                  "줄과 DbPassword= 줄을 이 컴퓨터의 User.ini [User]에 그대로 옮겨 적은 뒤 다시 "
                  "시작하십시오.\n(User.ini: %1)")
                  .arg(iniPath);
    // The refusal is the cause: the general sentence ("try again later") would only send the
    // clerk to try again what cannot succeed.
    return advice;
}

}  // namespace signin
