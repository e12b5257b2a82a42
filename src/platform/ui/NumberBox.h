#pragma once
// The boxes money, quantities and unit prices are typed in. A box holds an exact value (whole won,
// or thousandths with 0 to 3 decimals as the preferences say) and shows it with thousands
// separators and a minus sign; while it has the focus it shows the plain number to edit. Typed
// text that is no number, has more decimals than the box takes or lies beyond what the file
// keeps exactly (2^53) is refused with a message when the user leaves the box or presses Enter,
// and the box shows its old value again.
//
// A money box may be told to take fractions (setFractions): it then holds the amount as a double,
// as typed or as set, up to 15 significant digits, and shows as many decimals as the amount has
// ("1,234.5"). The forms whose rules keep an amount unrounded use it; every other box keeps
// whole won.

#include <QLineEdit>
#include <QSize>
#include <optional>

#include "platform/money/Decimal3.h"
#include "platform/money/Won.h"

namespace ui {

class NumberBox : public QLineEdit {
    Q_OBJECT
  public:
    // decimals: the places the box takes and shows (0..3).
    explicit NumberBox(int decimals, QWidget* parent = nullptr);

    int decimals() const { return decimals_; }
    // A new number of places; the value is kept and shown with them (rounded half away from
    // zero where it had more).
    void setDecimals(int decimals);

    money::Decimal3 decimalValue() const { return value_; }
    void setDecimalValue(money::Decimal3 v);

    // Takes the typed text: true when it is a number the box takes, now its value; otherwise
    // tells the user, shows the old value again and returns false.
    bool commitText();
    // A box whose figure has no sign to give (a price, a proper stock or balance) refuses a
    // minus typed into it with minusRefusal(); a box takes one unless told so. A value set by
    // the program (a stored one) is shown as it is.
    void setMinusTaken(bool on) { minusTaken_ = on; }
    bool minusTaken() const { return minusTaken_; }
    static QString minusRefusal();

    // Why typed text is refused, or empty when it is taken; the value when it is.
    static QString check(const QString& text, int decimals, money::Decimal3* value);
    // The same for a box that takes fractions: any number of decimals within 15 significant
    // digits.
    static QString checkFraction(const QString& text, double* value);
    // An amount with its thousands separators and the decimals it has, up to 15 significant
    // digits: 1234.5 gives "1,234.5", 2 gives "2".
    static QString fractionText(double v, bool grouped = true);

    // A stored value beyond the range a box holds (|v| > 2^53: left by another program or an
    // import before the range rule): shown as stored, read-only, and kept until setDecimalValue()
    // gives the box another value. commitText() refuses it with a message, so a save that takes
    // the box's value stops rather than writing another number in its place.
    void showStoredBeyondRange(double stored);
    std::optional<double> storedBeyondRange() const { return beyond_; }

    // The hints of the box's own font while it writes a wide figure smaller (FigureFit.h).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void valueChanged();

  protected:
    // Whether the box holds a double amount with its fraction (set by MoneyBox::setFractions).
    bool fractions() const { return fractions_; }
    void setFractionsMode(bool on);
    double fractionAmount() const { return amount_; }
    void setFractionAmount(double v);

    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void holdReadOnly(bool readOnly);
    // Ends the showing of a stored value beyond the range, giving back the read-only state the
    // form asked for; true when there was one.
    bool leaveBeyondRange();
    void showValue();
    int decimals_;
    money::Decimal3 value_;
    std::optional<double> beyond_;
    bool wasReadOnly_ = false;    // what the form asked for while a value beyond the range holds
    bool holding_ = false;        // the box itself is changing its read-only state
    bool selectOnClick_ = false;  // the focus came with a mouse press: select on its release
    bool fractions_ = false;
    bool minusTaken_ = true;
    double amount_ = 0;  // the value of a box that takes fractions
};

// Money: whole won.
class MoneyBox : public NumberBox {
    Q_OBJECT
  public:
    explicit MoneyBox(QWidget* parent = nullptr) : NumberBox(0, parent) {}
    // This box takes and keeps amounts with a fraction (499.5); the default is whole won.
    void setFractions(bool on) { setFractionsMode(on); }
    // Whole won; a box that takes fractions gives its amount rounded half away from zero.
    money::Won value() const;
    void setValue(money::Won v) {
        setDecimalValue(money::Decimal3::fromThousandths(v.value() * 1000));
    }
    // The amount as the box holds it, its fraction included.
    double amount() const { return fractions() ? fractionAmount() : value().toDouble(); }
    // An amount with a fraction; a whole-won box takes its nearest whole won.
    void setAmount(double v);
    // A stored amount: its nearest whole won, or beyond the range as stored.
    void setStoredValue(double stored) {
        if (money::inExactRange(stored))
            setValue(money::Won::fromDouble(stored));
        else
            showStoredBeyondRange(stored);
    }
    // The amount to store: the value, or a stored one beyond the range as it was.
    double storedValue() const {
        if (const std::optional<double> stored = storedBeyondRange()) return *stored;
        return value().toDouble();
    }
};

// A quantity or a unit price with the preference's decimals (ki_sosu_su, ki_sosu_dan).
class QuantityBox : public NumberBox {
    Q_OBJECT
  public:
    explicit QuantityBox(int decimals = 0, QWidget* parent = nullptr)
        : NumberBox(decimals, parent) {}
    money::Decimal3 value() const { return decimalValue(); }
    void setValue(money::Decimal3 v) { setDecimalValue(v); }
};

}  // namespace ui
