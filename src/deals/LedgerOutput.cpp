#include "deals/LedgerOutput.h"

#include <unordered_map>

#include "common/code/CodeWords.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace deals {

namespace {

int balanceSignOf(QChar kind) {
    const deal::Kind* k = deal::kind(kind);
    return k ? k->balanceSign : 0;
}

using RowsByHeader = std::unordered_map<int, std::vector<LedgerOutputRow>>;

// Every goods line of the customer's headers in the period, by header, in line order.
RowsByHeader goodsRows(Tdbmdl_f* dm, int cu_no, const QString& start, const QString& end) {
    RowsByHeader out;
    for (const db::Row& r : db::rows(
             *dm->List_Transaction1,
             QStringLiteral(
                 "select m.ch_dno, m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, m.ch_pr_danwi, "
                 "m.ch_salesu, m.ch_saledan, m.ch_salegum, m.ch_salevat, m.ch_salesum, "
                 "pb.pb_code, pb.pb_name "
                 "from maechul_sum s join maechul m on (m.ch_dno = s.cs_no) "
                 "left join product p on (m.ch_pr_no = p.pr_no) "
                 "left join pr_bunryu pb on (p.pr_pb_no = pb.pb_no) "
                 "where s.cs_cu_no = :cu_no and s.cs_date >= :startdate and s.cs_date <= :enddate "
                 "order by m.ch_dno, m.ch_no"),
             {{QStringLiteral("cu_no"), cu_no},
              {QStringLiteral("startdate"), start},
              {QStringLiteral("enddate"), end}})) {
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
        out[int(r.integer("ch_dno"))].push_back(std::move(o));
    }
    return out;
}

// Every settlement and discount row of the customer's headers in the period, by header, in row
// order. Which of the two a row is follows from its header's kind.
RowsByHeader moneyRows(Tdbmdl_f* dm, int cu_no, const QString& start, const QString& end) {
    RowsByHeader out;
    for (const db::Row& r :
         db::rows(*dm->List_Transaction1,
                  QStringLiteral("select u.su_dno, u.su_bocode, u.su_boname, u.su_won, "
                                 "u.su_gbcode_last "
                                 "from maechul_sum s join sugum u on (u.su_dno = s.cs_no) "
                                 "where s.cs_cu_no = :cu_no and s.cs_date >= :startdate "
                                 "and s.cs_date <= :enddate "
                                 "order by u.su_dno, u.su_no"),
                  {{QStringLiteral("cu_no"), cu_no},
                   {QStringLiteral("startdate"), start},
                   {QStringLiteral("enddate"), end}})) {
        LedgerOutputRow o;
        o.code = r.text("su_bocode");
        o.name = r.text("su_boname");
        o.sum = r.number("su_won");
        o.word = deal::discountWord(codewords::trimmedChar(r.text("su_gbcode_last")));
        out[int(r.integer("su_dno"))].push_back(std::move(o));
    }
    return out;
}

}  // namespace

double balanceBefore(const LedgerHeader& h) {
    return h.balance - balanceSignOf(h.kind) * h.salesum;
}

std::vector<LedgerOutputHeader> ledgerOutput(Tdbmdl_f* dm, int cu_no,
                                             const std::vector<LedgerHeader>& oldestFirst,
                                             const QString& start, const QString& end,
                                             const std::function<void()>& step) {
    RowsByHeader goods = goodsRows(dm, cu_no, start, end);
    RowsByHeader money = moneyRows(dm, cu_no, start, end);
    std::vector<LedgerOutputHeader> out;
    for (const LedgerHeader& h : oldestFirst) {
        if (step) step();
        if (h.date < start || h.date > end) continue;
        LedgerOutputHeader oh;
        oh.header = h;
        oh.balanceBefore = balanceBefore(h);
        const deal::Kind* k = deal::kind(h.kind);
        if (k) {
            RowsByHeader& from = k->part == deal::Part::Goods ? goods : money;
            auto found = from.find(h.cs_no);
            if (found != from.end()) oh.rows = std::move(found->second);
            double b = oh.balanceBefore;
            for (LedgerOutputRow& r : oh.rows) {
                r.part = k->part;
                // A settlement row names its book; a discount row only its kind word.
                if (k->part == deal::Part::Settlement) r.word.clear();
                if (k->part == deal::Part::Discount) r.code.clear(), r.name.clear();
                b += k->balanceSign * r.sum;
                r.balance = b;
            }
        }
        out.push_back(std::move(oh));
    }
    return out;
}

}  // namespace deals
