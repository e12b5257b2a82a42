#pragma once
// The mark a save that can be looked up leaves in its own transaction (db/37-save-marks.sql,
// keyed by db/39-save-mark-key.sql): a row under a key the program draws at random before the
// commit, which no edit or delete of a document touches. It is there exactly when the save's
// transaction committed, so a look-up made once that transaction has ended tells a rollback ("not
// stored") from a save stored and changed since by another clerk ("stored"). The key is drawn
// here, not by the file's counter: a file restored from an older copy counts again, and a number
// found there may be another save's.
//
// No statement of a save fails on purpose: whether the file and the account can take a mark is
// asked once per attachment, in a transaction of its own; a save on a file without the keyed
// marks (not upgraded yet) or by an account without the right leaves none and is looked up as
// before marks. The sweep of old marks, too, runs in a transaction of its own after a save.

#include <QtGlobal>

namespace db {
class Database;
class Transaction;
}  // namespace db

namespace data {

// How long marks are kept: a save is looked up while its entry is open, never days later.
inline constexpr int kSaveMarkDays = 7;
// After one save in this many (by the counter's number of its mark) the marks older than
// kSaveMarkDays are removed, so that a save costs one insert, and now and then a later delete
// that reads the few days' marks.
inline constexpr int kSaveMarkSweepEvery = 256;

// A mark left: the counter's number (which only paces the sweep) and the key it is looked up by.
struct SaveMark {
    qint64 no = 0;
    qint64 key = 0;
};

// Whether a save on the database's attachment can leave its mark: the file has the keyed marks and
// the account may insert there. Tried in a transaction of its own that is rolled back; a lost
// connection is thrown, anything else says no.
bool saveMarkPossible(db::Database& d);

// Leaves the mark on the write transaction work, inside its write; only where
// saveMarkPossible() said so, so that its insert cannot fail but with the link.
SaveMark leaveSaveMark(db::Transaction& work);

// Whether the save that left mark should sweep the old marks once it is committed.
inline bool sweepDue(const SaveMark& mark) {
    return mark.no % kSaveMarkSweepEvery == 0;
}
// Removes the marks older than kSaveMarkDays in a transaction of its own, committed only when it
// removed any. Whatever fails leaves them to a later sweep: they cost nothing but room.
void sweepOldSaveMarks(db::Database& d);

// Whether the mark of key is stored, read on tr.
bool saveMarkStored(db::Transaction& tr, qint64 key);

}  // namespace data
