#pragma once
// The named ways of rounding an exact value, and the two sources of values that need one: a
// quotient of integers (a rate, a share, a product rescaled) and a double read from the file.

#include <QtGlobal>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace money {

enum class Rounding {
    HalfAwayFromZero,  // 2.5 -> 3, -2.5 -> -3: money's default
    HalfToEven,        // 2.5 -> 2, 3.5 -> 4
    TowardZero,        // truncation: 2.9 -> 2, -2.9 -> -2
};

// A value that cannot be held exactly: beyond 64 bits, or beyond what a double holds without
// rounding (2^53), or not a number at all.
class RangeError : public std::range_error {
  public:
    using std::range_error::range_error;
};

// The largest magnitude up to which a double holds every whole number.
constexpr qint64 kMaxExactDouble = qint64(1) << 53;

namespace detail {
[[noreturn]] void refuseDecimals(int decimals);
inline constexpr qint64 kPow10[] = {1, 10, 100, 1000};
}  // namespace detail

// 10^decimals for 0..3 decimals, the places these values have; throws std::invalid_argument
// for any other count.
inline qint64 pow10(int decimals) {
    if (decimals < 0 || decimals > 3) detail::refuseDecimals(decimals);
    return detail::kPow10[decimals];
}

// n / d rounded to a whole number (d != 0). Throws RangeError when the result leaves 64 bits.
qint64 divide(__int128 n, __int128 d, Rounding r);

// v rounded to `decimals` places (0..3), as a count of 10^-decimals. v is read as the decimal it
// stands for: a value within a few units in its last place of a boundary is on the boundary, so
// 1.005 (held as 1.00499999...) is 1.005 and 0.1 * 3 (0.30000000000000004) is 0.3. Throws
// RangeError when v is not finite or beyond 2^53.
qint64 roundDouble(double v, int decimals, Rounding r);

namespace detail {

// Where the part of a value below its floor lies; enough for every rounding.
enum class Rest { None, BelowHalf, Half, AboveHalf };

// v x 10^decimals as its floor and where the rest lies, the rest taken on a boundary (whole or
// half) when within a few units in the last place of it: the noise a double computation leaves,
// never a real decimal place. False for a value that is not finite or beyond 2^53. Inline, and
// with integer casts rather than std::trunc and std::floor (library calls here), as a grid sum
// comes through it for each of a million values.
inline bool split(double v, int decimals, qint64& floor, Rest& rest) {
    const qint64 scale = pow10(decimals);
    if (!(std::fabs(v) <= double(kMaxExactDouble))) return false;  // NaN fails it too
    const qint64 whole = qint64(v);
    rest = Rest::None;
    // A whole number is exact; from 2^53 / 1000 on, v x 1000 itself would not be.
    if (double(whole) == v) {
        floor = whole * scale;
        return true;
    }
    // Not whole, so below 2^52: s fits 64 bits.
    const double s = v * double(scale);
    floor = qint64(s);
    if (s < double(floor)) --floor;
    const double r = s - double(floor);  // exact, but for -1 < s < 0 where it need not be
    const double noise = std::fabs(s) * 0x1p-50;
    if (r <= noise) return true;
    if (1 - r <= noise) {
        ++floor;
        return true;
    }
    rest = std::fabs(r - 0.5) <= noise ? Rest::Half : r < 0.5 ? Rest::BelowHalf : Rest::AboveHalf;
    return true;
}

}  // namespace detail

// v as a count of 10^-decimals when it has no further places (to within the same few units in
// the last place); nothing when it has, or when it is not finite or beyond 2^53.
inline std::optional<qint64> exactUnits(double v, int decimals) {
    qint64 floor;
    detail::Rest rest;
    if (!detail::split(v, decimals, floor, rest) || rest != detail::Rest::None) return std::nullopt;
    return floor;
}

}  // namespace money
