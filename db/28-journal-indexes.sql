/*
  Main data file, a step of its own: the index of the money journals.

  The collection, payment and discount journals list the money rows of one kind over a period in
  the order of their date and number. The date index (sugum_date) reads every kind's rows of the
  period and leaves the other seven kinds to be filtered out; with the kind first and the number
  last, Firebird reads one range of the kind's rows only, already in the list's order.

  The upgrade of an older data file makes the same index.
*/

CREATE INDEX SUGUM_KIND_DATE_NO ON SUGUM (SU_GBCODE_FIRST, SU_DATE, SU_NO);
