/*
 * Turns amounts into the text the service documents carry and refuses values that would not
 * survive the trip. The checks throw DocumentError, which the issue code shows to the user. The
 * formatters convert to qint64 without a range check, so requireSendable has to pass an amount
 * first.
 */
#include "einvoice/ElectronicInvoice.h"

#include <cfenv>
#include <cmath>

#include "platform/text/CodePage.h"

namespace einvoice {

namespace {
constexpr double kMaxExact = 9007199254740992.0;  // 2^53
}

DocumentError::DocumentError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

QString wholeText(double v) {
    // nearbyint rounds by the current mode, which is to nearest with halves to even unless a
    // library changed it: set it for the call.
    const int mode = std::fegetround();
    // With this mode 2.5 gives "2" and 3.5 gives "4".
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(mode);
    return QString::number(qint64(r == 0 ? 0 : r));
}

QString generalText(double v) {
    if (v == 0) return QStringLiteral("0");
    // From here on 'g' with 15 digits would switch to exponent notation, so the value is written
    // as an integer.
    if (std::fabs(v) >= 1e15) return QString::number(qint64(std::llround(v)));
    return QString::number(v, 'g', 15);
}

void requireSendable(const QString& field, const QString& value) {
    const QString bad = text::firstUnencodable(value);
    if (!bad.isEmpty())
        throw DocumentError(
            QStringLiteral("%1에 전자세금계산서로 보낼 수 없는 문자(%2)가 있습니다. 고친 뒤 다시 "
                           "발급하시오.")
                .arg(field, bad));
}

void requireSendable(const QString& field, double value) {
    if (!std::isfinite(value) || std::fabs(value) > kMaxExact)
        throw DocumentError(
            QStringLiteral("%1의 값이 너무 크거나 숫자가 아닙니다. 고친 뒤 다시 발급하시오.")
                .arg(field));
}

LineDateProblem lineDateProblem(const ElectronicInvoice& inv) {
    for (int i = 0; i < ElectronicInvoice::kLines; ++i) {
        const ItemLine& l = inv.lines[size_t(i)];
        if (l.product.isEmpty() && l.won == 0) continue;
        if (l.day.isEmpty() || l.month.isEmpty()) {
            LineDateProblem p;
            p.line = i;
            // With both cells empty the day is reported first; the month is named only when the
            // day is there.
            p.month = !l.day.isEmpty();
            p.message = QStringLiteral("품목%1에 날짜를 입력하시오.").arg(i + 1);
            return p;
        }
    }
    return {};
}

}  // namespace einvoice
