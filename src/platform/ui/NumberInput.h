#pragma once
// Numbers as users type them into a cell: thousands separators in their places, a leading minus
// sign, a decimal point. Anything else (letters, a stray sign, separators out of place, an
// exponent) is not a number, so a typing slip is refused rather than read as something else.

#include <QString>

namespace ui {

struct NumberInput {
    enum Status { Empty, Ok, NotANumber, TooManyDecimals, TooLarge };
    Status status = Empty;
    double value = 0;  // when Ok
};

// Reads typed text allowing up to maxDecimals decimals (trailing zeros do not count; a negative
// maxDecimals allows any). More than 15 significant digits is too large: a double holds no more
// exactly. Blank text is Empty.
NumberInput readNumber(const QString& text, int maxDecimals);

}  // namespace ui
