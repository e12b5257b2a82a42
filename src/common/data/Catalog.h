#pragma once
// What the data file's catalog holds: the later db/ steps are found by an object they made, so
// that a file made before a step keeps working the way it did.

namespace db {
class Transaction;
}

namespace datafile {

// Whether the file holds the table (or view) / the stored procedure of that name, as the catalog
// spells it ("PRODUCT_YEAR").
bool holdsTable(db::Transaction& tr, const char* name);
bool holdsProcedure(db::Transaction& tr, const char* name);

}  // namespace datafile
