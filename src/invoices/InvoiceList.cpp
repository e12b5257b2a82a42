#include "invoices/InvoiceList.h"

#include "common/code/BusinessNumber.h"
#include "common/data/AsLoaded.h"
#include "common/data/dbmdl.h"
#include "common/deal/InvoiceCover.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"

namespace invoices {

namespace {

// An invoice another user deleted since the list was read.
struct GoneInvoice {};

}  // namespace

// Where each column of the list stands in the statement's rows, found once for all rows.
struct InvoicePages::Columns {
    int no, bun1, bun2, date, gubun, saup, name, captain, yc, bigo, add1, add2, uptae, jongmok;
    int supply, vat, total, money, check, bill, uncollect, listed;
};

InvoicePages::InvoicePages(Tdbmdl_f& dm, InvoiceKind kind, const QString& start,
                           const QString& end, int rows)
    : kind_(kind), query_(std::make_shared<db::Query>()) {
    const bool tax = kind_ == InvoiceKind::Tax;
    const QString p = tax ? QStringLiteral("te_") : QStringLiteral("bi_");
    db::Query& q = *query_;
    q.database = dm.Sale_Database1;
    q.transaction = dm.List_Transaction1;
    q.setSql(QStringLiteral("select h.*, %3 from %1 h where %2date between :startdate and "
                            ":enddate order by %2date, %2no")
                 .arg(tax ? QStringLiteral("tex") : QStringLiteral("bil"), p,
                      data::listedVersionColumn(QStringLiteral("h"))));
    q.bind(QStringLiteral("startdate"), start);
    q.bind(QStringLiteral("enddate"), end);
    q.openPartial(rows);
    auto at = [&](const QString& name) {
        const int i = q.fieldIndex(name);
        if (i < 0) q.fieldByName(name);  // throws, naming it
        return i;
    };
    auto of = [&](const char* column) { return at(p + QLatin1String(column)); };
    columns_.reset(new Columns{of("no"), of("bun1"), of("bun2"), of("date"), of("gubun"),
                               of("saup"), of("name"), of("captain"), of("yc"), of("bigo"),
                               of("add1"), of("add2"), of("uptae"), of("jongmok"),
                               tax ? of("salegum") : -1, tax ? of("salevat") : -1, of("salesum"),
                               of("money"), of("moneycheck"), of("bill"), of("uncollect"),
                               at(QStringLiteral("listed"))});
}

InvoicePages::~InvoicePages() = default;

void InvoicePages::fetch(int rows) {
    query_->fetchMore(rows);
}

bool InvoicePages::atEnd() const {
    return query_->allFetched();
}

QList<InvoiceListRow> InvoicePages::take() {
    const db::Query& q = *query_;
    const Columns& c = *columns_;
    const bool tax = kind_ == InvoiceKind::Tax;
    QList<InvoiceListRow> out;
    out.reserve(q.recordCount() - taken_);
    for (; taken_ < q.recordCount(); ++taken_) {
        auto t = [&](int column) { return q.fieldAt(column, taken_).asString(); };
        auto n = [&](int column) { return q.fieldAt(column, taken_).asFloat(); };
        InvoiceListRow row;
        row.key = int(q.fieldAt(c.no, taken_).asInt64());
        row.bun1 = t(c.bun1);
        row.bun2 = t(c.bun2);
        row.date = t(c.date);
        row.gubun = t(c.gubun);
        row.saup = code::businessNumberText(t(c.saup));
        row.name = t(c.name);
        row.captain = t(c.captain);
        const QString yc = t(c.yc).trimmed();
        row.yc = yc == QStringLiteral("y")   ? QStringLiteral("영수")
                 : yc == QStringLiteral("c") ? QStringLiteral("청구")
                                             : QString();
        row.bigo = t(c.bigo);
        row.add1 = t(c.add1);
        row.add2 = t(c.add2);
        row.uptae = t(c.uptae);
        row.jongmok = t(c.jongmok);
        if (tax) {
            row.supply = n(c.supply);
            row.vat = n(c.vat);
        }
        row.total = n(c.total);
        row.money = n(c.money);
        row.moneyCheck = n(c.check);
        row.bill = n(c.bill);
        row.uncollect = n(c.uncollect);
        row.listed = t(c.listed);
        out << row;
    }
    // Read through: the rows are the caller's now, the statement's copy of them goes.
    if (q.allFetched() && taken_ > 0) {
        query_->close();
        taken_ = 0;
    }
    return out;
}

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
    page.rows = InvoicePages(dm_, kind_, start, end, -1).take();
    static_cast<InvoiceTotals&>(page) = totalsOf(page.rows);
    return page;
}

InvoiceTotals InvoiceList::totals(const QString& start, const QString& end) const {
    const QString p = kind_ == InvoiceKind::Tax ? QStringLiteral("te_") : QStringLiteral("bi_");
    // Rounded one by one, half away from zero, as each row's amount counts in the list's sum.
    const QString sum = QStringLiteral(
        "coalesce(sum(case when %1gubun = '%2' then cast(round(%1salesum, 0) as bigint) end), 0)");
    const std::optional<db::Row> r = db::firstRow(
        *dm_.List_Transaction1,
        QStringLiteral("select %1 as sales, %2 as purchases from %3 where %4date between "
                       ":startdate and :enddate")
            .arg(sum.arg(p, QStringLiteral("매출")), sum.arg(p, QStringLiteral("매입")),
                 kind_ == InvoiceKind::Tax ? QStringLiteral("tex") : QStringLiteral("bil"), p),
        {{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}});
    InvoiceTotals t;
    if (!r) return t;
    t.sales = money::Won(r->integer("sales"));
    t.purchases = money::Won(r->integer("purchases"));
    return t;
}

QList<InvoiceLineDraft> InvoiceList::lines(int key, QString* stamp) const {
    if (stamp) *stamp = stampNow(dm_, kind_, key);
    const bool tax = kind_ == InvoiceKind::Tax;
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
        l.supply = money::Won::fromDouble(tax ? n("salegum") : n("salesum"));
        if (tax) l.vat = money::Won::fromDouble(n("salevat"));
        lines << l;
    }
    return lines;
}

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
            if (n == 0) throw GoneInvoice{};
        });
    } catch (const data::StaleDelete& e) {
        r.message = lead + u'\n' + e.message();
        r.stale = true;
        return r;
    } catch (const GoneInvoice&) {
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
