#pragma once
// The item model of a grid: group rows as parents, records as their children (or at the top when
// nothing is grouped). It holds nothing of its own; every answer is read from the GridData.

#include <QAbstractItemModel>

#include "platform/ui/GridData.h"

namespace ui {

class GridModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    // The group node of an index, -1 for a record.
    static constexpr int GroupNodeRole = Qt::UserRole + 1;
    // The record number of an index, -1 for a group row.
    static constexpr int RecordRole = Qt::UserRole + 2;

    explicit GridModel(GridData* data, QObject* parent = nullptr);

    GridData* gridData() const { return data_; }
    // Re-reads everything (after the data recomputed).
    void reload();
    // Re-reads one record and the group rows above it (after an edit of the record).
    void recordEdited(int record);
    // Around records the data appended at the end of the shown rows (GridData::endAppend).
    void beginAppend(int first, int count);
    void endAppend();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    int groupNode(const QModelIndex& index) const;
    int record(const QModelIndex& index) const;
    QModelIndex indexOfGroup(int node) const;
    // The index of a record's cell; invalid when the record is not shown.
    QModelIndex indexOfRecord(int record, int column) const;

  private:
    GridData* data_;
};

}  // namespace ui
