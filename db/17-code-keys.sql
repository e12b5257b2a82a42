/*
  Main data file, a step of its own: the codes of the master tables are unique in the database.

  Every window checks a new or changed code before it saves, but two users saving the same new code
  at the same moment both pass a check made in their own snapshot. A unique index makes the second
  insert fail whatever the check saw. The codes of customers, products, product groups, employees,
  cash-book items and books each get one; a code left NULL (an employee or item of an older file)
  is allowed many times, as Firebird's unique indexes allow.

  A new file has no rows yet and gets every key here. An existing file may already hold a code
  twice; the program applies this step to such a file key by key and leaves out the key of a table
  that holds duplicates, naming them (codekeys::applyKeys); the saves of that table then lock the
  settings row before their check, so that the checks run one after the other.
*/

CREATE UNIQUE INDEX CUSTOMER_CODE_KEY ON CUSTOMER (CU_CODE);
CREATE UNIQUE INDEX PRODUCT_CODE_KEY ON PRODUCT (PR_CODE);
CREATE UNIQUE INDEX PR_BUNRYU_CODE_KEY ON PR_BUNRYU (PB_CODE);
CREATE UNIQUE INDEX DAMDANG_CODE_KEY ON DAMDANG (DA_CODE);
CREATE UNIQUE INDEX ACOUNT_CODE_KEY ON ACOUNT (AC_CODE);
CREATE UNIQUE INDEX BOOKS_CODE_KEY ON BOOKS (BO_CODE);
