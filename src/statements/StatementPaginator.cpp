#include "statements/StatementPaginator.h"

namespace statements {

namespace {

struct Fed {
    StatementRow row;
    double amount = 0, vat = 0;  // what the row adds to its page's sums
};

Fed lineRow(const StatementDocument& d, const StatementLine& l, int number) {
    const StatementOptions& o = d.options;
    Fed f;
    f.row.no = QString::number(number);
    f.row.monthDay = l.monthDay;
    QString name = o.prCode ? l.code + QLatin1Char(' ') + l.pummyung : l.pummyung;
    if (!l.gukuk.isEmpty()) name += QStringLiteral(" - ") + l.gukuk;
    if (!l.danwi.isEmpty()) name += QStringLiteral(" - ") + l.danwi;
    f.row.name = name;
    f.row.su = rules::number(l.su, o.suDecimals);
    if (o.prDan) f.row.dan = rules::number(l.dan, o.danDecimals);
    if (o.prGum) {
        const LineAmounts a = lineAmounts(l, o.lineTotals);
        f.amount = a.amount;
        f.vat = a.vat;
        if (!o.lineTotals) f.row.vat = rules::money(a.vat);
        f.row.amount = rules::money(f.amount);
    }
    return f;
}

Fed discountRow(const StatementDocument& d) {
    Fed f;
    f.row.name = kDiscountRow;
    f.amount = -d.wonHal;
    f.row.amount = rules::money(-d.wonHal);
    return f;
}

}  // namespace

LineAmounts lineAmounts(const StatementLine& l, bool lineTotals) {
    if (lineTotals) return {l.sum, 0};
    return {l.gum, l.vat};
}

std::vector<StatementPageRows> paginate(const StatementDocument& d, int perPage) {
    std::vector<Fed> fed;
    if (d.hasGoods()) {
        int n = 0;
        for (const StatementLine& l : d.lines) fed.push_back(lineRow(d, l, ++n));
        if (d.hasDiscount()) fed.push_back(discountRow(d));
    } else {
        if (d.hasSettlement()) {
            Fed f;
            f.row.name = kSettlementRow;
            fed.push_back(f);
        }
        if (d.hasDiscount()) fed.push_back(discountRow(d));
    }
    const bool any = !fed.empty();
    while (fed.size() % perPage != 0) fed.push_back(Fed{});

    std::vector<StatementPageRows> pages;
    for (std::size_t i = 0; i < fed.size(); i += perPage) {
        StatementPageRows p;
        for (std::size_t j = i; j < i + perPage; ++j) {
            p.rows.push_back(fed[j].row);
            p.sum += fed[j].amount;
            p.vat += fed[j].vat;
        }
        p.sumText = rules::money(p.sum);
        // With line totals the VAT column and its sums stay empty.
        if (!d.options.lineTotals) p.vatText = rules::money(p.vat);
        pages.push_back(std::move(p));
    }
    if (!any) pages.emplace_back();
    return pages;
}

}  // namespace statements
