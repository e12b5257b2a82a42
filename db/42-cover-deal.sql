/*
  Main data file, a step of its own: invoice_cover loses its key by deal (invoice_cover_deal on
  ic_dno), a page more that every invoice's commit wrote and, with forced writes, waited for.

  The ties of a deal are found through what they cover: the deal's goods lines (maechul by
  ch_dno), each line's tie by invoice_cover_item, and the 할인 header's own tie by its number
  negated on the same key. ic_dno stays, written as before, for what a tie found by its invoice
  names.
*/

DROP INDEX invoice_cover_deal;

COMMIT;
