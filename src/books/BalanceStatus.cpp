/*
 * Works balances out backwards: the value at the end date comes from the balance rules, and the
 * period's movements are taken off it to reach the balance before the period. The customer and
 * book lists first read their masters and note each one's position in a hash. periodSums then
 * reports sums per master and kind to a callback, which drops them into the right row. A
 * SummedRows constant tells it which tables and columns to read, so deal headers and money rows
 * share the same code.
 */
#include "books/BalanceStatus.h"

#include <QHash>
#include <functional>
#include <optional>

#include "common/balance/BalanceRules.h"
#include "common/balance/MonthSpan.h"
#include "platform/db/Rows.h"

namespace books {

namespace {

// A table of dated rows and the table of its monthly sums per master and kind.
struct SummedRows {
    // These names are pasted into the SQL text rather than bound as parameters, so they must stay
    // fixed constants and not come from input.
    const char* rows;  // maechul_sum
    const char* master;
    const char* date;
    const char* kind;
    const char* amount;
    const char* sums;  // customer_month
    const char* sumMaster;
    // Compared with the firstWhole and lastWhole of a MonthSpan, so the column must hold months in
    // that same form.
    const char* sumMonth;
    const char* sumKind;
    const char* sumAmount;
};

// The values fill the struct by position: the first five describe the dated rows, the last five
// the monthly sums.
constexpr SummedRows kDealHeaders = {"maechul_sum", "cs_cu_no",       "cs_date",  "cs_gbcode_first",
                                     "cs_salesum",  "customer_month", "cm_cu_no", "cm_month",
                                     "cm_kind",     "cm_won"};
// Here the master is the book in su_bo_no; the row query does not look at su_lbo_no.
constexpr SummedRows kMoneyRows = {"sugum",   "su_bo_no",   "su_date",  "su_gbcode_first",
                                   "su_won",  "book_month", "bm_bo_no", "bm_month",
                                   "bm_kind", "bm_won"};

// Per master and kind letter, the sum of the rows dated in the period, in `add(master, kind,
// sum)`; of one master only when `only` is given. The months the period covers whole come from
// the monthly sums; the rows are read only for the first and the last month where the period
// covers them in part. A date that is not a date text reads the rows of the period alone.
void periodSums(db::Transaction& tr, const SummedRows& t, const QString& start, const QString& end,
                const std::function<void(qint64, const QString&, double)>& add,
                std::optional<qint64> only = std::nullopt) {
    const QString master = QString::fromLatin1(t.master), date = QString::fromLatin1(t.date),
                  kind = QString::fromLatin1(t.kind), amount = QString::fromLatin1(t.amount);
    // The outer dates stay bound in the row query even when partial months narrow it further.
    db::Params params{{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}};
    // One master is reached by its key in the sums and by its master and date index in the rows.
    const auto ofMaster = [&](const char* column) {
        // Both queries take this condition, each with its own master column but the same :master
        // parameter, so each parameter list has to carry it.
        return only ? QStringLiteral(" and (%1 = :master)").arg(QString::fromLatin1(column))
                    : QString();
    };
    if (only) params.append({QStringLiteral("master"), *only});
    QString months;
    // For 2024-01-15 to 2024-04-10, February and March come from the monthly sums, and the rows
    // are read only for 15 to 31 January and 1 to 10 April.
    if (const std::optional<balance::MonthSpan> span = balance::monthSpan(start, end)) {
        db::Params wholeParams{{QStringLiteral("firstwhole"), span->firstWhole},
                               {QStringLiteral("lastwhole"), span->lastWhole}};
        if (only) wholeParams.append({QStringLiteral("master"), *only});
        // A period such as 10 to 20 January covers no whole month, and the monthly sums are then
        // not asked at all.
        if (span->hasWhole())
            for (const db::Row& r :
                 db::rows(tr,
                          QStringLiteral("select %1 as id, %2 as k, sum(%3) as period_sum\n"
                                         "from %4\n"
                                         "where (%5 between :firstwhole and :lastwhole)%6\n"
                                         "group by %1, %2")
                              .arg(QString::fromLatin1(t.sumMaster), QString::fromLatin1(t.sumKind),
                                   QString::fromLatin1(t.sumAmount), QString::fromLatin1(t.sums),
                                   QString::fromLatin1(t.sumMonth), ofMaster(t.sumMaster)),
                          wholeParams))
                add(r.integer("id"), r.text("k"), r.number("period_sum"));
        // Whole months alone are finished here. Going on would leave months empty, and the row
        // query would count the entire period a second time.
        if (span->rowMonths.empty()) return;
        QStringList touched;
        // Numbered names keep the ranges apart: two partial months use :from0, :to0, :from1 and
        // :to1.
        for (size_t i = 0; i < span->rowMonths.size(); ++i) {
            const QString from = QStringLiteral("from%1").arg(i),
                          to = QStringLiteral("to%1").arg(i);
            touched << QStringLiteral("(%1 between :%2 and :%3)").arg(date, from, to);
            params.append({from, span->rowMonths[i].first});
            params.append({to, span->rowMonths[i].second});
        }
        // The outer brackets hold the or-ed ranges together; without them a later range would
        // escape the conditions joined by and.
        months = QStringLiteral(" and (%1)").arg(touched.join(QStringLiteral(" or ")));
    }
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select %1 as id, %2 as k, sum(%3) as period_sum\n"
                                 "from %4\n"
                                 "where (%5 between :startdate and :enddate)%6%7\n"
                                 "group by %1, %2")
                      .arg(master, kind, amount, QString::fromLatin1(t.rows), date, months,
                           ofMaster(t.master)),
                  params)) {
        // Rows without a master form a group with a null id, which belongs to nobody.
        if (r.isNull("id")) continue;
        // The same master and kind can arrive twice, once from the monthly sums and once from the
        // rows, so a callback must add to its total and not assign it.
        add(r.integer("id"), r.text("k"), r.number("period_sum"));
    }
}

}  // namespace

// Codes compare as text, so "10" lies between "1" and "2". Only customers with cu_inout 'I' are
// listed.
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
        // The size before push_back is the position the customer is about to take.
        indexOf.insert(c.cu_no, int(out.size()));
        out.push_back(std::move(c));
    }
    if (out.empty()) return out;
    // The sums cover all customers, so those outside the code range are dropped here by the -1
    // from the hash.
    periodSums(tr, kDealHeaders, start, end, [&](qint64 cu_no, const QString& k, double sum) {
        const int i = indexOf.value(cu_no, -1);
        const QString kind = k.trimmed();
        // The letter test also guards the array of eight: A goes to slot 0, C to slot 2, H to slot
        // 7.
        if (i < 0 || kind.size() != 1 || kind[0] < u'A' || kind[0] > u'H') return;
        out[i].sums.period[kind[0].unicode() - u'A'] += sum;
    });
    QList<qint64> listed;
    for (const CustomerBalance& c : out) listed << c.cu_no;
    const balance::Values atEnd = balance::valuesAt(tr, balance::Value::Customer, end, listed);
    for (CustomerBalance& c : out) {
        // A customer the balance rules return no value for keeps the stored cu_nowwon.
        c.present = atEnd.value(c.cu_no, c.cu_nowwon);
        c.last = c.present;
        // Undoes the period kind by kind. With 500 at the end, 300 in a kind of sign +1 and 100 in
        // a kind of sign -1, last is 500 - 300 + 100 = 300.
        for (int k = 0; k < 8; ++k)
            c.last -= balance::sign(balance::Value::Customer, QChar(u'A' + k)) * c.sums.period[k];
        // Negative when the balance is under cu_safewon: 500 against 800 gives -300.
        c.less = c.present - c.cu_safewon;
    }
    return out;
}

// Reads every book, so valuesAt is asked without a list of keys, unlike for customers.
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
    periodSums(tr, kMoneyRows, start, end, [&](qint64 bo_no, const QString& k, double sum) {
        const int i = indexOf.value(bo_no, -1);
        const QString kind = k.trimmed();
        if (i < 0 || kind.size() != 1) return;
        // The balance rules decide the direction; a kind of sign 0 counts neither as in nor as
        // out.
        const int sign = balance::sign(balance::Value::Book, kind[0]);
        if (sign > 0) out[i].in += sum;
        if (sign < 0) out[i].out += sum;
    });
    const balance::Values atEnd = balance::valuesAt(tr, balance::Value::Book, end);
    for (BookBalance& b : out) {
        b.present = atEnd.value(b.bo_no, b.bo_prbalance);
        // Reverses the period's movements: 900 at the end with 500 in and 200 out means 600 before
        // it.
        b.last = b.present + b.out - b.in;
    }
    return out;
}

// Keeps every kind, also those that move no balance. A kind without rows or monthly sums has no
// entry, so read with value(), which gives 0, rather than expecting a key.
QHash<QString, double> bookPeriodSums(db::Transaction& tr, qint64 bo_no, const QString& start,
                                      const QString& end) {
    QHash<QString, double> out;
    periodSums(
        tr, kMoneyRows, start, end,
        [&](qint64, const QString& k, double sum) { out[k.trimmed()] += sum; }, bo_no);
    return out;
}

}  // namespace books
