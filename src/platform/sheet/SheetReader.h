#pragma once
// The sheet an import reads, from an .xlsx or an .xls file alike: the sheet that was shown when
// the workbook was saved (the first sheet where the file does not say), as a table of cells.
// The kind of file is told by its content, not by its name, so a text file named .xlsx is
// refused as what it is.
//
// A cell that holds a formula without a value, a true/false value or an error, a number cell
// holding text or a shared string that is not there is read as Unreadable: importing it as a
// blank, 0, or a true as the number 1, would change data without a word.
//
// Reading is bounded and total: a file past the limits of a sheet or of an unpacked entry (see
// XlsxReader.h) is refused with a short Korean message, never read until memory runs out.

#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

namespace sheet {

struct SheetCell {
    enum class Kind { Empty, Number, Text, Unreadable };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;  // Text cells; dates are given as "yyyy-mm-dd" text; Unreadable: why, if known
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
    // Per row only the cells that hold something, by column: a cell far to the right costs one
    // entry, not the width of the sheet.
    std::vector<std::vector<std::pair<int, SheetCell>>> rows_;
};

// The failure to read a file, with its Korean message.
class SheetError : public std::runtime_error {
  public:
    explicit SheetError(const QString& message, int row = 0);
    const QString& message() const { return message_; }
    // The spreadsheet row (from 1) the failure names; 0 when it concerns the whole file.
    int row() const { return row_; }

  private:
    QString message_;
    int row_ = 0;
};

// Reads the sheet to import. Throws SheetError for a file that cannot be read as a workbook
// (missing, damaged, encrypted, not a spreadsheet, too large, a reference off the sheet).
// progress, when given, is called with the share read in percent, rising to 100; it is called
// on the thread that reads, which may be another than the windows' (the reader touches none).
SheetTable readSheet(const QString& path, const std::function<void(int percent)>& progress = {});

// A cell as the text a text column takes: numbers without a needless fraction ("1", not "1.0";
// "1.5" stays), dates as "yyyy-mm-dd", empty and unreadable cells as empty text.
QString cellText(const SheetCell& cell);

// The letters of a column number from 1 ("A", "Z", "AA").
QString columnLetters(int column);

}  // namespace sheet
