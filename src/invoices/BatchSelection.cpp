#include "invoices/BatchSelection.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "common/data/dbmdl.h"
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

QString batchSummary(const QString& firstName, int namedLines) {
    if (namedLines < 2) return firstName;
    return firstName + QStringLiteral(" 외 ") + QString::number(namedLines - 1);
}

namespace {

// "'A', 'D'": the one-letter kinds of the filter as SQL literals. They come from the filter's
// enums, never from typed text.
QString literals(const QString& letters) {
    QStringList l;
    for (const QChar c : letters) l << QStringLiteral("'%1'").arg(c);
    return l.join(QStringLiteral(", "));
}

QString goodsCondition(const BatchFilter& f, const QString& prefix = QString()) {
    return QStringLiteral(
               "%1ch_gbcode_first in (%2) and %1ch_date between :startdate and "
               ":enddate and %1ch_vat in (%3)")
        .arg(prefix, literals(f.goodsKinds()), literals(f.vatKinds()));
}

// Discounts are deducted only from tax invoices: a discount header does not say which VAT
// class its goods had, so an exempt run leaves them out rather than deduct them twice.
bool deductsDiscounts(const BatchFilter& f) {
    return f.discounts && f.vat != BatchVat::Exempt;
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

// A header's cs_tax: "Y" once an invoice covers the deal (CHAR, padded on a UTF-8 connection).
bool isInvoiced(const QString& csTax) {
    return csTax.trimmed() == QStringLiteral("Y");
}

struct Gathered {
    bool seen = false;
    QString firstName;
    int named = 0;
    double goods = 0;
    QList<int> deals;
};

}  // namespace

std::vector<BatchCustomer> BatchSelection::customers(const BatchFilter& f,
                                                     const QString& orderSetting,
                                                     int* invoicedLeftOut) const {
    std::vector<BatchCustomer> out;
    if (invoicedLeftOut) *invoicedLeftOut = 0;
    if (f.start > f.end) return out;
    db::Transaction& tr = *dm_.List_Transaction1;

    // Every line of the period once, each customer's in date and line order, with its header's
    // invoice mark: a deal that carries an invoice already is left out, and counted.
    QHash<int, Gathered> byCustomer;
    QSet<int> invoiced;
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select m.ch_cu_no, m.ch_dno, m.ch_pr_pummyung, m.ch_salesum, "
                                 "h.cs_tax from maechul m left join maechul_sum h on h.cs_no = "
                                 "m.ch_dno where %1 and m.ch_cu_no is not null "
                                 "order by m.ch_cu_no, m.ch_date, m.ch_no")
                      .arg(goodsCondition(f, QStringLiteral("m."))),
                  period(f))) {
        if (isInvoiced(r.text("cs_tax"))) {
            invoiced.insert(int(r.integer("ch_dno")));
            continue;
        }
        Gathered& g = byCustomer[int(r.integer("ch_cu_no"))];
        const bool named = !r.isNull("ch_pr_pummyung");
        if (!g.seen) g.firstName = r.text("ch_pr_pummyung").trimmed();
        g.seen = true;
        if (named) ++g.named;
        g.goods += r.number("ch_salesum");
        const int dno = int(r.integer("ch_dno"));
        if (dno && (g.deals.isEmpty() || g.deals.back() != dno) && !g.deals.contains(dno))
            g.deals << dno;
    }
    if (invoicedLeftOut) *invoicedLeftOut = int(invoiced.size());
    if (byCustomer.isEmpty()) return out;

    QHash<int, double> discounts;
    if (deductsDiscounts(f))
        for (const db::Row& r :
             db::rows(tr,
                      QStringLiteral("select cs_cu_no, sum(cs_salesum) as hi_sum from maechul_sum "
                                     "where cs_gbcode_first = '%1' and cs_date between :startdate "
                                     "and :enddate group by cs_cu_no")
                          .arg(f.discountKind()),
                      period(f)))
            discounts.insert(int(r.integer("cs_cu_no")), r.number("hi_sum"));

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
        b.deals = g->deals;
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
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select m.ch_date, m.ch_no, m.ch_gbcode_first, m.ch_pr_code, "
                                 "m.ch_pr_pummyung, m.ch_pr_gukuk, m.ch_pr_danwi, m.ch_salesu, "
                                 "m.ch_saledan, m.ch_salegum, m.ch_salevat, m.ch_salesum, h.cs_tax "
                                 "from maechul m left join maechul_sum h on h.cs_no = m.ch_dno "
                                 "where m.ch_cu_no = :cu_no and %1 order by m.ch_date, m.ch_no")
                      .arg(goodsCondition(f, QStringLiteral("m."))),
                  p)) {
        // The lines of the row's invoice: not those of deals invoiced already.
        if (isInvoiced(r.text("cs_tax"))) continue;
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
                      QStringLiteral("select cs_date, cs_salesum from maechul_sum where cs_cu_no "
                                     "= :cu_no and cs_gbcode_first = '%1' and cs_date between "
                                     ":startdate and :enddate order by cs_date, cs_no")
                          .arg(f.discountKind()),
                      p)) {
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
