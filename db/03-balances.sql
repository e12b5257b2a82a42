/*
  Main data file, step 3 of 4: present balances, present stock and header/line cascades.

  The program writes customer.cu_nowwon and product.pr_nowsu only when it inserts their row. From then on
  the database keeps them equal to
     cu_nowwon = cu_won + sum over maechul_sum rows with cs_cu_no = cu_no of sign(cs_gbcode_first) * cs_salesum
                 sign +1: A sale, D return in, F payment, H payment discount
                 sign -1: B purchase, C return out, E collection, G collection discount
     pr_nowsu  = pr_su  + sum over maechul rows with ch_pr_no = pr_no of sign(ch_gbcode_first) * ch_salesu
                        + sum over product_edit rows with pe_pr_no = pr_no of pe_su
                 sign +1: B purchase, C return out.  sign -1: A sale, D return in
  Returns are stored with negative amounts and quantities, so the signs above already turn them round.
  Any other kind (NULL included) moves nothing. A NULL amount counts as 0. Rows whose customer or product
  number names no row (0 after a delete that kept the deals) move nothing.

  Every insert, update and delete of a header, goods line or stock adjustment moves the value in the same
  transaction, including updates that move a row to another customer or product. A change of the opening
  value (cu_won, pr_su) moves the present value by the same difference, as books do with bo_bgbalance.
  Book balances are kept by the sugum triggers of 02-schema70.sql and are not touched here.

  Deleting a deal, invoice, estimate or purchase-order header deletes its lines: writers delete headers
  only. The money rows of a deal go too, and their delete triggers take them off their books.
*/

/* lookups that the cascades and the recounts below need */
CREATE INDEX sugum_idx4 ON sugum (su_dno);
CREATE INDEX product_edit_idx1 ON product_edit (pe_pr_no);

COMMIT;

SET TERM ^ ;

/* sign by which a deal header total moves the balance of its customer */
CREATE OR ALTER FUNCTION customer_move_sign (kind CHAR(1))
RETURNS SMALLINT
DETERMINISTIC
AS
BEGIN
  RETURN CASE
           WHEN kind IN ('A', 'D', 'F', 'H') THEN 1
           WHEN kind IN ('B', 'C', 'E', 'G') THEN -1
           ELSE 0
         END;
END^

/* sign by which a goods line quantity moves the stock of its product */
CREATE OR ALTER FUNCTION stock_move_sign (kind CHAR(1))
RETURNS SMALLINT
DETERMINISTIC
AS
BEGIN
  RETURN CASE
           WHEN kind IN ('B', 'C') THEN 1
           WHEN kind IN ('A', 'D') THEN -1
           ELSE 0
         END;
END^

/* the signed sum of all deal headers of one customer */
CREATE OR ALTER FUNCTION customer_movements (cu_no INTEGER)
RETURNS DOUBLE PRECISION
AS
DECLARE VARIABLE total DOUBLE PRECISION;
BEGIN
  SELECT SUM(customer_move_sign(s.cs_gbcode_first) * COALESCE(s.cs_salesum, 0))
    FROM maechul_sum s
   WHERE s.cs_cu_no = :cu_no
    INTO :total;
  RETURN COALESCE(total, 0);
END^

/* the signed sum of all goods lines and stock adjustments of one product */
CREATE OR ALTER FUNCTION product_movements (pr_no INTEGER)
RETURNS DOUBLE PRECISION
AS
DECLARE VARIABLE lines DOUBLE PRECISION;
DECLARE VARIABLE adjustments DOUBLE PRECISION;
BEGIN
  SELECT SUM(stock_move_sign(m.ch_gbcode_first) * COALESCE(m.ch_salesu, 0))
    FROM maechul m
   WHERE m.ch_pr_no = :pr_no
    INTO :lines;
  SELECT SUM(COALESCE(e.pe_su, 0))
    FROM product_edit e
   WHERE e.pe_pr_no = :pr_no
    INTO :adjustments;
  RETURN COALESCE(lines, 0) + COALESCE(adjustments, 0);
END^

/* ---- master rows: a new row starts at its opening value. A changed opening value moves the present one ---- */

CREATE OR ALTER TRIGGER tri_customer_balance_bi FOR customer
ACTIVE BEFORE INSERT POSITION 10
AS
BEGIN
  /* runs after the key trigger, so cu_no is known. A new key normally has no deals yet */
  NEW.cu_nowwon = COALESCE(NEW.cu_won, 0) + customer_movements(NEW.cu_no);
END^

CREATE OR ALTER TRIGGER tri_customer_balance_bu FOR customer
ACTIVE BEFORE UPDATE POSITION 10
AS
BEGIN
  IF (NEW.cu_no IS DISTINCT FROM OLD.cu_no) THEN
    NEW.cu_nowwon = COALESCE(NEW.cu_won, 0) + customer_movements(NEW.cu_no);
  ELSE IF (COALESCE(NEW.cu_won, 0) <> COALESCE(OLD.cu_won, 0)) THEN
    NEW.cu_nowwon = COALESCE(OLD.cu_nowwon, 0) + (COALESCE(NEW.cu_won, 0) - COALESCE(OLD.cu_won, 0));
END^

CREATE OR ALTER TRIGGER tri_product_stock_bi FOR product
ACTIVE BEFORE INSERT POSITION 10
AS
BEGIN
  NEW.pr_nowsu = COALESCE(NEW.pr_su, 0) + product_movements(NEW.pr_no);
END^

CREATE OR ALTER TRIGGER tri_product_stock_bu FOR product
ACTIVE BEFORE UPDATE POSITION 10
AS
BEGIN
  IF (NEW.pr_no IS DISTINCT FROM OLD.pr_no) THEN
    NEW.pr_nowsu = COALESCE(NEW.pr_su, 0) + product_movements(NEW.pr_no);
  ELSE IF (COALESCE(NEW.pr_su, 0) <> COALESCE(OLD.pr_su, 0)) THEN
    NEW.pr_nowsu = COALESCE(OLD.pr_nowsu, 0) + (COALESCE(NEW.pr_su, 0) - COALESCE(OLD.pr_su, 0));
END^

/* ---- movement rows ---- */

CREATE OR ALTER TRIGGER tri_maechul_sum_balance FOR maechul_sum
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
DECLARE VARIABLE old_move DOUBLE PRECISION = 0;
DECLARE VARIABLE new_move DOUBLE PRECISION = 0;
BEGIN
  IF (NOT INSERTING) THEN
    old_move = customer_move_sign(OLD.cs_gbcode_first) * COALESCE(OLD.cs_salesum, 0);
  IF (NOT DELETING) THEN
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
BEGIN
  IF (NOT INSERTING) THEN
    old_move = stock_move_sign(OLD.ch_gbcode_first) * COALESCE(OLD.ch_salesu, 0);
  IF (NOT DELETING) THEN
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
BEGIN
  IF (NOT INSERTING) THEN
    old_move = COALESCE(OLD.pe_su, 0);
  IF (NOT DELETING) THEN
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

/* ---- a deleted header takes its lines with it ---- */

CREATE OR ALTER TRIGGER tri_maechul_sum_ad_lines FOR maechul_sum
ACTIVE AFTER DELETE POSITION 20
AS
BEGIN
  DELETE FROM maechul WHERE ch_dno = OLD.cs_no;
  DELETE FROM sugum WHERE su_dno = OLD.cs_no;
END^

CREATE OR ALTER TRIGGER tri_tex_ad_lines FOR tex
ACTIVE AFTER DELETE POSITION 20
AS
BEGIN
  DELETE FROM texdetail WHERE de_dno = OLD.te_no;
END^

CREATE OR ALTER TRIGGER tri_bil_ad_lines FOR bil
ACTIVE AFTER DELETE POSITION 20
AS
BEGIN
  DELETE FROM bildetail WHERE bd_dno = OLD.bi_no;
END^

CREATE OR ALTER TRIGGER tri_estimate_ad_lines FOR estimate
ACTIVE AFTER DELETE POSITION 20
AS
BEGIN
  DELETE FROM es_detail WHERE ed_dno = OLD.es_no;
END^

CREATE OR ALTER TRIGGER tri_balju_ad_lines FOR balju
ACTIVE AFTER DELETE POSITION 20
AS
BEGIN
  DELETE FROM ba_detail WHERE bad_dno = OLD.ba_no;
END^

SET TERM ; ^

COMMIT;
