/*
  Main data file, a step of its own: the mark a save leaves in its own transaction, so that a
  save whose commit reply was lost can be looked up even after another clerk has changed or
  deleted what it wrote.

    save_mark (sm_no, sm_at)
        one row per save that can be looked up: sm_no the number the save drew from
        ge_save_mark before its commit, sm_at when. No edit or delete of a document touches
        these rows: the mark is there exactly when the save's transaction committed. The
        program removes marks older than some days now and then, in a later save.

  The table has its key alone: a save's cost is its insert, and the rare sweep of old marks reads
  the few days' rows whole.

  The number is drawn by the trigger, which holds the right to the counter itself: an account
  that may insert here needs no right to the counter.
*/

CREATE TABLE save_mark (
  sm_no  BIGINT NOT NULL,
  sm_at  TIMESTAMP NOT NULL
);

/* A unique index rather than a key constraint: tables here are linked by value. */
CREATE UNIQUE INDEX save_mark_key ON save_mark (sm_no);

CREATE SEQUENCE ge_save_mark;

COMMIT;

SET TERM ^ ;

CREATE TRIGGER save_mark_bi FOR save_mark
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  NEW.sm_no = NEXT VALUE FOR ge_save_mark;
  NEW.sm_at = CURRENT_TIMESTAMP;
END^

SET TERM ; ^

GRANT USAGE ON SEQUENCE ge_save_mark TO TRIGGER save_mark_bi;

COMMIT;
