/*
 * Builds one select over customer for the chosen option and runs it. statement() touches no
 * database: it picks the condition, fills just the parameters that condition names and appends the
 * order. find() runs the result on the read transaction and copies each row into a Found.
 * Conditions on deals take one of two shapes, a join to a distinct set of customer numbers or a
 * not exists over maechul_sum.
 */
#include "masterdata/MailExtraction.h"

#include "common/data/dbmdl.h"

namespace mailextraction {

namespace {

// The fragments added later rely on the alias c, and find() reads these columns by name.
const QString kSelect = QStringLiteral(
    "select c.cu_code, c.cu_nick, c.cu_tel1, c.cu_cpost, c.cu_cadd1, c.cu_cadd2, c.cu_daepyo, "
    "c.cu_cudamdang from customer c");

// The customers with at least one header (or line) of the set: the set is made once from its
// own index and joined, so that a customer with many deals comes once.
QString joinedOnce(const QString& distinctSet) {
    // The set passed in must name its customer number k. Being an inner join, it drops numbers
    // that match no customer.
    return kSelect + QStringLiteral(" join (") + distinctSet +
           QStringLiteral(") t on (t.k = c.cu_no)");
}

// kindFilter lands inside the subquery, so it must begin with " and "; an empty one counts deals
// of every kind. The comparison is strict: a deal dated exactly :date does not exclude the
// customer. One without any deal is listed too.
QString noneSince(const QString& kindFilter) {
    return kSelect +
           QStringLiteral(
               " where not exists (select 1 from maechul_sum ms "
               "where (ms.cs_cu_no = c.cu_no) and (ms.cs_date > :date)") +
           kindFilter + QStringLiteral(")");
}

QString orderLine(const QString& orderBy) {
    if (orderBy == u"코드순") return QStringLiteral(" order by c.cu_code");
    if (orderBy == u"제품순") return QStringLiteral(" order by c.cu_nick");
    return {};
}

}  // namespace

Statement statement(Option option, const Inputs& in, const QString& orderBy) {
    Statement s;
    switch (option) {
        case Option::All:
            s.sql = kSelect;
            break;
        case Option::Customer:
            s.sql = kSelect + QStringLiteral(" where c.cu_no = :cu_no");
            s.params = {{QStringLiteral("cu_no"), in.cu_no}};
            break;
        case Option::SalesBetween:
        case Option::CollectBetween: {
            // Both options share this text and differ only in the kind letter and the pair of
            // dates; between includes both end dates.
            const bool sales = option == Option::SalesBetween;
            s.sql = joinedOnce(
                QStringLiteral(
                    "select distinct cs_cu_no k from maechul_sum "
                    "where (cs_date between :s_date and :e_date) and (cs_gbcode_first = '%1')")
                    .arg(sales ? QStringLiteral("A") : QStringLiteral("E")));
            s.params = {{QStringLiteral("s_date"), sales ? in.salesFrom : in.collectFrom},
                        {QStringLiteral("e_date"), sales ? in.salesTo : in.collectTo}};
            break;
        }
        // Asks the goods lines by their own date, with no filter on the kind of deal.
        case Option::ProductBetween:
            s.sql = joinedOnce(QStringLiteral(
                "select distinct ch_cu_no k from maechul "
                "where (ch_date between :startdate and :enddate) and (ch_pr_no = :ch_pr_no)"));
            s.params = {{QStringLiteral("startdate"), in.productFrom},
                        {QStringLiteral("enddate"), in.productTo},
                        {QStringLiteral("ch_pr_no"), in.pr_no}};
            break;
        case Option::NoSalesSince:
            s.sql = noneSince(QStringLiteral(" and (ms.cs_gbcode_first = 'A')"));
            s.params = {{QStringLiteral("date"), in.noSalesSince}};
            break;
        case Option::NoCollectSince:
            s.sql = noneSince(QStringLiteral(" and (ms.cs_gbcode_first = 'E')"));
            s.params = {{QStringLiteral("date"), in.noCollectSince}};
            break;
        case Option::NoDealSince:
            s.sql = noneSince(QString());
            s.params = {{QStringLiteral("date"), in.noDealSince}};
            break;
        case Option::PositiveBalance:
            // Strictly above zero, so a balance of exactly 0 is left out.
            s.sql = kSelect + QStringLiteral(" where c.cu_nowwon > 0");
            break;
    }
    s.sql += orderLine(orderBy);
    return s;
}

std::vector<Found> find(Tdbmdl_f* dm, Option option, const Inputs& in, const QString& orderBy) {
    const Statement s = statement(option, in, orderBy);
    std::vector<Found> out;
    const db::Rows rows = db::rows(*dm->List_Transaction1, s.sql, s.params);
    // Found is filled by position, so the r.text() calls below must keep the order of its members.
    out.reserve(rows.size());
    for (const db::Row& r : rows)
        out.push_back({r.text("cu_code"), r.text("cu_nick"), r.text("cu_tel1"), r.text("cu_cpost"),
                       r.text("cu_cadd1"), r.text("cu_cadd2"), r.text("cu_daepyo"),
                       r.text("cu_cudamdang")});
    return out;
}

QString countText(int n) {
    return QStringLiteral("불러온 데이터 : %1 건").arg(n);
}

}  // namespace mailextraction
