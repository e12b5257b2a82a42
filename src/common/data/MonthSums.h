#pragma once
// The monthly sums that the database keeps beside the dated rows (customer_month, product_month,
// book_month; db/19-month-sums.sql says what they hold). Readers of a value at a date take whole
// months from them and only one month's rows.

class Tdbmdl_f;

namespace db {
class Database;
class Transaction;
}  // namespace db

namespace datafile {

// Rebuilds the three tables from the rows, in a transaction of its own that it commits: what the
// upgrade runs, and what puts a file whose sums were damaged right. The tables kept beside them
// under the same switches are made anew with them: the products' yearly sums, and the deal
// headers' sums per month and party and per day (43-deal-totals.sql). Throws db::DbError.
void refillMonthSums(db::Database& database);

// The same inside the caller's transaction (which it neither starts nor commits), for a writer
// that switched the sums off for its transaction: the refill sees its own rows.
void refillMonthSums(db::Transaction& tr);

// Switches the month triggers off for the rest of the transaction, so that a writer of many rows
// does not move a month row per row; it must call refillMonthSums(tr) before it commits.
void switchMonthSumsOff(db::Transaction& tr);

// The same for the months up to lastMonth (year * 100 + month) only, for a writer that rewrites
// years of rows dated up to that month: the triggers leave those months to the writer and keep
// month 0 and the later months themselves, so the sums of the later months are not rewritten.
// False, with nothing switched, on a file without the ranged refill (made before it): such a
// writer switches the sums off whole and refills them all.
bool switchMonthSumsOffUntil(db::Transaction& tr, int lastMonth);

// Makes the sums of the months 1 to lastMonth anew from the rows, in the chosen tables, and
// switches the triggers fully on again; the writer calls it before it commits. The customers'
// choice takes the deal headers' sums of those months and their days with it.
struct MonthTables {
    bool customers = false;
    bool products = false;
    bool books = false;
};
void refillMonthSumsUntil(db::Transaction& tr, int lastMonth, MonthTables tables);

// The deal headers' yearly sums (45-deal-totals-year.sql) made anew from their sums per month and
// party, every year (lastMonth 0) or the years up to lastMonth's; nothing on a file made before
// them. What the refills above run after the months; the upgrade's fill in parts runs it once its
// parts are done.
void refillDealYears(db::Transaction& tr, int lastMonth);

// A data file of schema 7.0 made before the monthly sums gets them when it is opened: their step
// runs once (tables, triggers, and a fill from the rows), and the read transaction starts again
// so that it sees them. True when the file has them; false, with nothing changed, when the file
// is not of schema 7.0 or the step could not run (another user holding the tables, for one).
bool ensureMonthSums(Tdbmdl_f* dm);

}  // namespace datafile
