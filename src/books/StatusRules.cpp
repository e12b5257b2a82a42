/*
 * Holds the widget-free rules of the status windows: the sign filter, the decimals and the figures
 * of a stock row. An item's position in either list is the case number in passesSignFilter, so
 * lists and switch must keep the same order. passesStockFilter rounds first and then leaves the
 * decision to passesSignFilter.
 */
#include "books/StatusRules.h"

#include <algorithm>
#include <cmath>

namespace books {

QStringList stockFilterItems() {
    return {QStringLiteral("모두"),
            QStringLiteral("재고가 0 인 품목만"),
            QStringLiteral("재고가 + 인 품목만"),
            QStringLiteral("재고가 - 인 품목만"),
            QStringLiteral("재고가 0 이 아닌(+ 또는 - 인) 품목만"),
            QStringLiteral("재고가 0 또는 + 인 품목만"),
            QStringLiteral("재고가 0 또는 - 인 품목만")};
}

QStringList balanceFilterItems() {
    return {QStringLiteral("모두"),
            QStringLiteral("잔액이 0 인 거래처만"),
            QStringLiteral("잔액이 + 인 거래처만"),
            QStringLiteral("잔액이 - 인 거래처만"),
            QStringLiteral("잔액이 0 이 아닌(+ 또는 - 인) 거래처만"),
            QStringLiteral("잔액이 0 또는 + 인 거래처만"),
            QStringLiteral("잔액이 0 또는 - 인 거래처만")};
}

bool passesSignFilter(int item, double value) {
    switch (item) {
        case 0:
            return true;
        case 1:
            return value == 0;
        case 2:
            return value > 0;
        case 3:
            return value < 0;
        case 4:
            return value != 0;
        case 5:
            return value >= 0;
        case 6:
            return value <= 0;
        default:
            return false;
    }
}

bool passesStockFilter(int item, stock::Qty qty, int decimals) {
    if (decimals < 0 || decimals > 3) return passesSignFilter(item, double(qty));
    // With 0 places unit becomes 1000 and half 500: a quantity of 400 gives 900 / 1000 = 0, and
    // 500 gives 1. With 3 places unit stays 1, half is 0 and the quantity passes unchanged.
    qint64 unit = 1;
    for (int i = decimals; i < 3; ++i) unit *= 10;
    // Half away from zero in whole thousandths: no double is compared with 0.
    const qint64 half = unit / 2;
    // Integer division cuts toward zero, so a negative quantity is rounded as a positive one and
    // negated again: -500 gives -1, just as 500 gives 1.
    const qint64 shown = qty >= 0 ? (qty + half) / unit : -((-qty + half) / unit);
    return passesSignFilter(item, double(shown));
}

int decimalsOf(const QString& setting) {
    const QString s = setting.trimmed();
    // "2" gives 2, while "4" and "02" give -1.
    if (s.size() == 1 && s[0] >= u'0' && s[0] <= u'3') return s[0].unicode() - u'0';
    return -1;
}

ui::NumberFormat countedQuantityFormat(int places) {
    const int shown = std::clamp(places, 0, 3);
    ui::NumberFormat f = ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(shown), shown);
    f.maxDecimals = 3;  // a quantity is stored in thousandths
    return f;
}

StockRow stockRow(const stock::ProductStock& p) {
    StockRow r;
    const stock::PeriodSums& m = p.period;
    const stock::State& s = p.end;
    r.mi = stock::toDouble(m.mi);
    r.mc = stock::toDouble(m.mc);
    r.bi = stock::toDouble(m.bi);
    r.bc = stock::toDouble(m.bc);
    r.jj = stock::toDouble(m.jj);
    r.present = s.quantity();
    r.presentMoney = s.value();
    r.last = stock::toDouble(s.qty + m.mc - m.mi + m.bi - m.bc - m.jj);
    r.safe = p.pr_safesu;
    // A shortage comes out negative: 3 present against 10 proper is -7, and at a unit cost of 500
    // lessMoney is -3500.
    r.less = r.present - p.pr_safesu;
    r.lessMoney = s.cost == 0 ? 0 : r.less * s.cost;
    return r;
}

}  // namespace books
