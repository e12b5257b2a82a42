/*
  Main data file, a step of its own: the keys of invoice_cover (38-invoice-cover.sql), fewer and
  with the same guarantees. Each index of the tie is a page more that every invoice's commit
  writes and, with forced writes, waits for: a batch run commits once a row.

    invoice_cover_item   unique, the line or the 할인 a tie covers: the goods line's number
                         (ic_ch_no), or the 할인 header's number negated (ic_hal_no). Both
                         numbers are positive, so the two never meet: a line, and a 할인, is
                         still covered by one invoice at most, whoever writes the second tie.
    invoice_cover_owner  the paper invoice a tie names: the tax invoice's number (ic_te_no), or
                         the exempt invoice's number negated (ic_bi_no).

  A read by line, 할인 or invoice names the very expression of its key (common/deal/InvoiceCover.h
  writes them), or the engine reads the whole table. The reads by deal keep invoice_cover_deal.
*/

CREATE UNIQUE INDEX invoice_cover_item ON invoice_cover COMPUTED BY (COALESCE(ic_ch_no, -ic_hal_no));
CREATE INDEX invoice_cover_owner ON invoice_cover COMPUTED BY (COALESCE(ic_te_no, -ic_bi_no));

COMMIT;

DROP INDEX invoice_cover_line;
DROP INDEX invoice_cover_hal;
DROP INDEX invoice_cover_tex;
DROP INDEX invoice_cover_bil;

COMMIT;
