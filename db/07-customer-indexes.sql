/*
  Main data file, step 7: lookups of the rows that name a customer.

  A new or changed customer code is checked against the stored codes inside the save; deleting a customer
  counts and removes or re-points its estimates and purchase orders. Deal headers, goods lines and
  settlement rows have their customer indexes already (02-schema70.sql). The code stays without a unique
  constraint: stored files may already hold the same code twice.
*/

CREATE INDEX customer_idx4 ON customer (cu_code);
CREATE INDEX estimate_idx3 ON estimate (es_cu_no);
CREATE INDEX balju_idx3 ON balju (ba_cu_no);

COMMIT;
