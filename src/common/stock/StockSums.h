#pragma once
// The stock costing's reading of sums: the statements that sum a product's goods lines and
// adjustments before and within a period, and the monthly and yearly sums toward the openings.
// Shared by the one-product walk and the range passes.

#include <QString>
#include <functional>
#include <vector>

#include "common/stock/StockCosting.h"
#include "platform/db/Rows.h"

namespace stock::sums {

inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A stored quantity as whole thousandths, worked out by the database so that a sum of rows and
// the rows one by one read the same.
QString qtySql(const QString& column);

// The sums of a product's goods lines: before the walk's first date (the opening) and within the
// period (the status columns). `scope` joins or restricts the products. The rows are read from
// the first day of the walk's first month: the opening's whole months come from the monthly sums
// (addMonthSums).
QString lineSumsSql(const QString& from, const QString& where);

QString editSumsSql(const QString& from, const QString& where);

struct Sums {
    Opening opening;
    PeriodSums period;
    // A movement dated before the walk's first date was read: the walk did not start at the
    // product's first movement.
    bool early = false;
};

void readLineSums(const db::Row& r, Sums& s);

void readEditSums(const db::Row& r, Sums& s);

// Adds the sums one reader of the split pass counted to those of the others: thousandths and
// whole won, exact in any order.
void addSums(Sums& to, const Sums& from);

// The first date of the walk: the look-back date on the moving average, the start date on the
// registered price.
QString walkStart(const QString& start, const QString& end, const Parameters& p);

// The month of the walk's first date as the monthly sums key it (year * 100 + month), and the
// first text of that month ("yyyy-mm-", before each of its days). A date the sums cannot split
// reads no month and every row.
struct WalkMonth {
    int month = 0;
    QString first = QStringLiteral("");
};

WalkMonth walkMonth(const QString& walkstart);

db::Params dateBinds(const QString& walkstart, const QString& start, const QString& end);

// Whether the file keeps the products' sums per year beside those per month
// (33-product-year-sums.sql).
bool hasYearSums(db::Transaction& tr);

// The "from ... where ..." of a statement over a table of sums, given as the table with its alias
// and its product number column: which products' sums it reads. The caller adds " and (...)".
using SumScope = std::function<QString(const QString& table, const QString& number)>;

// A statement of the sums toward the openings: product number, kind, quantity in thousandths and
// amount in won per product and kind, added to the openings `sign` times.
struct OpeningSums {
    QString sql;
    db::Params binds;
    int sign = 1;
};

// The statements that give the whole months before the walk's first month (month 0, rows without
// a date, is in no range). Where the file keeps yearly sums, the years before the walk's year come
// from them, a row per product, year and kind, and the walk's year up to its month from the
// monthly sums: its months before the walk's month, or, from July on, the whole year less its
// months from the walk's month on, whichever are fewer. All are whole thousandths and whole won,
// so the result is the sum of the months to the last unit. Without yearly sums the months are
// read one by one; nine years of ten are most of that table, read faster in its stored order than
// through the month index ("+ 0").
std::vector<OpeningSums> openingSums(const QString& walkstart, bool years, const SumScope& scope);

// Adds a movement dated before the walk to an opening by its kind: a sale, purchase (with its
// total), return out or in, or adjustment ("Z"); any other kind moves no stock.
void addToOpening(Opening& o, QChar kind, Qty qty, double amount);

// Adds a row of openingSums to an opening, `sign` times.
void addOpeningRow(const db::Row& r, int sign, Opening& o);

// The whole months before the walk's first month, from the sums the database keeps of the goods
// lines and adjustments (quantities in thousandths, purchase totals in won), added to the
// openings of the products that `scope` chooses.
void addMonthSums(db::Transaction& tr, const SumScope& scope, const db::Params& binds,
                  const QString& walkstart, const std::function<Opening*(qint64)>& openingOf);

}  // namespace stock::sums
