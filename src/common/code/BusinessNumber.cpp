#include "common/code/BusinessNumber.h"

namespace code {

QString businessNumberText(const QString& typed) {
    const QString t = typed.trimmed();
    QString digits;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c != u'-' && c != u' ')
            return t;
    }
    if (digits.size() != 10) return t;
    return digits.left(3) + u'-' + digits.mid(3, 2) + u'-' + digits.mid(5);
}

}  // namespace code
