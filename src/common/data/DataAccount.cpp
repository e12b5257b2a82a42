/*
 * Picks the sign-in account from the form of the database name alone and writes it into the
 * Database, so databaseName must be set before apply() runs.
 */
#include "common/data/DataAccount.h"

#include <QRegularExpression>

#include "common/program/UserIni.h"
#include "platform/db/Database.h"
#include "platform/os/IniFile.h"

namespace dataaccount {

bool hasHost(const QString& name) {
    if (name.startsWith(QStringLiteral("\\\\"))) return true;
    // At least two characters must precede the colon: "c:\x" has one and stays local, while
    // "srv/3050:x" matches with "/3050" as the optional digits.
    static const QRegularExpression hostPrefix(QStringLiteral("^[^:\\\\/]{2,}(/\\d+)?:"));
    return hostPrefix.match(name).hasMatch();
}

Account defaultAccount() {
    return {QStringLiteral("SYSDBA"), QStringLiteral("bluegrass")};
}

Account accountFor(const QString& databaseName) {
    if (!hasHost(databaseName)) return defaultAccount();
    const os::IniFile ini(userini::iniPath());
    const QString user = ini.value(QStringLiteral("User"), QStringLiteral("DbUser")).trimmed();
    // A blank DbUser drops the whole pair, so a DbPassword given alone is ignored.
    if (user.isEmpty()) return defaultAccount();
    return {user, ini.value(QStringLiteral("User"), QStringLiteral("DbPassword"))};
}

void apply(db::Database& database) {
    const Account a = accountFor(database.databaseName);
    database.userName = a.user;
    database.password = a.password;
}

void applyDefault(db::Database& database) {
    const Account a = defaultAccount();
    database.userName = a.user;
    database.password = a.password;
}

}  // namespace dataaccount
