#pragma once
// The selectivity the optimiser plans with. Firebird computes an index's statistics when the
// index is made and never again by itself: a data file that grew from an empty one plans every
// query as if its tables were empty, and after a large deletion or import the figures no longer
// describe the rows.

class Tdbmdl_f;

namespace datafile {

// Recomputes the statistics of every index of the main data file, in one write. Throws
// db::DbError.
void recomputeIndexStatistics(Tdbmdl_f* dm);

// The same, for the work after which it pays (a data deletion, an import of many rows): a
// failure only leaves the old figures, so it is not reported. False when it failed.
bool refreshIndexStatistics(Tdbmdl_f* dm);

// The number of imported rows from which an import refreshes the statistics.
inline constexpr int kStatisticsAfterRows = 1000;

}  // namespace datafile
