/*
 * Shows the rows of a GridData as a tree of group rows and records, framed by a group-by box, a
 * header with bands and filters, a row indicator and a footer of summaries. The data keeps the
 * arrangement: actions on the headers, their menu or the group box change it there, and
 * applyArrangement() then carries it back to the widgets. Changes of the rows arrive through
 * callbacks set in the constructor, which lead to reload() or to an append. Frozen columns are
 * shown by a second GridTree laid over the left of the main one, sharing its model and selection.
 * While applying_ is set, header signals come from the code itself and are not written back to the
 * data.
 */
#include "platform/ui/GridView.h"

#include <QAction>
#include <QColor>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "platform/ui/FigureFit.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace ui {

// The column header: band captions on top, column captions in the middle and the filter row at
// the bottom, all in one header so that they scroll and resize together with the columns.
class GridHeader : public QHeaderView {
  public:
    GridHeader(GridView* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), grid_(grid) {
        setSectionsMovable(true);
        setSectionsClickable(true);
        setHighlightSections(false);
        setStretchLastSection(false);
        setContextMenuPolicy(Qt::CustomContextMenu);
        // The base class's hint is asked by name, since the override below adds the band and
        // filter strips and is itself built from this height. All three strips use this one
        // figure.
        captionHeight_ = QHeaderView::sizeHint().height();
        if (captionHeight_ <= 0) captionHeight_ = fontMetrics().height() + 8;
        // The filter editors are child widgets, not sections, so the base class does not lay them
        // out when columns change; these signals do it.
        connect(this, &QHeaderView::sectionResized, this, [this] { placeFilters(); });
        connect(this, &QHeaderView::sectionMoved, this, [this] { placeFilters(); });
        connect(this, &QHeaderView::geometriesChanged, this, [this] { placeFilters(); });
    }

    // A strip that is not shown has height 0, so the offsets elsewhere can add it without asking.
    // With a caption height of 24, bands and the filter row, the captions start at 24, the filters
    // at 48, and the header is 72 high.
    int bandHeight() const { return grid_->data().bandCount() > 0 ? captionHeight_ : 0; }
    int filterHeight() const { return showFilter_ ? captionHeight_ : 0; }

    QSize sizeHint() const override {
        QSize s = QHeaderView::sizeHint();
        s.setHeight(bandHeight() + captionHeight_ + filterHeight());
        return s;
    }

    void setShowFilter(bool on) {
        showFilter_ = on;
        rebuildFilters();
        updateGeometry();
        // The tree takes the header's height from its size hint when it updates its geometry; the
        // new layout makes it do so at once, and the rows move up or down accordingly.
        if (auto* tv = qobject_cast<QTreeView*>(parentWidget())) tv->doItemsLayout();
    }
    bool showFilter() const { return showFilter_; }

    // Makes one editor per column, hidden ones included, so that an index into filters_ is the
    // logical column. Called again after each change of arrangement, it replaces the editors and
    // takes their texts back from the data.
    void rebuildFilters() {
        qDeleteAll(filters_);
        filters_.clear();
        if (!showFilter_) return;
        GridData& d = grid_->data();
        for (int c = 0; c < d.columnCount(); ++c) {
            auto* e = new QLineEdit(viewport());
            e->setObjectName(QStringLiteral("filter_") + d.column(c).name);
            e->setFrame(false);
            // The text goes in before the signal is connected; otherwise putting back a stored
            // filter would call setFilter() as if the user had typed it.
            e->setText(d.filter(c));
            connect(e, &QLineEdit::textChanged, this,
                    [this, c](const QString& t) { grid_->data().setFilter(c, t); });
            filters_.push_back(e);
        }
        placeFilters();
    }

    // Lays each editor inside its section in the lowest strip, one pixel in from every side: a
    // section at 100 that is 80 wide gets an editor at 101 that is 78 wide. Editors of hidden
    // sections are hidden, as they would otherwise stay where they last stood.
    void placeFilters() {
        for (int c = 0; c < int(filters_.size()); ++c) {
            QLineEdit* e = filters_[c];
            if (isSectionHidden(c)) {
                e->hide();
                continue;
            }
            e->setGeometry(sectionViewportPosition(c) + 1, bandHeight() + captionHeight_ + 1,
                           sectionSize(c) - 2, captionHeight_ - 2);
            e->show();
        }
        viewport()->update();
    }

  protected:
    // The base class is handed only the middle strip as the section's rectangle, so captions and
    // sort marks keep clear of the bands above and the filter editors below.
    void paintSection(QPainter* p, const QRect& rect, int logical) const override {
        QHeaderView::paintSection(
            p, QRect(rect.x(), rect.y() + bandHeight(), rect.width(), captionHeight_), logical);
    }

    // Draws the bands over what the base class painted, walking the columns in visual order and
    // joining runs. Shown columns with bands 0, 0, 1, 0 give three captions, the last one
    // repeating band 0, because a run ends where the band changes.
    void paintEvent(QPaintEvent* e) override {
        QHeaderView::paintEvent(e);
        if (bandHeight() == 0) return;
        QPainter p(viewport());
        GridData& d = grid_->data();
        // Consecutive shown columns of the same band share one band caption.
        int v = 0;
        const int n = count();
        while (v < n) {
            const int logical = logicalIndex(v);
            if (isSectionHidden(logical)) {
                ++v;
                continue;
            }
            const int band = d.column(logical).band;
            int x = sectionViewportPosition(logical), w = 0;
            int u = v;
            // The run starts at a shown column of this very band, so the loop takes in at least
            // that one and the outer loop moves on. Hidden columns inside a run are passed over
            // without ending it.
            while (u < n) {
                const int l = logicalIndex(u);
                if (isSectionHidden(l)) {
                    ++u;
                    continue;
                }
                if (d.column(l).band != band) break;
                w += sectionSize(l);
                ++u;
            }
            // A band partly scrolled under the frozen columns shows its caption over the part
            // still in sight.
            const int edge = this == grid_->header_ ? grid_->frozenWidth() : 0;
            // With 100 pixels frozen, a band at 60 that is 120 wide is drawn at 100 with width 80,
            // so its caption is centred in the part still seen.
            if (x < edge && x + w > edge) {
                w -= edge - x;
                x = edge;
            }
            QStyleOptionHeader opt;
            initStyleOption(&opt);
            opt.rect = QRect(x, 0, w, bandHeight());
            opt.section = 0;
            // Columns without a band carry a negative number; they get an empty header cell, which
            // fills the strip above them.
            opt.text = band >= 0 ? d.band(band).caption : QString();
            opt.textAlignment = Qt::AlignCenter;
            opt.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &opt, &p, this);
            v = u;
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        // The band strip neither sorts nor moves columns.
        if (e->position().y() < bandHeight()) return;
        QHeaderView::mousePressEvent(e);
    }

  private:
    GridView* grid_;
    int captionHeight_ = 24;
    bool showFilter_ = false;
    // Indexed by logical column, not by position on screen; empty while the filter row is off.
    std::vector<QLineEdit*> filters_;
};

// The rows: group rows draw their caption across the row, left of their summaries.
class GridTree : public QTreeView {
  public:
    explicit GridTree(GridView* grid, QWidget* parent) : QTreeView(parent), grid_(grid) {}

  protected:
    void drawRow(QPainter* p, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
        QTreeView::drawRow(p, option, index);
        const int node = index.data(GridModel::GroupNodeRole).toInt();
        // A negative node marks a row that is not a group; the base class has already drawn it
        // whole.
        if (node < 0) return;
        GridData& d = grid_->data();
        const GroupNode& n = d.groupNodes()[node];
        // The caption belongs at the first column in sight in visual order, which need not be
        // logical column 0 once columns have been moved or hidden. If no column is shown, the
        // search ends at count() and the caption starts from 0.
        int firstVisual = 0;
        while (firstVisual < header()->count() &&
               header()->isSectionHidden(header()->logicalIndex(firstVisual)))
            ++firstVisual;
        // Under frozen columns the caption stands still with them: the main tree writes it where
        // the frozen tree does, which shows its first part over the main tree's.
        const bool still = this != grid_->frozen_ && !grid_->frozenColumns_.empty();
        const int left =
            (firstVisual < header()->count()
                 ? (still ? header()->sectionPosition(header()->logicalIndex(firstVisual))
                          : header()->sectionViewportPosition(header()->logicalIndex(firstVisual)))
                 : 0) +
            indentation() * (n.level + 1);
        // The caption may run up to the nearest shown summary column to its right, else to the
        // viewport's edge. With left at 40 and summaries at 30, 320 and 200, it ends at 200; the
        // one at 30 lies behind the start and does not count.
        int right = viewport()->width();
        for (const SummaryItem& s : d.groupSummaries()) {
            if (s.column < 0 || header()->isSectionHidden(s.column)) continue;
            const int x = header()->sectionViewportPosition(s.column);
            if (x > left) right = std::min(right, x);
        }
        QRect r(left + 2, option.rect.top(), right - left - 4, option.rect.height());
        p->save();
        QFont f = p->font();
        f.setBold(true);
        p->setFont(f);
        p->setPen(palette().color(QPalette::Text));
        const QString caption = QStringLiteral("%1 (%2)").arg(d.groupCaption(node)).arg(n.count);
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, caption);
        p->restore();
        drawSharedCells(p, option.rect, node, left + p->fontMetrics().horizontalAdvance(caption));
    }

    // A cell holding several summaries of its column is written out towards the left, over the
    // empty cells before it, rather than cut off at the column's width.
    void drawSharedCells(QPainter* p, const QRect& row, int node, int captionEnd) const {
        const GridData& d = grid_->data();
        const auto& items = d.groupSummaries();
        // Works column by column through the list of summaries. Columns with a single summary are
        // passed over, since their text was drawn with the ordinary cells.
        for (size_t i = 0; i < items.size(); ++i) {
            const int c = items[i].column;
            if (c < 0 || header()->isSectionHidden(c) || GridData::itemsUnder(items, c) < 2)
                continue;
            // The first summary of a column stands for all of them: with columns 3, 5, 3 the third
            // entry is skipped, otherwise the joined text of column 3 would be painted twice.
            bool firstOfColumn = true;
            for (size_t j = 0; j < i; ++j) firstOfColumn = firstOfColumn && items[j].column != c;
            if (!firstOfColumn) continue;
            const int colRight = header()->sectionViewportPosition(c) + header()->sectionSize(c);
            int limit = captionEnd + 12;  // the end of the caption or of the summary before it
            for (const SummaryItem& s : items)
                if (s.column >= 0 && s.column != c && !header()->isSectionHidden(s.column)) {
                    const int end = header()->sectionViewportPosition(s.column) +
                                    header()->sectionSize(s.column);
                    // Only summary columns ending left of this one can limit it; the one ending
                    // furthest right wins.
                    if (end < colRight) limit = std::max(limit, end);
                }
            const QString text = d.groupCellText(node, c);
            // The text ends 4 pixels before the column's right edge and starts as far left as it
            // needs, but not before the limit. With the edge at 400 and a text of 150 it would
            // start at 246; a limit of 260 moves that to 260 and leaves 136 pixels for it.
            const int x = std::max(limit, colRight - 4 - p->fontMetrics().horizontalAdvance(text));
            p->drawText(QRect(x, row.top(), colRight - 4 - x, row.height()),
                        Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override {
        // The base class settles the viewport and header sizes first, as placeFrozen() reads them.
        // The frozen tree passes through here too when it is resized, and must not place itself
        // again.
        QTreeView::updateGeometries();
        if (this == grid_->tree_) grid_->placeFrozen();
    }

    // An edit opens in the tree that shows the cell: the main tree's cells of a frozen column
    // lie under the frozen tree.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        GridTree* owner = index.isValid() ? grid_->treeFor(index.column()) : this;
        // At most one hop: the owner asks treeFor() for the same column, gets itself and goes on
        // to the base class.
        if (owner != this) return owner->edit(index, trigger, event);
        return QTreeView::edit(index, trigger, event);
    }

    // The main tree scrolls sideways only for the columns that move: a frozen cell is always in
    // sight, and a cell that would stop under the frozen columns is brought out from under them.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
        if (this != grid_->tree_ || grid_->frozenColumns_.empty() || !index.isValid()) {
            QTreeView::scrollTo(index, hint);
            return;
        }
        QScrollBar* h = horizontalScrollBar();
        // The base class scrolls both ways. For a frozen column only the vertical part is wanted,
        // so the sideways position is noted here and put back below.
        const int before = h->value();
        QTreeView::scrollTo(index, hint);
        if (grid_->isFrozen(index.column())) {
            h->setValue(before);
            return;
        }
        // The base class counts a cell at the viewport's left edge as visible, though the frozen
        // columns cover it. With 120 pixels frozen and the cell at 90, 30 are covered; scrolling
        // back by 30 puts its start at 120.
        const int hidden = grid_->frozenWidth() - header()->sectionViewportPosition(index.column());
        if (hidden > 0) h->setValue(h->value() - hidden);
    }

    void contextMenuEvent(QContextMenuEvent* e) override {
        // The base class is not called, so without a menu set a right click on the rows opens
        // nothing.
        if (grid_->contextMenu_) grid_->contextMenu_->exec(e->globalPos());
    }

    void keyPressEvent(QKeyEvent* e) override {
        // While an editor is open the keys go on to the base class; Enter and Tab move the current
        // cell here only when no edit is running.
        if (grid_->editable_ && state() != EditingState) {
            switch (e->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    grid_->moveDown();
                    return;
                case Qt::Key_Tab:
                    grid_->moveAcross(true);
                    return;
                case Qt::Key_Backtab:
                    grid_->moveAcross(false);
                    return;
                default:
                    // Only plain printable characters open an editor. Combinations with Ctrl, Alt
                    // or Meta stay available as shortcuts, and a character the cell does not take
                    // falls through to the tree's own handling.
                    if (!e->text().isEmpty() && e->text().at(0).isPrint() &&
                        !(e->modifiers() &
                          (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                        typeIntoCell(e))
                        return;
            }
        }
        QTreeView::keyPressEvent(e);
    }

    // Korean comes through the input method rather than as key presses.
    void inputMethodEvent(QInputMethodEvent* e) override {
        // An input method event with neither committed nor composed text carries nothing to type,
        // so it does not open an editor.
        if (grid_->editable_ && state() != EditingState &&
            !(e->commitString().isEmpty() && e->preeditString().isEmpty()) && typeIntoCell(e))
            return;
        QTreeView::inputMethodEvent(e);
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        // Leaving a cell that is being edited (a click on another cell, an arrow key out of the
        // editor) commits it first.
        if (grid_->editor_) grid_->endEdit(grid_->editor_, GridView::EditEnd::Stay);
        QTreeView::currentChanged(current, previous);
    }

  private:
    // A typed character starts editing the current cell and replaces what it held.
    bool typeIntoCell(QEvent* e) {
        const QModelIndex cur = currentIndex();
        if (!(model()->flags(cur) & Qt::ItemIsEditable)) return false;
        // Opened through edit() above, so a frozen column gets its editor in the frozen tree. No
        // event is handed over here: the character is sent below, once the old content is cleared.
        // The editor pointer is checked as well because the next two lines use it.
        if (!edit(cur, AllEditTriggers, nullptr) || !grid_->editor_) return false;
        GridDelegate::clearForTyping(grid_->editor_);
        QCoreApplication::sendEvent(grid_->editor_, e);
        return true;
    }

    GridView* grid_;
};

// The footer: the footer summaries under their columns; negative values in red where asked.
class GridFooter : public QWidget {
  public:
    explicit GridFooter(GridView* grid) : QWidget(grid), grid_(grid) {
        // Room for one line; reload() sets the height again for as many lines as the summaries
        // need.
        setFixedHeight(fontMetrics().height() + 8);
    }

    // Each shown summary (by its index): its text, its column's cell and where it is written.
    // The frozen columns' cells stay in place; the others scroll and pass under them. A figure
    // is written whole in the part of its cell in sight, or not at all: cut by the grid's edge
    // or the frozen columns, 8,500,000 read "8,5".
    std::vector<std::pair<int, GridView::ShownText>> texts() const {
        std::vector<std::pair<int, GridView::ShownText>> out;
        GridData& d = grid_->data();
        QHeaderView* h = grid_->tree_->header();
        // Footer and tree are laid out separately, so the left edge of the tree's viewport is
        // translated into the footer's own coordinates. Section positions are added to it below.
        const int x0 = grid_->tree_->viewport()->mapTo(grid_, QPoint(0, 0)).x() - x();
        const auto& items = d.footerSummaries();
        const int frozenRight = x0 + grid_->frozenWidth();
        const int viewRight = x0 + grid_->tree_->viewport()->width();
        // At least one line is assumed, which keeps the division valid when there are no
        // summaries.
        const int lineH = height() / std::max(1, d.footerLineCount());
        for (size_t i = 0; i < items.size(); ++i) {
            const int c = items[i].column;
            if (c < 0 || h->isSectionHidden(c)) continue;
            const bool frozen = grid_->isFrozen(c);
            // A frozen column is placed by its position in the header, which ignores scrolling,
            // the others by their position in the viewport. The cell loses 2 pixels on the left
            // and 4 on the right: a section of 100 leaves 94.
            const QRect r(x0 + (frozen ? h->sectionPosition(c) : h->sectionViewportPosition(c)) + 2,
                          lineH * d.footerLine(int(i)), h->sectionSize(c) - 6, lineH);
            // Moving cells count only between the frozen columns and the viewport's right edge. If
            // the frozen columns fill the whole viewport this strip has width 0, and no text with
            // any width fits in it.
            const QRect inSight =
                r &
                (frozen ? rect()
                        : QRect(frozenRight, 0, std::max(0, viewRight - frozenRight), height()));
            const QString text = d.footerText(int(i));
            const bool whole = fontMetrics().horizontalAdvance(text) <= inSight.width();
            // A figure that does not fit is still listed, with an empty rectangle to write in, so
            // a caller can tell it from one whose column is hidden. The index is kept because
            // skipped summaries make this list shorter than the data's.
            out.push_back({int(i), {text, r, whole ? inSight : QRect(), font(), c}});
        }
        return out;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        GridData& d = grid_->data();
        const auto& items = d.footerSummaries();
        for (const auto& [i, t] : texts()) {
            if (t.written.isEmpty()) continue;
            // The colour is decided by the number itself, not by its formatted text.
            const double v = d.footerValue(i);
            p.setPen(items[i].redWhenNegative && v < 0 ? QColor(Qt::red)
                                                       : palette().color(QPalette::ButtonText));
            p.drawText(t.written, Qt::AlignRight | Qt::AlignVCenter, t.text);
        }
    }

  private:
    GridView* grid_;
};

// The row indicator: a narrow column left of the rows marking the current row.
class GridIndicator : public QWidget {
  public:
    explicit GridIndicator(GridView* grid) : QWidget(grid), grid_(grid) { setFixedWidth(14); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const CellStyle& s = grid_->indicatorStyle_;
        // A style without a valid background, as the constructor leaves it, falls back to the
        // palette's button colour.
        p.fillRect(rect(),
                   s.background.isValid() ? s.background : palette().color(QPalette::Button));
        QTreeView* t = grid_->tree_;
        const int y0 = t->viewport()->mapTo(grid_, QPoint(0, 0)).y() - y();
        const QModelIndex cur = t->currentIndex();
        if (!cur.isValid()) return;
        const QRect r = t->visualRect(cur);
        // A current row scrolled out of sight gets no mark. The same test covers a row inside a
        // closed group: the tree gives it a null rectangle, whose bottom is -1.
        if (r.bottom() < 0 || r.top() > t->viewport()->height()) return;
        const int cy = y0 + r.center().y();
        QPolygon tri;
        tri << QPoint(4, cy - 4) << QPoint(10, cy) << QPoint(4, cy + 4);
        p.setBrush(s.textColor.isValid() ? s.textColor : QColor(Qt::black));
        p.setPen(Qt::NoPen);
        p.drawPolygon(tri);
    }

  private:
    GridView* grid_;
};

// Gives the footer's texts in the grid's coordinates, and nothing while the footer is hidden.
// Taken from the same texts() that painting uses, so the two agree on what is written.
std::vector<GridView::ShownText> GridView::footerTexts() const {
    std::vector<ShownText> out;
    if (!footer_->isVisible()) return out;
    for (auto& [i, t] : footer_->texts()) {
        t.cell.translate(footer_->pos());
        // Moving an empty rectangle shifts both its edges alike, so it stays empty and still says
        // that the figure is not written.
        t.written.translate(footer_->pos());
        out.push_back(t);
    }
    return out;
}

// The width the grid must have to show everything up to the right edge of this column without
// scrolling sideways. With an indicator of 14, a frame of 1 on each side, a column at 300 that is
// 80 wide and a scroll bar of 17, that is 14 + 2 + 380 + 17 = 413.
int GridView::widthShowing(int column) const {
    const QHeaderView* h = tree_->header();
    return (indicator_->isVisibleTo(this) ? indicator_->width() : 0) + 2 * tree_->frameWidth() +
           h->sectionPosition(column) + h->sectionSize(column) +
           tree_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree_);
}

// Defined down here because calling update() on the footer and the indicator needs both classes
// complete. Sideways scrolling moves the footer's cells, vertical scrolling moves the current
// row's mark.
void GridTree::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    // The group captions stand still while the columns move: what was scrolled is drawn anew.
    if (dx && this == grid_->tree_ && !grid_->frozenColumns_.empty()) viewport()->update();
    if (dx) grid_->footer_->update();
    if (dy) grid_->indicator_->update();
}

// The group-by box: the grouped columns in their order; a click on one ungroups it.
class GroupByBox : public QWidget {
  public:
    explicit GroupByBox(GridView* grid) : QWidget(grid), grid_(grid) {
        setObjectName(QStringLiteral("groupByBox"));
        layout_ = new QHBoxLayout(this);
        layout_->setContentsMargins(4, 2, 4, 2);
        rebuild();
    }

    void rebuild() {
        // An item taken from a layout belongs to the caller and does not own its widget, so both
        // are deleted. The stretch at the end has no widget, and deleting null does nothing.
        while (QLayoutItem* it = layout_->takeAt(0)) {
            delete it->widget();
            delete it;
        }
        GridData& d = grid_->data();
        if (d.groups().empty()) {
            auto* l = new QLabel(
                QStringLiteral("그룹으로 묶을 열 머리글을 오른쪽 단추로 누르십시오"), this);
            l->setEnabled(false);
            layout_->addWidget(l);
        }
        for (int c : d.groups()) {
            auto* b = new QToolButton(this);
            b->setText(d.column(c).caption + QStringLiteral("  ×"));
            b->setObjectName(QStringLiteral("group_") + d.column(c).name);
            connect(b, &QToolButton::clicked, grid_, [this, c] {
                // An open edit is committed while the rows still stand as they did when it began;
                // ungrouping rearranges them.
                grid_->commitEdit();
                grid_->data().ungroup(c);
                grid_->applyArrangement();
            });
            layout_->addWidget(b);
        }
        layout_->addStretch();
    }

  private:
    GridView* grid_;
    QHBoxLayout* layout_;
};

GridView::GridView(QWidget* parent) : QWidget(parent) {
    model_ = new GridModel(&data_, this);
    tree_ = new GridTree(this, this);
    tree_->setObjectName(QStringLiteral("rows"));
    // The header is made and set before the model, so that it is the tree's own by the time the
    // sections are created.
    header_ = new GridHeader(this, tree_);
    tree_->setHeader(header_);
    // The tree makes a header it is given unclickable unless the tree sorts itself; the grid
    // sorts its data on a click.
    header_->setSectionsClickable(true);
    tree_->setModel(model_);
    configureTree(tree_);
    delegate_ = new GridDelegate(this);
    tree_->setItemDelegate(delegate_);

    footer_ = new GridFooter(this);
    indicator_ = new GridIndicator(this);
    groupBox_ = new GroupByBox(this);
    indicatorStyle_.background = QColor();

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(groupBox_);
    auto* h = new QHBoxLayout;
    h->setSpacing(0);
    h->addWidget(indicator_);
    h->addWidget(tree_, 1);
    v->addLayout(h, 1);
    // A list cut short says so over its footer, which sums the whole list, until it is searched
    // again.
    cutMark_ = new QLabel(this);
    cutMark_->setObjectName(QStringLiteral("cutShortMark"));
    cutMark_->setWordWrap(true);
    cutMark_->setMargin(3);
    cutMark_->setAutoFillBackground(true);
    {
        QPalette p = cutMark_->palette();
        p.setColor(QPalette::Window, QColor(255, 236, 179));
        p.setColor(QPalette::WindowText, QColor(156, 0, 6));
        cutMark_->setPalette(p);
    }
    cutMark_->hide();
    v->addWidget(cutMark_);
    auto* fh = new QHBoxLayout;
    fh->setSpacing(0);
    // The footer starts as far right as the tree does, past the indicator.
    fh->addSpacing(indicator_->width());
    fh->addWidget(footer_, 1);
    v->addLayout(fh);

    // From here on the data reports its changes through these callbacks. They capture the grid, so
    // the destructor clears them before it takes the widgets down.
    data_.changed = [this] { reload(); };
    data_.cutShortChanged = [this] { updateCutMark(); };
    // An append comes in two halves, since the model must announce new rows before they exist and
    // close the announcement afterwards. The first row is remembered in between so that only the
    // new page is measured.
    data_.aboutToAppend = [this](int first, int count) {
        appendedFrom_ = first;
        model_->beginAppend(first, count);
    };
    data_.appended = [this] {
        model_->endAppend();
        keepTextsWhole(appendedFrom_);
        updateCutMark();
        indicator_->update();
    };
    data_.editShown_ = [this](int record) { showEdited(record); };

    // A list read a page at a time reads its next page once it is scrolled to its end. Not
    // through the model's fetchMore: the tree asks for that at every layout, so that a refresh
    // would read two pages where one fills the screen.
    connect(tree_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Reading a page changes the scroll bar and may bring this handler up again while it is
        // still running; fetching_ stops a second read from starting inside the first.
        if (fetching_ || !data_.fetchMore || value < tree_->verticalScrollBar()->maximum() ||
            !data_.moreToCome())
            return;
        fetching_ = true;
        data_.fetchMore();
        fetching_ = false;
    });
    connect(header_, &QHeaderView::sectionMoved, this, [this] { syncFromHeader(); });
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Widths dragged by the user are stored; those the code sets itself came from the data and
        // are not written back.
        if (!applying_) data_.setColumnWidth(logical, size);
        if (frozen_) updateFrozen();
        footer_->update();
    });
    connect(header_, &QHeaderView::sectionClicked, this, [this](int logical) {
        commitEdit();
        if (refusedAsCutShort()) return;
        // The first click on a column sorts it ascending, a second one descending, a third
        // ascending again. Whatever keys were set before, the clicked column becomes the only one.
        std::vector<SortKey> keys = data_.sort();
        Qt::SortOrder o = Qt::AscendingOrder;
        if (!keys.empty() && keys.front().column == logical && keys.front().order == o)
            o = Qt::DescendingOrder;
        data_.setSort({{logical, o}});
        applyArrangement();
    });
    connect(header_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showHeaderMenu(header_, pos); });
    // The open state is kept in three places: the data, from which reload() restores it, and both
    // trees. The trees pass it to each other, and this ends by itself because a tree reports
    // nothing when told to open what is open already.
    connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        const int n = model_->groupNode(i);
        if (n >= 0) data_.setExpanded(n, true);
        if (frozen_) frozen_->setExpanded(i, true);
        indicator_->update();
    });
    connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        const int n = model_->groupNode(i);
        if (n >= 0) data_.setExpanded(n, false);
        if (frozen_) frozen_->setExpanded(i, false);
        indicator_->update();
    });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, indicator_,
            [this] { indicator_->update(); });
}

GridView::~GridView() {
    // The widgets read the data while they go; they go first.
    data_.changed = nullptr;
    data_.cutShortChanged = nullptr;
    data_.edited = nullptr;
    data_.editShown_ = nullptr;
    data_.aboutToAppend = nullptr;
    data_.appended = nullptr;
    markEditEnded(editor_);
    // The frozen tree is a child of this tree and goes with it. The model follows once no view is
    // using it.
    delete tree_;
    delete model_;
}

QTreeView* GridView::treeView() const {
    return tree_;
}

// Tells which tree an editor was opened in, as editors are children of the viewport of their tree.
// False as long as no column has ever been frozen.
bool GridView::inFrozenTree(const QWidget* w) const {
    return frozen_ && frozen_->viewport()->isAncestorOf(w);
}

void GridView::setShowGroupByBox(bool on) {
    groupBox_->setVisible(on);
}
void GridView::setShowFooter(bool on) {
    footer_->setVisible(on);
}
// Both headers get the row together; were only one to have it, the rows of the frozen tree would
// stand at another height than those beside them.
void GridView::setShowFilterRow(bool on) {
    header_->setShowFilter(on);
    if (frozenHeader_) frozenHeader_->setShowFilter(on);
}
bool GridView::isFilterRowShown() const {
    return header_->showFilter();
}
void GridView::setShowIndicator(bool on) {
    indicator_->setVisible(on);
}

void GridView::setIndicatorStyle(const CellStyle& style) {
    indicatorStyle_ = style;
    indicator_->update();
}

void GridView::reload() {
    // The rows are read anew: an edit still open belongs to rows that may be gone.
    markEditEnded(editor_);
    // Cleared before the model is reloaded, so that a change of current cell on the way does not
    // try to commit an edit whose row may no longer exist.
    editor_ = nullptr;
    tabAt_ = QPersistentModelIndex();
    updateEditMode();
    model_->reload();
    updateCutMark();
    // Without groups there is nothing to open: the first column keeps its whole width.
    tree_->setRootIsDecorated(!data_.groupNodes().empty());
    if (frozen_) frozen_->setRootIsDecorated(tree_->rootIsDecorated());
    // Opening many groups one after another would otherwise repaint for each. The open state is
    // read from the data's nodes, and the expanded signal hands it on to the frozen tree.
    tree_->setUpdatesEnabled(false);
    const auto& nodes = data_.groupNodes();
    for (int i = 0; i < int(nodes.size()); ++i)
        if (nodes[i].expanded) tree_->setExpanded(model_->indexOfGroup(i), true);
    tree_->setUpdatesEnabled(true);
    // Each line takes the font's height and 8 pixels: two lines at a font height of 16 give 48.
    // texts() divides the height by the same count.
    footer_->setFixedHeight((footer_->fontMetrics().height() + 8) * data_.footerLineCount());
    keepTextsWhole(0);
    indicator_->update();
    groupBox_->rebuild();
}

// Widens columns whose texts would be cut; it makes none narrower. With edited at 0 or above only
// that row is measured, with from at 0 or below all shown rows are measured afresh, otherwise only
// rows from that number on are added to what is known. The steps are: measure cells, then group
// cells, then footers, and last compare with the stored widths.
void GridView::keepTextsWhole(int from, int edited) {
    // The space a cell keeps around its text: with a focus margin of 2 this is 2 * (2 + 1) + 2 = 8
    // pixels.
    const int cellMargins =
        2 * (tree_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree_) + 1) + 2;
    // Must match what GridFooter::texts() takes off a section's width, or a figure this function
    // made room for would still count as too wide there.
    constexpr int kFooterMargins = 6;
    // Under groups the first column's records stand indented by their depth, past the branch
    // marks of the groups above them.
    int depth = 0;
    // A single level of groups, level 0, gives a depth of 2 indentations: one for the group's
    // branch mark and one for the record under it. Without groups the depth stays 0.
    for (const GroupNode& n : data_.groupNodes()) depth = std::max(depth, n.level + 2);
    int firstColumn = -1;
    for (const int c : data_.visualOrder())
        if (data_.isShown(c)) {
            firstColumn = c;
            break;
        }
    // The grid's own metrics serve every cell without a font of its own.
    const QFontMetrics gridMetrics(tree_->font());
    auto fontOf = [this](int r, int c) -> QFont {
        const CellStyle* s = data_.cellStyle ? data_.cellStyle(r, c) : nullptr;
        QFont f = tree_->font();
        if (s && !s->fontFamily.isEmpty()) f.setFamily(s->fontFamily);
        if (s && s->fontPixelSize > 0) f.setPixelSize(s->fontPixelSize);
        if (s && s->bold) f.setBold(true);
        return f;
    };
    // Gives each font a small number: 0 for the grid's own, otherwise its place in cellFonts_ plus
    // one. The list outlives this call and is only added to here, so a number given earlier keeps
    // meaning the same font.
    extremes_.fontOf = [this, &fontOf](int r, int c) {
        if (!data_.cellStyle) return 0;
        const CellStyle* s = data_.cellStyle(r, c);
        if (!s || (s->fontFamily.isEmpty() && s->fontPixelSize <= 0 && !s->bold)) return 0;
        const QFont f = fontOf(r, c);
        const auto it = std::find(cellFonts_.begin(), cellFonts_.end(), f);
        if (it != cellFonts_.end()) return int(it - cellFonts_.begin()) + 1;
        cellFonts_.push_back(f);
        return int(cellFonts_.size());
    };
    // The shared metrics are used for number 0, and metrics are built only for cells with a font
    // of their own. Both functions refer to locals of this call, which is why they are cleared
    // once measuring is done.
    extremes_.measure = [&](int r, int c, const QString& text) {
        return extremes_.fontOf(r, c) == 0 ? gridMetrics.horizontalAdvance(text)
                                           : QFontMetrics(fontOf(r, c)).horizontalAdvance(text);
    };
    const std::vector<int>& rows = data_.shownRows();
    if (edited >= 0) {
        extremes_.add(data_, &edited, 1);
    } else if (from <= 0) {
        std::vector<bool> shown(size_t(data_.columnCount()));
        for (int c = 0; c < data_.columnCount(); ++c) shown[size_t(c)] = data_.isShown(c);
        extremes_.reset(data_, rows, shown);
    } else {
        // An appended page stands at the end of the shown rows.
        size_t first = rows.size();
        while (first > 0 && rows[first - 1] >= from) --first;
        extremes_.add(data_, rows.data() + first, rows.size() - first);
    }
    std::vector<int> needed(size_t(data_.columnCount()), 0);
    auto advance = [&](const QString& text) { return gridMetrics.horizontalAdvance(text); };
    for (int c = 0; c < data_.columnCount(); ++c) {
        if (!data_.isShown(c)) continue;
        // A column with nothing to measure keeps a need of 0 and so its present width. The
        // indentation is added only for the first shown column, where the tree draws it.
        if (const int w = extremes_.widest(data_, c); w > 0)
            needed[size_t(c)] =
                w + cellMargins + (c == firstColumn ? depth * tree_->indentation() : 0);
        if (!data_.groupNodes().empty())
            if (const int w = ColumnExtremes::widestGroupCell(data_, c, advance); w > 0)
                needed[size_t(c)] = std::max(needed[size_t(c)], w + cellMargins);
    }
    extremes_.measure = nullptr;
    extremes_.fontOf = nullptr;
    const auto& footerItems = data_.footerSummaries();
    for (int i = 0; i < int(footerItems.size()); ++i) {
        const int c = footerItems[size_t(i)].column;
        if (c < 0) continue;
        const QString text = data_.footerText(i);
        // Only figures, and texts in columns that namesCodes() picks out, may widen a column from
        // the footer; other wording leaves the width alone.
        if (text.isEmpty() || !(isFigureText(text) || namesCodes(data_.column(c).name))) continue;
        needed[size_t(c)] =
            std::max(needed[size_t(c)],
                     QFontMetrics(footer_->font()).horizontalAdvance(text) + kFooterMargins);
    }
    const std::vector<int> widths = data_.arrangement().widths;
    // A column of 80 that needs 96 becomes 96, one that needs 70 stays at 80. Hidden columns are
    // left as they are, even if a footer text asked for more.
    for (int c = 0; c < data_.columnCount(); ++c)
        if (data_.isShown(c) && needed[size_t(c)] > widths[size_t(c)]) {
            data_.setColumnWidth(c, needed[size_t(c)]);
            // The width is already stored, so the resize signal must not store it again. The flag
            // is simply cleared afterwards, which is why applyArrangement() ends its own use of it
            // before coming here.
            applying_ = true;
            header_->resizeSection(c, needed[size_t(c)]);
            applying_ = false;
        }
    // Its summaries were recomputed with the rows.
    footer_->update();
}

// Carries the data's arrangement to the widgets: order, widths, visibility, sort mark, frozen
// columns, filters and group box. Call it after any change made to the arrangement in the data.
void GridView::applyArrangement() {
    updateEditMode();
    // Without this the first move below would reach syncFromHeader(), which would write the
    // half-built order back to the data.
    applying_ = true;
    const GridArrangement a = data_.arrangement();
    // Positions are filled from the left, so a section still to be placed lies to the right and
    // moving it leaves the finished ones alone. Going from 0, 1, 2 to 2, 0, 1 takes one move:
    // section 2 to the front.
    for (int v = 0; v < int(a.order.size()); ++v) {
        const int from = header_->visualIndex(a.order[v]);
        if (from != v) header_->moveSection(from, v);
    }
    for (int c = 0; c < data_.columnCount(); ++c) {
        header_->resizeSection(c, a.widths[c]);
        header_->setSectionHidden(c, !data_.isShown(c));
    }
    if (!a.sort.empty()) {
        header_->setSortIndicatorShown(true);
        // The header can mark one column only, so of several sort keys the first is shown.
        header_->setSortIndicator(a.sort.front().column, a.sort.front().order);
    } else {
        header_->setSortIndicatorShown(false);
    }
    applying_ = false;
    keepTextsWhole(0);
    header_->placeFilters();
    header_->rebuildFilters();
    // Comes after the main header is settled, since the frozen header copies order, widths and
    // sort mark from it.
    updateFrozen();
    if (frozenHeader_) frozenHeader_->rebuildFilters();
    groupBox_->rebuild();
    footer_->update();
}

// Runs when the user has dragged a column, and brings the data's order in line with the header's.
// Moves made by applyArrangement() are ignored.
void GridView::syncFromHeader() {
    if (applying_) return;
    GridArrangement a = data_.arrangement();
    for (int v = 0; v < header_->count(); ++v) a.order[v] = header_->logicalIndex(v);
    // Only the order changes here; grouping and visibility stay as they are.
    for (int v = 0; v < int(a.order.size()); ++v) {
        // Looked up anew in the data at each step, because every moveColumn() shifts the columns
        // behind it; a position noted before the loop would soon be wrong.
        const int from =
            int(std::find(data_.visualOrder().begin(), data_.visualOrder().end(), a.order[v]) -
                data_.visualOrder().begin());
        if (from != v) data_.moveColumn(from, v);
    }
    updateFrozen();
    footer_->update();
}

// Serves both headers: the one clicked is passed in, as the position is in its coordinates. The
// columns have the same logical numbers in both, so the actions need not know which it was.
void GridView::showHeaderMenu(QHeaderView* header, const QPoint& pos) {
    commitEdit();
    const int logical = header->logicalIndexAt(pos);
    QMenu menu(this);
    // A click beyond the last column gives -1; the menu then offers only the filter row, columns
    // and bands.
    if (logical >= 0) {
        QAction* g = menu.addAction(QStringLiteral("이 열로 그룹"));
        connect(g, &QAction::triggered, this, [this, logical] { groupBy(logical); });
        QAction* asc = menu.addAction(QStringLiteral("오름차순 정렬"));
        connect(asc, &QAction::triggered, this, [this, logical] {
            if (refusedAsCutShort()) return;
            data_.setSort({{logical, Qt::AscendingOrder}});
            applyArrangement();
        });
        QAction* desc = menu.addAction(QStringLiteral("내림차순 정렬"));
        connect(desc, &QAction::triggered, this, [this, logical] {
            if (refusedAsCutShort()) return;
            data_.setSort({{logical, Qt::DescendingOrder}});
            applyArrangement();
        });
        QAction* none = menu.addAction(QStringLiteral("정렬 해제"));
        connect(none, &QAction::triggered, this, [this] {
            data_.setSort({});
            applyArrangement();
        });
        menu.addSeparator();
    }
    QAction* filter = menu.addAction(QStringLiteral("필터 행"));
    filter->setCheckable(true);
    // Checked before the signal is connected, so showing the present state does not count as a
    // choice. The column and band entries below follow the same order.
    filter->setChecked(isFilterRowShown());
    connect(filter, &QAction::toggled, this, [this](bool on) { setShowFilterRow(on); });
    menu.addSeparator();
    for (int c = 0; c < data_.columnCount(); ++c) {
        const GridColumn& col = data_.column(c);
        // Grouped columns are left out; the group-by box is where they are taken back.
        if (!col.customisable ||
            std::find(data_.groups().begin(), data_.groups().end(), c) != data_.groups().end())
            continue;
        QAction* a = menu.addAction(col.caption);
        a->setCheckable(true);
        a->setChecked(data_.arrangement().visible[c]);
        connect(a, &QAction::toggled, this, [this, c](bool on) {
            data_.setColumnVisible(c, on);
            applyArrangement();
        });
    }
    for (int b = 0; b < data_.bandCount(); ++b) {
        if (b == 0) menu.addSeparator();
        QAction* a = menu.addAction(data_.band(b).caption);
        a->setCheckable(true);
        a->setChecked(data_.arrangement().bandVisible[b]);
        connect(a, &QAction::toggled, this, [this, b](bool on) {
            data_.setBandVisible(b, on);
            applyArrangement();
        });
    }
    menu.exec(header->mapToGlobal(pos));
}

void GridView::expandAll() {
    // The data is told as well as the tree, because the next reload() opens groups from what the
    // data remembers.
    data_.expandAll();
    tree_->expandAll();
}

void GridView::collapseAll() {
    data_.collapseAll();
    tree_->collapseAll();
}

void GridView::updateCutMark() {
    if (data_.isCutShort()) cutMark_->setText(data_.cutShortMark());
    cutMark_->setVisible(data_.isCutShort());
}

// Asked before sorting and grouping. True means the user has been told and the caller must leave
// the arrangement as it is.
bool GridView::refusedAsCutShort() {
    // The rows still to come are read first: a list cut while they are read is refused too.
    data_.completeRows();
    if (!data_.isCutShort()) return false;
    ui::information(GridData::cutShortText());
    return true;
}

void GridView::groupBy(int column) {
    if (refusedAsCutShort()) return;
    data_.groupBy(column);
    applyArrangement();
}

void GridView::clearGrouping() {
    data_.clearGrouping();
    applyArrangement();
}

int GridView::currentRecord() const {
    return model_->record(tree_->currentIndex());
}

}  // namespace ui

namespace ui {

// One editable column is enough to turn the whole grid to moving cell by cell. Both trees are set
// up again only when the answer changes.
void GridView::updateEditMode() {
    bool any = false;
    for (int c = 0; c < data_.columnCount() && !any; ++c) any = data_.isEditable(c);
    if (any == editable_) return;
    editable_ = any;
    configureTree(tree_);
    if (frozen_) configureTree(frozen_);
}

// Used for both trees, so that they select, open and edit alike. The branch marks are copied from
// the main tree; for that tree itself this changes nothing.
void GridView::configureTree(QTreeView* t) const {
    t->setUniformRowHeights(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(false);
    t->setRootIsDecorated(tree_->rootIsDecorated());
    t->setItemsExpandable(true);
    t->setExpandsOnDoubleClick(true);
    // Editing goes cell by cell: the current cell is marked (the indicator still marks the row)
    // and the arrow keys move across the columns.
    t->setSelectionBehavior(editable_ ? QAbstractItemView::SelectItems
                                      : QAbstractItemView::SelectRows);
    t->setAllColumnsShowFocus(!editable_);
    // Typing is not among the triggers: GridTree starts those edits itself, so that the first
    // character replaces the old content.
    t->setEditTriggers(editable_
                           ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           : QAbstractItemView::NoEditTriggers);
    t->setTabKeyNavigation(editable_);
}

bool GridView::isFrozen(int column) const {
    return std::find(frozenColumns_.begin(), frozenColumns_.end(), column) != frozenColumns_.end();
}

// Falls back to the main tree while no frozen tree has been made, even for a column listed as
// frozen.
GridTree* GridView::treeFor(int column) const {
    return frozen_ && isFrozen(column) ? frozen_ : tree_;
}

// Taken from the main header, which holds the widths the frozen one copies. A hidden section has
// size 0 and adds nothing.
int GridView::frozenWidth() const {
    int w = 0;
    for (int c : frozenColumns_) w += header_->sectionSize(c);
    return w;
}

// Makes the frozen tree the first time a column is frozen and from then on only adjusts it; when
// no column is frozen any more it is hidden, not deleted. Needs the main header in its final
// state, as everything is copied from there.
void GridView::updateFrozen() {
    frozenColumns_ = data_.frozenColumns();
    if (frozenColumns_.empty() && !frozen_) return;
    if (!frozen_) {
        frozen_ = new GridTree(this, tree_);
        frozen_->setObjectName(QStringLiteral("frozenRows"));
        frozenHeader_ = new GridHeader(this, frozen_);
        frozenHeader_->setSectionsMovable(false);
        frozen_->setHeader(frozenHeader_);
        frozenHeader_->setSectionsClickable(true);
        frozen_->setModel(model_);
        // One selection for both trees: a click in either sets the same current cell, and the
        // indicator, connected to this model, follows both.
        frozen_->setSelectionModel(tree_->selectionModel());
        configureTree(frozen_);
        frozenDelegate_ = new GridDelegate(this);
        frozen_->setItemDelegate(frozenDelegate_);
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The keys go to the main tree, which moves across all the columns.
        frozen_->setFocusProxy(tree_);
        frozenHeader_->setShowFilter(header_->showFilter());
        // The two scroll bars drive each other, so the wheel works over either tree. This does not
        // go round for ever, as a scroll bar set to the value it has sends no signal.
        connect(tree_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, tree_->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(frozen_, &QTreeView::expanded, tree_,
                [this](const QModelIndex& i) { tree_->setExpanded(i, true); });
        connect(frozen_, &QTreeView::collapsed, tree_,
                [this](const QModelIndex& i) { tree_->setExpanded(i, false); });
        // A click here is passed on as a click on the main header, so the sorting code exists
        // once.
        connect(frozenHeader_, &QHeaderView::sectionClicked, header_, &QHeaderView::sectionClicked);
        connect(frozenHeader_, &QHeaderView::sectionResized, this,
                [this](int logical, int, int size) {
                    // A width dragged here goes to the main header first; its own handler stores
                    // it and calls updateFrozen(), which copies it back.
                    if (!applying_) header_->resizeSection(logical, size);
                });
        connect(frozenHeader_, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { showHeaderMenu(frozenHeader_, pos); });
        // A new tree starts with its groups closed, so those already open in the main tree are
        // opened here; later changes come through the signals.
        const auto& nodes = data_.groupNodes();
        for (int i = 0; i < int(nodes.size()); ++i)
            if (tree_->isExpanded(model_->indexOfGroup(i)))
                frozen_->setExpanded(model_->indexOfGroup(i), true);
    }
    // The frozen tree's header follows the main one: the same order and widths, the frozen
    // columns shown and the rest hidden.
    const bool wasApplying = applying_;
    applying_ = true;
    for (int v = 0; v < header_->count(); ++v) {
        const int c = header_->logicalIndex(v);
        const int from = frozenHeader_->visualIndex(c);
        if (from != v) frozenHeader_->moveSection(from, v);
        frozenHeader_->resizeSection(c, header_->sectionSize(c));
        frozenHeader_->setSectionHidden(c, !isFrozen(c));
    }
    frozenHeader_->setSortIndicatorShown(header_->isSortIndicatorShown());
    frozenHeader_->setSortIndicator(header_->sortIndicatorSection(), header_->sortIndicatorOrder());
    applying_ = wasApplying;
    frozenHeader_->placeFilters();
    frozen_->setRootIsDecorated(tree_->rootIsDecorated());
    frozen_->setVisible(!frozenColumns_.empty());
    placeFrozen();
}

// Lays the frozen tree over the left of the main one, header included. Called whenever the main
// tree's geometry changes as well as after updateFrozen().
void GridView::placeFrozen() {
    if (!frozen_ || frozenColumns_.empty()) return;
    const int f = tree_->frameWidth();
    // Starts inside the frame, level with the main header, and is no wider than the viewport: 500
    // pixels of frozen columns in a viewport of 400 get 400.
    frozen_->setGeometry(f, f, std::min(frozenWidth(), tree_->viewport()->width()),
                         header_->height() + tree_->viewport()->height());
    frozen_->raise();
    // Set again after the resize, since a new height can change the scroll bar's range and with it
    // the value it holds.
    frozen_->verticalScrollBar()->setValue(tree_->verticalScrollBar()->value());
}

}  // namespace ui
