#include "platform/sheet/CellSheet.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/os/OpenFile.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/text/Particle.h"

namespace sheet {

namespace {

[[noreturn]] void fail(const QString& path, const QString& why) {
    throw std::runtime_error(QStringLiteral("엑셀 파일 %1 저장할 수 없습니다.\n%2")
                                 .arg(text::withParticle(path, text::Particle::Object), why)
                                 .toStdString());
}

}  // namespace

void writeWorkbook(const QString& path, const std::function<void(lxw_workbook*)>& fill,
                   bool rowsInOrder) {
    const QFileInfo target(path);
    QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                       QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(false);
    if (!tmp.open()) fail(path, tmp.errorString());
    const QString tmpPath = tmp.fileName();
    tmp.close();
    auto removeTmp = [&] { QFile::remove(tmpPath); };

    // Rows written in order can stream to the file: no table of shared strings to build.
    lxw_workbook_options options{};
    options.constant_memory = rowsInOrder ? LXW_TRUE : LXW_FALSE;
    const QByteArray tmpDir = QFile::encodeName(target.absolutePath());
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(tmpPath).constData(), &options);
    if (!wb) {
        removeTmp();
        fail(path, QStringLiteral("통합 문서를 만들 수 없습니다."));
    }
    try {
        fill(wb);
    } catch (...) {
        workbook_close(wb);
        removeTmp();
        throw;
    }
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        removeTmp();
        fail(path, QString::fromUtf8(lxw_strerror(err)));
    }
    // The temporary file was made private; the workbook is an ordinary file of the user.
    QFile::setPermissions(tmpPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(tmpPath).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), ec);
    if (ec) {
        removeTmp();
        fail(path, QString::fromLocal8Bit(ec.message().c_str()));
    }
}

void writeCells(const QString& path, const QString& sheetName, const std::vector<CellRow>& rows) {
    if (int(rows.size()) > sheet::kMaxRows)
        fail(path, QStringLiteral("행이 너무 많습니다 (%1행).").arg(rows.size()));
    writeSheet(path, sheetName, [&](Workbook& w) {
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const QVariant& v = rows[r][c];
                if (v.isNull()) continue;
                switch (v.typeId()) {
                    case QMetaType::Double:
                    case QMetaType::Float:
                    case QMetaType::Int:
                    case QMetaType::LongLong:
                    case QMetaType::UInt:
                    case QMetaType::ULongLong:
                        w.number(int(r), int(c), v.toDouble());
                        break;
                    default:
                        w.text(int(r), int(c), v.toString());
                }
            }
        }
    });
}

QString handToUser(const QString& title, const std::vector<CellRow>& rows) {
    const QString folder = QDir::tempPath() + QStringLiteral("/quorvan-sheets");
    QDir().mkpath(folder);
    // The name is taken by creating the file, not by looking for it: two programs (or two
    // windows) handing out a sheet of one title at once would otherwise both pick the same free
    // name and one would open the other's workbook. The writer then replaces the empty file.
    QString path = folder + u'/' + title + QStringLiteral(".xlsx");
    for (int n = 2;; ++n) {
        QFile reserve(path);
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
        if (!QFileInfo::exists(path) || n > 10000) break;  // unwritable folder: the writer says so
        path = folder + u'/' + title + QStringLiteral(" (%1).xlsx").arg(n);
    }
    QString sheetName = title.left(31);
    for (const QChar bad : {u'/', u'\\', u'?', u'*', u'[', u']', u':'})
        sheetName.replace(bad, u' ');
    try {
        writeCells(path, sheetName, rows);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    os::openFile(path);
    return path;
}

Workbook::Workbook(const QString& path, lxw_workbook* wb, const QString& sheetName)
    : path_(path), wb_(wb) {
    ws_ = workbook_add_worksheet(wb, sheetName.toUtf8().constData());
    if (!ws_) fail(path_, QStringLiteral("시트를 만들 수 없습니다."));
}

void Workbook::check(int error) const {
    if (error == LXW_NO_ERROR) return;
    // A long period of rows can outgrow a sheet; the user shortens the period.
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        fail(path_, QStringLiteral("엑셀 시트 하나에 담을 수 있는 1,048,576행을 넘습니다. 기간을 "
                                   "줄여 다시 내보내십시오."));
    fail(path_, QString::fromUtf8(lxw_strerror(lxw_error(error))));
}

int textWidth(const QString& s) {
    int w = 0;
    for (const QChar c : s) w += c.unicode() >= 0x1100 ? 2 : 1;
    return w;
}

// Counted as its UTF-16 units would be: a character of three bytes from U+1100 on takes two, one
// of four bytes (two UTF-16 units, both wide) four.
int textWidthUtf8(const char* s, int bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    int w = 0;
    for (int i = 0; i < bytes;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            w += 1;
            i += 1;
        } else if (b < 0xE0) {
            w += 1;  // U+0080 to U+07FF
            i += 2;
        } else if (b < 0xF0) {
            // E0 covers U+0800 to U+0FFF; E1 80..83 U+1000 to U+10FF.
            const bool wide = b > 0xE1 || (b == 0xE1 && i + 1 < bytes && p[i + 1] >= 0x84);
            w += wide ? 2 : 1;
            i += 3;
        } else {
            w += 4;
            i += 4;
        }
    }
    return w;
}

namespace {

// The length of "%.15g" of v; integral amounts, nearly every number of a sheet, without printf.
int numberWidth(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        long long n = static_cast<long long>(std::fabs(v));
        int digits = 1;
        while (n >= 10) {
            n /= 10;
            ++digits;
        }
        return digits + (std::signbit(v) ? 1 : 0);
    }
    char buffer[32];
    return std::snprintf(buffer, sizeof buffer, "%.15g", v);
}

}  // namespace

void Workbook::widen(int col, int chars) {
    if (col >= int(widths_.size())) widths_.resize(size_t(col) + 1, 0);
    int& w = widths_[size_t(col)];
    w = std::max(w, chars);
}

void Workbook::fitColumns() {
    // Room for the cell's padding; a very long text (a memo) stops at a width one can still
    // scroll past.
    const int columns = int(std::max(widths_.size(), textColumns_.size()));
    for (int col = 0; col < columns; ++col) {
        const int chars = col < int(widths_.size()) ? widths_[size_t(col)] : 0;
        const bool text = col < int(textColumns_.size()) && textColumns_[size_t(col)];
        if (chars > 0 || text)
            check(worksheet_set_column(ws_, lxw_col_t(col), lxw_col_t(col),
                                       chars > 0 ? std::clamp(chars + 2, 6, 60) : LXW_DEF_COL_WIDTH,
                                       text ? text_ : nullptr));
    }
}

void Workbook::textColumn(int col) {
    if (!text_) {
        text_ = workbook_add_format(wb_);
        format_set_num_format(text_, "@");
    }
    if (col >= int(textColumns_.size())) textColumns_.resize(size_t(col) + 1, false);
    textColumns_[size_t(col)] = true;
}

void Workbook::text(int row, int col, const QString& v) {
    if (v.isEmpty()) return;
    check(worksheet_write_string(ws_, lxw_row_t(row), lxw_col_t(col), v.toUtf8().constData(),
                                 nullptr));
    widen(col, textWidth(v));
}

void Workbook::textUtf8(int row, int col, const char* utf8, int bytes) {
    if (bytes <= 0) return;
    check(worksheet_write_string(ws_, lxw_row_t(row), lxw_col_t(col), utf8, nullptr));
    widen(col, textWidthUtf8(utf8, bytes));
}

void Workbook::number(int row, int col, double v) {
    check(worksheet_write_number(ws_, lxw_row_t(row), lxw_col_t(col), v, nullptr));
    // The width of the number as QString::number(v, 'g', 15) writes it, without making a text
    // per cell: a year of lines has half a million numbers.
    widen(col, numberWidth(v));
}

lxw_format* Workbook::placesFormat(int decimals) {
    lxw_format*& f = places_[size_t(decimals)];
    if (!f) {
        f = workbook_add_format(wb_);
        const QByteArray code =
            "#,##0" + (decimals > 0 ? "." + QByteArray(decimals, '0') : QByteArray());
        format_set_num_format(f, code.constData());
    }
    return f;
}

namespace {

// The width of a figure written with thousands separators and `decimals` places, in digits.
int separatedWidth(double magnitude, bool negative, int decimals) {
    const QString whole = QString::number(std::trunc(magnitude), 'f', 0);
    return int(whole.size() + (whole.size() - 1) / 3 + (negative ? 1 : 0) +
               (decimals > 0 ? decimals + 1 : 0));
}

// The decimals a figure has, up to three: a 4,500.5 stored as a double is no 4,500.50000001.
int decimalsOf(double v) {
    double scaled = std::abs(v);
    for (int d = 0; d < 3; ++d, scaled *= 10)
        if (std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, scaled)) return d;
    return 3;
}

}  // namespace

void Workbook::money(int row, int col, double v) {
    check(worksheet_write_number(ws_, lxw_row_t(row), lxw_col_t(col), v, placesFormat(0)));
    widen(col, separatedWidth(std::abs(std::round(v)), v < 0, 0));
}

void Workbook::figure(int row, int col, double v) {
    if (!std::isfinite(v)) {
        number(row, col, v);
        return;
    }
    const int decimals = decimalsOf(v);
    check(worksheet_write_number(ws_, lxw_row_t(row), lxw_col_t(col), v, placesFormat(decimals)));
    widen(col, separatedWidth(std::abs(v), v < 0, decimals));
}

void Workbook::date(int row, int col, const QString& v) {
    const QDate d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) {
        text(row, col, v);
        return;
    }
    if (!date_) {
        date_ = workbook_add_format(wb_);
        format_set_num_format(date_, "yyyy-mm-dd");
    }
    lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
    check(worksheet_write_datetime(ws_, lxw_row_t(row), lxw_col_t(col), &dt, date_));
    widen(col, 10);
}

void Workbook::title(int row, int col, const QString& v) {
    if (!title_) {
        title_ = workbook_add_format(wb_);
        format_set_bold(title_);
        format_set_font_size(title_, 14);
    }
    check(worksheet_write_string(ws_, lxw_row_t(row), lxw_col_t(col), v.toUtf8().constData(),
                                 title_));
}

void Workbook::note(int row, int col, const QString& v) {
    if (v.isEmpty()) return;
    check(worksheet_write_string(ws_, lxw_row_t(row), lxw_col_t(col), v.toUtf8().constData(),
                                 nullptr));
}

void writeSheet(const QString& path, const QString& sheetName,
                const std::function<void(Workbook&)>& fill, bool rowsInOrder) {
    writeWorkbook(
        path,
        [&](lxw_workbook* wb) {
            Workbook w(path, wb, sheetName);
            fill(w);
            w.fitColumns();
        },
        rowsInOrder);
}

}  // namespace sheet
