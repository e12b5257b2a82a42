/*
  Main data file, step 2a: the cash-book item columns as schema 7.0 names and types them.

  The upgrade wizard runs these statements in later blocks of its own (after the 7.0 statement list, with a
  commit in between): the item code column becomes ac_code and the group column ac_ag_no, both code columns
  get the 20-character code domain, and the item insert trigger, dropped by the 7.0 list, is re-created to
  number items through ac_no. On an upgraded file the wizard renumbers the existing items first and then
  restarts GE_ACOUNT at the largest ac_no. A new file has no items yet, so GE_ACOUNT stays at 0.

  The commit between the rename and the type changes follows the wizard, which runs them as separate
  blocks. Firebird would accept them in one transaction as well.
*/

ALTER TABLE ACOUNT alter ac_gmcode to ac_code, alter ac_brcode to ac_ag_no;

COMMIT;

ALTER TABLE ACOUNT alter ac_code type dom_code;
ALTER TABLE ACGUEJUNG alter ag_code type dom_code;

SET TERM ^ ;

CREATE OR ALTER trigger no_acount_bi0 for acount
active before insert position 0
AS
begin
  NEW.AC_NO = GEN_ID(GE_ACOUNT, 1);
end^

SET TERM ; ^

COMMIT;
