/*
  Main data file, a step of its own: the indexes of the deal line reports.

  Every deal line report reads the goods lines of one subject (product, customer or employee) within a
  period, or every line of a period. The single-column indexes on the subject numbers make Firebird read
  all of a subject's lines of every year and drop those outside the period; with the date beside the
  number the period is a range of the index. The period alone has an index that also carries the order
  of the all-lines report (date, customer code, product code), so its year is read in that order rather
  than sorted in full records. The reports that show the product group join it by its number on every
  line; without an index that reads the whole group table once per line.

  The upgrade of an older data file makes the same indexes.
*/

CREATE INDEX MAECHUL_REP_PR_DATE ON MAECHUL (CH_PR_NO, CH_DATE);
CREATE INDEX MAECHUL_REP_CU_DATE ON MAECHUL (CH_CU_NO, CH_DATE);
CREATE INDEX MAECHUL_REP_DA_DATE ON MAECHUL (CH_DA_NO, CH_DATE);
CREATE INDEX MAECHUL_REP_DATE ON MAECHUL (CH_DATE, CH_CUCODE, CH_PR_CODE);
CREATE INDEX PR_BUNRYU_REP_NO ON PR_BUNRYU (PB_NO);
