#pragma once
// Whole won, exact. The file stores money as double precision, which holds every whole won up to
// 2^53; a value beyond that is refused on the way in and on the way out rather than rounded.
// Arithmetic is on 64-bit integers and throws RangeError where it would overflow.

#include <QString>
#include <compare>

#include "platform/money/Rounding.h"

namespace money {

// The one range of money and quantities wherever they come from (a file, a typed box, a stored
// row): a magnitude up to 2^53, which the file's doubles hold exactly and Won and Decimal3 hold
// whole. False for anything beyond, and for what is no number at all.
constexpr bool inExactRange(double v) {
    return v >= -double(kMaxExactDouble) && v <= double(kMaxExactDouble);
}
// The limit as users read it: "±9,007,199,254,740,992".
QString exactRangeText();
// A stored amount as "#,##0": at its nearest whole won, or beyond the range as stored.
QString storedWonText(double stored);

class Won {
  public:
    constexpr Won() = default;
    constexpr explicit Won(qint64 won) : won_(won) {}

    // A value read from the file, at its nearest whole won unless r says otherwise. Throws
    // RangeError for a value that is not finite or beyond 2^53.
    static Won fromDouble(double v, Rounding r = Rounding::HalfAwayFromZero);

    constexpr qint64 value() const { return won_; }
    // Whether the double of this value is exact (|value| <= 2^53).
    constexpr bool fitsDouble() const {
        return won_ >= -kMaxExactDouble && won_ <= kMaxExactDouble;
    }
    // For binding. Throws RangeError where the double would round the value.
    double toDouble() const;

    // this x num / den, rounded once at the end (a VAT share: total.mulDiv(10, 11)).
    Won mulDiv(qint64 num, qint64 den, Rounding r = Rounding::HalfAwayFromZero) const;

    // "#,##0", a minus before a negative value.
    QString toText() const;

    friend constexpr auto operator<=>(Won, Won) = default;
    friend Won operator+(Won a, Won b);
    friend Won operator-(Won a, Won b);
    friend Won operator-(Won a);
    friend Won operator*(Won a, qint64 n);
    friend Won operator*(qint64 n, Won a) { return a * n; }
    Won& operator+=(Won b) { return *this = *this + b; }
    Won& operator-=(Won b) { return *this = *this - b; }

  private:
    qint64 won_ = 0;
};

}  // namespace money
