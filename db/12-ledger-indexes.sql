/*
  Main data file, step 12: the indexes of the customer ledger.

  The ledger reads one customer's deal headers from the start of its period on. With the customer's
  number alone Firebird reads every header of every year of the customer and drops those before the
  start; with the date beside the number a month's ledger reads that month on only.

  Deleting a header that belongs to a group of two empties the group key on the other header and on
  every goods line and money row that carries it; without an index on the key each of those
  statements reads the whole table (the headers' key has its index from the deal form's step).

  The upgrade of an older data file makes the same indexes.
*/

CREATE INDEX MAECHUL_SUM_CU_DATE ON MAECHUL_SUM (CS_CU_NO, CS_DATE, CS_NO);
CREATE INDEX MAECHUL_MAECH ON MAECHUL (CH_MAECH);
CREATE INDEX SUGUM_MAECH ON SUGUM (SU_MAECH);

COMMIT;
