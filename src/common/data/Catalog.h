#pragma once
// What the data file's catalog holds: the later db/ steps are found by an object they made, so
// that a file made before a step keeps working the way it did.

#include <QString>

namespace db {
class Transaction;
}

namespace datafile {

// The kinds of named objects a step can make.
enum class CatalogObject { Relation, Index, Generator, Trigger, Function, Procedure };

// Whether the file holds the object of that kind and name, as the catalog spells it
// ("PRODUCT_YEAR"). The name is bound, not written into the statement.
bool holds(db::Transaction& tr, CatalogObject kind, const QString& name);

// The same for a table (or view) and a stored procedure.
bool holdsTable(db::Transaction& tr, const char* name);
bool holdsProcedure(db::Transaction& tr, const char* name);

}  // namespace datafile
