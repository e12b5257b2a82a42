#pragma once
// Cells of a written workbook checked by table: "B6" names row 6, column B; a text value wants a
// text cell, a number a number cell without a format, null an empty cell.

#include <gtest/gtest.h>

#include <QDir>
#include <QVariant>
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

inline void expectCells(const sheet::XlsxSheet& s, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        const auto [row, col] = at(QString::fromLatin1(c.ref));
        const sheet::XlsxCell& got = s.cell(row, col);
        SCOPED_TRACE(c.ref);
        if (c.value.isNull()) {
            EXPECT_EQ(got.type, sheet::XlsxCell::Type::Empty) << got.value.toString().toStdString();
        } else if (c.value.typeId() == QMetaType::QString) {
            EXPECT_EQ(got.type, sheet::XlsxCell::Type::Text);
            EXPECT_EQ(got.value.toString(), c.value.toString());
        } else {
            EXPECT_EQ(got.type, sheet::XlsxCell::Type::Number);
            EXPECT_DOUBLE_EQ(got.value.toDouble(), c.value.toDouble());
            EXPECT_EQ(got.numberFormat, "General");
        }
    }
}

// Nothing left in the folder, hidden temporary files included.
inline bool folderIsEmpty(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
}

}  // namespace workbooktest
