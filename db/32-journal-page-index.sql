/*
  Main data file, a step of its own: the ascending index of the goods journals.

  The sales, purchase and return journals list the lines of one kind over a period in the order of
  their date and number, a page at a time as the list is scrolled. The kind, date and number index
  of the product reports (maechul_gb_date) is descending: Firebird walks it only last first, so a
  list that shows the first lines first would wait for every line of the period to be read and
  sorted. Walked in this one's order, the first page comes as soon as it is read.

  The upgrade of an older data file makes the same index.
*/

CREATE INDEX MAECHUL_KIND_DATE_NO ON MAECHUL (CH_GBCODE_FIRST, CH_DATE, CH_NO);
