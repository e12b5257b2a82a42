#pragma once
// The date box of the period panels and of the windows that always hold a date: a QDateEdit
// shown as "yyyy-mm-dd" whose typing is that of a date mask. Digits fill the date from where the
// cursor stands (the whole date when it is selected), passing over the dashes, so "20261101" and
// "2026-11-01" both give 2026-11-01. The date is taken when the box is left, Enter or Tab pressed;
// a date it cannot read (2026-02-30, 2026-13-01, an empty box) is said in Korean and the box
// shows its old date again. The arrows and the calendar work as in every QDateEdit.

#include <QDate>
#include <QDateEdit>

namespace ui {

// What every date box says of typed text it cannot read as a date.
QString unreadableDateMessage(const QString& typed);
// What a box that must hold a date says when it was emptied.
QString missingDateMessage();

class DateEdit : public QDateEdit {
    Q_OBJECT
  public:
    explicit DateEdit(QWidget* parent = nullptr);
    DateEdit(QDate date, QWidget* parent = nullptr);

    // Takes the typed text: true when nothing was typed or it is a date, now the value;
    // otherwise tells the user, shows the old date again and returns false.
    bool commitText();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

  private:
    void startTyping(bool overWholeDate);
    void selectWholeText();
    void type(const QString& text);
    void erase(bool backwards);
    void showTyped(const QString& text, int cursor);
    void showDate();

    bool typing_ = false;
    QDate before_;
};

}  // namespace ui
