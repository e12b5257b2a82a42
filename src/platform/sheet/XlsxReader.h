#pragma once
// Reads the cells of an .xlsx workbook: shared and inline strings, numbers, booleans, formula
// results, with each cell's number format code so that a caller can tell dates from numbers.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace sheet {

struct XlsxCell {
    enum class Type { Empty, Number, Text, Boolean, Error };
    Type type = Type::Empty;
    QVariant value;        // double, QString or bool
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
    QStringList sheetNames() const { return names_; }
    bool date1904() const { return date1904_; }
    // The sheet shown when the workbook was saved (its first sheet when it names none).
    int activeSheet() const { return active_; }
    // Reads one sheet by its position; an empty sheet on failure with error() set.
    XlsxSheet sheet(int index = 0);

  private:
    bool readEntry(const QString& name, QByteArray* out);
    QString path_, error_;
    QStringList names_, targets_;
    QStringList shared_;
    std::vector<QString> styleFormats_;  // by cell style index
    bool date1904_ = false;
    int active_ = 0;
};

}  // namespace sheet
