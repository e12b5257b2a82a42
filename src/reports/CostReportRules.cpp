// The stock-cost reports' rules apart from their windows.

#include "reports/CostReportRules.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "books/StatusRules.h"
#include "common/data/SideBySide.h"
#include "common/stock/ProductHead.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportTexts.h"

namespace reports {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The readers of a period's sales lines on a large local file.
constexpr int kLineReaders = 4;

stock::Parameters parameters(stock::Anchor anchor, bool absoluteValues,
                             stock::CostRounding rounding) {
    stock::Parameters p;
    p.anchor = anchor;
    p.absoluteValues = absoluteValues;
    p.costRounding = rounding;
    return p;
}

}  // namespace

const CostReportKind& stockMovementReport() {
    static const CostReportKind k{
        QStringLiteral("TReportProduct7_f"), QStringLiteral("품목 재고 변동 내역"),
        parameters(stock::Anchor::StartDate, true, stock::CostRounding::None)};
    return k;
}

const CostReportKind& expectedOrderReport() {
    static const CostReportKind k{
        QStringLiteral("TReportProduct8_f"), QStringLiteral("품목별 예상 발주량"),
        parameters(stock::Anchor::EndDate, false, stock::CostRounding::None)};
    return k;
}

const CostReportKind& salesProfitReport() {
    static const CostReportKind k{
        QStringLiteral("TReportCommon6_f"), QStringLiteral("매출 이익"),
        parameters(stock::Anchor::StartDate, false, stock::CostRounding::HalfAwayFromZero)};
    return k;
}

QStringList costBasisItems() {
    return {QStringLiteral("등록단가"), QStringLiteral("이동평균법")};
}

std::optional<stock::Basis> basisOfItem(int index) {
    switch (index) {
        case 0:
            return stock::Basis::RegisteredPrice;
        case 1:
            return stock::Basis::MovingAverage;
        default:
            return std::nullopt;
    }
}

std::optional<stock::Parameters> parametersFor(const CostReportKind& report, int costItem) {
    const std::optional<stock::Basis> b = basisOfItem(costItem);
    if (!b) return std::nullopt;
    stock::Parameters p = report.parameters;
    p.basis = *b;
    return p;
}

ExpectedOrder expectedOrder(stock::Qty stockQty, double unitCost, double safeStock,
                            stock::Qty periodSales) {
    ExpectedOrder o;
    const double q = stock::toDouble(stockQty);
    const auto valued = [&](double qty) { return unitCost == 0 ? 0.0 : qty * unitCost; };
    o.stockValue = valued(q);
    if (safeStock > q) {
        // Thousandths keep the difference exact: 10 - 9.7 is 0.3, not 0.3000000000000007.
        const stock::Qty shortfall = std::abs(stockQty - stock::toQty(safeStock));
        o.shortQty = stock::toDouble(shortfall);
        o.shortValue = valued(o.shortQty);
        o.orderQty = stock::toDouble(shortfall + periodSales);
        o.orderValue = valued(o.orderQty);
    }
    return o;
}

std::vector<MovementRow> stockMovementRows(const stock::ProductHistory& h, const QString& start,
                                           const QString& end) {
    std::vector<MovementRow> rows;
    for (const stock::Step& step : h.steps) {
        const stock::Movement& m = step.movement;
        if (m.date < start || m.date > end) continue;
        MovementRow r;
        r.movement = m;
        r.after = step.after;
        const double q = stock::toDouble(m.qty);
        if (m.kind == u'Z') {
            r.kindWord = QStringLiteral("조정");
            r.adjustQty = q;
        } else {
            r.kindWord = kindWord(QString(m.kind), KindWords::InOut);
            if (m.kind == u'B' || m.kind == u'C') {
                r.inQty = q;
                r.inPrice = m.unitPrice;
                r.inAmount = m.amount;
            } else {
                r.outQty = q;
                r.outPrice = m.unitPrice;
                r.outAmount = m.amount;
            }
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

namespace {

// Every active product in code order with its state at the end of a period shorter than a year,
// from the walks of all products read together: their openings from the monthly sums and the
// rows of at most two years. The same numbers as the range pass, which reads every line up to
// the end date and so serves the longer periods better.
std::vector<stock::ProductStock> shortPeriodStocks(db::Transaction& tr, const QString& start,
                                                   const QString& end, const stock::Parameters& p,
                                                   const std::function<void()>& step) {
    std::vector<stock::ProductStock> out;
    std::vector<qint64> numbers;
    for (const db::Row& r :
         db::rows(tr, QStringLiteral(
                          "select p.pr_no, p.pr_code, p.pr_pummyung, p.pr_gukuk, p.pr_danwi, "
                          "p.pr_safesu, pb.pb_no, pb.pb_code, pb.pb_name\n"
                          "from product p left outer join pr_bunryu pb on (p.pr_pb_no = pb.pb_no)\n"
                          "where (p.pr_inout = 'I')\n"
                          "order by p.pr_code"))) {
        stock::ProductStock s = stock::productHead(r);
        numbers.push_back(s.pr_no);
        out.push_back(std::move(s));
    }
    const std::unordered_map<qint64, stock::ProductHistory> walks =
        stock::productHistories(tr, numbers, start, end, p);
    for (stock::ProductStock& s : out) {
        if (const auto it = walks.find(s.pr_no); it != walks.end()) {
            const stock::ProductHistory& h = it->second;
            s.end = h.end();
            for (const stock::Step& st : h.steps) {
                const stock::Movement& m = st.movement;
                if (m.date < start) continue;
                switch (m.kind.unicode()) {
                    case u'A':
                        s.period.mc += m.qty;
                        break;
                    case u'B':
                        s.period.mi += m.qty;
                        break;
                    case u'C':
                        s.period.bc += m.qty;
                        break;
                    case u'D':
                        s.period.bi += m.qty;
                        break;
                    case u'Z':
                        s.period.jj += m.qty;
                        break;
                }
            }
        }
        if (step) step();
    }
    return out;
}

}  // namespace

std::vector<OrderRow> expectedOrderRows(db::Transaction& tr, const QString& start,
                                        const QString& end, const stock::Parameters& p,
                                        int filterItem, int decimals,
                                        const std::function<void()>& step) {
    std::vector<OrderRow> rows;
    // A period that ends before it starts holds no stock to order for.
    if (start > end) return rows;
    std::vector<stock::ProductStock> stocks;
    const QString lookBack = stock::lookBackDate(start, end, p.anchor);
    if (!lookBack.isEmpty() && lookBack != start) {
        stocks = shortPeriodStocks(tr, start, end, p, step);
    } else {
        // Every code, from the first to the last the products hold; a bound outside them might
        // not pass the file's character set.
        const std::optional<db::Row> range = db::firstRow(
            tr, QStringLiteral("select min(pr_code), max(pr_code), count(*) from product "
                               "where pr_inout = 'I'"));
        if (!range || range->field(2).asInt64() == 0) return rows;
        stocks = stock::rangeStocks(tr, range->field(0).asString(), range->field(1).asString(),
                                    start, end, p, step);
    }
    for (stock::ProductStock& s : stocks) {
        if (!books::passesStockFilter(filterItem, s.end.qty, decimals)) continue;
        OrderRow r;
        r.order = expectedOrder(s.end.qty, s.end.cost, s.pr_safesu, s.period.mc);
        r.product = std::move(s);
        rows.push_back(std::move(r));
    }
    return rows;
}

void orderRows(std::vector<OrderRow>& rows, const QString& orderby) {
    const auto by = [&](auto key) {
        std::stable_sort(rows.begin(), rows.end(), [&](const OrderRow& a, const OrderRow& b) {
            return key(a.product) < key(b.product);
        });
    };
    if (orderby == u"코드순")
        by([](const stock::ProductStock& s) { return s.pr_code; });
    else if (orderby == u"제품순")
        by([](const stock::ProductStock& s) { return std::pair(s.pr_pummyung, s.pr_gukuk); });
    else
        by([](const stock::ProductStock& s) { return s.pr_no; });
}

bool salesProfitPeriodAllowed(const QString& start, const QString& end, stock::Basis basis) {
    if (basis != stock::Basis::MovingAverage) return true;
    const QDate s = QDate::fromString(start, kDateFormat);
    const QDate e = QDate::fromString(end, kDateFormat);
    if (!s.isValid() || !e.isValid()) return false;
    return s.daysTo(e) <= 31;
}

QString salesProfitPeriodMessage() {
    return QStringLiteral(
        "조회 할 매출 원가를 [이동평균법]으로 설정했을 경우 최대 조회 가능한 기간은 1개월 이내 "
        "입니다.\n조회 할 매출 원가를 변경하거나 조회 기간을 1개월 이내로 설정해 주십시오.");
}

LineProfit lineProfit(money::Decimal3 qty, money::Won sales, double unitCost,
                      const stock::Parameters& p) {
    LineProfit l;
    const double used = stock::usedCost(stock::State{0, unitCost}, p);
    l.cost = money::roundedProduct(money::Decimal3::fromDouble(used), qty);
    l.profit = sales - l.cost;
    if (sales.value() != 0 && l.profit.value() != 0)
        l.rate = double(l.profit.value()) / double(sales.value()) * 100;
    return l;
}

double totalRate(double profit, double sales) {
    if (profit == 0) return 0;
    if (sales == 0) return -100;
    return profit / sales * 100;
}

void setProfitRates(ui::GridData& d, RateItems footer, RateItems group) {
    d.setFooterValue(footer.rate,
                     totalRate(d.footerValue(footer.profit), d.footerValue(footer.sales)));
    const std::vector<ui::GroupNode>& nodes = d.groupNodes();
    for (int n = 0; n < int(nodes.size()); ++n) {
        const std::vector<double>& v = nodes[size_t(n)].summaries;
        if (v.empty()) continue;  // a grouping without the group summaries
        d.setGroupSummaryValue(n, group.rate,
                               totalRate(v[size_t(group.profit)], v[size_t(group.sales)]));
    }
}

namespace {

// The fields of a sales line that only its row in a window shows: its kind, unit price,
// customer and employee, and the texts it keeps of its customer, employee and product. The kind
// comes as the stored byte, which spares the engine converting it ("A" or "D" by the condition).
const QString kShownFields = QStringLiteral(
    "cast(m1.ch_gbcode_first as char(1) character set octets) as ch_gbcode_first, "
    "m1.ch_saledan, m1.ch_cu_no, m1.ch_da_no,\n"
    "       m1.ch_cucode, m1.ch_cunick, m1.ch_dacode, m1.ch_daname, m1.ch_pr_code, "
    "m1.ch_pr_pummyung, m1.ch_pr_gukuk, m1.ch_pr_danwi");

QChar kindOf(const QString& text);

void takeShown(const db::Row& r, SalesLine& l) {
    l.kind = kindOf(r.text("ch_gbcode_first"));
    l.unitPrice = r.number("ch_saledan");
    l.cu_no = r.integer("ch_cu_no");
    l.da_no = r.integer("ch_da_no");
    l.cu_code = r.text("ch_cucode");
    l.cu_nick = r.text("ch_cunick");
    l.da_code = r.text("ch_dacode");
    l.da_name = r.text("ch_daname");
    l.pr_code = r.text("ch_pr_code");
    l.pr_pummyung = r.text("ch_pr_pummyung");
    l.pr_gukuk = r.text("ch_pr_gukuk");
    l.pr_danwi = r.text("ch_pr_danwi");
}

// A line as a later reading tells it from the others: its number with the keys it was read
// with, so that two lines of one number (the number is no constraint) keep their own fields.
struct LineKey {
    qint64 ch_no, ch_dno, pr_no;
    bool operator==(const LineKey&) const = default;
};
struct LineKeyHash {
    size_t operator()(const LineKey& k) const {
        size_t h = std::hash<qint64>()(k.ch_no);
        for (qint64 v : {k.ch_dno, k.pr_no}) h = h * 1000003u ^ std::hash<qint64>()(v);
        return h;
    }
};
LineKey keyOf(const SalesLine& l) {
    return {l.ch_no, l.ch_dno, l.pr_no};
}
LineKey keyOf(const db::Row& r) {
    return {r.integer("ch_no"), r.integer("ch_dno"), r.integer("ch_pr_no")};
}

// The kind of a line as read ("A" or "D"; none for another text).
QChar kindOf(const QString& text) {
    const QString kind = text.trimmed();
    return kind.isEmpty() ? QChar() : kind.at(0);
}

// The conditions of the period's sale and return-in lines within a share of its dates, the bounds
// as stock::dateBound gives them and the kinds as texts of the file's code page: as texts of the
// connection's, the line's kind would be converted for every comparison of every line. A share
// within the period (as the shares are cut) needs no condition of the period besides its own.
QString periodCondition(const stock::DateShare& share, const QString& start, const QString& end,
                        db::Params& binds) {
    QString period;
    if (share.from < start || share.to > end) {
        period = QStringLiteral("(m1.ch_date between %1 and %2) and ")
                     .arg(stock::dateBound(QStringLiteral("startdate"), start),
                          stock::dateBound(QStringLiteral("enddate"), end));
        binds.append(periodBinds(start, end));
    }
    return period + share.condition(QStringLiteral("m1.ch_date")) +
           QStringLiteral("\n  and (m1.ch_gbcode_first in (_ksc_5601 'A', _ksc_5601 'D'))");
}

// The period's sale and return-in lines as `select` ("select ... from maechul m1\n") reads them,
// in shares of its dates (side by side where sideBySide), each share's rows made into its lines
// by `make` on its own reader.
std::vector<std::vector<SalesLine>> linesInShares(
    db::Transaction& tr, const QString& start, const QString& end, bool sideBySide,
    const QString& select,
    const std::function<void(const db::Rows&, std::vector<SalesLine>&)>& make) {
    const std::vector<stock::DateShare> shares =
        stock::dateShares(start, end, sideBySide ? kLineReaders : 1);
    std::vector<std::vector<SalesLine>> parts(shares.size());
    datafile::readInParts(tr, int(shares.size()), sideBySide, [&](db::Transaction& t, int k) {
        std::vector<SalesLine>& part = parts[size_t(k)];
        part.clear();
        const stock::DateShare& share = shares[size_t(k)];
        db::Params binds = share.binds();
        const QString condition = periodCondition(share, start, end, binds);
        make(db::rows(t, select + QStringLiteral("where ") + condition, binds), part);
    });
    return parts;
}

// The lines asked for at a time by their numbers, inside the engine's limit of an "in" list.
constexpr size_t kNumbersAtATime = 1000;

// Gives `take` every row `select` ("select ... from maechul m1\n") reads of the lines numbered in
// `numbers`, asked for kNumbersAtATime at a time. The numbers are the lines' own, not typed text:
// written into the statement.
void forLinesNumbered(db::Transaction& tr, const QString& select, std::vector<qint64> numbers,
                      const std::function<void(const db::Row&)>& take) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (size_t k = 0; k < numbers.size(); k += kNumbersAtATime) {
        QStringList list;
        for (size_t n = k; n < std::min(numbers.size(), k + kNumbersAtATime); ++n)
            list << QString::number(numbers[n]);
        for (const db::Row& r :
             db::rows(tr, select + QStringLiteral("where m1.ch_no in (%1)").arg(list.join(u','))))
            take(r);
    }
}

// Reads the date texts of the lines at `which` by their numbers, as the engine converts them.
void readDates(db::Transaction& tr, std::vector<SalesLine>& lines,
               const std::vector<size_t>& which) {
    std::unordered_map<LineKey, std::vector<size_t>, LineKeyHash> wanted;
    std::vector<qint64> numbers;
    for (size_t i : which) {
        wanted[keyOf(lines[i])].push_back(i);
        numbers.push_back(lines[i].ch_no);
    }
    forLinesNumbered(tr,
                     QStringLiteral("select m1.ch_no, m1.ch_dno, m1.ch_cu_no, m1.ch_da_no, "
                                    "m1.ch_pr_no, m1.ch_date from maechul m1\n"),
                     std::move(numbers), [&](const db::Row& r) {
                         if (const auto it = wanted.find(keyOf(r)); it != wanted.end())
                             for (size_t i : it->second) lines[i].date = r.text("ch_date");
                     });
}

// Above this many lines their shown fields come from the period read again.
constexpr size_t kLinesByDays = 5000;

}  // namespace

std::vector<SalesLine> salesLines(db::Transaction& tr, const QString& start, const QString& end,
                                  const stock::Parameters& p, stock::ReadPath path,
                                  LineDetail details) {
    std::vector<SalesLine> lines;
    // The products with their present group and registered price, read whole and joined to the
    // lines here: joined in the statement, each of a year's hundred thousand lines would look its
    // product and group up again.
    struct Product {
        double inprice = 0;
        qint64 pb_no = 0;
        QString pb_code, pb_name;
    };
    std::unordered_map<qint64, Product> products;
    for (const db::Row& r :
         db::rows(tr, QStringLiteral("select p.pr_no, p.pr_inprice, pb.pb_no, pb.pb_code, "
                                     "pb.pb_name\n"
                                     "from product p left outer join pr_bunryu pb on (p.pr_pb_no "
                                     "= pb.pb_no)")))
        products[r.integer("pr_no")] = {r.number("pr_inprice"), r.integer("pb_no"),
                                        r.text("pb_code"), r.text("pb_name")};
    // The engine's handing over of the lines is most of the time, so on a large local file the
    // period is read in shares of its dates side by side, each share taken apart on its reader.
    const bool sideBySide = path == stock::ReadPath::ParallelScan ||
                            (path != stock::ReadPath::Scan && stock::readsSideBySide(tr));
    // In date and deal order, sorted here: the engine would sort every field of every line.
    const auto lineBefore = [](const SalesLine& a, const SalesLine& b) {
        if (a.date != b.date) return a.date < b.date;
        if (a.ch_dno != b.ch_dno) return a.ch_dno < b.ch_dno;
        return a.ch_no < b.ch_no;
    };
    const QString select =
        QStringLiteral(
            "select m1.ch_no, m1.ch_dno, cast(m1.ch_date as varchar(20) character set octets) "
            "as ch_date,\n"
            "       m1.ch_salesu, m1.ch_salesum, m1.ch_pr_no%1\n"
            "from maechul m1\n")
            .arg(details == LineDetail::All ? QStringLiteral(",\n       ") + kShownFields
                                            : QString());
    const auto make = [&](const db::Rows& rows, std::vector<SalesLine>& part) {
        part.reserve(size_t(rows.size()));
        for (const db::Row& r : rows) {
            SalesLine l;
            l.ch_no = r.integer("ch_no");
            l.ch_dno = r.integer("ch_dno");
            l.date = r.text("ch_date");
            // Blank-padded as a CHAR column comes: without its padding, as the engine gives it.
            while (l.date.endsWith(u' ')) l.date.chop(1);
            l.qty = r.number("ch_salesu");
            l.amount = r.number("ch_salesum");
            l.pr_no = r.integer("ch_pr_no");
            if (details == LineDetail::All) takeShown(r, l);
            const auto product = products.find(l.pr_no);
            // A line without its product row has no cost to walk: the lines recorded without a
            // product are no stock of it.
            l.productFound = product != products.end();
            if (l.productFound) {
                l.pb_no = product->second.pb_no;
                l.pb_code = product->second.pb_code;
                l.pb_name = product->second.pb_name;
                if (p.basis == stock::Basis::RegisteredPrice) {
                    const double price = product->second.inprice;
                    l.unitCost = p.absoluteValues ? std::fabs(price) : price;
                }
            }
            part.push_back(std::move(l));
        }
        // Sorted by the part's reader, side by side with the others.
        std::sort(part.begin(), part.end(), lineBefore);
    };
    std::vector<std::vector<SalesLine>> parts =
        linesInShares(tr, start, end, sideBySide, select, make);
    size_t total = 0;
    for (const auto& part : parts) total += part.size();
    lines.reserve(total);
    for (auto& part : parts)
        lines.insert(lines.end(), std::make_move_iterator(part.begin()),
                     std::make_move_iterator(part.end()));
    // The dates come as the stored bytes, which spare the engine converting every one and are
    // the text itself where they are ASCII, as dates are; the rare other text is read again as
    // the engine converts it, and takes its place in the order below.
    std::vector<size_t> otherDates;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!text::isAscii(lines[i].date)) otherDates.push_back(i);
    if (!otherDates.empty()) readDates(tr, lines, otherDates);
    // Every line of a product shares the look-back date of the period, so one walk to the
    // period's end holds the state after the last movement of each line's date; the walks of all
    // the lines' products are read together.
    if (p.basis == stock::Basis::MovingAverage) {
        std::vector<qint64> wanted;
        for (const SalesLine& l : lines)
            if (l.productFound) wanted.push_back(l.pr_no);
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        const std::unordered_map<qint64, stock::ProductHistory> walks = stock::productHistories(
            tr, wanted, start, end, p,
            sideBySide ? stock::ReadPath::ParallelScan : stock::ReadPath::Scan);
        for (SalesLine& l : lines)
            if (l.productFound)
                if (const auto it = walks.find(l.pr_no); it != walks.end())
                    l.unitCost = it->second.at(l.date).cost;
    }
    // Each part came sorted and the parts follow one another in date order; the whole is sorted
    // again only where a date text ordered otherwise here than in the statement.
    if (!std::is_sorted(lines.begin(), lines.end(), lineBefore))
        std::sort(lines.begin(), lines.end(), lineBefore);
    return lines;
}

void readLineDetails(db::Transaction& tr, const QString& start, const QString& end,
                     std::vector<SalesLine>& lines, size_t from, size_t to, DetailPath path) {
    to = std::min(to, lines.size());
    if (from >= to) return;
    std::unordered_map<LineKey, size_t, LineKeyHash> wanted;  // the first line of each key
    std::vector<size_t> same(to - from, size_t(-1));          // a later line of the same key
    for (size_t i = to; i-- > from;) {
        const auto [it, added] = wanted.try_emplace(keyOf(lines[i]), i);
        if (!added) {
            same[i - from] = it->second;
            it->second = i;
        }
    }
    std::vector<char> taken(to - from, 0);
    // A line as read with its shown fields, given to every line of its key.
    const auto take = [&](const SalesLine& found) {
        const auto it = wanted.find(keyOf(found));
        if (it == wanted.end()) return;
        for (size_t i = it->second; i != size_t(-1); i = same[i - from]) {
            taken[i - from] = 1;
            SalesLine& l = lines[i];
            l.kind = found.kind;
            l.unitPrice = found.unitPrice;
            l.cu_no = found.cu_no;
            l.da_no = found.da_no;
            l.cu_code = found.cu_code;
            l.cu_nick = found.cu_nick;
            l.da_code = found.da_code;
            l.da_name = found.da_name;
            l.pr_code = found.pr_code;
            l.pr_pummyung = found.pr_pummyung;
            l.pr_gukuk = found.pr_gukuk;
            l.pr_danwi = found.pr_danwi;
        }
    };
    const auto read = [](const db::Row& r) {
        SalesLine l;
        l.ch_no = r.integer("ch_no");
        l.ch_dno = r.integer("ch_dno");
        l.pr_no = r.integer("ch_pr_no");
        takeShown(r, l);
        return l;
    };
    const QString select = QStringLiteral("select m1.ch_no, m1.ch_dno, m1.ch_pr_no, ") +
                           kShownFields + QStringLiteral("\nfrom maechul m1\n");
    const bool byPeriod =
        path == DetailPath::ByPeriod || (path == DetailPath::Auto && to - from > kLinesByDays);
    if (!byPeriod) {
        // A page's lines lie on a few days: the lines of those days, read by the date index,
        // hold them, but for a line of a date text that is no date or one since deleted, which
        // is looked for by its number.
        QString first = lines[from].date, last = first;
        for (size_t i = from; i < to; ++i) {
            first = std::min(first, lines[i].date);
            last = std::max(last, lines[i].date);
        }
        if (text::isAscii(first) && text::isAscii(last)) {
            stock::DateShare days{first, last, true};
            db::Params binds = days.binds();
            const QString condition = periodCondition(days, first, last, binds);
            for (const db::Row& r :
                 db::rows(tr, select + QStringLiteral("where ") + condition, binds))
                take(read(r));
        }
        std::vector<qint64> numbers;
        for (const auto& [key, i] : wanted)
            if (!taken[i - from]) numbers.push_back(key.ch_no);
        forLinesNumbered(tr, select, std::move(numbers), [&](const db::Row& r) { take(read(r)); });
        return;
    }
    // Many lines: the period's lines read again in shares of its dates side by side, as
    // salesLines reads them, and matched here.
    const std::vector<std::vector<SalesLine>> parts =
        linesInShares(tr, start, end, stock::readsSideBySide(tr), select,
                      [&](const db::Rows& rows, std::vector<SalesLine>& part) {
                          part.reserve(size_t(rows.size()));
                          for (const db::Row& r : rows) part.push_back(read(r));
                      });
    for (const auto& part : parts)
        for (const SalesLine& found : part) take(found);
}

}  // namespace reports
