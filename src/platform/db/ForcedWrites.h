#pragma once
// Whether the engine writes each page of a database through to the disk at once ("forced
// writes"), a setting kept in the file's header. Off is for work on a file that is thrown away
// when it fails, such as a copy being rebuilt: the pages then go through the system's cache, many
// times faster when the same pages are written again and again.

#include <QString>

namespace db {

// Attaches to the database with the setting, which the attachment writes into the header, and
// detaches, without running the file's own database triggers. Nothing else may be attached
// meanwhile for the setting to be certain. Throws DbError.
void setForcedWrites(const QString& databaseName, const QString& user, const QString& password,
                     bool on);

}  // namespace db
