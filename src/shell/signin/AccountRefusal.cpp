/*
 * Chooses the message shown when the database cannot be opened. One function replaces the general
 * sentence with account advice when a server refuses the login; the other recognises a local data
 * file that is already in use and returns an empty text in other cases.
 */
#include "shell/signin/AccountRefusal.h"

#include <ibase.h>

#include <algorithm>

#include "common/data/DataAccount.h"
#include "platform/os/IniFile.h"

namespace signin {

QString connectionCause(const db::DbError& e, const QString& databaseName, const QString& iniPath) {
    const QString sentence = e.koreanSentence();
    const auto& codes = e.gdsCodes();
    // Both conditions are needed: the database name has a host and isc_login is among the error
    // codes. Otherwise the error's own sentence is returned.
    if (!dataaccount::hasHost(databaseName) ||
        std::find(codes.begin(), codes.end(), isc_login) == codes.end())
        return sentence;
    // Only DbUser is tested; a missing or blank value counts as no account and selects the advice
    // that also names the ini path.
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

QString openInAnotherProgram(const db::DbError& e, const QString& databaseName) {
    // With a host in the name, the file is not on this computer's own path, so this advice would
    // not fit.
    if (e.kind() != db::DbError::Kind::InUse || dataaccount::hasHost(databaseName)) return {};
    return QStringLiteral(
        "데이터 파일이 이 컴퓨터에서 실행 중인 다른 쿼르반에 열려 있습니다. 한 컴퓨터에서는 "
        "쿼르반을 하나만 실행할 수 있습니다. 작업 표시줄에서 이미 실행 중인 쿼르반을 찾아 "
        "사용하거나, 그 쿼르반을 종료한 뒤 다시 시작하십시오.");
}

}  // namespace signin
