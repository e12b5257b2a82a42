#pragma once
// The key with which only a write's own program ends the write's old attachment
// (db/40-writer-key.sql, db/48-writer-key-once.sql). The clerks share one account, which sees every
// clerk's attachments and transactions: the pair of numbers a look-up gives proves nothing of whose
// it is. Each attachment that writes notes once the SHA-256 digest of a key drawn here at random;
// the program keeps the key, and gives it once, when its next attachment ends the old one. A user
// trace of the shared account shows every statement's inputs: the digest does not give the key
// back, and the server spends the key as soon as it is given.

#include <QString>

namespace db {
class Database;
}

namespace data {

// Draws a key and notes its digest for d's attachment, in a transaction of its own. The key; empty
// where the file lacks the step or the account may not run it: such an attachment is ended by no
// one but the server, and a look-up that needs it ended says what to run. A lost connection is
// thrown.
QString noteWriterKey(db::Database& d);

}  // namespace data
