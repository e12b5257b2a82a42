/*
 * Makes .xlsx files from raw XML and reads parts of a workbook back for checking. Writing goes
 * from row XML to a list of parts and then to the zip; a test can take the list, change a part and
 * zip it itself. Reading pulls one entry out of the zip, and the text-column check parses two such
 * entries to follow a column's style to its number format.
 */
#include "support/XlsxParts.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <stdexcept>

namespace testsupport {

void writeZip(const QString& path, const std::vector<ZipPart>& parts) {
    zipFile z = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!z) throw std::runtime_error("cannot create the zip");
    for (const ZipPart& p : parts) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(z, p.name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
                                  nullptr, Z_DEFLATED, Z_BEST_SPEED, 1) != ZIP_OK)
            throw std::runtime_error("cannot add to the zip");
        zipWriteInFileInZip(z, p.head.constData(), unsigned(p.head.size()));
        // Padding goes out in blocks of 1 MiB, so a huge fill costs little memory: 2.5 MiB is
        // written as two whole blocks and a half one, and a fill of 0 skips the loop.
        const QByteArray spaces(1 << 20, ' ');
        for (qint64 left = p.fill; left > 0; left -= spaces.size())
            zipWriteInFileInZip(z, spaces.constData(),
                                unsigned(std::min<qint64>(left, spaces.size())));
        zipWriteInFileInZip(z, p.tail.constData(), unsigned(p.tail.size()));
        zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
}

std::vector<ZipPart> xlsxParts(const QByteArray& rowsXml,
                               const std::vector<QByteArray>& sharedStrings) {
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // rId1 ties the sheet in the workbook to its file through the relationships part, so the two
    // must agree. There is no styles part, so textColumns finds no columns in such a file.
    std::vector<ZipPart> parts = {
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\"?><workbook " + ns +
             " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<sheets><sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), "<?xml version=\"1.0\"?><worksheet " + ns +
                                                         "><sheetData>" + rowsXml +
                                                         "</sheetData></worksheet>"},
    };
    // The texts go in as raw XML, so a caller must escape & and < unless broken XML is the aim.
    // Their order sets the index that cells refer to, from 0.
    if (!sharedStrings.empty()) {
        QByteArray ss = "<?xml version=\"1.0\"?><sst " + ns + ">";
        for (const QByteArray& s : sharedStrings) ss += "<si><t>" + s + "</t></si>";
        parts.push_back({QStringLiteral("xl/sharedStrings.xml"), ss + "</sst>"});
    }
    return parts;
}

void writeXlsxRows(const QString& path, const QByteArray& rowsXml,
                   const std::vector<QByteArray>& sharedStrings) {
    writeZip(path, xlsxParts(rowsXml, sharedStrings));
}

// A file that can't be opened and an entry that isn't there both give an empty result. Reading
// stops at the end or at an error, and the bytes got so far are returned.
QByteArray zipEntry(const QString& path, const char* entry) {
    QByteArray xml;
    if (unzFile z = unzOpen64(QFile::encodeName(path).constData())) {
        if (unzLocateFile(z, entry, 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
            char buf[8192];
            int n;
            while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0) xml.append(buf, n);
            unzCloseCurrentFile(z);
        }
        unzClose(z);
    }
    return xml;
}

// A column's style is an index into the cell formats, the format there gives a number format id,
// and the id gives the code. Id 49 is the built-in text format, which a workbook need not declare,
// so it is put in beforehand.
std::set<int> textColumns(const QString& path) {
    // The styles: each cell format's number format, and the codes of the workbook's own formats.
    QMap<int, QString> codes{{49, QStringLiteral("@")}};
    QList<int> xfFormats;
    QXmlStreamReader styles(zipEntry(path, "xl/styles.xml"));
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        styles.readNext();
        if (styles.isStartElement() && styles.name() == u"numFmt")
            codes[styles.attributes().value("numFmtId").toInt()] =
                styles.attributes().value("formatCode").toString();
        // True at the opening tag and false at the closing one. The xf elements of other lists,
        // such as cellStyleXfs, are thus left out and would otherwise shift the indexes.
        if (styles.name() == u"cellXfs") inCellXfs = styles.isStartElement();
        if (inCellXfs && styles.isStartElement() && styles.name() == u"xf")
            xfFormats << styles.attributes().value("numFmtId").toInt();
    }
    std::set<int> out;
    QXmlStreamReader sheet(zipEntry(path, "xl/worksheets/sheet1.xml"));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement() || sheet.name() != u"col") continue;
        const auto a = sheet.attributes();
        const int style = a.value("style").toInt();
        // A missing style attribute reads as 0, so it is skipped together with the default format.
        // An id without a known code gives an empty string and fails the comparison.
        if (style <= 0 || style >= xfFormats.size() || codes.value(xfFormats[style]) != u"@")
            continue;
        // min and max count from 1 and include both ends: min 2 and max 4 insert 1, 2 and 3.
        for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c) out.insert(c - 1);
    }
    return out;
}

}  // namespace testsupport
