/*
 * Copies one book into a grid row or into the boxes of an entry panel; the caller supplies the
 * columns or the boxes.
 */
#include "books/BookView.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/ui/GridData.h"
#include "platform/ui/NumberBox.h"

namespace books {

void setBookRow(ui::GridData& g, int row, const BookColumns& c, const BookRow& b) {
    g.setNumber(row, c.no, b.no);
    g.setText(row, c.code, b.code);
    g.setText(row, c.name, b.name);
    g.setText(row, c.type, b.typeName());
    g.setNumber(row, c.prBalance, b.prbalance);
    g.setText(row, c.memo, b.memo);
}

void showBook(const BookBoxes& boxes, const BookRow& b) {
    boxes.code->setText(b.code);
    boxes.name->setText(b.name);
    // Type "3" gives 카드매출 and so index 2; a code outside the six gives an empty name and -1.
    const int t = typeNames().indexOf(b.typeName());
    if (t >= 0) boxes.type->setCurrentIndex(t);
    boxes.bgbalance->setStoredValue(b.bgbalance);
    boxes.memo->setText(b.memo);
}

}  // namespace books
