#pragma once
// The sheet an import reads, from an .xlsx or an .xls file alike: the sheet that was shown when
// the workbook was saved (the first sheet where the file does not say), as a table of cells.
// The kind of file is told by its content, not by its name, so a text file named .xlsx is
// refused as what it is.
//
// A cell that holds a formula without a value, a true/false value or an error is read as
// Unreadable: importing it as a blank, or a true as the number 1, would change data without a
// word.

#include <QString>
#include <stdexcept>
#include <vector>

namespace sheet {

struct SheetCell {
    enum class Kind { Empty, Number, Text, Unreadable };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;         // Text cells; dates are given as "yyyy-mm-dd" text
    bool isDate = false;  // a Number cell whose format shows a date (number holds the date serial)
};

class SheetTable {
  public:
    // Rows and columns from 0 (row 0 is spreadsheet row 1); cells beyond the table are empty.
    const SheetCell& cell(int row, int column) const;
    // The number of rows up to the last row holding a cell.
    int rowCount() const { return int(rows_.size()); }
    void put(int row, int column, const SheetCell& cell);

  private:
    std::vector<std::vector<SheetCell>> rows_;
};

// The failure to read a file, with its Korean message.
class SheetError : public std::runtime_error {
  public:
    explicit SheetError(const QString& message);
    const QString& message() const { return message_; }

  private:
    QString message_;
};

// Reads the sheet to import. Throws SheetError for a file that cannot be read as a workbook
// (missing, damaged, encrypted, not a spreadsheet).
SheetTable readSheet(const QString& path);

// A cell as the text a text column takes: numbers without a needless fraction ("1", not "1.0";
// "1.5" stays), dates as "yyyy-mm-dd", empty and unreadable cells as empty text.
QString cellText(const SheetCell& cell);

// The letters of a column number from 1 ("A", "Z", "AA").
QString columnLetters(int column);

}  // namespace sheet
