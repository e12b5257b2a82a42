/*
 * Fills a DailyFigures in nine stages that run one after another on the caller's transaction.
 * Stages 1 and 2 take balances at the end date alone, while the later ones count and sum rows
 * between the two dates. Each stage clears its own fields before reading, because a group without
 * rows returns nothing that could overwrite an old value. The period stages pass their results
 * through read, which rounds them, and each stage ends with one call to the progress callback.
 */
#include "books/DailyReport.h"

#include "common/balance/BalanceRules.h"
#include "platform/db/Rows.h"
#include "platform/money/Rounding.h"

namespace books {

double wholeEven(double v) {
    try {
        return double(money::roundDouble(v, 0, money::Rounding::HalfToEven));
    } catch (const money::RangeError&) {
        return v;  // beyond what a double holds whole: it is whole already
    }
}

namespace {

// Relies on the query naming its count c and its sum s, as the period stages' queries do. Balances
// do not come through here and keep their fractions.
CountAmount read(const db::Row& r) {
    return {wholeEven(r.number("c")), wholeEven(r.number("s"))};
}

// Padding is trimmed, so "A " gives A, but an empty or longer text such as "AB" gives the null
// character, which matches no kind or type compared below.
QChar letter(const db::Row& r, const char* field) {
    const QString t = r.text(field).trimmed();
    return t.size() == 1 ? t[0] : QChar();
}

}  // namespace

void dailyFigures(db::Transaction& tr, const QString& start, const QString& end, DailyFigures& f,
                  const std::function<void()>& step) {
    // The callback may be empty, and calling an empty std::function throws, hence the test.
    auto done = [&] {
        if (step) step();
    };
    // SQL between includes both bounds, so equal dates select that one day, and a start after the
    // end selects nothing.
    const db::Params period = {{QStringLiteral("startdate"), start},
                               {QStringLiteral("enddate"), end}};

    // 1. Every customer, active or closed, at the end date.
    f.bond = f.debt = 0;
    {
        const balance::Values v = balance::valuesAt(tr, balance::Value::Customer, end);
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            // Debt keeps its minus sign, so sum1 can simply add the two: balances 500, -200 and 0
            // give bond 500, debt -200 and a sum of 300.
            if (it.value() > 0)
                f.bond += it.value();
            else
                f.debt += it.value();
        }
    }
    done();

    // 2. Every book at the end date, in book-number order, all of them in the sum.
    {
        const balance::Values v = balance::valuesAt(tr, balance::Value::Book, end);
        f.books.clear();
        f.bankSum = 0;
        // The books table decides which slots exist and their order; the balances only supply the
        // amounts, looked up by book number.
        for (const db::Row& r :
             db::rows(tr, QStringLiteral("select bo_no, bo_name from books order by bo_no"))) {
            const double b = v.value(r.integer("bo_no"));
            f.books.push_back({r.text("bo_name"), b});
            f.bankSum += b;
        }
    }
    done();

    // 3. Deal headers of the period, every customer's.
    f.deals = {};
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select cs_gbcode_first as k, count(*) as c, sum(cs_salesum) "
                                 "as s\nfrom maechul_sum\n"
                                 "where cs_date between :startdate and :enddate\n"
                                 "group by cs_gbcode_first"),
                  period)) {
        const QChar k = letter(r, "k");
        // The range test keeps the index inside the eight elements: A goes to 0, H to 7, and the
        // null character is dropped.
        if (k >= u'A' && k <= u'H') f.deals[k.unicode() - u'A'] = read(r);
    }
    done();

    // 4. Cash-book income and expense of the period.
    f.income = f.expense = {};
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select su_gbcode_first as k, count(*) as c, sum(su_won) as s\n"
                                 "from sugum\n"
                                 "where (su_date between :startdate and :enddate) and "
                                 "(su_gbcode_first in ('I', 'J'))\n"
                                 "group by su_gbcode_first"),
                  period)) {
        if (letter(r, "k") == u'I') f.income = read(r);
        if (letter(r, "k") == u'J') f.expense = read(r);
    }
    done();

    // 5. Money of the period by the type of its book; rows without a book of a listed type
    // count nowhere.
    f.collection = f.incomeByType = f.payment = f.expenseByType = {};
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select s.su_gbcode_first as k, b.bo_type as t, count(*) as c, "
                                 "sum(s.su_won) as s\n"
                                 "from sugum s left join books b on (s.su_bo_no = b.bo_no)\n"
                                 "where (s.su_date between :startdate and :enddate) and "
                                 "(s.su_gbcode_first in ('E', 'F', 'I', 'J'))\n"
                                 "group by s.su_gbcode_first, b.bo_type"),
                  period)) {
        const QChar k = letter(r, "k"), t = letter(r, "t");
        // Types 3 and 5 are listed for incoming money only, 4 and 6 for outgoing only. A payment
        // from a type 4 book lands in row 2, while a collection on it lands in no row.
        const bool in = k == u'E' || k == u'I';
        const auto& types = in ? kInTypes : kOutTypes;
        for (int row = 0; row < 4; ++row) {
            if (t != QLatin1Char(types[row])) continue;
            auto& target = k == u'E'   ? f.collection
                           : k == u'I' ? f.incomeByType
                           : k == u'F' ? f.payment
                                       : f.expenseByType;
            // Plain assignment is enough because the query groups by kind and type, giving one row
            // for each pair.
            target[row] = read(r);
        }
    }
    done();

    // 6, 7. Paper tax invoices and exempt invoices.
    auto bySide = [&](const QString& table, const QString& p, CountAmount& sale, CountAmount& buy) {
        // Column and table names cannot be bound as parameters, so they are inserted as text: p is
        // the column prefix and table the table, as in te_gubun from tex. The dates stay bound.
        sale = buy = {};
        for (const db::Row& r :
             db::rows(tr,
                      QStringLiteral("select %1_gubun as g, count(*) as c, sum(%1_salesum) as s\n"
                                     "from %2\n"
                                     "where %1_date between :startdate and :enddate\n"
                                     "group by %1_gubun")
                          .arg(p, table),
                      period)) {
            const QString g = r.text("g").trimmed();
            if (g == u"매출") sale = read(r);
            if (g == u"매입") buy = read(r);
        }
        done();
    };
    bySide(QStringLiteral("tex"), QStringLiteral("te"), f.taxSale, f.taxBuy);
    bySide(QStringLiteral("bil"), QStringLiteral("bi"), f.billSale, f.billBuy);

    // 8, 9. Estimates and purchase orders written in the period.
    auto written = [&](const QString& table, const QString& p, CountAmount& out) {
        out = {};
        // An aggregate without group by returns one row even when nothing matches, so no rows in
        // the period still reaches read.
        if (const auto r =
                db::firstRow(tr,
                             QStringLiteral("select count(*) as c, sum(%1_gum) as s from %2\n"
                                            "where %1_date between :startdate and :enddate")
                                 .arg(p, table),
                             period))
            out = read(*r);
        done();
    };
    written(QStringLiteral("estimate"), QStringLiteral("es"), f.estimates);
    written(QStringLiteral("balju"), QStringLiteral("ba"), f.orders);
}

}  // namespace books
