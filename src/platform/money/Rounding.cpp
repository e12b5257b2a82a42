#include "platform/money/Rounding.h"

#include <cmath>
#include <limits>

namespace money {

namespace {

// Where the part below the whole number lies; enough for every rounding.
enum class Rest { None, BelowHalf, Half, AboveHalf };

// A value split into its floor (toward minus infinity) and where the rest lies.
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

// v x 10^decimals, its rest taken on a boundary (whole or half) when within a few units in
// the last place of it: the noise a double computation leaves, never a real decimal place.
// Nothing for a value that is not finite or beyond 2^53.
std::optional<Split> split(double v, int decimals) {
    if (!std::isfinite(v) || std::fabs(v) > double(kMaxExactDouble)) return std::nullopt;
    const qint64 scale = pow10(decimals);
    // A whole number is exact; from 2^53 / 1000 on, v x 1000 itself would not be.
    if (v == std::trunc(v)) return Split{__int128(qint64(v)) * scale, Rest::None};
    const double s = v * double(scale);
    const double floor = std::floor(s);
    const double rest = s - floor;  // exact
    const double noise = std::fabs(s) * 0x1p-50;
    if (rest <= noise) return Split{__int128(floor), Rest::None};
    if (1 - rest <= noise) return Split{__int128(floor) + 1, Rest::None};
    if (std::fabs(rest - 0.5) <= noise) return Split{__int128(floor), Rest::Half};
    return Split{__int128(floor), rest < 0.5 ? Rest::BelowHalf : Rest::AboveHalf};
}

}  // namespace

qint64 pow10(int decimals) {
    static constexpr qint64 kPow10[] = {1, 10, 100, 1000};
    if (decimals < 0 || decimals > 3) throw std::invalid_argument("decimals beyond 0..3");
    return kPow10[decimals];
}

qint64 divide(__int128 n, __int128 d, Rounding r) {
    if (d == 0) throw RangeError("division by zero");
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d, rem = n % d;  // C++ truncates; make it a floor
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
    const std::optional<Split> s = split(v, decimals);
    if (!s) throw RangeError(std::isfinite(v) ? "value beyond 2^53" : "not a number");
    return rounded(*s, r);
}

std::optional<qint64> exactUnits(double v, int decimals) {
    const std::optional<Split> s = split(v, decimals);
    if (!s || s->rest != Rest::None) return std::nullopt;
    return qint64(s->floor);
}

}  // namespace money
