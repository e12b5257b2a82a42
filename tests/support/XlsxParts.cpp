#include "support/XlsxParts.h"

#include <minizip/zip.h>

#include <QFile>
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

}  // namespace testsupport
