/*
  Main data file, a step of its own: the monthly sums of the months up to one month made anew,
  for a writer that rewrites years of rows at once (the deletion of old history).

  A writer may set rdb$set_context('USER_TRANSACTION', 'QV_MONTH_SUMS_BELOW', below) with below
  the 'yyyy-mm' of the month after the last one it rewrites: from then on the triggers of
  19-month-sums.sql leave every side of a change dated in a month from 1 to that last one to the
  writer, and keep moving the others (month 0 and the later months) as before. The triggers tell
  those dates by their text alone, without a call of month_of per row: a deletion of years of
  rows runs them for every row it takes. Before it commits, the writer runs
  refill_month_sums_until(last, customers, products, books), which makes the sums of the months 1
  to last of the chosen tables anew from the rows (a flag of 1 chooses a table): the rows are found
  on their date index up to the next month's first day, so a deletion of five years reads those
  years and leaves the sums of the later months as they stand, rather than rewriting every sum of
  the file. A row whose date text is no date belongs to month 0, which the triggers keep.

  The upgrade of an older data file makes the same procedure and triggers.
*/

SET TERM ^ ;

CREATE OR ALTER PROCEDURE refill_month_sums_until (last_month INTEGER, customers SMALLINT,
                                                  products SMALLINT, books SMALLINT)
AS
DECLARE VARIABLE next_month INTEGER;
DECLARE VARIABLE below VARCHAR(7);
BEGIN
  IF (last_month IS NULL OR last_month < 1) THEN EXIT;
  next_month = last_month + 1;
  IF (MOD(last_month, 100) >= 12) THEN next_month = (last_month / 100 + 1) * 100 + 1;
  /* 'yyyy-mm' of the next month: every date of the months up to last sorts below it */
  below = LPAD(CAST(next_month / 100 AS VARCHAR(4)), 4, '0') || '-'
          || LPAD(CAST(MOD(next_month, 100) AS VARCHAR(2)), 2, '0');

  IF (customers = 1) THEN
  BEGIN
    DELETE FROM customer_month WHERE cm_month BETWEEN 1 AND :last_month;
    INSERT INTO customer_month (cm_cu_no, cm_month, cm_kind, cm_won)
    SELECT master, month_of(prefix), kind, SUM(won)
      FROM (SELECT s.cs_cu_no AS master, SUBSTRING(s.cs_date FROM 1 FOR 8) AS prefix,
                   s.cs_gbcode_first AS kind,
                   SUM(CAST(ROUND(COALESCE(s.cs_salesum, 0), 0) AS BIGINT)) AS won
              FROM maechul_sum s
             WHERE s.cs_date < :below AND s.cs_cu_no > 0 AND s.cs_gbcode_first IS NOT NULL
             GROUP BY 1, 2, 3) r
     WHERE customer_move_sign(kind) <> 0 AND month_of(prefix) BETWEEN 1 AND :last_month
     GROUP BY master, month_of(prefix), kind
    HAVING SUM(won) <> 0;
  END

  IF (products = 1) THEN
  BEGIN
    DELETE FROM product_month WHERE pm_month BETWEEN 1 AND :last_month;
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
             WHERE m.ch_date < :below AND m.ch_pr_no > 0 AND m.ch_gbcode_first IS NOT NULL
             GROUP BY 1, 2, 3, 4, 5, 6, 7) r
     WHERE stock_move_sign(kind) <> 0 AND month_of(prefix) BETWEEN 1 AND :last_month
     GROUP BY master, month_of(prefix), kind, pr_code, pummyung, gukuk, danwi
    HAVING SUM(qty) <> 0 OR SUM(gum) <> 0 OR SUM(vat) <> 0 OR SUM(won) <> 0;

    INSERT INTO product_month (pm_pr_no, pm_month, pm_kind, pm_qty, pm_gum, pm_vat, pm_won)
    SELECT master, month_of(prefix), 'Z', SUM(qty), 0, 0, 0
      FROM (SELECT e.pe_pr_no AS master, SUBSTRING(e.pe_date FROM 1 FOR 8) AS prefix,
                   SUM(CAST(ROUND(COALESCE(e.pe_su, 0) * 1000, 0) AS BIGINT)) AS qty
              FROM product_edit e
             WHERE e.pe_date < :below AND e.pe_pr_no > 0
             GROUP BY 1, 2) r
     WHERE month_of(prefix) BETWEEN 1 AND :last_month
     GROUP BY master, month_of(prefix)
    HAVING SUM(qty) <> 0;
  END

  IF (books = 1) THEN
  BEGIN
    DELETE FROM book_month WHERE bm_month BETWEEN 1 AND :last_month;
    INSERT INTO book_month (bm_bo_no, bm_month, bm_kind, bm_won)
    SELECT master, month_of(prefix), kind, SUM(won)
      FROM (SELECT u.su_bo_no AS master, SUBSTRING(u.su_date FROM 1 FOR 8) AS prefix,
                   u.su_gbcode_first AS kind,
                   SUM(CAST(ROUND(COALESCE(u.su_won, 0), 0) AS BIGINT)) AS won
              FROM sugum u
             WHERE u.su_date < :below AND u.su_bo_no > 0 AND u.su_gbcode_first IS NOT NULL
             GROUP BY 1, 2, 3) r
     WHERE book_move_sign(kind) <> 0 AND month_of(prefix) BETWEEN 1 AND :last_month
     GROUP BY master, month_of(prefix), kind
    HAVING SUM(won) <> 0;
  END
END^

CREATE OR ALTER TRIGGER tri_maechul_sum_month FOR maechul_sum
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 30
AS
DECLARE VARIABLE below VARCHAR(7);
DECLARE VARIABLE old_won BIGINT = 0;
DECLARE VARIABLE new_won BIGINT = 0;
DECLARE VARIABLE old_month INTEGER = 0;
DECLARE VARIABLE new_month INTEGER = 0;
BEGIN
  IF (rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_OFF') = '1') THEN EXIT;
  below = rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_BELOW');
  IF (NOT INSERTING
      AND (OLD.cs_date < below AND OLD.cs_date >= '0000-01' AND SUBSTRING(OLD.cs_date FROM 5 FOR 1) = '-'
           AND SUBSTRING(OLD.cs_date FROM 8 FOR 1) = '-'
           AND SUBSTRING(OLD.cs_date FROM 1 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.cs_date FROM 2 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.cs_date FROM 3 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.cs_date FROM 4 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.cs_date FROM 6 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.cs_date FROM 7 FOR 1) BETWEEN '0' AND '9') IS NOT TRUE) THEN
  BEGIN
    old_month = month_of(OLD.cs_date);
    IF (OLD.cs_cu_no > 0 AND customer_move_sign(OLD.cs_gbcode_first) <> 0) THEN
      old_won = whole_won(OLD.cs_salesum);
  END
  IF (NOT DELETING
      AND (NEW.cs_date < below AND NEW.cs_date >= '0000-01' AND SUBSTRING(NEW.cs_date FROM 5 FOR 1) = '-'
           AND SUBSTRING(NEW.cs_date FROM 8 FOR 1) = '-'
           AND SUBSTRING(NEW.cs_date FROM 1 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.cs_date FROM 2 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.cs_date FROM 3 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.cs_date FROM 4 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.cs_date FROM 6 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.cs_date FROM 7 FOR 1) BETWEEN '0' AND '9') IS NOT TRUE) THEN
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
DECLARE VARIABLE below VARCHAR(7);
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
  below = rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_BELOW');
  IF (NOT INSERTING
      AND (OLD.ch_date < below AND OLD.ch_date >= '0000-01' AND SUBSTRING(OLD.ch_date FROM 5 FOR 1) = '-'
           AND SUBSTRING(OLD.ch_date FROM 8 FOR 1) = '-'
           AND SUBSTRING(OLD.ch_date FROM 1 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.ch_date FROM 2 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.ch_date FROM 3 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.ch_date FROM 4 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.ch_date FROM 6 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.ch_date FROM 7 FOR 1) BETWEEN '0' AND '9') IS NOT TRUE) THEN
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
  IF (NOT DELETING
      AND (NEW.ch_date < below AND NEW.ch_date >= '0000-01' AND SUBSTRING(NEW.ch_date FROM 5 FOR 1) = '-'
           AND SUBSTRING(NEW.ch_date FROM 8 FOR 1) = '-'
           AND SUBSTRING(NEW.ch_date FROM 1 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.ch_date FROM 2 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.ch_date FROM 3 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.ch_date FROM 4 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.ch_date FROM 6 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.ch_date FROM 7 FOR 1) BETWEEN '0' AND '9') IS NOT TRUE) THEN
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
DECLARE VARIABLE below VARCHAR(7);
DECLARE VARIABLE old_month INTEGER = 0;
DECLARE VARIABLE new_month INTEGER = 0;
DECLARE VARIABLE old_qty BIGINT = 0;
DECLARE VARIABLE new_qty BIGINT = 0;
BEGIN
  IF (rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_OFF') = '1') THEN EXIT;
  below = rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_BELOW');
  IF (NOT INSERTING
      AND (OLD.pe_date < below AND OLD.pe_date >= '0000-01' AND SUBSTRING(OLD.pe_date FROM 5 FOR 1) = '-'
           AND SUBSTRING(OLD.pe_date FROM 8 FOR 1) = '-'
           AND SUBSTRING(OLD.pe_date FROM 1 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.pe_date FROM 2 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.pe_date FROM 3 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.pe_date FROM 4 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.pe_date FROM 6 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.pe_date FROM 7 FOR 1) BETWEEN '0' AND '9') IS NOT TRUE) THEN
  BEGIN
    old_month = month_of(OLD.pe_date);
    IF (OLD.pe_pr_no > 0) THEN
      old_qty = thousandths(OLD.pe_su);
  END
  IF (NOT DELETING
      AND (NEW.pe_date < below AND NEW.pe_date >= '0000-01' AND SUBSTRING(NEW.pe_date FROM 5 FOR 1) = '-'
           AND SUBSTRING(NEW.pe_date FROM 8 FOR 1) = '-'
           AND SUBSTRING(NEW.pe_date FROM 1 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.pe_date FROM 2 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.pe_date FROM 3 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.pe_date FROM 4 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.pe_date FROM 6 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.pe_date FROM 7 FOR 1) BETWEEN '0' AND '9') IS NOT TRUE) THEN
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
DECLARE VARIABLE below VARCHAR(7);
DECLARE VARIABLE old_won BIGINT = 0;
DECLARE VARIABLE new_won BIGINT = 0;
DECLARE VARIABLE old_month INTEGER = 0;
DECLARE VARIABLE new_month INTEGER = 0;
BEGIN
  IF (rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_OFF') = '1') THEN EXIT;
  below = rdb$get_context('USER_TRANSACTION', 'QV_MONTH_SUMS_BELOW');
  IF (NOT INSERTING
      AND (OLD.su_date < below AND OLD.su_date >= '0000-01' AND SUBSTRING(OLD.su_date FROM 5 FOR 1) = '-'
           AND SUBSTRING(OLD.su_date FROM 8 FOR 1) = '-'
           AND SUBSTRING(OLD.su_date FROM 1 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.su_date FROM 2 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.su_date FROM 3 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.su_date FROM 4 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.su_date FROM 6 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(OLD.su_date FROM 7 FOR 1) BETWEEN '0' AND '9') IS NOT TRUE) THEN
  BEGIN
    old_month = month_of(OLD.su_date);
    IF (OLD.su_bo_no > 0 AND book_move_sign(OLD.su_gbcode_first) <> 0) THEN
      old_won = whole_won(OLD.su_won);
  END
  IF (NOT DELETING
      AND (NEW.su_date < below AND NEW.su_date >= '0000-01' AND SUBSTRING(NEW.su_date FROM 5 FOR 1) = '-'
           AND SUBSTRING(NEW.su_date FROM 8 FOR 1) = '-'
           AND SUBSTRING(NEW.su_date FROM 1 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.su_date FROM 2 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.su_date FROM 3 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.su_date FROM 4 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.su_date FROM 6 FOR 1) BETWEEN '0' AND '9'
           AND SUBSTRING(NEW.su_date FROM 7 FOR 1) BETWEEN '0' AND '9') IS NOT TRUE) THEN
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

SET TERM ; ^

COMMIT;
