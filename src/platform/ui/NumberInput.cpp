/*
 * Takes typed text apart as strings and converts it to a double only once its form, decimals and
 * digit count have passed. A refusal returns early with its status, and value stays 0.
 */
#include "platform/ui/NumberInput.h"

#include <QList>

namespace ui {

namespace {
bool allDigits(QStringView s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The integer part with its separators taken out, or a null string when a separator is out of
// place: groups of three after the first, as "1,234,567".
QString integerDigits(QStringView s) {
    if (!s.contains(u',')) return allDigits(s) ? s.toString() : QString();
    const auto groups = s.split(u',');
    QString out;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        // "1,234" passes; ",234", "12,34" and "1234,567" do not.
        const bool ok = i == 0 ? (g.size() >= 1 && g.size() <= 3) : g.size() == 3;
        if (!ok || !allDigits(g)) return QString();
        out += g;
    }
    return out;
}
}  // namespace

NumberInput readNumber(const QString& text, int maxDecimals) {
    NumberInput r;
    QStringView t = QStringView(text).trimmed();
    if (t.isEmpty()) return r;
    r.status = NumberInput::NotANumber;
    const bool negative = t.startsWith(u'-');
    if (negative) t = t.mid(1);
    const qsizetype point = t.indexOf(u'.');
    const QStringView intPart = point < 0 ? t : t.left(point);
    QStringView frac = point < 0 ? QStringView() : t.mid(point + 1);
    // A lone "-" or "." stops here, while ".5" and "5." go on.
    if (intPart.isEmpty() && frac.isEmpty()) return r;
    QString digits = intPart.isEmpty() ? QStringLiteral("0") : integerDigits(intPart);
    if (digits.isNull() || !allDigits(frac)) return r;
    while (frac.endsWith(u'0')) frac.chop(1);
    if (maxDecimals >= 0 && frac.size() > maxDecimals) {
        r.status = NumberInput::TooManyDecimals;
        return r;
    }
    // Leading zeros go, but the last digit stays, so "007.50" counts two significant digits, 7 and
    // 5.
    qsizetype lead = 0;
    while (lead < digits.size() - 1 && digits.at(lead) == u'0') ++lead;
    digits.remove(0, lead);
    const qsizetype significant = (digits == u"0" ? 0 : digits.size()) + frac.size();
    if (significant > 15) {
        r.status = NumberInput::TooLarge;
        return r;
    }
    // The added zero keeps a digit after the point when frac is empty: "12" is read as "12.0".
    const double v = (digits + u'.' + frac.toString() + u'0').toDouble();
    r.status = NumberInput::Ok;
    // "-0" gives plain 0; a negative zero would make a NumberColumn move to doubles.
    r.value = negative && v != 0 ? -v : v;
    return r;
}

}  // namespace ui
