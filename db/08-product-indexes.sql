/*
  Main data file, step 8: lookups of the rows that name a product.

  The previous price and the history of one product (and customer) on one side are read newest
  first, by date and then by line number: one descending index serves the filter and the order, so
  the first row is read without sorting the product's lines; the same holds for the twenty latest
  lines of a product, of a customer, and of a side. Deleting or merging a product re-points
  its estimate and purchase-order lines.
*/

CREATE DESCENDING INDEX maechul_pr_cu_date ON maechul (ch_pr_no, ch_cu_no, ch_gbcode_first, ch_date, ch_no);
CREATE DESCENDING INDEX maechul_pr_date ON maechul (ch_pr_no, ch_gbcode_first, ch_date, ch_no);
CREATE DESCENDING INDEX maechul_cu_date ON maechul (ch_cu_no, ch_gbcode_first, ch_date, ch_no);
CREATE DESCENDING INDEX maechul_gb_date ON maechul (ch_gbcode_first, ch_date, ch_no);
CREATE INDEX es_detail_idx2 ON es_detail (ed_pr_no);
CREATE INDEX ba_detail_idx2 ON ba_detail (bad_pr_no);

COMMIT;
