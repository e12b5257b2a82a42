/*
  Main data file, a step of its own: the deal headers' amounts added up per month and party, and
  per day, kept by a trigger, so that the amount totals of a period (by date, by customer, by
  employee) read whole months and days from here and only the headers of a partial month.

    deal_party_month (dp_month, dp_kind, dp_cu_no, dp_cucode, dp_cunick, dp_da_no, dp_dacode,
                      dp_daname, dp_won, dp_count)
        per month_of(cs_date) (19-month-sums.sql: 0 for a header without a date), kind
        COALESCE(cs_gbcode_first, ' ') and the customer and employee as the header holds them,
        numbers and copied names, NULL kept apart from '': the sum of maechul_sum.cs_salesum as
        stored (a NULL as 0, nothing rounded) and the number of headers
    deal_day (dd_date, dd_kind, dd_won, dd_count)
        the same per cs_date as the header holds it and kind; a header without a date has no day

  Every header counts, whatever its kind, customer or amount: a window lists a customer whose
  headers of a period are all of a kind it does not add, with zeros. A group whose headers are
  gone keeps its row with a count of 0, which a reader passes over. Texts that differ only in
  trailing blanks are one text to Firebird's comparison, to the windows' group by as to the keys
  here.

  The trigger runs after the month sums' one and follows their switches: a writer that switched
  the month sums off (QV_MONTH_SUMS_OFF) or below a month (QV_MONTH_SUMS_BELOW,
  22-month-sums-until.sql) makes these sums anew with them, refill_deal_totals and
  refill_deal_totals_until(last), which the program runs wherever it runs refill_month_sums and
  refill_month_sums_until. An update that changes nothing the groups hold writes nothing here: the
  invoice batch marks headers one by one. Two writers that add the first sum of a group at once
  meet at the unique key; the second adds its amount to the first one's row. A month row is the
  customer's, whose balance row every save locks first; a day row is shared by every save of that
  date and kind, and a save that meets another clerk's there is tried again as any lock conflict.

  refill_deal_totals takes the parts of the month sums' fill (QV_REFILL_TABLE 'C' with
  QV_REFILL_FROM and QV_REFILL_BELOW over the customer numbers, the part without QV_REFILL_FROM
  also taking the headers of no customer), and 'D' for the days; unset, both tables whole.
*/

CREATE TABLE deal_party_month (
  dp_month   INTEGER NOT NULL,
  dp_kind    CHAR(1) NOT NULL,
  dp_cu_no   INTEGER,
  dp_cucode  DOM_CODE,
  dp_cunick  DOM_SANGHO,
  dp_da_no   INTEGER,
  dp_dacode  DOM_CODE,
  dp_daname  DOM_NAME,
  dp_won     DOUBLE PRECISION DEFAULT 0 NOT NULL,
  dp_count   INTEGER DEFAULT 0 NOT NULL
);

CREATE TABLE deal_day (
  dd_date   DOM_DATE NOT NULL,
  dd_kind   CHAR(1) NOT NULL,
  dd_won    DOUBLE PRECISION DEFAULT 0 NOT NULL,
  dd_count  INTEGER DEFAULT 0 NOT NULL
);

COMMIT;

SET TERM ^ ;

/* ---- adding to one group. A second writer that inserted the same row first is met by the
   unique key, and the amount goes onto its row ---- */

CREATE OR ALTER PROCEDURE deal_party_month_add (mon INTEGER, kind CHAR(1), cu_no INTEGER,
                                                cucode DOM_CODE, cunick DOM_SANGHO,
                                                da_no INTEGER, dacode DOM_CODE, daname DOM_NAME,
                                                won DOUBLE PRECISION, cnt INTEGER)
AS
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
END^

CREATE OR ALTER PROCEDURE deal_day_add (d DOM_DATE, kind CHAR(1), won DOUBLE PRECISION,
                                        cnt INTEGER)
AS
BEGIN
  IF (d IS NULL OR (won = 0 AND cnt = 0)) THEN EXIT;
  UPDATE deal_day SET dd_won = dd_won + :won, dd_count = dd_count + :cnt
   WHERE dd_date = :d AND dd_kind = :kind;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    INSERT INTO deal_day (dd_date, dd_kind, dd_won, dd_count) VALUES (:d, :kind, :won, :cnt);
    WHEN GDSCODE unique_key_violation, GDSCODE no_dup DO
      UPDATE deal_day SET dd_won = dd_won + :won, dd_count = dd_count + :cnt
       WHERE dd_date = :d AND dd_kind = :kind;
  END
END^

/* ---- a side of a change dated in a month the writer took over (QV_MONTH_SUMS_BELOW, the
   'yyyy-mm' after its last month) is left to it: a date text of a month from 1 up to that last
   one, told as 22-month-sums-until.sql tells it. Asked only while a writer has set below ---- */

CREATE OR ALTER FUNCTION left_to_writer (d CHAR(10), below VARCHAR(7))
RETURNS BOOLEAN
DETERMINISTIC
AS
BEGIN
  RETURN (d < below AND d >= '0000-01' AND SUBSTRING(d FROM 5 FOR 1) = '-'
          AND SUBSTRING(d FROM 8 FOR 1) = '-'
          AND SUBSTRING(d FROM 1 FOR 1) BETWEEN '0' AND '9'
          AND SUBSTRING(d FROM 2 FOR 1) BETWEEN '0' AND '9'
          AND SUBSTRING(d FROM 3 FOR 1) BETWEEN '0' AND '9'
          AND SUBSTRING(d FROM 4 FOR 1) BETWEEN '0' AND '9'
          AND SUBSTRING(d FROM 6 FOR 1) BETWEEN '0' AND '9'
          AND SUBSTRING(d FROM 7 FOR 1) BETWEEN '0' AND '9') IS TRUE;
END^

/* ---- the headers' trigger, after the month sums' (position 30) ---- */

CREATE OR ALTER TRIGGER tri_maechul_sum_totals FOR maechul_sum
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 40
AS
DECLARE VARIABLE below VARCHAR(7);
DECLARE VARIABLE old_in SMALLINT = 0;
DECLARE VARIABLE new_in SMALLINT = 0;
DECLARE VARIABLE old_month INTEGER = 0;
DECLARE VARIABLE new_month INTEGER = 0;
DECLARE VARIABLE old_kind CHAR(1);
DECLARE VARIABLE new_kind CHAR(1);
DECLARE VARIABLE old_won DOUBLE PRECISION = 0;
DECLARE VARIABLE new_won DOUBLE PRECISION = 0;
DECLARE VARIABLE same_party BOOLEAN;
BEGIN
  IF (rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_OFF') = '1') THEN EXIT;
  same_party = (NEW.cs_cu_no IS NOT DISTINCT FROM OLD.cs_cu_no
                AND NEW.cs_cucode IS NOT DISTINCT FROM OLD.cs_cucode
                AND NEW.cs_cunick IS NOT DISTINCT FROM OLD.cs_cunick
                AND NEW.cs_da_no IS NOT DISTINCT FROM OLD.cs_da_no
                AND NEW.cs_dacode IS NOT DISTINCT FROM OLD.cs_dacode
                AND NEW.cs_daname IS NOT DISTINCT FROM OLD.cs_daname);
  /* the invoice batch and the other markers of headers change nothing held here */
  IF (UPDATING AND same_party AND NEW.cs_salesum IS NOT DISTINCT FROM OLD.cs_salesum
      AND NEW.cs_date IS NOT DISTINCT FROM OLD.cs_date
      AND NEW.cs_gbcode_first IS NOT DISTINCT FROM OLD.cs_gbcode_first) THEN EXIT;
  below = rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_BELOW');
  IF (NOT INSERTING AND (below IS NULL OR NOT left_to_writer(OLD.cs_date, below))) THEN
  BEGIN
    old_in = 1;
    old_month = month_of(OLD.cs_date);
    old_kind = COALESCE(OLD.cs_gbcode_first, ' ');
    old_won = COALESCE(OLD.cs_salesum, 0);
  END
  IF (NOT DELETING AND (below IS NULL OR NOT left_to_writer(NEW.cs_date, below))) THEN
  BEGIN
    new_in = 1;
    new_month = month_of(NEW.cs_date);
    new_kind = COALESCE(NEW.cs_gbcode_first, ' ');
    new_won = COALESCE(NEW.cs_salesum, 0);
  END

  /* the month and party: an amount changed within the group, or the header moved */
  IF (old_in = 1 AND new_in = 1 AND new_month = old_month AND new_kind = old_kind
      AND same_party) THEN
  BEGIN
    IF (new_won <> old_won) THEN
      EXECUTE PROCEDURE deal_party_month_add(:new_month, :new_kind, NEW.cs_cu_no, NEW.cs_cucode,
                                             NEW.cs_cunick, NEW.cs_da_no, NEW.cs_dacode,
                                             NEW.cs_daname, :new_won - :old_won, 0);
  END
  ELSE
  BEGIN
    IF (old_in = 1) THEN
      EXECUTE PROCEDURE deal_party_month_add(:old_month, :old_kind, OLD.cs_cu_no, OLD.cs_cucode,
                                             OLD.cs_cunick, OLD.cs_da_no, OLD.cs_dacode,
                                             OLD.cs_daname, -:old_won, -1);
    IF (new_in = 1) THEN
      EXECUTE PROCEDURE deal_party_month_add(:new_month, :new_kind, NEW.cs_cu_no, NEW.cs_cucode,
                                             NEW.cs_cunick, NEW.cs_da_no, NEW.cs_dacode,
                                             NEW.cs_daname, :new_won, 1);
  END

  /* the day */
  IF (old_in = 1 AND new_in = 1 AND NEW.cs_date IS NOT DISTINCT FROM OLD.cs_date
      AND new_kind = old_kind) THEN
  BEGIN
    IF (new_won <> old_won) THEN
      EXECUTE PROCEDURE deal_day_add(NEW.cs_date, :new_kind, :new_won - :old_won, 0);
  END
  ELSE
  BEGIN
    IF (old_in = 1) THEN
      EXECUTE PROCEDURE deal_day_add(OLD.cs_date, :old_kind, -:old_won, -1);
    IF (new_in = 1) THEN
      EXECUTE PROCEDURE deal_day_add(NEW.cs_date, :new_kind, :new_won, 1);
  END
END^

/* ---- both tables anew from the headers, whole or in the parts named above. The headers are
   grouped by the date's first eight characters first and the month worked out once per group,
   not once per header ---- */

CREATE OR ALTER PROCEDURE refill_deal_totals
AS
DECLARE VARIABLE part CHAR(1);
DECLARE VARIABLE lo BIGINT;
DECLARE VARIABLE hi BIGINT;
DECLARE VARIABLE first_part SMALLINT = 0;
BEGIN
  part = RDB$GET_CONTEXT('USER_TRANSACTION', 'QV_REFILL_TABLE');
  lo = MAXVALUE(COALESCE(CAST(RDB$GET_CONTEXT('USER_TRANSACTION', 'QV_REFILL_FROM') AS BIGINT), 1), 1);
  hi = COALESCE(CAST(RDB$GET_CONTEXT('USER_TRANSACTION', 'QV_REFILL_BELOW') AS BIGINT), 2147483648) - 1;
  /* the part open below, and no other: a part from 1 must not take them a second time */
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'QV_REFILL_FROM') IS NULL) THEN first_part = 1;
  IF (part IS NULL) THEN
  BEGIN
    lo = 1;
    hi = 2147483647;
    first_part = 1;
  END
  ELSE IF (part <> 'C' AND part <> 'D') THEN
    EXIT;

  IF (part IS NULL OR part = 'C') THEN
  BEGIN
    /* the first part also takes the headers of no customer */
    DELETE FROM deal_party_month
     WHERE (dp_cu_no BETWEEN :lo AND :hi)
        OR (:first_part = 1 AND (dp_cu_no IS NULL OR dp_cu_no < 1));
    INSERT INTO deal_party_month (dp_month, dp_kind, dp_cu_no, dp_cucode, dp_cunick, dp_da_no,
                                  dp_dacode, dp_daname, dp_won, dp_count)
    SELECT month_of(prefix), kind, cu_no, cucode, cunick, da_no, dacode, daname, SUM(won),
           SUM(cnt)
      FROM (SELECT CAST(COALESCE(SUBSTRING(s.cs_date FROM 1 FOR 8), '') AS CHAR(8)) AS prefix,
                   COALESCE(s.cs_gbcode_first, ' ') AS kind, s.cs_cu_no AS cu_no,
                   s.cs_cucode AS cucode, s.cs_cunick AS cunick, s.cs_da_no AS da_no,
                   s.cs_dacode AS dacode, s.cs_daname AS daname,
                   SUM(COALESCE(s.cs_salesum, 0)) AS won, COUNT(*) AS cnt
              FROM maechul_sum s
             WHERE (s.cs_cu_no BETWEEN :lo AND :hi)
                OR (:first_part = 1 AND (s.cs_cu_no IS NULL OR s.cs_cu_no < 1))
             GROUP BY 1, 2, 3, 4, 5, 6, 7, 8) r
     GROUP BY month_of(prefix), kind, cu_no, cucode, cunick, da_no, dacode, daname;
  END

  IF (part IS NULL OR part = 'D') THEN
  BEGIN
    DELETE FROM deal_day;
    INSERT INTO deal_day (dd_date, dd_kind, dd_won, dd_count)
    SELECT s.cs_date, COALESCE(s.cs_gbcode_first, ' '), SUM(COALESCE(s.cs_salesum, 0)), COUNT(*)
      FROM maechul_sum s
     WHERE s.cs_date IS NOT NULL
     GROUP BY 1, 2;
  END
END^

/* ---- the sums of the months 1 to last_month anew, for a writer that switched the triggers off
   below the next month; later months and the headers without a date stay as the trigger keeps
   them ---- */

CREATE OR ALTER PROCEDURE refill_deal_totals_until (last_month INTEGER)
AS
DECLARE VARIABLE next_month INTEGER;
DECLARE VARIABLE below VARCHAR(7);
BEGIN
  IF (last_month IS NULL OR last_month < 1) THEN EXIT;
  next_month = last_month + 1;
  IF (MOD(last_month, 100) >= 12) THEN next_month = (last_month / 100 + 1) * 100 + 1;
  below = LPAD(CAST(next_month / 100 AS VARCHAR(4)), 4, '0') || '-'
          || LPAD(CAST(MOD(next_month, 100) AS VARCHAR(2)), 2, '0');

  DELETE FROM deal_party_month WHERE dp_month BETWEEN 1 AND :last_month;
  INSERT INTO deal_party_month (dp_month, dp_kind, dp_cu_no, dp_cucode, dp_cunick, dp_da_no,
                                dp_dacode, dp_daname, dp_won, dp_count)
  SELECT month_of(prefix), kind, cu_no, cucode, cunick, da_no, dacode, daname, SUM(won), SUM(cnt)
    FROM (SELECT CAST(SUBSTRING(s.cs_date FROM 1 FOR 8) AS CHAR(8)) AS prefix,
                 COALESCE(s.cs_gbcode_first, ' ') AS kind, s.cs_cu_no AS cu_no,
                 s.cs_cucode AS cucode, s.cs_cunick AS cunick, s.cs_da_no AS da_no,
                 s.cs_dacode AS dacode, s.cs_daname AS daname,
                 SUM(COALESCE(s.cs_salesum, 0)) AS won, COUNT(*) AS cnt
            FROM maechul_sum s
           WHERE s.cs_date < :below
           GROUP BY 1, 2, 3, 4, 5, 6, 7, 8) r
   WHERE month_of(prefix) BETWEEN 1 AND :last_month
   GROUP BY month_of(prefix), kind, cu_no, cucode, cunick, da_no, dacode, daname;

  DELETE FROM deal_day WHERE dd_date < :below AND month_of(dd_date) BETWEEN 1 AND :last_month;
  INSERT INTO deal_day (dd_date, dd_kind, dd_won, dd_count)
  SELECT s.cs_date, COALESCE(s.cs_gbcode_first, ' '), SUM(COALESCE(s.cs_salesum, 0)), COUNT(*)
    FROM maechul_sum s
   WHERE s.cs_date < :below
   GROUP BY 1, 2
  HAVING month_of(s.cs_date) BETWEEN 1 AND :last_month;
END^

SET TERM ; ^

COMMIT;

EXECUTE PROCEDURE refill_deal_totals;

COMMIT;

/* the keys after the first fill: built from the filled tables each is one sort. A reader of a
   period takes the month or day range on the key's first segment. A NULL segment beside the
   month is still unique, as product_month_key shows */
CREATE UNIQUE INDEX deal_party_month_key ON deal_party_month (dp_month, dp_cu_no, dp_kind,
                                                              dp_cucode, dp_cunick, dp_da_no,
                                                              dp_dacode, dp_daname);
CREATE UNIQUE INDEX deal_day_key ON deal_day (dd_date, dd_kind);

COMMIT;
