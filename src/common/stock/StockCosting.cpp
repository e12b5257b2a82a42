#include "common/stock/StockCosting.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_set>

#include "common/balance/BalanceRules.h"
#include "common/data/Catalog.h"
#include "common/data/SideBySide.h"
#include "common/stock/ProductHead.h"
#include "common/stock/StockSums.h"
#include "common/stock/WalkStates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/text/CodePage.h"

namespace stock {

using namespace sums;
using namespace walkstates;

Qty toQty(double quantity) {
    return std::llround(quantity * 1000);
}

double toDouble(Qty q) {
    return double(q) / 1000;
}

QString lookBackDate(const QString& start, const QString& end, Anchor anchor) {
    const QDate s = QDate::fromString(start, kDateFormat);
    const QDate e = QDate::fromString(end, kDateFormat);
    if (!s.isValid() || !e.isValid()) return {};
    if (s.daysTo(e) >= 365) return start;
    return (anchor == Anchor::StartDate ? s : e).addDays(-365).toString(kDateFormat);
}

int dayOrder(QChar kind) {
    switch (kind.unicode()) {
        case u'B':
            return 1;
        case u'D':
            return 2;
        case u'A':
            return 3;
        case u'C':
            return 4;
        case u'Z':
            return 5;
        default:
            return 0;
    }
}

double State::value() const {
    if (qty == 0 || cost == 0) return 0;
    return quantity() * cost;
}

State openingState(const Opening& o, const Parameters& p) {
    State s;
    const Qty su = toQty(o.pr_su);
    const auto moved = [](QChar kind, Qty q) {
        return balance::sign(balance::Value::Stock, kind) * q;
    };
    s.qty = su + moved(u'B', o.before_misu) + moved(u'D', o.before_bisu) +
            moved(u'A', o.before_mcsu) + moved(u'C', o.before_bcsu) + o.before_jjsu;
    if (p.basis == Basis::RegisteredPrice) {
        s.cost = p.absoluteValues ? std::fabs(o.pr_inprice) : o.pr_inprice;
        return s;
    }
    const double v0 = o.before_misum + o.pr_baseprice * o.pr_su;
    const double w0 = toDouble(su + o.before_misu);
    if (v0 != 0 && w0 != 0) s.cost = p.absoluteValues ? std::fabs(v0 / w0) : v0 / w0;
    return s;
}

void apply(State& s, QChar kind, Qty q, double unitPrice, double amount, const Parameters& p) {
    if (kind == u'B' && p.basis == Basis::MovingAverage) {
        const double before = s.cost * s.quantity();
        s.qty += q;
        s.cost = s.qty > 0 ? std::fabs((amount + before) / s.quantity()) : unitPrice;
        return;
    }
    // An adjustment adds its signed quantity; goods lines move the stock by the balance rules.
    s.qty += kind == u'Z' ? q : balance::sign(balance::Value::Stock, kind) * q;
}

double usedCost(const State& s, const Parameters& p) {
    if (p.costRounding == CostRounding::HalfUpToWhole) return std::trunc(s.cost + 0.5);
    if (p.costRounding == CostRounding::HalfAwayFromZero) return std::round(s.cost);
    return s.cost;
}

State ProductHistory::at(const QString& date) const {
    // The steps come in date order: the last one of the date is found by halving.
    const auto after =
        std::upper_bound(steps.begin(), steps.end(), date,
                         [](const QString& d, const Step& step) { return d < step.movement.date; });
    return after == steps.begin() ? start : std::prev(after)->after;
}

ProductHistory productHistory(db::Transaction& tr, qint64 prNo, const QString& start,
                              const QString& end, const Parameters& p) {
    ProductHistory h;
    const QString from = walkStart(start, end, p);
    db::Params binds = dateBinds(from, start, end);
    binds.append({QStringLiteral("prno"), prNo});
    if (const auto row =
            db::firstRow(tr,
                         QStringLiteral("select pr_su, pr_baseprice, pr_inprice from product "
                                        "where pr_no = :prno"),
                         {{QStringLiteral("prno"), prNo}})) {
        h.found = true;
        h.opening.pr_su = row->number("pr_su");
        h.opening.pr_baseprice = row->number("pr_baseprice");
        h.opening.pr_inprice = row->number("pr_inprice");
    }
    Sums sums;
    for (const db::Row& r : db::rows(
             tr,
             lineSumsSql(QStringLiteral("from maechul m"), QStringLiteral("(m.ch_pr_no = :prno)")),
             binds))
        readLineSums(r, sums);
    for (const db::Row& r : db::rows(tr,
                                     editSumsSql(QStringLiteral("from product_edit pe"),
                                                 QStringLiteral("(pe.pe_pr_no = :prno)")),
                                     binds))
        readEditSums(r, sums);
    addMonthSums(
        tr,
        [](const QString& table, const QString& number) {
            return QStringLiteral("from %1 where (%2 = :prno)").arg(table, number);
        },
        {{QStringLiteral("prno"), prNo}}, from, [&](qint64) { return &sums.opening; });
    sums.opening.pr_su = h.opening.pr_su;
    sums.opening.pr_baseprice = h.opening.pr_baseprice;
    sums.opening.pr_inprice = h.opening.pr_inprice;
    h.opening = sums.opening;
    h.start = openingState(h.opening, p);

    const QString q = qtySql(QStringLiteral("ch_salesu"));
    const QString qe = qtySql(QStringLiteral("pe_su"));
    const QString sql =
        QStringLiteral(
            "select *\n"
            "from (\n"
            "      select ch_no as row_key, ch_date, ch_gbcode_first, ch_cu_no, ch_cucode, "
            "ch_cunick, ch_da_no, ch_dacode, ch_daname,\n"
            "      case when (ch_gbcode_first = 'B') then 1 when (ch_gbcode_first = 'D') then 2 "
            "when (ch_gbcode_first = 'A') then 3 when (ch_gbcode_first = 'C') then 4 end as "
            "b_order,\n"
            "      %1 as qty, ch_saledan, ch_salesum from maechul\n"
            "      where (ch_pr_no = :prno) and (ch_date between :walkstart and :enddate)\n"
            "        and (ch_gbcode_first in ('A', 'B', 'C', 'D'))\n"
            "      UNION ALL\n"
            "      select pe_no, pe_date, 'Z', 0, '-', '-', 0, '-', '-',\n"
            "      5,\n"
            "      %2, 0, 0 from product_edit\n"
            "      where (pe_pr_no = :prno) and (pe_date between :walkstart and :enddate)\n"
            "     ) as inline\n"
            "order by ch_date, b_order, row_key")
            .arg(q, qe);
    db::Params walkBinds = {{QStringLiteral("prno"), prNo},
                            {QStringLiteral("walkstart"), from},
                            {QStringLiteral("enddate"), end}};
    State s = h.start;
    for (const db::Row& r : db::rows(tr, sql, walkBinds)) {
        Step step;
        Movement& m = step.movement;
        m.date = r.text("ch_date");
        const QString k = r.text("ch_gbcode_first").trimmed();
        m.kind = k.isEmpty() ? QChar() : k.at(0);
        m.key = r.integer("row_key");
        m.qty = r.integer("qty");
        m.unitPrice = r.number("ch_saledan");
        m.amount = r.number("ch_salesum");
        m.cu_no = r.integer("ch_cu_no");
        m.cu_code = r.text("ch_cucode");
        m.cu_nick = r.text("ch_cunick");
        m.da_no = r.integer("ch_da_no");
        m.da_code = r.text("ch_dacode");
        m.da_name = r.text("ch_daname");
        apply(s, m.kind, m.qty, m.unitPrice, m.amount, p);
        step.after = s;
        h.steps.push_back(std::move(step));
    }
    return h;
}

namespace {

// A movement of the range pass: every purchase one by one, since each re-averages the cost; the
// other movements only move the quantity, after the day's purchases, so they may come summed.
struct Move {
    int product;
    int date;   // dayKey()
    int order;  // 1 purchase, 2 the rest of the day
    qint64 key;
    Qty qty;
    double unitPrice, amount;
    // The kind and the quantity as stored, for the walk's sums by kind; no kind where the
    // movements of a day come summed over their kinds.
    QChar kind = QChar();
    Qty stored = 0;
};

// "yyyy-mm-dd" as the number yyyymmdd, which orders as the text does; a date text of another
// form (none is written) sorts before every date.
int dayKey(const QString& date) {
    if (date.size() != 10 || date[4] != u'-' || date[7] != u'-') return -1;
    int key = 0;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const int d = date[i].unicode() - u'0';
        if (d < 0 || d > 9) return -1;
        key = key * 10 + d;
    }
    return key;
}

// Whether a date text has the month the monthly sums file it under ("yyyy-mm-", as month_of
// reads it). A row without one belongs to no month and so to no opening: the indexed path reads
// the whole months from those sums, and the scan must count as they do.
bool hasMonth(const QString& date) {
    if (date.size() < 8 || date[4] != u'-' || date[7] != u'-') return false;
    for (int i : {0, 1, 2, 3, 5, 6})
        if (date[i] < u'0' || date[i] > u'9') return false;
    return true;
}

// The movements of the range pass. A movement that only moves the quantity is added to the
// product's last one when that is of the same day and kind of its own: the sum in thousandths is
// exact, and the list stays near the number of purchases and product days.
class Moves : public std::vector<Move> {
  public:
    explicit Moves(size_t products) : last_(products, -1) {}
    void add(const Move& m) {
        int& last = last_[size_t(m.product)];
        if (m.order == 2 && last >= 0) {
            Move& l = (*this)[size_t(last)];
            if (l.order == 2 && l.date == m.date && l.kind == m.kind) {
                l.qty += m.qty;
                l.stored += m.stored;
                return;
            }
        }
        last = int(size());
        push_back(m);
    }

  private:
    std::vector<int> last_;
};

// The walk's order: by product, day, purchases before the rest, and by row key. Movements that
// tie are summed quantities of one day, which add up exactly in any order.
bool walkOrder(const Move& a, const Move& b) {
    if (a.product != b.product) return a.product < b.product;
    if (a.date != b.date) return a.date < b.date;
    if (a.order != b.order) return a.order < b.order;
    return a.key < b.key;
}

void sortMoves(std::vector<Move>& moves) {
    std::sort(moves.begin(), moves.end(), walkOrder);
}

// Walks movements sorted by sortMoves. Where `recorder` is given, the walks of the products
// `recordable` marks start at their first movements, and their month-end states are taken.
void walkMoves(const std::vector<Move>& moves, std::vector<State>& states, const Parameters& p,
               WalkRecorder* recorder = nullptr, const std::vector<qint64>& numbers = {},
               std::vector<char> recordable = {}) {
    int current = -1;
    const auto recording = [&](int i) { return recorder && recordable[size_t(i)]; };
    const auto endWalk = [&] {
        if (current >= 0 && recording(current)) {
            recorder->end();
            recordable[size_t(current)] = 0;  // done
        }
    };
    for (const Move& m : moves) {
        State& s = states[m.product];
        if (m.product != current) {
            endWalk();
            current = m.product;
            if (recording(current)) {
                WalkPoint at;
                at.state = s;
                recorder->begin(numbers[size_t(current)], 0, at);
            }
        }
        const bool rec = recording(current);
        if (rec) recorder->before(m.date);
        if (m.order == 1)
            apply(s, u'B', m.qty, m.unitPrice, m.amount, p);
        else
            s.qty += m.qty;
        if (rec) recorder->after(s, m.order == 1 ? QChar(u'B') : m.kind, m.stored);
    }
    endWalk();
    if (!recorder) return;
    // The walks without a movement: the opening as it stands.
    for (size_t i = 0; i < recordable.size(); ++i)
        if (recordable[i]) {
            WalkPoint at;
            at.state = states[i];
            recorder->begin(numbers[i], 0, at);
            recorder->end();
        }
}

// Up to this many products the range reads each product's rows through the product's index;
// beyond it one pass over the tables in their stored order is cheaper than that many index
// walks, whose rows lie all over the file.
constexpr size_t kIndexedProducts = 200;

// The pass over a local file of this many lines or more is split by line number over kReaders
// attachments that read side by side, each through the line number's index the rows of its share
// of the numbers, which lie together in the file as they were written. Handing over and taking
// apart the rows is where the pass spends its time, and it hands over every line up to the end
// date whatever the products. A smaller file reads in a fraction of a second on one attachment,
// less than making the others would take. (A split by product would make every reader go over
// every page of the table, and the engine's one page cache then makes them wait on each other:
// slower than the single pass.) A file behind a server reads on the one attachment: the
// server's processors serve every user of the shop, and one window should not take four of
// them. Nor does a computer of one processor split.
constexpr qint64 kParallelLines = 100000;
constexpr int kReaders = 4;

// The walks of many products read their openings and movements in this many parts side by side:
// three, and five on a computer of eight processors or more. With the openings read from the
// yearly sums a part is mostly its share of the movements, and five parts measured faster than
// three there even while other programs kept the processors busy.
int historyReaders() {
    return std::thread::hardware_concurrency() >= 8 ? 5 : 3;
}

// The first line number in the file and the last one given out, which span about as many numbers
// as there are lines.
std::pair<qint64, qint64> lineNumbers(db::Transaction& tr) {
    const db::Row bounds =
        *db::firstRow(tr, QStringLiteral("select (select min(ch_no) from maechul), "
                                         "gen_id(ge_maechul, 0) from rdb$database"));
    return {bounds.field(0).asInt64(), bounds.field(1).asInt64()};
}

}  // namespace

QString dateBound(const QString& name, const QString& value) {
    // Compared with a bound in the connection's character set, every row's date would be
    // converted first. Against ASCII bounds the texts order alike in both.
    return value.size() <= 30 && text::isAscii(value)
               ? QStringLiteral("cast(:%1 as varchar(30) character set ksc_5601)").arg(name)
               : QStringLiteral(":") + name;
}

QString DateShare::condition(const QString& column) const {
    return QStringLiteral("(%1 >= %2) and (%1 %3 %4)")
        .arg(column, dateBound(QStringLiteral("sharefrom"), from),
             last ? QStringLiteral("<=") : QStringLiteral("<"),
             dateBound(QStringLiteral("shareto"), to));
}

db::Params DateShare::binds() const {
    return {{QStringLiteral("sharefrom"), from}, {QStringLiteral("shareto"), to}};
}

std::vector<DateShare> dateShares(const QString& start, const QString& end, int count) {
    const QDate s = QDate::fromString(start, kDateFormat);
    const QDate e = QDate::fromString(end, kDateFormat);
    if (count <= 1 || !s.isValid() || !e.isValid() || s >= e) return {{start, end, true}};
    // The cuts are dates, the conditions compare texts: the shares follow one another in text
    // order, so that every text from the start to the end falls in exactly one of them.
    std::vector<DateShare> shares;
    const qint64 days = s.daysTo(e);
    QString from = start;
    for (int k = 1; k < count; ++k) {
        const QString cut = s.addDays(days * k / count).toString(kDateFormat);
        shares.push_back({from, cut, false});
        from = cut;
    }
    shares.push_back({from, end, true});
    return shares;
}

bool readsSideBySide(db::Transaction& tr) {
    if (!datafile::canReadSideBySide(tr)) return false;
    const auto [first, last] = lineNumbers(tr);
    return last - first + 1 >= kParallelLines;
}

std::vector<ProductStock> rangeStocks(db::Transaction& tr, const QString& startCode,
                                      const QString& endCode, const QString& start,
                                      const QString& end, const Parameters& p,
                                      const std::function<void()>& step, ReadPath path) {
    std::vector<ProductStock> out;
    const QString from = walkStart(start, end, p);
    db::Params binds = dateBinds(from, start, end);
    binds.append({QStringLiteral("startcode"), startCode});
    binds.append({QStringLiteral("endcode"), endCode});
    const QString inRange =
        QStringLiteral("(p.pr_inout = 'I') and (p.pr_code between :startcode and :endcode)");
    const db::Params rangeBinds = {{QStringLiteral("startcode"), startCode},
                                   {QStringLiteral("endcode"), endCode}};

    // The walks from the products' first movements go on from the states the database keeps.
    KeptWalks kept;
    const int endMonth = walkMonth(end).month;
    if (p.basis == Basis::MovingAverage && p.absoluteValues && endMonth != 0 &&
        !walkMonth(start).first.isEmpty() && datafile::holdsTable(tr, "PRODUCT_WALK")) {
        kept.on = true;
        kept.keeper.defaultDatabase = tr.database();
        kept.keeper.params = db::Transaction::snapshotWriteParams();
        kept.keeper.startTransaction();
        kept.lastMonth = previousMonth(endMonth);
        // No month that a change of the present month could still reach; the database's clock
        // tells the present month to its triggers.
        const QString twoDaysAgo =
            db::scalar<QString>(kept.keeper,
                                QStringLiteral("select cast(current_date - 2 as char(10)) from "
                                               "rdb$database"))
                .value_or(QString());
        const int recent = walkMonth(twoDaysAgo.trimmed()).month;
        kept.keepMonth = recent ? std::min(kept.lastMonth, previousMonth(recent)) : 0;
    }

    const db::Rows products = db::rows(
        tr,
        QStringLiteral("select p.pr_no, p.pr_code, p.pr_pummyung, p.pr_gukuk, p.pr_danwi, "
                       "p.pr_su, p.pr_baseprice, p.pr_safesu, p.pr_inprice, pb.pb_no, "
                       "pb.pb_code, pb.pb_name\n"
                       "from product p left outer join pr_bunryu pb on (p.pr_pb_no = pb.pb_no)\n"
                       "where ") +
            inRange + QStringLiteral("\norder by p.pr_code"),
        {{QStringLiteral("startcode"), startCode}, {QStringLiteral("endcode"), endCode}});
    if (products.empty()) return out;

    QHash<qint64, int> indexOf;
    std::vector<Sums> sums(products.size());
    out.reserve(products.size());
    for (const db::Row& r : products) {
        ProductStock s = productHead(r);
        Opening& o = sums[r.index()].opening;
        o.pr_su = r.number("pr_su");
        o.pr_baseprice = r.number("pr_baseprice");
        o.pr_inprice = r.number("pr_inprice");
        indexOf.insert(s.pr_no, int(out.size()));
        out.push_back(std::move(s));
    }

    // The products resumed from a kept state: their first movement (as far as the state was
    // walked) on or after the start date, and the state's month not before the start date's.
    // The period then holds every movement up to the end date: the state's sums by kind plus the
    // movements after its month. Those are read by date for the products whose states reach the
    // latest month, by product for a few others; where many others lag, they are walked anew.
    std::unordered_map<qint64, KeptState> resumed;
    std::unordered_map<qint64, std::vector<ResumedMove>> resumedMoves;
    if (kept.on) {
        resumed =
            keptStates(tr, inRange, rangeBinds, kept.lastMonth, out.size() > kIndexedProducts);
        for (auto it = resumed.begin(); it != resumed.end();) {
            const KeptState& k = it->second;
            const bool fits = (k.first.isEmpty() || k.first >= start) &&
                              start <= firstDayOf(nextMonth(k.month)) &&
                              indexOf.contains(it->first);
            it = fits ? std::next(it) : resumed.erase(it);
        }
        int latest = 0;
        for (const auto& [no, k] : resumed) latest = std::max(latest, k.month);
        std::vector<qint64> lagging;
        for (const auto& [no, k] : resumed)
            if (k.month < latest) lagging.push_back(no);
        if (lagging.size() > kIndexedProducts)
            for (const qint64 no : lagging) resumed.erase(no);
        for (const auto& [no, k] : resumed) resumedMoves[no];
        if (!resumed.empty())
            readResumedMoves(tr, firstDayOf(nextMonth(latest)), end, 0,
                             [&](qint64 no) -> std::vector<ResumedMove>* {
                                 const auto it = resumed.find(no);
                                 return it == resumed.end() || it->second.month != latest
                                            ? nullptr
                                            : &resumedMoves[no];
                             });
        for (const auto& [no, k] : resumed)
            if (k.month < latest)
                readResumedMoves(tr, firstDayOf(nextMonth(k.month)), end, no,
                                 [&](qint64 n) -> std::vector<ResumedMove>* {
                                     return n == no ? &resumedMoves[no] : nullptr;
                                 });
    }
    const QHash<qint64, int> placeOf = indexOf;
    for (const auto& [no, k] : resumed) indexOf.remove(no);
    const bool others = !indexOf.isEmpty();

    std::optional<std::pair<qint64, qint64>> numbers;
    if (path == ReadPath::Auto) {
        if (size_t(indexOf.size()) <= kIndexedProducts) {
            path = ReadPath::Indexed;
        } else {
            path = ReadPath::Scan;
            if (datafile::canReadSideBySide(tr)) {
                numbers = lineNumbers(tr);
                if (numbers->second - numbers->first + 1 >= kParallelLines)
                    path = ReadPath::ParallelScan;
            }
        }
    }
    const bool walk = p.basis == Basis::MovingAverage;
    Moves moves(out.size());
    const QString q = qtySql(QStringLiteral("m.ch_salesu"));
    const QString qe = qtySql(QStringLiteral("pe.pe_su"));

    if (others && path == ReadPath::Indexed) {
        for (const db::Row& r : db::rows(tr,
                                         lineSumsSql(QStringLiteral("from product p join maechul m "
                                                                    "on (m.ch_pr_no = p.pr_no)"),
                                                     inRange),
                                         binds)) {
            const int i = indexOf.value(r.integer("ch_pr_no"), -1);
            if (i >= 0) readLineSums(r, sums[i]);
        }
        for (const db::Row& r :
             db::rows(tr,
                      editSumsSql(QStringLiteral("from product p join product_edit pe on "
                                                 "(pe.pe_pr_no = p.pr_no)"),
                                  inRange),
                      binds)) {
            const int i = indexOf.value(r.integer("pe_pr_no"), -1);
            if (i >= 0) readEditSums(r, sums[i]);
        }
        addMonthSums(
            tr,
            [&](const QString& table, const QString& number) {
                return QStringLiteral("from product p join %1 on (%2 = p.pr_no) where ")
                           .arg(table, number) +
                       inRange;
            },
            {{QStringLiteral("startcode"), startCode}, {QStringLiteral("endcode"), endCode}}, from,
            [&](qint64 no) -> Opening* {
                const int i = indexOf.value(no, -1);
                return i < 0 ? nullptr : &sums[i].opening;
            });
        if (walk) {
            const QString sql =
                QStringLiteral(
                    "select m.ch_pr_no as pr, m.ch_date as d, 1 as o, m.ch_no as k, %1 as q, "
                    "m.ch_saledan as dan, m.ch_salesum as amount\n"
                    "from product p join maechul m on (m.ch_pr_no = p.pr_no)\n"
                    "where %3 and (m.ch_gbcode_first = 'B') and (m.ch_date between :walkstart "
                    "and :enddate)\n"
                    "union all\n"
                    "select m.ch_pr_no, m.ch_date, 2, 0, sum(%4 * %1), 0, 0\n"
                    "from product p join maechul m on (m.ch_pr_no = p.pr_no)\n"
                    "where %3 and (m.ch_gbcode_first in ('A', 'C', 'D')) and (m.ch_date between "
                    ":walkstart and :enddate)\n"
                    "group by m.ch_pr_no, m.ch_date\n"
                    "union all\n"
                    "select pe.pe_pr_no, pe.pe_date, 2, 0, sum(%2), 0, 0\n"
                    "from product p join product_edit pe on (pe.pe_pr_no = p.pr_no)\n"
                    "where %3 and (pe.pe_date between :walkstart and :enddate)\n"
                    "group by pe.pe_pr_no, pe.pe_date")
                    .arg(q, qe, inRange,
                         balance::signSql(balance::Value::Stock,
                                          QStringLiteral("m.ch_gbcode_first")));
            const db::Rows rows = db::rows(tr, sql,
                                           {{QStringLiteral("walkstart"), from},
                                            {QStringLiteral("enddate"), end},
                                            {QStringLiteral("startcode"), startCode},
                                            {QStringLiteral("endcode"), endCode}});
            moves.reserve(rows.size());
            for (const db::Row& r : rows) {
                const int i = indexOf.value(r.field(0).asInt64(), -1);
                if (i < 0) continue;
                moves.add({i, dayKey(r.field(1).asString()), int(r.field(2).asInt64()),
                           r.field(3).asInt64(), r.field(4).asInt64(), r.field(5).asFloat(),
                           r.field(6).asFloat()});
            }
        }
    }
    // The lines read on `reader`, all or those numbered within `part`, counted into `counts` and
    // their movements added to `list`; the adjustments too where `edits` is set.
    using Part = std::optional<std::pair<qint64, qint64>>;
    const auto scan = [&](db::Transaction& reader, const Part& part, bool edits,
                          std::vector<Sums>& counts, Moves& list) {
        // One pass over every row up to the end date in stored order: the natural plan keeps the
        // date index out, which would read the rows in date order from all over the file. The sums
        // are whole thousandths and whole won, so adding them up here gives what the database's
        // sums give.
        // A reader of the split pass takes its lines through the line number's index alone; left to
        // itself the engine reads the whole table for a range given as parameters, or adds the date
        // index.
        db::Params scanBinds = {{QStringLiteral("enddate"), end}};
        QString where = QStringLiteral("m.ch_date <= :enddate\nplan (m natural)");
        if (part) {
            where = QStringLiteral(
                "m.ch_date <= :enddate and m.ch_no between :lo and :hi\n"
                "plan (m index (maechul_idx3))");
            scanBinds.append({QStringLiteral("lo"), part->first});
            scanBinds.append({QStringLiteral("hi"), part->second});
        }
        const db::Rows lines = db::rows(reader,
                                        QStringLiteral("select m.ch_pr_no, m.ch_gbcode_first, "
                                                       "m.ch_date, m.ch_no, %1, m.ch_saledan, "
                                                       "m.ch_salesum\n"
                                                       "from maechul m\n"
                                                       "where %2")
                                            .arg(q, where),
                                        scanBinds);
        if (walk) list.reserve(size_t(lines.size()) / 3);
        for (const db::Row& r : lines) {
            const int i = indexOf.value(r.field(0).asInt64(), -1);
            if (i < 0) continue;
            const QString kind = r.field(1).asString();
            if (kind.size() != 1) continue;
            const QChar k = kind[0];
            const int sign = balance::sign(balance::Value::Stock, k);
            if (sign == 0) continue;
            const QString date = r.field(2).asString();
            const int place = date < from ? 0 : date < start ? 1 : 2;
            const Qty qty = r.field(4).asInt64();
            Sums& sm = counts[i];
            if (place == 0) sm.early = true;
            if (place == 0 && !hasMonth(date)) continue;
            if (place == 0) {
                addToOpening(sm.opening, k, qty, r.field(6).asFloat());
                continue;
            }
            if (place == 2) {
                switch (k.unicode()) {
                    case u'A':
                        sm.period.mc += qty;
                        break;
                    case u'B':
                        sm.period.mi += qty;
                        break;
                    case u'C':
                        sm.period.bc += qty;
                        break;
                    default:
                        sm.period.bi += qty;
                        break;
                }
            }
            if (!walk) continue;
            if (k == u'B')
                list.add({i, dayKey(date), 1, r.field(3).asInt64(), qty, r.field(5).asFloat(),
                          r.field(6).asFloat(), k, qty});
            else
                list.add({i, dayKey(date), 2, 0, sign * qty, 0, 0, k, qty});
        }
        if (!edits) return;
        for (const db::Row& r : db::rows(reader,
                                         QStringLiteral("select pe.pe_pr_no, pe.pe_date, %1\n"
                                                        "from product_edit pe\n"
                                                        "where pe.pe_date <= :enddate\n"
                                                        "plan (pe natural)")
                                             .arg(qe),
                                         {{QStringLiteral("enddate"), end}})) {
            const int i = indexOf.value(r.field(0).asInt64(), -1);
            if (i < 0) continue;
            const QString date = r.field(1).asString();
            const int place = date < from ? 0 : date < start ? 1 : 2;
            const Qty qty = r.field(2).asInt64();
            if (place == 0) {
                counts[i].early = true;
                if (hasMonth(date)) counts[i].opening.before_jjsu += qty;
                continue;
            }
            if (place == 2) counts[i].period.jj += qty;
            if (walk) list.add({i, dayKey(date), 2, 0, qty, 0, 0, QChar(u'Z'), qty});
        }
    };
    bool sorted = false;
    if (others && path == ReadPath::ParallelScan) {
        // Shares of the line numbers from the first to the last one given out; the first and the
        // last share are open-ended, so that every line falls to one part whatever was written
        // since. A line number is an INTEGER. The first part also reads the adjustments, which
        // are few. A part that fails on its own attachment (an attachment lost) is read again
        // with the others on tr, from nothing; where the parts' statement fails there too (a file
        // without the line number's index) the single pass stands in, keeping nothing of theirs.
        if (!numbers) numbers = lineNumbers(tr);
        const auto [first, last] = *numbers;
        const qint64 n = kReaders;
        std::vector<std::unique_ptr<Moves>> partMoves(static_cast<size_t>(n));
        std::vector<std::vector<Sums>> partSums(static_cast<size_t>(n));
        try {
            datafile::readInParts(tr, int(n), true, [&](db::Transaction& t, int part) {
                const qint64 k = part;
                const qint64 lo = k == 0 ? std::numeric_limits<qint32>::min()
                                         : first + (last - first + 1) * k / n;
                const qint64 hi = k == n - 1 ? std::numeric_limits<qint32>::max()
                                             : first + (last - first + 1) * (k + 1) / n - 1;
                partMoves[size_t(k)] = std::make_unique<Moves>(out.size());
                partSums[size_t(k)] = std::vector<Sums>(out.size());
                scan(t, std::make_pair(lo, hi), k == 0, partSums[size_t(k)], *partMoves[size_t(k)]);
                sortMoves(*partMoves[size_t(k)]);
            });
            // The parts' sorted movements merged into the walk's order, their sums added up.
            size_t total = 0;
            for (const auto& m : partMoves) total += m->size();
            moves.reserve(total);
            for (size_t k = 0; k < partMoves.size(); ++k) {
                const auto middle =
                    moves.insert(moves.end(), partMoves[k]->begin(), partMoves[k]->end());
                std::inplace_merge(moves.begin(), middle, moves.end(), walkOrder);
                partMoves[k].reset();
                for (size_t i = 0; i < out.size(); ++i) addSums(sums[i], partSums[k][i]);
            }
            sorted = true;
        } catch (const db::DbError&) {
            path = ReadPath::Scan;
        }
    }
    if (others && path == ReadPath::Scan) scan(tr, std::nullopt, true, sums, moves);
    std::vector<State> states(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].period = sums[i].period;
        states[i] = openingState(sums[i].opening, p);
    }
    if (!walk) {
        // The quantity alone moves: the period's movements in any order give the same sum.
        const auto moved = [](QChar kind, Qty q) {
            return balance::sign(balance::Value::Stock, kind) * q;
        };
        for (size_t i = 0; i < out.size(); ++i) {
            const PeriodSums& m = out[i].period;
            states[i].qty += moved(u'B', m.mi) + moved(u'D', m.bi) + moved(u'A', m.mc) +
                             moved(u'C', m.bc) + m.jj;
        }
    } else {
        if (!sorted) sortMoves(moves);
        // The scans' walks that start at the products' first movements give states to keep.
        WalkRecorder recorder(kept.keepMonth);
        const bool record = kept.on && kept.keepMonth != 0 && path != ReadPath::Indexed;
        std::vector<qint64> prNos(out.size());
        std::vector<char> recordable(out.size(), 0);
        for (size_t i = 0; i < out.size(); ++i) {
            prNos[i] = out[i].pr_no;
            recordable[i] = record && indexOf.contains(out[i].pr_no) && !sums[i].early;
        }
        walkMoves(moves, states, p, record ? &recorder : nullptr, prNos, std::move(recordable));
        // The walks resumed from kept states.
        const auto walkOrder = [](const ResumedMove& a, const ResumedMove& b) {
            if (a.date != b.date) return a.date < b.date;
            if (a.order != b.order) return a.order < b.order;
            return a.key < b.key;
        };
        for (auto& [no, k] : resumed) {
            const int i = placeOf.value(no);
            std::vector<ResumedMove>& list = resumedMoves[no];
            std::sort(list.begin(), list.end(), walkOrder);
            WalkPoint at;
            at.first = k.first;
            at.state = k.state;
            at.sums = k.sums;
            recorder.begin(no, k.month, at);
            State s = k.state;
            PeriodSums sumsByKind = k.sums;
            for (const ResumedMove& m : list) {
                recorder.before(dayKey(m.date));
                apply(s, m.kind, m.qty, m.unitPrice, m.amount, p);
                recorder.after(s, m.kind, m.qty);
                addToPeriod(sumsByKind, m.kind, m.qty);
            }
            if (kept.keepMonth != 0) recorder.end();
            states[size_t(i)] = s;
            out[size_t(i)].period = sumsByKind;
        }
        if (kept.on) keepWalkPoints(kept.keeper, recorder.points);
    }
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].end = states[i];
        if (step) step();
    }
    return out;
}

std::unordered_map<qint64, ProductHistory> productHistories(db::Transaction& tr,
                                                            const std::vector<qint64>& prNos,
                                                            const QString& start,
                                                            const QString& end, const Parameters& p,
                                                            ReadPath path) {
    std::unordered_map<qint64, ProductHistory> out;
    if (prNos.empty()) return out;
    const QString from = walkStart(start, end, p);

    // Every statement reads all products (of its share) and the wanted ones are kept here: a list
    // of numbers in the statement makes the engine test each row against the whole list, which on
    // the monthly sums of a few thousand products costs seconds, and the products of a busy month
    // are most of them anyway.
    std::unordered_set<qint64> wanted(prNos.begin(), prNos.end());
    const auto [lowest, highest] = std::minmax_element(prNos.begin(), prNos.end());

    // What one part of the reading gives: the products' rows (first part only), sums toward the
    // openings, and movements kept by product.
    struct Row {
        int order;
        Step step;
    };
    struct Part {
        std::unordered_map<qint64, Opening> products, sums;
        std::unordered_map<qint64, std::vector<Row>> moves;
    };
    // The walk's order: date, the kind's order in the day, row key.
    const auto walkBefore = [](const Row& a, const Row& b) {
        if (a.step.movement.date != b.step.movement.date)
            return a.step.movement.date < b.step.movement.date;
        if (a.order != b.order) return a.order < b.order;
        return a.step.movement.key < b.step.movement.key;
    };

    // The reading is cut in parts that may go side by side on attachments of their own: the
    // whole months of the openings by product number, the movements by date. The first part also
    // reads the products and the rows of the walk's first month before its first day, which are
    // few.
    const bool sideBySide =
        path == ReadPath::ParallelScan ||
        ((path == ReadPath::Auto || path == ReadPath::Indexed) && readsSideBySide(tr));
    const int count = sideBySide ? historyReaders() : 1;
    // The first share starts on the first day of the walk's first month, whose rows before the
    // walk's first day belong to the openings: the monthly sums hold only the months before it.
    std::vector<DateShare> dates = dateShares(from, end, count);
    dates.front().from = walkMonth(from).first;
    std::vector<Part> parts(static_cast<size_t>(count));
    const bool years = hasYearSums(tr);

    const auto read = [&](db::Transaction& t, int k) {
        Part& part = parts[size_t(k)];
        part = Part{};
        const auto sumsOf = [&](qint64 no) -> Opening* {
            return wanted.count(no) ? &part.sums[no] : nullptr;
        };
        if (k == 0) {
            for (const db::Row& r :
                 db::rows(t, QStringLiteral("select pr_no, pr_su, pr_baseprice, pr_inprice from "
                                            "product"))) {
                const qint64 no = r.integer("pr_no");
                if (!wanted.count(no)) continue;
                Opening& o = part.products[no];
                o.pr_su = r.number("pr_su");
                o.pr_baseprice = r.number("pr_baseprice");
                o.pr_inprice = r.number("pr_inprice");
            }
        }
        // The whole months before the walk's first month. The shares of the numbers run from the
        // lowest wanted product to the highest, the first and the last open-ended.
        db::Params shareBinds;
        if (count > 1) {
            const qint64 span = *highest - *lowest + 1;
            shareBinds.append({QStringLiteral("lo"), k == 0 ? std::numeric_limits<qint32>::min()
                                                            : *lowest + span * k / count});
            shareBinds.append({QStringLiteral("hi"), k == count - 1
                                                         ? std::numeric_limits<qint32>::max()
                                                         : *lowest + span * (k + 1) / count - 1});
        }
        for (const OpeningSums& s :
             openingSums(from, years, [&](const QString&table, const QString&number) {
                 return count > 1
                            ? QStringLiteral("from %1 where (%2 between :lo and :hi)")
                                  .arg(table, number)
                            : QStringLiteral("from %1 where (%2 is not null)").arg(table, number);
             })) {
            db::Params binds = shareBinds;
            binds.append(s.binds);
            for (const db::Row& r : db::rows(t, s.sql, binds))
                if (Opening* o = sumsOf(r.field(0).asInt64())) addOpeningRow(r, s.sign, *o);
        }
        // The movements of the share's dates, to be put in the walk's order (date, kind's order
        // in the day, row key) here rather than by the engine.
        if (k >= int(dates.size())) return;
        const DateShare& d = dates[size_t(k)];
        const QString sql =
            QStringLiteral(
                "select ch_pr_no, ch_no, ch_date, ch_gbcode_first, %1 as qty, ch_saledan, "
                "ch_salesum from maechul\n"
                "where %3\n"
                "  and (ch_gbcode_first in (_ksc_5601 'A', _ksc_5601 'B', _ksc_5601 'C', "
                "_ksc_5601 'D'))\n"
                "UNION ALL\n"
                "select pe_pr_no, pe_no, pe_date, 'Z', %2, 0, 0 from product_edit\n"
                "where %4")
                .arg(qtySql(QStringLiteral("ch_salesu")), qtySql(QStringLiteral("pe_su")),
                     d.condition(QStringLiteral("ch_date")),
                     d.condition(QStringLiteral("pe_date")));
        for (const db::Row& r : db::rows(t, sql, d.binds())) {
            const qint64 no = r.field(0).asInt64();
            if (!wanted.count(no)) continue;
            Row row;
            Movement& m = row.step.movement;
            m.date = r.field(2).asString();
            const QString kind = r.field(3).asString().trimmed();
            m.kind = kind.isEmpty() ? QChar() : kind.at(0);
            m.qty = r.field(4).asInt64();
            if (m.date < from) {
                // A row of the walk's first month before its first day: part of the opening.
                addToOpening(part.sums[no], m.kind, m.qty, r.field(6).asFloat());
                continue;
            }
            m.key = r.field(1).asInt64();
            m.unitPrice = r.field(5).asFloat();
            m.amount = r.field(6).asFloat();
            row.order = dayOrder(m.kind);
            part.moves[no].push_back(std::move(row));
        }
        // Sorted by the part's reader, side by side with the others.
        for (auto& [no, rows] : part.moves) std::sort(rows.begin(), rows.end(), walkBefore);
    };
    datafile::readInParts(tr, count, sideBySide, read);

    for (const auto& [no, product] : parts[0].products) {
        ProductHistory& h = out[no];
        h.found = true;
        Opening o = product;
        std::vector<Row> rows;
        // The parts' sums are whole thousandths and whole won: exact in any order.
        for (Part& part : parts) {
            if (const auto it = part.sums.find(no); it != part.sums.end()) {
                const Opening& s = it->second;
                o.before_mcsu += s.before_mcsu;
                o.before_misu += s.before_misu;
                o.before_bcsu += s.before_bcsu;
                o.before_bisu += s.before_bisu;
                o.before_jjsu += s.before_jjsu;
                o.before_misum += s.before_misum;
            }
            if (const auto it = part.moves.find(no); it != part.moves.end())
                rows.insert(rows.end(), std::make_move_iterator(it->second.begin()),
                            std::make_move_iterator(it->second.end()));
        }
        h.opening = o;
        h.start = openingState(o, p);
        // Each part came sorted and the parts follow one another in date order; the whole is
        // sorted again only where a date text ordered otherwise here than in the statements.
        if (!std::is_sorted(rows.begin(), rows.end(), walkBefore))
            std::sort(rows.begin(), rows.end(), walkBefore);
        State s = h.start;
        h.steps.reserve(rows.size());
        for (Row& row : rows) {
            const Movement& m = row.step.movement;
            apply(s, m.kind, m.qty, m.unitPrice, m.amount, p);
            row.step.after = s;
            h.steps.push_back(std::move(row.step));
        }
    }
    return out;
}

}  // namespace stock
