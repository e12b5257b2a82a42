/*
 * Reads the cells of an .xlsx, which is a zip of XML parts. open() must come first: it loads the
 * sheet names and their entries, the shared strings and the style formats into members, and
 * readCells() then resolves each cell against them and passes it to a callback. sheet() builds a
 * padded grid on top of readCells(). Both get their bytes through readEntry(), which opens the
 * archive anew each time and limits what is unpacked. Failures go through fail(), which keeps the
 * message and the row for the caller to ask for.
 */
#include "platform/sheet/XlsxReader.h"

#include <minizip/unzip.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/text/Particle.h"
#include "platform/text/Quoted.h"

namespace sheet {

namespace {

// The built-in number formats a workbook may use without declaring them.
QString builtinFormat(int id) {
    static const QHash<int, QString> f = {{0, QStringLiteral("General")},
                                          {1, QStringLiteral("0")},
                                          {2, QStringLiteral("0.00")},
                                          {3, QStringLiteral("#,##0")},
                                          {4, QStringLiteral("#,##0.00")},
                                          {9, QStringLiteral("0%")},
                                          {10, QStringLiteral("0.00%")},
                                          {14, QStringLiteral("mm-dd-yy")},
                                          {15, QStringLiteral("d-mmm-yy")},
                                          {16, QStringLiteral("d-mmm")},
                                          {17, QStringLiteral("mmm-yy")},
                                          {18, QStringLiteral("h:mm AM/PM")},
                                          {19, QStringLiteral("h:mm:ss AM/PM")},
                                          {20, QStringLiteral("h:mm")},
                                          {21, QStringLiteral("h:mm:ss")},
                                          {22, QStringLiteral("m/d/yy h:mm")},
                                          {49, QStringLiteral("@")}};
    // An id that is neither declared by the workbook nor listed here counts as General.
    return f.value(id, QStringLiteral("General"));
}

// A row number from 1 to kMaxRows, digits only.
bool rowNumber(QStringView digits, int* row) {
    // Seven digits are enough for 1048576 and cannot overflow an int, so the range is checked once
    // at the end. *row is written only on success.
    if (digits.isEmpty() || digits.size() > 7) return false;
    int r = 0;
    for (const QChar ch : digits) {
        if (ch < u'0' || ch > u'9') return false;
        r = r * 10 + (ch.unicode() - u'0');
    }
    if (r < 1 || r > kMaxRows) return false;
    *row = r;
    return true;
}

// "BC12" -> column 54 (0-based), row 11 (0-based); false for anything that is no reference
// within the sheet (at most three letters up to "XFD", a row from 1 to kMaxRows).
bool cellRef(QStringView r, int* row, int* col) {
    // The loop takes up to four letters so that a fourth is noticed: "ABCD1" ends with i at 4 and
    // is refused. Letters count as digits from 1 to 26: "BC" gives 2 * 26 + 3 = 55, less 1 for the
    // 0-based column 54.
    qsizetype i = 0;
    int c = 0;
    for (; i < r.size() && i < 4; ++i) {
        const char16_t ch = r[i].unicode();
        if (ch >= u'a' && ch <= u'z')
            c = c * 26 + (ch - u'a' + 1);
        else if (ch >= u'A' && ch <= u'Z')
            c = c * 26 + (ch - u'A' + 1);
        else
            break;
    }
    if (i == 0 || i > 3 || c > kMaxColumns) return false;
    int rr = 0;
    // What is left after the letters must be digits only, so "A1:B2" and "$A$1" are refused.
    // Neither result is written before both parts have passed.
    if (!rowNumber(r.mid(i), &rr)) return false;
    *row = rr - 1;
    *col = c - 1;
    return true;
}

using text::quoted;

QString tooLarge(const QString& what) {
    return QStringLiteral("%1의 압축을 푼 크기가 %2MB를 넘습니다. 이렇게 큰 문서는 읽지 않습니다.")
        .arg(what)
        .arg(kMaxEntryBytes >> 20);
}

// 1048576 as "1,048,576".
QString grouped(qint64 n) {
    return QLocale(QLocale::English).toString(n);
}

QString damaged(const QString& sheetName) {
    return QStringLiteral("%1 시트를 읽을 수 없습니다. 손상된 문서입니다.").arg(sheetName);
}

// The text of a string item: plain <t> or the runs of rich text, without phonetic runs.
QString readStringItem(QXmlStreamReader& x, const QString& endTag) {
    // Expects the reader on the start tag of the item and leaves it on the end tag named by
    // endTag. The runs are joined without a separator, so the runs "ab" and "c" give "abc". An
    // item without text gives an empty string.
    QString s;
    int skip = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            // Phonetic runs hold their own <t>, the reading of the text and not the text itself,
            // so nothing is taken while inside one.
            if (x.name() == QLatin1String("rPh")) ++skip;
            if (x.name() == QLatin1String("t") && skip == 0) s += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("rPh")) --skip;
            if (x.name() == endTag) break;
        }
    }
    return s;
}

// The share of the gauge for unpacking a sheet; reading its cells takes the rest.
constexpr int kUnpackShare = 30;

// The cells a sheet() may lay out, counting the empty ones its rows are padded with.
constexpr qint64 kMaxSheetSlots = qint64(1) << 22;

// Lets unique_ptr close the archive on each return of readEntry().
struct ZipCloser {
    void operator()(void* z) const { unzClose(z); }
};

}  // namespace

// Rows differ in length, since each is padded only as far as its own last cell; a place beyond
// that gives the shared empty cell.
const XlsxCell& XlsxSheet::cell(int row, int column) const {
    static const XlsxCell empty;
    if (row < 0 || row >= int(rows.size()) || column < 0 || column >= int(rows[row].size()))
        return empty;
    return rows[row][column];
}

// Unpacks one entry in pieces of 64 KB. out is filled only when the result is Read; with any other
// result it is empty, on which open() relies for the parts that may be missing.
XlsxReader::Entry XlsxReader::readEntry(const QString& name, QByteArray* out, bool reportProgress) {
    out->clear();
    std::unique_ptr<void, ZipCloser> z(unzOpen64(QFile::encodeName(path_).constData()));
    if (!z) return Entry::Damaged;
    if (unzLocateFile(z.get(), name.toUtf8().constData(), 1) != UNZ_OK) return Entry::Missing;
    // The size the entry declares moves the gauge only; the limit counts what is unpacked.
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(z.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return Entry::Damaged;
    // Kept at 1 or more because the gauge divides by it, and an entry may declare a size of 0.
    const qint64 declared = std::clamp<qint64>(
        qint64(std::min<quint64>(info.uncompressed_size, kMaxEntryBytes)), 1, kMaxEntryBytes);
    if (unzOpenCurrentFile(z.get()) != UNZ_OK) return Entry::Damaged;
    std::vector<char> buf(1 << 16);
    int n;
    while ((n = unzReadCurrentFile(z.get(), buf.data(), unsigned(buf.size()))) > 0) {
        // Checked before the piece is added, so out never grows past the limit, whatever size the
        // entry declares.
        if (out->size() + n > kMaxEntryBytes) {
            unzCloseCurrentFile(z.get());
            out->clear();
            out->squeeze();
            return Entry::TooLarge;
        }
        out->append(buf.data(), n);
        // Half of the declared size moves the gauge to 15. An entry that unpacks to more than it
        // declares stays at 30.
        if (reportProgress)
            report(int(kUnpackShare * std::min<qint64>(out->size(), declared) / declared));
    }
    // After a full read, closing the entry compares its checksum, so damaged content may show only
    // here. A negative n is an error while unpacking.
    const int closed = unzCloseCurrentFile(z.get());
    if (n != 0 || closed != UNZ_OK) {
        out->clear();
        return Entry::Damaged;
    }
    return Entry::Read;
}

// The gauge only rises: equal or lower values are dropped, so the callback is not called again for
// the same percent. readCells() sets reported_ back to -1 for each sheet.
void XlsxReader::report(int percent) {
    if (!progress_ || percent <= reported_) return;
    reported_ = std::min(percent, 100);
    progress_(reported_);
}

// Returns false so that callers can fail and return in one statement. It also clears notWorkbook_,
// so a caller that wants the flag must set it after this call, as failNotBook does.
bool XlsxReader::fail(const QString& message, int row) {
    error_ = message;
    notWorkbook_ = false;
    errorRow_ = row;
    return false;
}

bool XlsxReader::open(const QString& path) {
    path_ = path;
    names_.clear();
    targets_.clear();
    shared_.clear();
    styleFormats_.clear();
    active_ = 0;
    errorRow_ = 0;
    const QString notBook =
        QStringLiteral("%1 엑셀 통합 문서(.xlsx)가 아닙니다.")
            .arg(text::withParticle(quoted(QFileInfo(path).fileName()), text::Particle::Topic));
    const auto failNotBook = [&] {
        fail(notBook);
        notWorkbook_ = true;
        return false;
    };
    // These two parts are required: without the list of sheets or the links to their entries there
    // is nothing to read. A file that cannot be opened as a zip ends in the same message.
    QByteArray wb, rels;
    for (const auto& [entry, out] :
         {std::pair{QStringLiteral("xl/workbook.xml"), &wb},
          std::pair{QStringLiteral("xl/_rels/workbook.xml.rels"), &rels}})
        switch (readEntry(entry, out)) {
            case Entry::Read:
                break;
            case Entry::TooLarge:
                return fail(tooLarge(QStringLiteral("통합 문서")));
            default:
                return failNotBook();
        }
    // The workbook names its sheets by relationship id only; this maps the id to the entry in the
    // zip.
    QHash<QString, QString> relTargets;
    {
        QXmlStreamReader x(rels);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement() || x.name() != QLatin1String("Relationship")) continue;
            QString t = x.attributes().value(QLatin1String("Target")).toString();
            // Targets are relative to xl/ unless they start with a slash: "worksheets/sheet1.xml"
            // becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml" only loses its
            // slash, as entry names have none.
            t = t.startsWith(u'/') ? t.mid(1) : QStringLiteral("xl/") + t;
            relTargets.insert(x.attributes().value(QLatin1String("Id")).toString(), t);
        }
    }
    {
        QXmlStreamReader x(wb);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("workbookPr")) {
                const auto v = x.attributes().value(QLatin1String("date1904"));
                date1904_ = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (x.name() == QLatin1String("workbookView")) {
                // Without the attribute toInt() gives 0, the first sheet.
                active_ = x.attributes().value(QLatin1String("activeTab")).toInt();
            } else if (x.name() == QLatin1String("sheet")) {
                // The attribute is usually written r:id. name() leaves the prefix out, so any
                // prefix will do, and sheetId is not mistaken for it.
                QString rid;
                for (const auto& a : x.attributes())
                    if (a.name() == QLatin1String("id")) rid = a.value().toString();
                // names_ and targets_ grow together, so that one sheet index serves both.
                names_ << x.attributes().value(QLatin1String("name")).toString();
                targets_ << relTargets.value(rid);
            }
        }
        // A list of sheets cut off by an XML error is not used. Clearing the names also makes
        // readCells() refuse any index afterwards.
        if (x.hasError() || names_.isEmpty()) {
            names_.clear();
            return failNotBook();
        }
        // Checked only now, because the view stands before the sheets in the part and their number
        // is not known until the end.
        if (active_ < 0 || active_ >= names_.size()) active_ = 0;
    }
    // The parts a workbook may go without: a missing one reads empty, a damaged or too large one
    // fails the open.
    const auto optionalEntry = [&](const QString& entry, const QString& what, QByteArray* out) {
        switch (readEntry(entry, out)) {
            case Entry::Read:
            case Entry::Missing:
                return true;
            case Entry::TooLarge:
                return fail(tooLarge(what));
            case Entry::Damaged:
                break;
        }
        return failNotBook();
    };
    QByteArray ss;
    if (!optionalEntry(QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("공유 문자열"), &ss))
        return false;
    {
        QXmlStreamReader x(ss);
        while (!x.atEnd()) {
            x.readNext();
            // Cells refer to a string by its position, so an empty item must add an entry too, or
            // all later strings would shift.
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                shared_ << readStringItem(x, QStringLiteral("si"));
        }
    }
    // Gives back the raw XML, which may be close to the entry limit, before the next part is
    // unpacked.
    ss = QByteArray();
    QByteArray st;
    if (!optionalEntry(QStringLiteral("xl/styles.xml"), QStringLiteral("서식"), &st)) return false;
    {
        // The declared formats stand before cellXfs in the part, so they are all known when the
        // first xf is reached. One declared under a built-in id takes the place of the built-in
        // format.
        QHash<int, QString> custom;
        QXmlStreamReader x(st);
        // xf elements also stand in cellStyleXfs, but the style index of a cell counts only those
        // in cellXfs. Taking both would give cells the wrong formats, and with them wrong dates.
        bool inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("numFmt"))
                    custom.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                  x.attributes().value(QLatin1String("formatCode")).toString());
                else if (x.name() == QLatin1String("cellXfs"))
                    inXfs = true;
                else if (inXfs && x.name() == QLatin1String("xf")) {
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    styleFormats_.push_back(custom.contains(id) ? custom.value(id)
                                                                : builtinFormat(id));
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
                inXfs = false;
            }
        }
    }
    error_.clear();
    return true;
}

// Returns the sheet as rows padded to their last cell. On failure the rows are empty and the name,
// if the index was valid, is still set, so the caller has to look at the error to tell this from
// an empty sheet.
XlsxSheet XlsxReader::sheet(int index) {
    XlsxSheet out;
    if (index >= 0 && index < names_.size()) out.name = names_[index];
    qint64 padded = 0;
    bool tooMany = false;
    const bool read = readCells(index, [&](int r, int c, const XlsxCell& cell) {
        // The callback cannot stop readCells(), so once the limit is passed the remaining cells
        // are ignored.
        if (tooMany) return;
        if (r >= int(out.rows.size())) out.rows.resize(r + 1);
        auto& line = out.rows[r];
        if (c >= int(line.size())) {
            // Counts the slots a row grows by: a row of 3 with a cell at column 9 grows by 7. A
            // single cell in column XFD costs 16384 slots, so 256 such rows just fit into the
            // 4194304 allowed and the next one does not.
            padded += c + 1 - qint64(line.size());
            if (padded > kMaxSheetSlots) {
                tooMany = true;
                return;
            }
            line.resize(c + 1);
        }
        line[c] = cell;
    });
    // Only after a read without failure, so that the reader's own message is not overwritten.
    if (read && tooMany) fail(QStringLiteral("%1 시트가 너무 큽니다.").arg(quoted(out.name)));
    if (!read || tooMany) out.rows.clear();
    return out;
}

// Hands each cell on as soon as it is read, before the rest of the sheet is known to be sound.
// When this returns false the callback may already have had cells, and the caller must discard
// them. Needs an earlier successful open(). Cells without content are not passed on.
bool XlsxReader::readCells(int index,
                           const std::function<void(int row, int column, const XlsxCell&)>& put) {
    error_.clear();
    errorRow_ = 0;
    // Lets the gauge start again from 0 for this sheet.
    reported_ = -1;
    if (index < 0 || index >= names_.size()) return fail(QStringLiteral("시트가 없습니다."));
    const QString name = quoted(names_[index]);
    QByteArray xml;
    switch (readEntry(targets_[index], &xml, true)) {
        case Entry::Read:
            break;
        case Entry::TooLarge:
            return fail(tooLarge(name + QStringLiteral(" 시트")));
        default:
            return fail(damaged(name));
    }
    const auto unreadable = [](XlsxCell& cell, const char* why) {
        cell.type = XlsxCell::Type::Unreadable;
        cell.value = QString::fromUtf8(why);
    };
    // At least 1, as it is a divisor. It counts bytes while the reader's offset counts characters,
    // so the share is capped at the total here and may lag in texts beyond ASCII.
    const qint64 total = std::max<qint64>(1, xml.size());
    QXmlStreamReader x(xml);
    // Both are 0-based and name the last place read; -1 means none yet. Rows and cells without a
    // position of their own are counted on from here.
    int row = -1, col = -1;
    int elements = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        // Reports at every 4096th element; the children of a cell are read in the inner loop and
        // are not counted.
        if ((++elements & 4095) == 0)
            report(kUnpackShare +
                   int((100 - kUnpackShare) * std::min(x.characterOffset(), total) / total));
        if (x.name() == QLatin1String("row")) {
            const QStringView r = x.attributes().value(QLatin1String("r"));
            // row is 0-based and number 1-based, hence 2: at the start -1 + 2 = 1, and after row 5
            // (row = 4) it gives 6.
            int number = row + 2;  // a row without its number follows the one before
            if (!r.isNull() && !rowNumber(r, &number))
                return fail(QStringLiteral("%1 시트의 행 번호가 엑셀 시트의 행(1~%2)을 "
                                           "벗어났습니다: '%3'")
                                .arg(name, grouped(kMaxRows), quoted(r)));
            // A written number has already passed rowNumber(), so this catches only a counted one,
            // a row without number after the last row of the sheet.
            if (number > kMaxRows)
                return fail(QStringLiteral("%1 시트의 행이 엑셀 시트의 마지막 행(%2)을 넘습니다.")
                                .arg(name, grouped(kMaxRows)));
            row = number - 1;
            col = -1;
            continue;
        }
        if (x.name() != QLatin1String("c")) continue;
        const auto attrs = x.attributes();
        if (row < 0)
            return fail(
                QStringLiteral("%1 시트에 행 밖의 칸이 있습니다. 손상된 문서입니다.").arg(name));
        // The place for a cell without a reference: the next column of the current row, or column
        // 0 at its start, where col is -1.
        int r = row, c = col + 1;
        if (attrs.hasAttribute(QLatin1String("r"))) {
            const QStringView ref = attrs.value(QLatin1String("r"));
            // A written reference decides both row and column, even where its row differs from
            // that of the enclosing element.
            if (!cellRef(ref, &r, &c))
                return fail(QStringLiteral("%1행에 읽을 수 없는 칸 위치가 있습니다: '%2'. 엑셀 "
                                           "시트는 %3행, XFD열까지입니다.")
                                .arg(row + 1)
                                .arg(quoted(ref), grouped(kMaxRows)),
                            row + 1);
        } else if (c >= kMaxColumns) {
            return fail(
                QStringLiteral("%1행의 칸이 엑셀 시트의 마지막 열(XFD)을 넘습니다.").arg(row + 1),
                row + 1);
        }
        // Remembered also for cells that turn out empty, so that a cell without a reference after
        // an empty C5 lands in D5.
        row = r;
        col = c;
        const QString t = attrs.value(QLatin1String("t")).toString();
        // A missing style gives 0, the first format of cellXfs; an index beyond the list falls
        // back to General.
        const int s = attrs.value(QLatin1String("s")).toInt();
        XlsxCell cell;
        cell.numberFormat =
            s >= 0 && s < int(styleFormats_.size()) ? styleFormats_[s] : QStringLiteral("General");
        QString v, inl;
        bool hasV = false, hasInline = false, hasF = false;
        // Reads up to the end tag of the cell and gathers its parts first, since the type decides
        // only afterwards which of them counts.
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("v")) {
                v = x.readElementText();
                hasV = true;
            } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                inl = readStringItem(x, QStringLiteral("is"));
                hasInline = true;
            } else if (x.isStartElement() && x.name() == QLatin1String("f")) {
                // The formula itself is not used. Where the file keeps a computed value beside it,
                // the cell is read as that value.
                hasF = true;
                x.skipCurrentElement();
            } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                break;
            }
        }
        if (t == QLatin1String("inlineStr") && (hasInline || hasV)) {
            cell.type = XlsxCell::Type::Text;
            cell.value = hasInline ? inl : v;
        } else if (!hasV) {
            // A styled empty cell is nothing; a formula that was never computed has no value.
            if (!hasF) continue;
            unreadable(cell, "값이 저장되지 않은 수식입니다");
        } else if (t == QLatin1String("s")) {
            // The value is an index into shared_, from 0. One that is no number or lies outside
            // the list is marked and not read as empty text.
            bool ok = false;
            const int i = v.trimmed().toInt(&ok);
            if (ok && i >= 0 && i < shared_.size()) {
                cell.type = XlsxCell::Type::Text;
                cell.value = shared_[i];
            } else {
                unreadable(cell, "문서에 없는 공유 문자열을 가리킵니다");
            }
        } else if (t == QLatin1String("str")) {
            cell.type = XlsxCell::Type::Text;
            cell.value = v;
        } else if (t == QLatin1String("b")) {
            cell.type = XlsxCell::Type::Boolean;
            cell.value = v.trimmed() == QLatin1String("1");
        } else if (t == QLatin1String("e")) {
            cell.type = XlsxCell::Type::Error;
            cell.value = v;
        } else if (t.isEmpty() || t == QLatin1String("n")) {
            bool ok = false;
            const double d = v.trimmed().toDouble(&ok);
            if (ok && std::isfinite(d)) {
                cell.type = XlsxCell::Type::Number;
                cell.value = d;
            } else {
                unreadable(cell, "숫자 칸에 숫자가 아닌 값이 있습니다");
            }
        } else {
            // Other types, such as "d" for a date written as text, are marked rather than guessed
            // at.
            unreadable(cell, "알 수 없는 형식의 칸입니다");
        }
        put(r, c, cell);
    }
    // The loops also end on an XML error, which shows only here, after the cells before it were
    // passed on.
    if (x.hasError()) return fail(damaged(name));
    report(100);
    return true;
}

}  // namespace sheet
