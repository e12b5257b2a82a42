#pragma once
// A workbook of one sheet written cell by cell: texts stay texts (a code "00012" keeps its
// zeros), numbers stay numbers, an empty value leaves the cell empty. Written to a temporary file
// beside the target and renamed over it when complete, so a failure leaves no half-written file.

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace sheet {

// One row of cells: a QString is written as text, a number (double or integer) as a number, a
// null QVariant as an empty cell.
using CellRow = std::vector<QVariant>;

// Writes rows from A1 into a sheet named sheetName. Throws std::runtime_error with a Korean
// message.
void writeCells(const QString& path, const QString& sheetName, const std::vector<CellRow>& rows);

// Writes a workbook through fill and renames it over path when it closed without error; the
// temporary file is removed on any failure. Throws std::runtime_error with a Korean message.
// rowsInOrder: fill writes its rows top to bottom, each row whole before the next, so the
// sheet streams to the file (a cell written above the last row would be lost).
void writeWorkbook(const QString& path, const std::function<void(lxw_workbook*)>& fill,
                   bool rowsInOrder = false);

// Hands rows to the user as a new workbook: writes them to a fresh file in a folder of its own
// under the temporary folder, named after the title, and opens it with the program the desktop
// associates with .xlsx, where the user edits and saves it wherever he likes. Returns the file.
// Throws std::runtime_error with a Korean message when the file cannot be written.
QString handToUser(const QString& title, const std::vector<CellRow>& rows);

// How many digit widths a text takes in a column: a Hangul or other wide character about two.
// The UTF-8 form counts the same text alike.
int textWidth(const QString& s);
int textWidthUtf8(const char* utf8, int bytes);

// The one sheet of a workbook being written, cell by cell; rows and columns count from 0. Every
// column is as wide as the widest cell written into it, titles and notes aside.
class Workbook {
  public:
    // An empty text leaves the cell empty.
    void text(int row, int col, const QString& v);
    // The same for a text already in UTF-8, bytes long and ended by a NUL, as a data file hands
    // its texts over: written and measured without a conversion to QString and back.
    void textUtf8(int row, int col, const char* utf8, int bytes);
    void number(int row, int col, double v);
    // An amount shown as "#,##0"; the value stays as it is.
    void money(int row, int col, double v);
    // A figure (a unit price, a quantity) shown as a window shows it: thousands separated, with
    // the decimals it has, up to the three an entry takes ("4,500", "12.25", "1,234.5"); the
    // value stays as it is.
    void figure(int row, int col, double v);
    // A date "yyyy-MM-dd" as a date cell shown the same way; any other text as text.
    void date(int row, int col, const QString& v);
    // The one bold 14-point cell of a title.
    void title(int row, int col, const QString& v);
    // A text that runs over the cells beside it and leaves its column's width alone.
    void note(int row, int col, const QString& v);
    // The column formatted as text, so that what is typed into it later stays as typed (a code
    // 0002, a postcode 04524) rather than turning into a number.
    void textColumn(int col);

  private:
    friend void writeSheet(const QString&, const QString&, const std::function<void(Workbook&)>&,
                           bool);
    Workbook(const QString& path, lxw_workbook* wb, const QString& sheetName);
    void check(int error) const;
    void widen(int col, int chars);
    void fitColumns();
    lxw_format* placesFormat(int decimals);
    QString path_;
    lxw_workbook* wb_;
    lxw_worksheet* ws_ = nullptr;
    lxw_format* title_ = nullptr;
    // By decimals 0 to 3: "#,##0", "#,##0.0", ... ; the first is money's.
    std::array<lxw_format*, 4> places_{};
    lxw_format* date_ = nullptr;
    lxw_format* text_ = nullptr;
    std::vector<bool> textColumns_;
    // By column: the widest cell, in the width of a digit; 0 for a column without a cell.
    std::vector<int> widths_;
};

// Writes a workbook of one sheet through fill, whole or not at all (as writeWorkbook). Throws
// std::runtime_error with a Korean message naming the file.
void writeSheet(const QString& path, const QString& sheetName,
                const std::function<void(Workbook&)>& fill, bool rowsInOrder = false);

}  // namespace sheet
