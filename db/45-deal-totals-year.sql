/*
  Main data file, a step of its own: the deal headers' sums per month and party
  (43-deal-totals.sql) added up per year, so that the amount totals of a period that takes whole
  years read a row per year and party rather than twelve.

    deal_party_year (dy_year, dy_kind, dy_cu_no, dy_cucode, dy_cunick, dy_da_no, dy_dacode,
                     dy_daname, dy_won, dy_count)
        the sums of deal_party_month per dp_month / 100 and the same kind, customer and employee
        as the month rows hold them (NULL kept apart from ''): dp_won and dp_count. Month 0 (the
        headers without a date) belongs to no year: no date range takes it, and it has no row
        here.

  The year rows move with the month rows: deal_party_month_add, which the headers' trigger calls
  for every change of a month's group, adds the same amount and count to the year's row in the
  same transaction. The trigger's switches hold for the years as they do for the months: a writer
  that switched the sums off (QV_MONTH_SUMS_OFF) or below a month (QV_MONTH_SUMS_BELOW) and then
  makes the months anew makes the years anew after them with refill_deal_party_year (NULL for
  every year, or the last month it made anew: the years up to that month's are made from the
  months again, the later years stay as the trigger keeps them).

  As with the months, a group whose headers are gone keeps its row with a count of 0, which a
  reader passes over; two writers that add the first sum of a year at once meet at the unique
  key, and the second adds its amount to the first one's row. A year row is the customer's, whose
  balance row every save locks first.
*/

CREATE TABLE deal_party_year (
  dy_year    INTEGER NOT NULL,
  dy_kind    CHAR(1) NOT NULL,
  dy_cu_no   INTEGER,
  dy_cucode  DOM_CODE,
  dy_cunick  DOM_SANGHO,
  dy_da_no   INTEGER,
  dy_dacode  DOM_CODE,
  dy_daname  DOM_NAME,
  dy_won     DOUBLE PRECISION DEFAULT 0 NOT NULL,
  dy_count   INTEGER DEFAULT 0 NOT NULL
);

COMMIT;

SET TERM ^ ;

/* as in 43-deal-totals.sql, and the same amount and count onto the year's row, in the procedure
   itself: a call of a procedure of its own per header would cost the save more */
CREATE OR ALTER PROCEDURE deal_party_month_add (mon INTEGER, kind CHAR(1), cu_no INTEGER,
                                                cucode DOM_CODE, cunick DOM_SANGHO,
                                                da_no INTEGER, dacode DOM_CODE, daname DOM_NAME,
                                                won DOUBLE PRECISION, cnt INTEGER)
AS
DECLARE VARIABLE yr INTEGER;
BEGIN
  IF (won = 0 AND cnt = 0) THEN EXIT;
  UPDATE deal_party_month SET dp_won = dp_won + :won, dp_count = dp_count + :cnt
   WHERE dp_month = :mon AND dp_cu_no IS NOT DISTINCT FROM :cu_no AND dp_kind = :kind
     AND dp_cucode IS NOT DISTINCT FROM :cucode AND dp_cunick IS NOT DISTINCT FROM :cunick
     AND dp_da_no IS NOT DISTINCT FROM :da_no AND dp_dacode IS NOT DISTINCT FROM :dacode
     AND dp_daname IS NOT DISTINCT FROM :daname;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    INSERT INTO deal_party_month (dp_month, dp_kind, dp_cu_no, dp_cucode, dp_cunick, dp_da_no,
                                  dp_dacode, dp_daname, dp_won, dp_count)
    VALUES (:mon, :kind, :cu_no, :cucode, :cunick, :da_no, :dacode, :daname, :won, :cnt);
    WHEN GDSCODE unique_key_violation, GDSCODE no_dup DO
      UPDATE deal_party_month SET dp_won = dp_won + :won, dp_count = dp_count + :cnt
       WHERE dp_month = :mon AND dp_cu_no IS NOT DISTINCT FROM :cu_no AND dp_kind = :kind
         AND dp_cucode IS NOT DISTINCT FROM :cucode AND dp_cunick IS NOT DISTINCT FROM :cunick
         AND dp_da_no IS NOT DISTINCT FROM :da_no AND dp_dacode IS NOT DISTINCT FROM :dacode
         AND dp_daname IS NOT DISTINCT FROM :daname;
  END
  IF (mon <= 0) THEN EXIT;
  yr = mon / 100;
  UPDATE deal_party_year SET dy_won = dy_won + :won, dy_count = dy_count + :cnt
   WHERE dy_year = :yr AND dy_cu_no IS NOT DISTINCT FROM :cu_no AND dy_kind = :kind
     AND dy_cucode IS NOT DISTINCT FROM :cucode AND dy_cunick IS NOT DISTINCT FROM :cunick
     AND dy_da_no IS NOT DISTINCT FROM :da_no AND dy_dacode IS NOT DISTINCT FROM :dacode
     AND dy_daname IS NOT DISTINCT FROM :daname;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    INSERT INTO deal_party_year (dy_year, dy_kind, dy_cu_no, dy_cucode, dy_cunick, dy_da_no,
                                 dy_dacode, dy_daname, dy_won, dy_count)
    VALUES (:yr, :kind, :cu_no, :cucode, :cunick, :da_no, :dacode, :daname, :won, :cnt);
    WHEN GDSCODE unique_key_violation, GDSCODE no_dup DO
      UPDATE deal_party_year SET dy_won = dy_won + :won, dy_count = dy_count + :cnt
       WHERE dy_year = :yr AND dy_cu_no IS NOT DISTINCT FROM :cu_no AND dy_kind = :kind
         AND dy_cucode IS NOT DISTINCT FROM :cucode AND dy_cunick IS NOT DISTINCT FROM :cunick
         AND dy_da_no IS NOT DISTINCT FROM :da_no AND dy_dacode IS NOT DISTINCT FROM :dacode
         AND dy_daname IS NOT DISTINCT FROM :daname;
  END
END^

/* the years anew from the months: every year (last_month NULL), or the years up to last_month's.
   Groups whose months all came to a count of 0 get no row */
CREATE OR ALTER PROCEDURE refill_deal_party_year (last_month INTEGER)
AS
DECLARE VARIABLE last_year INTEGER;
BEGIN
  IF (last_month IS NULL) THEN
    last_year = 2147483647 / 100;
  ELSE IF (last_month < 1) THEN
    EXIT;
  ELSE
    last_year = last_month / 100;
  DELETE FROM deal_party_year WHERE dy_year <= :last_year;
  INSERT INTO deal_party_year (dy_year, dy_kind, dy_cu_no, dy_cucode, dy_cunick, dy_da_no,
                               dy_dacode, dy_daname, dy_won, dy_count)
  SELECT dp_month / 100, dp_kind, dp_cu_no, dp_cucode, dp_cunick, dp_da_no, dp_dacode,
         dp_daname, SUM(dp_won), SUM(dp_count)
    FROM deal_party_month
   WHERE dp_month BETWEEN 1 AND :last_year * 100 + 99
   GROUP BY 1, 2, 3, 4, 5, 6, 7, 8
  HAVING SUM(dp_count) <> 0 OR SUM(dp_won) <> 0;
END^

SET TERM ; ^

COMMIT;

EXECUTE PROCEDURE refill_deal_party_year(NULL);

COMMIT;

/* built from the filled table: one sort. A reader of whole years takes the year range on the
   key's first segment */
CREATE UNIQUE INDEX deal_party_year_key ON deal_party_year (dy_year, dy_cu_no, dy_kind,
                                                            dy_cucode, dy_cunick, dy_da_no,
                                                            dy_dacode, dy_daname);

COMMIT;
