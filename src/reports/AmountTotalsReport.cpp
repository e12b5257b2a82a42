#include "reports/AmountTotalsReport.h"

#include <QHash>
#include <algorithm>
#include <optional>

#include "common/data/Catalog.h"
#include "common/data/ReadMoment.h"
#include "common/data/dbmdl.h"
#include "common/stock/StockCosting.h"
#include "common/window/ListRead.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridData.h"
#include "reports/DealReportRules.h"
#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"
#include "reports/ReportPeriod.h"

namespace reports {

namespace {

using namespace columns;

struct Measure {
    const char* column;
    const char* caption;
    char kind;
};
// The eight deal kinds in the grid's order, and the four kinds of the money rows.
const Measure kDealMeasures[] = {
    {"mi", "매입", 'B'}, {"mc", "매출", 'A'}, {"bi", "반품입고", 'D'}, {"bc", "반품출고", 'C'},
    {"sg", "수금", 'E'}, {"jb", "지불", 'F'}, {"sh", "수금할인", 'G'}, {"jh", "지불할인", 'H'}};
const Measure kMoneyMeasures[] = {
    {"sg", "수금", 'E'}, {"jb", "지불", 'F'}, {"si", "수입", 'I'}, {"jc", "지출", 'J'}};

// The kinds a window spreads over its amount columns, in the grid's order.
std::vector<Measure> measuresOf(const AmountTotalsKind& kind) {
    if (kind.table == u"sugum") return {std::begin(kMoneyMeasures), std::end(kMoneyMeasures)};
    return {std::begin(kDealMeasures), std::end(kDealMeasures)};
}

ColumnSpec amount(const Measure& m, int band) {
    return col((std::string("cxGrid1TV1") + m.column).c_str(), m.caption, band, 90,
               ColumnSort::Amount, {QString::fromLatin1(m.column)});
}

// The date band with 요일, and the hidden 년 월 of the grouping.
Cols amountDateColumns(const char* field) {
    Cols c = dateParts(field, "cxGrid1TV1date", "날짜", 80);
    const QStringList f = {QString::fromLatin1(field)};
    append(c,
           {col("cxGrid1TV1week", "요일", 0, 70, ColumnSort::Text, f, Derive::Weekday),
            col("cxGrid1TV1yearmonth", "년 월", -1, 80, ColumnSort::Text, f, Derive::YearMonth)});
    return c;
}

// Per date: the date band, 년 월 grouping.
AmountTotalsKind byDate(const char* className, const char* title, const char* layout, bool money) {
    ReportDesign d = dayBookDesign(title, layout);
    const char* field = money ? "su_date" : "cs_date";
    d.bands = {QStringLiteral("날짜"), QStringLiteral("거래금액")};
    d.columns = amountDateColumns(field);
    if (money) {
        d.bands << QStringLiteral("금전출납금액");
        for (int i = 0; i < 4; ++i) d.columns.push_back(amount(kMoneyMeasures[i], i < 2 ? 1 : 2));
    } else {
        for (const Measure& m : kDealMeasures) d.columns.push_back(amount(m, 1));
    }
    d.countColumn = QStringLiteral("cxGrid1TV1date");
    d.summaryLinks = names({"year", "month", "day", "week", "yearmonth"});
    d.emptyGroupAction = QStringLiteral("ac_Groupempty");
    d.groups = {groupAction("ac_Groupyearmonth", "년 월", "cxGrid1TV1yearmonth")};
    return {className, d, QString::fromLatin1(field),
            money ? QStringLiteral("sugum") : QStringLiteral("maechul_sum"),
            QString::fromLatin1(field)};
}

// Per customer or employee as the headers copied them: a renamed one has a row per copy.
AmountTotalsKind byPartner(const char* className, const char* title, const char* layout,
                           bool employee) {
    ReportDesign d = dayBookDesign(title, layout);
    d.bands = {QString::fromUtf8(employee ? "담당사원" : "거래처"), QStringLiteral("거래금액")};
    d.columns = employee ? employeeCells(0, 60, 120, "cs_") : customerCells(0, 60, 120, "cs_");
    for (const Measure& m : kDealMeasures) d.columns.push_back(amount(m, 1));
    d.columns.push_back(employee ? key("cxGrid1TV1dano", "cs_da_no")
                                 : key("cxGrid1TV1cuno", "cs_cu_no"));
    d.countColumn = QString::fromLatin1(employee ? "cxGrid1TV1daname" : "cxGrid1TV1cunick");
    d.summaryLinks = employee ? names({"dacode", "daname"}) : names({"cucode", "cunick"});
    d.zeroNo = {employee ? zeroNo("dano", {"dacode", "daname"})
                         : zeroNo("cuno", {"cucode", "cunick"})};
    d.groupByBox = false;
    return {className, d,
            employee ? QStringLiteral("cs_da_no, cs_dacode, cs_daname")
                     : QStringLiteral("cs_cu_no, cs_cucode, cs_cunick"),
            QStringLiteral("maechul_sum"),
            employee ? QStringLiteral("cs_dacode") : QStringLiteral("cs_cucode")};
}

const std::vector<AmountTotalsKind>& amountTotalsKinds() {
    static const std::vector<AmountTotalsKind> all = {
        byDate("TReportCommon7_f", "일자별 거래금액 집계", "ReportCommon7", false),
        byPartner("TReportCommon8_f", "거래처별 거래금액 집계", "ReportCommon8", false),
        byPartner("TReportEmployee7_f", "사원별 거래금액 집계", "ReportEmployee7", true),
        byDate("TReportCommon9_f", "일자별 입출금 금액 집계", "ReportCommon9", true),
    };
    return all;
}

}  // namespace

const AmountTotalsKind& amountTotalsKind(const QString& className) {
    return kindOfClass(amountTotalsKinds(), className);
}

namespace {

// Where a statement sums from: the table, its columns of the key (as the window names them,
// "cs_cucode" or "dp_cucode as cs_cucode"), of the kind and of the amount.
struct Source {
    QString table;
    QStringList keys;
    QString kind, won;
};

// The rows themselves: the headers, or the money rows.
Source rowsOf(const AmountTotalsKind& kind) {
    const bool money = kind.table == u"sugum";
    return {kind.table, kind.keyColumns.split(QStringLiteral(", ")),
            money ? QStringLiteral("su_gbcode_first") : QStringLiteral("cs_gbcode_first"),
            money ? QStringLiteral("su_won") : QStringLiteral("cs_salesum")};
}

// The headers' sums the file keeps: per day, or per month (or per year, with years) and party.
// A day is kept as the changes the saves added, each a row: a day and kind are their rows added
// up, and count only where some header is left in them. The days are taken between the
// statement's bounds :startdate and :enddate.
Source keptSumsOf(const AmountTotalsKind& kind, bool years = false) {
    if (kind.keyColumns == u"cs_date")
        return {QStringLiteral("(select dd_date, dd_kind, sum(dd_won) as dd_won from deal_day\n"
                               "where (dd_date between :startdate and :enddate)\n"
                               "group by dd_date, dd_kind\nhaving sum(dd_count) > 0) d"),
                {QStringLiteral("dd_date")},
                QStringLiteral("dd_kind"),
                QStringLiteral("dd_won")};
    const QString prefix = years ? QStringLiteral("dy_") : QStringLiteral("dp_");
    Source s{years ? QStringLiteral("deal_party_year") : QStringLiteral("deal_party_month"),
             {},
             prefix + QStringLiteral("kind"),
             prefix + QStringLiteral("won")};
    for (const QString& key : kind.keyColumns.split(QStringLiteral(", ")))
        s.keys << prefix + key.mid(3);
    return s;
}

// The statement of the kind over the rows of `from` that `where` picks.
ReportQuery statementWhere(const AmountTotalsKind& kind, const Source& from, const QString& where,
                           db::Params binds) {
    // Summed per key and kind first, then spread over the columns: a case per column on every
    // row of a year costs more than the few grouped rows. A key with rows of other kinds only
    // (a date of discounts or transfers alone) keeps its row of zeros.
    QStringList spread;
    for (const Measure& m : measuresOf(kind))
        spread << QStringLiteral("sum(case when (k = '%1') then won else 0 end) as %2")
                      .arg(QChar::fromLatin1(m.kind))
                      .arg(QLatin1String(m.column));
    // The kept sums' columns under the names of the headers' own.
    const QStringList names = kind.keyColumns.split(QStringLiteral(", "));
    QStringList keys;
    for (int i = 0; i < int(names.size()); ++i)
        keys << (from.keys[i] == names[i] ? names[i]
                                          : from.keys[i] + QStringLiteral(" as ") + names[i]);
    ReportQuery rq;
    rq.sql = QStringLiteral(
                 "select %1,\n%2\nfrom (select %3, %4 as k, sum(%5) as won from %6\n"
                 "where %7\ngroup by %8, %4) x\n"
                 "group by %1\norder by %9")
                 .arg(kind.keyColumns, spread.join(QStringLiteral(",\n")), keys.join(u", "),
                      from.kind, from.won, from.table, where, from.keys.join(u", "), kind.order);
    rq.binds = std::move(binds);
    return rq;
}

QString dateColumn(const AmountTotalsKind& kind) {
    return kind.table == u"sugum" ? QStringLiteral("su_date") : QStringLiteral("cs_date");
}

// A grouped row's key as the database's group by compares it: NULL apart from '', a text
// without its trailing blanks.
QString groupKey(const db::Row& r, int keys) {
    QString key;
    for (int i = 0; i < keys; ++i) {
        const db::Field f = r.field(i);
        key += f.isNull() ? QStringLiteral("\x01") : u'\x02' + rightTrimmed(f.asString());
        key += u'\0';
    }
    return key;
}

// A key text as the order line sorts it: NULL first, then the data file's bytes without the
// trailing blanks.
struct OrderText {
    bool null;
    QByteArray bytes;
};
OrderText orderText(const db::Field& f) {
    return f.isNull() ? OrderText{true, {}}
                      : OrderText{false, text::toAnsi(rightTrimmed(f.asString()))};
}
bool before(const OrderText& a, const OrderText& b) {
    if (a.null || b.null) return a.null && !b.null;
    return a.bytes < b.bytes;
}

}  // namespace

ReportQuery amountTotalsQuery(const AmountTotalsKind& kind, const QString& start,
                              const QString& end) {
    return statementWhere(
        kind, rowsOf(kind),
        QStringLiteral("(%1 between :startdate and :enddate)").arg(dateColumn(kind)),
        periodBinds(start, end));
}

namespace {

// The month of a date as the month sums number it: 202612.
int monthNumber(const QDate& d) {
    return d.year() * 100 + d.month();
}

// The headers whose date falls in the share.
PartStatement headersOf(const AmountTotalsKind& kind, const stock::DateShare& share) {
    const ReportQuery rq =
        statementWhere(kind, rowsOf(kind), share.condition(dateColumn(kind)), share.binds());
    return {rq.sql, rq.binds};
}

// The whole months from `from` to `to` (first days) from the sums per month and party, cut into
// `count` shares.
void appendKeptMonths(std::vector<PartStatement>& parts, const AmountTotalsKind& kind,
                      const QDate& from, const QDate& to, int count) {
    if (from > to) return;
    const int months = (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
    const int shares = std::clamp(count, 1, months);
    for (int k = 0; k < shares; ++k) {
        const QDate a = from.addMonths(months * k / shares);
        const QDate b = from.addMonths(months * (k + 1) / shares - 1);
        const ReportQuery rq = statementWhere(
            kind, keptSumsOf(kind),
            QStringLiteral("(dp_month between :firstmonth and :lastmonth) and (dp_count > 0)"),
            {{QStringLiteral("firstmonth"), monthNumber(a)},
             {QStringLiteral("lastmonth"), monthNumber(b)}});
        parts.push_back({rq.sql, rq.binds});
    }
}

// The whole years from firstYear to lastYear from the sums per year and party, cut into `count`
// shares.
void appendKeptYears(std::vector<PartStatement>& parts, const AmountTotalsKind& kind, int firstYear,
                     int lastYear, int count) {
    const int years = lastYear - firstYear + 1;
    const int shares = std::clamp(count, 1, years);
    for (int k = 0; k < shares; ++k) {
        const ReportQuery rq = statementWhere(
            kind, keptSumsOf(kind, true),
            QStringLiteral("(dy_year between :firstyear and :lastyear) and (dy_count > 0)"),
            {{QStringLiteral("firstyear"), firstYear + years * k / shares},
             {QStringLiteral("lastyear"), firstYear + years * (k + 1) / shares - 1}});
        parts.push_back({rq.sql, rq.binds});
    }
}

// The headers no month row holds (of no customer, or dated with a text that is no day of its
// month) whose date text lies from `from` on, and below `below` where it is given or up to `to`:
// the loose rows the saves added, per party and kind, where some header is left in them.
PartStatement looseOf(const AmountTotalsKind& kind, const QString& from, const QString& below,
                      const QString& to) {
    Source s{{}, {}, QStringLiteral("dl_kind"), QStringLiteral("dl_won")};
    for (const QString& key : kind.keyColumns.split(QStringLiteral(", ")))
        s.keys << QStringLiteral("dl_") + key.mid(3);
    const QString keys = s.keys.join(u", ");
    const bool open = !below.isEmpty();
    s.table = QStringLiteral(
                  "(select %1, dl_kind, sum(dl_won) as dl_won from deal_loose\n"
                  "where (dl_date >= :loosefrom) and (dl_date %2 :looseto)\n"
                  "group by %1, dl_kind\nhaving sum(dl_count) > 0) l")
                  .arg(keys, open ? QStringLiteral("<") : QStringLiteral("<="));
    const ReportQuery rq = statementWhere(
        kind, s, QStringLiteral("1 = 1"),
        {{QStringLiteral("loosefrom"), from}, {QStringLiteral("looseto"), open ? below : to}});
    return {rq.sql, rq.binds};
}

// The headers of a partner window's period: with years kept, the whole years from the sums per
// year and party; the other whole months from the sums per month and party, cut into `count`
// shares; and the days of a month the period begins or ends within from the headers. None
// where the period holds no whole month.
std::vector<PartStatement> keptMonthParts(const AmountTotalsKind& kind, const QString& start,
                                          const QString& end, int count, bool keptYears) {
    const QDate s = QDate::fromString(start, Qt::ISODate);
    const QDate e = QDate::fromString(end, Qt::ISODate);
    if (!s.isValid() || !e.isValid() || s > e) return {};
    const QDate first = s.day() == 1 ? s : QDate(s.year(), s.month(), 1).addMonths(1);
    const QDate last = e.day() == e.daysInMonth() ? e : QDate(e.year(), e.month(), 1).addDays(-1);
    if (first > last) return {};
    // The years whose every month is inside [first, last].
    const int firstYear = first.month() == 1 ? first.year() : first.year() + 1;
    const int lastYear = last.month() == 12 ? last.year() : last.year() - 1;
    const bool years = keptYears && firstYear <= lastYear;
    std::vector<PartStatement> parts;
    // The days of the months the period begins and ends within, in one statement: a few weeks of
    // headers, which a reader of their own costs more to open than it saves.
    QStringList cutDays;
    db::Params cutBinds;
    // Bounds in the file's character set, as the shares of dates bind them: against a bound in
    // the connection's, every header's date would be converted first.
    const QString between = QStringLiteral(
        "(%1 %2 cast(:%3 as varchar(30) character set ksc_5601) and "
        "%1 %4 cast(:%5 as varchar(30) character set ksc_5601))");
    if (s < first) {
        cutDays << between.arg(dateColumn(kind), QStringLiteral(">="), QStringLiteral("headfrom"),
                               QStringLiteral("<"), QStringLiteral("headto"));
        cutBinds.push_back({QStringLiteral("headfrom"), start});
        cutBinds.push_back({QStringLiteral("headto"), first.toString(Qt::ISODate)});
    }
    if (last < e) {
        cutDays << between.arg(dateColumn(kind), QStringLiteral(">"), QStringLiteral("tailfrom"),
                               QStringLiteral("<="), QStringLiteral("tailto"));
        cutBinds.push_back({QStringLiteral("tailfrom"), last.toString(Qt::ISODate)});
        cutBinds.push_back({QStringLiteral("tailto"), end});
    }
    if (!cutDays.isEmpty()) {
        const ReportQuery rq = statementWhere(
            kind, rowsOf(kind), QStringLiteral("(%1)").arg(cutDays.join(QStringLiteral(" or "))),
            cutBinds);
        parts.push_back({rq.sql, rq.binds});
    }
    const QDate lastMonth(last.year(), last.month(), 1);
    if (years) {
        appendKeptMonths(parts, kind, first, QDate(firstYear - 1, 12, 1), count);
        appendKeptYears(parts, kind, firstYear, lastYear, count);
        appendKeptMonths(parts, kind, QDate(lastYear + 1, 1, 1), lastMonth, count);
    } else {
        appendKeptMonths(parts, kind, first, lastMonth, count);
    }
    // What lies between the cut days, as the headers' dates compare, and no month row holds:
    // the days past `last` up to the end are the cut days' statement's.
    parts.push_back(
        looseOf(kind, first.toString(Qt::ISODate), QString(), last.toString(Qt::ISODate)));
    return parts;
}

}  // namespace

std::vector<PartStatement> amountTotalsParts(const AmountTotalsKind& kind, const QString& start,
                                             const QString& end, int count, bool keptSums,
                                             bool keptYears) {
    if (keptSums && kind.table == u"maechul_sum") {
        if (kind.keyColumns == u"cs_date") {
            const ReportQuery rq = statementWhere(kind, keptSumsOf(kind), QStringLiteral("1 = 1"),
                                                  periodBinds(start, end));
            return {{rq.sql, rq.binds}};
        }
        std::vector<PartStatement> parts = keptMonthParts(kind, start, end, count, keptYears);
        if (!parts.empty()) return parts;
    }
    std::vector<PartStatement> parts;
    for (const stock::DateShare& share : stock::dateShares(start, end, count))
        parts.push_back(headersOf(kind, share));
    return parts;
}

namespace {

// What the file keeps of the headers' sums, asked once per attachment, and again on a connection
// made again. A file upgraded while this program stays attached goes on being read as before,
// which gives the same figures; no step takes the sums away again.
struct KeptSums {
    bool totals = false;
    bool years = false;
};
KeptSums keptSums(db::Transaction& tr) {
    struct Asked {
        const db::Database* database = nullptr;
        QString name;
        quint64 generation = 0;
        KeptSums kept;
    };
    static Asked asked;
    const db::Database* d = tr.database();
    if (d && d == asked.database && d->attached() && d->generation() == asked.generation &&
        d->databaseName == asked.name)
        return asked.kept;
    // The keys are made last, once the sums are filled: a file midway through its upgrade, whose
    // tables are there but not yet filled, reads the headers, or the months for the years.
    const auto keyed = [&](const char* index) {
        return datafile::holds(tr, datafile::CatalogObject::Index, QString::fromLatin1(index));
    };
    KeptSums kept;
    // The loose rows' key is made last of all: a file without it keeps the day rows that every
    // save of a date shared, which are not read.
    kept.totals = keyed("DEAL_LOOSE_AT") && keyed("DEAL_PARTY_MONTH_KEY");
    kept.years = kept.totals && keyed("DEAL_PARTY_YEAR_KEY");
    if (d) asked = {d, d->databaseName, d->generation(), kept};
    return kept;
}

// The kept day and loose rows of the period put together, before they are read: in a
// transaction of its own that waits for no lock, so that it never holds up a save. A group
// another transaction holds is left as it is; the read adds its rows up all the same, and a
// failure here only leaves the rows for the next reader.
void foldKeptSums(db::Database& database, const QString& start, const QString& end) {
    try {
        db::inOwnTransaction(database, db::Transaction::snapshotWriteParams(),
                             [&](db::Transaction& tr) {
                                 db::exec(tr,
                                          QStringLiteral("execute procedure fold_deal_totals("
                                                         ":startdate, :enddate)"),
                                          periodBinds(start, end));
                             });
    } catch (const std::exception&) {
    }
}

}  // namespace

bool keepsDealTotals(db::Transaction& tr) {
    return keptSums(tr).totals;
}

bool keepsDealYears(db::Transaction& tr) {
    return keptSums(tr).years;
}

AmountTotalsReport::AmountTotalsReport(const AmountTotalsKind& kind, QWidget* parent)
    : ReportForm(kind.design, parent), kind_(&kind) {}

// The period read at one moment (datafile::ReadMoment), so that a header another clerk re-dates
// meanwhile counts once: from the sums the file keeps, a few statements one after the other;
// from the headers alone, in shares side by side on a large file of this computer, where the
// engine's grouping of a year of headers keeps one processor busy. A date falls in one share, so
// the date windows' rows follow one another; a customer's or an employee's rows of several parts
// (months, years, and the days of the months the period cuts) are added up here and put in the
// order line's order again.
void AmountTotalsReport::view() {
    if (!subjectChosen()) return;
    const QString start = startText(), end = endText();
    std::vector<db::Rows> parts;
    try {
        // The kept rows are folded before the moment begins, so that the moment reads them
        // folded; what is left unfolded is added up by the read all the same.
        const KeptSums kept =
            kind_->table == u"maechul_sum" ? keptSums(*dbmdl_f->List_Transaction1) : KeptSums{};
        if (kept.totals) foldKeptSums(*dbmdl_f->Sale_Database1, start, end);
        datafile::ReadMoment moment(dbmdl_f->Sale_Database1);
        db::Transaction& tr = moment.transaction();
        std::vector<PartStatement> statements =
            amountTotalsParts(*kind_, start, end, 1, kept.totals, kept.years);
        const bool headersAlone =
            statements.size() == 1 &&
            statements.front().sql == amountTotalsParts(*kind_, start, end, 1).front().sql;
        // Shares of a shorter period hold a few weeks of headers each, which one statement reads
        // in less time than the readers take to attach.
        const QDate from = QDate::fromString(start, Qt::ISODate);
        const QDate to = QDate::fromString(end, Qt::ISODate);
        const bool sideBySide = headersAlone && from.isValid() && to.isValid() &&
                                from.daysTo(to) + 1 >= kSideBySideDays &&
                                stock::readsSideBySide(tr);
        if (sideBySide) statements = amountTotalsParts(*kind_, start, end, kDateShares);
        std::vector<std::optional<db::Rows>> read(statements.size());
        moment.readInParts(int(statements.size()), sideBySide, [&](db::Transaction& t, int k) {
            read[size_t(k)].emplace(
                db::rows(t, statements[size_t(k)].sql, statements[size_t(k)].binds));
        });
        for (std::optional<db::Rows>& r : read) parts.push_back(std::move(*r));
    } catch (const db::DbError& e) {
        listread::tell(kSearchedList, e);  // the rows on screen stay as they were
        return;
    }
    const int keys = int(kind_->keyColumns.count(u',')) + 1;
    const std::vector<Measure> measures = measuresOf(*kind_);
    struct Merged {
        PartRow first;  // the row that gives the key's cells
        std::vector<double> sums;
    };
    std::vector<Merged> merged;
    QHash<QString, int> rowOfKey;
    for (int p = 0; p < int(parts.size()); ++p)
        for (const db::Row& r : parts[size_t(p)]) {
            const QString key = groupKey(r, keys);
            auto it = rowOfKey.find(key);
            if (it == rowOfKey.end()) {
                it = rowOfKey.insert(key, int(merged.size()));
                merged.push_back({{p, r.index()}, std::vector<double>(measures.size(), 0.0)});
            }
            for (size_t m = 0; m < measures.size(); ++m)
                merged[size_t(*it)].sums[m] += r.field(keys + int(m)).asFloat();
        }
    // The order line's column first, then the key's columns in turn.
    std::vector<int> orderFields = {parts.empty() ? 0 : parts.front().columnIndex(kind_->order)};
    for (int i = 0; i < keys; ++i) orderFields.push_back(i);
    std::vector<std::vector<OrderText>> orderKeys;
    for (const Merged& m : merged) {
        const db::Row r = parts[size_t(m.first.part)][m.first.row];
        std::vector<OrderText> k;
        for (const int f : orderFields) k.push_back(orderText(r.field(f)));
        orderKeys.push_back(std::move(k));
    }
    std::vector<int> order(merged.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const std::vector<OrderText>&x = orderKeys[size_t(a)], &y = orderKeys[size_t(b)];
        for (size_t i = 0; i < x.size(); ++i) {
            if (before(x[i], y[i])) return true;
            if (before(y[i], x[i])) return false;
        }
        return false;
    });
    std::vector<PartRow> shown;
    for (const int i : order) shown.push_back(merged[size_t(i)].first);
    std::vector<int> cells;
    for (const Measure& m : measures)
        cells.push_back(column(QStringLiteral("cxGrid1TV1") + QLatin1String(m.column)));
    showParts(parts, shown, [&](int row, ui::GridData& d) {
        const Merged& m = merged[size_t(order[size_t(row)])];
        for (size_t i = 0; i < cells.size(); ++i) d.setNumber(row, cells[i], m.sums[i]);
    });
}

ReportQuery AmountTotalsReport::query() const {
    return amountTotalsQuery(*kind_, startText(), endText());
}

QStringList AmountTotalsReport::titleLines() const {
    return {};
}

}  // namespace reports

#define AMOUNT_TOTALS_WINDOW(T, global) \
    REPORT_WINDOW(reports::AmountTotalsReport, reports::amountTotalsKind, T, global)
AMOUNT_TOTALS_WINDOW(TReportCommon7_f, ReportCommon7_f)
AMOUNT_TOTALS_WINDOW(TReportCommon8_f, ReportCommon8_f)
AMOUNT_TOTALS_WINDOW(TReportEmployee7_f, ReportEmployee7_f)
AMOUNT_TOTALS_WINDOW(TReportCommon9_f, ReportCommon9_f)
#undef AMOUNT_TOTALS_WINDOW
