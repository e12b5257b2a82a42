#include "books/BalanceStatus.h"

#include <QHash>

#include "common/balance/BalanceRules.h"
#include "platform/db/Rows.h"

namespace books {

namespace {

// The rows that count in the period or after its end lie on or after the smaller of the start
// date and the end date: a bound an index on the date can take.
QString lowerBound(const QString& start, const QString& end) {
    return start < end ? start : end;
}

}  // namespace

std::vector<CustomerBalance> customerBalances(db::Transaction& tr, const QString& startCode,
                                              const QString& endCode, const QString& start,
                                              const QString& end) {
    std::vector<CustomerBalance> out;
    QHash<qint64, int> indexOf;
    for (const db::Row& r : db::rows(
             tr,
             QStringLiteral(
                 "select c.cu_no, c.cu_code, c.cu_nick, c.cu_nowwon, c.cu_safewon, d.da_code, "
                 "d.da_name\n"
                 "from customer c left outer join damdang d on (c.cu_da_no = d.da_no)\n"
                 "where (c.cu_inout = 'I') and (c.cu_code between :startcode and :endcode)\n"
                 "order by c.cu_code"),
             {{QStringLiteral("startcode"), startCode}, {QStringLiteral("endcode"), endCode}})) {
        CustomerBalance c;
        c.cu_no = r.integer("cu_no");
        c.cu_code = r.text("cu_code");
        c.cu_nick = r.text("cu_nick");
        c.cu_nowwon = r.number("cu_nowwon");
        c.cu_safewon = r.number("cu_safewon");
        c.da_code = r.text("da_code");
        c.da_name = r.text("da_name");
        indexOf.insert(c.cu_no, int(out.size()));
        out.push_back(std::move(c));
    }
    if (out.empty()) return out;
    for (const db::Row& r : db::rows(
             tr,
             QStringLiteral(
                 "select m.cs_cu_no, m.cs_gbcode_first,\n"
                 " sum(case when (m.cs_date between :startdate and :enddate) then m.cs_salesum "
                 "else 0 end) as now_sum,\n"
                 " sum(case when (m.cs_date > :enddate) then m.cs_salesum else 0 end) as "
                 "next_sum\n"
                 "from maechul_sum m\n"
                 "where (m.cs_date >= :lower)\n"
                 "group by m.cs_cu_no, m.cs_gbcode_first"),
             {{QStringLiteral("startdate"), start},
              {QStringLiteral("enddate"), end},
              {QStringLiteral("lower"), lowerBound(start, end)}})) {
        const int i = indexOf.value(r.integer("cs_cu_no"), -1);
        const QString kind = r.text("cs_gbcode_first").trimmed();
        if (i < 0 || kind.size() != 1 || kind[0] < u'A' || kind[0] > u'H') continue;
        const int k = kind[0].unicode() - u'A';
        out[i].sums.period[k] += r.number("now_sum");
        out[i].sums.after[k] += r.number("next_sum");
    }
    for (CustomerBalance& c : out) {
        double present = c.cu_nowwon, last = 0;
        for (int k = 0; k < 8; ++k)
            present -= balance::sign(balance::Value::Customer, QChar(u'A' + k)) * c.sums.after[k];
        last = present;
        for (int k = 0; k < 8; ++k)
            last -= balance::sign(balance::Value::Customer, QChar(u'A' + k)) * c.sums.period[k];
        c.present = present;
        c.last = last;
        c.less = present - c.cu_safewon;
    }
    return out;
}

std::vector<BookBalance> bookBalances(db::Transaction& tr, const QString& start, const QString& end,
                                      const QString& orderSetting) {
    std::vector<BookBalance> out;
    QHash<qint64, int> indexOf;
    QString order;
    if (orderSetting.trimmed() == u"코드순") order = QStringLiteral("\norder by b.bo_code");
    if (orderSetting.trimmed() == u"제품순") order = QStringLiteral("\norder by b.bo_name");
    for (const db::Row& r : db::rows(
             tr, QStringLiteral("select b.bo_no, b.bo_code, b.bo_name, b.bo_prbalance, b.bo_type\n"
                                "from books b") +
                     order)) {
        BookBalance b;
        b.bo_no = r.integer("bo_no");
        b.bo_code = r.text("bo_code");
        b.bo_name = r.text("bo_name");
        b.bo_type = r.text("bo_type").trimmed();
        b.bo_prbalance = r.number("bo_prbalance");
        indexOf.insert(b.bo_no, int(out.size()));
        out.push_back(std::move(b));
    }
    if (out.empty()) return out;
    for (const db::Row& r : db::rows(
             tr,
             QStringLiteral(
                 "select s.su_bo_no, s.su_gbcode_first,\n"
                 " sum(case when (s.su_date between :startdate and :enddate) then s.su_won else 0 "
                 "end) as now_sum,\n"
                 " sum(case when (s.su_date > :enddate) then s.su_won else 0 end) as next_sum\n"
                 "from sugum s\n"
                 "where (s.su_date >= :lower)\n"
                 "group by s.su_bo_no, s.su_gbcode_first"),
             {{QStringLiteral("startdate"), start},
              {QStringLiteral("enddate"), end},
              {QStringLiteral("lower"), lowerBound(start, end)}})) {
        const int i = indexOf.value(r.integer("su_bo_no"), -1);
        const QString kind = r.text("su_gbcode_first").trimmed();
        if (i < 0 || kind.size() != 1) continue;
        const int sign = balance::sign(balance::Value::Book, kind[0]);
        BookBalance& b = out[i];
        if (sign > 0) {
            b.in += r.number("now_sum");
            b.inAfter += r.number("next_sum");
        } else if (sign < 0) {
            b.out += r.number("now_sum");
            b.outAfter += r.number("next_sum");
        }
    }
    for (BookBalance& b : out) {
        b.present = b.bo_prbalance + b.outAfter - b.inAfter;
        b.last = b.present + b.out - b.in;
    }
    return out;
}

}  // namespace books
