#pragma once
// The data and arrangement of a grid, apart from any widget: columns in bands, the records the
// window fills, the arrangement the user makes (column order, widths, hiding, sorting, grouping,
// filter row) and the summaries under the columns and in the group rows.
//
// Values are held by column (numbers as whole numbers or doubles, texts as numbers of the
// column's distinct strings), so a million rows cost a few vectors and nothing per cell. Filtering,
// sorting, grouping and the summaries are worked out once per change (endUpdate() or an arrangement
// change), never while painting.
//
// Columns are read-only unless the window gives them an editor; an edit through editCell() is
// checked against the column, marks its row as changed and recomputes only the summaries.

#include <QSet>
#include <QString>
#include <QVariant>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/CellEditor.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/NumberColumn.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/TextColumn.h"

namespace ui {

// A sum (and so an average) of values with at most three places is exact, not a double's sum.
enum class SummaryKind { Sum, Count, Average, Min, Max };

struct GridBand {
    QString name;  // the key in the layout file
    QString caption;
    bool visible = true;
    // The columns of fixed bands that lead the shown columns stay at the left edge while the
    // others scroll under them (the columns that tell the rows apart).
    bool fixed = false;
};

struct GridColumn {
    QString name;  // the component name; the key in the layout file
    QString caption;
    bool numeric = false;
    int band = -1;  // -1: in no band (hidden key and grouping columns)
    int width = 80;
    bool visible = true;
    // false: not offered in the column menu (the hidden key columns)
    bool customisable = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<NumberFormat> format;  // how numbers are shown
    CellEditor editor = CellEditor::None;
    int maxLength = 0;                // text cells: most characters; 0 for no limit
    std::vector<ListItem> listItems;  // list cells: the items, shown by caption
    int lookup = -1;                  // lookup cells: the lookup (GridData::addLookup)
};

struct SummaryItem {
    int column = -1;  // the column the value is shown under and computed over
    SummaryKind kind = SummaryKind::Sum;
    std::optional<NumberFormat> format;
    bool redWhenNegative = false;
    QString prefix;  // shown before the value
    QString suffix;  // shown after the value (" 건")
};

// Adds up the values of a summary as the grid does over its rows, for a window that sums rows the
// grid does not hold yet: empty values (NaN) are skipped, and the sum is exact in thousandths while
// every value has at most three places, else the doubles' sum in the order added.
class SummaryAccumulator {
  public:
    void add(double v);
    // The summary of what was added; a count is the rows', which the caller knows.
    double result(SummaryKind kind, int rows) const;

  private:
    double sum_ = 0, min_ = 0, max_ = 0;
    __int128 exactSum_ = 0;
    bool exact_ = true;
    int n_ = 0;
};

struct SortKey {
    int column = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    bool operator==(const SortKey&) const = default;
};

// A group row: a range of the shown rows sharing the values of the grouped columns down to its
// level.
struct GroupNode {
    int parent = -1;  // -1: top level
    int level = 0;
    int column = -1;  // the grouped column
    int indexInParent = 0;
    int first = 0;  // range in shownRows()
    int count = 0;
    QString valueText;          // the grouped column's displayed value
    QString key;                // the path of values from the top, for keeping the expanded state
    std::vector<int> children;  // group nodes of the next level; empty at the last level
    std::vector<double> summaries;  // one per group summary item
    bool expanded = false;
};

// The arrangement of a grid that a layout file keeps.
struct GridArrangement {
    std::vector<int> order;  // visual position -> column
    std::vector<int> widths;
    std::vector<bool> visible;
    std::vector<bool> bandVisible;
    std::vector<SortKey> sort;
    std::vector<int> groups;
    bool operator==(const GridArrangement&) const = default;
};

class GridData {
  public:
    GridData() = default;

    // Design: the bands and columns as the window builds them. Returns the new index.
    int addBand(const GridBand& band);
    int addColumn(const GridColumn& column);
    int columnCount() const { return int(columns_.size()); }
    int bandCount() const { return int(bands_.size()); }
    const GridColumn& column(int c) const { return columns_[c]; }
    GridColumn& column(int c) { return columns_[c]; }
    const GridBand& band(int b) const { return bands_[b]; }
    int columnByName(const QString& name) const;
    int bandByName(const QString& name) const;

    // Records. Between beginUpdate() and endUpdate() nothing is recomputed; endUpdate() recomputes
    // the shown rows, groups and summaries once. Outside a bracket each call recomputes.
    void beginUpdate();
    void endUpdate();
    int recordCount() const { return count_; }
    void setRecordCount(int n);
    int appendRecord();
    // Removes one record; the records after it move up by one.
    void removeRecord(int row);
    // Appends n empty records for the window to fill and returns the first; nothing is
    // recomputed until endAppend(). Without a sort, a filter or a grouping the shown rows only
    // grow at their end, and the views insert them where they stand rather than read everything
    // anew, so that the current row and the scroll position stay.
    int beginAppend(int n);
    void endAppend();

    // Rows still to come. A window that reads a long list a page at a time sets all three: the
    // views ask for the next page as the list is scrolled to its end, and the grid fetches every
    // remaining row before it sorts, filters or groups, so that these see all of them. A window
    // that exports or prints the grid calls completeRows() first. Unset: the records are all.
    std::function<bool()> hasMore;
    std::function<void()> fetchMore;
    std::function<void()> fetchAll;
    bool moreToCome() const { return hasMore && hasMore(); }
    // A list whose reading a failure cut short (the connection broke before its end): its rows
    // are not all, while its footer may sum them all. The window whose page could not be read
    // marks it; the views show the mark over the footer. Such a list is not sorted, grouped,
    // filtered, printed or exported until it is searched again (the grid commands refuse it
    // with cutShortText()). A list emptied (setRecordCount(0), as a new search does) is read
    // anew and loses the mark.
    void setCutShort(bool on);
    bool isCutShort() const { return cutShort_; }
    static QString cutShortText();
    // The mark the views show over the footer of a list cut short.
    QString cutShortMark() const;
    // Told when the mark comes or goes.
    std::function<void()> cutShortChanged;
    void completeRows() {
        if (fetchAll && moreToCome()) fetchAll();
    }
    // True when the arrangement (sort, filter, grouping) needs every row to be right.
    bool needsAllRows() const;
    void setValue(int row, int column, const QVariant& v);
    void setNumber(int row, int column, double v);
    void setText(int row, int column, const QString& v);
    QVariant value(int row, int column) const;
    double number(int row, int column) const { return store_[column].nums[row]; }
    // The first record whose number in column is value, or -1 (a row's key among the records).
    int findRecord(int column, double value) const;
    const QString& text(int row, int column) const { return store_[column].texts[row]; }
    // A text cell's number among its column's distinct texts, and the generation those numbers
    // belong to (TextColumn): equal numbers of one generation are equal texts.
    std::uint32_t textNumber(int row, int column) const { return store_[column].texts.number(row); }
    int textGeneration(int column) const { return store_[column].texts.generation(); }
    bool isNull(int row, int column) const;
    // The text the grid shows in a cell.
    QString displayText(int row, int column) const;

    // Arrangement.
    const std::vector<int>& visualOrder() const { return arrangement_.order; }
    void moveColumn(int fromVisual, int toVisual);
    void setColumnWidth(int column, int width);
    void setColumnVisible(int column, bool visible);
    void setBandVisible(int band, bool visible);
    bool isShown(int column) const;  // visible, in a visible band and not grouped
    // The shown columns that stay in place, in visual order: the leading ones of fixed bands,
    // up to the first shown column of a band that is not fixed.
    std::vector<int> frozenColumns() const;
    void setSort(const std::vector<SortKey>& keys);
    const std::vector<SortKey>& sort() const { return arrangement_.sort; }
    // Groups by the column as the next level; a grouped column is hidden while grouped.
    void groupBy(int column);
    void ungroup(int column);
    void clearGrouping();  // from the last level to the first; columns come back as they were
    const std::vector<int>& groups() const { return arrangement_.groups; }
    GridArrangement arrangement() const { return arrangement_; }
    void setArrangement(const GridArrangement& a);
    // The design arrangement (as the columns were added).
    GridArrangement designArrangement() const;

    // Filter row: a text per column; a row is shown when each filtered column's displayed text
    // contains its filter text, case ignored.
    void setFilter(int column, const QString& text);
    QString filter(int column) const;
    void clearFilter();

    // Summaries.
    void setFooterSummaries(const std::vector<SummaryItem>& items);
    void setGroupSummaries(const std::vector<SummaryItem>& items);
    // The columns whose group rows carry the group summaries; the group rows of any other grouped
    // column show none. Empty: every grouping carries them.
    void setGroupSummaryLinks(const std::vector<int>& columns);
    const std::vector<SummaryItem>& footerSummaries() const { return footerItems_; }
    const std::vector<SummaryItem>& groupSummaries() const { return groupItems_; }
    double footerValue(int item) const { return footer_[item]; }
    // A window that computes a summary itself sets it here from its afterSummary handler.
    void setFooterValue(int item, double v) { footer_[item] = v; }
    void setGroupSummaryValue(int node, int item, double v) { nodes_[node].summaries[item] = v; }
    QString footerText(int item) const;
    QString groupSummaryText(int node, int item) const;
    // Several summaries may share one column: they stack in its footer cell, one line each in the
    // order given, and stand side by side in its cell of a group row (GridSummaryCells.cpp).
    int footerLine(int item) const;  // the line of a footer item within its column's cell
    int footerLineCount() const;     // the most footer items one column holds (at least 1)
    // The text of a group row's cell: its items under the column, joined; empty without one.
    QString groupCellText(int node, int column) const;
    // How many of the items stand under the column.
    static int itemsUnder(const std::vector<SummaryItem>& items, int column);
    // Called after every recompute of the summaries.
    std::function<void(GridData&)> afterSummary;

    // Shown rows (filtered and sorted, in group order), and the group tree over them.
    const std::vector<int>& shownRows() const { return rows_; }
    const std::vector<GroupNode>& groupNodes() const { return nodes_; }
    const std::vector<int>& topGroups() const { return top_; }
    QString groupCaption(int node) const;
    void setExpanded(int node, bool expanded);
    void expandAll();
    void collapseAll();

    // Per-cell style: the window decides it, usually from a hidden number of the row.
    std::function<const CellStyle*(int row, int column)> cellStyle;

    // Told after every recompute, so that views reset.
    std::function<void()> changed;
    // Told around an endAppend() that only added shown rows at the end (in place of changed).
    std::function<void(int first, int count)> aboutToAppend;
    std::function<void()> appended;

    // Recomputes now (used after arrangement changes made outside an update bracket).
    void refresh();

    // Editing. The window's own setValue()/setNumber()/setText() load values and mark nothing;
    // the user's edits come through editCell() and chooseLookup().
    //
    // Adds a lookup and makes its code column a LookupCode and its name column a LookupName
    // editor (a window that wants only one of them sets the other back to CellEditor::None).
    int addLookup(const GridLookup& lookup);
    const GridLookup& lookup(int i) const { return lookups_[i]; }
    bool isEditable(int column) const { return columns_[column].editor != CellEditor::None; }
    // The text an editor starts from: numbers as shown but without thousands separators.
    QString editText(int row, int column) const;
    // Takes what the user typed (or, for a list cell, the item's value or caption) into the
    // cell as the column's editor reads it. A refusal carries a Korean message and leaves the row
    // as it was. A lookup cell sets the lookup's key, code and name columns together; blank text
    // empties all three.
    EditResult editCell(int row, int column, const QVariant& input);
    // Sets the row's lookup columns from a row of the pick list (a name chosen from the list,
    // which may repeat a name that typing could not tell apart).
    EditResult chooseLookup(int row, int lookup, int pickRow);
    // A row is changed when an edit gave one of its cells a different value; the window reads
    // the changed rows to save them and clears the flags once they are saved.
    bool isRowChanged(int row) const { return rowChanged_[row] != 0; }
    std::vector<int> changedRows() const;
    void clearRowChanged(int row) { setFlag(row, false); }
    void clearChangedRows();
    // A Check column that shows the changed-row flag: an edit of any other cell of a row ticks
    // it, and ticking or unticking it by hand sets or clears the flag (an unticked row is left
    // out of changedRows() with its edits). -1: none.
    void setFlagColumn(int column) { flagColumn_ = column; }
    int flagColumn() const { return flagColumn_; }
    // The look of a flagged row's cells where cellStyle gives none; null for the grid's own.
    const CellStyle* changedRowStyle = nullptr;
    // Told after an edit changed a row. The shown rows, their order and groups stay as they were
    // (an edited row does not jump away from under the cursor); the summaries are recomputed.
    std::function<void(int row)> edited;
    // Whether a grid shows the data and is told of each edit on its own (see editShown_).
    bool showsEdits() const { return bool(editShown_); }

  private:
    // The grid showing the data (GridView) measures and repaints an edited row through this,
    // after `edited`: a window that sets `edited` for its own rules cannot take away the
    // measuring that keeps a typed figure whole.
    friend class GridView;
    std::function<void(int row)> editShown_;
    void tellEdited(int row);
    bool cutShort_ = false;
    struct Store {
        NumberColumn nums;
        TextColumn texts;
    };
    void recompute();
    // Sets the number of records, new ones empty, recomputing nothing.
    void resizeStores(int n);
    void buildGroups(int parent, int level, int first, int count);
    void computeSummaries();
    double summarise(const SummaryItem& item, int first, int count) const;
    int compare(int a, int b, int column) const;
    QString formatSummary(const SummaryItem& item, double v) const;

    std::vector<GridBand> bands_;
    std::vector<GridColumn> columns_;
    std::vector<Store> store_;
    int count_ = 0;
    int updateDepth_ = 0;
    int appendFrom_ = -1;  // the first record of an append under way
    GridArrangement arrangement_;
    std::vector<bool> visibleBeforeGroup_;
    std::vector<QString> filters_;
    std::vector<SummaryItem> footerItems_, groupItems_;
    std::vector<int> groupLinks_;
    std::vector<double> footer_;
    std::vector<int> rows_;
    std::vector<GroupNode> nodes_;
    std::vector<int> top_;
    QSet<QString> expandedKeys_;

    // Editing (GridDataEdit.cpp). putValue() stores without recomputing anything.
    void putValue(int row, int column, const QVariant& v);
    bool holds(int row, int column, const QVariant& v) const;
    QString storedText(int row, int column) const;
    QString listCaption(int row, int column) const;
    EditResult setLookupRow(int row, const GridLookup& lookup, int pickRow);
    EditResult applyEdit(int row, const std::vector<std::pair<int, QVariant>>& values);
    EditResult editCheck(int row, int column, const QVariant& input);  // GridDataCheck.cpp
    EditResult editDate(int row, int column, const QVariant& input);   // GridDataDate.cpp
    void setFlag(int row, bool on);

    std::vector<GridLookup> lookups_;
    std::vector<char> rowChanged_;
    int flagColumn_ = -1;
};

}  // namespace ui
