#pragma once
// The db/ scripts as the upgrade runs them: the same files, in the same order, that make a new
// main data file, so that a new file and an upgraded one are built by the same statements.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

namespace upgrade {

// The scripts the upgrade names.
inline constexpr char kOlderSchema[] = "01-base.sql";   // the older schema itself
inline constexpr char kSchema70[] = "02-schema70.sql";  // the numbered 7.0 statement list
inline constexpr char kSchema70Items[] = "02a-schema70-items.sql";
inline constexpr char kBalances[] = "03-balances.sql";
inline constexpr char kNewFileRows[] = "04-rows.sql";  // the rows of a new file only
inline constexpr char kCodeKeys[] = "17-code-keys.sql";
inline constexpr char kMonthSums[] = "19-month-sums.sql";
inline constexpr char kDealTotals[] = "43-deal-totals.sql";

// One statement of a script; number is the one its "/* n */" (or "/* n: why */") comment gives,
// 0 where the script numbers nothing.
struct SchemaStatement {
    int number = 0;
    QString sql;
};

struct SchemaStep {
    QString name;  // the file's name, as "02-schema70.sql"
    QList<SchemaStatement> statements;
};

// Every script compiled into the program, in name order, split into statements. Throws
// db::DbError with a Korean message when a script cannot be read.
QList<SchemaStep> schemaSteps();

// The step of that name in steps; nullptr where there is none.
const SchemaStep* findStep(const QList<SchemaStep>& steps, const QString& name);

// The steps that follow the migration: the balances, then every step after the 7.0 list and
// the new file's rows, in order. The older schema, the 7.0 lists and the rows of a new file are
// not among them.
QList<SchemaStep> stepsAfterMigration(const QList<SchemaStep>& steps);

// The mark a step leaves in the file, by which a file shows whether the step has run: the object
// it makes first; for a step that only widens a text column, the column at its new length; for
// a step that only drops an index, the index gone (while no step still to run makes it); for
// the code keys, every key that the codes allow. Kind None for a step that leaves no mark (none
// of the scripts does): such a step would run on every upgrade.
struct StepMarker {
    enum class Kind {
        None,
        Relation,
        Index,
        Generator,
        Trigger,
        Function,
        Procedure,
        ColumnLength,  // name: the table; column at least length characters long
        IndexGone,     // name: the index the step drops
        CodeKeys,      // every key of codekeys::keys() that can be made is there
    };
    Kind kind = Kind::None;
    QString name;  // as the catalog holds it
    QString column;
    int length = 0;
};
StepMarker markerOf(const SchemaStep& step);

// Of steps, those the file lacks, in order: a step whose mark is missing, and every step
// without a mark. Throws db::DbError.
QList<SchemaStep> lackingSteps(db::Database& database, const QList<SchemaStep>& steps);

// In the 7.0 statement list, the statements that drop the older keys and indexes: a file that
// lacks one of them fails that statement alone, and the list goes on.
bool mayFailAlone(const SchemaStep& step, int number);

// What running a step left to the log: the statements that failed alone, with Firebird's text,
// and the tables the code keys left without their key, with the codes they hold twice.
struct StepOutcome {
    QList<int> failedAlone;
    QStringList failures;
    QStringList unkeyed;
};

// The month sums made anew from the rows as refill_month_sums makes them, on the working copy:
// the customers', products' and books' tables, the first two in ranges of their master numbers,
// each part on an attachment and in a transaction of its own, side by side. A file that keeps the
// deal totals (43-deal-totals.sql) gets them anew with them, unless dealTotals is false. Throws
// db::DbError.
void fillMonthSumsInParts(db::Database& database, bool dealTotals = true);

// The deal totals alone made anew the same way: the months per customer in ranges of the
// customers' numbers, and the days; then their years (45-deal-totals-year.sql) from the months,
// on a file that keeps them. Throws db::DbError.
void fillDealTotalsInParts(db::Database& database);

// Runs a step's statements in order, each definition committed as it runs. A statement that may
// fail alone is noted in the outcome; any other failure abandons the rest of the step and
// throws db::DbError whose message names the step and the statement's number. The code keys go
// table by table: a table that holds a code twice stays without its key and is named in the
// outcome, as the main program's own step does. The month sums' and the deal totals' steps fill
// their tables in parts (fillMonthSumsInParts, fillDealTotalsInParts).
// gauge, when given, is told each statement done (done of the step's statements).
StepOutcome runStep(db::Database& database, const SchemaStep& step,
                    const std::function<void(int done, int max)>& gauge = {});

}  // namespace upgrade
