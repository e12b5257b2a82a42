#include "invoices/BatchSelection.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "common/data/dbmdl.h"
#include "common/deal/InvoiceCover.h"
#include "common/money/LineAmounts.h"
#include "platform/db/Rows.h"

namespace invoices {

QString BatchFilter::goodsKinds() const {
    return side == BatchSide::Sales ? QStringLiteral("AD") : QStringLiteral("BC");
}

QChar BatchFilter::discountKind() const {
    return side == BatchSide::Sales ? u'G' : u'H';
}

QString BatchFilter::vatKinds() const {
    switch (vat) {
        case BatchVat::Taxable:
            return QStringLiteral("IO");
        case BatchVat::ZeroRated:
            return QStringLiteral("Z");
        case BatchVat::Exempt:
            break;
    }
    return QStringLiteral("N");
}

namespace {

// "'A', 'D'": the one-letter kinds of the filter as SQL literals. They come from the filter's
// enums, never from typed text.
QString literals(const QString& letters) {
    QStringList l;
    for (const QChar c : letters) l << QStringLiteral("'%1'").arg(c);
    return l.join(QStringLiteral(", "));
}

}  // namespace

QString batchSummary(const QString& firstName, int namedLines) {
    if (namedLines < 2) return firstName;
    return firstName + QStringLiteral(" 외 ") + QString::number(namedLines - 1);
}

QString discountOfOtherClass(const QString& alias, const QString& goodsKinds,
                             const QString& vatKinds) {
    // The deal a 할인 was saved with shares its group key (cs_maech) with the goods header.
    const QString goods = QStringLiteral(
                              "select 1 from maechul_sum g join maechul m on m.ch_dno = g.cs_no "
                              "where g.cs_maech = %1.cs_maech and g.cs_no <> %1.cs_no and "
                              "m.ch_gbcode_first in (%2)")
                              .arg(alias, literals(goodsKinds));
    return QStringLiteral(
               "(coalesce(%1.cs_maech, '') <> '' and exists (%2) and not exists (%2 and m.ch_vat "
               "in (%3)))")
        .arg(alias, goods, literals(vatKinds));
}

QString waitingDiscountsText(const std::vector<WaitingDiscount>& waiting) {
    if (waiting.empty()) return {};
    // A month's list can be long: the first ones by date, then how many more.
    constexpr int kShown = 15;
    QStringList l;
    l << QStringLiteral("이 발급의 품목이 없어 빼지 않은 할인 %1건:").arg(waiting.size());
    for (int i = 0; i < int(waiting.size()) && i < kShown; ++i) {
        const WaitingDiscount& w = waiting[size_t(i)];
        l << QStringLiteral("  %1  할인 %2원  %3").arg(w.customer, w.amount.toText(), w.date);
    }
    if (int(waiting.size()) > kShown)
        l << QStringLiteral("  외 %1건").arg(int(waiting.size()) - kShown);
    l << QStringLiteral("수정세금계산서로 처리하거나 다음 발행 때 포함하십시오.");
    return l.join(u'\n');
}

namespace {

QString goodsCondition(const BatchFilter& f, const QString& prefix = QString()) {
    return QStringLiteral(
               "%1ch_gbcode_first in (%2) and %1ch_date between :startdate and "
               ":enddate and %1ch_vat in (%3)")
        .arg(prefix, literals(f.goodsKinds()), literals(f.vatKinds()));
}

// Every run deducts discounts when asked: the 과세 and 영세 runs from a customer's taxed goods
// of their class, the exempt run from his 면세 goods, each 할인 by one invoice at most.
bool deductsDiscounts(const BatchFilter& f) {
    return f.discounts;
}

db::Params period(const BatchFilter& f) {
    return {{QStringLiteral("startdate"), f.start}, {QStringLiteral("enddate"), f.end}};
}

QString kindText(QChar k) {
    switch (k.toLatin1()) {
        case 'A':
            return QStringLiteral("매출");
        case 'B':
            return QStringLiteral("매입");
        case 'C':
            return QStringLiteral("반출");
        case 'D':
            return QStringLiteral("반입");
        case 'G':
        case 'H':
            return QStringLiteral("할인");
    }
    return {};
}

struct Gathered {
    bool seen = false;
    QString firstName;
    int named = 0;
    double goods = 0;
    QList<int> deals, lines;
};

// The 할인 headers of the period not yet deducted on an invoice, with the customer's name.
QString freeDiscounts(const BatchFilter& f) {
    return QStringLiteral(
               "select h.cs_no, h.cs_cu_no, h.cs_date, h.cs_salesum, (select "
               "coalesce(nullif(trim(c.cu_name), ''), c.cu_nick) from customer c where c.cu_no = "
               "h.cs_cu_no) as cu_shown, case when %3 then 1 else 0 end as other_class from "
               "maechul_sum h where "
               "h.cs_gbcode_first = '%1' and h.cs_date between :startdate and :enddate and %2")
        .arg(f.discountKind())
        .arg(deal::discountFree(QStringLiteral("h")),
             discountOfOtherClass(QStringLiteral("h"), f.goodsKinds(), f.vatKinds()));
}

}  // namespace

std::vector<BatchCustomer> BatchSelection::customers(const BatchFilter& f,
                                                     const QString& orderSetting,
                                                     int* invoicedLeftOut,
                                                     std::vector<WaitingDiscount>* waiting) const {
    std::vector<BatchCustomer> out;
    if (invoicedLeftOut) *invoicedLeftOut = 0;
    if (waiting) waiting->clear();
    if (f.start > f.end) return out;
    db::Transaction& tr = *dm_.List_Transaction1;

    // Every line of the period once, each customer's in date and line order, with the invoice
    // that covers it, if any: a line an invoice covers already is left out, and its deal
    // counted. A deal's lines of another VAT class stay for the invoices of their own kind.
    QHash<int, Gathered> byCustomer;
    QSet<int> invoiced;
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select m.ch_no, m.ch_cu_no, m.ch_dno, m.ch_pr_pummyung, "
                                 "m.ch_salesum, c.ic_ch_no from maechul m left join "
                                 "invoice_cover c on %1 where %2 and m.ch_cu_no is not null "
                                 "order by m.ch_cu_no, m.ch_date, m.ch_no")
                      .arg(deal::tieOfLine(QStringLiteral("c"), QStringLiteral("m.ch_no")),
                           goodsCondition(f, QStringLiteral("m."))),
                  period(f))) {
        if (!r.isNull("ic_ch_no")) {
            invoiced.insert(int(r.integer("ch_dno")));
            continue;
        }
        Gathered& g = byCustomer[int(r.integer("ch_cu_no"))];
        const bool named = !r.isNull("ch_pr_pummyung");
        if (!g.seen) g.firstName = r.text("ch_pr_pummyung").trimmed();
        g.seen = true;
        if (named) ++g.named;
        g.goods += r.number("ch_salesum");
        g.lines << int(r.integer("ch_no"));
        const int dno = int(r.integer("ch_dno"));
        if (dno && (g.deals.isEmpty() || g.deals.back() != dno) && !g.deals.contains(dno))
            g.deals << dno;
    }
    // A deal with a line still free is on its customer's row: not one left out.
    if (invoicedLeftOut) {
        for (const Gathered& g : std::as_const(byCustomer))
            for (int dno : g.deals) invoiced.remove(dno);
        *invoicedLeftOut = int(invoiced.size());
    }

    // A 할인 is deducted once: one that an earlier invoice deducted is not offered again. It is
    // deducted only from a customer's goods of the run's class: a 할인 alone is no invoice, and
    // a customer without such goods keeps his 할인 for another run, named to the clerk.
    QHash<int, double> discounts;
    QHash<int, QList<int>> discountHeaders;
    std::vector<WaitingDiscount> notDeducted;
    if (deductsDiscounts(f))
        for (const db::Row& r :
             db::rows(tr, freeDiscounts(f) + QStringLiteral(" order by h.cs_no"), period(f))) {
            const int cu = int(r.integer("cs_cu_no"));
            // Saved with a deal of goods of another class only, it bore no goods of this run.
            if (!byCustomer.contains(cu) || r.integer("other_class") != 0) {
                notDeducted.push_back(
                    {cu, r.text("cu_shown").trimmed(), r.text("cs_date").trimmed(),
                     money::Won::fromDouble(r.number("cs_salesum")), int(r.integer("cs_no"))});
                continue;
            }
            discounts[cu] += r.number("cs_salesum");
            discountHeaders[cu] << int(r.integer("cs_no"));
        }
    std::stable_sort(
        notDeducted.begin(), notDeducted.end(),
        [](const WaitingDiscount& a, const WaitingDiscount& b) { return a.date < b.date; });
    if (waiting) *waiting = std::move(notDeducted);
    if (byCustomer.isEmpty()) return out;

    const QString order =
        orderSetting.trimmed() == QStringLiteral("코드순")   ? QStringLiteral("cu_code, cu_no")
        : orderSetting.trimmed() == QStringLiteral("제품순") ? QStringLiteral("cu_name, cu_no")
                                                             : QStringLiteral("cu_no");
    for (const db::Row& c :
         db::rows(tr, QStringLiteral("select cu_no, cu_code, cu_saupcode, cu_subcode, cu_name, "
                                     "cu_daepyo, cu_cadd1, cu_cadd2, cu_uptae, cu_jongmok, "
                                     "cu_cudamdang, cu_handphon, cu_email, cu_cudamdang2, "
                                     "cu_handphon2, cu_email2 from customer order by %1")
                          .arg(order))) {
        const int cuNo = int(c.integer("cu_no"));
        const auto g = byCustomer.constFind(cuNo);
        if (g == byCustomer.cend()) continue;
        BatchCustomer b;
        b.cuNo = cuNo;
        b.code = c.text("cu_code").trimmed();
        b.saup = c.text("cu_saupcode").trimmed();
        b.subcode = c.text("cu_subcode").trimmed();
        b.name = c.text("cu_name").trimmed();
        b.ceo = c.text("cu_daepyo").trimmed();
        b.add1 = c.text("cu_cadd1").trimmed();
        b.add2 = c.text("cu_cadd2").trimmed();
        b.type = c.text("cu_uptae").trimmed();
        b.classification = c.text("cu_jongmok").trimmed();
        b.person1 = c.text("cu_cudamdang").trimmed();
        b.phone1 = c.text("cu_handphon").trimmed();
        b.mail1 = c.text("cu_email").trimmed();
        b.person2 = c.text("cu_cudamdang2").trimmed();
        b.phone2 = c.text("cu_handphon2").trimmed();
        b.mail2 = c.text("cu_email2").trimmed();
        b.summary = batchSummary(g->firstName, g->named);
        b.total = money::batchInvoiceTotal(g->goods, discounts.value(cuNo));
        if (f.vat == BatchVat::Taxable) {
            const money::LineAmounts a = money::splitTaxableTotal(b.total);
            b.supply = a.supply;
            b.vat = a.vat;
        } else {
            b.supply = b.total;
        }
        b.cover = {g->deals, f.vatKinds(), g->lines, discountHeaders.value(cuNo), true};
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<BatchLine> BatchSelection::lines(const BatchFilter& f, int cuNo) const {
    std::vector<BatchLine> out;
    if (f.start > f.end) return out;
    db::Params p = period(f);
    p.push_back({QStringLiteral("cu_no"), cuNo});
    db::Transaction& tr = *dm_.List_Transaction1;
    for (const db::Row& r : db::rows(
             tr,
             QStringLiteral("select m.ch_date, m.ch_no, m.ch_gbcode_first, m.ch_pr_code, "
                            "m.ch_pr_pummyung, m.ch_pr_gukuk, m.ch_pr_danwi, m.ch_salesu, "
                            "m.ch_saledan, m.ch_salegum, m.ch_salevat, m.ch_salesum "
                            "from maechul m where m.ch_cu_no = :cu_no and %1 and %2 "
                            "order by m.ch_date, m.ch_no")
                 .arg(goodsCondition(f, QStringLiteral("m.")), deal::lineFree(QStringLiteral("m"))),
             p)) {
        // The lines of the row's invoice: not those an invoice covers already.
        BatchLine l;
        l.date = r.text("ch_date").trimmed();
        const QString kind = r.text("ch_gbcode_first").trimmed();
        l.kindText = kind.isEmpty() ? QString() : kindText(kind.at(0));
        l.code = r.text("ch_pr_code").trimmed();
        l.name = r.text("ch_pr_pummyung").trimmed();
        l.gukuk = r.text("ch_pr_gukuk").trimmed();
        l.danwi = r.text("ch_pr_danwi").trimmed();
        l.su = r.number("ch_salesu");
        l.dan = r.number("ch_saledan");
        l.supply = r.number("ch_salegum");
        l.vat = r.number("ch_salevat");
        l.total = r.number("ch_salesum");
        out.push_back(l);
    }
    if (deductsDiscounts(f)) {
        for (const db::Row& r :
             db::rows(tr,
                      freeDiscounts(f) +
                          QStringLiteral(" and h.cs_cu_no = :cu_no order by h.cs_date, h.cs_no"),
                      p)) {
            if (r.integer("other_class") != 0) continue;  // not deducted by this run
            BatchLine l;
            l.date = r.text("cs_date").trimmed();
            l.kindText = kindText(f.discountKind());
            l.isDiscount = true;
            l.total = -r.number("cs_salesum");
            out.push_back(l);
        }
        // Discounts among the lines by date; a line keeps its place before a discount of its day.
        std::stable_sort(out.begin(), out.end(),
                         [](const BatchLine& a, const BatchLine& b) { return a.date < b.date; });
    }
    return out;
}

}  // namespace invoices
