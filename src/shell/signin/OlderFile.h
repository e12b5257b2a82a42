#pragma once
// A data file of the schema before 7.0, met at the sign-in: the program reads none of its tables
// as they are, and only the upgrade program turns it into a file of this schema. Said as that,
// rather than as the first column the sign-in misses.

#include <QString>
#include <QStringList>

class Tdbmdl_f;

namespace signin {

// True when the file the data module is attached to is of the older schema: its employee table
// has no approval column (da_permission), which 7.0 added. Throws db::DbError.
bool olderSchema(Tdbmdl_f* dm);

// What the sign-in's failure window says then: the cause, and what to do, step by step.
QString olderSchemaCause();
QStringList olderSchemaChecks();

}  // namespace signin
