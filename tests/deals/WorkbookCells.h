#pragma once
// Cells of a written workbook checked by table: "B6" names row 6, column B; a text value wants a
// text cell, a number a number cell shown as it is or as a whole amount ("#,##0"), null an empty
// cell. A text date "2011-01-03" is also met by a date cell of that day shown as yyyy-mm-dd.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QVariant>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/sheet/XlsxReader.h"

namespace workbooktest {

// "B6" -> (5, 1)
inline std::pair<int, int> at(const QString& ref) {
    return {ref.mid(1).toInt() - 1, ref.at(0).unicode() - 'A'};
}

struct Cell {
    const char* ref;
    QVariant value;  // QString: a text cell; double: a number; null: empty
};

inline const QVariant none;
inline QVariant n(double v) {
    return QVariant(v);
}
inline QVariant t(const char* v) {
    return QVariant(QString::fromUtf8(v));
}

// A date cell's serial number as "yyyy-MM-dd"; empty when it holds a time of day too.
inline QString serialDate(double serial) {
    if (serial != std::floor(serial)) return QString();
    return QDate(1899, 12, 30).addDays(qint64(serial)).toString(QStringLiteral("yyyy-MM-dd"));
}

// A cell as the user reads it: a date cell as its day "yyyy-MM-dd", any other by its value.
inline QString shownText(const sheet::XlsxCell& c) {
    if (c.type == sheet::XlsxCell::Type::Number && c.numberFormat == QStringLiteral("yyyy-mm-dd"))
        return serialDate(c.value.toDouble());
    return c.value.toString();
}

inline void expectCells(const sheet::XlsxSheet& s, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        const auto [row, col] = at(QString::fromLatin1(c.ref));
        const sheet::XlsxCell& got = s.cell(row, col);
        SCOPED_TRACE(c.ref);
        if (c.value.isNull()) {
            EXPECT_EQ(got.type, sheet::XlsxCell::Type::Empty) << got.value.toString().toStdString();
        } else if (c.value.typeId() == QMetaType::QString &&
                   got.type == sheet::XlsxCell::Type::Number &&
                   got.numberFormat == QStringLiteral("yyyy-mm-dd")) {
            EXPECT_EQ(serialDate(got.value.toDouble()), c.value.toString());
        } else if (c.value.typeId() == QMetaType::QString) {
            EXPECT_EQ(got.type, sheet::XlsxCell::Type::Text);
            EXPECT_EQ(got.value.toString(), c.value.toString());
        } else {
            EXPECT_EQ(got.type, sheet::XlsxCell::Type::Number);
            EXPECT_DOUBLE_EQ(got.value.toDouble(), c.value.toDouble());
            EXPECT_TRUE(got.numberFormat == QStringLiteral("General") ||
                        got.numberFormat == QStringLiteral("#,##0"))
                << got.numberFormat.toStdString();
        }
    }
}

// Nothing left in the folder, hidden temporary files included.
inline bool folderIsEmpty(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
}

}  // namespace workbooktest
