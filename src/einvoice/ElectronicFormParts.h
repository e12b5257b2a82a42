#pragma once
// What the electronic invoice form's source files share.

#include <QString>

namespace einvoice {

// A day or month as the form writes it: two digits.
inline QString twoDigits(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

}  // namespace einvoice
