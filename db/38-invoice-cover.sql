/*
  Main data file, a step of its own: what each invoice covers, one row per deal line and per
  할인 header it covers, written in the invoice's own transaction.

    invoice_cover (ic_ch_no, ic_hal_no, ic_dno, ic_kind, ic_te_no, ic_bi_no, ic_bun1, ic_bun2,
                   ic_method)
        ic_ch_no   a goods line (maechul.ch_no) the invoice covers, or null
        ic_hal_no  a 할인 header (maechul_sum.cs_no, kind G or H) the invoice deducted, or null
        ic_dno     the deal header of the goods line, or the 할인 header itself: the header
                   whose cs_tax mirrors the tie
        ic_kind    the kind of invoice the line needs, from its VAT class: 'T' 과세 (I, O),
                   'Z' 영세 (Z), 'N' 면세 (N); a 할인 takes the kind of the run that deducted it
        ic_te_no   the paper tax invoice (tex.te_no), or null
        ic_bi_no   the paper exempt invoice (bil.bi_no), or null
        ic_bun1, ic_bun2   the number of an electronic invoice, which the file keeps nowhere else
        ic_method  'P' paper, 'E' electronic, 'U' carried over by this step from a file that
                   only had the header's mark (no invoice known)

  A line is covered by one invoice at most: the unique indexes refuse a second link for the same
  line or 할인, whoever writes it (two clerks at once, a batch and a form at once). Tables here are
  linked by value: the delete of an invoice deletes its rows in its own transaction.
*/

CREATE TABLE invoice_cover (
  ic_ch_no   INTEGER,
  ic_hal_no  INTEGER,
  ic_dno     INTEGER NOT NULL,
  ic_kind    CHAR(1) NOT NULL,
  ic_te_no   INTEGER,
  ic_bi_no   INTEGER,
  ic_bun1    VARCHAR(4),
  ic_bun2    VARCHAR(4),
  ic_method  CHAR(1) NOT NULL,
  CONSTRAINT invoice_cover_one CHECK ((ic_ch_no IS NULL) <> (ic_hal_no IS NULL))
);

CREATE UNIQUE INDEX invoice_cover_line ON invoice_cover (ic_ch_no);
CREATE UNIQUE INDEX invoice_cover_hal ON invoice_cover (ic_hal_no);
CREATE INDEX invoice_cover_deal ON invoice_cover (ic_dno);
CREATE INDEX invoice_cover_tex ON invoice_cover (ic_te_no);
CREATE INDEX invoice_cover_bil ON invoice_cover (ic_bi_no);

COMMIT;

/*
  A file made before this step marks an invoiced deal only by its header (cs_tax = 'Y'), set by
  any invoice, paper or electronic, tax or exempt, and knows no invoice a deal belongs to. Which
  kind covered which line cannot be told, so the rule is the careful one: every goods line of a
  marked header that an invoice can carry (I and O 과세, Z 영세, N 면세, and one stored without
  a class, which counts as included; a line without VAT, E, goes on none) is taken as covered by
  an invoice of its own kind, so that no line is invoiced a second time; the clerk who knows
  better unticks 세금계산서 발급 on the deal and says which kind was never issued, which frees
  the carried-over lines of that kind. A 할인 was deducted by whichever run came first in its
  month: one whose customer has a marked goods header of the same side in the 할인's month is
  taken as deducted.
*/
INSERT INTO invoice_cover (ic_ch_no, ic_dno, ic_kind, ic_method)
  SELECT m.ch_no, m.ch_dno,
         CASE TRIM(m.ch_vat) WHEN 'Z' THEN 'Z' WHEN 'N' THEN 'N' ELSE 'T' END, 'U'
  FROM maechul m JOIN maechul_sum h ON h.cs_no = m.ch_dno
  WHERE h.cs_tax = 'Y' AND m.ch_gbcode_first IN ('A', 'B', 'C', 'D')
    AND COALESCE(TRIM(m.ch_vat), '') IN ('', 'I', 'O', 'Z', 'N');

INSERT INTO invoice_cover (ic_hal_no, ic_dno, ic_kind, ic_method)
  SELECT d.cs_no, d.cs_no, 'T', 'U'
  FROM maechul_sum d
  WHERE d.cs_gbcode_first IN ('G', 'H')
    AND EXISTS (SELECT 1 FROM maechul_sum g
                WHERE g.cs_cu_no = d.cs_cu_no AND g.cs_tax = 'Y'
                  AND g.cs_gbcode_first IN ('A', 'B', 'C', 'D')
                  AND ((d.cs_gbcode_first = 'G' AND g.cs_gbcode_first IN ('A', 'D'))
                    OR (d.cs_gbcode_first = 'H' AND g.cs_gbcode_first IN ('B', 'C')))
                  AND SUBSTRING(g.cs_date FROM 1 FOR 7) = SUBSTRING(d.cs_date FROM 1 FOR 7));

COMMIT;
