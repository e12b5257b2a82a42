#pragma once
// The monthly sums that the database keeps beside the dated rows (customer_month, product_month,
// book_month; db/19-month-sums.sql says what they hold). Readers of a value at a date take whole
// months from them and only one month's rows.

namespace db {
class Database;
class Transaction;
}  // namespace db

namespace datafile {

// Rebuilds the three tables from the rows, in a transaction of its own that it commits: what the
// upgrade runs, and what puts a file whose sums were damaged right. Throws db::DbError.
void refillMonthSums(db::Database& database);

// The same inside the caller's transaction (which it neither starts nor commits), for a writer
// that switched the sums off for its transaction: the refill sees its own rows.
void refillMonthSums(db::Transaction& tr);

// Switches the month triggers off for the rest of the transaction, so that a writer of many rows
// does not move a month row per row; it must call refillMonthSums(tr) before it commits.
void switchMonthSumsOff(db::Transaction& tr);

}  // namespace datafile
