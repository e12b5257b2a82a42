/*
 * Reads one customer's ledger and works out the figures shown with it. CustomerLedger::read()
 * fetches the present balance and the headers in a transaction of its own, then passes them in
 * memory through walkBalances, shownHeaders and totalsOf. That order matters: the period filter
 * copies headers, so their balances must be set before it runs. The detail rows, the customer list
 * and the bulk balances are read in the data module's List_Transaction1 instead. The free
 * functions touch no database; they also supply the customer search and the new-deal buttons with
 * their tables and question texts.
 */
#include "deals/CustomerLedger.h"

#include <ibase.h>

#include "common/balance/BalanceRules.h"
#include "common/code/CodeWords.h"
#include "common/data/AsLoaded.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/deal/InvoiceMark.h"
#include "common/program/ProgramState.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace deals {

QString CustomerLedger::headerStamp(int cs_no) const {
    return data::stampOf(*dm_->List_Transaction1, deal::headerTables(), cs_no).value_or(QString());
}

namespace {

// Zero-padded year, month and day make text order equal to date order, which the string
// comparisons in totalsOf depend on.
const QString kDate = QStringLiteral("yyyy-MM-dd");

// A read-only snapshot that does not wait on locks: the present balance and the headers it
// came from are seen at one moment.
QByteArray snapshotParams() {
    const char items[] = {char(isc_tpb_read), char(isc_tpb_concurrency), char(isc_tpb_nowait)};
    // The length is given explicitly because the array has no terminating zero.
    return QByteArray(items, sizeof items);
}

// Surrounding blanks are ignored but case is not: "Y " is true, while "y" and an empty text are
// false.
bool isY(const QString& v) {
    return v.trimmed() == u"Y";
}

}  // namespace

qint64 listedVersion(const QString& listed) {
    bool whole = false;
    const qint64 v = listed.trimmed().toLongLong(&whole);
    // The whole text must be a number: "17 " gives 17, while an empty text, "17x" and "-5" all
    // give -1.
    return whole && v >= 0 ? v : -1;
}

double LedgerTotals::at(TotalsRow row, QChar kind) const {
    const int i = deal::totalsIndex(kind);
    // A kind without a totals column reads as 0 instead of indexing outside the row.
    return i < 0 ? 0.0 : sums[row][i];
}

// The labels are matched to TotalsRow by position, so the two must change together.
const std::array<QString, 4>& totalsRowLabels() {
    static const std::array<QString, 4> labels = {
        QStringLiteral("금일 계"), QStringLiteral("금월 계"), QStringLiteral("금년 계"),
        QStringLiteral("기간 계")};
    return labels;
}

// The list must be oldest first, because the walk starts at its end. Example with present 1000:
// the newest header has sign -1 and sum 200, the one before it sign +1 and sum 300. The newest
// gets 1000, the older one 1000 + 200 = 1200, and b ends at 900, the balance before both. An empty
// list is left alone.
void walkBalances(std::vector<LedgerHeader>& headers, double present) {
    double b = present;
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        // Set before the movement is taken off, since the balance includes the header's own
        // movement.
        it->balance = b;
        b -= balance::sign(balance::Value::Customer, it->kind) * it->salesum;
    }
}

std::vector<LedgerHeader> shownHeaders(const std::vector<LedgerHeader>& oldestFirst,
                                       const QString& start, const QString& end) {
    std::vector<LedgerHeader> out;
    // An empty end date lets no dated header through, and an empty start date sets no lower limit.
    for (const LedgerHeader& h : oldestFirst)
        if (h.date >= start && h.date <= end) out.push_back(h);
    return out;
}

// Only headers of the shown period are summed, so a today outside it leaves rows at zero. With a
// period of January to March and a today of 10 May in the same year, the day and month rows stay 0
// and the year row equals the period row.
LedgerTotals totalsOf(const std::vector<LedgerHeader>& shown, const QDate& today) {
    const QString day = today.toString(kDate);
    const QString monthStart = QDate(today.year(), today.month(), 1).toString(kDate);
    // The month and year run to their last day, not to today, so a header dated ahead within the
    // month still counts.
    const QString monthEnd =
        QDate(today.year(), today.month(), today.daysInMonth()).toString(kDate);
    const QString yearStart = QDate(today.year(), 1, 1).toString(kDate);
    const QString yearEnd = QDate(today.year(), 12, 31).toString(kDate);
    LedgerTotals t;
    for (const LedgerHeader& h : shown) {
        const int k = deal::totalsIndex(h.kind);
        // A kind without a column is left out of all four rows, the period row included.
        if (k < 0) continue;
        t.sums[PeriodRow][k] += h.salesum;
        if (h.date == day) t.sums[TodayRow][k] += h.salesum;
        if (h.date >= monthStart && h.date <= monthEnd) t.sums[MonthRow][k] += h.salesum;
        if (h.date >= yearStart && h.date <= yearEnd) t.sums[YearRow][k] += h.salesum;
    }
    return t;
}

// The position of a word is the searchMode that customerListQuery receives, so this order must
// match its field table.
QStringList searchModeWords() {
    return {QStringLiteral("거래처명으로"), QStringLiteral("코드로"), QStringLiteral("이름으로"),
            QStringLiteral("전화번호로"), QStringLiteral("주소로")};
}

customerlookup::Query customerListQuery(const TProgramState& st, const QString& orderBy,
                                        std::optional<int> searchMode, const QString& text) {
    using customerlookup::Field;
    customerlookup::Query q;
    q.state = customerlookup::State::Active;
    q.orderBy = orderBy;
    q.onlyEmployee = customerlookup::employeeFilter(st);
    if (searchMode) {
        static const Field fields[] = {Field::Name, Field::Code, Field::Person, Field::Phone,
                                       Field::Address};
        // A mode outside the table is clamped: -1 searches by name and 9 by address.
        q.field = fields[qBound(0, *searchMode, 4)];
        q.find = text;
    }
    return q;
}

// The verb is not always the caption: 수할 carries the verb 수금, and newDealQuestion tests that verb
// to leave out its closing note.
const std::vector<NewDealAction>& newDealActions() {
    static const std::vector<NewDealAction> all = {
        {"ac_maechul", QStringLiteral("매출"), Qt::Key_F2, u'A', u'A', QStringLiteral("매출")},
        {"ac_banip", QStringLiteral("반입"), Qt::Key_F3, u'D', QChar(), QStringLiteral("반입")},
        {"ac_maeip", QStringLiteral("매입"), Qt::Key_F4, u'B', u'B', QStringLiteral("매입")},
        {"ac_banchul", QStringLiteral("반출"), Qt::Key_F5, u'C', QChar(), QStringLiteral("반출")},
        {"ac_sugum", QStringLiteral("수금"), Qt::Key_F6, u'A', u'E', QStringLiteral("수금")},
        {"ac_suhal", QStringLiteral("수할"), Qt::Key_F7, u'A', u'G', QStringLiteral("수금")},
        {"ac_jigup", QStringLiteral("지불"), Qt::Key_F8, u'B', u'F', QStringLiteral("매입")},
        {"ac_jihal", QStringLiteral("지할"), Qt::Key_F9, u'B', u'H', QStringLiteral("매입")},
    };
    return all;
}

QString newDealQuestion(const NewDealAction& a, const QString& cu_gubun) {
    const deal::Kind* k = deal::kind(a.goods);
    if (!k) return QString();
    const bool sale = k->side == deal::Side::Sale;
    // A sale-side action asks only for "I" and a purchase-side one only for "O"; every other code,
    // an empty one included, gets no question.
    if (cu_gubun != (sale ? u"I" : u"O")) return QString();
    const QString head = sale ? QStringLiteral("매입처로 등록된거래처 입니다.\n")
                              : QStringLiteral("매출처로 등록된거래처 입니다.\n");
    // arg() applies to the literal alone, not to head, and its one call fills both %1 places.
    QString text = head + QStringLiteral(
                              "특수한 경우(예 : 거래정리, 잔고맞춤...)가 아니고는 %1거래를 "
                              "하지 않는것\n이 좋습니다. 그래도 %1거래를 하시려면 [예]를 "
                              "클릭하시오.")
                              .arg(a.verb);
    // The collection questions send nobody to the customer form.
    if (a.verb != u"수금")
        text += QStringLiteral(
            "\n\n참고) 혼합거래가 이뤄지는 거래처는 거래처등록에서 "
            "혼합처로 수정하시오.");
    return text;
}

Ledger CustomerLedger::read(int cu_no, const QString& start, const QString& end,
                            const QDate& today) const {
    Ledger l;
    db::Transaction snap;
    snap.defaultDatabase = dm_->Sale_Database1;
    snap.params = snapshotParams();
    snap.startTransaction();
    // A customer who is not found counts as a balance of 0.
    l.present = db::scalar<double>(snap,
                                   QStringLiteral("select cu_nowwon from customer "
                                                  "where cu_no = :no"),
                                   {{QStringLiteral("no"), cu_no}})
                    .value_or(0.0);
    // The sort by date and then number is what walkBalances needs; in another order each header
    // would get a neighbour's balance.
    const db::Rows rows = db::rows(
        snap,
        QStringLiteral(
            "select cs_no, cs_date, cs_gbcode_first, cs_detail, cs_memo, cs_maech, cs_salesum, "
            "cs_myung, cs_tax, %1 from maechul_sum h "
            "where (cs_cu_no = :cu_no) and (cs_date >= :startdate) order by cs_date, cs_no")
            .arg(data::listedVersionColumn(QStringLiteral("h"))),
        {{QStringLiteral("cu_no"), cu_no}, {QStringLiteral("startdate"), start}});
    // Both results are already in memory, so the snapshot is held no longer than the two queries
    // take.
    snap.commit();

    l.all.reserve(rows.size());
    for (const db::Row& r : rows) {
        LedgerHeader h;
        h.cs_no = int(r.integer("cs_no"));
        h.date = codewords::trimmedChar(r.text("cs_date"));
        const QString kind = codewords::trimmedChar(r.text("cs_gbcode_first"));
        // An empty code becomes a null QChar, since at(0) must not be called on an empty text.
        h.kind = kind.isEmpty() ? QChar() : kind.at(0);
        h.detail = r.text("cs_detail");
        h.memo = r.text("cs_memo");
        h.maech = r.text("cs_maech").trimmed();
        h.salesum = r.number("cs_salesum");
        h.myung = isY(r.text("cs_myung"));
        h.tax = isY(r.text("cs_tax"));
        h.listed = listedVersion(r.text("listed"));
        l.all.push_back(std::move(h));
    }
    // The walk covers the headers after the end date too. With present 1000 and one later header
    // that added 300, the last shown header gets 700.
    walkBalances(l.all, l.present);
    l.shown = shownHeaders(l.all, start, end);
    l.totals = totalsOf(l.shown, today);
    return l;
}

std::vector<LedgerGoodsLine> CustomerLedger::goodsLines(int cs_no) const {
    std::vector<LedgerGoodsLine> out;
    // The left joins keep a line whose product or product group is gone; only pb_name is then
    // empty, as the other texts come from the line itself. Sorting by ch_no + 0, an expression,
    // keeps Firebird from using an index on ch_no for the order.
    const db::Rows rows = db::rows(
        *dm_->List_Transaction1,
        QStringLiteral(
            "select m.ch_no, m.ch_pr_no, m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, "
            "m.ch_pr_danwi, m.ch_salesu, m.ch_saledan, m.ch_salegum, m.ch_salevat, m.ch_salesum, "
            "m.ch_gbcode_first, m.ch_gbcode_last, m.ch_vat, m.ch_dno, m.ch_maech, "
            "pb.pb_no, pb.pb_code, pb.pb_name "
            "from maechul m left join product p on (m.ch_pr_no = p.pr_no) "
            "left join pr_bunryu pb on (p.pr_pb_no = pb.pb_no) "
            "where m.ch_dno = :chdno order by m.ch_no + 0"),
        {{QStringLiteral("chdno"), cs_no}});
    out.reserve(rows.size());
    for (const db::Row& r : rows) {
        LedgerGoodsLine g;
        g.ch_no = int(r.integer("ch_no"));
        g.pr_no = int(r.integer("ch_pr_no"));
        g.pb_name = r.text("pb_name");
        g.code = r.text("ch_pr_code");
        g.pummyung = r.text("ch_pr_pummyung");
        g.gukuk = r.text("ch_pr_gukuk");
        g.danwi = r.text("ch_pr_danwi");
        g.su = r.number("ch_salesu");
        g.dan = r.number("ch_saledan");
        g.gum = r.number("ch_salegum");
        g.vat = r.number("ch_salevat");
        g.sum = r.number("ch_salesum");
        g.vatKind = codewords::trimmedChar(r.text("ch_vat"));
        out.push_back(std::move(g));
    }
    return out;
}

// Fills the account and the amount and leaves discountCode empty. The header's kind is not
// checked, so the caller chooses between this and discountRows.
std::vector<LedgerMoneyLine> CustomerLedger::settlementRows(int cs_no) const {
    std::vector<LedgerMoneyLine> out;
    for (const db::Row& r :
         db::rows(*dm_->List_Transaction1,
                  QStringLiteral("select su_no, su_bocode, su_boname, su_won from sugum "
                                 "where su_dno = :chdno order by su_no + 0"),
                  {{QStringLiteral("chdno"), cs_no}})) {
        LedgerMoneyLine m;
        m.su_no = int(r.integer("su_no"));
        m.bocode = r.text("su_bocode");
        m.boname = r.text("su_boname");
        m.won = r.number("su_won");
        out.push_back(std::move(m));
    }
    return out;
}

// Reads the same table by the same key as settlementRows, but fills the discount code and leaves
// the account fields empty.
std::vector<LedgerMoneyLine> CustomerLedger::discountRows(int cs_no) const {
    std::vector<LedgerMoneyLine> out;
    for (const db::Row& r :
         db::rows(*dm_->List_Transaction1,
                  QStringLiteral("select su_no, su_won, su_gbcode_first, su_gbcode_last from sugum "
                                 "where su_dno = :chdno order by su_no + 0"),
                  {{QStringLiteral("chdno"), cs_no}})) {
        LedgerMoneyLine m;
        m.su_no = int(r.integer("su_no"));
        m.won = r.number("su_won");
        m.discountCode = codewords::trimmedChar(r.text("su_gbcode_last"));
        out.push_back(std::move(m));
    }
    return out;
}

// The values are matched to ListedCustomer's members by position. Nearly all are strings, so a
// swapped pair would still compile.
ListedCustomer listed(const customerlookup::Row& r) {
    return {r.cu_no,  r.cu_code,     r.cu_nick,  r.cu_daepyo, r.cu_tel1,  r.cu_tel2,
            r.cu_fax, r.cu_handphon, r.cu_gubun, r.da_name,   r.cu_nowwon};
}

std::unordered_map<int, double> CustomerLedger::presentBalances() const {
    std::unordered_map<int, double> out;
    for (const db::Row& r :
         db::rows(*dm_->List_Transaction1, QStringLiteral("select cu_no, cu_nowwon from customer")))
        out[int(r.integer("cu_no"))] = r.number("cu_nowwon");
    return out;
}

std::vector<ListedCustomer> CustomerLedger::customers(const customerlookup::Query& q) const {
    db::Params params;
    // whereLine adds the values it binds to params while the text is built, so the statement must
    // be complete before the query runs. The left join keeps customers without an employee.
    const QString sql =
        QStringLiteral(
            "select c.cu_no, c.cu_code, c.cu_nick, c.cu_daepyo, c.cu_tel1, c.cu_tel2, c.cu_fax, "
            "c.cu_handphon, c.cu_nowwon, c.cu_gubun, d.da_name "
            "from customer c left join damdang d on (c.cu_da_no = d.da_no)") +
        customerlookup::whereLine(q, params) + customerlookup::orderLine(q);
    const db::Rows rows = db::rows(*dm_->List_Transaction1, sql, params);
    std::vector<ListedCustomer> out;
    out.reserve(rows.size());
    for (const db::Row& r : rows) {
        ListedCustomer c;
        c.cu_no = int(r.integer("cu_no"));
        c.code = r.text("cu_code");
        c.nick = r.text("cu_nick");
        c.daepyo = r.text("cu_daepyo");
        c.tel1 = r.text("cu_tel1");
        c.tel2 = r.text("cu_tel2");
        c.fax = r.text("cu_fax");
        c.handphon = r.text("cu_handphon");
        c.nowwon = r.number("cu_nowwon");
        c.gubun = codewords::trimmedChar(r.text("cu_gubun"));
        c.da_name = r.text("da_name");
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace deals
