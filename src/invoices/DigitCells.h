#pragma once
// The digit cells of the paper invoice: an amount written one character per box, right-aligned,
// ten boxes for the supply value (십억 down to 일) and nine for the VAT (억 down to 일), with the
// count of boxes left blank (공란수) beside the supply. The entry forms, the print forms and the
// batch windows all draw the boxes from this one rule.

#include <QString>
#include <QStringList>

namespace invoices {

struct DigitCells {
    static constexpr int kSupplyCells = 10;
    static constexpr int kVatCells = 9;

    // cells[0] is the units box (Edt_gong1 / Edt_tax1), cells[k] the box of 10^k; boxes left of
    // the amount are empty.
    QStringList supply = QStringList(kSupplyCells, QString());
    QStringList vat = QStringList(kVatCells, QString());
    QString blankCount;  // 10 - the supply text's length; empty when the supply does not fit
    bool supplyFits = true;
    bool vatFits = true;

    bool fits() const { return supplyFits && vatFits; }
};

// The amount as the boxes write it: the shortest decimal form with at most 15 significant digits,
// a minus sign before a negative value, "." as the decimal separator whatever the locale, no
// thousands separators.
QString digitText(double amount);

// The boxes of a supply value and a VAT. An amount whose text is longer than its boxes leaves
// all of them empty (and the blank count too) and says so in supplyFits / vatFits, so that no
// box ever shows the figures of an earlier amount.
DigitCells digitCells(double supply, double vat);
// The boxes of an exempt invoice: the supply boxes and the blank count; no VAT boxes.
DigitCells digitCells(double supply);

// The warning for amounts that do not fit their boxes.
QString digitCellsWarning(const DigitCells& cells);

}  // namespace invoices
