#pragma once
// The grid widget every list and report window shows: a group-by box, a banded column header with
// a filter row, the rows (group rows with their summaries under the columns, records below them),
// a row indicator and the footer with its summaries. It shows a GridData and keeps the arrangement
// the user makes (moving, resizing, hiding, sorting, grouping, filtering) in it.
//
// A grid with editable columns (GridColumn::editor) is typed into as a spreadsheet: the current
// cell is marked, typing starts editing it, Enter and Tab commit and move on, Escape takes the
// edit back; what a column cannot take is refused with a message and the cell keeps its value.
//
// The leading columns of fixed bands (GridBand::fixed) stay at the left edge: a second tree over
// the same model, sharing the selection and the vertical scrolling, shows them over the rows'
// left part while the other columns scroll under it. Edits of those columns open in it.

#include <QFont>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QTreeView>
#include <QWidget>

#include "platform/ui/CellStyle.h"
#include "platform/ui/ColumnExtremes.h"
#include "platform/ui/GridData.h"

class QMenu;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class QHeaderView;

namespace ui {

class GridModel;
class GridHeader;
class GridTree;
class GridFooter;
class GridIndicator;
class GroupByBox;
class GridDelegate;

class GridView : public QWidget {
    Q_OBJECT
  public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    GridData& data() { return data_; }
    const GridData& data() const { return data_; }
    GridModel* model() const { return model_; }
    QTreeView* treeView() const;
    // Makes the record the current, selected and visible row, opening no group: a record inside
    // a closed group is found all the same. Nothing happens for a record not shown.
    void focusRecord(int record);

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
    // A list cut short (GridData::cutShort) is not arranged: the clerk is told, true returned.
    bool refusedAsCutShort();
    // The mark over the footer of a list cut short; hidden while the list is whole.
    QLabel* cutShortMark() const { return cutMark_; }
    void groupBy(int column);
    void clearGrouping();
    // The record of the current row, -1 on a group row or with no row.
    int currentRecord() const;
    // Commits the cell being edited, if one is. A window calls it before it reads the rows back
    // (a toolbar button takes no focus from the editor). False when the value was refused; the
    // user has been told and the cell keeps its old value.
    bool commitEdit();

    // A text the grid writes outside its cells (a footer summary), as it lays it out, in the
    // grid's coordinates: its column's cell, the rectangle it is written in (the part of the cell
    // in sight; empty when it is not written) and its font. A check that no figure is cut
    // measures each against the rectangle it is written in.
    struct ShownText {
        QString text;
        QRect cell;
        QRect written;
        QFont font;
        int column = -1;
    };
    std::vector<ShownText> footerTexts() const;
    // The width the grid needs to show the columns up to and including `column` whole, scrolled
    // to its left edge, with room for a vertical scroll bar.
    int widthShowing(int column) const;

  private:
    friend class GridHeader;
    friend class GridTree;
    friend class GridFooter;
    friend class GridIndicator;
    friend class GridDelegate;
    friend class GroupByBox;
    void reload();
    void updateCutMark();
    // Widens the columns whose figures or codes (a column named for codes) would be cut: in
    // every shown row (from 0), or once the shown rows were taken in, in the records appended
    // from `from` on, or in the one record edited; in the group rows and the footer.
    void keepTextsWhole(int from, int edited = -1);
    void showHeaderMenu(QHeaderView* header, const QPoint& pos);
    void syncFromHeader();
    // Shows the leading fixed columns in the frozen tree (made the first time there are any)
    // with the main header's order and widths, or hides it when there are none.
    void updateFrozen();
    void placeFrozen();
    void configureTree(QTreeView* t) const;
    bool isFrozen(int column) const;
    // Whether a widget (an open editor) lies in the frozen columns' tree.
    bool inFrozenTree(const QWidget* w) const;
    // The tree that shows (and edits) a column's cells.
    GridTree* treeFor(int column) const;
    int frozenWidth() const;

    // How an edit ends: committed in place (the focus went elsewhere), committed and moved on,
    // or taken back.
    enum class EditEnd { Stay, Down, Next, Previous, Revert };
    bool endEdit(QWidget* editor, EditEnd how);
    // An editor closing or gone with the rows it edited commits nothing when it loses the focus.
    static void markEditEnded(QWidget* editor);
    // Repaints and measures a record an edit changed, whatever the window does on each edit.
    void showEdited(int record);
    void moveDown();
    void moveAcross(bool forward);
    QModelIndex nextRecord(const QModelIndex& from, bool down) const;
    std::vector<int> editableColumnsInVisualOrder() const;
    void updateEditMode();

    GridData data_;
    GridModel* model_;
    GridTree* tree_;
    GridHeader* header_;
    GridFooter* footer_;
    GridIndicator* indicator_;
    GroupByBox* groupBox_;
    QLabel* cutMark_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    CellStyle indicatorStyle_;
    bool applying_ = false;
    bool fetching_ = false;         // a page is being read
    int appendedFrom_ = 0;          // the first record of the page being appended
    ColumnExtremes extremes_;       // the cells with the widest texts that must be whole
    std::vector<QFont> cellFonts_;  // the fonts cell styles give, numbered from 1 for extremes_
    GridDelegate* delegate_;
    GridTree* frozen_ = nullptr;  // the fixed columns, over the left part of tree_
    GridHeader* frozenHeader_ = nullptr;
    GridDelegate* frozenDelegate_ = nullptr;
    std::vector<int> frozenColumns_;
    QPointer<QWidget> editor_;  // the open editor
    bool editable_ = false;
    // A run of Tabs along a row: the cell it reached and the column where it began.
    QPersistentModelIndex tabAt_;
    int tabStart_ = -1;
};

}  // namespace ui
