/*
 * Keeps rows as lists of values in field order, each value fitted to its field on the way in and
 * found again by row number and field name. The fields have to be set before rows are appended,
 * and append() throws until open() has run. Each change of the rows emits changed() unless
 * controls are disabled; enabling them again emits nothing by itself.
 */
#include "platform/db/MemTable.h"

#include "platform/db/DbError.h"

namespace db {

MemTable::MemTable(QObject* parent) : QObject(parent) {}

void MemTable::open() {
    rows_.clear();
    active_ = true;
    if (!disabled_) emit changed();
}

void MemTable::close() {
    rows_.clear();
    active_ = false;
    if (!disabled_) emit changed();
}

void MemTable::append(const QVariantList& values) {
    if (!active_)
        throw DbError(QStringLiteral("메모리 테이블이 열려 있지 않습니다: %1").arg(objectName()));
    QVariantList row;
    row.reserve(qsizetype(defs_.size()));
    for (size_t i = 0; i < defs_.size(); ++i) {
        // A short list is filled up with nulls and surplus values are dropped, so a row has one
        // cell per field.
        QVariant v = i < size_t(values.size()) ? values[qsizetype(i)] : QVariant();
        if (!v.isNull() && defs_[i].type == QMetaType::QString && defs_[i].size > 0)
            v = v.toString().left(defs_[i].size);
        else if (!v.isNull())
            v.convert(QMetaType(defs_[i].type));
        row << v;
    }
    rows_.push_back(std::move(row));
    if (!disabled_) emit changed();
}

int MemTable::fieldIndex(const QString& field) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].name.compare(field, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QVariant MemTable::value(int row, const QString& field) const {
    const int c = fieldIndex(field);
    if (c < 0 || row < 0 || row >= recordCount()) return {};
    return rows_[size_t(row)][c];
}

}  // namespace db
