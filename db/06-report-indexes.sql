/*
  Main data file, a step of its own: the indexes of the deal line reports.

  Every deal line report reads the goods lines of one subject (product, customer or employee) within a
  period, or every line of a period. The single-column indexes on the subject numbers make Firebird read
  all of a subject's lines of every year and drop those outside the period; with the date beside the
  number the period is a range of the index. The period alone is an index of its own.

  The upgrade of an older data file makes the same indexes.
*/

CREATE INDEX MAECHUL_REP_PR_DATE ON MAECHUL (CH_PR_NO, CH_DATE);
CREATE INDEX MAECHUL_REP_CU_DATE ON MAECHUL (CH_CU_NO, CH_DATE);
CREATE INDEX MAECHUL_REP_DA_DATE ON MAECHUL (CH_DA_NO, CH_DATE);
CREATE INDEX MAECHUL_REP_DATE ON MAECHUL (CH_DATE);
