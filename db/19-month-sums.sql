/*
  Main data file, a step of its own: monthly sums of the dated rows, kept by triggers, so that a value
  at a date reads whole months from here and only the rows of one partial month.

    customer_month (cm_cu_no, cm_month, cm_kind, cm_won)
        sum of maechul_sum.cs_salesum per customer cs_cu_no, month of cs_date, kind cs_gbcode_first
    product_month  (pm_pr_no, pm_month, pm_kind, pm_pr_code, pm_pummyung, pm_gukuk, pm_danwi,
                    pm_qty, pm_gum, pm_vat, pm_won)
        maechul per ch_pr_no, month of ch_date, ch_gbcode_first and the product texts the line
        copied (ch_pr_code, ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi): ch_salesu in thousandths,
        ch_salegum, ch_salevat, ch_salesum; and product_edit per pe_pr_no, month of pe_date under
        kind 'Z' with the four texts NULL: pe_su in thousandths, the amounts 0

  The copied texts are kept as the lines hold them, a NULL apart from '': the reports that list a
  product per copied name group the lines by these columns as they are, so a product renamed in a
  month has a row per name here as it has there. Texts that differ only in trailing blanks are one
  text to Firebird's comparison, to the group by as to the key here. A reader of one product's
  sums adds its rows over the texts.
    book_month     (bm_bo_no, bm_month, bm_kind, bm_won)
        sum of sugum.su_won per book su_bo_no, month of su_date, kind su_gbcode_first

  Sums are unsigned, per kind: a reader applies the kind's sign (customer_move_sign, stock_move_sign
  with 'Z' as +1, book_move_sign). Each row's amount is taken in whole won and its quantity in whole
  thousandths (rounded half away from zero, as the program rounds them) before it is added, so a sum
  is exact and equals the sum of the rows as the program reads them.

  The month is year * 100 + month of the row's date ('yyyy-mm-dd'). A row without a date, or with a
  text that does not start 'yyyy-mm-', goes to month 0: it is part of the present value but of no date
  range. Rows that move nothing get no sum: a NULL or non-positive master number (0 is what a delete
  that kept the deals leaves), and a kind that moves nothing (NULL included; for books the discounts
  G, H). A group whose sum is zero may keep its row with zeros.

  The triggers run after the present-value triggers (03-balances.sql, the sugum triggers of 02 and 09),
  which already hold the master row, so the month rows follow the lock order of their masters:
  customer, products by number, books by number. Two writers that add the first sum of a month at
  once meet at the unique key; the second adds its amount to the first one's row. An update that changes nothing summed writes nothing;
  a row moved to another master, month or kind (or a goods line whose copied product texts change)
  takes its amounts off the old sum and adds them to the new one. A writer that rewrites many rows may switch the triggers off for its own transaction with
  rdb$set_context('USER_TRANSACTION', 'QV_MONTH_SUMS_OFF', '1') and must then run refill_month_sums in
  the same transaction.

  refill_month_sums rebuilds all three tables from the rows in one pass; it runs at the end of this
  step, so that a new file and an upgraded file both start exact, and it puts a damaged file right.
*/

CREATE TABLE customer_month (
  cm_cu_no  INTEGER NOT NULL,
  cm_month  INTEGER NOT NULL,
  cm_kind   CHAR(1) NOT NULL,
  cm_won    BIGINT DEFAULT 0 NOT NULL
);

CREATE TABLE product_month (
  pm_pr_no     INTEGER NOT NULL,
  pm_month     INTEGER NOT NULL,
  pm_kind      CHAR(1) NOT NULL,
  pm_pr_code   DOM_CODE,
  pm_pummyung  DOM_PUMMYUNG,
  pm_gukuk     DOM_GUKUK,
  pm_danwi     DOM_DANWI,
  pm_qty    BIGINT DEFAULT 0 NOT NULL,
  pm_gum    BIGINT DEFAULT 0 NOT NULL,
  pm_vat    BIGINT DEFAULT 0 NOT NULL,
  pm_won    BIGINT DEFAULT 0 NOT NULL
);

CREATE TABLE book_month (
  bm_bo_no  INTEGER NOT NULL,
  bm_month  INTEGER NOT NULL,
  bm_kind   CHAR(1) NOT NULL,
  bm_won    BIGINT DEFAULT 0 NOT NULL
);

COMMIT;

SET TERM ^ ;

/* year * 100 + month of a 'yyyy-mm-dd' date; 0 for NULL and any other text */
CREATE OR ALTER FUNCTION month_of (d CHAR(10))
RETURNS INTEGER
DETERMINISTIC
AS
BEGIN
  IF (SUBSTRING(d FROM 5 FOR 1) = '-' AND SUBSTRING(d FROM 8 FOR 1) = '-'
      AND SUBSTRING(d FROM 1 FOR 1) BETWEEN '0' AND '9' AND SUBSTRING(d FROM 2 FOR 1) BETWEEN '0' AND '9'
      AND SUBSTRING(d FROM 3 FOR 1) BETWEEN '0' AND '9' AND SUBSTRING(d FROM 4 FOR 1) BETWEEN '0' AND '9'
      AND SUBSTRING(d FROM 6 FOR 1) BETWEEN '0' AND '9' AND SUBSTRING(d FROM 7 FOR 1) BETWEEN '0' AND '9') THEN
    RETURN CAST(SUBSTRING(d FROM 1 FOR 4) AS INTEGER) * 100 + CAST(SUBSTRING(d FROM 6 FOR 2) AS INTEGER);
  RETURN 0;
END^

/* an amount in whole won, a NULL as 0 */
CREATE OR ALTER FUNCTION whole_won (amount DOUBLE PRECISION)
RETURNS BIGINT
DETERMINISTIC
AS
BEGIN
  RETURN CAST(ROUND(COALESCE(amount, 0), 0) AS BIGINT);
END^

/* a quantity in whole thousandths, a NULL as 0 */
CREATE OR ALTER FUNCTION thousandths (quantity DOUBLE PRECISION)
RETURNS BIGINT
DETERMINISTIC
AS
BEGIN
  RETURN CAST(ROUND(COALESCE(quantity, 0) * 1000, 0) AS BIGINT);
END^

/* ---- adding to one month's sum. A second writer that inserted the same row first is met by the
   unique key, and the amount goes onto its row ---- */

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
      UPDATE customer_month SET cm_won = cm_won + :won
       WHERE cm_cu_no = :cu_no AND cm_month = :mon AND cm_kind = :kind;
  END
END^

CREATE OR ALTER PROCEDURE product_month_add (pr_no INTEGER, mon INTEGER, kind CHAR(1),
                                             pr_code DOM_CODE, pummyung DOM_PUMMYUNG,
                                             gukuk DOM_GUKUK, danwi DOM_DANWI, qty BIGINT,
                                             gum BIGINT, vat BIGINT, won BIGINT)
AS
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
      UPDATE product_month SET pm_qty = pm_qty + :qty, pm_gum = pm_gum + :gum,
                               pm_vat = pm_vat + :vat, pm_won = pm_won + :won
       WHERE pm_pr_no = :pr_no AND pm_month = :mon AND pm_kind = :kind
         AND pm_pr_code IS NOT DISTINCT FROM :pr_code
         AND pm_pummyung IS NOT DISTINCT FROM :pummyung
         AND pm_gukuk IS NOT DISTINCT FROM :gukuk AND pm_danwi IS NOT DISTINCT FROM :danwi;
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
      UPDATE book_month SET bm_won = bm_won + :won
       WHERE bm_bo_no = :bo_no AND bm_month = :mon AND bm_kind = :kind;
  END
END^

/* ---- the movement rows' triggers ---- */

CREATE OR ALTER TRIGGER tri_maechul_sum_month FOR maechul_sum
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 30
AS
DECLARE VARIABLE old_won BIGINT = 0;
DECLARE VARIABLE new_won BIGINT = 0;
DECLARE VARIABLE old_month INTEGER = 0;
DECLARE VARIABLE new_month INTEGER = 0;
BEGIN
  IF (rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_OFF') = '1') THEN EXIT;
  IF (NOT INSERTING) THEN
  BEGIN
    old_month = month_of(OLD.cs_date);
    IF (OLD.cs_cu_no > 0 AND customer_move_sign(OLD.cs_gbcode_first) <> 0) THEN
      old_won = whole_won(OLD.cs_salesum);
  END
  IF (NOT DELETING) THEN
  BEGIN
    new_month = month_of(NEW.cs_date);
    IF (NEW.cs_cu_no > 0 AND customer_move_sign(NEW.cs_gbcode_first) <> 0) THEN
      new_won = whole_won(NEW.cs_salesum);
  END

  IF (UPDATING AND NEW.cs_cu_no IS NOT DISTINCT FROM OLD.cs_cu_no AND new_month = old_month
      AND NEW.cs_gbcode_first IS NOT DISTINCT FROM OLD.cs_gbcode_first) THEN
  BEGIN
    IF (new_won <> old_won) THEN
      EXECUTE PROCEDURE customer_month_add(NEW.cs_cu_no, :new_month, NEW.cs_gbcode_first,
                                           :new_won - :old_won);
  END
  ELSE
  BEGIN
    IF (old_won <> 0) THEN
      EXECUTE PROCEDURE customer_month_add(OLD.cs_cu_no, :old_month, OLD.cs_gbcode_first, -:old_won);
    IF (new_won <> 0) THEN
      EXECUTE PROCEDURE customer_month_add(NEW.cs_cu_no, :new_month, NEW.cs_gbcode_first, :new_won);
  END
END^

CREATE OR ALTER TRIGGER tri_maechul_month FOR maechul
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 30
AS
DECLARE VARIABLE old_month INTEGER = 0;
DECLARE VARIABLE new_month INTEGER = 0;
DECLARE VARIABLE old_qty BIGINT = 0;
DECLARE VARIABLE old_gum BIGINT = 0;
DECLARE VARIABLE old_vat BIGINT = 0;
DECLARE VARIABLE old_won BIGINT = 0;
DECLARE VARIABLE new_qty BIGINT = 0;
DECLARE VARIABLE new_gum BIGINT = 0;
DECLARE VARIABLE new_vat BIGINT = 0;
DECLARE VARIABLE new_won BIGINT = 0;
BEGIN
  IF (rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_OFF') = '1') THEN EXIT;
  IF (NOT INSERTING) THEN
  BEGIN
    old_month = month_of(OLD.ch_date);
    IF (OLD.ch_pr_no > 0 AND stock_move_sign(OLD.ch_gbcode_first) <> 0) THEN
    BEGIN
      old_qty = thousandths(OLD.ch_salesu);
      old_gum = whole_won(OLD.ch_salegum);
      old_vat = whole_won(OLD.ch_salevat);
      old_won = whole_won(OLD.ch_salesum);
    END
  END
  IF (NOT DELETING) THEN
  BEGIN
    new_month = month_of(NEW.ch_date);
    IF (NEW.ch_pr_no > 0 AND stock_move_sign(NEW.ch_gbcode_first) <> 0) THEN
    BEGIN
      new_qty = thousandths(NEW.ch_salesu);
      new_gum = whole_won(NEW.ch_salegum);
      new_vat = whole_won(NEW.ch_salevat);
      new_won = whole_won(NEW.ch_salesum);
    END
  END

  IF (UPDATING AND NEW.ch_pr_no IS NOT DISTINCT FROM OLD.ch_pr_no AND new_month = old_month
      AND NEW.ch_gbcode_first IS NOT DISTINCT FROM OLD.ch_gbcode_first
      AND NEW.ch_pr_code IS NOT DISTINCT FROM OLD.ch_pr_code
      AND NEW.ch_pr_pummyung IS NOT DISTINCT FROM OLD.ch_pr_pummyung
      AND NEW.ch_pr_gukuk IS NOT DISTINCT FROM OLD.ch_pr_gukuk
      AND NEW.ch_pr_danwi IS NOT DISTINCT FROM OLD.ch_pr_danwi) THEN
  BEGIN
    IF (new_qty <> old_qty OR new_gum <> old_gum OR new_vat <> old_vat OR new_won <> old_won) THEN
      EXECUTE PROCEDURE product_month_add(NEW.ch_pr_no, :new_month, NEW.ch_gbcode_first,
                                          NEW.ch_pr_code, NEW.ch_pr_pummyung, NEW.ch_pr_gukuk,
                                          NEW.ch_pr_danwi, :new_qty - :old_qty,
                                          :new_gum - :old_gum, :new_vat - :old_vat,
                                          :new_won - :old_won);
  END
  ELSE
  BEGIN
    IF (old_qty <> 0 OR old_gum <> 0 OR old_vat <> 0 OR old_won <> 0) THEN
      EXECUTE PROCEDURE product_month_add(OLD.ch_pr_no, :old_month, OLD.ch_gbcode_first,
                                          OLD.ch_pr_code, OLD.ch_pr_pummyung, OLD.ch_pr_gukuk,
                                          OLD.ch_pr_danwi, -:old_qty, -:old_gum, -:old_vat,
                                          -:old_won);
    IF (new_qty <> 0 OR new_gum <> 0 OR new_vat <> 0 OR new_won <> 0) THEN
      EXECUTE PROCEDURE product_month_add(NEW.ch_pr_no, :new_month, NEW.ch_gbcode_first,
                                          NEW.ch_pr_code, NEW.ch_pr_pummyung, NEW.ch_pr_gukuk,
                                          NEW.ch_pr_danwi, :new_qty, :new_gum, :new_vat, :new_won);
  END
END^

CREATE OR ALTER TRIGGER tri_product_edit_month FOR product_edit
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 30
AS
DECLARE VARIABLE old_month INTEGER = 0;
DECLARE VARIABLE new_month INTEGER = 0;
DECLARE VARIABLE old_qty BIGINT = 0;
DECLARE VARIABLE new_qty BIGINT = 0;
BEGIN
  IF (rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_OFF') = '1') THEN EXIT;
  IF (NOT INSERTING) THEN
  BEGIN
    old_month = month_of(OLD.pe_date);
    IF (OLD.pe_pr_no > 0) THEN
      old_qty = thousandths(OLD.pe_su);
  END
  IF (NOT DELETING) THEN
  BEGIN
    new_month = month_of(NEW.pe_date);
    IF (NEW.pe_pr_no > 0) THEN
      new_qty = thousandths(NEW.pe_su);
  END

  IF (UPDATING AND NEW.pe_pr_no IS NOT DISTINCT FROM OLD.pe_pr_no AND new_month = old_month) THEN
  BEGIN
    IF (new_qty <> old_qty) THEN
      EXECUTE PROCEDURE product_month_add(NEW.pe_pr_no, :new_month, 'Z', NULL, NULL, NULL, NULL,
                                          :new_qty - :old_qty, 0, 0, 0);
  END
  ELSE
  BEGIN
    IF (old_qty <> 0) THEN
      EXECUTE PROCEDURE product_month_add(OLD.pe_pr_no, :old_month, 'Z', NULL, NULL, NULL, NULL,
                                          -:old_qty, 0, 0, 0);
    IF (new_qty <> 0) THEN
      EXECUTE PROCEDURE product_month_add(NEW.pe_pr_no, :new_month, 'Z', NULL, NULL, NULL, NULL,
                                          :new_qty, 0, 0, 0);
  END
END^

CREATE OR ALTER TRIGGER tri_sugum_month FOR sugum
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 30
AS
DECLARE VARIABLE old_won BIGINT = 0;
DECLARE VARIABLE new_won BIGINT = 0;
DECLARE VARIABLE old_month INTEGER = 0;
DECLARE VARIABLE new_month INTEGER = 0;
BEGIN
  IF (rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_OFF') = '1') THEN EXIT;
  IF (NOT INSERTING) THEN
  BEGIN
    old_month = month_of(OLD.su_date);
    IF (OLD.su_bo_no > 0 AND book_move_sign(OLD.su_gbcode_first) <> 0) THEN
      old_won = whole_won(OLD.su_won);
  END
  IF (NOT DELETING) THEN
  BEGIN
    new_month = month_of(NEW.su_date);
    IF (NEW.su_bo_no > 0 AND book_move_sign(NEW.su_gbcode_first) <> 0) THEN
      new_won = whole_won(NEW.su_won);
  END

  IF (UPDATING AND NEW.su_bo_no IS NOT DISTINCT FROM OLD.su_bo_no AND new_month = old_month
      AND NEW.su_gbcode_first IS NOT DISTINCT FROM OLD.su_gbcode_first) THEN
  BEGIN
    IF (new_won <> old_won) THEN
      EXECUTE PROCEDURE book_month_add(NEW.su_bo_no, :new_month, NEW.su_gbcode_first,
                                       :new_won - :old_won);
  END
  ELSE
  BEGIN
    IF (old_won <> 0) THEN
      EXECUTE PROCEDURE book_month_add(OLD.su_bo_no, :old_month, OLD.su_gbcode_first, -:old_won);
    IF (new_won <> 0) THEN
      EXECUTE PROCEDURE book_month_add(NEW.su_bo_no, :new_month, NEW.su_gbcode_first, :new_won);
  END
END^

/* ---- all three tables anew from the rows. Each row costs a cut of its date and a rounding only:
   the rows are grouped by the date's first eight characters ('yyyy-mm-', a NULL date as blanks)
   first, and the month is worked out once per distinct prefix, a few hundred in ten years, found
   by a second pass over the dates alone. Distinct prefixes that are dates are distinct months, so
   each group is one month's sum as it stands. Only texts that are no dates share month 0: a
   table whose dates hold two or more such prefixes is grouped again by month, which merges
   them.
   A writer that has the file to itself may fill the tables in parts, each part in a transaction
   of its own side by side with the others: rdb$set_context('USER_TRANSACTION', 'QV_REFILL_TABLE',
   t) with t 'C', 'P' or 'B' makes that table's sums alone anew, and 'QV_REFILL_FROM' and
   'QV_REFILL_BELOW' (whole numbers, each may stay unset) only those of the master numbers from
   the one and below the other. Parts whose ranges cover every number make the table whole; the
   first part of a table also takes away stray sums of no master (0 or below) ---- */

CREATE OR ALTER PROCEDURE refill_month_sums
AS
DECLARE VARIABLE undated INTEGER;
DECLARE VARIABLE part CHAR(1);
DECLARE VARIABLE lo BIGINT;
DECLARE VARIABLE hi BIGINT;
BEGIN
  part = RDB$GET_CONTEXT('USER_TRANSACTION', 'QV_REFILL_TABLE');
  lo = MAXVALUE(COALESCE(CAST(RDB$GET_CONTEXT('USER_TRANSACTION', 'QV_REFILL_FROM') AS BIGINT), 1), 1);
  hi = COALESCE(CAST(RDB$GET_CONTEXT('USER_TRANSACTION', 'QV_REFILL_BELOW') AS BIGINT), 2147483648) - 1;
  IF (part IS NULL) THEN
  BEGIN
    lo = 1;
    hi = 2147483647;
    DELETE FROM customer_month;
    DELETE FROM product_month;
    DELETE FROM book_month;
  END
  ELSE IF (part = 'C') THEN
    DELETE FROM customer_month WHERE cm_cu_no <= :hi AND (cm_cu_no >= :lo OR :lo = 1);
  ELSE IF (part = 'P') THEN
    DELETE FROM product_month WHERE pm_pr_no <= :hi AND (pm_pr_no >= :lo OR :lo = 1);
  ELSE IF (part = 'B') THEN
    DELETE FROM book_month WHERE bm_bo_no <= :hi AND (bm_bo_no >= :lo OR :lo = 1);
  ELSE
    EXIT;

  IF (part IS NULL OR part = 'C') THEN
  BEGIN
  SELECT COUNT(*) FROM (SELECT CAST(COALESCE(SUBSTRING(s.cs_date FROM 1 FOR 8), '') AS CHAR(8)) AS prefix
                          FROM maechul_sum s GROUP BY 1) d
   WHERE month_of(d.prefix) = 0
    INTO :undated;
  IF (undated < 2) THEN
  BEGIN
    INSERT INTO customer_month (cm_cu_no, cm_month, cm_kind, cm_won)
    SELECT r.master, p.mon, r.kind, r.won
      FROM (SELECT s.cs_cu_no AS master,
                   CAST(COALESCE(SUBSTRING(s.cs_date FROM 1 FOR 8), '') AS CHAR(8)) AS prefix,
                   s.cs_gbcode_first AS kind,
                   SUM(CAST(ROUND(COALESCE(s.cs_salesum, 0), 0) AS BIGINT)) AS won
              FROM maechul_sum s
             WHERE s.cs_cu_no BETWEEN :lo AND :hi AND s.cs_gbcode_first IS NOT NULL
             GROUP BY 1, 2, 3) r
      JOIN (SELECT d.prefix, month_of(d.prefix) AS mon
              FROM (SELECT CAST(COALESCE(SUBSTRING(s.cs_date FROM 1 FOR 8), '') AS CHAR(8)) AS prefix
                      FROM maechul_sum s
                     GROUP BY 1) d) p ON p.prefix = r.prefix
     WHERE customer_move_sign(r.kind) <> 0 AND r.won <> 0;
  END
  ELSE
  BEGIN
    INSERT INTO customer_month (cm_cu_no, cm_month, cm_kind, cm_won)
    SELECT master, month_of(prefix), kind, SUM(won)
      FROM (SELECT s.cs_cu_no AS master, SUBSTRING(s.cs_date FROM 1 FOR 8) AS prefix,
                   s.cs_gbcode_first AS kind,
                   SUM(CAST(ROUND(COALESCE(s.cs_salesum, 0), 0) AS BIGINT)) AS won
              FROM maechul_sum s
             WHERE s.cs_cu_no BETWEEN :lo AND :hi AND s.cs_gbcode_first IS NOT NULL
             GROUP BY 1, 2, 3) r
     WHERE customer_move_sign(kind) <> 0
     GROUP BY master, month_of(prefix), kind
    HAVING SUM(won) <> 0;
  END
  END

  IF (part IS NULL OR part = 'P') THEN
  BEGIN
  SELECT COUNT(*) FROM (SELECT CAST(COALESCE(SUBSTRING(m.ch_date FROM 1 FOR 8), '') AS CHAR(8)) AS prefix
                          FROM maechul m GROUP BY 1) d
   WHERE month_of(d.prefix) = 0
    INTO :undated;
  IF (undated < 2) THEN
  BEGIN
    INSERT INTO product_month (pm_pr_no, pm_month, pm_kind, pm_pr_code, pm_pummyung, pm_gukuk,
                               pm_danwi, pm_qty, pm_gum, pm_vat, pm_won)
    SELECT r.master, p.mon, r.kind, r.pr_code, r.pummyung, r.gukuk, r.danwi, r.qty, r.gum, r.vat,
           r.won
      FROM (SELECT m.ch_pr_no AS master,
                   CAST(COALESCE(SUBSTRING(m.ch_date FROM 1 FOR 8), '') AS CHAR(8)) AS prefix,
                   m.ch_gbcode_first AS kind, m.ch_pr_code AS pr_code,
                   m.ch_pr_pummyung AS pummyung, m.ch_pr_gukuk AS gukuk, m.ch_pr_danwi AS danwi,
                   SUM(CAST(ROUND(COALESCE(m.ch_salesu, 0) * 1000, 0) AS BIGINT)) AS qty,
                   SUM(CAST(ROUND(COALESCE(m.ch_salegum, 0), 0) AS BIGINT)) AS gum,
                   SUM(CAST(ROUND(COALESCE(m.ch_salevat, 0), 0) AS BIGINT)) AS vat,
                   SUM(CAST(ROUND(COALESCE(m.ch_salesum, 0), 0) AS BIGINT)) AS won
              FROM maechul m
             WHERE m.ch_pr_no BETWEEN :lo AND :hi AND m.ch_gbcode_first IS NOT NULL
             GROUP BY 1, 2, 3, 4, 5, 6, 7) r
      JOIN (SELECT d.prefix, month_of(d.prefix) AS mon
              FROM (SELECT CAST(COALESCE(SUBSTRING(m.ch_date FROM 1 FOR 8), '') AS CHAR(8)) AS prefix
                      FROM maechul m
                     GROUP BY 1) d) p ON p.prefix = r.prefix
     WHERE stock_move_sign(r.kind) <> 0 AND (r.qty <> 0 OR r.gum <> 0 OR r.vat <> 0 OR r.won <> 0);
  END
  ELSE
  BEGIN
    INSERT INTO product_month (pm_pr_no, pm_month, pm_kind, pm_pr_code, pm_pummyung, pm_gukuk,
                               pm_danwi, pm_qty, pm_gum, pm_vat, pm_won)
    SELECT master, month_of(prefix), kind, pr_code, pummyung, gukuk, danwi, SUM(qty), SUM(gum),
           SUM(vat), SUM(won)
      FROM (SELECT m.ch_pr_no AS master, SUBSTRING(m.ch_date FROM 1 FOR 8) AS prefix,
                   m.ch_gbcode_first AS kind, m.ch_pr_code AS pr_code,
                   m.ch_pr_pummyung AS pummyung, m.ch_pr_gukuk AS gukuk, m.ch_pr_danwi AS danwi,
                   SUM(CAST(ROUND(COALESCE(m.ch_salesu, 0) * 1000, 0) AS BIGINT)) AS qty,
                   SUM(CAST(ROUND(COALESCE(m.ch_salegum, 0), 0) AS BIGINT)) AS gum,
                   SUM(CAST(ROUND(COALESCE(m.ch_salevat, 0), 0) AS BIGINT)) AS vat,
                   SUM(CAST(ROUND(COALESCE(m.ch_salesum, 0), 0) AS BIGINT)) AS won
              FROM maechul m
             WHERE m.ch_pr_no BETWEEN :lo AND :hi AND m.ch_gbcode_first IS NOT NULL
             GROUP BY 1, 2, 3, 4, 5, 6, 7) r
     WHERE stock_move_sign(kind) <> 0
     GROUP BY master, month_of(prefix), kind, pr_code, pummyung, gukuk, danwi
    HAVING SUM(qty) <> 0 OR SUM(gum) <> 0 OR SUM(vat) <> 0 OR SUM(won) <> 0;
  END

  /* the adjustments: a few rows a month, grouped by month as they are */
  INSERT INTO product_month (pm_pr_no, pm_month, pm_kind, pm_qty, pm_gum, pm_vat, pm_won)
  SELECT master, month_of(prefix), 'Z', SUM(qty), 0, 0, 0
    FROM (SELECT e.pe_pr_no AS master, SUBSTRING(e.pe_date FROM 1 FOR 8) AS prefix,
                 SUM(CAST(ROUND(COALESCE(e.pe_su, 0) * 1000, 0) AS BIGINT)) AS qty
            FROM product_edit e
           WHERE e.pe_pr_no BETWEEN :lo AND :hi
           GROUP BY 1, 2) r
   GROUP BY master, month_of(prefix)
  HAVING SUM(qty) <> 0;
  END

  IF (part IS NULL OR part = 'B') THEN
  BEGIN
  SELECT COUNT(*) FROM (SELECT CAST(COALESCE(SUBSTRING(u.su_date FROM 1 FOR 8), '') AS CHAR(8)) AS prefix
                          FROM sugum u GROUP BY 1) d
   WHERE month_of(d.prefix) = 0
    INTO :undated;
  IF (undated < 2) THEN
  BEGIN
    INSERT INTO book_month (bm_bo_no, bm_month, bm_kind, bm_won)
    SELECT r.master, p.mon, r.kind, r.won
      FROM (SELECT u.su_bo_no AS master,
                   CAST(COALESCE(SUBSTRING(u.su_date FROM 1 FOR 8), '') AS CHAR(8)) AS prefix,
                   u.su_gbcode_first AS kind,
                   SUM(CAST(ROUND(COALESCE(u.su_won, 0), 0) AS BIGINT)) AS won
              FROM sugum u
             WHERE u.su_bo_no BETWEEN :lo AND :hi AND u.su_gbcode_first IS NOT NULL
             GROUP BY 1, 2, 3) r
      JOIN (SELECT d.prefix, month_of(d.prefix) AS mon
              FROM (SELECT CAST(COALESCE(SUBSTRING(u.su_date FROM 1 FOR 8), '') AS CHAR(8)) AS prefix
                      FROM sugum u
                     GROUP BY 1) d) p ON p.prefix = r.prefix
     WHERE book_move_sign(r.kind) <> 0 AND r.won <> 0;
  END
  ELSE
  BEGIN
    INSERT INTO book_month (bm_bo_no, bm_month, bm_kind, bm_won)
    SELECT master, month_of(prefix), kind, SUM(won)
      FROM (SELECT u.su_bo_no AS master, SUBSTRING(u.su_date FROM 1 FOR 8) AS prefix,
                   u.su_gbcode_first AS kind,
                   SUM(CAST(ROUND(COALESCE(u.su_won, 0), 0) AS BIGINT)) AS won
              FROM sugum u
             WHERE u.su_bo_no BETWEEN :lo AND :hi AND u.su_gbcode_first IS NOT NULL
             GROUP BY 1, 2, 3) r
     WHERE book_move_sign(kind) <> 0
     GROUP BY master, month_of(prefix), kind
    HAVING SUM(won) <> 0;
  END
  END
END^

SET TERM ; ^

COMMIT;

EXECUTE PROCEDURE refill_month_sums;

COMMIT;

/* the indexes come after the first fill: built from the filled tables each is one sort, where
   the fill would put every row into them one at a time.
   The key of each table: a unique index, as the 7.0 file keys its tables without constraints.
   The product key holds 120 characters of text, well inside the key size of a 16 KB page; its
   texts may be NULL, and a NULL segment is still unique beside the non-NULL number and month */
CREATE UNIQUE INDEX customer_month_key ON customer_month (cm_cu_no, cm_month, cm_kind);
CREATE UNIQUE INDEX product_month_key ON product_month (pm_pr_no, pm_month, pm_kind, pm_pr_code,
                                                        pm_pummyung, pm_gukuk, pm_danwi);
CREATE UNIQUE INDEX book_month_key ON book_month (bm_bo_no, bm_month, bm_kind);

/* the first month with sums, which tells a reader how far back the file goes */
CREATE INDEX customer_month_month ON customer_month (cm_month);
CREATE INDEX product_month_month ON product_month (pm_month);
CREATE INDEX book_month_month ON book_month (bm_month);

COMMIT;
