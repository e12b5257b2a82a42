#pragma once
// Reads the cells of an .xlsx workbook: shared and inline strings, numbers, booleans, formula
// results, with each cell's number format code so that a caller can tell dates from numbers.
//
// Every reading is bounded, whatever the file says of itself: an entry is unpacked in pieces and
// refused past kMaxEntryBytes (the sizes a zip declares are not trusted), and a reference or a
// row outside the sheet's kMaxRows x kMaxColumns refuses the sheet naming its row. A cell that
// cannot be read as what it says it is (a formula without its last result, a number cell holding
// text, a shared string that is not there) is given as Unreadable with the reason, never as an
// empty cell, 0 or "1".

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace sheet {

// The limits of a worksheet, and of what one entry of the workbook may unpack to.
inline constexpr int kMaxRows = 1'048'576;
inline constexpr int kMaxColumns = 16'384;  // "XFD"
inline constexpr qint64 kMaxEntryBytes = qint64(64) << 20;

struct XlsxCell {
    enum class Type { Empty, Number, Text, Boolean, Error, Unreadable };
    Type type = Type::Empty;
    QVariant value;        // double, QString or bool; for Unreadable the reason, in Korean
    QString numberFormat;  // the format code of the cell's style ("General" when none)
};

struct XlsxSheet {
    QString name;
    std::vector<std::vector<XlsxCell>> rows;  // row-major from A1; short rows are not padded
    const XlsxCell& cell(int row, int column) const;
    int rowCount() const { return int(rows.size()); }
};

class XlsxReader {
  public:
    // Opens the workbook; false with a Korean message in error() when it is not one.
    bool open(const QString& path);
    QString error() const { return error_; }
    // The sheet row (from 1) the error names; 0 when it concerns the whole file.
    int errorRow() const { return errorRow_; }
    // Whether open() failed because the file is no workbook (rather than one too large).
    bool notWorkbook() const { return notWorkbook_; }
    QStringList sheetNames() const { return names_; }
    bool date1904() const { return date1904_; }
    // The sheet shown when the workbook was saved (its first sheet when it names none).
    int activeSheet() const { return active_; }
    // Reads one sheet by its position; an empty sheet on failure with error() set.
    XlsxSheet sheet(int index = 0);
    // Reads one sheet by its position, handing each cell that holds something to put (row and
    // column from 0) in the order of the file; false on failure with error() set (the cells
    // handed so far are then no sheet to use).
    bool readCells(int index, const std::function<void(int row, int column, const XlsxCell&)>& put);
    // Called with the share of a sheet read, in percent, rising to 100, as it is unpacked and
    // read. The reader touches no widget: it may run on a thread of its own.
    void setProgress(std::function<void(int percent)> progress) { progress_ = std::move(progress); }

  private:
    enum class Entry { Read, Missing, TooLarge, Damaged };
    Entry readEntry(const QString& name, QByteArray* out, bool reportProgress = false);
    void report(int percent);
    bool fail(const QString& message, int row = 0);
    QString path_, error_;
    int errorRow_ = 0;
    bool notWorkbook_ = false;
    QStringList names_, targets_;
    QStringList shared_;
    std::vector<QString> styleFormats_;  // by cell style index
    bool date1904_ = false;
    int active_ = 0;
    std::function<void(int)> progress_;
    int reported_ = -1;
};

}  // namespace sheet
