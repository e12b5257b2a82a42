#pragma once
// How a book shows: as a row of a list of books (its key, 코드, 장부명, 장부구분, 현잔액 and 메모)
// and in the boxes of a book's panel.

#include "books/BookStore.h"

class QComboBox;
class QLineEdit;

namespace ui {
class GridData;
class MoneyBox;
}  // namespace ui

namespace books {

struct BookColumns {
    int no, code, name, type, prBalance, memo;
};
void setBookRow(ui::GridData& g, int row, const BookColumns& c, const BookRow& b);

struct BookBoxes {
    QLineEdit *code, *name;
    QComboBox* type;  // the type names in order; a type outside them leaves the choice as it is
    ui::MoneyBox* bgbalance;
    QLineEdit* memo;
};
void showBook(const BookBoxes& boxes, const BookRow& b);

}  // namespace books
