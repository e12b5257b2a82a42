/*
  Main data file, a step of its own: the deal totals (43-deal-totals.sql, 45-deal-totals-year.sql)
  kept so that no save waits on, or loses, what another customer's save writes, and so that a
  period reads from them exactly what it reads from the headers.

    deal_day (dd_date, dd_kind, dd_won, dd_count)
        no longer one row per day and kind: every save only inserts the change it makes (the
        amount and count it adds or takes away), so two clerks saving on the same date never meet
        at a row, and a save whose first header of the date is still open elsewhere adds its own
        amount all the same. A reader adds the rows of a day and kind up, and passes over a day
        and kind whose count comes to 0. fold_deal_totals puts a day's rows together into one,
        in a transaction of its own that gives up on any row another one holds: it never blocks
        a save, and what it leaves is simply folded later.

    deal_loose (dl_date, dl_kind, dl_cu_no, dl_cucode, dl_cunick, dl_da_no, dl_dacode,
                dl_daname, dl_won, dl_count)
        the changes of the headers that no month row may hold, rows a save only inserts, as
        deal_day: the headers of no customer (cs_cu_no NULL or below 1), which no lock orders
        (a save locks no customer for them), and the headers whose date text is no day of the
        month it names ('2025-06-31', '2025-12-32', '2025-13-01', '2025-06-00'): such a text lies
        outside its month's first and last day, or in no month at all, as the windows compare
        dates, so a month or year row would count it in a period that the headers leave it out
        of. A reader takes them by the date text, as it takes the headers. A header without a
        date and with a customer stays in the month sums' month 0, which no period reads.

  deal_party_month and deal_party_year now hold only the headers of a customer with a date of
  its month (deal_month_of) or none: their rows are the customer's, whose row every save locks
  first, so two writers never add the first sum of one group at once. Where one still meets
  another's uncommitted row at the key, the save fails and is tried again rather than adding
  its amount nowhere: no handler here turns a failed insert into an update that changed
  nothing, for the month sums of 19-month-sums.sql and 33-product-year-sums.sql either.
*/

CREATE TABLE deal_loose (
  dl_date    DOM_DATE,
  dl_kind    CHAR(1) NOT NULL,
  dl_cu_no   INTEGER,
  dl_cucode  DOM_CODE,
  dl_cunick  DOM_SANGHO,
  dl_da_no   INTEGER,
  dl_dacode  DOM_CODE,
  dl_daname  DOM_NAME,
  dl_won     DOUBLE PRECISION DEFAULT 0 NOT NULL,
  dl_count   INTEGER DEFAULT 0 NOT NULL
);

COMMIT;

SET TERM ^ ;

/* the month of a date text that lies between its month's first and last day as texts compare
   ('2025-06-01' to '2025-06-30'), as month_of numbers it; 0 for any other text and for NULL */
CREATE OR ALTER FUNCTION deal_month_of (d CHAR(10))
RETURNS INTEGER
DETERMINISTIC
AS
DECLARE VARIABLE m INTEGER;
DECLARE VARIABLE mm INTEGER;
DECLARE VARIABLE y INTEGER;
DECLARE VARIABLE last_day CHAR(2) = '31';
BEGIN
  m = month_of(d);
  IF (m IS NULL OR m <= 0) THEN RETURN 0;
  y = m / 100;
  mm = MOD(m, 100);
  IF (mm < 1 OR mm > 12) THEN RETURN 0;
  IF (mm = 2) THEN
    last_day = IIF(MOD(y, 4) = 0 AND (MOD(y, 100) <> 0 OR MOD(y, 400) = 0), '29', '28');
  ELSE IF (mm IN (4, 6, 9, 11)) THEN
    last_day = '30';
  IF (d BETWEEN SUBSTRING(d FROM 1 FOR 8) || '01' AND SUBSTRING(d FROM 1 FOR 8) || last_day) THEN
    RETURN m;
  RETURN 0;
END^

/* ---- adding to one group of the month and year. The rows are ordered by the customer's lock;
   an insert that still meets another writer's row at the key adds onto it once that one has
   committed, and fails the save where it has not ---- */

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
    BEGIN
      UPDATE deal_party_month SET dp_won = dp_won + :won, dp_count = dp_count + :cnt
       WHERE dp_month = :mon AND dp_cu_no IS NOT DISTINCT FROM :cu_no AND dp_kind = :kind
         AND dp_cucode IS NOT DISTINCT FROM :cucode AND dp_cunick IS NOT DISTINCT FROM :cunick
         AND dp_da_no IS NOT DISTINCT FROM :da_no AND dp_dacode IS NOT DISTINCT FROM :dacode
         AND dp_daname IS NOT DISTINCT FROM :daname;
      IF (ROW_COUNT = 0) THEN EXCEPTION;
    END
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
    BEGIN
      UPDATE deal_party_year SET dy_won = dy_won + :won, dy_count = dy_count + :cnt
       WHERE dy_year = :yr AND dy_cu_no IS NOT DISTINCT FROM :cu_no AND dy_kind = :kind
         AND dy_cucode IS NOT DISTINCT FROM :cucode AND dy_cunick IS NOT DISTINCT FROM :cunick
         AND dy_da_no IS NOT DISTINCT FROM :da_no AND dy_dacode IS NOT DISTINCT FROM :dacode
         AND dy_daname IS NOT DISTINCT FROM :daname;
      IF (ROW_COUNT = 0) THEN EXCEPTION;
    END
  END
END^

/* ---- the rows that saves only insert ---- */

CREATE OR ALTER PROCEDURE deal_day_add (d DOM_DATE, kind CHAR(1), won DOUBLE PRECISION,
                                        cnt INTEGER)
AS
BEGIN
  IF (d IS NULL OR (won = 0 AND cnt = 0)) THEN EXIT;
  INSERT INTO deal_day (dd_date, dd_kind, dd_won, dd_count) VALUES (:d, :kind, :won, :cnt);
END^

CREATE OR ALTER PROCEDURE deal_loose_add (d DOM_DATE, kind CHAR(1), cu_no INTEGER,
                                          cucode DOM_CODE, cunick DOM_SANGHO, da_no INTEGER,
                                          dacode DOM_CODE, daname DOM_NAME,
                                          won DOUBLE PRECISION, cnt INTEGER)
AS
BEGIN
  IF (won = 0 AND cnt = 0) THEN EXIT;
  INSERT INTO deal_loose (dl_date, dl_kind, dl_cu_no, dl_cucode, dl_cunick, dl_da_no, dl_dacode,
                          dl_daname, dl_won, dl_count)
  VALUES (:d, :kind, :cu_no, :cucode, :cunick, :da_no, :dacode, :daname, :won, :cnt);
END^

/* ---- the month sums' adders (19-month-sums.sql, 33-product-year-sums.sql) as they were, but a
   failed insert whose update then finds no row fails the save rather than losing the amount ---- */

CREATE OR ALTER PROCEDURE customer_month_add (cu_no INTEGER, mon INTEGER, kind CHAR(1), won BIGINT)
AS
BEGIN
  IF (won = 0) THEN EXIT;
  UPDATE customer_month SET cm_won = cm_won + :won
   WHERE cm_cu_no = :cu_no AND cm_month = :mon AND cm_kind = :kind;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    INSERT INTO customer_month (cm_cu_no, cm_month, cm_kind, cm_won)
    VALUES (:cu_no, :mon, :kind, :won);
    WHEN GDSCODE unique_key_violation, GDSCODE no_dup DO
    BEGIN
      UPDATE customer_month SET cm_won = cm_won + :won
       WHERE cm_cu_no = :cu_no AND cm_month = :mon AND cm_kind = :kind;
      IF (ROW_COUNT = 0) THEN EXCEPTION;
    END
  END
END^

CREATE OR ALTER PROCEDURE book_month_add (bo_no INTEGER, mon INTEGER, kind CHAR(1), won BIGINT)
AS
BEGIN
  IF (won = 0) THEN EXIT;
  UPDATE book_month SET bm_won = bm_won + :won
   WHERE bm_bo_no = :bo_no AND bm_month = :mon AND bm_kind = :kind;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    INSERT INTO book_month (bm_bo_no, bm_month, bm_kind, bm_won)
    VALUES (:bo_no, :mon, :kind, :won);
    WHEN GDSCODE unique_key_violation, GDSCODE no_dup DO
    BEGIN
      UPDATE book_month SET bm_won = bm_won + :won
       WHERE bm_bo_no = :bo_no AND bm_month = :mon AND bm_kind = :kind;
      IF (ROW_COUNT = 0) THEN EXCEPTION;
    END
  END
END^

CREATE OR ALTER PROCEDURE product_month_add (pr_no INTEGER, mon INTEGER, kind CHAR(1),
                                             pr_code DOM_CODE, pummyung DOM_PUMMYUNG,
                                             gukuk DOM_GUKUK, danwi DOM_DANWI, qty BIGINT,
                                             gum BIGINT, vat BIGINT, won BIGINT)
AS
DECLARE VARIABLE yr INTEGER;
BEGIN
  IF (qty = 0 AND gum = 0 AND vat = 0 AND won = 0) THEN EXIT;
  UPDATE product_month SET pm_qty = pm_qty + :qty, pm_gum = pm_gum + :gum, pm_vat = pm_vat + :vat,
                           pm_won = pm_won + :won
   WHERE pm_pr_no = :pr_no AND pm_month = :mon AND pm_kind = :kind
     AND pm_pr_code IS NOT DISTINCT FROM :pr_code AND pm_pummyung IS NOT DISTINCT FROM :pummyung
     AND pm_gukuk IS NOT DISTINCT FROM :gukuk AND pm_danwi IS NOT DISTINCT FROM :danwi;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    INSERT INTO product_month (pm_pr_no, pm_month, pm_kind, pm_pr_code, pm_pummyung, pm_gukuk,
                               pm_danwi, pm_qty, pm_gum, pm_vat, pm_won)
    VALUES (:pr_no, :mon, :kind, :pr_code, :pummyung, :gukuk, :danwi, :qty, :gum, :vat, :won);
    WHEN GDSCODE unique_key_violation, GDSCODE no_dup DO
    BEGIN
      UPDATE product_month SET pm_qty = pm_qty + :qty, pm_gum = pm_gum + :gum,
                               pm_vat = pm_vat + :vat, pm_won = pm_won + :won
       WHERE pm_pr_no = :pr_no AND pm_month = :mon AND pm_kind = :kind
         AND pm_pr_code IS NOT DISTINCT FROM :pr_code
         AND pm_pummyung IS NOT DISTINCT FROM :pummyung
         AND pm_gukuk IS NOT DISTINCT FROM :gukuk AND pm_danwi IS NOT DISTINCT FROM :danwi;
      IF (ROW_COUNT = 0) THEN EXCEPTION;
    END
  END
  IF (mon = 0 OR (qty = 0 AND won = 0)) THEN EXIT;
  yr = mon / 100;
  UPDATE product_year SET py_qty = py_qty + :qty, py_won = py_won + :won
   WHERE py_pr_no = :pr_no AND py_year = :yr AND py_kind = :kind;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    INSERT INTO product_year (py_pr_no, py_year, py_kind, py_qty, py_won)
    VALUES (:pr_no, :yr, :kind, :qty, :won);
    WHEN GDSCODE unique_key_violation, GDSCODE no_dup DO
    BEGIN
      UPDATE product_year SET py_qty = py_qty + :qty, py_won = py_won + :won
       WHERE py_pr_no = :pr_no AND py_year = :yr AND py_kind = :kind;
      IF (ROW_COUNT = 0) THEN EXCEPTION;
    END
  END
END^

/* ---- the headers' trigger, after the month sums' (position 30). A side of a header goes to the
   month and year rows where they may hold it (a customer, and a day of its month or no date),
   to the loose rows otherwise; a dated side to the day's rows as well ---- */

CREATE OR ALTER TRIGGER tri_maechul_sum_totals FOR maechul_sum
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 40
AS
DECLARE VARIABLE below VARCHAR(7);
DECLARE VARIABLE old_in SMALLINT = 0;
DECLARE VARIABLE new_in SMALLINT = 0;
DECLARE VARIABLE old_month INTEGER = 0;
DECLARE VARIABLE new_month INTEGER = 0;
DECLARE VARIABLE old_loose BOOLEAN = FALSE;
DECLARE VARIABLE new_loose BOOLEAN = FALSE;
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
    old_month = deal_month_of(OLD.cs_date);
    old_loose = (COALESCE(OLD.cs_cu_no, 0) < 1 OR (OLD.cs_date IS NOT NULL AND old_month = 0));
    old_kind = COALESCE(OLD.cs_gbcode_first, ' ');
    old_won = COALESCE(OLD.cs_salesum, 0);
  END
  IF (NOT DELETING AND (below IS NULL OR NOT left_to_writer(NEW.cs_date, below))) THEN
  BEGIN
    new_in = 1;
    new_month = deal_month_of(NEW.cs_date);
    new_loose = (COALESCE(NEW.cs_cu_no, 0) < 1 OR (NEW.cs_date IS NOT NULL AND new_month = 0));
    new_kind = COALESCE(NEW.cs_gbcode_first, ' ');
    new_won = COALESCE(NEW.cs_salesum, 0);
  END

  /* the party: an amount changed within the group, or the header moved */
  IF (old_in = 1 AND new_in = 1 AND new_kind = old_kind AND same_party
      AND old_loose = new_loose
      AND ((NOT new_loose AND new_month = old_month)
           OR (new_loose AND NEW.cs_date IS NOT DISTINCT FROM OLD.cs_date))) THEN
  BEGIN
    IF (new_won <> old_won) THEN
    BEGIN
      IF (new_loose) THEN
        EXECUTE PROCEDURE deal_loose_add(NEW.cs_date, :new_kind, NEW.cs_cu_no, NEW.cs_cucode,
                                         NEW.cs_cunick, NEW.cs_da_no, NEW.cs_dacode,
                                         NEW.cs_daname, :new_won - :old_won, 0);
      ELSE
        EXECUTE PROCEDURE deal_party_month_add(:new_month, :new_kind, NEW.cs_cu_no,
                                               NEW.cs_cucode, NEW.cs_cunick, NEW.cs_da_no,
                                               NEW.cs_dacode, NEW.cs_daname,
                                               :new_won - :old_won, 0);
    END
  END
  ELSE
  BEGIN
    IF (old_in = 1 AND old_loose) THEN
      EXECUTE PROCEDURE deal_loose_add(OLD.cs_date, :old_kind, OLD.cs_cu_no, OLD.cs_cucode,
                                       OLD.cs_cunick, OLD.cs_da_no, OLD.cs_dacode,
                                       OLD.cs_daname, -:old_won, -1);
    ELSE IF (old_in = 1) THEN
      EXECUTE PROCEDURE deal_party_month_add(:old_month, :old_kind, OLD.cs_cu_no, OLD.cs_cucode,
                                             OLD.cs_cunick, OLD.cs_da_no, OLD.cs_dacode,
                                             OLD.cs_daname, -:old_won, -1);
    IF (new_in = 1 AND new_loose) THEN
      EXECUTE PROCEDURE deal_loose_add(NEW.cs_date, :new_kind, NEW.cs_cu_no, NEW.cs_cucode,
                                       NEW.cs_cunick, NEW.cs_da_no, NEW.cs_dacode,
                                       NEW.cs_daname, :new_won, 1);
    ELSE IF (new_in = 1) THEN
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

/* ---- the rows of a day (and of a loose group) between two date texts put together into one,
   or none where they come to no header. A group's rows are added up and then deleted by one
   statement, which goes whole or not at all: one whose rows another transaction holds (a second
   folder, a refill) fails at once in a transaction that does not wait, and is left as it was for
   later. Only in a snapshot, where the sum and the delete see the same rows: a row another save
   commits meanwhile is seen by neither ---- */

CREATE OR ALTER PROCEDURE fold_deal_totals (first_day DOM_DATE, last_day DOM_DATE)
AS
DECLARE VARIABLE d DOM_DATE;
DECLARE VARIABLE kind CHAR(1);
DECLARE VARIABLE cu_no INTEGER;
DECLARE VARIABLE cucode DOM_CODE;
DECLARE VARIABLE cunick DOM_SANGHO;
DECLARE VARIABLE da_no INTEGER;
DECLARE VARIABLE dacode DOM_CODE;
DECLARE VARIABLE daname DOM_NAME;
DECLARE VARIABLE won DOUBLE PRECISION;
DECLARE VARIABLE cnt INTEGER;
DECLARE VARIABLE gone SMALLINT;
BEGIN
  IF (RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') NOT IN ('SNAPSHOT', 'CONSISTENCY')) THEN EXIT;
  FOR SELECT dd_date, dd_kind, SUM(dd_won), SUM(dd_count) FROM deal_day
       WHERE dd_date BETWEEN :first_day AND :last_day
       GROUP BY dd_date, dd_kind
      HAVING COUNT(*) > 1 OR SUM(dd_count) = 0
        INTO :d, :kind, :won, :cnt DO
  BEGIN
    gone = 0;
    BEGIN
      DELETE FROM deal_day WHERE dd_date = :d AND dd_kind = :kind;
      gone = 1;
      WHEN ANY DO gone = 0;
    END
    IF (gone = 1 AND cnt <> 0) THEN
      INSERT INTO deal_day (dd_date, dd_kind, dd_won, dd_count) VALUES (:d, :kind, :won, :cnt);
  END

  FOR SELECT dl_date, dl_kind, dl_cu_no, dl_cucode, dl_cunick, dl_da_no, dl_dacode, dl_daname,
             SUM(dl_won), SUM(dl_count)
        FROM deal_loose
       WHERE dl_date BETWEEN :first_day AND :last_day
       GROUP BY 1, 2, 3, 4, 5, 6, 7, 8
      HAVING COUNT(*) > 1 OR SUM(dl_count) = 0
        INTO :d, :kind, :cu_no, :cucode, :cunick, :da_no, :dacode, :daname, :won, :cnt DO
  BEGIN
    gone = 0;
    BEGIN
      DELETE FROM deal_loose
       WHERE dl_date = :d AND dl_kind = :kind AND dl_cu_no IS NOT DISTINCT FROM :cu_no
         AND dl_cucode IS NOT DISTINCT FROM :cucode AND dl_cunick IS NOT DISTINCT FROM :cunick
         AND dl_da_no IS NOT DISTINCT FROM :da_no AND dl_dacode IS NOT DISTINCT FROM :dacode
         AND dl_daname IS NOT DISTINCT FROM :daname;
      gone = 1;
      WHEN ANY DO gone = 0;
    END
    IF (gone = 1 AND cnt <> 0) THEN
      INSERT INTO deal_loose (dl_date, dl_kind, dl_cu_no, dl_cucode, dl_cunick, dl_da_no,
                              dl_dacode, dl_daname, dl_won, dl_count)
      VALUES (:d, :kind, :cu_no, :cucode, :cunick, :da_no, :dacode, :daname, :won, :cnt);
  END
END^

/* ---- the tables anew from the headers, whole or in the parts 43-deal-totals.sql names: the
   customers' parts make the month rows and the loose rows of their customers, the first of
   them also the loose rows of no customer; 'D' the days ---- */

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
    DELETE FROM deal_party_month
     WHERE (dp_cu_no BETWEEN :lo AND :hi)
        OR (:first_part = 1 AND (dp_cu_no IS NULL OR dp_cu_no < 1));
    DELETE FROM deal_loose
     WHERE (dl_cu_no BETWEEN :lo AND :hi)
        OR (:first_part = 1 AND (dl_cu_no IS NULL OR dl_cu_no < 1));
    /* the headers grouped per date first, the date told once per group */
    INSERT INTO deal_party_month (dp_month, dp_kind, dp_cu_no, dp_cucode, dp_cunick, dp_da_no,
                                  dp_dacode, dp_daname, dp_won, dp_count)
    SELECT deal_month_of(d), kind, cu_no, cucode, cunick, da_no, dacode, daname, SUM(won),
           SUM(cnt)
      FROM (SELECT s.cs_date AS d, COALESCE(s.cs_gbcode_first, ' ') AS kind,
                   s.cs_cu_no AS cu_no, s.cs_cucode AS cucode, s.cs_cunick AS cunick,
                   s.cs_da_no AS da_no, s.cs_dacode AS dacode, s.cs_daname AS daname,
                   SUM(COALESCE(s.cs_salesum, 0)) AS won, COUNT(*) AS cnt
              FROM maechul_sum s
             WHERE s.cs_cu_no BETWEEN :lo AND :hi
             GROUP BY 1, 2, 3, 4, 5, 6, 7, 8) r
     WHERE d IS NULL OR deal_month_of(d) > 0
     GROUP BY deal_month_of(d), kind, cu_no, cucode, cunick, da_no, dacode, daname;
    INSERT INTO deal_loose (dl_date, dl_kind, dl_cu_no, dl_cucode, dl_cunick, dl_da_no,
                            dl_dacode, dl_daname, dl_won, dl_count)
    SELECT d, kind, cu_no, cucode, cunick, da_no, dacode, daname, won, cnt
      FROM (SELECT s.cs_date AS d, COALESCE(s.cs_gbcode_first, ' ') AS kind,
                   s.cs_cu_no AS cu_no, s.cs_cucode AS cucode, s.cs_cunick AS cunick,
                   s.cs_da_no AS da_no, s.cs_dacode AS dacode, s.cs_daname AS daname,
                   SUM(COALESCE(s.cs_salesum, 0)) AS won, COUNT(*) AS cnt
              FROM maechul_sum s
             WHERE (s.cs_cu_no BETWEEN :lo AND :hi)
                OR (:first_part = 1 AND (s.cs_cu_no IS NULL OR s.cs_cu_no < 1))
             GROUP BY 1, 2, 3, 4, 5, 6, 7, 8) r
     WHERE COALESCE(cu_no, 0) < 1 OR (d IS NOT NULL AND deal_month_of(d) = 0);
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
   below the next month: the month rows of those months, and the loose and day rows of the dates
   the triggers left to it. Later months and the headers without a date stay as the trigger keeps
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
  SELECT deal_month_of(d), kind, cu_no, cucode, cunick, da_no, dacode, daname, SUM(won), SUM(cnt)
    FROM (SELECT s.cs_date AS d, COALESCE(s.cs_gbcode_first, ' ') AS kind, s.cs_cu_no AS cu_no,
                 s.cs_cucode AS cucode, s.cs_cunick AS cunick, s.cs_da_no AS da_no,
                 s.cs_dacode AS dacode, s.cs_daname AS daname,
                 SUM(COALESCE(s.cs_salesum, 0)) AS won, COUNT(*) AS cnt
            FROM maechul_sum s
           WHERE s.cs_date < :below AND s.cs_cu_no > 0
           GROUP BY 1, 2, 3, 4, 5, 6, 7, 8) r
   WHERE deal_month_of(d) BETWEEN 1 AND :last_month
   GROUP BY deal_month_of(d), kind, cu_no, cucode, cunick, da_no, dacode, daname;

  DELETE FROM deal_loose WHERE dl_date < :below AND left_to_writer(dl_date, :below);
  INSERT INTO deal_loose (dl_date, dl_kind, dl_cu_no, dl_cucode, dl_cunick, dl_da_no, dl_dacode,
                          dl_daname, dl_won, dl_count)
  SELECT d, kind, cu_no, cucode, cunick, da_no, dacode, daname, won, cnt
    FROM (SELECT s.cs_date AS d, COALESCE(s.cs_gbcode_first, ' ') AS kind, s.cs_cu_no AS cu_no,
                 s.cs_cucode AS cucode, s.cs_cunick AS cunick, s.cs_da_no AS da_no,
                 s.cs_dacode AS dacode, s.cs_daname AS daname,
                 SUM(COALESCE(s.cs_salesum, 0)) AS won, COUNT(*) AS cnt
            FROM maechul_sum s
           WHERE s.cs_date < :below
           GROUP BY 1, 2, 3, 4, 5, 6, 7, 8) r
   WHERE left_to_writer(d, :below)
     AND (COALESCE(cu_no, 0) < 1 OR deal_month_of(d) = 0);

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

/* the day rows lose their key: a save only adds rows to them now. The same columns, not unique,
   for a reader's range of days */
DROP INDEX deal_day_key;

COMMIT;

CREATE INDEX deal_day_at ON deal_day (dd_date, dd_kind);

COMMIT;

/* the month and year rows without the headers they may no longer hold, those in the loose rows */
EXECUTE PROCEDURE refill_deal_totals;

COMMIT;

EXECUTE PROCEDURE refill_deal_party_year(NULL);

COMMIT;

/* made last, once the loose rows are filled: a reader takes the kept sums when it is there */
CREATE INDEX deal_loose_at ON deal_loose (dl_date);

COMMIT;
