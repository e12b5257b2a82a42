/*
 * Turns rows of variants into workbook files that import tests can read back. A test puts a
 * heading row and goods rows into one list and hands it to either writer, so both file formats can
 * be made from the same data. A value's position in its row is its column, and its variant type
 * decides the kind of cell. Nothing is shared between calls.
 */
#pragma once
// The deal fixture (two customers, two products, two books, an employee) and workbooks of the
// three import layouts made by the tests, as .xlsx and as .xls.

#include <QDate>
#include <QVariant>
#include <vector>

#include "deals/DealFixture.h"
#include "platform/sheet/CellSheet.h"
#include "support/XlsWriter.h"

namespace importtest {

// A sheet row: QString text, double number, QDate a date cell (.xlsx; text in .xls), null empty.
using SheetRow = std::vector<QVariant>;

// Rows and columns count from 0 and follow the list positions; rows may differ in length.
inline void writeXlsx(const QString& path, const std::vector<SheetRow>& rows) {
    sheet::writeSheet(path, QStringLiteral("Sheet1"), [&](sheet::Workbook& wb) {
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < int(rows[r].size()); ++c) {
                const QVariant& v = rows[r][c];
                // A null cell is simply not written, since the others carry their own position. In
                // Qt 6 a variant holding a null QString is not itself null, so the default memo of
                // a goods row takes the text branch.
                if (v.isNull()) continue;
                if (v.typeId() == QMetaType::QDate)
                    wb.date(r, c, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
                else if (v.typeId() == QMetaType::QString)
                    wb.text(r, c, v.toString());
                else
                    wb.number(r, c, v.toDouble());
            }
    });
}

// Cells are appended, not addressed, so a null value must still add an empty cell; skipping it
// would shift the rest of the row one column left.
inline void writeXls(const QString& path, const std::vector<SheetRow>& rows) {
    testsupport::XlsRows out;
    for (const SheetRow& row : rows) {
        std::vector<testsupport::XlsCell> line;
        for (const QVariant& v : row) {
            if (v.isNull())
                line.emplace_back();
            else if (v.typeId() == QMetaType::QDate)
                line.emplace_back(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
            else if (v.typeId() == QMetaType::QString)
                line.emplace_back(v.toString());
            else
                line.emplace_back(v.toDouble());
        }
        // The line is made anew for each row, so it can be moved out instead of copied.
        out.push_back(std::move(line));
    }
    testsupport::writeXls(path, out);
}

// A goods row of the 18-column layout.
inline SheetRow goods(const QVariant& group, const QVariant& date, const QString& kind,
                      const QVariant& cuCode, const QVariant& prCode, const QString& name,
                      const QVariant& su, const QVariant& dan, const QVariant& gum,
                      const QVariant& vat, const QVariant& sum,
                      const QString& tax = QStringLiteral("포함"),
                      const QString& memo = QString()) {
    // The order must match the heading row. Customer name, employee, specification and unit are
    // fixed, so a changed customer code keeps the same name beside it. Amount, tax and sum are
    // taken as given and not calculated, so a test can pass figures that disagree.
    return {group,
            date,
            kind,
            cuCode,
            QStringLiteral("가나상사"),
            QStringLiteral("D1"),
            QStringLiteral("김담당"),
            prCode,
            name,
            QStringLiteral("규격"),
            QStringLiteral("EA"),
            su,
            dan,
            gum,
            vat,
            sum,
            tax,
            memo};
}

inline SheetRow goodsHeading() {
    SheetRow h;
    // Eighteen titles, one for each value of a goods row; the quantity, for example, is the
    // twelfth in both.
    for (const char* c :
         {"그룹", "날짜", "구분", "거래처코드", "거래처명", "사원코드", "사원명", "품목코드",
          "품명", "규격", "단위", "수량", "단가", "금액", "세액", "합계액", "과세구분", "메모"})
        h.push_back(QString::fromUtf8(c));
    return h;
}

}  // namespace importtest
