#include "common/code/BusinessNumber.h"

namespace code {

QString businessNumberDigits(const QString& typed) {
    QString digits;
    for (const QChar c : typed.trimmed()) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c != u'-' && c != u' ')
            return {};
    }
    return digits.size() == 10 ? digits : QString();
}

QString businessNumberText(const QString& typed) {
    const QString digits = businessNumberDigits(typed);
    if (digits.isEmpty()) return typed.trimmed();
    return digits.left(3) + u'-' + digits.mid(3, 2) + u'-' + digits.mid(5);
}

}  // namespace code
