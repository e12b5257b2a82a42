#pragma once
// What a printed or fitted text says, its line breaks and spaces aside: a text the print broke
// into lines still says what it said on one.

#include <QString>

namespace testsupport {

inline QString spoken(const QString& s) {
    return QString(s).remove(u'\n').remove(u' ');
}

}  // namespace testsupport
