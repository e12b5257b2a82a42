/*
 * Keeps one optional date, date_, behind a line edit and a drop-down calendar. Typed text reaches
 * it through commitText() and parseDate(), on Return or when the focus leaves; a day chosen in the
 * calendar goes straight to setDate(), the one place that changes date_. Until typed text is
 * taken, the line edit may differ from date_, and eventFilter() uses that difference to tell
 * whether there is anything to take.
 */
#include "platform/ui/DateBox.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScreen>
#include <QToolButton>

#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"

namespace ui {

std::optional<QDate> parseDate(const QString& text) {
    // Each separator is optional by itself, so "2024.0315" is read too, but month and day need two
    // digits: "2024-3-5" is refused.
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})[-./]?(\\d{2})[-./]?(\\d{2})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern checks digits only; "2023-02-30" passes it and is refused here.
    if (!d.isValid()) return std::nullopt;
    return d;
}

DateBox::DateBox(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("text"));
    edit_->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    edit_->setMaxLength(10);
    edit_->installEventFilter(this);
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("calendarButton"));
    button_->setArrowType(Qt::DownArrow);
    // A click on the button leaves the focus alone; dropDown() moves it to the calendar.
    button_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(edit_, 1);
    row->addWidget(button_);
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::returnPressed, this, [this] { commitText(); });
    connect(button_, &QToolButton::clicked, this, [this] { dropDown(); });
}

QString DateBox::text() const {
    return date_ ? date_->toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// An invalid date counts as empty. The text is rewritten even when the date stays the same, but
// dateChanged is emitted only on a change, and after date_ is set, so its receivers read the new
// value. required_ is not consulted: only commitText() refuses an empty box.
void DateBox::setDate(std::optional<QDate> date) {
    if (date && !date->isValid()) date.reset();
    const bool changed = date != date_;
    date_ = date;
    showValue();
    if (changed) emit dateChanged(date_);
}

void DateBox::showValue() {
    edit_->setText(text());
}

bool DateBox::commitText() {
    const QString typed = edit_->text().trimmed();
    if (typed.isEmpty()) {
        if (required_) {
            refuse(missingDateMessage());
            return false;
        }
        setDate(std::nullopt);
        return true;
    }
    const std::optional<QDate> d = parseDate(typed);
    if (!d) {
        refuse(unreadableDateMessage(typed));
        return false;
    }
    setDate(d);
    showValue();  // the typed form shown as "yyyy-mm-dd"
    return true;
}

// The last value is shown again before the message: the message box takes the focus from the
// field, which then holds nothing new to take, and so says nothing a second time.
void DateBox::refuse(const QString& message) {
    showValue();
    information(message);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        // Text equal to the value is not taken again, so a required box that is empty and
        // untouched can be left without a message.
        if (event->type() == QEvent::FocusOut && edit_->text().trimmed() != text()) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            // The flag holds only while commitText() runs, so receivers of dateChanged can read
            // it; the rollback then restores it on return.
            const QScopedValueRollback<bool> left(
                leftByUser_, why == Qt::MouseFocusReason || why == Qt::TabFocusReason ||
                                 why == Qt::BacktabFocusReason || why == Qt::ShortcutFocusReason);
            commitText();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) {
                dropDown();
                // The key is consumed here, so the line edit does not see it.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCalendarWidget* DateBox::calendar() {
    if (calendar_) return calendar_;
    popup_ = new QWidget(this, Qt::Popup);
    popup_->setObjectName(QStringLiteral("calendarPopup"));
    auto* box = new QHBoxLayout(popup_);
    box->setContentsMargins(1, 1, 1, 1);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setObjectName(QStringLiteral("calendar"));
    // Month and weekday names in Korean whatever the machine's language; weeks from Sunday.
    calendar_->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(true);
    box->addWidget(calendar_);
    // The popup is hidden first, so receivers of dateChanged run with the calendar already closed.
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate d) {
        popup_->hide();
        setDate(d);
        edit_->setFocus();
    });
    // Enter or a double click on a day arrives here. If clicked has already set the same day,
    // setDate() emits nothing more.
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate d) {
        popup_->hide();
        setDate(d);
        edit_->setFocus();
    });
    return calendar_;
}

void DateBox::dropDown() {
    // This call comes first because it also creates popup_, which is null until then.
    QCalendarWidget* c = calendar();
    // An empty box opens on today's month, but date_ stays empty until a day is chosen.
    const QDate shown = date_.value_or(QDate::currentDate());
    c->setSelectedDate(shown);
    c->setCurrentPage(shown.year(), shown.month());
    // The size must be settled before the placement below reads it.
    popup_->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // Without room below, the popup goes above the box: with the box at 1000, 24 high, a popup
        // of 200 and the area ending at 1039, 1224 is too low and it moves to 800.
        if (at.y() + popup_->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow; a popup wider than the screen then starts at its left edge.
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
    c->setFocus();
}

}  // namespace ui
