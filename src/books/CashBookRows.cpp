/*
 * Turns the money rows of one book into cash book lines with running balances, totals them, and
 * deletes them. CashBookPager::next() reads a page, passes each row through contentOf() for its
 * columns and adds the row's signed amount to a balance carried from page to page;
 * CashBook::rows() is the same path with a single page. The totals come from sums per kind, and
 * are sorted into income and expense by contentOf() as well, so list and totals follow one rule.
 * CashBook::remove() acts on the scope that the row's kind and its enable mark allow.
 */
#include "books/CashBookRows.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <utility>

#include "books/BalanceStatus.h"
#include "common/balance/BalanceRules.h"
#include "common/data/AsLoaded.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"

namespace books {

// The code is a one-based digit into the table: "3" picks index 2, 카드매출. Anything but a single
// digit from 1 to 6 after trimming gives an empty label, which also keeps the index inside the
// array.
QString cashBookTypeLabel(const QString& code) {
    static const char16_t* labels[] = {u"현금",     u"통장",     u"카드매출",
                                       u"신용카드", u"받을어음", u"지불어음"};
    const QString c = code.trimmed();
    if (c.size() != 1 || c[0] < u'1' || c[0] > u'6') return QString();
    return QString::fromUtf16(labels[c[0].unicode() - u'1']);
}

// The first letter of the kind decides what the row shows, and the balance rules' sign decides
// whether the amount stands under income or expense; a sign of 0 leaves both unset. A transfer can
// be changed only in the book it was written in, where bo_no equals write_no. The same transfer
// seen from the other book gets "N".
CashRow contentOf(const MoneyRow& r) {
    CashRow out;
    out.row = r;
    const QChar k = r.kind.isEmpty() ? QChar() : r.kind[0];
    const int sign = balance::sign(balance::Value::Book, k);
    if (k == u'E' || k == u'F') {
        out.item = r.gwamok;
        out.link = r.cunick;
        out.enable = QStringLiteral("N");
    } else if (k == u'I' || k == u'J') {
        out.item = r.gwamok;
        out.enable = QStringLiteral("Y");
    } else if (k == u'K' || k == u'L') {
        out.item = cashBookTypeLabel(r.lbotype);
        out.link = r.lboname;
        out.enable = r.bo_no == r.write_no ? QStringLiteral("Y") : QStringLiteral("N");
    } else {
        // Other kinds leave before the amounts are set, so they show neither income nor expense
        // and their enable stays empty, which deleteScopeOf() treats as not deletable.
        return out;
    }
    if (sign > 0) out.income = r.won;
    if (sign < 0) out.expense = r.won;
    return out;
}

// Works from the last row up, because the only balance known is the one at the end. With 100 at
// the end and two incoming rows of 30 and 20, the last row shows 100 and the first 100 - 20 = 80.
// The rows must already be in list order.
std::vector<CashRow> walkBack(const std::vector<MoneyRow>& rows, double balanceAtEnd) {
    std::vector<CashRow> out;
    out.reserve(rows.size());
    for (const MoneyRow& r : rows) out.push_back(contentOf(r));
    double after = balanceAtEnd;
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        it->balance = after;
        const QChar k = it->row.kind.isEmpty() ? QChar() : it->row.kind[0];
        after -= balance::sign(balance::Value::Book, k) * it->row.won;
    }
    return out;
}

// Dates are compared as text, so they must all be "yyyy-mm-dd". With today 2024-05-10, a row of
// 2024-05-03 counts in the month, year and period but not in the day. The period slot takes every
// row given, so the caller passes just the rows of the period.
CashTotals totalsOf(const std::vector<CashRow>& rows, const QString& today) {
    CashTotals t;
    const QString month = today.left(7), year = today.left(4);
    for (const CashRow& r : rows) {
        const bool in[4] = {r.row.date == today, r.row.date.left(7) == month,
                            r.row.date.left(4) == year, true};
        for (int i = 0; i < 4; ++i) {
            if (!in[i]) continue;
            if (r.income) t.income[i] += *r.income;
            if (r.expense) t.expense[i] += *r.expense;
        }
    }
    return t;
}

CashLook cashCellLook(CashColumn column, const CashRow& r) {
    switch (column) {
        case CashColumn::Item:
            return r.row.kind == u"E"   ? CashLook::Blue
                   : r.row.kind == u"F" ? CashLook::Red
                                        : CashLook::Black;
        case CashColumn::Memo:
        case CashColumn::Link:
            // Only "N" greys the cell; the empty mark of an unhandled kind leaves it plain.
            return r.enable == u"N" ? CashLook::ZeroNo : CashLook::None;
        case CashColumn::Income:
            return CashLook::Blue;
        case CashColumn::Expense:
            return CashLook::Red;
        case CashColumn::Balance:
            return r.balance < 0 ? CashLook::Red : CashLook::Black;
        case CashColumn::Other:
            break;
    }
    return CashLook::None;
}

// The enable mark is tested first, so a transfer seen from its other book cannot be deleted there.
// An item row goes alone, while a transfer takes all transfer rows of its entry, since removing
// one side would leave the two books disagreeing.
DeleteScope deleteScopeOf(const CashRow& r) {
    if (r.enable != u"Y") return DeleteScope::None;
    if (r.row.kind == u"I" || r.row.kind == u"J") return DeleteScope::Row;
    if (r.row.kind == u"K" || r.row.kind == u"L") return DeleteScope::EntryTransfers;
    return DeleteScope::None;
}

std::vector<CashRow> CashBook::rows(int bo_no, const QString& start, const QString& end) const {
    std::vector<CashRow> out;
    CashBookPager(dm_, bo_no, start, end, 0).next(out);
    return out;
}

namespace {

// Cuts each of the four spans to the period asked for, then adds up the sums per kind inside it. A
// span that lies outside the period keeps its zeros.
CashTotals periodTotals(db::Transaction& tr, int bo_no, const QString& start, const QString& end,
                        const QString& today) {
    CashTotals t;
    // If today does not parse as an ISO date, the month span shrinks to today's text itself.
    const QDate day = QDate::fromString(today, Qt::ISODate);
    // 금일, 금월, 금년 and 기간 as parts of the period (dates as text compare as dates); the
    // monthly sums give the months a part covers whole, so a whole year reads twelve sums and
    // no row.
    const std::pair<QString, QString> spans[4] = {
        {today, today},
        {day.isValid() ? QDate(day.year(), day.month(), 1).toString(Qt::ISODate) : today,
         day.isValid() ? QDate(day.year(), day.month(), day.daysInMonth()).toString(Qt::ISODate)
                       : today},
        {today.left(4) + QStringLiteral("-01-01"), today.left(4) + QStringLiteral("-12-31")},
        {start, end}};
    std::pair<QString, QString> summed[4];
    QHash<QString, double> sumsOf[4];
    for (int i = 0; i < 4; ++i) {
        // For a period of 2024-03-10 to 2024-05-20 and today 2024-05-15, the month becomes 05-01
        // to 05-20 and the year becomes 03-10 to 05-20. The latter equals the period, so the
        // fourth pass reuses the third one's sums.
        summed[i] = {std::max(start, spans[i].first), std::min(end, spans[i].second)};
        if (summed[i].first > summed[i].second) continue;
        // A part that is another one (a year's period is its 금년) is summed once.
        const auto same = std::find(summed, summed + i, summed[i]);
        sumsOf[i] = same != summed + i
                        ? sumsOf[same - summed]
                        : bookPeriodSums(tr, bo_no, summed[i].first, summed[i].second);
        const QHash<QString, double>& sums = sumsOf[i];
        for (auto it = sums.begin(); it != sums.end(); ++it) {
            // As contentOf reads a row: only the kinds that move the book show as 수입 or 지출.
            MoneyRow kind;
            // The probe row has an amount of 0, but contentOf() still sets the optional of the
            // matching side. The tests below ask which side is set, not what it holds, and the
            // amount comes from the sum.
            kind.kind = it.key();
            const CashRow shown = contentOf(kind);
            if (shown.income) t.income[i] += it.value();
            if (shown.expense) t.expense[i] += it.value();
        }
    }
    return t;
}

}  // namespace

CashTotals CashBook::totals(int bo_no, const QString& start, const QString& end,
                            const QString& today) const {
    return periodTotals(*dm_->List_Transaction1, bo_no, start, end, today);
}

// A negative page size becomes 0, which means everything in one page.
CashBookPager::CashBookPager(Tdbmdl_f* dm, int bo_no, QString start, QString end, int pageRows)
    : moment_(dm->Sale_Database1),
      bo_no_(bo_no),
      start_(std::move(start)),
      end_(std::move(end)),
      pageRows_(std::max(0, pageRows)) {}

CashTotals CashBookPager::totals(const QString& today) {
    return periodTotals(moment_.transaction(), bo_no_, start_, end_, today);
}

// Appends to out without clearing it, and returns 0 once the last page has been read. The balance
// and the last date and number carry over between calls, so the pages have to be read in sequence
// by the same pager.
int CashBookPager::next(std::vector<CashRow>& out) {
    if (atEnd_) return 0;
    db::Transaction& tr = moment_.transaction();
    if (!started_) {
        // The items are a short list read once: joined on every row, each of a year's rows would
        // look its item up by the index, which costs as much again as reading the rows.
        QHash<qint64, QString> items;
        for (const db::Row& r :
             db::rows(tr, QStringLiteral("select ac_no, ac_gwamok from acount where ac_no is not "
                                         "null")))
            if (!items.contains(r.integer("ac_no")))
                items.insert(r.integer("ac_no"), r.text("ac_gwamok").trimmed());
        // Both first-page reads finish before a member is set, so if one throws, started_ is still
        // false and the next call repeats them.
        const double before = balance::valueBefore(tr, balance::Value::Book, bo_no_, start_);
        items_ = std::move(items);
        balance_ = before;
    }
    // Ordered as the book, date and number index holds the rows (the book is one), so that a
    // page is one range of it, read in the list's order with nothing to sort. After the first
    // page the range starts at the last date read, and of that date only the later numbers
    // are taken.
    QString sql = QStringLiteral("select ");
    // One row more than the page is requested, just to learn whether another page follows. With a
    // page of 50, 51 rows back mean 50 are taken and more remain, while 50 or fewer mean the end.
    // The extra row is not lost, because the next page starts after the last row taken.
    if (pageRows_ > 0) sql += QStringLiteral("first %1 ").arg(pageRows_ + 1);
    sql += QStringLiteral(
               "s.su_no, s.su_date, s.su_gbcode_first, s.su_jukyo, s.su_cunick, s.su_bo_no, "
               "s.su_lboname, s.su_lbotype, s.su_write_no, s.su_skey, s.su_won, s.su_gmcode, ") +
           data::rowStampColumn(QStringLiteral("s")) +
           QStringLiteral(
               " from sugum s "
               "where s.su_bo_no = :bo_no and s.su_date >= :startdate and s.su_date <= :enddate");
    db::Params params = {{QStringLiteral("bo_no"), bo_no_},
                         {QStringLiteral("startdate"), started_ ? lastDate_ : start_},
                         {QStringLiteral("enddate"), end_}};
    // Together with the start date this continues after the last row read. If that was number 17
    // of 05-03, then number 18 of 05-03 and number 5 of 05-04 both qualify, but number 12 of 05-03
    // does not.
    if (started_) {
        sql += QStringLiteral(" and (s.su_date > :lastdate or s.su_no > :lastno)");
        params.push_back({QStringLiteral("lastdate"), lastDate_});
        params.push_back({QStringLiteral("lastno"), lastNo_});
    }
    sql += QStringLiteral(" order by s.su_bo_no, s.su_date, s.su_no");
    const auto rs = db::rows(tr, sql, params);
    const int taken = pageRows_ > 0 ? std::min(rs.size(), pageRows_) : rs.size();
    out.reserve(out.size() + size_t(taken));
    for (int i = 0; i < taken; ++i) {
        const db::Row r = rs[i];
        MoneyRow m;
        m.no = int(r.integer("su_no"));
        m.date = r.text("su_date");
        m.kind = r.text("su_gbcode_first").trimmed();
        m.jukyo = r.text("su_jukyo");
        m.cunick = r.text("su_cunick").trimmed();
        m.bo_no = int(r.integer("su_bo_no"));
        m.lboname = r.text("su_lboname").trimmed();
        m.lbotype = r.text("su_lbotype").trimmed();
        m.write_no = int(r.integer("su_write_no"));
        m.skey = int(r.integer("su_skey"));
        m.won = r.number("su_won");
        if (!r.isNull("su_gmcode")) m.gwamok = items_.value(r.integer("su_gmcode"));
        m.stamp = r.text("stamp");
        const QChar k = m.kind.isEmpty() ? QChar() : m.kind[0];
        // The movement is added before the balance is copied to the row, so a row's balance
        // includes its own amount: from 1000, an income of 300 shows 1300 and an expense of 200
        // after it shows 1100.
        balance_ += balance::sign(balance::Value::Book, k) * m.won;
        lastDate_ = m.date;
        lastNo_ = m.no;
        CashRow c = contentOf(m);
        c.balance = balance_;
        out.push_back(std::move(c));
    }
    started_ = true;
    atEnd_ = pageRows_ == 0 || rs.size() <= pageRows_;
    // Must stay after the loop and the end test: the moment is given up only when no further page
    // will be read from it.
    if (atEnd_) moment_.end();
    return taken;
}

int CashBook::transferRowsOfEntry(int skey) const {
    return db::scalar<int>(*dm_->List_Transaction1,
                           QStringLiteral("select count(*) from sugum where su_skey = :suskey and "
                                          "su_gbcode_first in ('K', 'L')"),
                           {{QStringLiteral("suskey"), skey}})
        .value_or(0);
}

// Returns 0 without starting a write when the row may not be deleted here. Otherwise the claim and
// the delete run in the same write, the claim first, so that a row changed since it was listed
// stops the delete.
int CashBook::remove(const CashRow& row) const {
    qint64 n = 0;
    const DeleteScope scope = deleteScopeOf(row);
    if (scope == DeleteScope::None) return 0;
    dm_->write([&] {
        db::Transaction& tr = *dm_->Work_Transaction1;
        // The row as the list showed it; a transfer's rows in the other book were written with
        // it and are replaced only with it (an edit of the entry gives them all a new key).
        data::claimForDelete(*dm_,
                             data::DocumentRows{QStringLiteral("sugum"), QStringLiteral("su_no")},
                             row.row.no, row.row.stamp, QStringLiteral("금전출납 내역"));
        // Only the row itself goes in the first case. The other case matches the entry's key but
        // names the kinds K and L, so item rows stored under the same key stay.
        if (scope == DeleteScope::Row)
            n = db::exec(tr, QStringLiteral("delete from sugum where su_no = :suno"),
                         {{QStringLiteral("suno"), row.row.no}});
        else
            n = db::exec(
                tr,
                QStringLiteral(
                    "delete from sugum where (su_skey = :suskey) and "
                    "((su_gbcode_first = :codefirstL) or (su_gbcode_first = :codefirstK))"),
                {{QStringLiteral("suskey"), row.row.skey},
                 {QStringLiteral("codefirstL"), QStringLiteral("L")},
                 {QStringLiteral("codefirstK"), QStringLiteral("K")}});
    });
    return int(n);
}

}  // namespace books
