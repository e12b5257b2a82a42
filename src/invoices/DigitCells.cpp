#include "invoices/DigitCells.h"

namespace invoices {

namespace {

// Right-aligned, one character a box; false (and every box empty) when the text is too long.
bool fill(QStringList& boxes, const QString& text) {
    for (QString& b : boxes) b.clear();
    if (text.size() > boxes.size()) return false;
    for (int k = 0; k < text.size(); ++k) boxes[k] = text.at(text.size() - 1 - k);
    return true;
}

}  // namespace

QString digitText(double amount) {
    if (amount == 0) return QStringLiteral("0");  // never "-0"
    // QString::number is independent of the locale: "." and no group separators.
    return QString::number(amount, 'g', 15);
}

DigitCells digitCells(double supply, double vat) {
    DigitCells c = digitCells(supply);
    c.vatFits = fill(c.vat, digitText(vat));
    return c;
}

DigitCells digitCells(double supply) {
    DigitCells c;
    const QString s = digitText(supply);
    c.supplyFits = fill(c.supply, s);
    if (c.supplyFits) c.blankCount = QString::number(DigitCells::kSupplyCells - s.size());
    return c;
}

QString digitCellsWarning(const DigitCells& cells) {
    if (!cells.supplyFits && !cells.vatFits)
        return QStringLiteral(
            "공급가액과 세액이 칸에 다 들어가지 않아 금액 칸을 비웠습니다. "
            "금액을 확인하시오.");
    if (!cells.supplyFits)
        return QStringLiteral(
            "공급가액이 10칸에 다 들어가지 않아 금액 칸을 비웠습니다. "
            "금액을 확인하시오.");
    if (!cells.vatFits)
        return QStringLiteral(
            "세액이 9칸에 다 들어가지 않아 세액 칸을 비웠습니다. "
            "금액을 확인하시오.");
    return {};
}

}  // namespace invoices
