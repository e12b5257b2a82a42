/*
  Main data file, a step of its own: the customers' balances and the stocks of the rows dated
  before one day left to a writer that rewrites years of rows at once (the deletion of old
  history).

  A writer may set rdb$set_context('USER_TRANSACTION', 'QV_BALANCES_BELOW', below), with below a
  date text: from then on the balance triggers of 03-balances.sql on deal headers, goods lines and
  stock adjustments leave every side of a change whose date sorts below it to the writer, and
  keep moving the others as before. The writer reads balance_moves_below(below), the signed
  movements of those rows per customer ('C') and product ('P') as the triggers move them, before
  its first change and again after its last one, and moves each present value by the difference:
  one update per customer and product where the triggers would make one per row. A date that is
  NULL sorts below nothing, so its row is always moved by the triggers.

  The upgrade of an older data file makes the same procedure and triggers.
*/

SET TERM ^ ;

CREATE OR ALTER PROCEDURE balance_moves_below (below VARCHAR(30))
RETURNS (master_kind CHAR(1), master INTEGER, move DOUBLE PRECISION)
AS
BEGIN
  master_kind = 'C';
  FOR SELECT cs_cu_no, SUM(customer_move_sign(cs_gbcode_first) * COALESCE(cs_salesum, 0))
        FROM maechul_sum
       WHERE cs_date < :below
       GROUP BY cs_cu_no
      INTO :master, :move
  DO
    SUSPEND;

  master_kind = 'P';
  FOR SELECT r.master, SUM(r.move)
        FROM (SELECT ch_pr_no AS master,
                     stock_move_sign(ch_gbcode_first) * COALESCE(ch_salesu, 0) AS move
                FROM maechul
               WHERE ch_date < :below
              UNION ALL
              SELECT pe_pr_no, COALESCE(pe_su, 0)
                FROM product_edit
               WHERE pe_date < :below) r
       GROUP BY r.master
      INTO :master, :move
  DO
    SUSPEND;
END^

CREATE OR ALTER TRIGGER tri_maechul_sum_balance FOR maechul_sum
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
DECLARE VARIABLE old_move DOUBLE PRECISION = 0;
DECLARE VARIABLE new_move DOUBLE PRECISION = 0;
DECLARE VARIABLE below VARCHAR(30);
BEGIN
  below = rdb$get_context('USER_TRANSACTION', 'QV_BALANCES_BELOW');
  IF (NOT INSERTING AND (OLD.cs_date < below) IS NOT TRUE) THEN
    old_move = customer_move_sign(OLD.cs_gbcode_first) * COALESCE(OLD.cs_salesum, 0);
  IF (NOT DELETING AND (NEW.cs_date < below) IS NOT TRUE) THEN
    new_move = customer_move_sign(NEW.cs_gbcode_first) * COALESCE(NEW.cs_salesum, 0);

  IF (UPDATING AND NEW.cs_cu_no IS NOT DISTINCT FROM OLD.cs_cu_no) THEN
  BEGIN
    IF (new_move <> old_move) THEN
      UPDATE customer SET cu_nowwon = COALESCE(cu_nowwon, 0) + (:new_move - :old_move)
       WHERE cu_no = NEW.cs_cu_no;
  END
  ELSE
  BEGIN
    IF (old_move <> 0) THEN
      UPDATE customer SET cu_nowwon = COALESCE(cu_nowwon, 0) - :old_move
       WHERE cu_no = OLD.cs_cu_no;
    IF (new_move <> 0) THEN
      UPDATE customer SET cu_nowwon = COALESCE(cu_nowwon, 0) + :new_move
       WHERE cu_no = NEW.cs_cu_no;
  END
END^

CREATE OR ALTER TRIGGER tri_maechul_stock FOR maechul
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
DECLARE VARIABLE old_move DOUBLE PRECISION = 0;
DECLARE VARIABLE new_move DOUBLE PRECISION = 0;
DECLARE VARIABLE below VARCHAR(30);
BEGIN
  below = rdb$get_context('USER_TRANSACTION', 'QV_BALANCES_BELOW');
  IF (NOT INSERTING AND (OLD.ch_date < below) IS NOT TRUE) THEN
    old_move = stock_move_sign(OLD.ch_gbcode_first) * COALESCE(OLD.ch_salesu, 0);
  IF (NOT DELETING AND (NEW.ch_date < below) IS NOT TRUE) THEN
    new_move = stock_move_sign(NEW.ch_gbcode_first) * COALESCE(NEW.ch_salesu, 0);

  IF (UPDATING AND NEW.ch_pr_no IS NOT DISTINCT FROM OLD.ch_pr_no) THEN
  BEGIN
    IF (new_move <> old_move) THEN
      UPDATE product SET pr_nowsu = COALESCE(pr_nowsu, 0) + (:new_move - :old_move)
       WHERE pr_no = NEW.ch_pr_no;
  END
  ELSE
  BEGIN
    IF (old_move <> 0) THEN
      UPDATE product SET pr_nowsu = COALESCE(pr_nowsu, 0) - :old_move
       WHERE pr_no = OLD.ch_pr_no;
    IF (new_move <> 0) THEN
      UPDATE product SET pr_nowsu = COALESCE(pr_nowsu, 0) + :new_move
       WHERE pr_no = NEW.ch_pr_no;
  END
END^

CREATE OR ALTER TRIGGER tri_product_edit_stock FOR product_edit
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
DECLARE VARIABLE old_move DOUBLE PRECISION = 0;
DECLARE VARIABLE new_move DOUBLE PRECISION = 0;
DECLARE VARIABLE below VARCHAR(30);
BEGIN
  below = rdb$get_context('USER_TRANSACTION', 'QV_BALANCES_BELOW');
  IF (NOT INSERTING AND (OLD.pe_date < below) IS NOT TRUE) THEN
    old_move = COALESCE(OLD.pe_su, 0);
  IF (NOT DELETING AND (NEW.pe_date < below) IS NOT TRUE) THEN
    new_move = COALESCE(NEW.pe_su, 0);

  IF (UPDATING AND NEW.pe_pr_no IS NOT DISTINCT FROM OLD.pe_pr_no) THEN
  BEGIN
    IF (new_move <> old_move) THEN
      UPDATE product SET pr_nowsu = COALESCE(pr_nowsu, 0) + (:new_move - :old_move)
       WHERE pr_no = NEW.pe_pr_no;
  END
  ELSE
  BEGIN
    IF (old_move <> 0) THEN
      UPDATE product SET pr_nowsu = COALESCE(pr_nowsu, 0) - :old_move
       WHERE pr_no = OLD.pe_pr_no;
    IF (new_move <> 0) THEN
      UPDATE product SET pr_nowsu = COALESCE(pr_nowsu, 0) + :new_move
       WHERE pr_no = NEW.pe_pr_no;
  END
END^

SET TERM ; ^

COMMIT;
