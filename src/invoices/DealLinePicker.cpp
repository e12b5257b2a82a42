#include "invoices/DealLinePicker.h"

#include <algorithm>

#include "common/data/dbmdl.h"
#include "common/money/LineAmounts.h"
#include "invoices/BatchSelection.h"
#include "platform/db/Rows.h"

namespace invoices {

QList<DealPickRow> DealLinePicker::read(int customer, bool purchase, PickVatClass vatClass,
                                        const QString& start, const QString& end,
                                        const deal::CoverOwner& own) const {
    if (customer <= 0) return {};
    const QString vat = vatClass == PickVatClass::Taxable ? QStringLiteral("ch_vat in ('I', 'O')")
                        : vatClass == PickVatClass::ZeroRated ? QStringLiteral("ch_vat = 'Z'")
                                                              : QStringLiteral("ch_vat = 'N'");
    const QString side = purchase ? QStringLiteral("ch_gbcode_first in ('B', 'C')")
                                  : QStringLiteral("ch_gbcode_first in ('A', 'D')");
    db::Params params{{QStringLiteral("startdate"), start},
                      {QStringLiteral("enddate"), end},
                      {QStringLiteral("cu_no"), customer}};
    // A line another invoice covers is on that invoice: offered again, it would be on two.
    const QString free = deal::lineFreeBut(QStringLiteral("m"), own, params);
    const db::Rows rows = db::rows(
        *dm_.List_Transaction1,
        QStringLiteral("select ch_no, ch_date, ch_pr_code, ch_pr_pummyung, ch_pr_gukuk, "
                       "ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum, ch_dno from "
                       "maechul m where ch_date between :startdate and :enddate and ch_cu_no = "
                       ":cu_no and %1 and %2 and %3 order by ch_date, ch_no")
            .arg(vat, side, free),
        params);
    QList<DealPickRow> out;
    out.reserve(rows.size());
    for (const db::Row& r : rows) {
        out << DealPickRow{true,
                           r.text("ch_date"),
                           r.text("ch_pr_code"),
                           r.text("ch_pr_pummyung"),
                           r.text("ch_pr_gukuk"),
                           r.number("ch_salesu"),
                           r.number("ch_saledan"),
                           r.number("ch_salegum"),
                           r.number("ch_salevat"),
                           r.number("ch_salesum"),
                           int(r.integer("ch_dno")),
                           int(r.integer("ch_no"))};
    }
    // A 할인 is deducted by one invoice: offered until one does, the edited invoice's own again.
    // A free one is not offered where the deal it was saved with had no goods of the class, and
    // comes unticked, as the runs leave it unless asked: carried without a tick, the goods go
    // alone. The edited invoice's own stays ticked, as that invoice deducts it.
    db::Params dp{{QStringLiteral("startdate"), start},
                  {QStringLiteral("enddate"), end},
                  {QStringLiteral("cu_no"), customer},
                  {QStringLiteral("kind"), purchase ? QStringLiteral("H") : QStringLiteral("G")}};
    const QString freeDiscount = deal::discountFreeBut(QStringLiteral("h"), own, dp);
    for (const db::Row& r : db::rows(
             *dm_.List_Transaction1,
             QStringLiteral("select h.cs_no, h.cs_date, h.cs_salesum, case when %2 then 1 else 0 "
                            "end as is_free from maechul_sum h where h.cs_cu_no = :cu_no and "
                            "h.cs_gbcode_first = :kind and h.cs_date between :startdate and "
                            ":enddate and %1 and (not %3 or not %2) order by h.cs_date, h.cs_no")
                 .arg(freeDiscount, deal::discountFree(QStringLiteral("h")),
                      discountOfOtherClass(QStringLiteral("h"),
                                           purchase ? QStringLiteral("BC") : QStringLiteral("AD"),
                                           vatClass == PickVatClass::Taxable ? QStringLiteral("IO")
                                           : vatClass == PickVatClass::ZeroRated
                                               ? QStringLiteral("Z")
                                               : QStringLiteral("N"))),
             dp)) {
        // Off 과세 goods it takes its VAT with it; off 영세 or 면세 goods there is none to take.
        const money::Won total = -money::Won::fromDouble(r.number("cs_salesum"));
        const money::LineAmounts a = vatClass == PickVatClass::Taxable
                                         ? money::splitTaxableTotal(total)
                                         : money::LineAmounts{total, money::Won(), total};
        DealPickRow d;
        d.chosen = r.integer("is_free") == 0;
        d.date = r.text("cs_date");
        d.product = QStringLiteral("할인");
        d.su = d.dan = 0;
        d.supply = a.supply.toDouble();
        d.vat = a.vat.toDouble();
        d.total = total.toDouble();
        d.deal = int(r.integer("cs_no"));
        out << d;
    }
    std::stable_sort(out.begin(), out.end(), [](const DealPickRow& a, const DealPickRow& b) {
        return a.date.trimmed() < b.date.trimmed();
    });
    return out;
}

DealPickTotals DealLinePicker::totals(const QList<DealPickRow>& rows) {
    DealPickTotals t;
    for (const DealPickRow& r : rows) {
        if (!r.chosen) continue;
        t.supply += money::Won::fromDouble(r.supply);
        t.vat += money::Won::fromDouble(r.vat);
        t.total += money::Won::fromDouble(r.total);
    }
    return t;
}

std::optional<InvoiceLinePick> DealLinePicker::carry(const QList<DealPickRow>& rows,
                                                     InvoiceKind kind, const QString& bring,
                                                     const QString& invoiceDate, QString* error) {
    const bool tax = kind == InvoiceKind::Tax;
    QList<TakenLine> taken, discounts;
    InvoiceLinePick pick;
    for (const DealPickRow& r : rows) {
        if (!r.chosen) continue;
        TakenLine t;
        t.wol = r.date.mid(5, 2);
        t.il = r.date.mid(8, 2);
        t.product = r.product;
        t.gukuk = r.gukuk;
        t.su = money::Decimal3::fromDouble(r.su);
        t.dan = money::Decimal3::fromDouble(r.dan);
        t.supply = money::Won::fromDouble(tax ? r.supply : r.total);
        t.vat = tax ? money::Won::fromDouble(r.vat) : money::Won();
        t.total = money::Won::fromDouble(r.total);
        if (r.isDiscount()) {
            // After the goods: a summary line is named after the first goods line.
            discounts << t;
            pick.cover.discounts << r.deal;
            continue;
        }
        taken << t;
        pick.cover.headers << r.deal;
        pick.cover.lines << r.line;
    }
    // Exactly what the clerk ticked, refused at the save once a deal changed since.
    pick.cover.asListed = pick.cover.shown = true;
    if (taken.isEmpty() && discounts.isEmpty()) {
        if (error)
            *error = QStringLiteral("넘겨갈 데이터가 없습니다. 다시 조회 후 작업을 진행하시오.");
        return std::nullopt;
    }
    // A 할인 is deducted from the goods an invoice carries; alone it would be an invoice of
    // minus figures correcting none, which a later discount of invoiced goods is not.
    if (taken.isEmpty()) {
        if (error)
            *error = QStringLiteral(
                "할인만으로는 계산서를 발행할 수 없습니다. 할인을 뺄 품목을 함께 선택하시오.");
        return std::nullopt;
    }
    taken << discounts;
    QList<int>& deals = pick.cover.headers;
    std::sort(deals.begin(), deals.end());
    deals.erase(std::unique(deals.begin(), deals.end()), deals.end());

    const DealPickTotals sums = totals(rows);
    pick.supply = tax ? sums.supply : sums.total;
    pick.vat = tax ? sums.vat : money::Won();
    pick.total = sums.total;

    // The forms' own rule of four lines or one summary line.
    InvoiceModel lines(kind);
    lines.handgum = sums.supply;
    lines.handvat = sums.vat;
    lines.handsum = sums.total;
    lines.fillLines(taken, bring);
    const bool summaryMode = bring == QStringLiteral("..외");
    const bool summary = summaryMode || taken.size() > InvoiceModel::kLines;
    // A summary line, and the one line of the summary mode, carry the invoice's own date.
    if (summary) {
        lines.lines[0].wol = invoiceDate.mid(5, 2);
        lines.lines[0].il = invoiceDate.mid(8, 2);
    }
    pick.summary = summary;
    const int count = summary ? 1 : int(taken.size());
    for (int i = 0; i < count; ++i) {
        const ModelLine& l = lines.lines[size_t(i)];
        pick.lines << TakenLine{l.wol, l.il,     l.product, l.gukuk,         l.su,
                                l.dan, l.supply, l.vat,     l.supply + l.vat};
    }
    return pick;
}

}  // namespace invoices
