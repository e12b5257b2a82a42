#include "invoices/InvoiceMatch.h"

#include <QStringList>

#include "common/deal/InvoiceCover.h"
#include "common/money/LineAmounts.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/money/Won.h"
#include "platform/text/Particle.h"

namespace invoices {

namespace {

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

}  // namespace

bool coversAny(db::Transaction& tr, InvoiceKind kind, int key) {
    return db::firstRow(tr,
                        QStringLiteral("select first 1 1 from invoice_cover where %1")
                            .arg(tiesOf({})),
                        tiesParam(kind, key))
        .has_value();
}

QString coverMismatch(db::Transaction& tr, InvoiceKind kind, int key, bool coveredBefore) {
    const bool tax = kind == InvoiceKind::Tax;
    const QString word = InvoiceStore::documentWord(kind);
    const db::Params no{{QStringLiteral("no"), key}};
    const std::optional<db::Row> head = db::firstRow(
        tr,
        tax ? QStringLiteral("select te_salesum as total, te_saup as saup, te_name as name from "
                             "tex where te_no = :no")
            : QStringLiteral("select bi_salesum as total, bi_saup as saup, bi_name as name from "
                             "bil where bi_no = :no"),
        no);
    if (!head) return {};
    const QString mine = tiesOf(QStringLiteral("c"));
    const std::optional<db::Row> goods = db::firstRow(
        tr,
        QStringLiteral("select count(*) as n, coalesce(sum(m.ch_salesum), 0) as total, "
                       "min(m.ch_cu_no) as first_cu, max(m.ch_cu_no) as last_cu from "
                       "invoice_cover c join maechul m on m.ch_no = c.ic_ch_no where %1")
            .arg(mine),
        tiesParam(kind, key));
    const std::optional<db::Row> discounts = db::firstRow(
        tr,
        QStringLiteral("select count(*) as n, coalesce(sum(h.cs_salesum), 0) as total from "
                       "invoice_cover c join maechul_sum h on h.cs_no = c.ic_hal_no where %1")
            .arg(mine),
        tiesParam(kind, key));
    const qint64 lines = goods ? goods->integer("n") : 0;
    const qint64 deducted = discounts ? discounts->integer("n") : 0;
    if (lines + deducted == 0) {
        if (!coveredBefore) return {};
        return QStringLiteral(
                   "이 %1 다루던 거래가 삭제되어, 이제 어느 거래의 품목도 다루지 "
                   "않습니다. %2 확인하고, 필요하면 삭제하거나 수정%2 "
                   "발행하십시오.")
            .arg(text::withParticle(word, text::Particle::Subject),
                 text::withParticle(word, text::Particle::Object));
    }
    QStringList off;
    const money::Won total = money::Won::fromDouble(head->number("total"));
    const money::Won covered = money::batchInvoiceTotal(
        goods ? goods->number("total") : 0.0, discounts ? discounts->number("total") : 0.0);
    if (total != covered)
        off << QStringLiteral("합계 %1원이 다루는 품목%2의 합계 %3원과 다릅니다")
                   .arg(total.toText(), deducted ? QStringLiteral("(할인을 뺀)") : QString(),
                        covered.toText());
    const int customer = goods && !goods->isNull("first_cu") ? int(goods->integer("first_cu")) : 0;
    if (customer && goods->integer("last_cu") == customer)
        if (const std::optional<db::Row> c = db::firstRow(
                tr,
                QStringLiteral("select cu_name, cu_nick, cu_saupcode from customer where cu_no "
                               "= :no"),
                {{QStringLiteral("no"), customer}})) {
            const QString number = digitsOf(c->text("cu_saupcode"));
            const bool other = !number.isEmpty()
                                   ? number != digitsOf(head->text("saup"))
                                   : c->text("cu_name").trimmed() != head->text("name").trimmed();
            if (other)
                off << QStringLiteral("공급받는자가 품목의 거래처(%1)와 다릅니다")
                           .arg(c->text("cu_nick").trimmed());
        }
    if (off.isEmpty()) return {};
    return QStringLiteral(
               "이 %1 다루는 거래와 맞지 않습니다: %2. 거래를 확인하고 %3 "
               "고치거나, 거래 불러오기로 품목을 다시 불러오십시오.")
        .arg(text::withParticle(word, text::Particle::Topic), off.join(QStringLiteral(", ")),
             text::withParticle(word, text::Particle::Object));
}

}  // namespace invoices
