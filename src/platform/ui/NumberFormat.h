#pragma once
// Display formats of numbers: thousand separators, a fixed or a largest number of decimals, and
// the text shown for an empty value. Rounding for display is half away from zero on the decimal
// value as written, so 1.005 shown with two decimals reads 1.01.

#include <QString>
#include <QVariant>

namespace ui {

struct NumberFormat {
    QString name;
    int minDecimals = 0;  // always shown
    int maxDecimals = 0;  // shown when not zero
    QString emptyText;    // for a null value
    bool percent = false;
    QString suffix;  // a unit after the number ("#,##0 개")

    QString format(const QVariant& value) const;
    QString format(double value) const;
    // The exact value units x 10^-scale (whole won with scale 0, thousandths with scale 3), for
    // values a double would round.
    QString format(qint64 units, int scale) const;

    static NumberFormat fixed(const QString& name, int decimals);    // ",0.00;-,0.00"
    static NumberFormat upTo(const QString& name, int maxDecimals);  // ",0.##;-,0.##"
    static NumberFormat percentFormat(const QString& name);          // "#,##0.00%"
};

}  // namespace ui
