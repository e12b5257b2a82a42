/*
 * Rounds quotients and doubles through one common form, the floor plus where the rest lies against
 * one half, so a single switch settles every rounding. divide builds that form from exact integers
 * and roundDouble takes it from detail::split; both hand it to rounded, which throws if the result
 * leaves 64 bits.
 */
#include "platform/money/Rounding.h"

#include <cmath>
#include <limits>
#include <string>

namespace money {

namespace {

using detail::Rest;

// A value as its floor (toward minus infinity) and where the rest lies.
struct Split {
    __int128 floor;
    Rest rest;
};

qint64 rounded(const Split& s, Rounding r) {
    __int128 q = s.floor;
    // floor + rest is negative exactly when the floor is, as the rest is below one.
    const bool negative = q < 0;
    switch (s.rest) {
        case Rest::None:
            break;
        case Rest::BelowHalf:
            if (r == Rounding::TowardZero && negative) ++q;
            break;
        case Rest::AboveHalf:
            if (r != Rounding::TowardZero || negative) ++q;
            break;
        case Rest::Half:
            // For -2.5 the floor is -3: TowardZero steps up to -2, HalfToEven does too as -3 is
            // odd, and HalfAwayFromZero stays.
            if (r == Rounding::TowardZero   ? negative
                : r == Rounding::HalfToEven ? q % 2 != 0
                                            : !negative)
                ++q;
            break;
    }
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        throw RangeError("value beyond 64 bits");
    return qint64(q);
}

}  // namespace

void detail::refuseDecimals(int decimals) {
    throw std::invalid_argument("decimals beyond 0..3: " + std::to_string(decimals));
}

qint64 divide(__int128 n, __int128 d, Rounding r) {
    if (d == 0) throw RangeError("division by zero");
    // A positive divisor lets the remainder be compared with it below.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d, rem = n % d;  // C++ truncates; make it a floor
    // -7 / 2 gives -3 remainder -1, which becomes -4 remainder 1.
    if (rem < 0) {
        --q;
        rem += d;
    }
    const __int128 twice = rem * 2;
    const Rest rest = rem == 0     ? Rest::None
                      : twice < d  ? Rest::BelowHalf
                      : twice == d ? Rest::Half
                                   : Rest::AboveHalf;
    return rounded({q, rest}, r);
}

qint64 roundDouble(double v, int decimals, Rounding r) {
    qint64 floor;
    Rest rest;
    if (!detail::split(v, decimals, floor, rest))
        throw RangeError(std::isfinite(v) ? "value beyond 2^53" : "not a number");
    return rounded({floor, rest}, r);
}

}  // namespace money
