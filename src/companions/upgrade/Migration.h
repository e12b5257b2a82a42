#pragma once
// The data half of the upgrade: the steps that follow the 7.0 statement list, in the blocks the
// upgrade commits one by one. Each step is a few set statements (no row-by-row round trips), so
// that a ten-year file migrates in seconds, and returns the rows it changed for the log.
//
// The books are built from the older file's settlement means: a cash book, one book per bank
// account (or one bank book), the two note books, one book per card (or the two card books), and
// fallback books for bank and card settlements that found none. A settlement is marked with the
// book its book's insert returned (as the negative number, which names no book) and linked in a
// later block. Books sharing a code therefore each keep their own settlements.
//
// The blocks rewrite most money rows several times. The update triggers of the 7.0 list only
// move the books' present balances row by row, which the recount sets from the rows after the
// later steps anyway, so they are switched off for the blocks (switchOffUpdateTriggers) and on
// again after them.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "companions/upgrade/SchemaSteps.h"

namespace db {
class Database;
class Transaction;
}  // namespace db

namespace upgrade {

// The lower gauge of a step: done of max.
using StepGauge = std::function<void(int done, int max)>;

struct MigrationStep {
    QString name;   // the step's own name, as "RenumberItems"
    QString label;  // Korean, for the window and the log
    // Runs the step in the block's transaction; returns the rows it changed. Throws db::DbError.
    std::function<qint64(db::Transaction&, const StepGauge&)> run;
};

// A block's transaction, and a part's of the month sums' fill: a writer on the working copy,
// which a failure throws away whole, so it keeps no undo log of its own (a block rewrites a
// million rows) and a rollback only marks the transaction dead.
QByteArray bulkWriteParams();

struct MigrationBlock {
    int number = 0;  // 2 to 7; block 1 is the 7.0 statement list
    QList<MigrationStep> steps;
};

// Blocks 2 to 7, the nineteen steps in their order. The item columns' rename, their types and
// the item insert trigger are the statements of 02a-schema70-items.sql, at their places. Throws
// db::DbError when that script is not as the blocks expect.
QList<MigrationBlock> migrationBlocks(const QList<SchemaStep>& steps);

// Switches off every active update trigger of the file's own tables, each committed; returns
// their names for switchOnTriggers. Throws db::DbError.
QStringList switchOffUpdateTriggers(db::Database& database);
void switchOnTriggers(db::Database& database, const QStringList& names);

// The present values the database keeps, against their rules: cu_nowwon = cu_won plus the
// customer's signed headers, pr_nowsu = pr_su plus the product's signed lines and adjustments,
// bo_prbalance = bo_bgbalance plus the book's signed money rows.
struct PresentValues {
    qint64 customers = 0;
    qint64 products = 0;
    qint64 books = 0;
    qint64 total() const { return customers + products + books; }
};

// Sets every present value to its rule; returns the rows changed. Needs the functions of
// 03-balances.sql and 09-books.sql. Throws db::DbError.
PresentValues recountPresentValues(db::Transaction& tr);

// The rows whose present value differs from its rule (all 0 when every value is right).
PresentValues presentValueMismatches(db::Transaction& tr);

// The income and expense rows whose item (su_gmcode, the older item's code kept as its number)
// no item holds: an item the older program let go while rows still named it.
qint64 entriesWithoutItem(db::Transaction& tr);

// Moves the generator of cash-book entry keys past every key the migration gave, so that a new
// entry never shares its key with an older row. Needs GE_SUGUM_SKEY (09-books.sql).
void restartEntryKeys(db::Transaction& tr);

}  // namespace upgrade
