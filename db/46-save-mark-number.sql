/*
  Main data file, a step of its own: the save marks keep one key, the one a look-up asks for.

    save_mark_key (37-save-marks.sql), unique on sm_no, goes. No statement reads a mark by its
    number: a save whose commit reply was lost is looked up by the key it drew
    (save_mark_by_key, 39-save-mark-key.sql), and the sweep of old marks reads the few days'
    rows whole. The number only paces that sweep, and the counter gives each save its own. Each
    index of the marks is a page more that every save's commit writes and, with forced writes,
    waits for: an invoice batch commits once a row.
*/

DROP INDEX save_mark_key;

COMMIT;
