/*
  Main data file, step 11: finding a deal again as a whole.

  The deal form opens a saved deal by its group key (cs_maech), which names the two or three headers
  saved together; without an index each opening reads every header of the file.
*/

CREATE INDEX maechul_sum_maech ON maechul_sum (cs_maech);

COMMIT;
