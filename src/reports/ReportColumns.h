#pragma once
// Short makers of the report designs, their columns, rules and actions, shared by the report
// tables.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "reports/ReportForm.h"

namespace reports::columns {

using Cols = std::vector<ColumnSpec>;

// A design's title and layout file, about a card of the subject's kind.
inline ReportDesign titledDesign(const char* title, const char* layout,
                                 Subject subject = Subject::None) {
    ReportDesign d;
    d.title = QString::fromUtf8(title);
    d.layoutName = QString::fromLatin1(layout);
    d.subject = subject;
    return d;
}
// The day books (journals, amount totals, invoices): no row indicator, and the period ends on
// the working date the program started with.
inline ReportDesign dayBookDesign(const char* title, const char* layout) {
    ReportDesign d = titledDesign(title, layout);
    d.endAtWorkingDate = true;
    d.rowIndicator = false;
    return d;
}

inline ColumnSpec col(const char* name, const char* caption, int band, int width, ColumnSort sort,
                      QStringList fields, Derive derive = Derive::Copy) {
    return {QString::fromLatin1(name),
            QString::fromUtf8(caption),
            band,
            width,
            sort,
            std::move(fields),
            derive};
}
inline ColumnSpec text(const char* name, const char* caption, int band, int width,
                       const char* field) {
    return col(name, caption, band, width, ColumnSort::Text, {QString::fromLatin1(field)});
}
inline ColumnSpec key(const char* name, const char* field) {
    return col(name, "", -1, 60, ColumnSort::Key, {QString::fromLatin1(field)});
}
// A hidden grouping column: its fields joined by single blanks.
inline ColumnSpec grouping(const char* name, const char* caption, QStringList fields,
                           Derive derive = Derive::Copy) {
    return col(name, caption, -1, 120, ColumnSort::Text, std::move(fields), derive);
}
inline void append(Cols& to, Cols more) {
    for (ColumnSpec& c : more) to.push_back(std::move(c));
}

inline QStringList names(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) out << QStringLiteral("cxGrid1TV1") + QString::fromLatin1(n);
    return out;
}
inline ZeroNoRule zeroNo(const char* key, std::initializer_list<const char*> cells) {
    return {QStringLiteral("cxGrid1TV1") + QString::fromLatin1(key), names(cells)};
}
inline GroupAction groupAction(const char* action, const char* word, const char* column) {
    return {QString::fromLatin1(action), QString::fromUtf8(word), QString::fromLatin1(column)};
}

// The code and name of the customer and of the employee, and the product group's and the
// product's cells, under the names the layout files know. Their fields are the deal line's copies
// (prefix "ch_"), a header's ("cs_") or a joined table's (no prefix).
inline Cols customerCells(int band, int codeWidth, int nameWidth, const char* prefix = "ch_") {
    const QString p = QString::fromLatin1(prefix);
    return {col("cxGrid1TV1cucode", "코드", band, codeWidth, ColumnSort::Text, {p + "cucode"}),
            col("cxGrid1TV1cunick", "거래처명", band, nameWidth, ColumnSort::Text, {p + "cunick"})};
}
inline Cols employeeCells(int band, int codeWidth, int nameWidth, const char* prefix = "ch_") {
    const QString p = QString::fromLatin1(prefix);
    return {col("cxGrid1TV1dacode", "코드", band, codeWidth, ColumnSort::Text, {p + "dacode"}),
            col("cxGrid1TV1daname", "사원명", band, nameWidth, ColumnSort::Text, {p + "daname"})};
}
inline Cols groupCells(int band) {
    return {text("cxGrid1TV1pbcode", "코드", band, 50, "pb_code"),
            text("cxGrid1TV1pbname", "분류명", band, 100, "pb_name")};
}
// The product's code column is cxGrid1TV1prcode, or cxGrid1TV1code where codeName says so.
inline Cols productCells(int band, int unitWidth = 40, const char* prefix = "ch_",
                         const char* codeName = "cxGrid1TV1prcode") {
    const QString p = QString::fromLatin1(prefix);
    return {col(codeName, "코드", band, 50, ColumnSort::Text, {p + "pr_code"}),
            col("cxGrid1TV1pummyung", "품명", band, 120, ColumnSort::Text, {p + "pr_pummyung"}),
            col("cxGrid1TV1gukuk", "규격", band, 120, ColumnSort::Text, {p + "pr_gukuk"}),
            col("cxGrid1TV1danwi", "단위", band, unitWidth, ColumnSort::Text, {p + "pr_danwi"})};
}

// The year, month and day of a "yyyy-mm-dd" field, then the date itself, in the first band.
inline Cols dateParts(const char* field, const char* dateName, const char* dateCaption,
                      int dateWidth) {
    const QStringList f = {QString::fromLatin1(field)};
    return {col("cxGrid1TV1year", "년", 0, 40, ColumnSort::Text, f, Derive::Year),
            col("cxGrid1TV1month", "월", 0, 22, ColumnSort::Text, f, Derive::Month),
            col("cxGrid1TV1day", "일", 0, 22, ColumnSort::Text, f, Derive::Day),
            text(dateName, dateCaption, 0, dateWidth, field)};
}

// The product's present group, read once per 조회 and found by the line's product number.
inline ReportLookup productGroups() {
    return {
        QStringLiteral("select p.pr_no, pb.pb_no, pb.pb_code, pb.pb_name from product p left join "
                       "pr_bunryu pb on (p.pr_pb_no = pb.pb_no)"),
        QStringLiteral("ch_pr_no"),
        {QStringLiteral("pb_no"), QStringLiteral("pb_code"), QStringLiteral("pb_name")}};
}

}  // namespace reports::columns
