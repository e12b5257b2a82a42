#pragma once
// What an administrator runs to start this companion program for the user running it now: the
// program as root, told this user's installation folder ("env QUORVAN_HOME=/home/clerk/Quorvan
// /usr/bin/QuorvanBackup"), so that it works on his settings (User.ini) rather than root's own,
// and the files it makes there stay his (os::takeFolderOwner). Put after "sudo".

#include <QString>

namespace db {
class Database;
}

namespace companions {

QString asAdministrator();

// A word as a command line shows it, for the shell to take back whole: as it is where it holds
// only letters, digits and _ . / = : + -, else in single quotes.
QString shellWord(const QString& word);

// A data file a user controls, opened by a companion as its administrator (and as root, where
// the refusal's advice was followed): opened without the file's own database triggers, which
// would otherwise run as whoever opens it. Asked for where the engine grants it: the embedded
// engine's and the server's administrator (the account set on database before); another account
// would be refused the connection, and runs as itself anyway.
void withoutFileTriggers(db::Database& database);

}  // namespace companions
