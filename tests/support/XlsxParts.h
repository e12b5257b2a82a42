#pragma once
// Writes .xlsx files part by part from XML text, zipped with minizip: the damaged and hostile
// workbooks a spreadsheet program would never save (references past the last column, rows past
// the last row, formulas without their value, entries that unpack to far more than they hold).

#include <QByteArray>
#include <QString>
#include <set>
#include <vector>

namespace testsupport {

struct ZipPart {
    QString name;
    QByteArray head;
    qint64 fill = 0;  // that many spaces after head, written in pieces (a zip bomb packs small)
    QByteArray tail;
};

void writeZip(const QString& path, const std::vector<ZipPart>& parts);

// A workbook of one sheet "s" whose <sheetData> holds rowsXml ("<row r=\"1\">...</row>"), with
// the given shared strings (each the text of one <si>).
void writeXlsxRows(const QString& path, const QByteArray& rowsXml,
                   const std::vector<QByteArray>& sharedStrings = {});

// The parts writeXlsxRows writes, for a test that changes one of them.
std::vector<ZipPart> xlsxParts(const QByteArray& rowsXml,
                               const std::vector<QByteArray>& sharedStrings = {});

// One entry of a workbook's zip, empty when it is not there.
QByteArray zipEntry(const QString& path, const char* entry);

// The columns (from 0) of the first sheet whose column format shows its cells as text ("@").
std::set<int> textColumns(const QString& path);

}  // namespace testsupport
