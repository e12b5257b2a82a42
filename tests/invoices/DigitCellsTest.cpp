// The digit boxes of the paper invoice: right-aligned, one character a box, the blank count, and
// amounts too long for their boxes.

#include <gtest/gtest.h>

#include <QLocale>

#include "invoices/DigitCells.h"
#include "support/TestData.h"

namespace {

// The boxes from the left (십억 .. 일), "_" for an empty box.
QString leftToRight(const QStringList& cells) {
    QString s;
    // Index 0 is the ones box, so the walk goes from the highest index down to read as on paper.
    for (int k = cells.size() - 1; k >= 0; --k)
        s += cells[k].isEmpty() ? QStringLiteral("_") : cells[k];
    return s;
}

TEST(DigitCells, AmountsIntoTheBoxes) {
    // There are ten supply boxes and nine VAT boxes. The blank count is ten less the characters
    // written, sign and point included: 2502.5 takes six, leaving 4. A supply that does not fit
    // empties the count too, and neither amount's overflow touches the other's boxes.
    const struct {
        const char* what;
        double supply, vat;
        QString supplyBoxes, blank, vatBoxes;
        bool supplyFits, vatFits;
    } cases[] = {
        {"fits", 1234500, 123450, "___1234500", "3", "___123450", true, true},
        {"zero", 0, 0, "_________0", "9", "________0", true, true},
        {"all ten boxes", 9999999999.0, 999999999, "9999999999", "0", "999999999", true, true},
        {"negative: the sign takes a box", -5000, -500, "_____-5000", "5", "_____-500", true, true},
        {"decimal: the point takes a box", 2502.5, 0, "____2502.5", "4", "________0", true, true},
        {"supply too long: boxes and count emptied", 10000000000.0, 0, "__________", "",
         "________0", false, true},
        {"ten digits with a sign is too long", -1000000000.0, 0, "__________", "", "________0",
         false, true},
        {"VAT too long: its boxes emptied", 100, 1000000000, "_______100", "7", "_________", true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const invoices::DigitCells d = invoices::digitCells(c.supply, c.vat);
        EXPECT_EQ(leftToRight(d.supply), c.supplyBoxes);
        EXPECT_EQ(d.blankCount, c.blank);
        EXPECT_EQ(leftToRight(d.vat), c.vatBoxes);
        EXPECT_EQ(d.supplyFits, c.supplyFits);
        EXPECT_EQ(d.vatFits, c.vatFits);
        // The warning is empty exactly when both amounts fit.
        EXPECT_EQ(invoices::digitCellsWarning(d).isEmpty(), c.supplyFits && c.vatFits);
    }
}

// Leaving the VAT out differs from a VAT of 0, which would put a "0" in the ones box.
TEST(DigitCells, ExemptBoxesHaveNoVat) {
    const invoices::DigitCells d = invoices::digitCells(50000);
    EXPECT_EQ(leftToRight(d.supply), "_____50000");
    EXPECT_EQ(d.blankCount, "5");
    EXPECT_EQ(leftToRight(d.vat), "_________");
}

TEST(DigitCells, ThePointIsADotWhateverTheLocale) {
    const QLocale before;
    // German writes a decimal comma, so formatting by the default locale would give 1234,5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const invoices::DigitCells d = invoices::digitCells(1234.5, 123.25);
    // The default locale is shared by the whole process, so it is put back before the checks.
    QLocale::setDefault(before);
    EXPECT_EQ(leftToRight(d.supply), "____1234.5");
    EXPECT_EQ(leftToRight(d.vat), "___123.25");
}

}  // namespace
