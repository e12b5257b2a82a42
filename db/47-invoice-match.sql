/*
  Main data file, a step of its own: what the invoice lists read of a paper invoice's match
  with the deals it covers.

    invoice_match (im_te_no, im_bi_no, im_off)
        im_te_no   the paper tax invoice (tex.te_no), or null
        im_bi_no   the paper exempt invoice (bil.bi_no), or null
        im_off     'Y' when its last save found it no longer matching what it covers (its supply
                   and VAT, its date, its buyer), else null

  A row says that the invoice covered deal lines or a 할인 when it was saved: one that covers
  nothing now lost them since (its deals deleted), while an invoice typed by hand keeps no row.
  The row goes with its invoice (the triggers below); tables here are linked by value.
*/

CREATE TABLE invoice_match (
  im_te_no  INTEGER,
  im_bi_no  INTEGER,
  im_off    CHAR(1),
  CONSTRAINT invoice_match_one CHECK ((im_te_no IS NULL) <> (im_bi_no IS NULL))
);

CREATE UNIQUE INDEX invoice_match_tex ON invoice_match (im_te_no);
CREATE UNIQUE INDEX invoice_match_bil ON invoice_match (im_bi_no);

COMMIT;

SET TERM ^ ;

CREATE OR ALTER TRIGGER tri_tex_ad_match FOR tex
ACTIVE AFTER DELETE POSITION 21
AS
BEGIN
  DELETE FROM invoice_match WHERE im_te_no = OLD.te_no;
END^

CREATE OR ALTER TRIGGER tri_bil_ad_match FOR bil
ACTIVE AFTER DELETE POSITION 21
AS
BEGIN
  DELETE FROM invoice_match WHERE im_bi_no = OLD.bi_no;
END^

SET TERM ; ^

COMMIT;

/* The invoices a file ties to deals already. */
INSERT INTO invoice_match (im_te_no)
  SELECT DISTINCT ic_te_no FROM invoice_cover WHERE ic_te_no IS NOT NULL;
INSERT INTO invoice_match (im_bi_no)
  SELECT DISTINCT ic_bi_no FROM invoice_cover WHERE ic_bi_no IS NOT NULL;

COMMIT;
