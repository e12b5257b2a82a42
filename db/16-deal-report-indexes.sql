/*
  Main data file, a step of its own: the index of the monthly totals.

  The monthly customer totals and the year total of both monthly windows read the deal headers of one
  kind within one year. The headers have an index on the date alone, which makes Firebird read every
  kind of the year and drop all but one; with the kind before the date the year of one kind is a range
  of the index. The goods lines have the same index already (maechul_gb_date).

  The upgrade of an older data file makes the same index.
*/

CREATE INDEX MAECHUL_SUM_REP_KIND_DATE ON MAECHUL_SUM (CS_GBCODE_FIRST, CS_DATE);
