#pragma once
// A file that takes the place of another (a restored data file, an upgrade's working copy, which
// a server running as its own user must open) takes that file's owner, group and mode: the
// server reaches the data file through them, and a file left with its maker's group would lock
// every other computer out. Root gives all three; another user gives his own file a group he
// belongs to, and its mode, but never another owner. Where not all three can be given the caller
// changes nothing and says why, with what an administrator runs.

#include <sys/types.h>

#include <QString>

namespace os {

struct FileAccess {
    bool done = false;  // the file now has the owner, group and mode of the model
    // What the model has.
    uid_t uid = 0;
    gid_t gid = 0;
    unsigned mode = 0;
    // What could not be given (all false when done, or when the files could not be looked at).
    bool owner = false, group = false, modeBits = false;
    bool missing = false;  // the file or the model could not be opened or looked at
};

// Gives file the owner, group and mode of model. Works on the opened file, never through a link.
FileAccess giveAccessOf(const QString& file, const QString& model);

// What giveAccessOf would give a file of this process's own in model's place, told before any
// such file is made (a restore's copy takes minutes on a large file): nothing is changed.
FileAccess accessGivable(const QString& model);

// The Korean lines for an access not done: what could not be given to what (fileWhat, e.g.
// "복원한 데이터 파일"), why, and the command an administrator runs so that the next try gives it.
// program: what follows "sudo" to start this program as the administrator where another owner is
// needed, for the user running it now (his installation folder with it: see takeFolderOwner).
QString accessRefusal(const FileAccess& a, const QString& fileWhat, const QString& program);

// Run as root for another user (the administrator starts a companion with that user's
// installation folder), a file or folder this process made there takes the owner and group of
// the folder it lies in, so that the user's files stay his. Never through a link; nothing to do
// for any other user. False where the owner could not be given.
bool takeFolderOwner(const QString& path);

// The names of a user and of a group, their number where the system knows no name.
QString userName(uid_t uid);
QString groupName(gid_t gid);

}  // namespace os
