#include "deals/LedgerOutput.h"

#include <unordered_map>

#include "common/code/CodeWords.h"
#include "common/data/dbmdl.h"
#include "common/program/ReportRight.h"
#include "deals/PeriodLedger.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace deals {

namespace {

int balanceSignOf(QChar kind) {
    const deal::Kind* k = deal::kind(kind);
    return k ? k->balanceSign : 0;
}

using RowsByHeader = std::unordered_map<int, std::vector<LedgerOutputRow>>;

// Every goods line and every money row (settlement or discount) of the headers that `where`
// chooses, a condition on maechul_sum s, by header in row order: two statements for the whole
// period, however many headers it holds. Which of settlement and discount a money row is
// follows from its header's kind.
struct SubRows {
    RowsByHeader goods, money;
};

SubRows readSubRows(Tdbmdl_f* dm, const QString& where, const db::Params& params) {
    SubRows out;
    for (const db::Row& r : db::rows(
             *dm->List_Transaction1,
             QStringLiteral(
                 "select m.ch_dno, m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, m.ch_pr_danwi, "
                 "m.ch_salesu, m.ch_saledan, m.ch_salegum, m.ch_salevat, m.ch_salesum, "
                 "pb.pb_code, pb.pb_name "
                 "from maechul_sum s join maechul m on (m.ch_dno = s.cs_no) "
                 "left join product p on (m.ch_pr_no = p.pr_no) "
                 "left join pr_bunryu pb on (p.pr_pb_no = pb.pb_no) "
                 "where %1 order by m.ch_dno, m.ch_no")
                 .arg(where),
             params)) {
        LedgerOutputRow o;
        o.part = deal::Part::Goods;
        o.pb_code = r.text("pb_code");
        o.pb_name = r.text("pb_name");
        o.code = r.text("ch_pr_code");
        o.name = r.text("ch_pr_pummyung");
        o.gukuk = r.text("ch_pr_gukuk");
        o.danwi = r.text("ch_pr_danwi");
        o.su = r.number("ch_salesu");
        o.dan = r.number("ch_saledan");
        o.gum = r.number("ch_salegum");
        o.vat = r.number("ch_salevat");
        o.sum = r.number("ch_salesum");
        out.goods[int(r.integer("ch_dno"))].push_back(std::move(o));
    }
    for (const db::Row& r :
         db::rows(*dm->List_Transaction1,
                  QStringLiteral("select u.su_dno, u.su_bocode, u.su_boname, u.su_won, "
                                 "u.su_gbcode_last "
                                 "from maechul_sum s join sugum u on (u.su_dno = s.cs_no) "
                                 "where %1 order by u.su_dno, u.su_no")
                      .arg(where),
                  params)) {
        LedgerOutputRow o;
        o.code = r.text("su_bocode");
        o.name = r.text("su_boname");
        o.sum = r.number("su_won");
        o.word = deal::discountWord(codewords::trimmedChar(r.text("su_gbcode_last")));
        out.money[int(r.integer("su_dno"))].push_back(std::move(o));
    }
    return out;
}

// Gives the header its goods lines or money rows, as its kind has (none for a letter that is no
// deal kind); a settlement row names its book, a discount row only its kind word. Returns the
// kind.
const deal::Kind* attachRows(LedgerOutputHeader& oh, SubRows& from) {
    const deal::Kind* k = deal::kind(oh.header.kind);
    if (!k) return nullptr;
    RowsByHeader& rows = k->part == deal::Part::Goods ? from.goods : from.money;
    auto found = rows.find(oh.header.cs_no);
    if (found != rows.end()) oh.rows = std::move(found->second);
    for (LedgerOutputRow& r : oh.rows) {
        r.part = k->part;
        if (k->part == deal::Part::Settlement) r.word.clear();
        if (k->part == deal::Part::Discount) r.code.clear(), r.name.clear();
    }
    return k;
}

db::Params periodParams(const QString& start, const QString& end) {
    return {{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}};
}

}  // namespace

double balanceBefore(const LedgerHeader& h) {
    return h.balance - balanceSignOf(h.kind) * h.salesum;
}

std::vector<LedgerOutputHeader> ledgerOutput(Tdbmdl_f* dm, int cu_no,
                                             const std::vector<LedgerHeader>& oldestFirst,
                                             const QString& start, const QString& end,
                                             const std::function<void()>& step) {
    db::Params params = periodParams(start, end);
    params.push_back({QStringLiteral("cu_no"), cu_no});
    SubRows sub = readSubRows(
        dm,
        // The customer picks the headers; the dates only trim them. Written so that the date
        // index cannot be chosen: in a file whose index statistics were never gathered (every
        // file grown from an empty one) the optimizer would otherwise walk every header of the
        // period by date, for all customers, to find this one's.
        QStringLiteral("s.cs_cu_no = :cu_no and s.cs_date || '' >= :startdate and "
                       "s.cs_date || '' <= :enddate"),
        params);
    std::vector<LedgerOutputHeader> out;
    for (const LedgerHeader& h : oldestFirst) {
        if (step) step();
        if (h.date < start || h.date > end) continue;
        LedgerOutputHeader oh;
        oh.header = h;
        oh.balanceBefore = balanceBefore(h);
        if (const deal::Kind* k = attachRows(oh, sub)) {
            double b = oh.balanceBefore;
            for (LedgerOutputRow& r : oh.rows) {
                b += k->balanceSign * r.sum;
                r.balance = b;
            }
        }
        out.push_back(std::move(oh));
    }
    return out;
}

std::vector<LedgerOutputHeader> periodOutput(Tdbmdl_f* dm, const PeriodList& list,
                                             const QString& start, const QString& end,
                                             const std::function<void()>& step) {
    // Rows are read for every header of the period, also for those a user who sees only his own
    // deals was not listed; those are never looked up.
    SubRows sub =
        readSubRows(dm, QStringLiteral("s.cs_date >= :startdate and s.cs_date <= :enddate"),
                    periodParams(start, end));
    std::vector<LedgerOutputHeader> out;
    out.reserve(list.headers.size());
    for (const LedgerHeader& h : list.headers) {
        if (step) step();
        LedgerOutputHeader oh;
        oh.header = h;
        attachRows(oh, sub);
        out.push_back(std::move(oh));
    }
    return out;
}

QString ledgerOutputRefusal(LedgerOutputAction action, const QString& permission_report,
                            const std::optional<QString>& cu_cl, int listed) {
    const bool workbook = action == LedgerOutputAction::Workbook;
    if (permission_report == u"N") return reportright::refusal();
    if (cu_cl && *cu_cl == u"no")
        return workbook ? QStringLiteral("거래처를 선택한 후 엑셀로 내보내기 작업을 진행하시오.")
                        : QStringLiteral("거래처를 선택한 후 작업을 진행하시오.");
    if (listed > 0) return QString();
    return (workbook ? QStringLiteral("엑셀로 내보내기") : QStringLiteral("출력")) +
           QStringLiteral(" 가능한 데이터가 없습니다.\r") +
           (cu_cl ? QStringLiteral("거래처나 거래기간") : QStringLiteral("거래기간")) +
           QStringLiteral("을 새로 설정하여 조회 하신뒤 ") +
           (workbook ? QStringLiteral("엑셀로 내보내기 하십시오.")
                     : QStringLiteral("출력하십시오."));
}

}  // namespace deals
