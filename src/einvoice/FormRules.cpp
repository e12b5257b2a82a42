/*
 * Sorts an opener's deal lines by VAT mark into those the form takes and totals and those it only
 * names in a notice, and reshapes registration and issue numbers for their cells. The functions
 * keep no state. Both registration number functions first strip the text to digits, so hyphens
 * already in it never matter. An empty optional means the cell is left alone.
 */
#include "einvoice/FormRules.h"

namespace einvoice {

QString digitsOf(const QString& s) {
    QString d;
    for (QChar c : s)
        if (c >= u'0' && c <= u'9') d += c;
    return d;
}

namespace {

money::Decimal3 decimalOf(double v) {
    return money::Decimal3::fromDouble(v);
}

}  // namespace

GatheredLines gatherLines(const QList<invoice::InvoiceLine>& source, bool exempt, bool fromDealForm,
                          const QString& month, const QString& day) {
    GatheredLines g;
    QString notice, taxable, zero, none, exemptText;
    for (const invoice::InvoiceLine& s : source) {
        const QString k = s.prvat.trimmed();
        // The mark must match exactly after trimming: a line with a mark other than I, O, N, Z or
        // E is neither taken nor named in the notice.
        const bool takes = exempt ? k == u"N" : (k == u"I" || k == u"O");
        if (takes) {
            invoices::TakenLine t;
            t.wol = month;
            t.il = day;
            t.product = s.pummyung;
            t.gukuk = s.gukuk;
            t.su = decimalOf(s.su);
            t.dan = decimalOf(s.dan);
            // An exempt line has no tax part, so its whole sum is the supply and its VAT stays
            // zero. The total is copied from the line's sum in both cases, not added up from
            // supply and VAT.
            t.supply = money::Won(exempt ? s.sum : s.gum);
            t.vat = exempt ? money::Won() : money::Won(s.vat);
            t.total = money::Won(s.sum);
            g.supply += t.supply;
            g.vat += t.vat;
            g.total += t.total;
            g.lines << t;
            notice = exempt ? QStringLiteral("[ 면세 ]제품 거래만 표시 됩니다.")
                            : QStringLiteral("[과세(포함, 별도)]제품 거래만 표시 됩니다.");
        } else if (k == u"I" || k == u"O") {
            taxable =
                QStringLiteral("[과세(포함, 별도)]제품 거래는 [전자세금계산서]에서 발행하십시오.");
        } else if (k == u"Z") {
            zero = QStringLiteral(
                       "[영세율]제품 거래는 %1창 상단 [영세율]을 선택하신뒤 [거래 "
                       "불러오기]를 사용하여 발행십시오.")
                       .arg(fromDealForm || exempt ? QStringLiteral("[전자세금계산서]")
                                                   : QStringLiteral("[전자세금계산서 발행]"));
        } else if (k == u"N") {
            exemptText = QStringLiteral("[ 면세 ]제품 거래는 %1창으로 이동하여 발행십시오.")
                             .arg(fromDealForm ? QStringLiteral("[전자계산서]")
                                               : QStringLiteral("[계산서 발행]"));
        } else if (k == u"E") {
            none = exempt && fromDealForm
                       ? QStringLiteral("[ 없음 ]제품은 세금계산서나 계산서를 발행할 수 없습니다.")
                       : QStringLiteral(
                             "[ 없음 ]제품 거래는 세금계산서나 계산서를 발행할 수 없습니다.");
        }
    }
    // The sentence about the lines taken is shown only when another kind was left out. Kinds that
    // did not occur still join as empty strings, so they leave blank lines in the box.
    if (!taxable.isEmpty() || !zero.isEmpty() || !none.isEmpty() || !exemptText.isEmpty())
        g.notice = (exempt ? QStringList{notice, taxable, zero, none}
                           : QStringList{notice, zero, exemptText, none})
                       .join(u'\n');
    return g;
}

QString dashedNumber(const QString& number) {
    const QString d = digitsOf(number);
    return d.mid(0, 3) + u'-' + d.mid(3, 2) + u'-' + d.mid(5, 5);
}

// Rebuilds the whole text from its digits: for a company "1234" becomes "123-4", and "123456"
// becomes "123-45-6", the second hyphen waiting for the sixth digit.
std::optional<QString> typedNumber(RecipientKind kind, const QString& text) {
    const QString d = digitsOf(text);
    QString out;
    if (kind == RecipientKind::Company) {
        if (d.size() < 3) return std::nullopt;
        out = d.mid(0, 3) + u'-' + d.mid(3, 2);
        if (d.size() >= 6) out += u'-' + d.mid(5, 5);
    } else if (kind == RecipientKind::Person) {
        if (d.size() < 6) return std::nullopt;
        out = d.mid(0, 6) + u'-' + d.mid(6, 7);
    } else {
        return std::nullopt;
    }
    if (out == text) return std::nullopt;
    return out;
}

std::optional<QString> steppedNumber(const QString& number, int step) {
    bool ok = false;
    const int n = number.trimmed().toInt(&ok) + step;
    // A failed conversion yields 0, which a step of 1 would turn into a valid 1, so ok is tested
    // as well as the range. "0009" up gives "0010"; "9999" up gives nothing.
    if (!ok || n < 1 || n > 9999) return std::nullopt;
    return QString::number(n).rightJustified(4, u'0');
}

}  // namespace einvoice
