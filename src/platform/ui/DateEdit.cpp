#include "platform/ui/DateEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/text/Quoted.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"

namespace ui {

namespace {

const QString kShownFormat = QStringLiteral("yyyy-MM-dd");
constexpr int kLength = 10;  // "yyyy-mm-dd"

bool isDash(const QString& t, int at) {
    return at >= 0 && at < t.size() && t[at] == u'-';
}

bool isSeparator(QChar c) {
    return c == u'-' || c == u'.' || c == u'/';
}

}  // namespace

QString unreadableDateMessage(const QString& typed) {
    return QStringLiteral(
               "날짜가 올바르지 않습니다. 날짜를 yyyy-mm-dd 형식(또는 yyyymmdd)으로 "
               "입력하십시오.\n입력한 값: %1")
        .arg(text::quoted(typed));
}

QString missingDateMessage() {
    return QStringLiteral("날짜를 입력하십시오.");
}

DateEdit::DateEdit(QWidget* parent) : DateEdit(QDate::currentDate(), parent) {}

DateEdit::DateEdit(QDate date, QWidget* parent) : QDateEdit(date, parent) {
    setDisplayFormat(kShownFormat);
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event) {
    // A click into the text ends the typing first: the date typed so far is taken or said.
    if (watched == lineEdit() && typing_ && event->type() == QEvent::MouseButtonPress) commitText();
    return QDateEdit::eventFilter(watched, event);
}

void DateEdit::startTyping(bool overWholeDate) {
    if (typing_) return;
    typing_ = true;
    before_ = date();
    // A date typed in starts over the whole date, unless a part of it (the year, the month, the
    // day) is selected: then it starts there.
    if (overWholeDate && !lineEdit()->hasSelectedText()) selectWholeText();
}

void DateEdit::selectWholeText() {
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->selectAll();
}

// Writes typed characters over the mask "yyyy-mm-dd" from the cursor on; a selection is blanked
// first. Digits pass over the dashes, and a separator typed at a dash (or just after one) only
// moves on. Anything else is not placed.
void DateEdit::type(const QString& text) {
    QLineEdit* e = lineEdit();
    QString t = e->text().leftJustified(kLength, u' ', true);
    int pos = e->cursorPosition();
    if (e->hasSelectedText()) {
        const int from = e->selectionStart();
        const int to = from + int(e->selectedText().size());
        for (int i = from; i < to && i < kLength; ++i)
            if (!isDash(t, i)) t[i] = u' ';
        pos = from;
    }
    for (const QChar c : text) {
        if (c.isDigit()) {
            while (isDash(t, pos)) ++pos;
            if (pos >= kLength) break;
            t[pos++] = c;
            while (isDash(t, pos)) ++pos;
        } else if (isSeparator(c)) {
            if (isDash(t, pos)) ++pos;
        }
    }
    showTyped(t, pos);
}

// QDateTimeEdit puts its value back into the text at every move of the cursor between the
// date's parts: the typed text is shown without telling it, and taken by commitText().
void DateEdit::showTyped(const QString& text, int cursor) {
    QLineEdit* e = lineEdit();
    const QSignalBlocker quiet(e);
    e->setText(text);
    e->setCursorPosition(cursor);
}

void DateEdit::erase(bool backwards) {
    QLineEdit* e = lineEdit();
    if (e->hasSelectedText()) {
        type(QString());
        return;
    }
    QString t = e->text().leftJustified(kLength, u' ', true);
    int pos = e->cursorPosition();
    if (backwards) {
        while (pos > 0 && isDash(t, pos - 1)) --pos;
        if (pos > 0) t[--pos] = u' ';
    } else {
        while (isDash(t, pos)) ++pos;
        if (pos < kLength) t[pos] = u' ';
    }
    showTyped(t, pos);
}

void DateEdit::showDate() {
    lineEdit()->setText(date().toString(kShownFormat));
}

bool DateEdit::commitText() {
    if (!typing_) return true;
    typing_ = false;
    const QString typed = lineEdit()->text();
    const QString bare = QString(typed).remove(u'-').trimmed();
    // A refused text gives way to the old date before the refusal is shown: left standing while
    // the message box takes the focus, the box would read it by its own rules and show a third
    // date behind the message ("2026-02-30" as 2026-12-30).
    const auto refuse = [&](const QString& message) {
        setDate(before_);
        showDate();
        information(message);
        return false;
    };
    if (bare.isEmpty()) return refuse(missingDateMessage());
    const std::optional<QDate> d = parseDate(typed);
    if (!d || *d < minimumDate() || *d > maximumDate())
        return refuse(unreadableDateMessage(typed.trimmed()));
    setDate(*d);
    showDate();
    return true;
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    if (displayFormat() != kShownFormat || isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers held =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!commitText()) {
                event->accept();
                return;
            }
            QDateEdit::keyPressEvent(event);
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (!typing_ || held != Qt::NoModifier) break;
            {
                const int at = lineEdit()->cursorPosition();
                const int to = event->key() == Qt::Key_Home   ? 0
                               : event->key() == Qt::Key_End  ? kLength
                               : event->key() == Qt::Key_Left ? std::max(0, at - 1)
                                                              : std::min(kLength, at + 1);
                showTyped(lineEdit()->text(), to);
            }
            event->accept();
            return;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (held != Qt::NoModifier) break;
            startTyping(false);
            erase(event->key() == Qt::Key_Backspace);
            event->accept();
            return;
        default:
            break;
    }
    if (event->matches(QKeySequence::Paste)) {
        startTyping(true);
        selectWholeText();
        type(QGuiApplication::clipboard()->text().trimmed());
        event->accept();
        return;
    }
    // A character outside the basic plane (an emoji) comes as two halves, neither printable on
    // its own: it is read whole, or QDateTimeEdit would take it and drop the date typed so far.
    const QString text = event->text();
    const QList<uint> chars = text.toUcs4();
    if (held == Qt::NoModifier && !chars.isEmpty() && QChar::isPrint(chars.front())) {
        startTyping(true);
        type(text);
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    // The calendar dropping down, or another program's window, takes the focus for a moment:
    // the typing goes on when it comes back.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        commitText();
    QDateEdit::focusOutEvent(event);
}

bool DateEdit::focusNextPrevChild(bool next) {
    // Tab in a date edit moves between the date's parts, putting the old value back into the
    // text as it goes: a date typed in is taken first, and Tab then leaves the box as it does
    // every other field. A date it cannot read is said and the box keeps the focus.
    if (!typing_) return QDateEdit::focusNextPrevChild(next);
    if (!commitText()) return true;
    return QAbstractSpinBox::focusNextPrevChild(next);
}

QValidator::State DateEdit::validate(QString& input, int& pos) const {
    // While the user types, the text is the user's until the box takes it.
    if (typing_) return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void DateEdit::fixup(QString& input) const {
    if (!typing_) QDateEdit::fixup(input);
}

void DateEdit::stepBy(int steps) {
    if (typing_ && !commitText()) return;
    QDateEdit::stepBy(steps);
}

}  // namespace ui
