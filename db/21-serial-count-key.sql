/*
  Main data file, a step of its own: one counter row per month of invoices.

  Every invoice of a month, tax or exempt, paper or electronic, takes its issue number from the
  month's row of serial_count. The saves lock that row (or insert it) before they take a number,
  so that two users never give out the same one; a second row for the month would let each of
  them lock a row of its own. A unique key on the volume makes a second insert for the month fail
  whatever the inserting save saw.

  An older file may already hold two rows of one month, written by two saves at the same moment.
  The row with the higher number is kept (numbers are four digits, so text order is number
  order; a row without a number goes first), and the key is made on what remains. The upgrade of
  an older data file runs the same step.
*/

DELETE FROM SERIAL_COUNT a
 WHERE EXISTS (SELECT 1 FROM SERIAL_COUNT b
                WHERE b.SC_BUN1 = a.SC_BUN1
                  AND (b.SC_BUN2 > a.SC_BUN2
                       OR (a.SC_BUN2 IS NULL AND b.SC_BUN2 IS NOT NULL)
                       OR (b.SC_BUN2 IS NOT DISTINCT FROM a.SC_BUN2
                           AND b.RDB$DB_KEY > a.RDB$DB_KEY)));

CREATE UNIQUE INDEX SERIAL_COUNT_MONTH_KEY ON SERIAL_COUNT (SC_BUN1);
