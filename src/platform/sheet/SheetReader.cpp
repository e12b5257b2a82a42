/*
 * Turns an .xlsx or .xls file into one sparse SheetTable. readSheet() picks the way by the first
 * bytes: a zip goes to readXlsx(), which takes its cells from XlsxReader through a callback, and a
 * compound file goes to readXls(), which takes its values from FreeXL. What those values leave
 * open (the shown sheet, the formulas, the true/false cells) comes from CompoundFile and
 * scanWorkbook(), which walk the same bytes first. Both ways fill the table with put(), and a
 * failure leaves as a SheetError, so a table filled halfway is never returned.
 */
#include "platform/sheet/SheetReader.h"

#include <freexl.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sheet/XlsxReader.h"

namespace sheet {

// what() carries the message as UTF-8, while message() keeps the QString as it came.
SheetError::SheetError(const QString& message, int row)
    : std::runtime_error(message.toStdString()), message_(message), row_(row) {}

namespace {
// Compares an entry with a bare column number, so that the binary searches need no dummy cell to
// search for.
bool beforeColumn(const std::pair<int, SheetCell>& e, int column) {
    return e.first < column;
}
}  // namespace

// A place without a cell gives one shared empty cell, so the result can be used without a check. A
// reference to a stored cell holds only until the next put(), which may move the entries.
const SheetCell& SheetTable::cell(int row, int column) const {
    static const SheetCell empty;
    if (row < 0 || row >= int(rows_.size())) return empty;
    const auto& line = rows_[row];
    const auto it = std::lower_bound(line.begin(), line.end(), column, beforeColumn);
    return it != line.end() && it->first == column ? it->second : empty;
}

// Rows skipped on the way down stay as empty lists. Only negative positions are turned away here;
// the upper limits of a sheet are kept by the two readers, since resize() allocates whatever row
// it is given. A second cell at the same place replaces the first.
void SheetTable::put(int row, int column, const SheetCell& cell) {
    if (row < 0 || column < 0) return;
    if (row >= int(rows_.size())) rows_.resize(row + 1);
    // Taken after the resize, which may move all the rows.
    auto& line = rows_[row];
    // Cells come in column order; a file that repeats or goes back still lands in its place.
    if (line.empty() || line.back().first < column) {
        line.emplace_back(column, cell);
        return;
    }
    // The late cell is put in at its sorted place, because cell() finds columns by binary search.
    const auto it = std::lower_bound(line.begin(), line.end(), column, beforeColumn);
    if (it != line.end() && it->first == column)
        it->second = cell;
    else
        line.emplace(it, column, cell);
}

// These digits run from 1 to 26 with no zero, so 1 is taken off before both the remainder and the
// division. 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1, "A": "AB". A column of 0 or less gives an
// empty text.
QString columnLetters(int column) {
    QString s;
    for (int c = column; c > 0; c = (c - 1) / 26) s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

QString cellText(const SheetCell& cell) {
    switch (cell.kind) {
        case SheetCell::Kind::Text:
            return cell.text;
        case SheetCell::Kind::Number:
            if (cell.isDate) return cell.text;
            // Whole numbers go through qint64 so that they show plain digits and no exponent. The
            // bound also keeps the cast within the range of the type.
            if (std::isfinite(cell.number) && cell.number == std::trunc(cell.number) &&
                std::fabs(cell.number) < 1e15)
                return QString::number(qint64(cell.number));
            // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 shows as "0.3", not as
            // 0.30000000000000004.
            return QString::number(cell.number, 'g', 15);
        default:
            return QString();
    }
}

namespace {

QString cannotRead(const QString& path) {
    return QStringLiteral(
               "%1 파일을 엑셀 문서로 읽을 수 없습니다.\r"
               "손상되었거나 암호가 걸린 문서, 또는 엑셀 문서가 아닌 파일입니다.")
        .arg(QFileInfo(path).fileName());
}

// A number format that shows a date: it names a day or a year outside quoted text and brackets.
bool isDateFormat(const QString& format) {
    if (format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    // Letters in quotes or brackets are not date parts: the "d" of [Red]#,##0 and of 0"day" must
    // not count. A month or a time alone (h:mm) does not make a date either, since "m" may also
    // mean minutes.
    bool quoted = false;
    int bracket = 0;
    for (const QChar ch : format) {
        if (ch == u'"') quoted = !quoted;
        if (quoted) continue;
        if (ch == u'[') ++bracket;
        if (ch == u']') --bracket;
        if (bracket > 0) continue;
        const QChar l = ch.toLower();
        if (l == u'y' || l == u'd') return true;
    }
    return false;
}

// Days are counted from 1899-12-30 because the 1900 date system counts a 1900-02-29 that never
// was: serial 61 gives 1900-03-01. In the 1904 system serial 0 is 1904-01-01. The time of day is
// the fraction and is dropped, so 45292.75 gives 2024-01-01.
QString serialDate(double serial, bool date1904) {
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    return base.addDays(qint64(std::floor(serial))).toString(QStringLiteral("yyyy-MM-dd"));
}

SheetTable readXlsx(const QString& path, const std::function<void(int)>& progress) {
    XlsxReader r;
    r.setProgress(progress);
    // open() must succeed before activeSheet(), date1904() and readCells() mean anything. A file
    // that is no workbook gets the same message as an .xls that cannot be read; other failures
    // keep the reader's own text.
    if (!r.open(path)) throw SheetError(r.notWorkbook() ? cannotRead(path) : r.error());
    SheetTable out;
    const bool read = r.readCells(r.activeSheet(), [&](int row, int c, const XlsxCell& x) {
        SheetCell cell;
        switch (x.type) {
            case XlsxCell::Type::Empty:
                return;
            case XlsxCell::Type::Number:
                cell.kind = SheetCell::Kind::Number;
                // The serial stays in number for a date as well; text only adds the readable form
                // that cellText() returns.
                cell.number = x.value.toDouble();
                if (isDateFormat(x.numberFormat)) {
                    cell.isDate = true;
                    cell.text = serialDate(cell.number, r.date1904());
                }
                break;
            case XlsxCell::Type::Text:
                cell.kind = SheetCell::Kind::Text;
                cell.text = x.value.toString();
                break;
            case XlsxCell::Type::Unreadable:
                cell.kind = SheetCell::Kind::Unreadable;
                cell.text = x.value.toString();
                break;
            // Neither may pass for a number or a text, so the value is dropped and only the kind
            // tells that something was there.
            case XlsxCell::Type::Boolean:
            case XlsxCell::Type::Error:
                cell.kind = SheetCell::Kind::Unreadable;
                break;
        }
        out.put(row, c, cell);
    });
    // Cells were stored while the sheet was being read, so a late failure must throw rather than
    // return the part already in the table.
    if (!read) throw SheetError(r.error(), r.errorRow());
    return out;
}

// ---- .xls: the compound file around the workbook stream, read only far enough to find which
// sheet was shown and which of its cells hold formulas (the .xls reader leaves them without a
// value) or true/false values (which it gives as 1 and 0).

quint32 u32(const QByteArray& b, qint64 at) {
    // Reading past the end gives all ones, which is not below kEnd, so a walk that runs off the
    // file stops by itself. The bytes are put together one by one, lowest first, whatever the
    // alignment or the byte order of the machine.
    if (at < 0 || at + 4 > b.size()) return 0xFFFFFFFF;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 u16(const QByteArray& b, qint64 at) {
    if (at < 0 || at + 2 > b.size()) return 0xFFFF;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Marks the end of a chain. This value and the one above it (a free sector) are no sector numbers,
// hence the tests for s < kEnd; other reserved values just below it fail the bounds check in
// chain().
constexpr quint32 kEnd = 0xFFFFFFFE;

// Finds one stream in a compound file, which is laid out like a small file system: sectors, a
// table that links them into chains, and a directory. Meant for one stream() call, which sets
// sector_ and fills fat_ before offset() and chain() can be used.
class CompoundFile {
  public:
    explicit CompoundFile(QByteArray bytes) : b_(std::move(bytes)) {}

    // The named stream, or empty when the file cannot be walked.
    QByteArray stream(const QStringList& names) {
        if (b_.size() < 512) return {};
        sector_ = 1 << u16(b_, 0x1E);
        if (sector_ < 128 || sector_ > 65536) return {};
        // The allocation table, from the first 109 entries of the header and the chain of
        // further entry sectors.
        QList<quint32> fatSectors;
        for (int i = 0; i < 109; ++i) {
            const quint32 s = u32(b_, 0x4C + 4 * i);
            if (s < kEnd) fatSectors << s;
        }
        // Each further sector holds entries in all slots but the last, which names the next such
        // sector: 127 entries and a link in 512 bytes. The loop ends on the end mark, on more
        // entries than the file has sectors, or on the guard if the links run in a circle.
        quint32 difat = u32(b_, 0x44);
        for (int guard = 0;
             difat < kEnd && guard < 10000 && fatSectors.size() <= b_.size() / sector_; ++guard) {
            const qint64 at = offset(difat);
            const int per = sector_ / 4 - 1;
            for (int i = 0; i < per; ++i) {
                const quint32 s = u32(b_, at + 4 * i);
                if (s < kEnd) fatSectors << s;
            }
            difat = u32(b_, at + 4 * per);
        }
        // Every table sector lies in the file: a longer list is a damaged (or hostile) header.
        if (fatSectors.size() > b_.size() / sector_) return {};
        // fat_[s] is the sector that follows s, so the table sectors must be joined in the order
        // they are listed.
        for (quint32 s : fatSectors)
            for (int i = 0; i < sector_ / 4; ++i) fat_ << u32(b_, offset(s) + 4 * i);

        // The header gives no length for the directory here, so -1 takes the whole chain.
        const QByteArray dir = chain(u32(b_, 0x30), fat_, -1);
        const quint32 cutoff = u32(b_, 0x38);
        QByteArray mini;
        QList<quint32> miniFat;
        for (int e = 0; e + 128 <= dir.size(); e += 128) {
            const int nameBytes = u16(dir, e + 0x40);
            const int type = dir[e + 0x42];
            const quint32 start = u32(dir, e + 0x74);
            const quint32 size = u32(dir, e + 0x78);
            // The root entry holds the container of the small streams. It stands first in the
            // directory, so mini and miniFat are filled before a small stream is met.
            if (type == 5) {
                mini = chain(start, fat_, size);
                const QByteArray mf = chain(u32(b_, 0x3C), fat_, -1);
                for (int i = 0; i + 4 <= mf.size(); i += 4) miniFat << u32(mf, i);
                continue;
            }
            // Only streams (type 2) are of interest. The name length is in bytes with the closing
            // zero: "Workbook" has 18, and 18 / 2 - 1 gives 8 characters. The field holds 64 bytes
            // at most.
            if (type != 2 || nameBytes < 2 || nameBytes > 64) continue;
            const QString name = QString::fromUtf16(
                reinterpret_cast<const char16_t*>(dir.constData() + e), nameBytes / 2 - 1);
            // The first match in directory order wins; the order of names plays no part.
            if (!names.contains(name)) continue;
            // Streams below the cutoff lie in 64-byte pieces inside the root's container, larger
            // ones in ordinary sectors.
            if (size >= cutoff) return chain(start, fat_, size);
            return miniChain(start, miniFat, mini, size);
        }
        return {};
    }

  private:
    // The header takes the place of one sector, so with 512-byte sectors sector 0 starts at 512
    // and sector 3 at 2048.
    qint64 offset(quint32 s) const { return (qint64(s) + 1) * sector_; }
    QByteArray chain(quint32 s, const QList<quint32>& table, qint64 size) const {
        QByteArray out;
        // A stream is no longer than the file: a chain that loops stops there.
        for (int guard = 0; s < kEnd && guard < 1'000'000 && out.size() < b_.size(); ++guard) {
            // A link that leads outside the file or the table ends the chain, and what was
            // gathered up to there is returned.
            if (offset(s) + sector_ > b_.size() || s >= quint32(table.size())) break;
            out.append(b_.constData() + offset(s), sector_);
            s = table[s];
        }
        if (size >= 0 && out.size() > size) out.truncate(size);
        return out;
    }
    // Like chain(), but the container has no header before it: piece 3 starts at 3 * 64 = 192.
    static QByteArray miniChain(quint32 s, const QList<quint32>& table, const QByteArray& mini,
                                qint64 size) {
        QByteArray out;
        for (int guard = 0; s < kEnd && guard < 1'000'000 && out.size() < mini.size(); ++guard) {
            if ((qint64(s) + 1) * 64 > mini.size() || s >= quint32(table.size())) break;
            out.append(mini.constData() + qint64(s) * 64, 64);
            s = table[s];
        }
        if (out.size() > size) out.truncate(size);
        return out;
    }
    QByteArray b_;
    int sector_ = 512;
    QList<quint32> fat_;
};

// What the record walk finds out about the sheet to read. Without a workbook stream it keeps its
// defaults: the first sheet and no marked cells.
struct XlsLayout {
    int activeSheet = 0;
    QSet<QPair<int, int>> formulas;  // (row, column) from 0
    QSet<QPair<int, int>> booleans;  // true/false and error cells
};

// Walks the records twice: the workbook globals for the sheet positions and the shown tab, then
// the records of that one sheet. Each record is a type, a length and that many bytes, so at grows
// by at least 4 each time and the loops end.
XlsLayout scanWorkbook(const QByteArray& wb, int sheetCount) {
    XlsLayout out;
    QList<quint32> sheets;
    qint64 at = 0;
    while (at + 4 <= wb.size()) {
        const quint16 type = u16(wb, at), len = u16(wb, at + 2);
        const qint64 data = at + 4;
        if (type == 0x0085) sheets << u32(wb, data);               // BOUNDSHEET
        if (type == 0x003D) out.activeSheet = u16(wb, data + 10);  // WINDOW1: the shown tab
        at = data + len;
        if (type == 0x000A) break;  // end of the workbook globals
    }
    // The index must suit both FreeXL's sheets and the positions found here; otherwise the first
    // sheet is read.
    if (out.activeSheet < 0 || out.activeSheet >= sheetCount || out.activeSheet >= sheets.size())
        out.activeSheet = 0;
    if (sheets.isEmpty()) return out;
    at = sheets[out.activeSheet];
    // Charts embedded in the sheet bring their own BOF and end records. Depth 1 is the sheet
    // itself; a chart raises it to 2 and its end brings it back, and only the sheet's own end
    // reaches 0 and stops the loop.
    int depth = 0;
    while (at + 4 <= wb.size()) {
        const quint16 type = u16(wb, at), len = u16(wb, at + 2);
        const qint64 data = at + 4;
        if (type == 0x0809) ++depth;  // BOF, also of an embedded chart
        if (depth == 1 && type == 0x0006) out.formulas.insert({u16(wb, data), u16(wb, data + 2)});
        if (depth == 1 && type == 0x0205) out.booleans.insert({u16(wb, data), u16(wb, data + 2)});
        if (type == 0x000A && --depth <= 0) break;
        at = data + len;
    }
    return out;
}

// Closes the FreeXL handle on each way out of readXls(), the throws included.
struct XlsHandle {
    const void* h = nullptr;
    ~XlsHandle() {
        if (h) freexl_close(h);
    }
};

SheetTable readXls(const QString& path, const QByteArray& bytes,
                   const std::function<void(int)>& progress) {
    XlsHandle x;
    if (freexl_open(QFile::encodeName(path).constData(), &x.h) != FREEXL_OK)
        throw SheetError(cannotRead(path));
    unsigned int sheetCount = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0)
        throw SheetError(cannotRead(path));
    // The stream is named "Workbook" in Excel 97-2003 files and "Book" in older ones.
    const QByteArray wb =
        CompoundFile(bytes).stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
    const XlsLayout layout = scanWorkbook(wb, int(sheetCount));
    unsigned int rows = 0;
    unsigned short cols = 0;
    // The dimensions and the cell values that follow are those of the selected sheet, so the
    // selection comes first.
    if (freexl_select_active_worksheet(x.h, unsigned(layout.activeSheet)) != FREEXL_OK ||
        freexl_worksheet_dimensions(x.h, &rows, &cols) != FREEXL_OK)
        throw SheetError(cannotRead(path));
    if (rows > unsigned(kMaxRows) || cols > kMaxColumns)
        throw SheetError(QStringLiteral("%1 파일의 시트가 엑셀 시트의 크기(1,048,576행, XFD열)를 "
                                        "넘습니다.")
                             .arg(QFileInfo(path).fileName()));
    SheetTable out;
    // Starting at -1 lets the first row report 0. Inside the loop the share stays at 99 or less,
    // as r is below rows; 100 follows only when all cells are in.
    int reported = -1;
    for (unsigned r = 0; r < rows; ++r) {
        if (progress && int(qint64(r) * 100 / rows) > reported)
            progress(reported = int(qint64(r) * 100 / rows));
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(x.h, r, c, &v) != FREEXL_OK)
                throw SheetError(cannotRead(path));
            SheetCell cell;
            // A true/false value read as 1 or 0 would pass for a number or a code.
            if (layout.booleans.contains({int(r), int(c)})) v.type = FREEXL_CELL_NULL;
            switch (v.type) {
                case FREEXL_CELL_INT:
                    cell.kind = SheetCell::Kind::Number;
                    cell.number = v.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.kind = SheetCell::Kind::Number;
                    cell.number = v.value.double_value;
                    break;
                // FreeXL hands dates and times over as text, so they become Text cells without
                // isDate or a serial, unlike the dates of an .xlsx.
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    cell.kind = SheetCell::Kind::Text;
                    cell.text = QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    // A plain empty cell is left out: continue goes on with the next column and
                    // passes over put(). Formulas without a value and the cells set to null above
                    // are kept as Unreadable.
                    if (!layout.formulas.contains({int(r), int(c)}) &&
                        !layout.booleans.contains({int(r), int(c)}))
                        continue;
                    cell.kind = SheetCell::Kind::Unreadable;
                    break;
            }
            out.put(int(r), c, cell);
        }
    }
    if (progress) progress(100);
    return out;
}

}  // namespace

// Looks at the content only and hands the path on. A zip that holds no workbook is still taken for
// an .xlsx here and refused later by XlsxReader.
SheetTable readSheet(const QString& path, const std::function<void(int percent)>& progress) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("%1 파일을 열 수 없습니다.\r"
                                        "다른 프로그램에서 사용 중인지 확인하십시오.")
                             .arg(QFileInfo(path).fileName()));
    // The kind by the first bytes; an .xlsx is unpacked entry by entry, an .xls is read whole,
    // so it may be no larger than an unpacked entry.
    const QByteArray magic = f.read(8);
    static const char cfb[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (magic.startsWith("PK\x03\x04")) {
        f.close();
        return readXlsx(path, progress);
    }
    if (magic == QByteArray(cfb, 8)) {
        if (f.size() > kMaxEntryBytes)
            throw SheetError(QStringLiteral("%1 파일이 너무 큽니다. %2MB를 넘는 엑셀 97-2003 "
                                            "문서는 읽지 않습니다.")
                                 .arg(QFileInfo(path).fileName())
                                 .arg(kMaxEntryBytes >> 20));
        // The first 8 bytes were already read, and CompoundFile counts its offsets from the start
        // of the file.
        f.seek(0);
        const QByteArray bytes = f.readAll();
        f.close();
        return readXls(path, bytes, progress);
    }
    // Ends here for any other content, an empty or very short file among them.
    throw SheetError(cannotRead(path));
}

}  // namespace sheet
