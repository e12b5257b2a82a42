#pragma once
// The named ways of rounding an exact value, and the two sources of values that need one: a
// quotient of integers (a rate, a share, a product rescaled) and a double read from the file.

#include <QtGlobal>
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

// 10^decimals for 0..3 decimals, the places these values have; throws std::invalid_argument
// for any other count.
qint64 pow10(int decimals);

// n / d rounded to a whole number (d != 0). Throws RangeError when the result leaves 64 bits.
qint64 divide(__int128 n, __int128 d, Rounding r);

// v rounded to `decimals` places (0..3), as a count of 10^-decimals. v is read as the decimal it
// stands for: a value within a few units in its last place of a boundary is on the boundary, so
// 1.005 (held as 1.00499999...) is 1.005 and 0.1 * 3 (0.30000000000000004) is 0.3. Throws
// RangeError when v is not finite or beyond 2^53.
qint64 roundDouble(double v, int decimals, Rounding r);

// v as a count of 10^-decimals when it has no further places (to within the same few units in
// the last place); nothing when it has, or when it is not finite or beyond 2^53.
std::optional<qint64> exactUnits(double v, int decimals);

}  // namespace money
