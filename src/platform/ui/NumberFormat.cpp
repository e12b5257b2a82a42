#include "platform/ui/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// The shortest decimal text that reads back as v, so that rounding works on the number as the
// user sees it (1.005 stays 1.005 rather than 1.00499999...).
QString shortest(double v) {
    return QString::number(v, 'g', 15);
}

QString groupThousands(const QString& digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += u',';
        out += digits.at(i);
    }
    return out;
}

// Rounds a plain decimal text (no sign, no exponent) half away from zero to d decimals.
QString roundText(const QString& text, int d) {
    QString intPart = text.section(u'.', 0, 0);
    QString frac = text.contains(u'.') ? text.section(u'.', 1) : QString();
    if (frac.size() <= d) return intPart + (d > 0 ? u'.' + frac.leftJustified(d, u'0') : QString());
    const bool up = frac.at(d) >= u'5';
    QString digits = intPart + frac.left(d);
    if (up) {
        int i = int(digits.size()) - 1;
        while (i >= 0) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) digits.prepend(u'1');
    }
    const int ip = int(digits.size()) - d;
    return digits.left(ip) + (d > 0 ? u'.' + digits.mid(ip) : QString());
}

QString plainText(double a) {
    QString s = shortest(a);
    if (s.contains(u'e') || s.contains(u'E')) s = QString::number(a, 'f', 15);
    return s;
}

// |units| x 10^-scale as plain decimal text, exact at any size.
QString plainUnits(qint64 units, int scale) {
    const quint64 magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
    QString digits = QString::number(magnitude);
    if (scale <= 0) return digits + QString(-scale, u'0');
    if (digits.size() <= scale) digits.prepend(QString(scale + 1 - digits.size(), u'0'));
    return digits.left(digits.size() - scale) + u'.' + digits.right(scale);
}

// A plain decimal text of the magnitude rounded, grouped and signed as the format says.
QString decorate(const NumberFormat& f, bool negative, const QString& plain) {
    QString r = roundText(plain, f.maxDecimals);
    QString intPart = r.section(u'.', 0, 0);
    QString frac = r.contains(u'.') ? r.section(u'.', 1) : QString();
    while (frac.size() > f.minDecimals && frac.endsWith(u'0')) frac.chop(1);
    // Every grid cell and printed amount comes through here: a plain scan, not an expression.
    auto nonZeroDigit = [](const QString& t) {
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    };
    const bool zero = !nonZeroDigit(intPart) && !nonZeroDigit(frac);
    QString out = groupThousands(intPart.isEmpty() ? QStringLiteral("0") : intPart);
    if (!frac.isEmpty()) out += u'.' + frac;
    if (negative && !zero) out.prepend(u'-');
    if (f.percent) out += u'%';
    out += f.suffix;
    return out;
}
}  // namespace

QString NumberFormat::format(const QVariant& value) const {
    if (value.isNull() || !value.isValid()) return emptyText;
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? format(v) : value.toString();
}

QString NumberFormat::format(double value) const {
    if (std::isnan(value)) return emptyText;
    const double v = percent ? value * 100 : value;
    return decorate(*this, v < 0, plainText(std::fabs(v)));
}

QString NumberFormat::format(qint64 units, int scale) const {
    return decorate(*this, units < 0, plainUnits(units, percent ? scale - 2 : scale));
}

NumberFormat NumberFormat::fixed(const QString& name, int decimals) {
    NumberFormat f;
    f.name = name;
    f.minDecimals = f.maxDecimals = decimals;
    f.emptyText =
        decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
    return f;
}

NumberFormat NumberFormat::upTo(const QString& name, int maxDecimals) {
    NumberFormat f;
    f.name = name;
    f.maxDecimals = maxDecimals;
    f.emptyText = QStringLiteral("0");
    return f;
}

NumberFormat NumberFormat::percentFormat(const QString& name) {
    NumberFormat f;
    f.name = name;
    f.minDecimals = f.maxDecimals = 2;
    f.percent = true;
    return f;
}

}  // namespace ui
