/*
 * Keeps a grid's records column by column and derives from them what is shown: rows_ lists record
 * numbers in shown order, and a group node is a range of rows_. Setters that affect rows, values
 * or summaries end in refresh(), which runs recompute() (filter, sort, group, sum) at once, or
 * leaves it to endUpdate() while a bracket is open. Records added at the end between beginAppend()
 * and endAppend() skip that rebuild while nothing is sorted, grouped or filtered. After the sums,
 * afterSummary runs first, then changed or appended.
 */
#include "platform/ui/GridData.h"

#include <algorithm>
#include <limits>

#include "platform/money/Decimal3.h"

namespace ui {

namespace {
// An empty number is stored as NaN, which is unequal even to itself, so it has to be tested with
// std::isnan and not with ==.
const double kNull = std::numeric_limits<double>::quiet_NaN();
// Stands between the values of a group key: without it the paths "a", "bc" and "ab", "c" would
// both give "abc" and open and close together.
const QChar kKeySep = QChar(0x1f);
}  // namespace

int GridData::addBand(const GridBand& band) {
    bands_.push_back(band);
    arrangement_.bandVisible.push_back(band.visible);
    return int(bands_.size()) - 1;
}

// The returned number identifies the column from then on. store_, widths, visible,
// visibleBeforeGroup_ and filters_ are indexed by it and must grow together here; only
// arrangement_.order is indexed by position on screen. The new store takes count_ cells at once,
// so a column may also be added after the records.
int GridData::addColumn(const GridColumn& column) {
    columns_.push_back(column);
    Store s;
    if (column.numeric)
        s.nums.resize(count_);
    else
        s.texts.resize(count_);
    store_.push_back(std::move(s));
    const int c = int(columns_.size()) - 1;
    arrangement_.order.push_back(c);
    arrangement_.widths.push_back(column.width);
    arrangement_.visible.push_back(column.visible);
    visibleBeforeGroup_.push_back(column.visible);
    filters_.emplace_back();
    return c;
}

int GridData::columnByName(const QString& name) const {
    for (int c = 0; c < columnCount(); ++c)
        if (columns_[c].name == name) return c;
    return -1;
}

int GridData::bandByName(const QString& name) const {
    for (int b = 0; b < bandCount(); ++b)
        if (bands_[b].name == name) return b;
    return -1;
}

void GridData::beginUpdate() {
    ++updateDepth_;
}

void GridData::endUpdate() {
    // Only the outermost endUpdate recomputes, and one without a beginUpdate does nothing, so the
    // depth cannot go below zero.
    if (updateDepth_ > 0 && --updateDepth_ == 0) recompute();
}

void GridData::refresh() {
    if (updateDepth_ == 0) recompute();
}

void GridData::resizeStores(int n) {
    count_ = std::max(0, n);
    for (int c = 0; c < columnCount(); ++c) {
        if (columns_[c].numeric)
            store_[c].nums.resize(count_);
        else
            store_[c].texts.resize(count_);
    }
    // Grows the room by at least a quarter: a capacity of 1000 asked for 1001 records becomes
    // 1250, so a list read in many small portions is not copied at every portion.
    if (size_t(count_) > rowChanged_.capacity())
        rowChanged_.reserve(
            std::max(size_t(count_), rowChanged_.capacity() + rowChanged_.capacity() / 4));
    rowChanged_.resize(count_, 0);
}

void GridData::setRecordCount(int n) {
    // An emptied list is no longer part of a longer one, so its mark goes before the rows do.
    if (n <= 0) setCutShort(false);
    resizeStores(n);
    refresh();
}

int GridData::appendRecord() {
    ++count_;
    for (int c = 0; c < columnCount(); ++c) {
        if (columns_[c].numeric)
            store_[c].nums.push_back();
        else
            store_[c].texts.push_back();
    }
    rowChanged_.push_back(0);
    refresh();
    return count_ - 1;
}

int GridData::beginAppend(int n) {
    const int first = count_;
    // Nested appends keep the start of the first: with 100 records, beginAppend(50) returns 100
    // and an inner beginAppend(20) returns 150, and the last endAppend adds rows 100 to 169.
    if (appendFrom_ < 0) appendFrom_ = first;
    ++updateDepth_;
    resizeStores(count_ + std::max(0, n));
    return first;
}

void GridData::endAppend() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0) return;  // an outer bracket recomputes everything
    const int first = appendFrom_;
    appendFrom_ = -1;
    // The short path needs rows_ to hold exactly the records before the append, in their own
    // order. A size other than first means that rows_ was already out of step, for example after a
    // record was removed inside the bracket, so everything is rebuilt.
    if (needsAllRows() || first < 0 || int(rows_.size()) != first) {
        recompute();
        return;
    }
    if (first == count_) return;
    // Called while rows_ still has its old size, so a listener can announce the new rows before
    // they exist; appended() follows once they and the sums are in place.
    if (aboutToAppend) aboutToAppend(first, count_ - first);
    // Room grows by a quarter, as the stores' does, not doubled.
    if (size_t(count_) > rows_.capacity())
        rows_.reserve(std::max(size_t(count_), rows_.capacity() + rows_.capacity() / 4));
    for (int r = first; r < count_; ++r) rows_.push_back(r);
    computeSummaries();
    if (appended)
        appended();
    else if (changed)
        changed();
}

bool GridData::needsAllRows() const {
    if (!arrangement_.sort.empty() || !arrangement_.groups.empty()) return true;
    for (const QString& f : filters_)
        if (!f.isEmpty()) return true;
    return false;
}

void GridData::removeRecord(int row) {
    if (row < 0 || row >= count_) return;
    for (int c = 0; c < columnCount(); ++c) {
        if (columns_[c].numeric)
            store_[c].nums.erase(row);
        else
            store_[c].texts.erase(row);
    }
    rowChanged_.erase(rowChanged_.begin() + row);
    // The records behind the removed one now have a number one lower, so record numbers in rows_
    // or kept by a caller are out of date. Inside a bracket rows_ stays so until endUpdate().
    --count_;
    refresh();
}

// Writes without a refresh: the caller has to call refresh() itself or have a bracket open, or the
// order, groups and sums stay those of the old value. In a numeric column a null, or a value that
// does not convert to a number, is stored as NaN.
void GridData::putValue(int row, int column, const QVariant& v) {
    if (columns_[column].numeric) {
        bool ok = false;
        const double d = v.isNull() ? kNull : v.toDouble(&ok);
        store_[column].nums.set(row, ok ? d : kNull);
    } else {
        store_[column].texts.set(row, v.toString());
    }
}

void GridData::setValue(int row, int column, const QVariant& v) {
    putValue(row, column, v);
    refresh();
}

void GridData::setNumber(int row, int column, double v) {
    if (columns_[column].numeric)
        store_[column].nums.set(row, v);
    else
        store_[column].texts.set(row, QString::number(v, 'g', 15));
    // Fifteen digits write 0.1 as "0.1", where seventeen would show the rounding of the double.
    refresh();
}

void GridData::setText(int row, int column, const QString& v) {
    if (columns_[column].numeric)
        setValue(row, column, v);
    else
        store_[column].texts.set(row, v);
    refresh();
}

QVariant GridData::value(int row, int column) const {
    if (columns_[column].numeric) {
        const double d = store_[column].nums[row];
        return std::isnan(d) ? QVariant() : QVariant(d);
    }
    return store_[column].texts[row];
}

bool GridData::isNull(int row, int column) const {
    return columns_[column].numeric ? std::isnan(store_[column].nums[row])
                                    : store_[column].texts[row].isNull();
}

QString GridData::displayText(int row, int column) const {
    const GridColumn& col = columns_[column];
    // The caption of a list item comes before the column's type and format. Filters and group
    // captions use this text, while compare() uses the stored value, so such a column sorts by its
    // values and not by its captions.
    if (!col.listItems.empty()) return listCaption(row, column);
    if (!col.numeric) return store_[column].texts[row];
    const double d = store_[column].nums[row];
    if (std::isnan(d)) return col.format ? col.format->emptyText : QString();
    return col.format ? col.format->format(d) : QString::number(d, 'g', 15);
}

void GridData::moveColumn(int fromVisual, int toVisual) {
    auto& o = arrangement_.order;
    if (fromVisual < 0 || fromVisual >= int(o.size()) || toVisual < 0 || toVisual >= int(o.size()))
        return;
    const int c = o[fromVisual];
    o.erase(o.begin() + fromVisual);
    // toVisual is the position after the move: with the order 0, 1, 2, 3, moving 0 to 2 first
    // leaves 1, 2, 3 and then gives 1, 2, 0, 3. The rows do not depend on the column order, so
    // there is no refresh.
    o.insert(o.begin() + toVisual, c);
}

void GridData::setColumnWidth(int column, int width) {
    arrangement_.widths[column] = width;
}

void GridData::setColumnVisible(int column, bool visible) {
    arrangement_.visible[column] = visible;
}

void GridData::setBandVisible(int band, bool visible) {
    arrangement_.bandVisible[band] = visible;
}

bool GridData::isShown(int column) const {
    if (!arrangement_.visible[column]) return false;
    const int b = columns_[column].band;
    if (b >= 0 && !arrangement_.bandVisible[b]) return false;
    return std::find(arrangement_.groups.begin(), arrangement_.groups.end(), column) ==
           arrangement_.groups.end();
}

std::vector<int> GridData::frozenColumns() const {
    std::vector<int> cols;
    for (int c : arrangement_.order) {
        if (!isShown(c)) continue;
        const int b = columns_[c].band;
        // The frozen part is an unbroken run from the left: the first shown column outside a fixed
        // band ends it, even if a column of a fixed band follows. Hidden columns are passed over
        // and do not end it.
        if (b < 0 || !bands_[b].fixed) break;
        cols.push_back(c);
    }
    return cols;
}

QString GridData::cutShortText() {
    return QStringLiteral(
        "연결이 끊어져 목록을 끝까지 읽지 못했습니다. 지금 보이는 행은 목록의 일부이고 합계는 "
        "목록 전체의 것입니다. 다시 조회한 뒤에 인쇄, 엑셀 저장, 정렬을 하십시오.");
}

void GridData::setCutShort(bool on) {
    if (cutShort_ == on) return;
    cutShort_ = on;
    // Told only on a real change, so setting the same state again costs the listener nothing.
    if (cutShortChanged) cutShortChanged();
}

QString GridData::cutShortMark() const {
    // %L1 writes the count with the digit grouping of the default locale.
    return QStringLiteral(
               "연결이 끊어져 목록을 끝까지 읽지 못했습니다. 보이는 %L1 건은 목록의 일부입니다. "
               "다시 조회하십시오.")
        .arg(count_);
}

void GridData::setSort(const std::vector<SortKey>& keys) {
    if (!keys.empty()) completeRows();
    arrangement_.sort = keys;
    refresh();
}

void GridData::groupBy(int column) {
    auto& g = arrangement_.groups;
    if (column < 0 || column >= columnCount() || std::find(g.begin(), g.end(), column) != g.end())
        return;
    completeRows();
    // The visibility is saved before the column is hidden, as ungroup() and clearGrouping() give
    // back what is saved here. The check above for a column already grouped protects it: a second
    // call would save the hidden state.
    visibleBeforeGroup_[column] = arrangement_.visible[column];
    arrangement_.visible[column] = false;
    g.push_back(column);
    refresh();
}

void GridData::ungroup(int column) {
    auto& g = arrangement_.groups;
    auto it = std::find(g.begin(), g.end(), column);
    if (it == g.end()) return;
    g.erase(it);
    arrangement_.visible[column] = visibleBeforeGroup_[column];
    refresh();
}

void GridData::clearGrouping() {
    auto& g = arrangement_.groups;
    while (!g.empty()) {
        const int c = g.back();
        g.pop_back();
        arrangement_.visible[c] = visibleBeforeGroup_[c];
    }
    refresh();
}

void GridData::setArrangement(const GridArrangement& a) {
    if (!a.sort.empty() || !a.groups.empty()) completeRows();
    // Taken over whole: the visibility and widths in it need an entry for each column and
    // bandVisible one for each band, as isShown() and the setters index them without a check.
    arrangement_ = a;
    // Ungrouping a column that a restored layout grouped gives it back its design visibility, so
    // that the hidden grouping columns stay hidden.
    for (int c : arrangement_.groups) visibleBeforeGroup_[c] = columns_[c].visible;
    refresh();
}

GridArrangement GridData::designArrangement() const {
    GridArrangement a;
    for (int c = 0; c < columnCount(); ++c) {
        a.order.push_back(c);
        a.widths.push_back(columns_[c].width);
        a.visible.push_back(columns_[c].visible);
    }
    for (const GridBand& b : bands_) a.bandVisible.push_back(b.visible);
    return a;
}

void GridData::setFilter(int column, const QString& text) {
    if (!text.isEmpty()) completeRows();
    filters_[column] = text;
    refresh();
}

QString GridData::filter(int column) const {
    return filters_[column];
}

void GridData::clearFilter() {
    for (QString& f : filters_) f.clear();
    refresh();
}

void GridData::setFooterSummaries(const std::vector<SummaryItem>& items) {
    footerItems_ = items;
    refresh();
}

void GridData::setGroupSummaries(const std::vector<SummaryItem>& items) {
    groupItems_ = items;
    refresh();
}

void GridData::setGroupSummaryLinks(const std::vector<int>& columns) {
    groupLinks_ = columns;
    refresh();
}

// NaN becomes an empty text before the column is looked up, which matters because summarise()
// gives NaN for an item whose column is out of range. An item's own format goes before that of its
// column, and a count without one is written with no decimals.
QString GridData::formatSummary(const SummaryItem& item, double v) const {
    if (std::isnan(v)) return QString();
    if (item.kind == SummaryKind::Count && !item.format)
        return item.prefix + NumberFormat::fixed(QString(), 0).format(v) + item.suffix;
    if (item.format) return item.prefix + item.format->format(v) + item.suffix;
    const GridColumn& col = columns_[item.column];
    return item.prefix + (col.format ? col.format->format(v) : QString::number(v, 'g', 15)) +
           item.suffix;
}

QString GridData::footerText(int item) const {
    return formatSummary(footerItems_[item], footer_[item]);
}

QString GridData::groupSummaryText(int node, int item) const {
    return formatSummary(groupItems_[item], nodes_[node].summaries[item]);
}

QString GridData::groupCaption(int node) const {
    const GroupNode& n = nodes_[node];
    return columns_[n.column].caption + QStringLiteral(" : ") + n.valueText;
}

// Nodes are thrown away at every recompute, so the open state is also kept by key, from which
// buildGroups() sets it again. No refresh is needed, as neither rows nor sums change.
void GridData::setExpanded(int node, bool expanded) {
    GroupNode& n = nodes_[node];
    n.expanded = expanded;
    if (expanded)
        expandedKeys_.insert(n.key);
    else
        expandedKeys_.remove(n.key);
}

void GridData::expandAll() {
    for (int i = 0; i < int(nodes_.size()); ++i) setExpanded(i, true);
}

void GridData::collapseAll() {
    for (GroupNode& n : nodes_) n.expanded = false;
    // Also forgets groups that have no node at present, such as those a filter hides; expandAll()
    // can open only the nodes there are.
    expandedKeys_.clear();
}

int GridData::compare(int a, int b, int column) const {
    if (columns_[column].numeric) {
        const double x = store_[column].nums[a], y = store_[column].nums[b];
        // Empty values come first, as an empty text does.
        if (std::isnan(x)) return std::isnan(y) ? 0 : -1;
        if (std::isnan(y)) return 1;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Texts compare character by character and with their case, so in a text column "10" comes
    // before "9".
    return store_[column].texts[a].compare(store_[column].texts[b]);
}

void GridData::recompute() {
    // Without this the next beginAppend() would keep the start of an append that was closed inside
    // an outer bracket, as it sets the start only when it is negative.
    appendFrom_ = -1;
    // Filter.
    std::vector<int> filtered;
    std::vector<int> filterCols;
    for (int c = 0; c < columnCount(); ++c)
        if (!filters_[c].isEmpty()) filterCols.push_back(c);
    rows_.clear();
    rows_.reserve(count_);
    for (int r = 0; r < count_; ++r) {
        bool ok = true;
        for (int c : filterCols) {
            // A row stays only if it passes the filter of each filtered column, and the filter is
            // looked for in the text as shown, not in the stored value.
            if (!displayText(r, c).contains(filters_[c], Qt::CaseInsensitive)) {
                ok = false;
                break;
            }
        }
        if (ok) rows_.push_back(r);
    }

    // Sort: grouped columns first (in the order of their sort key where they have one), then the
    // sort keys; equal rows keep the order the window filled them in.
    std::vector<SortKey> keys;
    // With column 2 grouped and a sort by 0 ascending, then 2 descending, the keys become 2
    // descending, 0 ascending. Grouped columns must lead, since buildGroups() finds a group as a
    // run of neighbouring rows with equal values.
    for (int g : arrangement_.groups) {
        Qt::SortOrder o = Qt::AscendingOrder;
        for (const SortKey& k : arrangement_.sort)
            if (k.column == g) o = k.order;
        keys.push_back({g, o});
    }
    for (const SortKey& k : arrangement_.sort)
        if (std::find(arrangement_.groups.begin(), arrangement_.groups.end(), k.column) ==
            arrangement_.groups.end())
            keys.push_back(k);
    if (!keys.empty()) {
        std::stable_sort(rows_.begin(), rows_.end(), [&](int a, int b) {
            for (const SortKey& k : keys) {
                const int r = compare(a, b, k.column);
                if (r != 0) return k.order == Qt::AscendingOrder ? r < 0 : r > 0;
            }
            return false;
        });
    }

    // Groups.
    nodes_.clear();
    top_.clear();
    if (!arrangement_.groups.empty()) buildGroups(-1, 0, 0, int(rows_.size()));

    computeSummaries();
    if (changed) changed();
}

// Splits rows_[first, first + count) into runs of equal values in the column of this level, then
// each run by the next level. A node's first and count are positions in rows_, not record numbers.
// The parent is stored before its children, so nodes_ reads from top to bottom.
void GridData::buildGroups(int parent, int level, int first, int count) {
    const int column = arrangement_.groups[level];
    const bool last = level + 1 == int(arrangement_.groups.size());
    int i = first;
    const int end = first + count;
    int index = 0;
    while (i < end) {
        int j = i + 1;
        while (j < end && compare(rows_[i], rows_[j], column) == 0) ++j;
        GroupNode n;
        n.parent = parent;
        n.level = level;
        n.column = column;
        n.indexInParent = index++;
        n.first = i;
        n.count = j - i;
        n.valueText = displayText(rows_[i], column);
        // The key is the whole path of values, so the same value under two parents opens and
        // closes separately.
        n.key = (parent >= 0 ? nodes_[parent].key + kKeySep : QString()) + n.valueText;
        n.expanded = expandedKeys_.contains(n.key);
        nodes_.push_back(n);
        // Nodes refer to each other by index: the recursion below adds to nodes_, which may move
        // its elements and would leave a reference dangling.
        const int id = int(nodes_.size()) - 1;
        if (parent >= 0)
            nodes_[parent].children.push_back(id);
        else
            top_.push_back(id);
        if (!last) buildGroups(id, level + 1, i, j - i);
        i = j;
    }
}

// Keeps two sums side by side: a plain double one, and one in whole thousandths that is given up
// at the first value it cannot hold exactly. Empty values are left out altogether, so n_ counts
// values and not rows.
void SummaryAccumulator::add(double v) {
    if (std::isnan(v)) return;
    sum_ += v;
    if (exact_) {
        const std::optional<money::Decimal3> d = money::Decimal3::exactly(v);
        if (d)
            exactSum_ += d->thousandths();
        else
            exact_ = false;
    }
    if (n_ == 0 || v < min_) min_ = v;
    if (n_ == 0 || v > max_) max_ = v;
    ++n_;
}

double SummaryAccumulator::result(SummaryKind kind, int rows) const {
    double sum = sum_;
    // The exact sum is used only within the range of Decimal3; beyond it the double sum stands.
    if (exact_ && exactSum_ >= -money::Decimal3::kMaxThousandths &&
        exactSum_ <= money::Decimal3::kMaxThousandths)
        sum = money::Decimal3::fromThousandths(qint64(exactSum_)).toDouble();
    switch (kind) {
        case SummaryKind::Sum:
            return sum;
        case SummaryKind::Average:
            // Divides by the values present: 10, empty and 20 average 15, while Count gives 3 for
            // the same rows.
            return n_ ? sum / n_ : kNull;
        case SummaryKind::Min:
            return n_ ? min_ : kNull;
        case SummaryKind::Max:
            return n_ ? max_ : kNull;
        case SummaryKind::Count:
            return rows;
    }
    return kNull;
}

double GridData::summarise(const SummaryItem& item, int first, int count) const {
    // Answered before the column is checked, as a count needs none; it includes rows whose value
    // is empty.
    if (item.kind == SummaryKind::Count) return count;
    if (item.column < 0 || item.column >= columnCount()) return kNull;
    const int c = item.column;
    // The sum in thousandths while every value has at most three places: exact where the double
    // sum drifts (0.1 ten times is not 1) or rounds (amounts near 2^53).
    SummaryAccumulator acc;
    const bool numeric = columns_[c].numeric;
    for (int i = first; i < first + count; ++i) {
        double v;
        if (numeric) {
            v = store_[c].nums[rows_[i]];
        } else {
            bool ok = false;
            // Texts are summed by what they read as: "12.5" counts as 12.5, while an empty text or
            // one with a thousands separator does not convert and is left out.
            v = store_[c].texts[rows_[i]].toDouble(&ok);
            if (!ok) v = kNull;
        }
        acc.add(v);
    }
    return acc.result(item.kind, count);
}

void GridData::computeSummaries() {
    footer_.assign(footerItems_.size(), kNull);
    for (size_t i = 0; i < footerItems_.size(); ++i)
        footer_[i] = summarise(footerItems_[i], 0, int(rows_.size()));
    for (GroupNode& n : nodes_) {
        n.summaries.assign(groupItems_.size(), kNull);
        // No links means that every group gets its sums. Otherwise groups by a column not in the
        // list keep NaN, which formatSummary() shows as nothing.
        if (!groupLinks_.empty() &&
            std::find(groupLinks_.begin(), groupLinks_.end(), n.column) == groupLinks_.end())
            continue;
        for (size_t i = 0; i < groupItems_.size(); ++i)
            n.summaries[i] = summarise(groupItems_[i], n.first, n.count);
    }
    // Runs when footer and groups are filled but before changed() or appended(), so what it
    // adjusts is in place when the view is told. A setter called from it that refreshes would
    // start a recompute inside this one.
    if (afterSummary) afterSummary(*this);
}

// Gives the first match in record order. A NaN finds nothing, as it equals no value.
int GridData::findRecord(int column, double value) const {
    for (int i = 0; i < recordCount(); ++i)
        if (number(i, column) == value) return i;
    return -1;
}

}  // namespace ui
