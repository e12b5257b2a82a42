/*
 * Builds an .xls file in memory and writes it in one go. The workbook stream is made first: a run
 * of records with the globals ahead of the sheets, where the globals hold the shared texts and the
 * offset of each sheet. That stream is then padded to 512-byte sectors and wrapped in a compound
 * file made of a header, a sector table and a directory. Sizes and positions are computed before
 * the parts that quote them, so a change in one part's length must reach those sums.
 */
#include "support/XlsWriter.h"

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

// Low byte first, whatever the host's order: 0x0809 becomes 09 08.
void put16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void put32(QByteArray& b, quint32 v) {
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}
void putDouble(QByteArray& b, double v) {
    char raw[8];
    std::memcpy(raw, &v, 8);
    b.append(raw, 8);
}
// The length field has 16 bits and a long payload is not split into further records, so data must
// stay small. This also bounds the shared text table, which goes out as one record.
void record(QByteArray& out, quint16 type, const QByteArray& data) {
    put16(out, type);
    put16(out, quint16(data.size()));
    out.append(data);
}
// A string as BIFF8 writes it: length, the flag of two-byte characters, the characters.
QByteArray unicode(const QString& s, bool shortLength) {
    QByteArray b;
    if (shortLength)
        b.append(char(s.size()));
    else
        put16(b, quint16(s.size()));
    // The flag is set for plain Latin text too, so each UTF-16 unit takes two bytes and Korean
    // needs no separate path.
    b.append(char(1));
    for (QChar c : s) put16(b, c.unicode());
    return b;
}
QByteArray bof(quint16 kind) {
    QByteArray d;
    put16(d, 0x0600);
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    return d;
}
QByteArray cellHead(int row, int col) {
    QByteArray d;
    put16(d, quint16(row));
    put16(d, quint16(col));
    put16(d, 0);  // the one cell format
    return d;
}

// Distinct texts are gathered first because a text cell stores an index into the shared table:
// cells "a", "b", "a" give a table of two and the indexes 0, 1, 0.
QByteArray workbookStream(const std::vector<XlsSheet>& sheets, int active) {
    QStringList strings;
    for (const XlsSheet& s : sheets)
        for (const auto& row : s.rows)
            for (const XlsCell& c : row)
                if (c.kind == XlsCell::Kind::Text && !c.text.isEmpty() && !strings.contains(c.text))
                    strings << c.text;

    // The sheets first, so that the globals know where each begins.
    std::vector<QByteArray> bodies;
    for (const XlsSheet& s : sheets) {
        QByteArray b;
        record(b, 0x0809, bof(0x0010));
        // Rows may differ in length, so the widest one sets the column bound. The bounds are one
        // past the last: 3 rows of at most 4 cells store 3 and 4.
        int cols = 0;
        for (const auto& row : s.rows) cols = std::max(cols, int(row.size()));
        QByteArray dim;
        put32(dim, 0);
        put32(dim, quint32(s.rows.size()));
        put16(dim, 0);
        put16(dim, quint16(cols));
        put16(dim, 0);
        record(b, 0x0200, dim);
        for (int r = 0; r < int(s.rows.size()); ++r) {
            for (int c = 0; c < int(s.rows[r].size()); ++c) {
                const XlsCell& cell = s.rows[r][c];
                QByteArray d = cellHead(r, c);
                // A spreadsheet program keeps no cell for an empty text.
                if (cell.kind == XlsCell::Kind::Text && cell.text.isEmpty()) continue;
                switch (cell.kind) {
                    case XlsCell::Kind::Empty:
                        // Continues the column loop, so no record is written and the cells after
                        // it keep their own column numbers.
                        continue;
                    case XlsCell::Kind::Number:
                        putDouble(d, cell.number);
                        record(b, 0x0203, d);
                        break;
                    case XlsCell::Kind::Text:
                        put32(d, quint32(strings.indexOf(cell.text)));
                        record(b, 0x00FD, d);
                        break;
                    case XlsCell::Kind::Formula:
                        putDouble(d, cell.number);
                        put16(d, 0);
                        put32(d, 0);
                        put16(d, 0);  // no formula tokens: only the cached result matters here
                        record(b, 0x0006, d);
                        break;
                    case XlsCell::Kind::Boolean:
                        d.append(char(cell.number != 0));
                        d.append(char(0));
                        record(b, 0x0205, d);
                        break;
                }
            }
        }
        record(b, 0x000A, {});
        bodies.push_back(b);
    }

    QByteArray head;
    record(head, 0x0809, bof(0x0005));
    QByteArray cp;
    put16(cp, 0x04B0);
    record(head, 0x0042, cp);
    QByteArray win;
    for (int i = 0; i < 5; ++i) put16(win, 0);
    put16(win, quint16(active));
    put16(win, 0);
    put16(win, 1);
    put16(win, 600);
    record(head, 0x003D, win);
    QByteArray font;
    put16(font, 200);
    for (int i = 0; i < 5; ++i) put16(font, 0);
    font.append(char(0));
    font.append(char(0));
    font.append(unicode(QStringLiteral("Arial"), true));
    record(head, 0x0031, font);
    QByteArray xf(20, '\0');
    record(head, 0x00E0, xf);
    // Filler, so that the stream is long enough to live in ordinary sectors.
    for (int i = 0; i < 3; ++i) record(head, 0x00EF, QByteArray(1500, '\0'));
    QByteArray sst;
    put32(sst, quint32(strings.size()));
    put32(sst, quint32(strings.size()));
    for (const QString& s : strings) sst.append(unicode(s, false));

    QByteArray tail;
    record(tail, 0x00FC, sst);
    record(tail, 0x000A, {});

    std::vector<QByteArray> bound;
    int boundSize = 0;
    // The offsets are left 0 for now. A record's size depends on the sheet's name alone, and the
    // sum of these sizes is needed to know where the first sheet begins; the 4 is the record's
    // type and length.
    for (const XlsSheet& s : sheets) {
        QByteArray d;
        put32(d, 0);
        put16(d, 0);
        d.append(unicode(s.name, true));
        bound.push_back(d);
        boundSize += 4 + d.size();
    }
    // For one sheet named "Sheet1" and no texts this is 4614 + 24 + 16 = 4654, counted from the
    // start of the stream.
    quint32 at = quint32(head.size() + boundSize + tail.size());
    QByteArray out = head;
    for (int i = 0; i < int(sheets.size()); ++i) {
        QByteArray d = bound[i];
        const quint32 pos = at;
        // Overwrites the 0 placeholder in the first four bytes.
        std::memcpy(d.data(), &pos, 4);
        record(out, 0x0085, d);
        at += quint32(bodies[i].size());
    }
    out.append(tail);
    for (const QByteArray& b : bodies) out.append(b);
    return out;
}

}  // namespace

void writeXlsSheets(const QString& path, const std::vector<XlsSheet>& sheets, int activeSheet) {
    QByteArray stream = workbookStream(sheets, activeSheet);
    const quint32 size = quint32(stream.size());
    // Rounds up: 4654 bytes need 10 sectors, so 466 zero bytes are added. size was taken before
    // the padding, and the directory records that true length.
    const int streamSectors = (stream.size() + 511) / 512;
    stream.append(QByteArray(streamSectors * 512 - stream.size(), '\0'));
    // A table sector holds 128 entries and must cover the table itself, the directory and the
    // stream. With 126 stream sectors one is enough (1 + 1 + 126 = 128); with 127 a second is
    // needed.
    int fatSectors = 1;
    while (fatSectors * 128 < fatSectors + 1 + streamSectors) ++fatSectors;
    // The header has room for 109 table sector numbers, and no further list is written.
    if (fatSectors > 109) throw std::runtime_error("fixture too large");

    const quint32 end = 0xFFFFFFFE, free = 0xFFFFFFFF, fatMark = 0xFFFFFFFD;
    // Sector numbers start after the header. The table takes 0 up to fatSectors - 1, the directory
    // comes next and the stream follows it; the writes at the end must keep this order.
    const quint32 dirSector = quint32(fatSectors), first = dirSector + 1;
    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(QByteArray(6, '\0'));
    put32(header, 0);
    put32(header, quint32(fatSectors));
    put32(header, dirSector);
    put32(header, 0);
    // Shorter streams would belong in the mini stream, which this file does not have. The filler
    // records alone take 3 * 1504 = 4512 bytes.
    put32(header, 4096);
    put32(header, end);
    put32(header, 0);
    put32(header, end);
    put32(header, 0);
    for (int i = 0; i < 109; ++i) put32(header, i < fatSectors ? quint32(i) : free);

    QByteArray fat;
    for (int i = 0; i < fatSectors; ++i) put32(fat, fatMark);
    put32(fat, end);  // the directory
    // Each entry names the next sector. With first = 2 and 10 sectors, entries 2 to 10 hold 3 to
    // 11, and entry 11 holds the end mark.
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, i + 1 < streamSectors ? first + quint32(i) + 1 : end);
    fat.append(QByteArray(fatSectors * 512 - fat.size(), '\xFF'));

    // Gives exactly 128 bytes, so four entries fill the one directory sector. The name's length is
    // in bytes and counts its terminator: "Workbook" gives 18. A name can have 31 characters at
    // most.
    auto entry = [](const QString& name, int type, quint32 child, quint32 start, quint32 len) {
        QByteArray e;
        for (QChar c : name) put16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, quint16((name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(1));
        put32(e, 0xFFFFFFFF);
        put32(e, 0xFFFFFFFF);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        put32(e, start);
        put32(e, len);
        put32(e, 0);
        return e;
    };
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, end, 0);
    dir.append(entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, first, size));
    QByteArray none(128, '\0');
    for (int i = 0; i < 12; ++i) none[68 + i] = char(0xFF);  // no siblings, no child
    dir.append(none);
    dir.append(none);

    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write fixture");
    f.write(header);
    f.write(fat);
    f.write(dir);
    f.write(stream);
}

}  // namespace testsupport
