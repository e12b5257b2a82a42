/*
 * Builds the statements that sum a product's movements and folds the rows they return into its
 * opening and period sums. The walk's first date sets the cut: rows from the first day of its
 * month are summed one by one, and the whole months before it come from the kept monthly and
 * yearly sums. Both halves take the cut from walkMonth, so no movement is counted twice or missed.
 * The row readers assign while the month sums add, so for one product the rows must be read first.
 */
#include "common/stock/StockSums.h"

#include <QDate>

#include "common/data/Catalog.h"
#include "platform/db/Transaction.h"

namespace stock::sums {

QString qtySql(const QString& column) {
    // Each row is rounded before anything is summed: two rows of 0.0004 give 0 + 0, not the 1 that
    // rounding their total would give.
    return QStringLiteral("cast(round(%1 * 1000, 0) as bigint)").arg(column);
}

// The caller's text must give the goods lines the alias m, and the condition must not be empty,
// since the date range is joined to it with "and". With a walk from 2024-03-15, a line of
// 2024-03-10 counts in the before sums; a line between the walk's first date and the period's
// start counts in neither group, though it is read.
QString lineSumsSql(const QString& from, const QString& where) {
    const QString q = qtySql(QStringLiteral("m.ch_salesu"));
    QString sql = QStringLiteral("select m.ch_pr_no");
    const char* kinds[4] = {"A", "B", "C", "D"};
    const char* names[4] = {"mcsu", "misu", "bcsu", "bisu"};
    for (int i = 0; i < 4; ++i)
        sql += QStringLiteral(
                   ",\n sum(case when (m.ch_date < :walkstart) and (m.ch_gbcode_first = '%1') "
                   "then %2 else 0 end) as before_%3")
                   .arg(QLatin1String(kinds[i]), q, QLatin1String(names[i]));
    // Only purchases need their amount here, as no other kind brings value into the opening
    // average.
    sql += QStringLiteral(
        ",\n sum(case when (m.ch_date < :walkstart) and (m.ch_gbcode_first = 'B') then "
        "m.ch_salesum else 0 end) as before_misum");
    for (int i = 0; i < 4; ++i)
        sql += QStringLiteral(
                   ",\n sum(case when (m.ch_date between :startdate and :enddate) and "
                   "(m.ch_gbcode_first = '%1') then %2 else 0 end) as period_%3")
                   .arg(QLatin1String(kinds[i]), q, QLatin1String(names[i]));
    sql += QStringLiteral("\n") + from + QStringLiteral("\nwhere ") + where +
           QStringLiteral(" and (m.ch_date between :walkfirst and :enddate)\ngroup by m.ch_pr_no");
    return sql;
}

QString editSumsSql(const QString& from, const QString& where) {
    const QString q = qtySql(QStringLiteral("pe.pe_su"));
    // The quantity expression is filled in before the caller's texts are appended, so a percent
    // sign in those is left as it is.
    return QStringLiteral(
               "select pe.pe_pr_no,\n"
               " sum(case when (pe.pe_date < :walkstart) then %1 else 0 end) as before_jjsu,\n"
               " sum(case when (pe.pe_date between :startdate and :enddate) then %1 else 0 end) "
               "as period_jjsu\n")
               .arg(q) +
           from + QStringLiteral("\nwhere ") + where +
           QStringLiteral(
               " and (pe.pe_date between :walkfirst and :enddate)\ngroup by pe.pe_pr_no");
}

// Overwrites the goods-line fields and leaves the adjustment fields alone, so this and
// readEditSums can fill the same sums in either order.
void readLineSums(const db::Row& r, Sums& s) {
    s.opening.before_mcsu = r.integer("before_mcsu");
    s.opening.before_misu = r.integer("before_misu");
    s.opening.before_bcsu = r.integer("before_bcsu");
    s.opening.before_bisu = r.integer("before_bisu");
    s.opening.before_misum = r.number("before_misum");
    s.period.mc = r.integer("period_mcsu");
    s.period.mi = r.integer("period_misu");
    s.period.bc = r.integer("period_bcsu");
    s.period.bi = r.integer("period_bisu");
}

void readEditSums(const db::Row& r, Sums& s) {
    s.opening.before_jjsu = r.integer("before_jjsu");
    s.period.jj = r.integer("period_jjsu");
}

// The product's own opening quantity and prices are not added: they are values of the product
// rather than sums, and adding them would count them once per reader.
void addSums(Sums& to, const Sums& from) {
    to.opening.before_mcsu += from.opening.before_mcsu;
    to.opening.before_misu += from.opening.before_misu;
    to.opening.before_bcsu += from.opening.before_bcsu;
    to.opening.before_bisu += from.opening.before_bisu;
    to.opening.before_jjsu += from.opening.before_jjsu;
    to.opening.before_misum += from.opening.before_misum;
    to.period.mc += from.period.mc;
    to.period.mi += from.period.mi;
    to.period.bc += from.period.bc;
    to.period.bi += from.period.bi;
    to.period.jj += from.period.jj;
    to.early = to.early || from.early;
}

QString walkStart(const QString& start, const QString& end, const Parameters& p) {
    return p.basis == Basis::MovingAverage ? lookBackDate(start, end, p.anchor) : start;
}

WalkMonth walkMonth(const QString& walkstart) {
    // The length and the date check together make the fixed cuts below valid: "2024-07-15" gives
    // 202407 and "2024-07-". Otherwise month 0 makes openingSums return no statement.
    if (walkstart.size() != 10 || !QDate::fromString(walkstart, kDateFormat).isValid()) return {};
    return {walkstart.left(4).toInt() * 100 + walkstart.mid(5, 2).toInt(), walkstart.left(8)};
}

db::Params dateBinds(const QString& walkstart, const QString& start, const QString& end) {
    return {{QStringLiteral("walkstart"), walkstart},
            {QStringLiteral("walkfirst"), walkMonth(walkstart).first},
            {QStringLiteral("startdate"), start},
            {QStringLiteral("enddate"), end}};
}

bool hasYearSums(db::Transaction& tr) {
    return datafile::holdsTable(tr, "PRODUCT_YEAR");
}

// The scope's text is part of the template when the month or year condition is filled in, so it
// must hold no %1 of its own.
std::vector<OpeningSums> openingSums(const QString& walkstart, bool years, const SumScope& scope) {
    const int month = walkMonth(walkstart).month;
    if (month == 0) return {};
    const QString months =
        QStringLiteral("select pm.pm_pr_no, pm.pm_kind, sum(pm.pm_qty), sum(pm.pm_won)\n") +
        scope(QStringLiteral("product_month pm"), QStringLiteral("pm.pm_pr_no")) +
        QStringLiteral(" and (%1)\ngroup by pm.pm_pr_no, pm.pm_kind");
    if (!years)
        return {
            {months.arg(QStringLiteral("(pm.pm_month + 0 > 0) and (pm.pm_month + 0 < :walkmonth)")),
             {{QStringLiteral("walkmonth"), month}},
             1}};
    const int year = month / 100;
    const QString yearSums =
        QStringLiteral("select py.py_pr_no, py.py_kind, sum(py.py_qty), sum(py.py_won)\n") +
        scope(QStringLiteral("product_year py"), QStringLiteral("py.py_pr_no")) +
        QStringLiteral(" and (py.py_year %1 :walkyear)\ngroup by py.py_pr_no, py.py_kind");
    const QString someMonths =
        months.arg(QStringLiteral("pm.pm_month between :firstmonth and :lastmonth"));
    // For a walk from 2024-03-15, the years before 2024 are added, then months 202400 to 202402.
    // For one from 2024-09-10, the years through 2024 are added and months 202409 to 202499 taken
    // off again.
    if (month % 100 <= 6)
        // From month "00", which a date text may give too.
        return {
            {yearSums.arg(QStringLiteral("<")), {{QStringLiteral("walkyear"), year}}, 1},
            {someMonths,
             {{QStringLiteral("firstmonth"), year * 100}, {QStringLiteral("lastmonth"), month - 1}},
             1}};
    // The months of the year from the walk's on, up to the last a date text may give.
    return {
        {yearSums.arg(QStringLiteral("<=")), {{QStringLiteral("walkyear"), year}}, 1},
        {someMonths,
         {{QStringLiteral("firstmonth"), month}, {QStringLiteral("lastmonth"), year * 100 + 99}},
         -1}};
}

void addToOpening(Opening& o, QChar kind, Qty qty, double amount) {
    switch (kind.unicode()) {
        case u'A':
            o.before_mcsu += qty;
            break;
        case u'B':
            o.before_misu += qty;
            o.before_misum += amount;
            break;
        case u'C':
            o.before_bcsu += qty;
            break;
        case u'D':
            o.before_bisu += qty;
            break;
        case u'Z':
            o.before_jjsu += qty;
            break;
        default:
            break;
    }
}

// Reads by position, so the column order in openingSums must stay product, kind, quantity, amount.
// The sign applies to both figures: a year's 12000 less 2000 for its later months leaves 10000.
void addOpeningRow(const db::Row& r, int sign, Opening& o) {
    const QString kind = r.field(1).asString().trimmed();
    if (kind.size() == 1)
        addToOpening(o, kind.at(0), sign * r.field(2).asInt64(),
                     double(sign * r.field(3).asInt64()));
}

// Adds to what the openings already hold, so a second call for the same openings would count the
// months twice. A product for which openingOf gives null is skipped.
void addMonthSums(db::Transaction& tr, const SumScope& scope, const db::Params& binds,
                  const QString& walkstart, const std::function<Opening*(qint64)>& openingOf) {
    // Between a year statement and the subtracting one after it, an opening still includes months
    // after the cut; it is right only once every statement has run.
    for (const OpeningSums& s : openingSums(walkstart, hasYearSums(tr), scope)) {
        // Each statement starts from a fresh copy of the scope's binds, because the year and month
        // statements name different parameters.
        db::Params all = binds;
        all.append(s.binds);
        for (const db::Row& r : db::rows(tr, s.sql, all))
            if (Opening* o = openingOf(r.field(0).asInt64())) addOpeningRow(r, s.sign, *o);
    }
}

}  // namespace stock::sums
