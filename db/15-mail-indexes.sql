/*
  Main data file, a step of its own: the index of the customer extraction of the mailing list.

  "No sale since", "no collection since" and "no deal since" ask for every customer whether one of its
  deal headers lies after a date. With the date beside the customer number that is a short range of the
  index for each customer, not every header the customer ever had.

  The upgrade of an older data file makes the same index.
*/

CREATE INDEX MAECHUL_SUM_CU_DATE ON MAECHUL_SUM (CS_CU_NO, CS_DATE);
