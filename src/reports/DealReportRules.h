#pragma once
// The rules of the deal totals, kind totals, price and monthly reports that need no window: the
// measure columns of each goods kind, the kind box and its condition, the price change of a line
// against the line before it in its chain, the price footer cell, and the months and shares of a
// year.

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/db/Rows.h"
#include "platform/ui/GridData.h"

namespace db {
class Transaction;
}

namespace reports {

// One goods kind in the totals grid: its band and its summed quantity and line total, the query's
// names for them and the grid's columns. Returns are summed as stored (negative); nothing is
// netted.
struct KindMeasure {
    QChar kind;
    QString band;            // the kind's totals word: 매입, 매출, 반품입고, 반품출고
    QString quantityField;   // mi_su
    QString amountField;     // mi_sum
    QString quantityColumn;  // cxGrid1TV1misu
    QString amountColumn;    // cxGrid1TV1migum
};
// In the grid's order: 매입 (B), 매출 (A), 반품입고 (D), 반품출고 (C).
const std::vector<KindMeasure>& kindMeasures();
// The eight sums of the statement, in its order sale, purchase, return out, return in; alias is
// the table's ("m.") or empty.
QStringList kindMeasureLines(const QString& alias);

// The kind box of the kind totals: 매출, 매입, 반품입고, 반품출고.
QStringList kindItems();
// The kind of an item; none for any other index.
std::optional<QChar> kindOfItem(int index);
// The condition the item adds to the statement ("and (m.ch_gbcode_first = 'A')"); empty for an
// index of no item.
QString kindCondition(int index, const QString& alias);

// A price counts as zero when its integer part, cut toward zero, is 0 (so 0.5 does).
bool countsAsZero(double price);

// The change of a line's unit price against the line before it in its chain. The first line of a
// chain has no line before it: it shows 0 and the text "0.00".
struct PriceChange {
    double amount = 0;
    double rate = 0;  // percent
    bool first = false;
};
PriceChange priceChange(double price, std::optional<double> previous);

// Walks the lines in order; a line whose chain key differs from the line before starts a chain.
class PriceChain {
  public:
    PriceChange next(qint64 key, double price);

  private:
    std::optional<qint64> key_;
    double previous_ = 0;
};

// The average, maximum and minimum of a unit-price column in one footer or group cell, formatted
// by the unit-price decimals preference ("평균=#,##0" ...); without a format for any other value.
std::vector<ui::SummaryItem> priceStatistics(int column, const QString& setting);

// The rows of several statements that read the same committed data, each on an attachment of its
// own at the same moment when the file is one of this machine: a statement that sorts or counts a
// year of rows keeps one processor busy for a third of a second, which the parts of it share
// out. A file behind a server, a single statement, or an attachment that cannot be made reads
// them one after the other on tr, as does sideBySide false. A failure throws db::DbError, as on
// tr.
struct PartStatement {
    QString sql;
    db::Params binds;
};
std::vector<db::Rows> rowsSideBySide(db::Transaction& tr, const std::vector<PartStatement>& parts,
                                     bool sideBySide = true);

// The text without its trailing blanks: CHAR columns come back blank-padded, and the data file
// compares texts without them.
QString rightTrimmed(QString s);
// A year as the spin edit shows it: exactly four digits.
bool isYearText(const QString& text);
// The month (1 to 12) of a date text "yyyy-mm-dd" or "yyyy-mm"; 0 for anything else.
int monthOf(const QString& dateText);
// A row's share of the year's total in percent, unrounded; 0 when the year's total is 0.
double shareOfYear(double rowTotal, double yearTotal);

}  // namespace reports
