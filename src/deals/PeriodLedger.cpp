#include "deals/PeriodLedger.h"

#include "common/code/CodeWords.h"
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
    for (const LedgerHeader& h : headers) {
        const int k = deal::totalsIndex(h.kind);
        if (k < 0) continue;
        ++t.counts[k];
        t.sums[k] += h.salesum;
    }
    return t;
}

PeriodList PeriodLedger::read(const QString& start, const QString& end,
                              const TProgramState& st) const {
    QString sql = QStringLiteral(
        "select cs_no, cs_date, cs_cu_no, cs_cucode, cs_cunick, cs_da_no, cs_dacode, cs_daname, "
        "cs_detail, cs_salesum, cs_memo, cs_gbcode_first, cs_maech, cs_myung, cs_tax "
        "from maechul_sum where (cs_date between :startdate and :enddate)");
    db::Params params{{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}};
    if (st.permission_view == u"N") {
        sql += QStringLiteral(" and (cs_da_no = :da_no)");
        params.push_back({QStringLiteral("da_no"), st.log_da_no});
    }
    sql += QStringLiteral(" order by cs_date, cs_no");

    const db::Rows rows = db::rows(*dm_->List_Transaction1, sql, params);
    PeriodList l;
    l.headers.reserve(rows.size());
    l.parties.reserve(rows.size());
    for (const db::Row& r : rows) {
        LedgerHeader h;
        h.cs_no = int(r.integer("cs_no"));
        h.date = codewords::trimmedChar(r.text("cs_date"));
        const QString kind = codewords::trimmedChar(r.text("cs_gbcode_first"));
        h.kind = kind.isEmpty() ? QChar() : kind.at(0);
        h.detail = r.text("cs_detail");
        h.memo = r.text("cs_memo");
        h.maech = r.text("cs_maech").trimmed();
        h.salesum = r.number("cs_salesum");
        h.myung = r.text("cs_myung").trimmed() == u"Y";
        h.tax = r.text("cs_tax").trimmed() == u"Y";
        l.headers.push_back(std::move(h));
        PeriodParty p;
        p.cu_no = r.isNull("cs_cu_no") ? 0 : int(r.integer("cs_cu_no"));
        p.da_no = r.isNull("cs_da_no") ? 0 : int(r.integer("cs_da_no"));
        p.cucode = r.text("cs_cucode");
        p.cunick = r.text("cs_cunick");
        p.dacode = r.text("cs_dacode");
        p.daname = r.text("cs_daname");
        l.parties.push_back(std::move(p));
    }
    l.totals = periodTotalsOf(l.headers);
    return l;
}

}  // namespace deals
