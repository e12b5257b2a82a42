#pragma once
// Reading one large question in parts, each on a read-only attachment of its own at the same
// moment, where the data file is on this computer: a statement that reads or sorts a year of rows
// keeps one processor busy, and the parts share that work out.

#include <QByteArray>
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

// Runs work(transaction, part) for the parts 0 .. parts - 1, each on a read-only snapshot of an
// attachment of its own to `source`, all at once, the calling thread keeping its windows
// painted. sameMoment, asked once every snapshot has begun, says whether they still begin at the
// moment wanted; where it says no, where an attachment cannot be made or a part fails with a
// database error, nothing counts and false is returned: the caller reads the parts itself.
bool readOnReadersOfTheirOwn(const db::Database& source, int parts,
                             const std::function<bool()>& sameMoment,
                             const std::function<void(db::Transaction&, int)>& work);

// Told the number of each part read one after the other on one transaction, once it is read:
// where tests let another clerk's commit come between two parts. Empty in the program.
extern std::function<void(int)> afterPartRead;

// Writing in parts, for a writer that has the file to itself and throws it away on any failure
// (the upgrade's working copy): runs work(transaction, task) for the tasks 0 .. tasks - 1, each
// in a transaction of its own (params, empty for the default) committed when its work returns.
// With `attachments` above 1, that many attachments of the database's file work at once, each
// taking the next task not begun, the calling thread keeping its windows painted; where an
// attachment cannot be made, or with one, the tasks run one after the other on `database`.
// A failed task stops the tasks not yet begun, and its failure is thrown once the running ones
// have ended; what the other tasks committed stays committed.
void writeInParts(db::Database& database, int tasks, int attachments, const QByteArray& params,
                  const std::function<void(db::Transaction&, int)>& work);

// The attachments a writer on a file of its own uses side by side: the processors of this
// computer, at least 1 and at most 4.
int writingAttachments();

}  // namespace datafile
