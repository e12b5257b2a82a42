/*
  Main data file, a step of its own: room for a password digest.

  A password is no longer kept as typed but as a salted, slow digest written with its method and
  iteration count ("pbkdf2-sha256$<iterations>$<salt>$<digest>", about 90 characters). The column
  grows to hold it, with room for a larger count or salt later. A password an older program kept
  as typed still signs in once and is then replaced by its digest.

  The upgrade of an older data file widens the same column.
*/

ALTER TABLE DAMDANG ALTER DA_BIMIL TYPE VARCHAR(128);
