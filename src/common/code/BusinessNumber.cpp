#include "common/code/BusinessNumber.h"

namespace code {

namespace {

// A number stored as it is shown ("123-45-67890"): a long list writes it as it stands, sharing
// the text rather than building it anew.
bool writtenAsShown(const QString& t) {
    if (t.size() != 12) return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (i == 3 || i == 6 ? c != u'-' : (c < u'0' || c > u'9')) return false;
    }
    return true;
}

}  // namespace

QString businessNumberDigits(const QString& typed) {
    QString digits;
    digits.reserve(10);
    for (const QChar c : typed.trimmed()) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c != u'-' && c != u' ')
            return {};
    }
    return digits.size() == 10 ? digits : QString();
}

QString businessNumberText(const QString& typed) {
    if (writtenAsShown(typed)) return typed;
    const QString digits = businessNumberDigits(typed);
    if (digits.isEmpty()) return typed.trimmed();
    return digits.left(3) + u'-' + digits.mid(3, 2) + u'-' + digits.mid(5);
}

}  // namespace code
