/*
  Main data file, a step of its own: a writer's key is never shown where another clerk can use it.

  The clerks share one account, and a user trace of that account (fbsvcmgr, the services API)
  shows every statement's inputs, the other clerks' too: a key given as an input is read there.
  So no input that a trace shows can be used again:

    - the program draws the key k at random and keeps it; it gives note_writer_key only its
      SHA-256 digest (as 64 hexadecimal digits). A trace shows the digest, from which k cannot
      be found.
    - to end its own old attachment the program gives end_writer_attachment k itself, once.
      The procedure takes its digest (writer_key_digest), and where it is the one noted for
      that attachment, spends the note at once, whatever else the call finds: from then on the
      trace shows k, and k ends nothing more. The program gives k only where the attachment is
      found holding the transaction (a first call without k tells it so).
    - a second call for the same attachment, its note spent, answers that the attachment was
      ended by its own key, and ends nothing again: the program's next look-up of that save
      (the first waited too short for the end) goes on waiting, and another clerk gains nothing.

  The engine of the served file has no digest of its own, so the function computes SHA-256 for
  keys of up to 55 bytes (one block); any longer input has no digest and ends nothing.

    writer_key (40-writer-key.sql) gains
        wk_digest   the digest noted for the attachment, NULL once spent
        wk_spent    0 while the key is unspent; 1 once given and the attachment ended by it,
                    2 once given where the attachment held no such transaction (nothing ended)
    wk_hash is no longer read, and written as 0.
*/

SET TERM ^ ;

CREATE OR ALTER FUNCTION writer_key_digest (wkey VARCHAR(64) CHARACTER SET OCTETS)
RETURNS VARCHAR(64)
AS
  DECLARE FUNCTION rotr (x BIGINT, n INTEGER) RETURNS BIGINT
  AS
  BEGIN
    RETURN BIN_OR(BIN_SHR(x, n), BIN_AND(BIN_SHL(x, 32 - n), 4294967295));
  END
  DECLARE m BIGINT = 4294967295;
  DECLARE kk VARCHAR(640) = '1116352408189944744130493234713921009573096198716315089709932453635748287076322136243810800310598401060722527814268819871925078388216207820626148881033248222580383539040140222247740264347078060480762807702559831249150122155508169219960649862554220882282183434929529968083210313671333657189135845287110113926993033824189506663072050773529912129475737213961822911695183700198666105121770263502456956037273048592128203024113259730800334576477135160658173600352804409457190902754233440430227734050694861606590605560883997877095813957113228222181537002063174787377919555622222024104815222773045223618524242428436474275673418732040314793329325298';
  DECLARE n INTEGER;
  DECLARE j INTEGER = 0;
  DECLARE t INTEGER = 0;
  DECLARE byte BIGINT;
  DECLARE cur BIGINT = 0;
  DECLARE w0 BIGINT = 0; DECLARE w1 BIGINT = 0; DECLARE w2 BIGINT = 0; DECLARE w3 BIGINT = 0;
  DECLARE w4 BIGINT = 0; DECLARE w5 BIGINT = 0; DECLARE w6 BIGINT = 0; DECLARE w7 BIGINT = 0;
  DECLARE w8 BIGINT = 0; DECLARE w9 BIGINT = 0; DECLARE w10 BIGINT = 0; DECLARE w11 BIGINT = 0;
  DECLARE w12 BIGINT = 0; DECLARE w13 BIGINT = 0; DECLARE w14 BIGINT = 0; DECLARE w15 BIGINT = 0;
  DECLARE nw BIGINT;
  DECLARE a BIGINT = 1779033703; DECLARE b BIGINT = 3144134277;
  DECLARE c BIGINT = 1013904242; DECLARE d BIGINT = 2773480762;
  DECLARE e BIGINT = 1359893119; DECLARE f BIGINT = 2600822924;
  DECLARE g BIGINT = 528734635; DECLARE h BIGINT = 1541459225;
  DECLARE t1 BIGINT;
  DECLARE t2 BIGINT;
  DECLARE v BIGINT;
  DECLARE i INTEGER;
  DECLARE hex VARCHAR(64) = '';
BEGIN
  IF (wkey IS NULL) THEN RETURN NULL;
  n = OCTET_LENGTH(wkey);
  IF (n > 55) THEN RETURN NULL;
  /* The one block: the key, the bit 1, zeros, and the length in bits in the last 8 bytes
     (below 2^16 here, so in the last two). Each word, once whole, enters the window at its end. */
  WHILE (j < 64) DO
  BEGIN
    IF (j < n) THEN byte = ASCII_VAL(SUBSTRING(wkey FROM j + 1 FOR 1));
    ELSE IF (j = n) THEN byte = 128;
    ELSE IF (j = 62) THEN byte = BIN_SHR(n * 8, 8);
    ELSE IF (j = 63) THEN byte = BIN_AND(n * 8, 255);
    ELSE byte = 0;
    cur = cur * 256 + byte;
    IF (MOD(j, 4) = 3) THEN
    BEGIN
      w0 = w1; w1 = w2; w2 = w3; w3 = w4; w4 = w5; w5 = w6; w6 = w7; w7 = w8;
      w8 = w9; w9 = w10; w10 = w11; w11 = w12; w12 = w13; w13 = w14; w14 = w15; w15 = cur;
      cur = 0;
    END
    j = j + 1;
  END
  /* 64 rounds; w0 is the round's word, the window w0..w15 the next sixteen of the schedule. */
  WHILE (t < 64) DO
  BEGIN
    t1 = BIN_AND(h + BIN_XOR(BIN_XOR(rotr(e, 6), rotr(e, 11)), rotr(e, 25))
                 + BIN_XOR(BIN_AND(e, f), BIN_AND(BIN_NOT(e), g))
                 + CAST(SUBSTRING(kk FROM t * 10 + 1 FOR 10) AS BIGINT) + w0, m);
    t2 = BIN_AND(BIN_XOR(BIN_XOR(rotr(a, 2), rotr(a, 13)), rotr(a, 22))
                 + BIN_XOR(BIN_XOR(BIN_AND(a, b), BIN_AND(a, c)), BIN_AND(b, c)), m);
    h = g; g = f; f = e; e = BIN_AND(d + t1, m);
    d = c; c = b; b = a; a = BIN_AND(t1 + t2, m);
    nw = BIN_AND(BIN_XOR(BIN_XOR(rotr(w14, 17), rotr(w14, 19)), BIN_SHR(w14, 10)) + w9
                 + BIN_XOR(BIN_XOR(rotr(w1, 7), rotr(w1, 18)), BIN_SHR(w1, 3)) + w0, m);
    w0 = w1; w1 = w2; w2 = w3; w3 = w4; w4 = w5; w5 = w6; w6 = w7; w7 = w8;
    w8 = w9; w9 = w10; w10 = w11; w11 = w12; w12 = w13; w13 = w14; w14 = w15; w15 = nw;
    t = t + 1;
  END
  /* The digest: the eight sums with the starting values, each as 8 hexadecimal digits. */
  t = 0;
  WHILE (t < 8) DO
  BEGIN
    v = DECODE(t, 0, a + 1779033703, 1, b + 3144134277, 2, c + 1013904242, 3, d + 2773480762,
               4, e + 1359893119, 5, f + 2600822924, 6, g + 528734635, h + 1541459225);
    v = BIN_AND(v, m);
    i = 0;
    WHILE (i < 8) DO
    BEGIN
      hex = hex || SUBSTRING('0123456789abcdef' FROM BIN_AND(BIN_SHR(v, 28 - 4 * i), 15) + 1
                             FOR 1);
      i = i + 1;
    END
    t = t + 1;
  END
  RETURN hex;
END^

SET TERM ; ^

ALTER TABLE writer_key ADD wk_digest VARCHAR(64);
ALTER TABLE writer_key ADD wk_spent SMALLINT DEFAULT 0 NOT NULL;

COMMIT;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE note_writer_key (wdigest VARCHAR(64))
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
  UPDATE OR INSERT INTO writer_key (wk_attachment, wk_user, wk_hash, wk_digest, wk_spent)
  VALUES (CURRENT_CONNECTION, CURRENT_USER, 0, LOWER(:wdigest), 0)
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
    listed = 1;
  IF (att <> CURRENT_CONNECTION) THEN
  BEGIN
    IF (wkey IS NOT NULL) THEN
    BEGIN
      /* Spent as soon as it is given: from now on a trace shows it. */
      UPDATE writer_key SET wk_digest = NULL, wk_spent = 2 - :listed
      WHERE wk_attachment = :att AND wk_spent = 0 AND wk_digest = writer_key_digest(:wkey);
      IF (ROW_COUNT = 1 AND listed = 1) THEN
      BEGIN
        DELETE FROM mon$attachments WHERE mon$attachment_id = :att;
        ended = 1;
      END
    END
    /* Ended already by its own key: it is ending, and nothing more is done to it. */
    IF (ended = 0 AND listed = 1 AND
        EXISTS (SELECT 1 FROM writer_key WHERE wk_attachment = :att AND wk_spent = 1)) THEN
      ended = 1;
  END
  SUSPEND;
END^

SET TERM ; ^

GRANT EXECUTE ON FUNCTION writer_key_digest TO PROCEDURE end_writer_attachment;
GRANT SELECT, UPDATE ON writer_key TO PROCEDURE end_writer_attachment;

COMMIT;
