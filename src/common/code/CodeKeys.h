#pragma once
// The unique keys on the codes of the master tables, and what a save does where one is missing.
// A new data file has every key (db/17-code-keys.sql). An existing file that already held a code
// twice when the keys were made keeps that table without its key; the saves of that table then
// serialise their duplicate check on the settings row instead, so that two users checking the
// same new code at once never both find it free.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "common/data/dbmdl.h"

namespace codekeys {

struct Key {
    const char* table;   // customer, product, ...
    const char* column;  // cu_code, pr_code, ...
    const char* index;   // the unique index db/17-code-keys.sql makes
};

// The keys in the order the step makes them.
const std::vector<Key>& keys();
// The key of a table (lower case); nullptr for a table without one.
const Key* keyOf(const QString& table);

// Inside a write, before the duplicate check of a new or changed code of table: where the
// table's code has no unique key, locks the settings row in the write transaction. A second save
// of the same moment then waits for the first and meets its change as a lock conflict, so that
// the retrying write runs it again in a new snapshot that holds the first one's row, rather than
// checking in a snapshot that cannot see it. Nothing where the key exists: the database refuses
// the second row by itself.
void serialiseCheck(db::Transaction& work, const QString& table);

// Runs the save of a code through dm.retryingWrite. A code another user stored after the check
// is refused by the unique key: where this save is the outermost write, that is thrown as
// refusal() (the store's own duplicate refusal); joined inside a caller's write, the engine's
// error goes on to the caller's save, which reports it.
template <class F, class R>
void retryingCodeWrite(Tdbmdl_f& dm, F&& action, R refusal) {
    const bool outermost = dm.Work_Transaction1->writeDepth() == 0;
    try {
        dm.retryingWrite(std::forward<F>(action));
    } catch (const db::DbError& e) {
        if (outermost && e.kind() == db::DbError::Kind::UniqueViolation) throw refusal();
        throw;
    }
}

// True when the table's unique code key exists and is active, read on tr.
bool hasKey(db::Transaction& tr, const Key& key);

// True when the key is missing and applyKeys would make it now: no code of its table is held
// twice. A key left out for duplicates is not wanted until they are put right.
bool keyCanBeMade(db::Transaction& tr, const Key& key);

// A table left without its key, and the codes that more than one of its rows hold.
struct Unkeyed {
    QString table;
    QStringList codes;
};

// Applies the code keys to an existing data file, key by key: a table whose codes are unique
// gets its key; a table that holds a code twice is left without it and named with those codes.
// Keys already there are kept. Each index is committed on its own. Throws db::DbError on a
// failure other than a duplicate.
std::vector<Unkeyed> applyKeys(db::Database& database);

}  // namespace codekeys
