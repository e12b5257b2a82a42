/*
  Main data file, a step of its own: the books' signs in one function, the update trigger of money rows
  that moves both books by their own kinds, the key of cash-book entries and the cash book's indexes.

  A money row moves the present balance of its book su_bo_no with the sign book_move_sign(kind) times
  su_won: E collection, I income, K transfer in add; F payment, J expense, L transfer out subtract; the
  discounts G, H and any other kind move nothing. An update takes the old row off its old book by the
  old kind and puts the new row on its new book by the new kind, so a row whose kind changes direction
  (income to expense, transfer in to transfer out) moves its book by twice its amount, as it must, and a
  row whose book is set to 0 leaves its old book without moving any other.

  The rows saved together from one cash-book entry share su_skey, taken from ge_sugum_skey so that two
  users saving at the same moment never share a key.
*/

CREATE SEQUENCE GE_SUGUM_SKEY;

CREATE INDEX SUGUM_BOOK_DATE ON SUGUM (SU_BO_NO, SU_DATE);
CREATE INDEX SUGUM_SKEY ON SUGUM (SU_SKEY);

COMMIT;

SET TERM ^ ;

CREATE OR ALTER FUNCTION book_move_sign (kind CHAR(1))
RETURNS SMALLINT
DETERMINISTIC
AS
BEGIN
  RETURN CASE
           WHEN kind IN ('E', 'I', 'K') THEN 1
           WHEN kind IN ('F', 'J', 'L') THEN -1
           ELSE 0
         END;
END^

CREATE OR ALTER trigger tri_sugum_bu1 for sugum
active before update position 1
AS
declare variable old_move double precision;
declare variable new_move double precision;
begin
  old_move = book_move_sign(old.su_gbcode_first) * coalesce(old.su_won, 0);
  new_move = book_move_sign(new.su_gbcode_first) * coalesce(new.su_won, 0);

  if (new.su_bo_no is not distinct from old.su_bo_no) then
  begin
    if (new_move <> old_move) then
      update books set bo_prbalance = bo_prbalance + (:new_move - :old_move) where bo_no = new.su_bo_no;
  end
  else
  begin
    if (old_move <> 0) then
      update books set bo_prbalance = bo_prbalance - :old_move where bo_no = old.su_bo_no;
    if (new_move <> 0) then
      update books set bo_prbalance = bo_prbalance + :new_move where bo_no = new.su_bo_no;
  end
end^

SET TERM ; ^
