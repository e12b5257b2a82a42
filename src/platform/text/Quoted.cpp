/*
 * Shortens text for messages, dropping one unit more where the cut would halve a surrogate pair.
 */
#include "platform/text/Quoted.h"

namespace text {

QString quoted(QStringView s) {
    if (s.size() <= kQuotedChars) return s.toString();
    qsizetype n = kQuotedChars;
    if (s.at(n - 1).isHighSurrogate()) --n;
    return s.left(n).toString() + QStringLiteral("…");
}

}  // namespace text
