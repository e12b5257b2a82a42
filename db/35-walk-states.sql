/*
  Main data file, a step of its own: month-end states of the moving-average walk per product, so
  that a walk from a product's first movement (the stock and its value today) starts from the
  last good state rather than from the first movement.

    product_walk (pw_pr_no, pw_month, pw_first, pw_qty, pw_cost, pw_value, pw_mc, pw_mi, pw_bc,
                  pw_bi, pw_jj)
        the state of the product's walk after every goods line (kinds A to D) and stock
        adjustment whose month (month_of of its date) is pw_month or earlier, walked from the
        opening stock pr_su at the opening price pr_baseprice: the stock in thousandths, the unit
        cost, the stock's value, the movements by kind added up as stored (thousandths), and the
        date of the product's first movement (NULL while it has none). The program writes these
        rows when it has walked a product from its first movement; a row is valid while it exists.

  A movement saved, changed or deleted in a month makes the states of that month and every later
  one stale: the triggers here delete them, one indexed statement. A movement of the present month
  or later reaches no state and costs the save one comparison. A change of the opening stock or
  price deletes all of the product's states.

  A reader that stores states takes each product's row with a lock in a snapshot transaction begun
  before it read; so that a change committed meanwhile makes that lock fail, a change dated before
  the present month also touches its product's row first (a line's stock trigger mostly has done
  so already, in the same transaction). The reader stores no month later than the one before the
  month of two days ago, so that a change that was of the present month when it was saved (and
  was committed since) reaches no state it stores.
*/

CREATE TABLE product_walk (
  pw_pr_no  INTEGER NOT NULL,
  pw_month  INTEGER NOT NULL,
  pw_first  VARCHAR(10),
  pw_qty    BIGINT NOT NULL,
  pw_cost   DOUBLE PRECISION NOT NULL,
  pw_value  DOUBLE PRECISION NOT NULL,
  pw_mc     BIGINT NOT NULL,
  pw_mi     BIGINT NOT NULL,
  pw_bc     BIGINT NOT NULL,
  pw_bi     BIGINT NOT NULL,
  pw_jj     BIGINT NOT NULL
);

CREATE UNIQUE INDEX product_walk_key ON product_walk (pw_pr_no, pw_month);

COMMIT;

SET TERM ^ ;

/* the states of a product from the month of a movement's date on made stale, its row touched
   first. A writer that leaves the rows below a date to itself (QV_BALANCES_BELOW,
   34-balances-below.sql) clears the states itself. */
CREATE OR ALTER PROCEDURE product_walk_stale (pr_no INTEGER, d CHAR(10))
AS
BEGIN
  IF ((d < rdb$get_context('USER_TRANSACTION', 'QV_BALANCES_BELOW')) IS TRUE) THEN EXIT;
  UPDATE product SET pr_no = pr_no WHERE pr_no = :pr_no;
  DELETE FROM product_walk WHERE pw_pr_no = :pr_no AND pw_month >= month_of(:d);
END^

/* A movement dated in the present month or later reaches no kept state (none is kept for a month
   so recent), so an everyday save costs one comparison of texts per row. */
CREATE OR ALTER TRIGGER tri_maechul_walk FOR maechul
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 40
AS
DECLARE VARIABLE present CHAR(7);
BEGIN
  present = LEFT(CAST(CURRENT_DATE AS CHAR(10)), 7);
  IF (UPDATING AND NEW.ch_pr_no IS NOT DISTINCT FROM OLD.ch_pr_no
      AND NEW.ch_date IS NOT DISTINCT FROM OLD.ch_date
      AND NEW.ch_gbcode_first IS NOT DISTINCT FROM OLD.ch_gbcode_first
      AND NEW.ch_salesu IS NOT DISTINCT FROM OLD.ch_salesu
      AND NEW.ch_saledan IS NOT DISTINCT FROM OLD.ch_saledan
      AND NEW.ch_salesum IS NOT DISTINCT FROM OLD.ch_salesum) THEN EXIT;
  IF (NOT INSERTING AND (OLD.ch_date >= present) IS NOT TRUE
      AND stock_move_sign(OLD.ch_gbcode_first) <> 0) THEN
    EXECUTE PROCEDURE product_walk_stale(OLD.ch_pr_no, OLD.ch_date);
  IF (NOT DELETING AND (NEW.ch_date >= present) IS NOT TRUE
      AND stock_move_sign(NEW.ch_gbcode_first) <> 0) THEN
    EXECUTE PROCEDURE product_walk_stale(NEW.ch_pr_no, NEW.ch_date);
END^

CREATE OR ALTER TRIGGER tri_product_edit_walk FOR product_edit
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 40
AS
DECLARE VARIABLE present CHAR(7);
BEGIN
  present = LEFT(CAST(CURRENT_DATE AS CHAR(10)), 7);
  IF (UPDATING AND NEW.pe_pr_no IS NOT DISTINCT FROM OLD.pe_pr_no
      AND NEW.pe_date IS NOT DISTINCT FROM OLD.pe_date
      AND NEW.pe_su IS NOT DISTINCT FROM OLD.pe_su) THEN EXIT;
  IF (NOT INSERTING AND (OLD.pe_date >= present) IS NOT TRUE) THEN
    EXECUTE PROCEDURE product_walk_stale(OLD.pe_pr_no, OLD.pe_date);
  IF (NOT DELETING AND (NEW.pe_date >= present) IS NOT TRUE) THEN
    EXECUTE PROCEDURE product_walk_stale(NEW.pe_pr_no, NEW.pe_date);
END^

CREATE OR ALTER TRIGGER tri_product_walk FOR product
ACTIVE AFTER UPDATE OR DELETE POSITION 40
AS
BEGIN
  IF (DELETING OR NEW.pr_su IS DISTINCT FROM OLD.pr_su
      OR NEW.pr_baseprice IS DISTINCT FROM OLD.pr_baseprice
      OR NEW.pr_no IS DISTINCT FROM OLD.pr_no) THEN
    DELETE FROM product_walk WHERE pw_pr_no = OLD.pr_no;
END^

SET TERM ; ^

COMMIT;
