/*
  Main data file, a step of its own: the goods sums of product_month added up per product, year
  and kind, so that the opening of a walk that starts years after the first line reads a row per
  year rather than a row per month and copied text.

    product_year (py_pr_no, py_year, py_kind, py_qty, py_won)
        the sums of product_month per pm_pr_no, pm_month / 100 and pm_kind, over every copied
        text: pm_qty (thousandths) and pm_won (whole won). Month 0 (rows without a date) belongs
        to no year: no date range takes it, and it has no row here.

  The year rows move with the month rows: product_month_add, which every trigger of
  19-month-sums.sql and 22-month-sums-until.sql calls for a change of a month's sum, adds the same
  quantity and amount to the year's row in the same transaction. The triggers' switches hold for
  the years as they do for the months: a writer that switched the sums off (QV_MONTH_SUMS_OFF) or
  below a month (QV_MONTH_SUMS_BELOW) and then makes the months anew makes the years anew after
  them with refill_product_year (NULL for every year, or the last month it made anew: the years up
  to that month's are made from the months again, the later years stay as the triggers keep
  them).

  Two writers that add the first sum of a year at once meet at the unique key; the second adds
  its amounts to the first one's row. A year whose sums came to zero may keep its row with zeros.
*/

CREATE TABLE product_year (
  py_pr_no  INTEGER NOT NULL,
  py_year   INTEGER NOT NULL,
  py_kind   CHAR(1) NOT NULL,
  py_qty    BIGINT DEFAULT 0 NOT NULL,
  py_won    BIGINT DEFAULT 0 NOT NULL
);

COMMIT;

SET TERM ^ ;

/* as in 19-month-sums.sql, and the same quantity and amount onto the year's row, in the procedure
   itself: a call of a procedure of its own per goods line would cost the save more */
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
      UPDATE product_month SET pm_qty = pm_qty + :qty, pm_gum = pm_gum + :gum,
                               pm_vat = pm_vat + :vat, pm_won = pm_won + :won
       WHERE pm_pr_no = :pr_no AND pm_month = :mon AND pm_kind = :kind
         AND pm_pr_code IS NOT DISTINCT FROM :pr_code
         AND pm_pummyung IS NOT DISTINCT FROM :pummyung
         AND pm_gukuk IS NOT DISTINCT FROM :gukuk AND pm_danwi IS NOT DISTINCT FROM :danwi;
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
      UPDATE product_year SET py_qty = py_qty + :qty, py_won = py_won + :won
       WHERE py_pr_no = :pr_no AND py_year = :yr AND py_kind = :kind;
  END
END^

/* the years anew from the months: every year (last_month NULL), or the years up to last_month's */
CREATE OR ALTER PROCEDURE refill_product_year (last_month INTEGER)
AS
DECLARE VARIABLE last_year INTEGER;
BEGIN
  IF (last_month IS NULL) THEN
  BEGIN
    DELETE FROM product_year;
    INSERT INTO product_year (py_pr_no, py_year, py_kind, py_qty, py_won)
    SELECT pm_pr_no, pm_month / 100, pm_kind, SUM(pm_qty), SUM(pm_won)
      FROM product_month
     WHERE pm_month > 0
     GROUP BY 1, 2, 3
    HAVING SUM(pm_qty) <> 0 OR SUM(pm_won) <> 0;
    EXIT;
  END
  IF (last_month < 1) THEN EXIT;
  last_year = last_month / 100;
  DELETE FROM product_year WHERE py_year BETWEEN 0 AND :last_year;
  INSERT INTO product_year (py_pr_no, py_year, py_kind, py_qty, py_won)
  SELECT pm_pr_no, pm_month / 100, pm_kind, SUM(pm_qty), SUM(pm_won)
    FROM product_month
   WHERE pm_month BETWEEN 1 AND :last_year * 100 + 99
   GROUP BY 1, 2, 3
  HAVING SUM(pm_qty) <> 0 OR SUM(pm_won) <> 0;
END^

SET TERM ; ^

COMMIT;

EXECUTE PROCEDURE refill_product_year(NULL);

COMMIT;

/* built from the filled table: one sort */
CREATE UNIQUE INDEX product_year_key ON product_year (py_pr_no, py_year, py_kind);

COMMIT;
