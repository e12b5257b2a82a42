#pragma once
// A date box that can be empty: the date as "yyyy-mm-dd" text, typed or chosen in a calendar
// that drops down from the button beside it. Empty is a value of its own, apart from every date,
// for the forms whose dates are optional. Typed text that is no date is refused with a message
// when the user leaves the box, and the box shows its last date again.

#include <QDate>
#include <QWidget>
#include <optional>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace ui {

class DateBox : public QWidget {
    Q_OBJECT
  public:
    explicit DateBox(QWidget* parent = nullptr);

    std::optional<QDate> date() const { return date_; }
    bool isEmpty() const { return !date_; }
    void setDate(std::optional<QDate> date);
    void clear() { setDate(std::nullopt); }
    // "yyyy-mm-dd", or the empty text.
    QString text() const;

    // Refuses the empty value: an empty box then takes back its last date.
    void setRequired(bool required) { required_ = required; }
    bool isRequired() const { return required_; }

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* calendarButton() const { return button_; }
    // The calendar of the drop-down, made on first use.
    QCalendarWidget* calendar();

    // Takes the typed text: true when it is a date (or empty where allowed) and now the value;
    // otherwise tells the user, shows the last value again and returns false.
    bool commitText();

    // True while the box takes its typed text because the user moved the focus to another
    // control (a click, Tab): a form's own move of the focus after the change must not override
    // where the user went.
    bool leftByUser() const { return leftByUser_; }

  signals:
    void dateChanged(std::optional<QDate> date);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showValue();
    void refuse(const QString& message);
    void dropDown();

    QLineEdit* edit_;
    QToolButton* button_;
    QWidget* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    std::optional<QDate> date_;
    bool required_ = false;
    bool leftByUser_ = false;
};

// Parses "yyyy-mm-dd" (also "yyyymmdd" and "yyyy.mm.dd", which users type out of habit):
// the date, or nothing for text that is no date.
std::optional<QDate> parseDate(const QString& text);

}  // namespace ui
