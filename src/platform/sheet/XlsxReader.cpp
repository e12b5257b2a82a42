#include "platform/sheet/XlsxReader.h"

#include <minizip/unzip.h>

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <memory>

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
    return f.value(id, QStringLiteral("General"));
}

// "BC12" -> column 54 (0-based), row 11 (0-based).
bool cellRef(const QString& r, int* row, int* col) {
    int c = 0, i = 0;
    while (i < r.size() && r[i].isLetter()) {
        c = c * 26 + (r[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    bool ok = false;
    const int rr = r.mid(i).toInt(&ok);
    if (!ok || c == 0 || rr <= 0) return false;
    *row = rr - 1;
    *col = c - 1;
    return true;
}

// The text of a string item: plain <t> or the runs of rich text, without phonetic runs.
QString readStringItem(QXmlStreamReader& x, const QString& endTag) {
    QString s;
    int skip = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh")) ++skip;
            if (x.name() == QLatin1String("t") && skip == 0) s += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("rPh")) --skip;
            if (x.name() == endTag) break;
        }
    }
    return s;
}

struct ZipCloser {
    void operator()(void* z) const { unzClose(z); }
};

}  // namespace

const XlsxCell& XlsxSheet::cell(int row, int column) const {
    static const XlsxCell empty;
    if (row < 0 || row >= int(rows.size()) || column < 0 || column >= int(rows[row].size()))
        return empty;
    return rows[row][column];
}

bool XlsxReader::readEntry(const QString& name, QByteArray* out) {
    std::unique_ptr<void, ZipCloser> z(unzOpen64(QFile::encodeName(path_).constData()));
    if (!z) return false;
    if (unzLocateFile(z.get(), name.toUtf8().constData(), 1) != UNZ_OK) return false;
    if (unzOpenCurrentFile(z.get()) != UNZ_OK) return false;
    out->clear();
    char buf[65536];
    int n;
    while ((n = unzReadCurrentFile(z.get(), buf, sizeof buf)) > 0) out->append(buf, n);
    const int closed = unzCloseCurrentFile(z.get());
    return n == 0 && closed == UNZ_OK;
}

bool XlsxReader::open(const QString& path) {
    path_ = path;
    names_.clear();
    targets_.clear();
    shared_.clear();
    styleFormats_.clear();
    active_ = 0;
    const QString notBook = QStringLiteral("%1 은(는) 엑셀 통합 문서(.xlsx)가 아닙니다.").arg(path);
    QByteArray wb, rels;
    if (!readEntry(QStringLiteral("xl/workbook.xml"), &wb) ||
        !readEntry(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels)) {
        error_ = notBook;
        return false;
    }
    QHash<QString, QString> relTargets;
    {
        QXmlStreamReader x(rels);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement() || x.name() != QLatin1String("Relationship")) continue;
            QString t = x.attributes().value(QLatin1String("Target")).toString();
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
                active_ = x.attributes().value(QLatin1String("activeTab")).toInt();
            } else if (x.name() == QLatin1String("sheet")) {
                QString rid;
                for (const auto& a : x.attributes())
                    if (a.name() == QLatin1String("id")) rid = a.value().toString();
                names_ << x.attributes().value(QLatin1String("name")).toString();
                targets_ << relTargets.value(rid);
            }
        }
        if (x.hasError() || names_.isEmpty()) {
            error_ = notBook;
            return false;
        }
        if (active_ < 0 || active_ >= names_.size()) active_ = 0;
    }
    QByteArray ss;
    if (readEntry(QStringLiteral("xl/sharedStrings.xml"), &ss)) {
        QXmlStreamReader x(ss);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                shared_ << readStringItem(x, QStringLiteral("si"));
        }
    }
    QByteArray st;
    if (readEntry(QStringLiteral("xl/styles.xml"), &st)) {
        QHash<int, QString> custom;
        QXmlStreamReader x(st);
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

XlsxSheet XlsxReader::sheet(int index) {
    XlsxSheet out;
    if (index < 0 || index >= names_.size()) {
        error_ = QStringLiteral("시트가 없습니다.");
        return out;
    }
    out.name = names_[index];
    QByteArray xml;
    if (!readEntry(targets_[index], &xml)) {
        error_ = QStringLiteral("%1 시트를 읽을 수 없습니다.").arg(out.name);
        return out;
    }
    QXmlStreamReader x(xml);
    int row = -1, col = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            row = ok ? r - 1 : row + 1;
            col = -1;
            continue;
        }
        if (x.name() != QLatin1String("c")) continue;
        const auto attrs = x.attributes();
        int r = row, c = col + 1;
        if (attrs.hasAttribute(QLatin1String("r")))
            cellRef(attrs.value(QLatin1String("r")).toString(), &r, &c);
        row = r;
        col = c;
        const QString t = attrs.value(QLatin1String("t")).toString();
        const int s = attrs.value(QLatin1String("s")).toInt();
        XlsxCell cell;
        cell.numberFormat =
            s >= 0 && s < int(styleFormats_.size()) ? styleFormats_[s] : QStringLiteral("General");
        QString v;
        bool hasV = false;
        QString inl;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("v")) {
                v = x.readElementText();
                hasV = true;
            } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                inl = readStringItem(x, QStringLiteral("is"));
                hasV = true;
            } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                break;
            }
        }
        if (!hasV) continue;
        if (t == QLatin1String("s")) {
            cell.type = XlsxCell::Type::Text;
            cell.value = shared_.value(v.toInt());
        } else if (t == QLatin1String("inlineStr")) {
            cell.type = XlsxCell::Type::Text;
            cell.value = inl;
        } else if (t == QLatin1String("str")) {
            cell.type = XlsxCell::Type::Text;
            cell.value = v;
        } else if (t == QLatin1String("b")) {
            cell.type = XlsxCell::Type::Boolean;
            cell.value = v.trimmed() == QLatin1String("1");
        } else if (t == QLatin1String("e")) {
            cell.type = XlsxCell::Type::Error;
            cell.value = v;
        } else {
            cell.type = XlsxCell::Type::Number;
            cell.value = v.toDouble();
        }
        if (r >= int(out.rows.size())) out.rows.resize(r + 1);
        auto& line = out.rows[r];
        if (c >= int(line.size())) line.resize(c + 1);
        line[c] = cell;
    }
    if (x.hasError()) error_ = QStringLiteral("%1 시트를 읽을 수 없습니다.").arg(out.name);
    return out;
}

}  // namespace sheet
