#include "platform/ui/NumberBox.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "platform/text/Quoted.h"
#include "platform/ui/FigureFit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/NumberInput.h"

namespace ui {

NumberBox::NumberBox(int decimals, QWidget* parent)
    : QLineEdit(parent), decimals_(std::clamp(decimals, 0, 3)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showValue();
    // An amount wider than the box the window gives it is written smaller, never cut.
    keepFigureWhole(this);
}

void NumberBox::setDecimals(int decimals) {
    decimals_ = std::clamp(decimals, 0, 3);
    if (!fractions_) value_ = value_.mulDiv(1, 1, decimals_);
    showValue();
}

void NumberBox::setFractionsMode(bool on) {
    if (on == fractions_) return;
    fractions_ = on;
    if (on) {
        amount_ = value_.toDouble();
    } else {
        try {
            value_ = money::Decimal3::fromDouble(amount_, decimals_);
        } catch (const money::RangeError&) {
            value_ = money::Decimal3();
        }
    }
    showValue();
}

void NumberBox::setFractionAmount(double v) {
    if (v == 0) v = 0;  // no "-0"
    bool changed = v != amount_;
    if (leaveBeyondRange()) changed = true;
    amount_ = v;
    try {
        value_ = money::Decimal3::fromDouble(v);
    } catch (const money::RangeError&) {
        value_ = money::Decimal3();
    }
    showValue();
    if (changed) emit valueChanged();
}

void NumberBox::setDecimalValue(money::Decimal3 v) {
    if (fractions_) {
        setFractionAmount(v.toDouble());
        return;
    }
    v = v.mulDiv(1, 1, decimals_);
    bool changed = v != value_;
    if (leaveBeyondRange()) changed = true;
    value_ = v;
    showValue();
    if (changed) emit valueChanged();
}

void NumberBox::showStoredBeyondRange(double stored) {
    if (!beyond_) wasReadOnly_ = isReadOnly();
    beyond_ = stored;
    value_ = money::Decimal3();
    amount_ = 0;
    holdReadOnly(true);
    showValue();
    emit valueChanged();
}

bool NumberBox::leaveBeyondRange() {
    if (!beyond_) return false;
    beyond_.reset();
    holdReadOnly(wasReadOnly_);
    return true;
}

void NumberBox::holdReadOnly(bool readOnly) {
    holding_ = true;
    setReadOnly(readOnly);
    holding_ = false;
}

void NumberBox::changeEvent(QEvent* e) {
    QLineEdit::changeEvent(e);
    if (e->type() != QEvent::ReadOnlyChange || !beyond_ || holding_) return;
    // A form turning its editors on or off: remembered for when the box holds a value again;
    // the stored value stays read-only meanwhile.
    wasReadOnly_ = isReadOnly();
    if (!isReadOnly()) holdReadOnly(true);
}

void NumberBox::showValue() {
    if (beyond_) {
        setText(NumberFormat::fixed(QString(), 0).format(*beyond_));
        return;
    }
    if (fractions_) {
        setText(fractionText(amount_, !hasFocus()));
        return;
    }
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

namespace {

// Why typed text read as n is refused, or empty when it is a number (or nothing).
QString refusal(const NumberInput& n, int decimals) {
    switch (n.status) {
        case NumberInput::Empty:
        case NumberInput::Ok:
            return {};
        case NumberInput::TooManyDecimals:
            return decimals == 0
                       ? QStringLiteral("소수점 없이 정수로 입력하십시오.")
                       : QStringLiteral("소수점 이하 %1자리까지 입력할 수 있습니다.").arg(decimals);
        case NumberInput::TooLarge:
            return QStringLiteral("입력할 수 있는 범위를 넘었습니다.");
        case NumberInput::NotANumber:
            break;
    }
    return QStringLiteral("숫자를 올바르게 입력하십시오.");
}

}  // namespace

QString NumberBox::check(const QString& text, int decimals, money::Decimal3* value) {
    // The same reading as the grid's number cells, so a number typed in a box and in a cell is
    // taken or refused alike.
    const NumberInput n = readNumber(text, decimals);
    const QString why = refusal(n, decimals);
    if (why.isEmpty())
        *value = n.status == NumberInput::Ok ? money::Decimal3::fromDouble(n.value, decimals)
                                             : money::Decimal3();
    return why;
}

QString NumberBox::checkFraction(const QString& text, double* value) {
    const NumberInput n = readNumber(text, -1);
    const QString why = refusal(n, -1);
    if (why.isEmpty()) *value = n.status == NumberInput::Ok ? n.value : 0;
    return why;
}

QString NumberBox::fractionText(double v, bool grouped) {
    if (!std::isfinite(v)) return QString::number(v);
    const double a = std::fabs(v);
    // As many decimals as 15 significant digits leave; the noise of a sum (0.1 + 0.2) beyond
    // them is not shown.
    const int whole = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    QString t = QString::number(a, 'f', std::max(0, 15 - whole));
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    const qsizetype point = t.indexOf(u'.');
    QString digits = point < 0 ? t : t.left(point);
    const QString rest = point < 0 ? QString() : t.mid(point);
    if (grouped)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
    const QString out = digits + rest;
    return v < 0 && out != u"0" ? u'-' + out : out;
}

money::Won MoneyBox::value() const {
    if (!fractions()) return money::Won(decimalValue().thousandths() / 1000);
    try {
        return money::Won::fromDouble(fractionAmount());
    } catch (const money::RangeError&) {
        return money::Won();
    }
}

void MoneyBox::setAmount(double v) {
    if (fractions())
        setFractionAmount(v);
    else
        setStoredValue(v);
}

namespace {

// The caption a form shows for the box: its row label in a form layout, or a label whose buddy
// it is; empty when it has none.
QString fieldCaption(const QWidget* box) {
    const QWidget* parent = box->parentWidget();
    if (!parent) return {};
    QString caption;
    for (const QFormLayout* form : parent->findChildren<QFormLayout*>())
        if (const auto* label =
                qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(box))))
            caption = label->text();
    if (caption.isEmpty())
        for (const QLabel* label : parent->findChildren<QLabel*>())
            if (label->buddy() == box) caption = label->text();
    caption.remove(u'&');
    while (caption.endsWith(u':') || caption.endsWith(u' ')) caption.chop(1);
    return caption;
}

}  // namespace

QSize NumberBox::sizeHint() const {
    const QSize held = heldSizeHint(this);
    return held.isValid() ? held : QLineEdit::sizeHint();
}

QSize NumberBox::minimumSizeHint() const {
    const QSize held = heldMinimumSizeHint(this);
    return held.isValid() ? held : QLineEdit::minimumSizeHint();
}

QString NumberBox::minusRefusal() {
    return QStringLiteral("마이너스(-) 값은 입력할 수 없습니다. 0 이상의 값을 입력하십시오.");
}

bool NumberBox::commitText() {
    if (beyond_) {
        information(QStringLiteral("저장된 값이 금액과 수량의 범위(%1)를 넘어 고칠 수 없습니다.")
                        .arg(money::exactRangeText()));
        return false;
    }
    money::Decimal3 v;
    double amount = 0;
    QString why = fractions_ ? checkFraction(text(), &amount) : check(text(), decimals_, &v);
    if (why.isEmpty() && !minusTaken_ && (fractions_ ? amount < 0 : v.thousandths() < 0))
        why = minusRefusal();
    if (!why.isEmpty()) {
        // What was typed, as a message quotes it: a pasted page is not repeated whole.
        const QString typed = text::quoted(text().trimmed());
        showValue();
        const QString field = fieldCaption(this);
        information(why + QStringLiteral("\n입력한 값: ") + typed +
                    (field.isEmpty() ? QString() : QStringLiteral("\n입력한 곳: ") + field));
        return false;
    }
    if (fractions_)
        setFractionAmount(amount);
    else
        setDecimalValue(v);
    return true;
}

void NumberBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    showValue();
    selectAll();
    // A click into the box selects all as Tab does, so that typing replaces the 0 it shows;
    // the press itself would put the cursor where it landed.
    selectOnClick_ = e->reason() == Qt::MouseFocusReason;
}

void NumberBox::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (selectOnClick_) selectAll();
}

void NumberBox::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    // A drag on the first press still selects what it went over; a plain click keeps it all.
    if (selectOnClick_ && !hasSelectedText()) selectAll();
    selectOnClick_ = false;
}

void NumberBox::focusOutEvent(QFocusEvent* e) {
    selectOnClick_ = false;
    QLineEdit::focusOutEvent(e);
    if (!beyond_) commitText();
    showValue();
}

void NumberBox::keyPressEvent(QKeyEvent* e) {
    selectOnClick_ = false;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !beyond_) {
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
