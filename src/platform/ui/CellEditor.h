#pragma once
// What the user may type into a grid column: the kind of editor, the items of a list column, the
// pick list a lookup column is checked against, and the answer to an edit.

#include <QString>

namespace db {
class MemTable;
}

namespace ui {

enum class CellEditor {
    None,        // read-only: the default, so that list and report grids stay as they are
    Text,        // free text, at most GridColumn::maxLength characters when that is set
    Number,      // a number with at most the decimals of the column's format
    Money,       // an amount, typed like a number (whole won unless the format shows decimals)
    List,        // one of GridColumn::listItems; the cell holds the item's value
    LookupCode,  // a code of the pick list of GridColumn::lookup
    LookupName,  // a name of that pick list, chosen from it or typed
    Check,       // a tick box: the cell holds 1 or 0 (GridData::setFlagColumn)
    Date,        // a date as "yyyy-mm-dd" or empty; its editor has a button for today
};

// An item of a list column: the caption is shown and offered, the value is what the cell holds
// (VAT kind: caption "과세", value "I").
struct ListItem {
    QString caption;
    QString value;
};

// A pick list and the columns of the grid it fills together: choosing a row of the pick list by
// its code or its name sets the row's key, code and name columns at once.
struct GridLookup {
    const db::MemTable* table = nullptr;
    QString keyField, codeField, nameField;  // fields of the pick list
    int keyColumn = -1;                      // usually hidden; -1: none
    int codeColumn = -1;
    int nameColumn = -1;
};

struct EditResult {
    bool accepted = true;  // false: refused; the row keeps every value it had
    bool changed = false;  // a value of the row is now different
    QString message;       // why it was refused, for the user
};

}  // namespace ui
