#pragma once
// The selectivity the optimiser plans with. Firebird computes an index's statistics when the
// index is made and never again by itself: a data file that grew from an empty one plans every
// query as if its tables were empty, and after a large deletion or import the figures no longer
// describe the rows.

class Tdbmdl_f;

namespace db {
class Database;
}

namespace datafile {

// Recomputes the statistics of every index of the main data file, in one write. Throws
// db::DbError.
void recomputeIndexStatistics(Tdbmdl_f* dm);

// The same on any connection to a main data file, in a transaction of its own that it commits:
// for the companion programs, which hold no data module (a file just upgraded or restored).
// Returns the number of indexes. Throws db::DbError.
int recomputeIndexStatistics(db::Database& database);

// The same, for the work after which it pays (a data deletion, an import of many rows): a
// failure only leaves the old figures, so it is not reported. False when it failed.
bool refreshIndexStatistics(Tdbmdl_f* dm);

// The number of imported rows from which an import refreshes the statistics.
inline constexpr int kStatisticsAfterRows = 1000;

}  // namespace datafile
