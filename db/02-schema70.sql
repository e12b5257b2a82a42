/*
  Main data file, step 2 of 4: the schema-7.0 statement list.

  These are the 79 statements, in their order, that turn a file of the older schema (01-base.sql) into a
  7.0 file: the books with their generator, key trigger and balance triggers on sugum, the columns 7.0 adds
  to twelve tables, the relaxed null rules, the view VIEWPRODUCTEDT, and plain indexes in place of the
  primary and foreign keys that 7.0 drops (a 7.0 file links its tables by value).

  The upgrade wizard runs the same list as its first block: statements 28 to 50 may fail one by one on an
  older file that lacks a key or index (the wizard ignores those errors). Any other failure abandons the
  whole list. On a new file built from 01-base.sql every statement succeeds.
*/

/* 1 */
CREATE TABLE BOOKS (
  BO_NO         DOM_INT NOT NULL,
  BO_CODE       DOM_CODE,
  BO_NAME       DOM_NAME,
  BO_TYPE       DOM_CHAR_1,
  BO_BGBALANCE  DOM_DOUPRE,
  BO_PRBALANCE  DOM_DOUPRE,
  BO_MEMO       VARCHAR(100)
);

/* 2 */
CREATE SEQUENCE GE_BOOKS;

SET TERM ^ ;

/* 3 */
create trigger no_books_bi0 for books
active before insert position 0
AS
begin
  new.bo_no = gen_id(ge_books, 1);
end^

/* 4: a change of the opening balance moves the present balance by the same difference */
CREATE OR ALTER TRIGGER TRI_BOOKS_BU1 FOR BOOKS
ACTIVE BEFORE UPDATE POSITION 1
AS
begin
  if (old.bo_bgbalance <> new.bo_bgbalance) then
    new.bo_prbalance = old.bo_prbalance - (old.bo_bgbalance - new.bo_bgbalance);
end^

SET TERM ; ^

/* 5 */
CREATE INDEX books_idx1 ON books (bo_no);

/* 6 */
CREATE DOMAIN DOM_SUBCODE CHAR(4) CHARACTER SET NONE COLLATE NONE;

/* 7 */
ALTER TABLE MYINFO ADD MY_SUBCODE DOM_SUBCODE;

/* 8 */
ALTER TABLE CUSTOMER ADD CU_SUBCODE DOM_SUBCODE, ADD CU_BO_NO DOM_INT;

/* 9 */
ALTER TABLE PRODUCT ADD PR_BASEPRICE DOM_DOUPRE;

/* 10 */
ALTER TABLE TEX
  ADD TE_MONEY DOM_DOUPRE,
  ADD TE_MONEYCHECK DOM_DOUPRE,
  ADD TE_BILL DOM_DOUPRE,
  ADD TE_UNCOLLECT DOM_DOUPRE,
  ADD TE_METHOD DOM_CHAR_1;

/* 11 */
ALTER TABLE BIL
  ADD BI_MONEY DOM_DOUPRE,
  ADD BI_MONEYCHECK DOM_DOUPRE,
  ADD BI_BILL DOM_DOUPRE,
  ADD BI_UNCOLLECT DOM_DOUPRE,
  ADD BI_METHOD DOM_CHAR_1;

/* 12 */
ALTER TABLE MAECHUL_SUM ADD CS_MYUNG CHAR(1), ADD CS_TAX CHAR(1);

/* 13 */
ALTER TABLE DAMDANG ADD DA_BELONG CHAR(1), ADD DA_PERMISSION CHAR(1);

/* 14 */
ALTER TABLE MAECHUL
  ADD CH_CUCODE DOM_CODE,
  ADD CH_CUNICK DOM_SANGHO,
  ADD CH_DACODE DOM_CODE,
  ADD CH_DANAME DOM_NAME;

/* 15 */
ALTER TABLE MAECHUL_SUM
  ADD CS_CUCODE DOM_CODE,
  ADD CS_CUNICK DOM_SANGHO,
  ADD CS_DACODE DOM_CODE,
  ADD CS_DANAME DOM_NAME;

/* 16 */
ALTER TABLE product_edit
  add pe_pr_code dom_code,
  add pe_pr_pummyung dom_pummyung,
  add pe_pr_gukuk dom_gukuk,
  add pe_pr_danwi dom_danwi;

/* 17 */
ALTER TABLE SUGUM
  ADD SU_CUCODE DOM_SANGHO,
  ADD SU_CUNICK DOM_SANGHO,
  ADD SU_DACODE DOM_SANGHO,
  ADD SU_DANAME DOM_NAME,
  ADD SU_BO_NO DOM_INT,
  ADD SU_BOCODE DOM_CODE,
  ADD SU_BONAME DOM_NAME,
  ADD SU_LBO_NO DOM_INT,
  ADD SU_LBOCODE DOM_CODE,
  ADD SU_LBONAME DOM_NAME,
  ADD SU_LBOTYPE DOM_CHAR_1,
  ADD SU_WRITE_NO DOM_INT;

/* 18 */
DROP trigger no_acguejung_bi0;

/* 19 */
ALTER TABLE ACGUEJUNG add ag_no dom_int;

/* 20 */
ALTER TABLE ACGUEJUNG DROP AG_GUBUN;

SET TERM ^ ;

/* 21 */
CREATE OR ALTER trigger no_acguejung_bi0 for acguejung
active before insert position 0
AS
begin
  NEW.AG_NO = GEN_ID(GE_ACGUEJUNG, 1);
end^

SET TERM ; ^

/* 22 */
DROP trigger no_acount_bi0;

/* 23 */
ALTER TABLE ACOUNT add ac_no dom_int;

/*
  24 to 26: the not-null rule of three columns is removed. Firebird 3 no longer lets a client write the
  system table RDB$RELATION_FIELDS (the old way was to clear RDB$NULL_FLAG there), ALTER COLUMN ... DROP NOT
  NULL has the same effect.
*/
/* 24 */
ALTER TABLE ACOUNT ALTER COLUMN AC_BRCODE DROP NOT NULL;

/* 25 */
ALTER TABLE SUGUM ALTER COLUMN SU_GBCODE_LAST DROP NOT NULL;

/* 26 */
ALTER TABLE SUGUM ALTER COLUMN SU_GMCODE DROP NOT NULL;

/* 27 */
CREATE or ALTER VIEW VIEWPRODUCTEDT(
  pe_no, pe_date, pe_pr_no, pe_su, pe_memo,
  pr_code, pr_pummyung, pr_gukuk, pr_danwi,
  pb_code, pb_name)
AS
select pe.pe_no, pe.pe_date, pe.pe_pr_no, pe.pe_su, pe.pe_memo,
       p.pr_code, p.pr_pummyung, p.pr_gukuk, p.pr_danwi,
       pb.pb_code, pb.pb_name
from product_edit pe left join product p on(pe.pe_pr_no = p.pr_no)
     left join pr_bunryu pb on(p.pr_pb_no = pb.pb_no);

/* 28 to 50: foreign keys, the old maechul indexes and primary keys go: links are by value from 7.0 on */
/* 28 */
ALTER TABLE acount DROP CONSTRAINT fk_acount_1;
/* 29 */
ALTER TABLE ba_detail DROP CONSTRAINT fk_ba_detail_1;
/* 30 */
ALTER TABLE bildetail DROP CONSTRAINT fk_bildetail_1;
/* 31 */
ALTER TABLE es_detail DROP CONSTRAINT fk_es_detail_1;
/* 32 */
ALTER TABLE maechul DROP CONSTRAINT fk_maechul_1;
/* 33 */
ALTER TABLE product_edit DROP CONSTRAINT fk_product_edit_1;
/* 34 */
ALTER TABLE texdetail DROP CONSTRAINT fk_texdetail_1;
/* 35 */
DROP INDEX maechul_idx1;
/* 36 */
DROP INDEX maechul_idx2;
/* 37 */
ALTER TABLE acguejung DROP CONSTRAINT pk_acguejung;
/* 38 */
ALTER TABLE acount DROP CONSTRAINT pk_acount;
/* 39 */
ALTER TABLE balju DROP CONSTRAINT pk_balju;
/* 40 */
ALTER TABLE bank DROP CONSTRAINT pk_bank;
/* 41 */
ALTER TABLE estimate DROP CONSTRAINT pk_estimate;
/* 42 */
ALTER TABLE maechul_sum DROP CONSTRAINT pk_maechul_sum;
/* 43 */
ALTER TABLE sugum DROP CONSTRAINT pk_sugum;
/* 44 */
ALTER TABLE tex DROP CONSTRAINT pk_tex;
/* 45 */
ALTER TABLE bil DROP CONSTRAINT pk_bil;
/* 46 */
ALTER TABLE MAECHUL_SUM drop CONSTRAINT FK_MAECHUL_SUM_1;
/* 47 */
ALTER TABLE MAECHUL drop CONSTRAINT FK_MAECHUL_2;
/* 48 */
ALTER TABLE MAECHUL drop CONSTRAINT FK_MAECHUL_3;
/* 49 */
ALTER TABLE customer DROP CONSTRAINT pk_customer;
/* 50 */
ALTER TABLE product DROP CONSTRAINT pk_product;

/* 51 */
CREATE INDEX customer_idx1 ON customer (cu_no);
/* 52 */
CREATE INDEX customer_idx2 ON customer (cu_nick);
/* 53 */
CREATE INDEX maechul_sum_idx1 ON maechul_sum (cs_no);
/* 54 */
CREATE INDEX maechul_sum_idx2 ON maechul_sum (cs_cu_no);
/* 55 */
CREATE INDEX maechul_sum_idx3 ON maechul_sum (cs_da_no);
/* 56 */
CREATE INDEX maechul_sum_idx4 ON maechul_sum (cs_date, cs_no);
/* 57 */
CREATE INDEX MAECHUL_IDX1 ON MAECHUL (ch_pr_no);
/* 58 */
CREATE INDEX MAECHUL_IDX2 ON MAECHUL (ch_cu_no);
/* 59 */
CREATE INDEX MAECHUL_IDX3 ON MAECHUL (ch_no);
/* 60 */
CREATE INDEX MAECHUL_IDX4 ON MAECHUL (ch_da_no);
/* 61 */
CREATE INDEX sugum_idx1 ON sugum (su_no);
/* 62 */
CREATE INDEX sugum_idx2 ON sugum (su_cu_no);
/* 63 */
CREATE INDEX sugum_idx3 ON sugum (su_da_no);
/* 64 */
CREATE INDEX product_idx1 ON product (pr_no);
/* 65 */
CREATE INDEX product_idx2 ON product (pr_pummyung);
/* 66 */
CREATE INDEX acount_idx1 ON acount (ac_no);
/* 67 */
CREATE INDEX ba_detail_idx1 ON ba_detail (bad_dno);
/* 68 */
CREATE INDEX bildetail_idx1 ON bildetail (bd_dno);
/* 69 */
CREATE INDEX es_detail_idx1 ON es_detail (ed_dno);
/* 70 */
CREATE INDEX maechul_idx5 ON maechul (ch_dno);
/* 71 */
CREATE INDEX texdetail_idx1 ON texdetail (de_dno);
/* 72 */
CREATE INDEX balju_idx1 ON balju (ba_no);
/* 73 */
CREATE INDEX bank_idx1 ON bank (bank_no);
/* 74 */
CREATE INDEX bil_idx1 ON bil (bi_no);
/* 75 */
CREATE INDEX estimate_idx1 ON estimate (es_no);
/* 76 */
CREATE INDEX tex_idx1 ON tex (te_no);

/*
  77 to 79: a money row moves the present balance of its book su_bo_no: kinds E, I, K add su_won, kinds
  F, J, L subtract it, discounts (G, H) and other kinds move nothing. A book number that names no book
  (NULL, 0, a deleted book) finds no row and writes nothing.
*/

SET TERM ^ ;

/* 77 */
CREATE OR ALTER trigger tri_sugum_bd1 for sugum
active before delete position 1
AS
declare variable bono integer;
declare variable oldbalance double precision;
declare variable newbalance double precision;
begin
  bono = old.su_bo_no;
  if (old.su_gbcode_first in ('E', 'I', 'K')) then
  begin
    select bo_prbalance from books where bo_no = :bono into :oldbalance;
    newbalance = oldbalance - old.su_won;
    update books set bo_prbalance = :newbalance where bo_no = :bono;
  end
  else if (old.su_gbcode_first in ('F', 'J', 'L')) then
  begin
    select bo_prbalance from books where bo_no = :bono into :oldbalance;
    newbalance = oldbalance + old.su_won;
    update books set bo_prbalance = :newbalance where bo_no = :bono;
  end
end^

/* 78 */
CREATE OR ALTER trigger tri_sugum_bi1 for sugum
active before insert position 1
AS
declare variable bono integer;
declare variable oldbalance double precision;
declare variable newbalance double precision;
begin
  bono = new.su_bo_no;
  if (new.su_gbcode_first in ('E', 'I', 'K')) then
  begin
    select bo_prbalance from books where bo_no = :bono into :oldbalance;
    newbalance = oldbalance + new.su_won;
    update books set bo_prbalance = :newbalance where bo_no = :bono;
  end
  else if (new.su_gbcode_first in ('F', 'J', 'L')) then
  begin
    select bo_prbalance from books where bo_no = :bono into :oldbalance;
    newbalance = oldbalance - new.su_won;
    update books set bo_prbalance = :newbalance where bo_no = :bono;
  end
end^

/* 79: the kind of the new row decides both halves. No writer changes the kind of a money row */
CREATE OR ALTER trigger tri_sugum_bu1 for sugum
active before update position 1
AS
declare variable oldbono integer;
declare variable newbono integer;
declare variable oldbalance double precision;
declare variable newbalance double precision;
begin
  if (new.su_gbcode_first in ('E' , 'I', 'K')) then
  begin
    oldbono = old.su_bo_no;
    select bo_prbalance from books where bo_no = :oldbono into :oldbalance;
    newbalance = oldbalance - old.su_won;
    update books set bo_prbalance = :newbalance where bo_no = :oldbono;

    newbono = new.su_bo_no;
    select bo_prbalance from books where bo_no = :newbono into :oldbalance;
    newbalance = oldbalance + new.su_won;
    update books set bo_prbalance = :newbalance where bo_no = :newbono;
  end
  else if (new.su_gbcode_first in ('F', 'J', 'L')) then
  begin
    oldbono = old.su_bo_no;
    select bo_prbalance from books where bo_no = :oldbono into :oldbalance;
    newbalance = oldbalance + old.su_won;
    update books set bo_prbalance = :newbalance where bo_no = :oldbono;

    newbono = new.su_bo_no;
    select bo_prbalance from books where bo_no = :newbono into :oldbalance;
    newbalance = oldbalance - new.su_won;
    update books set bo_prbalance = :newbalance where bo_no = :newbono;
  end
end^

SET TERM ; ^

COMMIT;
