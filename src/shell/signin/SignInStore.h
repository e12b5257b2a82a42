#pragma once
// What the sign-in reads and writes of the employee table, apart from the dialog: the rows of an
// identifier, whether there is any user yet, and a new user's row.

#include <QList>
#include <QString>
#include <QStringView>

class Tdbmdl_f;

namespace signin {

// What the user's damdang row says, as the session applies it.
struct UserRow {
    int da_no = 0;
    QString da_code, da_name, da_bimil, da_type, da_permission;
    QString da_deal, da_acount, da_estimate, da_management, da_report, da_edit, da_ins, da_view;
};

// Every row under the identifier (more than one is a fault of the data the sign-in reports).
QList<UserRow> usersWithCode(Tdbmdl_f* dm, const QString& code);

// True when the employee table holds no row: the first identifier becomes the administrator.
bool noUserYet(Tdbmdl_f* dm);

// The password the employee form gives every new employee. Everybody knows it, so whoever signs
// in with it chooses a password of his own before the main window opens.
inline constexpr QStringView kNewEmployeePassword = u"7391";

// A new user with the typed identifier and password (kept as its digest), in a write of its
// own: the administrator with every right, or a user waiting for approval with the rights of a
// new entry.
void insertUser(Tdbmdl_f* dm, const QString& code, const QString& password, bool administrator);

// A data file made before passwords were kept as digests holds 30 characters of a password, too
// few for a digest: its column is widened here, once, before any digest is written to it. False
// when the column could not be widened (the passwords it holds then stay as they are).
bool ensurePasswordRoom(Tdbmdl_f* dm);
inline constexpr int kPasswordColumnChars = 128;

// Replaces the password of the user da_no by the digest of password, in a write of its own.
void setPassword(Tdbmdl_f* dm, int daNo, const QString& password);

}  // namespace signin
