#pragma once
// A report family is a table of kinds, one row per window class: the windows of a family differ
// only by their row.

#include <QLatin1String>
#include <QString>
#include <vector>

namespace reports {

// The row of the window class, as classOf names a row's class; the family's first row for any
// other name.
template <class Kind, class ClassOf>
const Kind& kindOfClass(const std::vector<Kind>& kinds, const QString& className, ClassOf classOf) {
    for (const Kind& k : kinds)
        if (className == QLatin1String(classOf(k))) return k;
    return kinds.front();
}

template <class Kind>
const Kind& kindOfClass(const std::vector<Kind>& kinds, const QString& className) {
    return kindOfClass(kinds, className, [](const Kind& k) { return k.className; });
}

}  // namespace reports
