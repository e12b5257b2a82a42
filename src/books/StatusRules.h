#pragma once
// The rules of the status windows apart from their widgets: the seven-item sign filter of the
// stock and balance windows, and the columns of a stock status row.

#include <QString>
#include <QStringList>

#include "common/stock/StockCosting.h"
#include "platform/ui/NumberFormat.h"

namespace books {

// The items of "재고 여부" and "잔액 여부", in combo order.
QStringList stockFilterItems();
QStringList balanceFilterItems();

// Whether a value passes the filter item (0 모두 .. 6 "0 또는 -"); no item (or a typed text that
// is none of them, -1) lets nothing pass.
bool passesSignFilter(int item, double value);

// The stock filter compares the quantity as shown: rounded half away from zero to `decimals`
// places (0 to 3), so that 0.0004 with three places, or 0.4 with none, counts as 0. Any other
// number of places compares the exact thousandths.
bool passesStockFilter(int item, stock::Qty qty, int decimals);

// The places of a decimals preference ("0" to "3"), or -1 for any other value.
int decimalsOf(const QString& setting);

// A stock quantity a clerk counts by (present stock, stock after an adjustment, an adjustment):
// the preference's places always (none for -1), and the stored thousandths beyond them where the
// quantity has them. With whole units preferred, 83.7 kg still reads 83.7, never 84.
ui::NumberFormat countedQuantityFormat(int places);

// The figures of one stock status row.
struct StockRow {
    double last = 0;  // 이전재고: the end stock without the period's movements
    double mi = 0, mc = 0, bi = 0, bc = 0, jj = 0;  // the period's movements, as stored
    double present = 0, presentMoney = 0;
    double safe = 0;
    double less = 0, lessMoney = 0;  // 과부족재고: end stock minus proper stock
};
StockRow stockRow(const stock::ProductStock& p);

}  // namespace books
