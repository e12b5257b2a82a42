#pragma once
// The grid widget every list and report window shows: a group-by box, a banded column header with
// a filter row, the rows (group rows with their summaries under the columns, records below them),
// a row indicator and the footer with its summaries. It shows a GridData and keeps the arrangement
// the user makes (moving, resizing, hiding, sorting, grouping, filtering) in it.

#include <QTreeView>
#include <QWidget>

#include "platform/ui/CellStyle.h"
#include "platform/ui/GridData.h"

class QMenu;
class QLineEdit;
class QHBoxLayout;

namespace ui {

class GridModel;
class GridHeader;
class GridTree;
class GridFooter;
class GridIndicator;
class GroupByBox;

class GridView : public QWidget {
    Q_OBJECT
  public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    GridData& data() { return data_; }
    const GridData& data() const { return data_; }
    GridModel* model() const { return model_; }
    QTreeView* treeView() const;

    void setShowGroupByBox(bool on);
    void setShowFooter(bool on);
    void setShowFilterRow(bool on);
    void setShowIndicator(bool on);
    bool isFilterRowShown() const;
    // The look of the row indicator column (a restored layout gives it EditedGrid).
    void setIndicatorStyle(const CellStyle& style);
    const CellStyle& indicatorStyle() const { return indicatorStyle_; }
    // The menu offered on a right click in the rows.
    void setContextMenu(QMenu* menu) { contextMenu_ = menu; }

    // Takes the arrangement of the data into the header (after a layout restore or a design
    // change).
    void applyArrangement();
    void expandAll();
    void collapseAll();
    void groupBy(int column);
    void clearGrouping();
    // The record of the current row, -1 on a group row or with no row.
    int currentRecord() const;

  private:
    friend class GridHeader;
    friend class GridTree;
    friend class GridFooter;
    friend class GridIndicator;
    void reload();
    void showHeaderMenu(const QPoint& pos);
    void syncFromHeader();

    GridData data_;
    GridModel* model_;
    GridTree* tree_;
    GridHeader* header_;
    GridFooter* footer_;
    GridIndicator* indicator_;
    GroupByBox* groupBox_;
    QMenu* contextMenu_ = nullptr;
    CellStyle indicatorStyle_;
    bool applying_ = false;
};

}  // namespace ui
