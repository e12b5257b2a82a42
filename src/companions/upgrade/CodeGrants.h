#pragma once
// The rights the db/ scripts give the file's own code (a trigger that draws from a counter, a
// procedure that ends an attachment). The engine keeps them with the code: a trigger dropped and
// made again, as the upgrade and the restore make the schema's code again, has none, and every
// insert that fires it is refused to the shop's account (which holds no right on that counter
// itself). So they are given again wherever the code is made again.

#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace upgrade {

struct SchemaStep;

// Runs every statement of steps that grants a right to a trigger, procedure, function or package
// the file holds; one the file does not hold (its step not run) is passed over. Returns how many
// ran. Throws db::DbError.
int grantToCode(db::Database& database, const QList<SchemaStep>& steps);

// The rights on the file's own objects that neither the db/ scripts nor the server setup give,
// whoever holds them: every right a role holds and every role granted to an account (the
// account uses it by signing in with the role), every right granted by anyone but the
// administrator signed in (which he alone cannot see as his own to take), a grant option held
// by anyone but him (with which the holder gives the right on), and every right an account
// holds on the writers' keys or on the engine's own tables, and every right a piece of code
// holds that the db/ scripts do not give it (code runs with its rights, whoever calls it). Rows of
// the right's words
// ("SELECT WRITER_KEY", "ROLE QV_KEYS", "SELECT CUSTOMER GRANTED BY OTHER", "SELECT CUSTOMER
// WITH GRANT OPTION"), its holder ("QVCLERK", "ROLE QV_KEYS", "PUBLIC") and the statement that
// takes it away, as the administrator signed in. Grants to PUBLIC and of RDB$ADMIN are
// broughtPrivileges' own; the account's rights as the setup grants them (by the administrator,
// without the option) and the schema's grants to its code are kept, and so are the rights the
// engine gives the file's owner (whose file is made the administrator's after this).
QString foreignRightsSql();

}  // namespace upgrade
