/*
 * Prepares a companion's work as administrator: the quoted command that starts it, and whether a
 * connection skips the file's database triggers.
 */
#include "companions/AdminCommand.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "common/data/DataAccount.h"
#include "common/program/UserIni.h"
#include "platform/db/Database.h"

namespace companions {

QString shellWord(const QString& word) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./=:+-]+$"));
    if (plain.match(word).hasMatch()) return word;
    QString q = word;
    // A single quote cannot stand inside single quotes: it's becomes 'it'\''s'.
    q.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + q + u'\'';
}

QString asAdministrator() {
    return QStringLiteral("env %1 %2")
        .arg(shellWord(QStringLiteral("QUORVAN_HOME=") + userini::home()),
             shellWord(QCoreApplication::applicationFilePath()));
}

void withoutFileTriggers(db::Database& database) {
    // Needs databaseName and userName set beforehand; a name without a host sets the flag whatever
    // the user.
    database.noDatabaseTriggers =
        !dataaccount::hasHost(database.databaseName) ||
        database.userName.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0;
}

}  // namespace companions
