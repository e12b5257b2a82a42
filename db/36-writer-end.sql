/*
  Main data file, a step of its own: the end of a save's old attachment, for the look-up of a save
  whose commit reply was lost.

    end_writer_attachment(att, tra) returns (listed)
        listed is 1 when transaction tra is open on the server and belongs to attachment att; the
        attachment is then ended (unless it is the caller's own), which rolls the transaction
        back unless its commit is under way. listed is 0, and nothing is ended, when tra is not
        open or belongs to another attachment: a stale or wrong pair (the counters of a file
        restored from an older copy start again) never ends another clerk's attachment.

  The check and the end are one step: the monitoring tables show one picture for the whole
  transaction, so the attachment ended is the one the transaction was found on.

  The clerks sign in as the shop's own account, which may not delete rows of mon$attachments: the
  procedure holds that right, and the account only the right to run it (the server setup's
  grants give both). An attachment of another account is not even seen by the account.
*/

SET TERM ^ ;

CREATE OR ALTER PROCEDURE end_writer_attachment (att BIGINT, tra BIGINT)
RETURNS (listed SMALLINT)
AS
BEGIN
  listed = 0;
  IF (EXISTS (SELECT 1 FROM mon$transactions
              WHERE mon$transaction_id = :tra AND mon$attachment_id = :att)) THEN
  BEGIN
    listed = 1;
    IF (att <> CURRENT_CONNECTION) THEN
      DELETE FROM mon$attachments WHERE mon$attachment_id = :att;
  END
  SUSPEND;
END^

SET TERM ; ^

GRANT DELETE ON mon$attachments TO PROCEDURE end_writer_attachment;
