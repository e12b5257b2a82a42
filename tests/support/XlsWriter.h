#pragma once
// Writes small .xls workbooks (BIFF8 in a compound file) for the tests of the .xls reading: texts,
// numbers, formula cells and true/false cells, several sheets and the one shown on opening.
// No spreadsheet program is needed to make the fixtures.

#include <QString>
#include <vector>

namespace testsupport {

struct XlsCell {
    enum class Kind { Empty, Number, Text, Formula, Boolean };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;
    XlsCell() = default;
    XlsCell(const char* t) : kind(Kind::Text), text(QString::fromUtf8(t)) {}
    XlsCell(const QString& t) : kind(Kind::Text), text(t) {}
    XlsCell(double v) : kind(Kind::Number), number(v) {}
    XlsCell(int v) : kind(Kind::Number), number(v) {}
    // A formula whose last result was value.
    static XlsCell formula(double value) {
        XlsCell c(value);
        c.kind = Kind::Formula;
        return c;
    }
    static XlsCell boolean(bool value) {
        XlsCell c(value ? 1 : 0);
        c.kind = Kind::Boolean;
        return c;
    }
};

using XlsRows = std::vector<std::vector<XlsCell>>;

struct XlsSheet {
    QString name;
    XlsRows rows;
};

// Writes the sheets; activeSheet is the one shown when the workbook opens.
void writeXlsSheets(const QString& path, const std::vector<XlsSheet>& sheets, int activeSheet);
inline void writeXls(const QString& path, const XlsRows& rows) {
    writeXlsSheets(path, {XlsSheet{QStringLiteral("Sheet1"), rows}}, 0);
}

}  // namespace testsupport
