#pragma once
// The owner of a data file, as the engine keeps it: the account that made the file (or restored
// it) has every right on it, whatever is granted. A file restored by the stock tools as the
// shop's own account is that account's: served, the account would see and end every attachment,
// the administrator's too, and change the file's structure (a trigger of its own, which the next
// upgrade would run as the administrator). The upgrade and the restore make such a file the
// administrator's before it is served: the engine's own backup and restore, as the
// administrator, writes the same file anew under the administrator's name.

#include <QString>

namespace db {
class Database;
}

namespace upgrade {

// The account that owns the file open on database. Throws db::DbError.
QString fileOwner(db::Database& database);

// Where the file open on database (a file of this computer, opened by its administrator) is
// owned by another account, makes it the administrator's: the connection is closed, the file
// backed up and restored by the engine as the administrator, the new file given the old one's
// owner, group, mode and forced writes and put in its place, and the connection made again.
// Returns the former owner where it did so; empty where the file was the administrator's. On a
// failure the file is as it was and the connection is closed. Throws db::DbError (Korean).
QString makeAdministratorsFile(db::Database& database);

// The folder beside file in which a rewrite of it writes its backup and its new file: made empty
// and its owner's alone (mode 0700), after the folder a killed run left, with what it holds, and
// the files an earlier build left beside file, are removed. Empty where it cannot be made.
QString rewriteFolder(const QString& file);

// What the closing message says of a file made the administrator's, formerly formerOwner's.
QString ownerChangedText(const QString& formerOwner);

}  // namespace upgrade
