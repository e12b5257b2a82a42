/*
  Main data file, a step of its own: each save's mark under a key no other save draws.

    save_mark.sm_key
        a random 63-bit number the program draws for the save and writes with its mark; the look-up
        of a save whose commit reply was lost asks for this key. The counter behind sm_no starts
        again in a file restored from an older copy, so a number alone may be another save's mark
        there; a key drawn at random is nobody else's. Marks left before this step have none.

  The marks of the earlier step stay as they are; the program leaves a mark only in a file that has
  this column, and looks a save up as before marks where it has none.
*/

ALTER TABLE save_mark ADD sm_key BIGINT;

COMMIT;

/* Unique: a key found is this save's mark and no other's; marks without a key stay apart. */
CREATE UNIQUE INDEX save_mark_by_key ON save_mark (sm_key);

COMMIT;
