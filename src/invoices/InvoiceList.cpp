/*
 * Reads the tax or exempt invoices of a period, in pages or whole, adds up their sales and
 * purchases, and deletes single invoices. The kind picks the table and column prefix, so both
 * kinds share the same reading code. InvoicePages keeps its place as a date and number at the ends
 * of what it has read: fetch goes forward from the start, while fetchLast takes the newest rows
 * and fetchEarlier all those before them. Rows gather in read_ until take() hands them over.
 * InvoiceList builds its whole-period read on these pages.
 */
#include "invoices/InvoiceList.h"

#include <limits>

#include "common/code/BusinessNumber.h"
#include "common/data/AsLoaded.h"
#include "common/data/dbmdl.h"
#include "common/deal/InvoiceCover.h"
#include "invoices/InvoiceMatch.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"

namespace invoices {

namespace {

// An invoice another user deleted since the list was read.
struct GoneInvoice {};

}  // namespace

namespace {

QString tableOf(InvoiceKind kind) {
    return kind == InvoiceKind::Tax ? QStringLiteral("tex") : QStringLiteral("bil");
}

QString prefixOf(InvoiceKind kind) {
    return kind == InvoiceKind::Tax ? QStringLiteral("te_") : QStringLiteral("bi_");
}

// The rows of the list statement as the list shows them, each column found once for all rows.
QList<InvoiceListRow> listRows(const db::Rows& rows, InvoiceKind kind) {
    const bool tax = kind == InvoiceKind::Tax;
    const QString p = prefixOf(kind);
    // With no rows a missing column just yields -1, which does no harm because the loop below then
    // does not run.
    auto at = [&](const QString& name) {
        const int i = rows.columnIndex(name);
        if (i < 0 && !rows.empty()) rows[0].field(name);  // throws, naming it
        return i;
    };
    auto of = [&](const char* column) { return at(p + QLatin1String(column)); };
    // For the exempt kind the supply and VAT indexes stay -1, and the tax check in the loop keeps
    // them from being used.
    const int cNo = of("no"), cBun1 = of("bun1"), cBun2 = of("bun2"), cDate = of("date"),
              cGubun = of("gubun"), cSaup = of("saup"), cName = of("name"),
              cCaptain = of("captain"), cYc = of("yc"), cBigo = of("bigo"), cAdd1 = of("add1"),
              cAdd2 = of("add2"), cUptae = of("uptae"), cJongmok = of("jongmok"),
              cSupply = tax ? of("salegum") : -1, cVat = tax ? of("salevat") : -1,
              cTotal = of("salesum"), cMoney = of("money"), cCheck = of("moneycheck"),
              cBill = of("bill"), cUncollect = of("uncollect"),
              cListed = at(QStringLiteral("listed")), cOff = at(QStringLiteral("off_cover"));
    QList<InvoiceListRow> out;
    out.reserve(rows.size());
    for (const db::Row& r : rows) {
        auto t = [&](int column) { return r.field(column).asString(); };
        auto n = [&](int column) { return r.field(column).asFloat(); };
        InvoiceListRow row;
        row.key = int(r.field(cNo).asInt64());
        row.bun1 = t(cBun1);
        row.bun2 = t(cBun2);
        row.date = t(cDate);
        row.gubun = t(cGubun);
        row.saup = code::businessNumberText(t(cSaup));
        row.name = t(cName);
        row.captain = t(cCaptain);
        const QString yc = t(cYc).trimmed();
        // A code other than y or c, blank included, shows as empty text.
        row.yc = yc == QStringLiteral("y")   ? QStringLiteral("영수")
                 : yc == QStringLiteral("c") ? QStringLiteral("청구")
                                             : QString();
        row.bigo = t(cBigo);
        row.add1 = t(cAdd1);
        row.add2 = t(cAdd2);
        row.uptae = t(cUptae);
        row.jongmok = t(cJongmok);
        if (tax) {
            row.supply = n(cSupply);
            row.vat = n(cVat);
        }
        row.total = n(cTotal);
        row.money = n(cMoney);
        row.moneyCheck = n(cCheck);
        row.bill = n(cBill);
        row.uncollect = n(cUncollect);
        row.listed = t(cListed);
        // A null flag counts as not set.
        row.offCover = !r.field(cOff).isNull() && r.field(cOff).asInt64() != 0;
        out << row;
    }
    return out;
}

// The totals of the period on tr: each amount rounded to the won, half away from zero, as each
// row's amount counts in the list's sum.
InvoiceTotals periodTotals(db::Transaction& tr, InvoiceKind kind, const QString& start,
                           const QString& end) {
    const QString p = prefixOf(kind);
    // The case has no else, so rows of the other side give null, which sum skips; coalesce turns a
    // side without rows into 0. Rounding comes before adding: two amounts of 100.5 count as 101 +
    // 101 = 202, where rounding their sum would give 201.
    const QString sum = QStringLiteral(
        "coalesce(sum(case when %1gubun = '%2' then cast(round(%1salesum, 0) as bigint) end), 0)");
    const std::optional<db::Row> r = db::firstRow(
        tr,
        QStringLiteral("select %1 as sales, %2 as purchases from %3 where %4date between "
                       ":startdate and :enddate")
            .arg(sum.arg(p, QStringLiteral("매출")), sum.arg(p, QStringLiteral("매입")),
                 tableOf(kind), p),
        {{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}});
    InvoiceTotals t;
    if (!r) return t;
    t.sales = money::Won(r->integer("sales"));
    t.purchases = money::Won(r->integer("purchases"));
    return t;
}

}  // namespace

// The page queries go through moment_, held by this object, and not through the List_Transaction1
// that InvoiceList uses. Both start and end belong to the period.
InvoicePages::InvoicePages(Tdbmdl_f& dm, InvoiceKind kind, QString start, QString end)
    : kind_(kind), moment_(dm.Sale_Database1), start_(std::move(start)), end_(std::move(end)) {}

// Gives the date of the nth invoice in date order, counted from start_ inclusive when `after` is
// null, else from the dates later than `after`. Invoices sharing a date count one by one: with
// dates 02, 02, 03, nth 3 skips two rows and gives 03. Empty when fewer than nth are left.
QString InvoicePages::dateOf(int nth, const QString& after) {
    const QString p = prefixOf(kind_);
    // Ordered by the date alone, the index on it is walked and nothing is sorted.
    return db::scalar<QString>(
               moment_.transaction(),
               QStringLiteral("select first 1 skip %1 %2date from %3 where %2date %4 :from and "
                              "%2date <= :enddate order by %2date")
                   .arg(std::max(0, nth - 1))
                   .arg(p, tableOf(kind_),
                        after.isNull() ? QStringLiteral(">=") : QStringLiteral(">")),
               {{QStringLiteral("from"), after.isNull() ? start_ : after},
                {QStringLiteral("enddate"), end_}})
        .value_or(QString())
        .trimmed();
}

// With both ends of the period reached, no more rows are needed: fetch and fetchLast return at
// atEnd_, fetchEarlier at earlierLeft_. The fetching methods call this last, after setting those
// flags.
void InvoicePages::readWholeWhenDone() {
    if (atEnd_ && !earlierLeft_) moment_.end();
}

// Adds the next `rows` invoices to read_, or all the rest when rows is negative. Example with rows
// 3, two invoices on the 2nd, four on the 3rd and one on the 5th: dateOf gives the 3rd, the query
// returns 4 of those 6 rows, the fourth is dropped, and the place kept is the first invoice of the
// 3rd. The next call finds just one invoice on a later date, so it reads up to end_ and takes the
// other three of the 3rd.
void InvoicePages::fetch(int rows) {
    if (atEnd_) return;
    const QString p = prefixOf(kind_);
    // A null lastDate_ means that nothing has been read yet.
    const bool started = !lastDate_.isNull();
    // The page reaches at most to the date of the rows-th invoice of the later dates: the index
    // on the date is entered where the page begins and left where it ends, and the database
    // sorts the rows of those dates only.
    QString last = rows < 0 ? QString() : dateOf(rows, lastDate_);
    // Either `rows` is negative or fewer than `rows` invoices lie on later dates, so the page may
    // run to the end of the period.
    if (last.isEmpty()) last = end_;
    db::Params params{{QStringLiteral("from"), started ? lastDate_ : start_},
                      {QStringLiteral("last"), last}};
    QString sql =
        QStringLiteral("select %1 h.*, %2, %5 from %3 h where %4date between :from and :last")
            .arg(rows < 0 ? QString() : QStringLiteral("first %1").arg(rows + 1),
                 data::listedVersionColumn(QStringLiteral("h")), tableOf(kind_), p,
                 offCoverColumn(kind_, QStringLiteral("h")));
    // Of the last date read, the invoices after the last one read.
    if (started) {
        // The range includes the date :from itself, because the page before may have stopped in
        // the middle of it; this condition leaves out the part already read.
        sql += QStringLiteral(" and (%1date > :from or %1no > :lastno)").arg(p);
        params.push_back({QStringLiteral("lastno"), lastNo_});
    }
    // The number as second key gives the invoices of one date a fixed order, without which lastNo_
    // could not mark where to resume.
    sql += QStringLiteral(" order by %1date, %1no").arg(p);
    QList<InvoiceListRow> page = listRows(db::rows(moment_.transaction(), sql, params), kind_);
    // One row more than a page tells that more follow; fewer, that the dates up to `last` are
    // read, and the period with them unless a later date holds any.
    const bool more = rows >= 0 && page.size() > rows;
    // The extra row must go before the place is taken below, so that the next page reads it again
    // as its first.
    if (more) page.removeLast();
    if (!page.isEmpty()) {
        lastDate_ = page.last().date.trimmed();
        lastNo_ = page.last().key;
    }
    // Dates compare as text, which follows date order for yyyy-mm-dd. The second query is made
    // when the page is complete but `last` lies before end_.
    atEnd_ = !more && (last >= end_ || dateOf(1, last).isEmpty());
    if (!more && !atEnd_) {
        // The next page starts after the dates read whole.
        lastDate_ = last;
        // No int is greater than this, so the next page's condition lets nothing of lastDate_
        // through and begins with a later date.
        lastNo_ = std::numeric_limits<int>::max();
    }
    read_ << page;
    readWholeWhenDone();
}

// Reads the newest `rows` invoices, in ascending order, and does nothing once rows have been read.
// Example with rows 3 and dates 01, 02, 02, 02, 05: skipping three from the newest gives 02, the
// query from there returns four rows, and the first is cut off, leaving 02, 02, 05. The cut one
// and that of 01 remain for fetchEarlier.
void InvoicePages::fetchLast(int rows) {
    if (atEnd_ || !lastDate_.isNull()) return;
    // With zero the whole page would be cut away, leaving firstDate_ unset while earlierLeft_ is
    // true.
    rows = std::max(1, rows);
    const QString p = prefixOf(kind_);
    // The date of the invoice just before the newest `rows`: from it on, the dates hold the page
    // and at least one invoice more, and the database sorts the rows of those dates only. None:
    // the period holds no more than the page.
    const QString before =
        db::scalar<QString>(
            moment_.transaction(),
            QStringLiteral("select first 1 skip %1 %2date from %3 where %2date "
                           "between :startdate and :enddate order by %2date desc")
                .arg(rows)
                .arg(p, tableOf(kind_)),
            {{QStringLiteral("startdate"), start_}, {QStringLiteral("enddate"), end_}})
            .value_or(QString())
            .trimmed();
    QList<InvoiceListRow> page = listRows(
        db::rows(moment_.transaction(),
                 QStringLiteral("select h.*, %1, %4 from %2 h where %3date between :from and "
                                ":enddate order by %3date, %3no")
                     .arg(data::listedVersionColumn(QStringLiteral("h")), tableOf(kind_), p,
                          offCoverColumn(kind_, QStringLiteral("h"))),
                 {{QStringLiteral("from"), before.isEmpty() ? start_ : before},
                  {QStringLiteral("enddate"), end_}}),
        kind_);
    earlierLeft_ = page.size() > rows;
    if (earlierLeft_) page.erase(page.begin(), page.end() - rows);
    if (!page.isEmpty()) {
        firstDate_ = page.first().date.trimmed();
        firstNo_ = page.first().key;
        lastDate_ = page.last().date.trimmed();
        lastNo_ = page.last().key;
    }
    // The page runs to end_, so nothing follows it even if earlier rows are left; a later fetch
    // returns at once.
    atEnd_ = true;
    read_ << page;
    readWholeWhenDone();
}

// Reads in one go all that precedes the first invoice kept by fetchLast. That invoice's date stays
// in the range for its lower numbers, which the cut may have dropped.
void InvoicePages::fetchEarlier() {
    if (!earlierLeft_) return;
    const QString p = prefixOf(kind_);
    QList<InvoiceListRow> earlier = listRows(
        db::rows(moment_.transaction(),
                 QStringLiteral("select h.*, %1, %4 from %2 h where %3date between :startdate and "
                                ":firstdate and (%3date < :firstdate or %3no < :firstno) "
                                "order by %3date, %3no")
                     .arg(data::listedVersionColumn(QStringLiteral("h")), tableOf(kind_), p,
                          offCoverColumn(kind_, QStringLiteral("h"))),
                 {{QStringLiteral("startdate"), start_},
                  {QStringLiteral("firstdate"), firstDate_},
                  {QStringLiteral("firstno"), firstNo_}}),
        kind_);
    earlierLeft_ = false;
    // The earlier rows go in front, which keeps read_ in date order when the last page has not
    // been taken yet. If it has, read_ holds the earlier rows alone, and they belong before those
    // already handed over.
    earlier << read_;
    read_ = std::move(earlier);
    readWholeWhenDone();
}

// Covers the whole period, however few pages have been fetched.
InvoiceTotals InvoicePages::totals() {
    return periodTotals(moment_.transaction(), kind_, start_, end_);
}

// Empties read_ but keeps the reading place, so the next fetch goes on where the last one stopped.
QList<InvoiceListRow> InvoicePages::take() {
    return std::exchange(read_, {});
}

// Converts each amount to won before adding, in the same order as periodTotals. A row whose gubun
// is neither 매출 nor 매입 counts on neither side.
InvoiceTotals totalsOf(const QList<InvoiceListRow>& rows) {
    InvoiceTotals t;
    for (const InvoiceListRow& row : rows) {
        if (row.gubun == QStringLiteral("매출"))
            t.sales += money::Won::fromDouble(row.total);
        else if (row.gubun == QStringLiteral("매입"))
            t.purchases += money::Won::fromDouble(row.total);
    }
    return t;
}

InvoiceListPage InvoiceList::read(const QString& start, const QString& end) const {
    InvoiceListPage page;
    InvoicePages pages(dm_, kind_, start, end);
    pages.fetch(-1);
    page.rows = pages.take();
    // The cast assigns just the totals part of the page and leaves its rows alone. The sums come
    // from the rows just read, so no second query can disagree with them.
    static_cast<InvoiceTotals&>(page) = totalsOf(page.rows);
    return page;
}

// Sums in the database without loading the rows, on List_Transaction1.
InvoiceTotals InvoiceList::totals(const QString& start, const QString& end) const {
    return periodTotals(*dm_.List_Transaction1, kind_, start, end);
}

QList<InvoiceLineDraft> InvoiceList::lines(int key, QString* stamp) const {
    // Taken before the lines are read, so the stamp is never newer than the lines the caller gets
    // with it.
    if (stamp) *stamp = stampNow(dm_, kind_, key);
    const bool tax = kind_ == InvoiceKind::Tax;
    // The line tables have prefixes of their own; prefixOf serves the header tables.
    const QString p = tax ? QStringLiteral("de_") : QStringLiteral("bd_");
    const db::Rows rows =
        db::rows(*dm_.List_Transaction1,
                 QStringLiteral("select * from %1 where %2dno = :dno order by %2no")
                     .arg(tax ? QStringLiteral("texdetail") : QStringLiteral("bildetail"), p),
                 {{QStringLiteral("dno"), key}});
    QList<InvoiceLineDraft> lines;
    for (const db::Row& r : rows) {
        auto t = [&](const char* column) { return r.text(QString(p + QLatin1String(column))); };
        auto n = [&](const char* column) { return r.number(QString(p + QLatin1String(column))); };
        InvoiceLineDraft l;
        l.wol = t("wol");
        l.il = t("il");
        l.product = t("product");
        l.gukuk = t("gukuk");
        l.bigo = t("bigo");
        l.su = money::Decimal3::fromDouble(n("su"));
        l.dan = money::Decimal3::fromDouble(n("dan"));
        // An exempt line's amount is its total, and its vat is left as the draft starts out.
        l.supply = money::Won::fromDouble(tax ? n("salegum") : n("salesum"));
        if (tax) l.vat = money::Won::fromDouble(n("salevat"));
        lines << l;
    }
    return lines;
}

// Deletes one invoice and reports the outcome in the result instead of throwing for the failures
// caught here. The write block leaves r alone, so the result is filled in once, after the block
// has finished or failed.
InvoiceDeleteResult InvoiceList::remove(int key, const QString& stamp) {
    const bool tax = kind_ == InvoiceKind::Tax;
    const QString lead = tax ? QStringLiteral("세금계산서를 삭제하지 못했습니다.")
                             : QStringLiteral("계산서를 삭제하지 못했습니다.");
    InvoiceDeleteResult r;
    try {
        // The lines go with the header (the header's delete trigger removes them); the deal
        // lines it covered are set free in the same transaction.
        dm_.retryingWrite([&] {
            deal::freeCover(dm_, tax ? deal::CoverOwner::tax(key) : deal::CoverOwner::exempt(key));
            claimForDelete(dm_, kind_, key, stamp);
            const int n = db::exec(*dm_.Work_Transaction1,
                                   tax ? QStringLiteral("delete from tex where te_no = :no")
                                       : QStringLiteral("delete from bil where bi_no = :no"),
                                   {{QStringLiteral("no"), key}});
            // Zero rows deleted means the header was already gone. The exception leaves the write
            // block early, so this does not pass for a successful delete.
            if (n == 0) throw GoneInvoice{};
        });
    } catch (const data::StaleDelete& e) {
        // Handled apart from other errors so that the caller can tell by `stale` that the stamp no
        // longer matched.
        r.message = lead + u'\n' + e.message();
        r.stale = true;
        return r;
    } catch (const GoneInvoice&) {
        // GoneInvoice is not a std::exception, so the general handler below would not catch it.
        r.message = lead + u'\n' +
                    QStringLiteral("다른 사용자가 이 계산서를 삭제했습니다. 목록을 다시 읽으시오.");
        return r;
    } catch (const std::exception& e) {
        r.message = db::userText(lead, e);
        r.details = db::details(e);
        return r;
    }
    r.ok = true;
    return r;
}

QString InvoiceList::noChoiceMessage() const {
    return kind_ == InvoiceKind::Tax ? QStringLiteral("목록에서 세금계산서를 먼저 선택하십시오.")
                                     : QStringLiteral("목록에서 계산서를 먼저 선택하십시오.");
}

}  // namespace invoices
