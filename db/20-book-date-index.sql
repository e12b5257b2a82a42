/*
  Main data file, a step of its own: the index of the cash book.

  The cash book lists one book's rows of a period in the order of their date and number. The book
  and date index (sugum_book_date) finds the rows but leaves them to be sorted; with the number as
  its third column the index holds them in the list's order, so Firebird walks one range of it and
  sorts nothing, however many rows the book has in other years.

  The upgrade of an older data file makes the same index.
*/

CREATE INDEX SUGUM_BOOK_DATE_NO ON SUGUM (SU_BO_NO, SU_DATE, SU_NO);
