/*
  Main data file, step 5: lookups of the rows that name an employee.

  An employee is read, updated and deleted by his number. Deleting or merging him re-points every estimate,
  purchase order and customer that names him; deal headers, goods lines and settlement rows have their
  indexes already (02-schema70.sql).
*/

CREATE INDEX damdang_idx1 ON damdang (da_no);
CREATE INDEX estimate_idx2 ON estimate (es_da_no);
CREATE INDEX balju_idx2 ON balju (ba_da_no);
CREATE INDEX customer_idx3 ON customer (cu_da_no);

COMMIT;
