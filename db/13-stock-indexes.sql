/*
  Main data file, a step of its own: the indexes of the stock and balance status windows and the
  daily work report.

  The stock status reads each product's adjustments up to a date, and the adjustment list reads the
  adjustments of a period: the product number with the date beside it, and the date alone. The
  balance windows and the daily work report sum the money rows of a period or after a date over every
  book, and the paper invoices, estimates and orders of a period: an index on each date makes those a
  range rather than the whole table.

  The upgrade of an older data file makes the same indexes.
*/

CREATE INDEX PRODUCT_EDIT_PR_DATE ON PRODUCT_EDIT (PE_PR_NO, PE_DATE);
CREATE INDEX PRODUCT_EDIT_DATE ON PRODUCT_EDIT (PE_DATE);
CREATE INDEX SUGUM_DATE ON SUGUM (SU_DATE);
CREATE INDEX TEX_DATE ON TEX (TE_DATE);
CREATE INDEX BIL_DATE ON BIL (BI_DATE);
CREATE INDEX ESTIMATE_DATE ON ESTIMATE (ES_DATE);
CREATE INDEX BALJU_DATE ON BALJU (BA_DATE);
