/*
 * Keeps decimal arithmetic exact by working on integer thousandths and widening to 128 bits before
 * a sum or product. A Decimal3 result is rounded at most once, by divide or roundDouble, and
 * fromWide then checks its range before narrowing it to 64 bits. Typed text goes through parse,
 * which answers out-of-range input with nothing where the arithmetic throws.
 */
#include "platform/money/Decimal3.h"

#include "platform/ui/NumberFormat.h"

namespace money {

namespace {

bool inRange(__int128 thousandths) {
    return thousandths >= -Decimal3::kMaxThousandths && thousandths <= Decimal3::kMaxThousandths;
}

Decimal3 fromWide(__int128 thousandths) {
    // Checked while still 128 bits wide: the cast could wrap a huge value into one that looks in
    // range.
    if (!inRange(thousandths)) throw RangeError("value beyond 2^53");
    return Decimal3::fromThousandths(qint64(thousandths));
}

}  // namespace

Decimal3 Decimal3::fromThousandths(qint64 thousandths) {
    if (!inRange(thousandths)) throw RangeError("value beyond 2^53");
    Decimal3 d;
    d.thousandths_ = thousandths;
    return d;
}

Decimal3 Decimal3::fromDouble(double v, int decimals, Rounding r) {
    const qint64 units = roundDouble(v, decimals, r);
    return fromWide(__int128(units) * pow10(3 - decimals));
}

std::optional<Decimal3> Decimal3::parse(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    const bool negative = !t.isEmpty() && t[0] == u'-';
    if (negative) ++i;
    __int128 units = 0;
    int digits = 0, decimals = 0;
    int group = -1;  // digits since the last comma; -1 before any comma
    bool point = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (point && ++decimals > 3) return std::nullopt;
            if (!point && group >= 0) ++group;
            // Past this no value is in range; stop before the integer could overflow.
            if (++digits > 20) return std::nullopt;
            units = units * 10 + (c - u'0');
        } else if (c == u',') {
            // The first group has one to three digits, every later one three.
            if (point || digits == 0 || (group < 0 ? digits > 3 : group != 3)) return std::nullopt;
            group = 0;
        } else if (c == u'.') {
            if (point || (group >= 0 && group != 3)) return std::nullopt;
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // A lone minus or point has no digits, and a trailing comma, as in "1,", leaves the group at
    // 0.
    if (digits == 0 || (!point && group >= 0 && group != 3)) return std::nullopt;
    // Brings the digits to thousandths: "1.5" gives 15 with one decimal, and 15 times 100 is 1500.
    units *= pow10(3 - decimals);
    if (negative) units = -units;
    if (!inRange(units)) return std::nullopt;
    return fromThousandths(qint64(units));
}

double Decimal3::toDouble() const {
    // Below 2^53 thousandths both operands are exact and the quotient is rounded once.
    if (thousandths_ >= -kMaxExactDouble && thousandths_ <= kMaxExactDouble)
        return double(thousandths_) / kScale;
    // The whole part, at most 2^53, converts exactly and the remainder has the same sign, so a
    // whole number comes back unchanged.
    return double(thousandths_ / kScale) + double(thousandths_ % kScale) / kScale;
}

QString Decimal3::toText(int decimals) const {
    return ui::NumberFormat::fixed(QString(), decimals).format(thousandths_, 3);
}

Decimal3 Decimal3::mulDiv(qint64 num, qint64 den, int decimals, Rounding r) const {
    const qint64 step = pow10(3 - decimals);  // thousandths per unit of the last kept place
    // Dividing by the step as well keeps it to one rounding: 10 x 1 / 3 to one decimal is 10000 /
    // 300, rounded to 33, and times 100 that is 3300, or 3.3.
    return fromWide(__int128(divide(__int128(thousandths_) * num, __int128(den) * step, r)) * step);
}

Decimal3 operator+(Decimal3 a, Decimal3 b) {
    return fromWide(__int128(a.thousandths_) + b.thousandths_);
}

Decimal3 operator-(Decimal3 a, Decimal3 b) {
    return fromWide(__int128(a.thousandths_) - b.thousandths_);
}

Won roundedProduct(Decimal3 a, Decimal3 b, Rounding r) {
    // 1.5 x 2.5 is 3,750,000 millionths, which rounds to 4 by default.
    return Won(divide(__int128(a.thousandths()) * b.thousandths(),
                      Decimal3::kScale * Decimal3::kScale, r));
}

}  // namespace money
