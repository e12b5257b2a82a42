#include "invoices/InvoiceMatch.h"

#include <QDate>
#include <QSet>
#include <QStringList>

#include "common/deal/InvoiceCover.h"
#include "common/money/LineAmounts.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/money/Won.h"
#include "platform/text/Particle.h"

namespace invoices {

namespace {

using money::Won;

// The ties of stored invoice `key`: the condition on invoice_cover `tie` and its parameter.
QString tiesOf(const QString& tie) {
    return deal::tieOfInvoice(tie, QStringLiteral("no"));
}
db::Params tiesParam(InvoiceKind kind, int key) {
    return {{QStringLiteral("no"),
             deal::invoiceKey(kind == InvoiceKind::Tax ? deal::CoverOwner::tax(key)
                                                       : deal::CoverOwner::exempt(key))}};
}

// The digits of a number as typed, whatever it is (a business number, a resident number).
QString digitsOf(const QString& s) {
    QString d;
    for (const QChar c : s)
        if (c.isDigit()) d += c;
    return d;
}

// The VAT quarter of a "yyyy-mm-dd" date, as one number; -1 for no date.
int quarterOf(const QString& date) {
    const QDate d = QDate::fromString(date.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.year() * 4 + (d.month() - 1) / 3 : -1;
}
QString quarterText(int q) {
    return QStringLiteral("%1년 %2/4분기").arg(q / 4).arg(q % 4 + 1);
}

// What an invoice covers, as the file holds it now.
struct Covered {
    qint64 lines = 0, taxableLines = 0, discounts = 0;
    double goods = 0;                // every goods line's total
    double taxable = 0, taxVat = 0;  // the 과세 lines' totals and VAT
    double discount = 0;             // the 할인 deducted
    QString first, last;             // the dates the period is held against
    QSet<int> customers;
    QSet<QString> names;  // the customer names the lines and 할인 carried
};

Covered coveredOf(db::Transaction& tr, InvoiceKind kind, int key) {
    Covered c;
    const QString mine = tiesOf(QStringLiteral("c"));
    for (const db::Row& r : db::rows(
             tr,
             QStringLiteral("select coalesce(trim(m.ch_vat), '') as vat, m.ch_cu_no as cu, "
                            "trim(m.ch_cunick) as nick, count(*) as n, coalesce(sum(m.ch_salesum), "
                            "0) as total, coalesce(sum(m.ch_salevat), 0) as tax, min(m.ch_date) as "
                            "first_date, max(m.ch_date) as last_date from invoice_cover c join "
                            "maechul m on m.ch_no = c.ic_ch_no where %1 group by 1, 2, 3")
                 .arg(mine),
             tiesParam(kind, key))) {
        const qint64 n = r.integer("n");
        c.lines += n;
        c.goods += r.number("total");
        const QString vat = r.text("vat");
        if (vat.isEmpty() || vat == u"I" || vat == u"O") {
            c.taxableLines += n;
            c.taxable += r.number("total");
            c.taxVat += r.number("tax");
        }
        if (!r.isNull("cu")) c.customers << int(r.integer("cu"));
        if (!r.text("nick").isEmpty()) c.names << r.text("nick");
        const QString first = r.text("first_date").trimmed(), last = r.text("last_date").trimmed();
        if (c.first.isEmpty() || first < c.first) c.first = first;
        if (last > c.last) c.last = last;
    }
    QString discountFirst, discountLast;
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select h.cs_cu_no as cu, trim(h.cs_cunick) as nick, count(*) "
                                 "as n, coalesce(sum(h.cs_salesum), 0) as total, min(h.cs_date) "
                                 "as first_date, max(h.cs_date) as last_date from invoice_cover c "
                                 "join maechul_sum h on h.cs_no = c.ic_hal_no where %1 group by "
                                 "1, 2")
                      .arg(mine),
                  tiesParam(kind, key))) {
        c.discounts += r.integer("n");
        c.discount += r.number("total");
        if (!r.isNull("cu")) c.customers << int(r.integer("cu"));
        if (!r.text("nick").isEmpty()) c.names << r.text("nick");
        const QString first = r.text("first_date").trimmed(), last = r.text("last_date").trimmed();
        if (discountFirst.isEmpty() || first < discountFirst) discountFirst = first;
        if (last > discountLast) discountLast = last;
    }
    // A 할인 is deducted within the goods' period or after it: the goods date the invoice.
    if (c.lines == 0) {
        c.first = discountFirst;
        c.last = discountLast;
    }
    return c;
}

}  // namespace

bool coversAny(db::Transaction& tr, InvoiceKind kind, int key) {
    return db::firstRow(
               tr, QStringLiteral("select first 1 1 from invoice_cover where %1").arg(tiesOf({})),
               tiesParam(kind, key))
        .has_value();
}

QString coverMismatch(db::Transaction& tr, InvoiceKind kind, int key) {
    const bool tax = kind == InvoiceKind::Tax;
    const QString word = InvoiceStore::documentWord(kind);
    const db::Params no{{QStringLiteral("no"), key}};
    const std::optional<db::Row> head = db::firstRow(
        tr,
        tax ? QStringLiteral("select te_salesum as total, te_salevat as vat, te_date as dated, "
                             "te_saup as saup, te_name as name from tex where te_no = :no")
            : QStringLiteral("select bi_salesum as total, 0 as vat, bi_date as dated, bi_saup "
                             "as saup, bi_name as name from bil where bi_no = :no"),
        no);
    if (!head) return {};
    const Covered c = coveredOf(tr, kind, key);
    if (c.lines + c.discounts == 0) {
        // Typed by hand, it never covered anything; a deal path that took its ties away, or a
        // save that found it off, left its row.
        const bool coveredBefore =
            db::firstRow(tr, QStringLiteral("select 1 from invoice_match where im_no = :no"),
                         tiesParam(kind, key))
                .has_value();
        if (!coveredBefore) return {};
        return QStringLiteral(
                   "이 %1 다루던 거래가 삭제되어, 이제 어느 거래의 품목도 다루지 "
                   "않습니다. %2 확인하고, 필요하면 삭제하거나 수정%2 "
                   "발행하십시오.")
            .arg(text::withParticle(word, text::Particle::Subject),
                 text::withParticle(word, text::Particle::Object));
    }
    QStringList off;
    const Won total = Won::fromDouble(head->number("total"));
    const Won covered = money::batchInvoiceTotal(c.goods, c.discount);
    if (total != covered) {
        off << QStringLiteral("합계 %1원이 다루는 품목%2의 합계 %3원과 다릅니다")
                   .arg(total.toText(), c.discounts ? QStringLiteral("(할인을 뺀)") : QString(),
                        covered.toText());
    } else if (tax) {
        // The VAT of the 과세 lines as they were worked out one by one, and of the 할인 split
        // as a run splits it; a 할인 of 영세 goods alone bears none. A batch splits its total at
        // once instead: half a won a line and half for the split, either way.
        const bool taxedDiscount = c.discounts > 0 && (c.taxableLines > 0 || c.lines == 0);
        Won expected = Won::fromDouble(c.taxVat);
        qint64 roundings = c.taxableLines;
        if (taxedDiscount) {
            expected += money::splitTaxableTotal(-Won::fromDouble(c.discount)).vat;
            roundings += c.discounts;
        }
        const Won vat = Won::fromDouble(head->number("vat"));
        const qint64 slack = roundings > 0 ? (roundings + 1) / 2 : 0;
        const qint64 gap = (vat - expected).value();
        if (gap > slack || -gap > slack)
            off << QStringLiteral(
                       "공급가액 %1원, 세액 %2원이 다루는 품목의 공급가액 %3원, 세액 %4원과 "
                       "다릅니다")
                       .arg((total - vat).toText(), vat.toText(), (total - expected).toText(),
                            expected.toText());
    }
    const QString dated = head->text("dated").trimmed();
    const int quarter = quarterOf(dated), from = quarterOf(c.first), to = quarterOf(c.last);
    if (from >= 0 && (quarter != from || quarter != to))
        off << QStringLiteral("작성일자(%1)가 품목의 부가세 기간(%2) 밖입니다")
                   .arg(dated, from == to ? quarterText(from)
                                          : quarterText(from) + u'~' + quarterText(to));
    if (c.customers.size() > 1) {
        QStringList nicks;
        for (const db::Row& r : db::rows(
                 tr,
                 QStringLiteral("select trim(cu_nick) as nick from customer where cu_no in (%1) "
                                "order by cu_nick")
                     .arg([&] {
                         QStringList keys;
                         for (const int k : c.customers) keys << QString::number(k);
                         return keys.join(u',');
                     }())))
            nicks << r.text("nick");
        off << QStringLiteral("다루는 품목과 할인의 거래처가 여럿입니다(%1)")
                   .arg(nicks.join(QStringLiteral(", ")));
    } else if (c.customers.size() == 1) {
        if (const std::optional<db::Row> cu = db::firstRow(
                tr,
                QStringLiteral("select cu_name, cu_nick, cu_saupcode from customer where cu_no "
                               "= :no"),
                {{QStringLiteral("no"), *c.customers.begin()}})) {
            const QString number = digitsOf(cu->text("cu_saupcode"));
            // A buyer without a number is known by name: the customer's as it stands, or the
            // one its lines carried when they were written, before any rename.
            QSet<QString> names = c.names;
            names << cu->text("cu_name").trimmed() << cu->text("cu_nick").trimmed();
            const bool other = !number.isEmpty() ? number != digitsOf(head->text("saup"))
                                                 : !names.contains(head->text("name").trimmed());
            if (other)
                off << QStringLiteral("공급받는자가 품목의 거래처(%1)와 다릅니다")
                           .arg(cu->text("cu_nick").trimmed());
        }
    }
    if (off.isEmpty()) return {};
    return QStringLiteral(
               "이 %1 다루는 거래와 맞지 않습니다: %2. 거래를 확인하고 %3 "
               "고치거나, 거래 불러오기로 품목을 다시 불러오십시오.")
        .arg(text::withParticle(word, text::Particle::Topic), off.join(QStringLiteral(", ")),
             text::withParticle(word, text::Particle::Object));
}

void keepCoverCheck(db::Transaction& tr, InvoiceKind kind, int key, bool off) {
    if (off)
        db::exec(tr,
                 QStringLiteral("update or insert into invoice_match (im_no, im_off) values (:no, "
                                "'Y') matching (im_no)"),
                 tiesParam(kind, key));
    else
        db::exec(tr, QStringLiteral("delete from invoice_match where im_no = :no"),
                 tiesParam(kind, key));
}

QString offCoverColumn(InvoiceKind kind, const QString& alias) {
    const bool tax = kind == InvoiceKind::Tax;
    const QString key = tax ? alias + QStringLiteral(".te_no") : alias + QStringLiteral(".bi_no");
    const QString total =
        tax ? alias + QStringLiteral(".te_salesum") : alias + QStringLiteral(".bi_salesum");
    const QString own = tax ? key : QStringLiteral("-") + key;
    // Most invoices have no row, and cost one probe of its key. The ties of one that has are
    // read in the very expression of their key (deal::tieOfInvoice): its goods and 할인 as one
    // set of amounts and customers.
    return QStringLiteral(
               "(select case when k.im_off = 'Y' then 1 else (select case when count(*) = 0 then "
               "1 when round(%2, 0) <> round(sum(t.amount), 0) then 1 when min(t.cu) <> "
               "max(t.cu) then 1 else 0 end from (select m.ch_salesum as amount, m.ch_cu_no as cu "
               "from invoice_cover c join maechul m on m.ch_no = c.ic_ch_no where %1 union all "
               "select -s.cs_salesum, s.cs_cu_no from invoice_cover c join maechul_sum s on "
               "s.cs_no = c.ic_hal_no where %1) t) end from invoice_match k where k.im_no = %3) "
               "as off_cover")
        .arg(QStringLiteral("coalesce(c.ic_te_no, -c.ic_bi_no) = ") + own, total, own);
}

}  // namespace invoices
