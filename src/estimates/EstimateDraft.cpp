/*
 * Calculates line amounts, document totals and conversion state, and works out which header
 * columns differ between two headers. computeAmounts() must run after a change of quantity, price
 * or VAT kind, because total() adds the sums already held in the lines and recalculates nothing.
 * The taken flag of the lines affects only state(), not the total.
 */
#include "estimates/EstimateDraft.h"

#include <QStringList>

#include "common/money/LineAmounts.h"
#include "deals/DealStore.h"

namespace estimates {

const std::array<const char16_t*, 5> kKindWords = {u"견적서", u"수주서", u"납품서", u"청구서",
                                                   u"납품및청구서"};

void EstimateLine::computeAmounts() {
    if (vatKind.isEmpty()) return;
    // Only the first character of vatKind reaches the rule, and at(0) needs the empty check above
    // it.
    const money::LineAmounts a = money::lineAmounts(su, dan, vatKind.at(0));
    gum = a.supply;
    vat = a.vat;
    sum = a.total;
}

QStringList EstimateHeader::changed(const EstimateHeader& a, const EstimateHeader& b,
                                    DocKind kind) {
    QStringList out;
    // Records the column name, not the values, so the result keeps the order of the calls below.
    auto text = [&](const char* name, const QString& x, const QString& y) {
        if (x != y) out << QString::fromLatin1(name);
    };
    const bool estimate = kind == DocKind::Estimate;
    if (estimate) text("kb_gubun", a.kbGubun, b.kbGubun);
    text("date", a.date, b.date);
    text("delivery", a.delivery, b.delivery);
    if (a.cu_no != b.cu_no) out << QStringLiteral("cu_no");
    text("cucode", a.cucode, b.cucode);
    text("susin", a.susin, b.susin);
    text("reference", a.reference, b.reference);
    if (estimate) {
        text("enddate", a.enddate, b.enddate);
        text("condition", a.condition, b.condition);
    }
    // Index 0 is reported as msg1 and index 3 as msg4.
    for (int i = 0; i < 4; ++i)
        if (a.msg[i] != b.msg[i]) out << QStringLiteral("msg%1").arg(i + 1);
    if (a.da_no != b.da_no) out << QStringLiteral("da_no");
    text("dacode", a.dacode, b.dacode);
    text("damdang", a.damdang, b.damdang);
    text("handphon", a.handphon, b.handphon);
    text("mail", a.mail, b.mail);
    return out;
}

money::Won EstimateDraft::total() const {
    money::Won t;
    for (const EstimateLine& l : lines) t += l.sum;
    return t;
}

QString EstimateDraft::state() const {
    int taken = 0;
    // With three lines of which one is taken, conversionState receives 3 and 1.
    for (const EstimateLine& l : lines) taken += l.taken() ? 1 : 0;
    return deals::conversionState(int(lines.size()), taken);
}

}  // namespace estimates
