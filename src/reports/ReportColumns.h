#pragma once
// Short makers of the report designs' columns, rules and actions, shared by the report tables.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "reports/ReportForm.h"

namespace reports::columns {

using Cols = std::vector<ColumnSpec>;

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
inline ColumnSpec grouping(const char* name, const char* caption, QStringList fields) {
    return col(name, caption, -1, 120, ColumnSort::Text, std::move(fields));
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
