/*
 * Computes in whole won with 64-bit integers and turns an overflow into RangeError instead of a
 * wrapped amount. Sums may pass 2^53; only the conversions to and from double hold to that limit.
 */
#include "platform/money/Won.h"

#include "platform/ui/NumberFormat.h"

namespace money {

namespace {
void refuseOverflow(bool overflow) {
    if (overflow) throw RangeError("amount beyond 64 bits");
}
}  // namespace

QString exactRangeText() {
    return u'±' + Won(kMaxExactDouble).toText();
}

QString storedWonText(double stored) {
    // fromDouble throws outside this range, so such a stored value, or NaN, is formatted as the
    // double it is.
    if (inExactRange(stored)) return Won::fromDouble(stored).toText();
    return ui::NumberFormat::fixed(QString(), 0).format(stored);
}

Won Won::fromDouble(double v, Rounding r) {
    return Won(roundDouble(v, 0, r));
}

double Won::toDouble() const {
    if (!fitsDouble()) throw RangeError("amount beyond 2^53 won");
    return double(won_);
}

Won Won::mulDiv(qint64 num, qint64 den, Rounding r) const {
    return Won(divide(__int128(won_) * num, den, r));
}

QString Won::toText() const {
    return ui::NumberFormat::fixed(QString(), 0).format(won_, 0);
}

Won operator+(Won a, Won b) {
    qint64 v;
    refuseOverflow(__builtin_add_overflow(a.won_, b.won_, &v));
    return Won(v);
}

Won operator-(Won a, Won b) {
    qint64 v;
    refuseOverflow(__builtin_sub_overflow(a.won_, b.won_, &v));
    return Won(v);
}

Won operator-(Won a) {
    // Subtracting from zero sends the lowest 64-bit value, which has no positive counterpart,
    // through the overflow check.
    return Won(0) - a;
}

Won operator*(Won a, qint64 n) {
    qint64 v;
    refuseOverflow(__builtin_mul_overflow(a.won_, n, &v));
    return Won(v);
}

}  // namespace money
