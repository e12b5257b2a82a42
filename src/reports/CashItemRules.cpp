// The cash item reports' rules apart from their windows.

#include "reports/CashItemRules.h"

#include <QHash>
#include <algorithm>

#include "books/BookStore.h"
#include "common/data/DataAccount.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "reports/DealLineReport.h"
#include "reports/DealReportRules.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportTexts.h"

namespace reports {

CashColumns cashColumns(QChar kind, double won) {
    CashColumns c;
    c.filled = true;
    switch (kind.unicode()) {
        case u'E':
        case u'I':
            c.deposit = won;
            break;
        case u'F':
        case u'J':
            c.withdraw = won;
            break;
        case u'G':
            c.collectDiscount = won;
            break;
        case u'H':
            c.payDiscount = won;
            break;
        default:
            return {};
    }
    return c;
}

bool hasBook(QChar kind) {
    return kind != u'G' && kind != u'H';
}

QString cashKindWord(QChar kind) {
    switch (kind.unicode()) {
        case u'E':
            return QStringLiteral("수금");
        case u'F':
            return QStringLiteral("지불");
        case u'I':
            return QStringLiteral("수입");
        case u'J':
            return QStringLiteral("지출");
        case u'G':
            return QStringLiteral("수할");
        case u'H':
            return QStringLiteral("지할");
        default:
            return {};
    }
}

QString lineBookWord(QChar kind, const QString& bookType) {
    return hasBook(kind) ? books::typeName(bookType.trimmed()) : QString();
}

QStringList cashViewItems() {
    return {QStringLiteral("모두"), QStringLiteral("금전출납장 작성 내용"),
            QStringLiteral("거래장 작성 내용")};
}

std::optional<QString> cashViewCondition(int index, const QString& alias) {
    const char* kinds = nullptr;
    switch (index) {
        case 0:
            kinds = "'F', 'J', 'E', 'I', 'G', 'H'";
            break;
        case 1:
            kinds = "'J', 'I'";
            break;
        case 2:
            kinds = "'F', 'E', 'G', 'H'";
            break;
        default:
            return std::nullopt;
    }
    return QStringLiteral("and (%1su_gbcode_first in (%2))").arg(alias, QLatin1String(kinds));
}

QString cashViewPrintTitle(const QString& viewText, const QString& start, const QString& end) {
    return printTitle({QStringLiteral("보기 : ") + viewText}, start, end);
}

QString cashSubjectPrintTitle(const QString& label, const QString& code, const QString& name,
                              const QString& start, const QString& end) {
    return printTitle({label + QStringLiteral(" : [") + code + QStringLiteral("]") + name}, start,
                      end);
}

namespace {

// The cash-book items and the books, read whole: a year of money rows joined to them in the
// statement would look each up once per row and sort the joined texts with the rows.
struct Names {
    QString first, second, third;
};

QHash<qint64, Names> itemNames(db::Transaction& tr) {
    QHash<qint64, Names> out;
    for (const db::Row& r : db::rows(tr, QStringLiteral("select ac_no, ac_code, ac_gwamok from "
                                                        "acount where ac_no is not null")))
        if (!out.contains(r.field(0).asInt64()))
            out.insert(r.field(0).asInt64(), {r.field(1).asString(), r.field(2).asString(), {}});
    return out;
}

QHash<qint64, Names> bookNames(db::Transaction& tr) {
    QHash<qint64, Names> out;
    for (const db::Row& r :
         db::rows(tr, QStringLiteral("select bo_no, bo_type, bo_code, bo_name from books where "
                                     "bo_no is not null")))
        if (!out.contains(r.field(0).asInt64()))
            out.insert(r.field(0).asInt64(),
                       {r.field(1).asString(), r.field(2).asString(), r.field(3).asString()});
    return out;
}

// The rows are read in runs of the period's days, side by side when there are several: each run
// on an attachment of its own, a run that is not the last ending before the next run's first date,
// so that every row is read once.
std::vector<CashLine> readLines(db::Transaction& tr, const QString& where, const db::Params& binds,
                                const QString& start, const QString& end, int parts) {
    const QHash<qint64, Names> items = itemNames(tr), bookTable = bookNames(tr);
    // The rows come unsorted and are put in the order of date and number here: the engine would
    // sort them with all their texts, which on a year of rows costs more than reading them.
    const db::Database* source = tr.database();
    if (!source || dataaccount::hasHost(source->databaseName)) parts = 1;
    std::vector<PartStatement> statements;
    for (const DayRun& run : dayRuns(start, end, parts)) {
        db::Params runBinds = binds;
        runBinds.append({QStringLiteral("startdate"), run.from});
        runBinds.append({QStringLiteral("enddate"), run.to});
        statements.push_back(
            {QStringLiteral(
                 "select s.su_date, s.su_gbcode_first, s.su_cu_no, s.su_cucode, s.su_cunick, "
                 "s.su_jukyo, s.su_won, s.su_gmcode, s.su_bo_no, s.su_no\n"
                 "from sugum s\n"
                 "where ") +
                 (run.toIncluded
                      ? QStringLiteral("(s.su_date between :startdate and :enddate) ")
                      : QStringLiteral("(s.su_date >= :startdate) and (s.su_date < :enddate) ")) +
                 where,
             runBinds});
    }
    const std::vector<db::Rows> runs = rowsSideBySide(tr, statements);
    enum { Date, Kind, CuNo, CuCode, CuNick, Jukyo, Won, GmCode, BoNo, No };
    size_t total = 0;
    for (const db::Rows& all : runs) total += size_t(all.size());
    std::vector<CashLine> lines;
    lines.reserve(total);
    // The runs follow one another in date order and a date lies in one run only: each is put in
    // order on its own.
    for (const db::Rows& all : runs) {
        std::vector<int> order(all.size());
        std::vector<QString> dates(all.size());
        for (int i = 0; i < all.size(); ++i) {
            order[i] = i;
            dates[i] = all[i].field(Date).asString();
        }
        // The date is "yyyy-mm-dd" text of the code page's one-byte characters, whose order is
        // the engine's; a row without a number comes first of its date, as the engine puts NULL
        // first.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (const int c = QString::compare(dates[a], dates[b]); c != 0) return c < 0;
            const db::Field na = all[a].field(No), nb = all[b].field(No);
            if (na.isNull() || nb.isNull()) return na.isNull() && !nb.isNull();
            return na.asInt64() < nb.asInt64();
        });
        for (const int n : order) {
            const db::Row r = all[n];
            CashLine l;
            l.date = dates[n];
            const QString k = r.field(Kind).asString().trimmed();
            l.kind = k.isEmpty() ? QChar() : k.at(0);
            l.kindWord = cashKindWord(l.kind);
            // A row of no item or of an item that is gone reads empty texts, as an outer join
            // does.
            if (!r.field(GmCode).isNull())
                if (const auto i = items.constFind(r.field(GmCode).asInt64()); i != items.cend()) {
                    l.ac_code = i->first;
                    l.ac_gwamok = i->second;
                }
            if (hasBook(l.kind)) {
                const auto b = r.field(BoNo).isNull()
                                   ? bookTable.cend()
                                   : bookTable.constFind(r.field(BoNo).asInt64());
                const bool found = b != bookTable.cend();
                l.bookWord = books::typeName(found ? b->first.trimmed() : QString());
                if (found) {
                    l.bo_no = r.field(BoNo).asInt64();
                    l.bo_code = b->second;
                    l.bo_name = b->third;
                }
            }
            l.cu_nick = r.field(CuNick).asString();
            l.memo = r.field(Jukyo).asString() + l.cu_nick;
            l.cu_no = r.field(CuNo).asInt64();
            l.cu_code = r.field(CuCode).asString();
            l.money = cashColumns(l.kind, r.field(Won).asFloat());
            lines.push_back(std::move(l));
        }
    }
    return lines;
}

}  // namespace

std::optional<std::vector<CashLine>> cashLines(db::Transaction& tr, const QString& start,
                                               const QString& end, int viewItem, int parts) {
    const std::optional<QString> kinds = cashViewCondition(viewItem, QStringLiteral("s."));
    if (!kinds) return std::nullopt;
    return readLines(tr, *kinds, {}, start, end, parts);
}

std::vector<CashLine> cashItemLines(db::Transaction& tr, qint64 acNo, const QString& start,
                                    const QString& end) {
    return readLines(tr, QStringLiteral("and (s.su_gmcode = :gmcode)"),
                     {{QStringLiteral("gmcode"), acNo}}, start, end, 1);
}

std::vector<CashLine> employeeCashLines(db::Transaction& tr, qint64 daNo, const QString& start,
                                        const QString& end) {
    return readLines(tr,
                     QStringLiteral("and (s.su_da_no = :da_no) and (s.su_gbcode_first in ('E', "
                                    "'F'))"),
                     {{QStringLiteral("da_no"), daNo}}, start, end, 1);
}

std::optional<std::vector<CashItemTotal>> cashItemTotals(db::Transaction& tr, const QString& start,
                                                         const QString& end, int viewItem) {
    const std::optional<QString> kinds = cashViewCondition(viewItem, QStringLiteral("s."));
    if (!kinds) return std::nullopt;
    // The rows are summed per item number first, without a join: grouping a year of rows by the
    // joined code and name texts sorts those texts with every row. The few sums per number are
    // then grouped by code and name as before, so numbers of one code and name still make one
    // row, and so do the rows of no item or of an item that is gone.
    const QString sql =
        QStringLiteral(
            "select a.ac_code, a.ac_gwamok, sum(t.ig) ig, sum(t.cg) cg, sum(t.hi) hi, "
            "sum(t.hc) hc\n"
            "from (select s.su_gmcode,\n"
            " sum(case when (s.su_gbcode_first in ('E', 'I')) then s.su_won else 0 end) ig,\n"
            " sum(case when (s.su_gbcode_first in ('F', 'J')) then s.su_won else 0 end) cg,\n"
            " sum(case when (s.su_gbcode_first = 'G') then s.su_won else 0 end) hi,\n"
            " sum(case when (s.su_gbcode_first = 'H') then s.su_won else 0 end) hc\n"
            " from sugum s\n"
            " where (s.su_date between :startdate and :enddate) ") +
        *kinds +
        QStringLiteral(
            "\n group by s.su_gmcode) t left join acount a on (t.su_gmcode = a.ac_no)\n"
            "group by a.ac_code, a.ac_gwamok\norder by a.ac_code");
    std::vector<CashItemTotal> totals;
    for (const db::Row& r : db::rows(tr, sql, periodBinds(start, end))) {
        CashItemTotal t;
        t.ac_code = r.text("ac_code");
        t.ac_gwamok = r.text("ac_gwamok");
        t.deposit = r.number("ig");
        t.withdraw = r.number("cg");
        t.collectDiscount = r.number("hi");
        t.payDiscount = r.number("hc");
        totals.push_back(std::move(t));
    }
    return totals;
}

}  // namespace reports
