#pragma once
// Quantities and unit prices: a decimal of at most three places, held as integer thousandths.
// Its range is that of whole won (2^53), so that any amount fits as well; arithmetic that would
// leave it throws RangeError.

#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

#include "platform/money/Rounding.h"
#include "platform/money/Won.h"

namespace money {

class Decimal3 {
  public:
    static constexpr qint64 kScale = 1000;
    static constexpr qint64 kMaxThousandths = kMaxExactDouble * kScale;

    constexpr Decimal3() = default;
    // Throws RangeError beyond 2^53 (as a value, not as thousandths).
    static Decimal3 fromThousandths(qint64 thousandths);
    // A value read from the file, at its nearest thousandth; with fewer decimals (0..3) or
    // another rounding, a price derived in doubles from a rate. Throws RangeError for a value
    // that is not finite or beyond 2^53.
    static Decimal3 fromDouble(double v, int decimals = 3, Rounding r = Rounding::HalfAwayFromZero);
    // v itself when it has at most three places (to within the noise of a double computation, so
    // 0.1 + 0.2 counts as 0.3); nothing when it has more or is out of range.
    static std::optional<Decimal3> exactly(double v) {
        const std::optional<qint64> t = exactUnits(v, 3);
        if (!t) return std::nullopt;
        Decimal3 d;  // within range: exactUnits stops at 2^53
        d.thousandths_ = *t;
        return d;
    }
    // Typed text: an optional minus, digits grouped by commas in threes or not at all, at most
    // three decimals; spaces around it are ignored. Nothing for anything else or out of range.
    static std::optional<Decimal3> parse(QStringView text);

    constexpr qint64 thousandths() const { return thousandths_; }
    // The nearest double: it reads back as the same value below 2^43 (about 8.8 trillion) and
    // for whole numbers up to 2^53.
    double toDouble() const;
    // "#,##0" .. "#,##0.000": rounded half away from zero to `decimals` places (0..3), all shown.
    QString toText(int decimals = 3) const;

    // this x num / den, rounded once to `decimals` places (0..3): a price derived from a rate.
    Decimal3 mulDiv(qint64 num, qint64 den, int decimals = 3,
                    Rounding r = Rounding::HalfAwayFromZero) const;

    friend constexpr auto operator<=>(Decimal3, Decimal3) = default;
    friend Decimal3 operator+(Decimal3 a, Decimal3 b);
    friend Decimal3 operator-(Decimal3 a, Decimal3 b);
    friend Decimal3 operator-(Decimal3 a) { return Decimal3() - a; }
    Decimal3& operator+=(Decimal3 b) { return *this = *this + b; }
    Decimal3& operator-=(Decimal3 b) { return *this = *this - b; }

  private:
    qint64 thousandths_ = 0;
};

// a x b rounded once to whole won: the product is taken exactly, in millionths, never in doubles.
Won roundedProduct(Decimal3 a, Decimal3 b, Rounding r = Rounding::HalfAwayFromZero);

}  // namespace money
