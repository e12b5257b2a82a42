/*
 * Finds the unit price to propose for a deal line and lists earlier lines of a product or a search
 * text. The free functions map words, letters and grades to values and need no database; the
 * PriceService methods query through dm_->List_Transaction1. The history queries share one select,
 * completed with a row limit, a filter and the leading sort columns, and historyOf turns their
 * rows into HistoryLine values. proposedPrice joins both halves: it tries the latest line when the
 * mode asks for it, and otherwise takes the registered price for the customer's grade.
 */
#include "common/price/UnitPrice.h"

#include "common/code/CodeWords.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"

namespace price {

namespace {

money::Decimal3 decimalOf(const db::Row& row, const char* column) {
    return row.isNull(column) ? money::Decimal3() : money::Decimal3::fromDouble(row.number(column));
}

// A null amount counts as 0 won, so a line with an empty column still appears in the history.
money::Won wonOf(const db::Row& row, const char* column) {
    return row.isNull(column) ? money::Won(0) : money::Won::fromDouble(row.number(column));
}

// Newest first: on one date the higher line number is the later line. The columns the filter
// fixes lead the order (%3) so that it is the order of a descending index, which is then read
// from its start and left after the first rows instead of sorting every line.
const QString kHistorySelect = QStringLiteral(
    "select first %1 ch_date, ch_cu_no, ch_cucode, ch_cunick, ch_pr_no, ch_pr_code, "
    "ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, ch_salegum, ch_salevat, "
    "ch_salesum, ch_vat from maechul where %2 order by %3ch_date desc, ch_no desc");

// The rows keep the order of the query, so the first element is the newest line; previousLine
// relies on this.
std::vector<HistoryLine> historyOf(const db::Rows& rows) {
    std::vector<HistoryLine> lines;
    lines.reserve(rows.size());
    for (const db::Row& r : rows) {
        HistoryLine h;
        h.date = r.text("ch_date");
        h.cuNo = int(r.integer("ch_cu_no"));
        h.cuCode = r.text("ch_cucode");
        h.cuNick = r.text("ch_cunick");
        h.prNo = int(r.integer("ch_pr_no"));
        h.prCode = r.text("ch_pr_code");
        h.name = r.text("ch_pr_pummyung");
        h.gukuk = r.text("ch_pr_gukuk");
        h.danwi = r.text("ch_pr_danwi");
        h.quantity = decimalOf(r, "ch_salesu");
        h.price = decimalOf(r, "ch_saledan");
        h.supply = wonOf(r, "ch_salegum");
        h.vat = wonOf(r, "ch_salevat");
        h.total = wonOf(r, "ch_salesum");
        h.vatKind = codewords::trimmedChar(r.text("ch_vat"));
        lines.push_back(std::move(h));
    }
    return lines;
}

}  // namespace

// Sales and purchases lie in the same table, told apart by this letter in ch_gbcode_first; each
// history query filters on it.
QString dealKind(Side side) {
    return side == Side::Sale ? QStringLiteral("A") : QStringLiteral("B");
}

// The words must match exactly; an empty or unknown one means the registered price.
Mode modeOf(const QString& word) {
    if (word == u"이전단가") return Mode::Previous;
    if (word == u"검색단가") return Mode::Search;
    return Mode::Registered;
}

QString modeWord(Mode mode) {
    switch (mode) {
        case Mode::Previous:
            return QStringLiteral("이전단가");
        case Mode::Search:
            return QStringLiteral("검색단가");
        case Mode::Registered:
            // Registered shares the final return with values outside the enum. Leaving out a
            // default case lets the compiler warn when a mode is added but not handled.
            break;
    }
    return QStringLiteral("등록단가");
}

money::Decimal3 gradePrice(const ProductPrices& prices, const QString& grade) {
    const QString g = codewords::trimmedChar(grade);
    static const QString kGrades = QStringLiteral("ABCDEF");
    // The letter's place in the list is the index into prices.out: "C" gives 2. The length is
    // checked first, since indexOf would also find "BC", at 1, and an empty text, at 0.
    const int i = g.size() == 1 ? int(kGrades.indexOf(g)) : -1;
    // Grade A, an empty grade and an unknown one all end at the first price.
    return prices.out[i > 0 ? i : 0];
}

money::Decimal3 registeredPrice(const ProductPrices& prices, Side side, const QString& grade) {
    // A purchase has a single registered price, so the grade plays no part in it.
    return side == Side::Sale ? gradePrice(prices, grade) : prices.in;
}

int vatBoxIndex(const QString& letter) {
    const int i = codewords::vatIndex(letter);
    // A letter that vatIndex does not know selects the first entry, so the result is never
    // negative.
    return i < 0 ? 0 : i;
}

QString lineVatKind(const QString& vatOrder, const QString& productVat,
                    const QString& customerVat) {
    // Only the exact word 거래처 takes the customer's VAT letter; any other setting, an empty one
    // included, takes the product's.
    return codewords::trimmedChar(vatOrder == u"거래처" ? customerVat : productVat);
}

QString PriceService::customerGrade(int cuNo) const {
    const auto v = db::scalar<QString>(*dm_->List_Transaction1,
                                       QStringLiteral("select cu_class from customer "
                                                      "where cu_no = :cuno"),
                                       {{QStringLiteral("cuno"), cuNo}});
    // A customer number without a row gives an empty grade, which gradePrice answers with the
    // first price.
    return v ? codewords::trimmedChar(*v) : QString();
}

QString PriceService::customerVat(int cuNo) const {
    const auto v = db::scalar<QString>(
        *dm_->List_Transaction1, QStringLiteral("select cu_tax from customer where cu_no = :cuno"),
        {{QStringLiteral("cuno"), cuNo}});
    return v ? codewords::trimmedChar(*v) : QString();
}

std::optional<HistoryLine> PriceService::previousLine(int cuNo, int prNo, Side side) const {
    // The limit of one row with the newest first yields the latest line. The three leading sort
    // columns are fixed by the filter and equal in all rows found, so they do not affect which
    // line that is. The second arg call fills %2 and %3 in one pass.
    auto lines = historyOf(
        db::rows(*dm_->List_Transaction1,
                 kHistorySelect.arg(1).arg(
                     QStringLiteral("(ch_pr_no = :pr_no) and (ch_cu_no = :cu_no) "
                                    "and (ch_gbcode_first = :gbcode_first)"),
                     QStringLiteral("ch_pr_no desc, ch_cu_no desc, ch_gbcode_first desc, ")),
                 {{QStringLiteral("pr_no"), prNo},
                  {QStringLiteral("cu_no"), cuNo},
                  {QStringLiteral("gbcode_first"), dealKind(side)}}));
    // Having no earlier line is an ordinary result, which proposedPrice answers with the
    // registered price.
    if (lines.empty()) return std::nullopt;
    return std::move(lines.front());
}

std::vector<HistoryLine> PriceService::productHistory(int prNo, Side side,
                                                      std::optional<int> cuNo) const {
    QString where = QStringLiteral("(ch_pr_no = :pr_no) and (ch_gbcode_first = :gbcode_first)");
    db::Params params{{QStringLiteral("pr_no"), prNo},
                      {QStringLiteral("gbcode_first"), dealKind(side)}};
    // The sort columns must follow the filter: here product and side are fixed, and below the
    // customer as well.
    QString order = QStringLiteral("ch_pr_no desc, ch_gbcode_first desc, ");
    if (cuNo) {
        where += QStringLiteral(" and (ch_cu_no = :cu_no)");
        params.append({QStringLiteral("cu_no"), *cuNo});
        // The customer stands between product and side, the same column order as in previousLine.
        order = QStringLiteral("ch_pr_no desc, ch_cu_no desc, ch_gbcode_first desc, ");
    }
    // At most kHistoryLines rows come back, the newest ones; older lines are left out.
    return historyOf(db::rows(*dm_->List_Transaction1,
                              kHistorySelect.arg(kHistoryLines).arg(where, order), params));
}

std::vector<HistoryLine> PriceService::history(const QString& text, Side side,
                                               std::optional<int> cuNo) const {
    // In Firebird, containing finds the text anywhere in the column, whatever its case. The name
    // :find appears twice but is bound once.
    QString where = QStringLiteral(
        "((ch_pr_pummyung containing :find) or (ch_pr_gukuk containing :find)) "
        "and (ch_gbcode_first = :gbcode_first)");
    db::Params params{{QStringLiteral("find"), text},
                      {QStringLiteral("gbcode_first"), dealKind(side)}};
    // The product is not fixed in this search, so ch_pr_no must stay out of the order; leading
    // with it would list by product instead of by date.
    QString order = QStringLiteral("ch_gbcode_first desc, ");
    if (cuNo) {
        where += QStringLiteral(" and (ch_cu_no = :cu_no)");
        params.append({QStringLiteral("cu_no"), *cuNo});
        order = QStringLiteral("ch_cu_no desc, ch_gbcode_first desc, ");
    }
    return historyOf(db::rows(*dm_->List_Transaction1,
                              kHistorySelect.arg(kHistoryLines).arg(where, order), params));
}

money::Decimal3 PriceService::proposedPrice(const ProductPrices& prices, int prNo, Side side,
                                            int cuNo, Mode mode) const {
    // The latest line's price is taken as it stands, even when it is zero. Without such a line,
    // and in the Search mode too, the registered price below is used.
    if (mode == Mode::Previous)
        if (const auto line = previousLine(cuNo, prNo, side)) return line->price;
    // The grade matters only for a sale, so a purchase is spared the query.
    const QString grade = side == Side::Sale ? customerGrade(cuNo) : QString();
    return registeredPrice(prices, side, grade);
}

}  // namespace price
