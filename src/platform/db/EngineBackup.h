#pragma once
// The engine's own backup and restore of a database of this computer, run by this process's
// embedded engine: the new file holds every object, row, grant and setting of the old one, and
// belongs (as a database) to the account that restored it.

#include <QString>

namespace db {

// Backs up the database file `from` into `backup` without running its own database triggers,
// then restores that backup as the new file `to` (which must not exist), both signed in as
// user. The backup file is left to the caller. Throws DbError with the engine's text.
void backupAndRestore(const QString& from, const QString& backup, const QString& to,
                      const QString& user, const QString& password);

}  // namespace db
