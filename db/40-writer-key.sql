/*
  Main data file, a step of its own: only the writer ends its own old attachment. The clerks share
  one account, which sees every clerk's attachments and transactions: a pair of numbers read from
  the monitoring tables is no proof of whose it is.

    writer_key (wk_attachment, wk_user, wk_hash)
        one row per attachment that writes: the hash of a key its program drew at random, noted
        once per attachment through note_writer_key. No account reads or writes these rows
        itself: the procedures below hold the rights, and the account only the right to run
        them (the server setup's grants give both).

    note_writer_key(wkey)
        notes the hash of wkey for the caller's own attachment, and removes the rows of the
        caller's account whose attachments have ended.

    end_writer_attachment(att, tra, wkey) returns (listed, ended)
        listed is 1 when transaction tra is open on the server and belongs to attachment att;
        ended is 1 when the attachment was then ended: only when wkey is the key noted for att,
        and never the caller's own (a call without a key, as an earlier build made it, ends
        nothing). Ending it rolls the transaction back unless its commit is
        under way. listed is 0, and nothing is ended, when tra is not open or belongs to
        another attachment: a stale or wrong pair (the counters of a file restored from an
        older copy start again) never ends another clerk's attachment.

  The key itself never stands in the file, nor in a statement's text: it goes as a parameter,
  which the monitoring tables do not show.
*/

CREATE TABLE writer_key (
  wk_attachment  BIGINT NOT NULL,
  wk_user        VARCHAR(63) NOT NULL,
  wk_hash        BIGINT NOT NULL
);

/* A unique index rather than a key constraint: tables here are linked by value. */
CREATE UNIQUE INDEX writer_key_attachment ON writer_key (wk_attachment);

COMMIT;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE note_writer_key (wkey VARCHAR(64))
AS
  DECLARE gone BIGINT;
BEGIN
  /* Kept whatever becomes of the caller's transaction: the program rolls it back, so that the
     note costs no commit of its own. */
  IN AUTONOMOUS TRANSACTION DO
  BEGIN
  /* Two clerks signing in at once may remove the same row: each row alone, and one the other
     removed is passed over. */
  FOR SELECT k.wk_attachment FROM writer_key k
      WHERE k.wk_user = CURRENT_USER AND k.wk_attachment <> CURRENT_CONNECTION
        AND NOT EXISTS (SELECT 1 FROM mon$attachments a
                        WHERE a.mon$attachment_id = k.wk_attachment)
      INTO :gone DO
  BEGIN
    DELETE FROM writer_key WHERE wk_attachment = :gone;
    WHEN ANY DO BEGIN END
  END
  UPDATE OR INSERT INTO writer_key (wk_attachment, wk_user, wk_hash)
  VALUES (CURRENT_CONNECTION, CURRENT_USER, HASH(:wkey))
  MATCHING (wk_attachment);
  END
END^

CREATE OR ALTER PROCEDURE end_writer_attachment (att BIGINT, tra BIGINT, wkey VARCHAR(64) = NULL)
RETURNS (listed SMALLINT, ended SMALLINT)
AS
BEGIN
  listed = 0;
  ended = 0;
  IF (EXISTS (SELECT 1 FROM mon$transactions
              WHERE mon$transaction_id = :tra AND mon$attachment_id = :att)) THEN
  BEGIN
    listed = 1;
    IF (att <> CURRENT_CONNECTION AND
        EXISTS (SELECT 1 FROM writer_key
                WHERE wk_attachment = :att AND wk_hash = HASH(:wkey))) THEN
    BEGIN
      DELETE FROM mon$attachments WHERE mon$attachment_id = :att;
      DELETE FROM writer_key WHERE wk_attachment = :att;
      ended = 1;
    END
  END
  SUSPEND;
END^

SET TERM ; ^

GRANT SELECT, INSERT, UPDATE, DELETE ON writer_key TO PROCEDURE note_writer_key;
GRANT SELECT, DELETE ON writer_key TO PROCEDURE end_writer_attachment;

COMMIT;
