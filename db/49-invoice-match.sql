/*
  Main data file, a step of its own: what the invoice lists read of a paper invoice that may no
  longer match the deals it covers.

    invoice_match (im_no, im_off)
        im_no    the invoice: a paper tax invoice's te_no, a paper exempt invoice's bi_no negated
                 (the key invoice_cover_owner gives them)
        im_off   'Y' its last save found it not matching what it covers (its total, its supply
                 and VAT, its date, its buyer); 'L' a deal edit or delete took ties of it away
                 since, so that it may cover less than it did, or nothing

  An invoice that matched at its save and whose deals nobody changed since has no row: a save
  writes one only when it tells the clerk of a mismatch. The row goes with its invoice (the
  triggers below); tables here are linked by value.
*/

CREATE TABLE invoice_match (
  im_no   INTEGER NOT NULL,
  im_off  CHAR(1) NOT NULL
);

CREATE UNIQUE INDEX invoice_match_key ON invoice_match (im_no);

COMMIT;

SET TERM ^ ;

CREATE OR ALTER TRIGGER tri_tex_ad_match FOR tex
ACTIVE AFTER DELETE POSITION 21
AS
BEGIN
  DELETE FROM invoice_match WHERE im_no = OLD.te_no;
END^

CREATE OR ALTER TRIGGER tri_bil_ad_match FOR bil
ACTIVE AFTER DELETE POSITION 21
AS
BEGIN
  DELETE FROM invoice_match WHERE im_no = -OLD.bi_no;
END^

SET TERM ; ^

COMMIT;
