#pragma once
// The mark a save that can be looked up leaves in its own transaction (db/37-save-marks.sql): a
// row under a number drawn before the commit, which no edit or delete of a document touches. It
// is there exactly when the save's transaction committed, so a look-up made once that
// transaction has ended tells a rollback ("not stored") from a save stored and changed since by
// another clerk ("stored").

#include <QtGlobal>
#include <optional>

namespace db {
class Transaction;
}

namespace data {

// How long marks are kept: a save is looked up while its entry is open, never days later.
inline constexpr int kSaveMarkDays = 7;
// One save in this many (by its number) removes the marks older than kSaveMarkDays, so that a
// save costs one insert, and now and then one delete that reads the few days' marks.
inline constexpr int kSaveMarkSweepEvery = 256;

// Leaves the mark on the write transaction work, inside its write; its number. Nothing where
// the file or the account cannot take it (a file not upgraded yet, an account not granted the
// table): the save then goes on without a mark, looked up as before. A lost connection is thrown.
std::optional<qint64> leaveSaveMark(db::Transaction& work);

// Whether the mark no is stored, read on tr.
bool saveMarkStored(db::Transaction& tr, qint64 no);

}  // namespace data
