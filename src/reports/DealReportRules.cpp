/*
 * Holds the window-free arithmetic and SQL fragments the deal reports share. A kind letter (A to
 * D) is the common key: it yields the statement's field names, the grid's column names and the
 * kind box's condition, so totals are matched by name and the differing orders of statement, grid
 * and box do not matter. The price functions build on one another, from the zero test through the
 * change between two prices to the chain, which is the only object here that keeps state between
 * calls. The remaining functions run several statements as one read and parse or scale plain
 * values.
 */
#include "reports/DealReportRules.h"

#include <cmath>
#include <functional>
#include <optional>

#include "common/data/SideBySide.h"
#include "common/deal/DealKind.h"
#include "platform/db/Transaction.h"
#include "reports/ReportTexts.h"

namespace reports {

namespace {

// The query's short names of the kinds: mc sale, mi purchase, bc return out, bi return in.
QString shortName(QChar kind) {
    switch (kind.unicode()) {
        case 'A':
            return QStringLiteral("mc");
        case 'B':
            return QStringLiteral("mi");
        case 'C':
            return QStringLiteral("bc");
        case 'D':
            return QStringLiteral("bi");
        default:
            return QString();
    }
}

// The letter must be one deal::kind knows, as its result is dereferenced unchecked. The amount
// field ends in "_sum" while its grid column ends in "gum", so neither name can be derived from
// the other by prefix alone.
KindMeasure measure(char letter) {
    const QChar k = QChar::fromLatin1(letter);
    const QString s = shortName(k);
    return {k,
            deal::kind(k)->totalsWord,
            s + QStringLiteral("_su"),
            s + QStringLiteral("_sum"),
            QStringLiteral("cxGrid1TV1") + s + QStringLiteral("su"),
            QStringLiteral("cxGrid1TV1") + s + QStringLiteral("gum")};
}

// The kind box items in their order.
constexpr char kItemKinds[] = {'A', 'B', 'D', 'C'};

}  // namespace

const std::vector<KindMeasure>& kindMeasures() {
    static const std::vector<KindMeasure> all = {measure('B'), measure('A'), measure('D'),
                                                 measure('C')};
    return all;
}

QStringList kindMeasureLines(const QString& alias) {
    QStringList lines;
    for (const char letter : {'A', 'B', 'C', 'D'}) {
        const KindMeasure m = measure(letter);
        for (const auto& [value, name] : {std::pair{QStringLiteral("ch_salesu"), m.quantityField},
                                          std::pair{QStringLiteral("ch_salesum"), m.amountField}})
            lines << QStringLiteral(
                         "sum(case when (%1ch_gbcode_first = '%2') then %1%3 else 0 "
                         "end)%4,")
                         .arg(alias, QChar::fromLatin1(letter), value, name);
    }
    // Each sum ends in a comma; the last one is dropped so that a from line can follow directly.
    lines.last().chop(1);
    return lines;
}

QStringList kindItems() {
    QStringList items;
    for (const char k : kItemKinds) items << deal::kind(QChar::fromLatin1(k))->totalsWord;
    return items;
}

std::optional<QChar> kindOfItem(int index) {
    if (index < 0 || index >= int(std::size(kItemKinds))) return std::nullopt;
    return QChar::fromLatin1(kItemKinds[index]);
}

// The text starts with "and", so it has to follow an existing where test.
QString kindCondition(int index, const QString& alias) {
    const std::optional<QChar> k = kindOfItem(index);
    if (!k) return QString();
    return QStringLiteral("and (%1ch_gbcode_first = '%2')").arg(alias, *k);
}

bool countsAsZero(double price) {
    return std::trunc(price) == 0;
}

PriceChange priceChange(double price, std::optional<double> previous) {
    PriceChange c;
    if (!previous) {
        c.first = true;
        return c;
    }
    c.amount = price - *previous;
    const bool p0 = countsAsZero(price), q0 = countsAsZero(*previous);
    // The zero cases come first because a previous price of 0 cannot be divided by. From 1000 to
    // 1200 the rate is 1200 / 1000 * 100 - 100 = 20; from 1000 to 0.5 it is -100, while the amount
    // stays the exact -999.5.
    if (p0 && q0)
        c.rate = 0;
    else if (q0)
        c.rate = 100;
    else if (p0)
        c.rate = -100;
    else
        c.rate = price / *previous * 100 - 100;
    return c;
}

PriceChange PriceChain::next(qint64 key, double price) {
    // Compared before key_ is overwritten below. Only the directly preceding line counts: keys 7,
    // 7, 9, 7 give first, change, first, first, so lines must arrive grouped by key.
    const bool same = key_ && *key_ == key;
    const PriceChange c =
        priceChange(price, same ? std::optional<double>(previous_) : std::nullopt);
    key_ = key;
    previous_ = price;
    return c;
}

std::vector<ui::SummaryItem> priceStatistics(int column, const QString& setting) {
    const std::optional<ui::NumberFormat> f = decimalsSumFormat(setting);
    std::vector<ui::SummaryItem> items;
    for (const auto& [kind, word] :
         {std::pair{ui::SummaryKind::Average, "평균="}, std::pair{ui::SummaryKind::Max, "최대="},
          std::pair{ui::SummaryKind::Min, "최소="}}) {
        ui::SummaryItem s;
        s.column = column;
        s.kind = kind;
        s.format = f;
        // Without a format the label is left out too.
        if (f) s.prefix = QString::fromUtf8(word);
        items.push_back(s);
    }
    return items;
}

std::vector<db::Rows> rowsSideBySide(db::Transaction& tr, const std::vector<PartStatement>& parts,
                                     bool sideBySide) {
    // db::Rows has no empty state: each part's rows are kept as they come.
    std::vector<std::optional<db::Rows>> read(parts.size());
    datafile::readInParts(
        tr, int(parts.size()), sideBySide && datafile::canReadSideBySide(tr),
        [&](db::Transaction& t, int k) {
            // Each part fills its own slot of a vector sized beforehand, so results keep the order
            // of parts whichever finishes first.
            read[size_t(k)].emplace(db::rows(t, parts[size_t(k)].sql, parts[size_t(k)].binds));
        });
    std::vector<db::Rows> out;
    out.reserve(read.size());
    for (std::optional<db::Rows>& r : read) out.push_back(std::move(*r));
    return out;
}

QString rightTrimmed(QString s) {
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == u' ') --n;
    s.truncate(n);
    return s;
}

bool isYearText(const QString& text) {
    if (text.size() != 4) return false;
    // Compares with '0' to '9' because QChar::isDigit would also accept digits of other scripts.
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

int monthOf(const QString& dateText) {
    // The length test comes first, keeping at(4) within the text.
    if (dateText.size() < 7 || !isYearText(dateText.left(4)) || dateText.at(4) != u'-') return 0;
    bool ok = false;
    const int m = dateText.mid(5, 2).toInt(&ok);
    if (!ok || dateText.mid(5, 2).size() != 2 || m < 1 || m > 12) return 0;
    // A longer text needs a dash after the month, but the day is not checked: "2024-03-15" gives
    // 3, "2024-03x" gives 0.
    if (dateText.size() > 7 && dateText.at(7) != u'-') return 0;
    return m;
}

double shareOfYear(double rowTotal, double yearTotal) {
    if (yearTotal == 0) return 0;
    return rowTotal / yearTotal * 100;
}

}  // namespace reports
