#include "deals/PeriodLedger.h"

#include <QSet>
#include <algorithm>

#include "common/code/CodeWords.h"
#include "common/data/AsLoaded.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/program/ProgramState.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace deals {

int PeriodTotals::count(QChar kind) const {
    const int i = deal::totalsIndex(kind);
    return i < 0 ? 0 : counts[i];
}

double PeriodTotals::sum(QChar kind) const {
    const int i = deal::totalsIndex(kind);
    return i < 0 ? 0.0 : sums[i];
}

const std::array<QString, 2>& periodTotalsLabels() {
    static const std::array<QString, 2> labels = {QStringLiteral("건수 계"),
                                                  QStringLiteral("금액 계")};
    return labels;
}

PeriodTotals periodTotalsOf(const std::vector<LedgerHeader>& headers) {
    PeriodTotals t;
    t.headers = int(headers.size());
    for (const LedgerHeader& h : headers) {
        const int k = deal::totalsIndex(h.kind);
        if (k < 0) continue;
        ++t.counts[k];
        t.sums[k] += h.salesum;
    }
    return t;
}

namespace {

// The list's columns and period condition, after "select" (and its "first n"). Each header's
// record version comes with its row, which a delete of it claims.
QString columns() {
    return QStringLiteral(
               " cs_no, cs_date, cs_cu_no, cs_cucode, cs_cunick, cs_da_no, cs_dacode, cs_daname, "
               "cs_detail, cs_salesum, cs_memo, cs_gbcode_first, cs_maech, cs_myung, cs_tax, %1 "
               "from maechul_sum h where (cs_date between :startdate and :enddate)")
        .arg(data::listedVersionColumn(QStringLiteral("h")));
}

// The period condition's parameters, and the employee condition for a user who sees only his
// own deals.
QString periodWhere(const QString& start, const QString& end, const TProgramState& st,
                    db::Params& params) {
    params = {{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}};
    if (st.permission_view != u"N") return QString();
    params.push_back({QStringLiteral("da_no"), st.log_da_no});
    return QStringLiteral(" and (cs_da_no = :da_no)");
}

// Keeps one copy of each text seen: a ten-year list names the same few hundred customers and
// employees hundreds of thousands of times.
struct TextPool {
    QSet<QString> seen;
    QString operator()(const QString& t) {
        if (t.isEmpty()) return QString();
        const auto it = seen.constFind(t);
        if (it != seen.cend()) return *it;
        seen.insert(t);
        return t;
    }
};

// Appends one fetched row, keeping repeated texts once.
void appendRow(PeriodList& l, const db::Row& r, TextPool& keep, QString& lastDate) {
    LedgerHeader h;
    h.cs_no = int(r.integer("cs_no"));
    h.date = codewords::trimmedChar(r.text("cs_date"));
    // The list is in date order: a date repeats the one before it.
    if (h.date == lastDate) h.date = lastDate;
    const QString kind = codewords::trimmedChar(r.text("cs_gbcode_first"));
    h.kind = kind.isEmpty() ? QChar() : kind.at(0);
    h.detail = keep(r.text("cs_detail"));
    h.memo = r.text("cs_memo");
    h.maech = r.text("cs_maech").trimmed();
    h.salesum = r.number("cs_salesum");
    h.myung = r.text("cs_myung").trimmed() == u"Y";
    h.tax = r.text("cs_tax").trimmed() == u"Y";
    h.listed = listedVersion(r.text("listed"));
    lastDate = h.date;
    l.headers.push_back(std::move(h));
    PeriodParty p;
    p.cu_no = r.isNull("cs_cu_no") ? 0 : int(r.integer("cs_cu_no"));
    p.da_no = r.isNull("cs_da_no") ? 0 : int(r.integer("cs_da_no"));
    p.cucode = keep(r.text("cs_cucode"));
    p.cunick = keep(r.text("cs_cunick"));
    p.dacode = keep(r.text("cs_dacode"));
    p.daname = keep(r.text("cs_daname"));
    l.parties.push_back(std::move(p));
}

}  // namespace

PeriodList PeriodLedger::read(const QString& start, const QString& end,
                              const TProgramState& st) const {
    // In pages too: the fetched rows of one page at a time, not of ten years, are held beside
    // the list, and the list keeps its repeated texts once.
    PeriodPager pager(dm_, start, end, st, 20000);
    PeriodList l;
    while (!pager.atEnd()) pager.next(l);
    l.totals = periodTotalsOf(l.headers);
    return l;
}

PeriodTotals PeriodLedger::totals(const QString& start, const QString& end,
                                  const TProgramState& st) const {
    db::Params params;
    const QString sql = QStringLiteral(
                            "select cs_gbcode_first, count(*), sum(cs_salesum) from maechul_sum "
                            "where (cs_date between :startdate and :enddate)") +
                        periodWhere(start, end, st, params) +
                        QStringLiteral(" group by cs_gbcode_first");
    PeriodTotals t;
    for (const db::Row& r : db::rows(*dm_->List_Transaction1, sql, params)) {
        t.headers += int(r.field(1).asInt64());
        const QString kind = codewords::trimmedChar(r.field(0).asString());
        const int k = kind.isEmpty() ? -1 : deal::totalsIndex(kind.at(0));
        if (k < 0) continue;
        t.counts[k] += int(r.field(1).asInt64());
        t.sums[k] += r.field(2).isNull() ? 0.0 : r.field(2).asFloat();
    }
    return t;
}

QString PeriodLedger::dateOf(int cs_no) const {
    const auto d =
        db::scalar<QString>(*dm_->List_Transaction1,
                            QStringLiteral("select cs_date from maechul_sum where cs_no = :no"),
                            {{QStringLiteral("no"), cs_no}});
    return d ? codewords::trimmedChar(*d) : QString();
}

struct PeriodPager::Texts {
    TextPool pool;
};

PeriodPager::PeriodPager(Tdbmdl_f* dm, QString start, QString end, const TProgramState& st,
                         int pageRows)
    : dm_(dm),
      start_(std::move(start)),
      end_(std::move(end)),
      ownOnly_(st.permission_view == u"N"),
      da_no_(st.log_da_no),
      pageRows_(std::max(1, pageRows)),
      texts_(new Texts) {}

PeriodPager::~PeriodPager() {
    delete texts_;
}

bool PeriodPager::passed(const QString& date, int cs_no) const {
    if (!started_) return false;
    if (atEnd_) return true;
    return lastDate_ > date || (lastDate_ == date && lastNo_ >= cs_no);
}

int PeriodPager::next(PeriodList& list) {
    if (atEnd_) return 0;
    // After the first page the period starts at the last date read, and of that date only the
    // later numbers are taken: the index on (cs_date, cs_no) is then entered where the page
    // begins.
    db::Params params = {{QStringLiteral("startdate"), started_ ? lastDate_ : start_},
                         {QStringLiteral("enddate"), end_}};
    // One row more than a page tells whether another page follows.
    QString sql = QStringLiteral("select first %1").arg(pageRows_ + 1) + columns();
    if (started_) {
        sql += QStringLiteral(" and (cs_date > :lastdate or cs_no > :lastno)");
        params.push_back({QStringLiteral("lastdate"), lastDate_});
        params.push_back({QStringLiteral("lastno"), lastNo_});
    }
    if (ownOnly_) {
        sql += QStringLiteral(" and (cs_da_no = :da_no)");
        params.push_back({QStringLiteral("da_no"), da_no_});
    }
    sql += QStringLiteral(" order by cs_date, cs_no");
    const db::Rows rows = db::rows(*dm_->List_Transaction1, sql, params);
    QString lastDate = lastDate_;
    const int taken = std::min(rows.size(), pageRows_);
    for (int i = 0; i < taken; ++i) appendRow(list, rows[i], texts_->pool, lastDate);
    started_ = true;
    if (taken > 0) {
        lastDate_ = list.headers.back().date;
        lastNo_ = list.headers.back().cs_no;
    }
    atEnd_ = rows.size() <= pageRows_;
    return taken;
}

}  // namespace deals
