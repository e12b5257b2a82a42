#include "platform/ui/NumberBox.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <algorithm>

#include "platform/ui/MessageBox.h"

namespace ui {

NumberBox::NumberBox(int decimals, QWidget* parent)
    : QLineEdit(parent), decimals_(std::clamp(decimals, 0, 3)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showValue();
}

void NumberBox::setDecimals(int decimals) {
    decimals_ = std::clamp(decimals, 0, 3);
    value_ = value_.mulDiv(1, 1, decimals_);
    showValue();
}

void NumberBox::setDecimalValue(money::Decimal3 v) {
    v = v.mulDiv(1, 1, decimals_);
    const bool changed = v != value_;
    value_ = v;
    showValue();
    if (changed) emit valueChanged();
}

void NumberBox::showValue() {
    if (hasFocus()) {
        // The plain number to edit: no separators, trailing zero decimals dropped.
        QString t = value_.toText(decimals_).remove(u',');
        if (t.contains(u'.')) {
            while (t.endsWith(u'0')) t.chop(1);
            if (t.endsWith(u'.')) t.chop(1);
        }
        setText(t);
    } else {
        setText(value_.toText(decimals_));
    }
}

QString NumberBox::check(const QString& text, int decimals, money::Decimal3* value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = money::Decimal3();
        return {};
    }
    if (const std::optional<money::Decimal3> d = money::Decimal3::parse(t)) {
        const qint64 unit = decimals == 3 ? 1 : decimals == 2 ? 10 : decimals == 1 ? 100 : 1000;
        if (d->thousandths() % unit != 0) {
            return decimals == 0
                       ? QStringLiteral("소수점 없이 정수로 입력하십시오.")
                       : QStringLiteral("소수점 이하 %1자리까지 입력할 수 있습니다.").arg(decimals);
        }
        *value = *d;
        return {};
    }
    // Why the text is no value: a number of the right shape that is too long, or too precise.
    static const QRegularExpression number(
        QStringLiteral("^-?(\\d{1,3}(,\\d{3})+|\\d+)(\\.(\\d*))?$|^-?\\.(\\d+)$"));
    const QRegularExpressionMatch m = number.match(t);
    if (m.hasMatch()) {
        const QString fraction = m.captured(4).isEmpty() ? m.captured(5) : m.captured(4);
        if (fraction.size() > decimals && fraction.size() > 3)
            return decimals == 0
                       ? QStringLiteral("소수점 없이 정수로 입력하십시오.")
                       : QStringLiteral("소수점 이하 %1자리까지 입력할 수 있습니다.").arg(decimals);
        return QStringLiteral("입력할 수 있는 범위를 넘었습니다.");
    }
    return QStringLiteral("숫자를 올바르게 입력하십시오.");
}

bool NumberBox::commitText() {
    money::Decimal3 v;
    const QString why = check(text(), decimals_, &v);
    if (!why.isEmpty()) {
        const QString typed = text().trimmed();
        showValue();
        information(why + QStringLiteral("\n입력한 값: ") + typed);
        return false;
    }
    setDecimalValue(v);
    return true;
}

void NumberBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    showValue();
    selectAll();
}

void NumberBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    commitText();
    showValue();
}

void NumberBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        commitText();
        selectAll();
    } else if (e->key() == Qt::Key_Escape && isModified()) {
        // Escape takes back what was typed; a second one reaches the dialog.
        showValue();
        setModified(false);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

}  // namespace ui
