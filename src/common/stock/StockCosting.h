#pragma once
// The stock of a product at a date and the unit cost it is valued at, on one of two bases: the
// registered purchase price, or the moving average of the purchases. The stock status window and
// the stock-cost reports value stock by this one rule; each states its parameters.
//
// The moving average starts from the opening stock before a look-back date (the opening quantity
// pr_su at its unit price pr_baseprice, plus every earlier purchase at its line total) and walks
// the product's movements from that date on, day by day in the order purchase, return in, sale,
// return out, adjustment, and by the row key within one kind. Only a purchase changes the unit
// cost: it re-averages the value of the stock before it with the purchase's line total (VAT
// included). A purchase that leaves no positive stock takes its own unit price instead.
//
// Quantities are counted in whole thousandths, the precision a quantity is entered and stored
// with, so that the stock after any number of movements is exact and the same in whatever order
// the movements of one day are added up; the unit cost is a double and nothing rounds it unless a
// caller asks (costRounding).
//
// Two ways in, giving the same numbers: one product with the state after each movement, and a
// code range in one pass (two grouped queries and one query of every purchase), which the status
// window uses for thousands of products at once.

#include <QChar>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/db/Rows.h"

namespace db {
class Transaction;
}

namespace stock {

enum class Basis { RegisteredPrice, MovingAverage };

// The date from which 365 days are counted back when the period is shorter than 365 days.
enum class Anchor { StartDate, EndDate };

// Rounding of the unit cost before a caller uses it for an amount.
enum class CostRounding {
    None,
    HalfUpToWhole,     // cost + 0.5, cut toward zero to a whole number
    HalfAwayFromZero,  // to the nearest whole number, a half away from zero: -2.5 gives -3
};

struct Parameters {
    Basis basis = Basis::MovingAverage;
    Anchor anchor = Anchor::StartDate;
    // Whether the opening unit cost and the registered price are taken as absolute values. The
    // average a purchase makes is always absolute.
    bool absoluteValues = true;
    CostRounding costRounding = CostRounding::None;
};

// A quantity in whole thousandths.
using Qty = qint64;
Qty toQty(double quantity);
double toDouble(Qty q);

// The look-back date ("yyyy-mm-dd") of a period given as date texts: the start date when the end
// lies 365 days or more after it, otherwise the anchor minus 365 days. Empty for a date text
// that is no date.
QString lookBackDate(const QString& start, const QString& end, Anchor anchor);

// The order of the movement kinds within one day: B 1, D 2, A 3, C 4, adjustment Z 5; 0 for any
// other letter (which moves nothing).
int dayOrder(QChar kind);

// What the opening of a walk is made of: the product's opening values and the sums of its rows
// dated before the walk's first date.
struct Opening {
    double pr_su = 0, pr_baseprice = 0, pr_inprice = 0;
    Qty before_mcsu = 0, before_misu = 0, before_bcsu = 0, before_bisu = 0, before_jjsu = 0;
    double before_misum = 0;  // line totals of the purchases, whole won
};

struct State {
    Qty qty = 0;
    double cost = 0;
    double quantity() const { return toDouble(qty); }
    // The value of the stock: 0 when either factor is 0.
    double value() const;
};

// The state before the first movement of the walk.
State openingState(const Opening& o, const Parameters& p);

// One movement of the walk.
struct Movement {
    QString date;
    QChar kind;      // A B C D, Z for an adjustment
    qint64 key = 0;  // ch_no or pe_no
    Qty qty = 0;
    double unitPrice = 0;  // ch_saledan
    double amount = 0;     // ch_salesum
    // For display: the customer and employee of a goods line; 0 and "-" on an adjustment.
    qint64 cu_no = 0;
    QString cu_code, cu_nick;
    qint64 da_no = 0;
    QString da_code, da_name;
};

// Moves the state by one movement.
void apply(State& s, QChar kind, Qty q, double unitPrice, double amount, const Parameters& p);

// The unit cost as the caller uses it, after the cost rounding of the parameters.
double usedCost(const State& s, const Parameters& p);

struct Step {
    Movement movement;
    State after;
};

// One product's walk: its opening and the state after each movement.
struct ProductHistory {
    bool found = false;  // the product exists
    Opening opening;
    State start;
    std::vector<Step> steps;
    State end() const { return steps.empty() ? start : steps.back().after; }
    // The state after the last movement dated on or before `date`.
    State at(const QString& date) const;
};

// The walk of one product over the period [start, end] ("yyyy-mm-dd"): on the moving-average
// basis from the look-back date, on the registered-price basis from the start date. A product
// that does not exist gives opening 0 and unit cost 0.
ProductHistory productHistory(db::Transaction& tr, qint64 prNo, const QString& start,
                              const QString& end, const Parameters& p);

// The period's movements of a product by kind, as stored (returns negative).
struct PeriodSums {
    Qty mc = 0, mi = 0, bc = 0, bi = 0, jj = 0;
};

// A product of a range with its period sums and its state at the end date.
struct ProductStock {
    qint64 pr_no = 0;
    QString pr_code, pr_pummyung, pr_gukuk, pr_danwi;
    double pr_safesu = 0;
    qint64 pb_no = 0;  // 0 without a group
    QString pb_code, pb_name;
    PeriodSums period;
    State end;
};

// How the range pass reads the rows: through each product's index (a few products), in one pass
// over the tables (many products), in that pass split by line number over several read-only
// attachments read side by side (many products in a large local file), or by the number of
// products, the size of the file and where it is. All give the same numbers. The split pass
// reads on one attachment where the extra attachments cannot be made or cannot read.
enum class ReadPath { Auto, Indexed, Scan, ParallelScan };

// Every active product (pr_inout "I") whose code lies between the two codes as text, in code
// order, with its state at the end of the period. `step` is called once per product as it is
// finished, always on the calling thread; while the split pass waits for its readers, the calling
// thread keeps its windows painted when it runs an event loop. A start code after the end code
// gives no product.
// On the moving average with absolute openings, a product whose walk starts at its first movement
// (the look-back date on or before it) goes on from the latest month-end state the file keeps
// (35-walk-states.sql), and the states its walk passes are stored for the next read; the numbers
// are the walk's all the same.
std::vector<ProductStock> rangeStocks(db::Transaction& tr, const QString& startCode,
                                      const QString& endCode, const QString& start,
                                      const QString& end, const Parameters& p,
                                      const std::function<void()>& step = {},
                                      ReadPath path = ReadPath::Auto);

// The walks of several products over one period, each with the numbers productHistory gives it,
// read in a few statements for all of them: the movements come from one pass over the walk's
// dates from the first day of its first month, the openings from the products' yearly and
// monthly sums. The movements carry no customer or employee. A number without a product row gets
// no walk. On a large local file (ReadPath::Auto, or ParallelScan) the reading is cut in parts
// read side by side on attachments of their own: the openings' sums by product number, the
// movements by date.
std::unordered_map<qint64, ProductHistory> productHistories(db::Transaction& tr,
                                                            const std::vector<qint64>& prNos,
                                                            const QString& start,
                                                            const QString& end, const Parameters& p,
                                                            ReadPath path = ReadPath::Auto);

// The bind `name` of a date text compared with a date column: an ASCII text as a text of the data
// file's code page, as the dates are stored, so that no row's date is converted to be compared;
// any other text as it is.
QString dateBound(const QString& name, const QString& value);

// A share of a period's dates: the date texts from `from` on, up to `to` and on the last share
// including it.
struct DateShare {
    QString from, to;
    bool last = true;
    // The share's condition on a date column, bound by binds().
    QString condition(const QString& column) const;
    db::Params binds() const;
};

// The period [start, end] ("yyyy-mm-dd") cut into `count` shares of about as many days each, in
// date order; one share where either text is no date or the period has no second day. Every text
// that lies between the two as text falls in exactly one share.
std::vector<DateShare> dateShares(const QString& start, const QString& end, int count);

// Whether a reading of many lines pays to go side by side on several attachments: a large local
// file on a computer of more than one processor.
bool readsSideBySide(db::Transaction& tr);

}  // namespace stock
