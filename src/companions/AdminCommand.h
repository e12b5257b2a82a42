#pragma once
// What an administrator runs to start this companion program for the user running it now: the
// program as root, told this user's installation folder ("env QUORVAN_HOME=/home/clerk/Quorvan
// /usr/bin/QuorvanBackup"), so that it works on his settings (User.ini) rather than root's own,
// and the files it makes there stay his (os::takeFolderOwner). Put after "sudo".

#include <QString>

namespace companions {

QString asAdministrator();

// A word as a command line shows it, for the shell to take back whole: as it is where it holds
// only letters, digits and _ . / = : + -, else in single quotes.
QString shellWord(const QString& word);

}  // namespace companions
