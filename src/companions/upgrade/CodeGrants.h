#pragma once
// The rights the db/ scripts give the file's own code (a trigger that draws from a counter, a
// procedure that ends an attachment). The engine keeps them with the code: a trigger dropped and
// made again, as the upgrade and the restore make the schema's code again, has none, and every
// insert that fires it is refused to the shop's account (which holds no right on that counter
// itself). So they are given again wherever the code is made again.

#include <QList>

namespace db {
class Database;
}

namespace upgrade {

struct SchemaStep;

// Runs every statement of steps that grants a right to a trigger, procedure, function or package
// the file holds; one the file does not hold (its step not run) is passed over. Returns how many
// ran. Throws db::DbError.
int grantToCode(db::Database& database, const QList<SchemaStep>& steps);

}  // namespace upgrade
