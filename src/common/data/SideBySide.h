#pragma once
// Reading one large question in parts, each on a read-only attachment of its own at the same
// moment, where the data file is on this computer: a statement that reads or sorts a year of rows
// keeps one processor busy, and the parts share that work out.

#include <functional>

namespace db {
class Database;
class Transaction;
}  // namespace db

namespace datafile {

// Whether the file of tr can be read side by side: a file on this computer, not behind a server,
// on a computer of more than one processor.
bool canReadSideBySide(db::Transaction& tr);

// Runs work(transaction, part) for the parts 0 .. parts - 1: with `sideBySide` each on a
// read-only attachment of its own on the transaction's file, all at once, the calling thread
// keeping its windows painted; otherwise, or where an attachment cannot be made or a part fails
// with a database error, one after the other on `tr`. A part's work must therefore start its
// results afresh.
//
// The snapshots start one right after the other once every attachment is made, so that the parts
// see the same committed rows but for a commit in the microseconds between two starts; a single
// statement on a read-committed transaction is no firmer, as it sees each row as committed when
// the row is reached.
void readInParts(db::Transaction& tr, int parts, bool sideBySide,
                 const std::function<void(db::Transaction&, int)>& work);

}  // namespace datafile
