#include "estimates/KoreanAmount.h"

#include <QStringList>

namespace estimates {

namespace {

const char16_t* const kDigit[] = {u"",   u"일", u"이", u"삼", u"사",
                                  u"오", u"육", u"칠", u"팔", u"구"};
const char16_t* const kPlace[] = {u"", u"십", u"백", u"천"};
const char16_t* const kGroup[] = {u"", u"만", u"억", u"조"};

}  // namespace

QString koreanAmountWords(money::Won total) {
    // The magnitude as digits; a qint64 minimum has no positive twin, but every amount the
    // program holds is within 2^53, so the negation is safe for them.
    const qint64 v = total.value();
    const QString digits = QString::number(v < 0 ? -v : v);
    if (digits == u"0") return QString();
    QString words;
    const int n = int(digits.size());
    bool groupSaid = false;  // a digit of the current group of four has been said
    for (int k = 0; k < n; ++k) {
        const int place = n - 1 - k;
        const int d = digits.at(k).digitValue();
        if (d != 0) {
            words += QString::fromUtf16(kDigit[d]);
            words += QString::fromUtf16(kPlace[place % 4]);
            groupSaid = true;
        }
        // The group word closes its group of four right after its last digit, and only when a
        // digit of the group was said: 100,001,234 is 일억일천이백삼십사, with no 만.
        if (place % 4 == 0) {
            if (groupSaid && place / 4 < 4) words += QString::fromUtf16(kGroup[place / 4]);
            groupSaid = false;
        }
    }
    return words;
}

QString amountCaption(money::Won total) {
    return QStringLiteral("금액 : ") + koreanAmountWords(total) + QStringLiteral("원정(₩") +
           total.toText() + QStringLiteral(")");
}

}  // namespace estimates
