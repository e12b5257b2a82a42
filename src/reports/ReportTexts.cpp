/*
 * Turns stored codes and preference texts into the words, query fragments and number formats of
 * the reports. The functions keep no state and raise no error: input they don't recognise gives an
 * empty text or no format, which the caller has to handle.
 */
#include "reports/ReportTexts.h"

namespace reports {

QString kindWord(const QString& kind, KindWords words) {
    // Blanks around the letter are ignored, but case counts: " A " is a sale, while "a" gives the
    // empty text.
    const QString k = kind.trimmed();
    if (k == u"A") return QStringLiteral("매출");
    if (k == u"B") return QStringLiteral("매입");
    if (k == u"C")
        return words == KindWords::InOut ? QStringLiteral("반출") : QStringLiteral("반품출고");
    if (k == u"D")
        return words == KindWords::InOut ? QStringLiteral("반입") : QStringLiteral("반품입고");
    return {};
}

QString sideText(Side side) {
    return side == Side::Out ? QStringLiteral("출고") : QStringLiteral("입고");
}

QString sideKinds(Side side) {
    return side == Side::Out ? QStringLiteral("('A', 'D')") : QStringLiteral("('B', 'C')");
}

bool onSide(const QString& kind, Side side) {
    const QString k = kind.trimmed();
    // Must name the same letters as sideKinds, or rows picked by the query and rows tested here
    // would disagree. An unknown kind is on neither side.
    return side == Side::Out ? (k == u"A" || k == u"D") : (k == u"B" || k == u"C");
}

QString weekdayName(const QDate& date) {
    // Sunday first, as the week of every period function runs.
    static const char* const kNames[] = {"일요일", "월요일", "화요일", "수요일",
                                         "목요일", "금요일", "토요일"};
    if (!date.isValid()) return {};
    // Qt counts Monday as 1 and Sunday as 7, so 7 % 7 = 0 picks "일요일" and Monday stays at 1.
    return QString::fromUtf8(kNames[date.dayOfWeek() % 7]);
}

QString printTitle(const QStringList& lines, const QString& start, const QString& end) {
    QStringList all = lines;
    all << QStringLiteral("기간 : ") + start + QStringLiteral(" ~ ") + end;
    return all.join(QChar(13));
}

namespace {
std::optional<int> decimals(const QString& setting) {
    const QString s = setting.trimmed();
    // Exactly one digit from 0 to 3 counts: " 2 " gives 2, while "4", "02" and an empty text give
    // none.
    if (s.size() == 1 && s[0] >= u'0' && s[0] <= u'3') return s[0].unicode() - u'0';
    return std::nullopt;
}
}  // namespace

std::optional<ui::NumberFormat> decimalsFormat(const QString& setting) {
    const std::optional<int> d = decimals(setting);
    if (!d) return std::nullopt;
    return ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(*d), *d);
}

std::optional<ui::NumberFormat> decimalsSumFormat(const QString& setting) {
    const std::optional<int> d = decimals(setting);
    if (!d) return std::nullopt;
    // With 2 decimals the name is "#,##0.00"; with 0 the point is left out too, giving "#,##0".
    const QString name =
        QStringLiteral("#,##0") + (*d > 0 ? QStringLiteral(".") + QString(*d, u'0') : QString());
    return ui::NumberFormat::fixed(name, *d);
}

QString orderLine(const QString& setting, const QString& byCode, const QString& byName) {
    const QString s = setting.trimmed();
    if (s == u"코드순") return QStringLiteral("order by ") + byCode;
    if (s == u"제품순") return QStringLiteral("order by ") + byName;
    return {};
}

}  // namespace reports
