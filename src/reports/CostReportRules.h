#pragma once
// The rules of the stock-cost reports that need no window: the stock parameters each report
// values its stock with, the cost basis box, the order rule of the expected order report, and the
// cost, profit and rate of the sales profit report's lines, costed with one walk per product.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "common/stock/StockCosting.h"
#include "platform/money/Decimal3.h"
#include "platform/money/Won.h"
#include "platform/ui/GridData.h"

namespace db {
class Transaction;
}

namespace reports {

// One stock-cost report window: its class and title, and how it values stock on the moving
// average. The basis comes from the window's cost box; everything else stands here, so that the
// windows differ only in this row.
struct CostReportKind {
    QString className;
    QString title;
    stock::Parameters parameters;
};
// 품목 재고 변동 내역: from the start date, absolute values, the unit cost as it is.
const CostReportKind& stockMovementReport();
// 품목별 예상 발주량: from the end date, with signs, the unit cost as it is.
const CostReportKind& expectedOrderReport();
// 매출 이익: from the start date, with signs, the cost amount from the unit cost rounded half
// away from zero to whole won.
const CostReportKind& salesProfitReport();

// The items of "매출 원가", in combo order: 등록단가, 이동평균법.
QStringList costBasisItems();
// The basis of an item; none for any other index (a typed text that is no item).
std::optional<stock::Basis> basisOfItem(int index);
// The report's parameters on the basis of the item; none for an index of no item.
std::optional<stock::Parameters> parametersFor(const CostReportKind& report, int costItem);

// The figures of one product in the expected order report. The shortfall counts only when the
// safety stock lies above the stock; the order is the shortfall plus the period's sales (kind A).
// An amount is 0 when the unit cost is 0.
struct ExpectedOrder {
    double stockValue = 0;  // 재고액
    double shortQty = 0, shortValue = 0;
    double orderQty = 0, orderValue = 0;
};
ExpectedOrder expectedOrder(stock::Qty stockQty, double unitCost, double safeStock,
                            stock::Qty periodSales);

// One row of the stock movement report: the movement in its band (입고 purchases and returns
// out, 출고 sales and returns in, 조정 adjustments, each as stored, 0 in the other bands) and the
// stock after it.
struct MovementRow {
    stock::Movement movement;
    QString kindWord;  // 매출 매입 반출 반입 조정
    double inQty = 0, inPrice = 0, inAmount = 0;
    double outQty = 0, outPrice = 0, outAmount = 0;
    double adjustQty = 0;
    stock::State after;
};
// The rows of a walk whose dates lie in [start, end] as text; the movements before the start
// were walked and show no row.
std::vector<MovementRow> stockMovementRows(const stock::ProductHistory& h, const QString& start,
                                           const QString& end);

// One row of the expected order report.
struct OrderRow {
    stock::ProductStock product;
    ExpectedOrder order;
};
// Every active product with its stock at the end date and its order figures, in code order, kept
// when its stock, rounded to the quantity decimals, passes the stock filter item; an item of no
// filter keeps nothing, and so does a start after the end. `step` is called once per product.
std::vector<OrderRow> expectedOrderRows(db::Transaction& tr, const QString& start,
                                        const QString& end, const stock::Parameters& p,
                                        int filterItem, int decimals,
                                        const std::function<void()>& step = {});

// The rows in the list order preference: "코드순" by product code, "제품순" by name and then
// size (규격), any other value in the order the products were registered (their numbers).
void orderRows(std::vector<OrderRow>& rows, const QString& orderby);

// The moving average of the sales profit report walks at most 31 days: false when the end lies
// more than 31 days after the start (or either text is no date).
bool salesProfitPeriodAllowed(const QString& start, const QString& end, stock::Basis basis);
// The message for a longer period, two lines.
QString salesProfitPeriodMessage();

// A sales line's cost, profit and rate. The cost amount is the unit cost after the report's
// rounding times the quantity, rounded once to whole won.
struct LineProfit {
    money::Won cost;
    money::Won profit;
    double rate = 0;  // percent; 0 when the sales or the profit is 0
};
LineProfit lineProfit(money::Decimal3 qty, money::Won sales, double unitCost,
                      const stock::Parameters& p);

// The rate of summed profit and sales: 0 when the profit is 0, -100 when the sales are 0, and
// otherwise profit / sales x 100.
double totalRate(double profit, double sales);

// The summary items of the sales, profit and rate columns among a grid's footer or group items.
struct RateItems {
    int sales = -1, profit = -1, rate = -1;
};
// Replaces the rate of the footer and of every group row, at every level, by the rate of their
// sums (totalRate): the grid's own summary would add up the lines' rates. Meant for the grid's
// afterSummary hook.
void setProfitRates(ui::GridData& d, RateItems footer, RateItems group);

// One sale (A) or return-in (D) line of the period, in date and deal order, with its unit cost at
// its date.
struct SalesLine {
    qint64 ch_no = 0, ch_dno = 0;
    QString date;
    QChar kind;
    double qty = 0, unitPrice = 0, amount = 0;
    qint64 cu_no = 0;
    QString cu_code, cu_nick;
    qint64 da_no = 0;
    QString da_code, da_name;
    qint64 pr_no = 0;  // ch_pr_no as stored
    QString pr_code, pr_pummyung, pr_gukuk, pr_danwi;
    bool productFound = false;
    qint64 pb_no = 0;  // 0 without a group or without the product
    QString pb_code, pb_name;
    double unitCost = 0;  // unrounded
};

// Whether salesLines reads every field of the lines (All), or those the footer, the order and
// the costs need alone (Later: the number, deal number, date, quantity, amount and product), for
// a window that reads the rest with readLineDetails for the lines it shows: the kind, the unit
// price, the customer and employee numbers and the texts each line keeps of its customer,
// employee and product. A year's lines cost about half as much to read so.
enum class LineDetail { All, Later };

// The period's sale and return-in lines with their unit cost: the registered price as stored, or
// the moving average after the last movement of the line's date, from one walk per product over
// the period. A line whose product row is gone costs 0 on either basis. `path` says whether the
// lines and walks are read side by side on several attachments (ParallelScan), on the one
// (Scan) or as the file's size and place suggest (Auto): all give the same lines.
std::vector<SalesLine> salesLines(db::Transaction& tr, const QString& start, const QString& end,
                                  const stock::Parameters& p,
                                  stock::ReadPath path = stock::ReadPath::Auto,
                                  LineDetail details = LineDetail::All);

// How readLineDetails finds the lines: among the lines of their days, and by number where a
// date text is no date (ByDays, for a page), among the period's lines read again side by side
// (ByPeriod, for many), or as the count suggests (Auto).
enum class DetailPath { Auto, ByDays, ByPeriod };
// Reads into lines [from, to), read by salesLines over [start, end] with LineDetail::Later, the
// fields left out, as salesLines with every field reads them. A line since deleted keeps them
// empty.
void readLineDetails(db::Transaction& tr, const QString& start, const QString& end,
                     std::vector<SalesLine>& lines, size_t from, size_t to,
                     DetailPath path = DetailPath::Auto);

}  // namespace reports
