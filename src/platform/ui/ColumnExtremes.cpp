/*
 * Finds the width a column needs by measuring few of its texts. reset() and add() pass the cells
 * of tracked columns to take(), which either measures a text at once into widestText or only
 * notes, per font and class, the row with the largest magnitude; widest() measures those noted
 * rows later. Since rows are kept by index, reset() has to run again once the rows are reordered.
 * `measure` must be set before any cells are taken in, while fontOf may stay empty.
 * widestGroupCell() applies the same classes to group rows but keeps nothing between calls.
 */
#include "platform/ui/ColumnExtremes.h"

#include <cmath>

#include "platform/ui/FigureFit.h"
#include "platform/ui/GridData.h"

namespace ui {

namespace {

// The class of an empty cell: every one writes the same text.
constexpr int kEmptyClass = 200;
// A class is the number of decimals, capped at 60, plus 64 for a negative value, so the highest is
// 124. That stays clear of kEmptyClass, and all classes stay below the 256 by which take()
// multiplies the font.
constexpr int kNegative = 64;
constexpr int kMostDecimals = 60;

// The decimals a format wrote, read off its text.
int decimalsWritten(const QString& text) {
    // Counting stops at the first character that is no digit, so a unit does not matter: "12.50%"
    // gives 2.
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0) return 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < text.size() && text.at(i).isDigit(); ++i) ++n;
    return n;
}

// Decides whether a text counts towards the width at all: in a column of codes every non-empty
// text does, elsewhere only figures do.
bool mustBeWhole(const QString& text, bool codes) {
    return !text.isEmpty() && (codes || isFigureText(text));
}

// The format a summary item is written in, as GridData writes it (nullopt: the plain number).
std::optional<NumberFormat> summaryFormat(const GridData& d, const SummaryItem& item) {
    // A count without a format of its own does not fall back on its column's: under a column with
    // two decimals it is still written with none.
    if (item.kind == SummaryKind::Count && !item.format) return NumberFormat::fixed(QString(), 0);
    if (item.format) return item.format;
    return d.column(item.column).format;
}

}  // namespace

int ColumnExtremes::figureClass(const std::optional<NumberFormat>& format, double value) {
    if (std::isnan(value)) return kEmptyClass;
    // No class fits an infinite value, and the arithmetic below needs a finite one.
    if (!std::isfinite(value)) return -1;
    if (!format) {
        // The plain text of a whole number is its digits and sign ("-0" for a negative zero);
        // any other is measured on its own.
        if (value != std::trunc(value) || std::fabs(value) >= 1e15) return -1;
        return std::signbit(value) ? kNegative : 0;
    }
    const double x = format->percent ? value * 100 : value;
    const int negative = x < 0 ? kNegative : 0;
    // With a fixed number of decimals the value itself need not be looked at.
    if (format->minDecimals >= format->maxDecimals)
        return negative + std::min(format->maxDecimals, kMostDecimals);
    // Written with as many of its decimals as are not trailing zeros once rounded half away from
    // zero. Near a half, or past the digits a double holds exactly, the text itself says.
    const double scaled = std::fabs(x) * std::pow(10.0, format->maxDecimals);
    const double whole = std::floor(scaled);
    if (scaled >= 1e9 || std::fabs(scaled - whole - 0.5) < 1e-6)
        return negative + std::min(decimalsWritten(format->format(value)), kMostDecimals);
    // The value is below 1e9 here, so the cast cannot overflow. With 0 to 2 decimals, 12.5 scales
    // to 1250; one trailing zero is dropped, leaving 125 and one decimal, so the class is 1, and
    // 65 for -12.5. Zero would lose zeros without end, but minDecimals stops the loop.
    auto units = static_cast<std::uint64_t>(scaled - whole >= 0.5 ? whole + 1 : whole);
    int decimals = format->maxDecimals;
    while (decimals > format->minDecimals && units % 10 == 0) {
        units /= 10;
        --decimals;
    }
    return negative + std::min(decimals, kMostDecimals);
}

void ColumnExtremes::reset(const GridData& d, const std::vector<int>& rows,
                           const std::vector<bool>& columns) {
    columns_.resize(size_t(d.columnCount()));
    for (int c = 0; c < d.columnCount(); ++c) {
        Column& col = columns_[size_t(c)];
        const GridColumn& gc = d.column(c);
        col.tracked =
            c < int(columns.size()) && columns[size_t(c)] && gc.editor != CellEditor::Check;
        // A numeric column with list items shows captions instead of its numbers, so magnitudes
        // say nothing about its widths.
        col.figures = gc.numeric && gc.listItems.empty();
        col.codes = namesCodes(gc.name);
        // ids, shapes and generation are kept on purpose: after a sort or a filter takeText()
        // finds the advances it has already measured.
        col.extremes.clear();
        col.widestText = 0;
        if (!col.tracked) continue;
        for (const int r : rows) take(d, r, c, col);
    }
}

void ColumnExtremes::add(const GridData& d, const int* rows, size_t count) {
    // The per-column state fits only the columns seen by the last reset(); after a change in their
    // number, rows are ignored until the next one.
    if (int(columns_.size()) != d.columnCount()) return;
    for (int c = 0; c < d.columnCount(); ++c) {
        Column& col = columns_[size_t(c)];
        if (!col.tracked) continue;
        for (size_t i = 0; i < count; ++i) take(d, rows[i], c, col);
    }
}

void ColumnExtremes::take(const GridData& d, int row, int column, Column& col) {
    const int font = fontOf ? fontOf(row, column) : 0;
    if (!col.figures) {
        if (d.column(column).listItems.empty()) {
            takeText(d, row, column, col, font);
        } else {
            // A list cell shows its item's caption: few rows (an edited grid), each measured.
            const QString t = d.displayText(row, column);
            if (mustBeWhole(t, col.codes))
                col.widestText = std::max(col.widestText, measure(row, column, t));
        }
        return;
    }
    const double v = d.number(row, column);
    const int cls = figureClass(d.column(column).format, v);
    if (cls < 0) {
        const QString t = d.displayText(row, column);
        if (mustBeWhole(t, col.codes))
            col.widestText = std::max(col.widestText, measure(row, column, t));
        return;
    }
    // Font 1 with class 65 gives 321, so equal classes in different fonts are kept apart.
    const int key = font * 256 + cls;
    // Comparisons with NaN are always false; as 0, the first empty cell stands for all of them.
    const double magnitude = std::isnan(v) ? 0 : std::fabs(v);
    for (Extreme& e : col.extremes) {
        if (e.key != key) continue;
        // On a tie the earlier row stays, and with it a width that may already be measured.
        if (magnitude > e.magnitude) {
            e.magnitude = magnitude;
            e.row = row;
            e.width = -1;
        }
        return;
    }
    col.extremes.push_back({key, magnitude, row, -1});
}

void ColumnExtremes::takeText(const GridData& d, int row, int column, Column& col, int font) {
    // ids and shapes hold advances in the grid's own font only, so a cell in another font is
    // measured each time.
    if (font != 0) {
        const QString& t = d.text(row, column);
        if (mustBeWhole(t, col.codes))
            col.widestText = std::max(col.widestText, measure(row, column, t));
        return;
    }
    const std::uint32_t id = d.textNumber(row, column);
    if (id == 0) return;
    // Text numbers hold only within one generation; in a new one the same number may mean another
    // text.
    if (col.generation != d.textGeneration(column)) {
        col.ids.clear();
        col.shapes.clear();
        col.generation = d.textGeneration(column);
    }
    // The resize has to come before the reference below is taken, as it may move the elements.
    if (id >= col.ids.size()) col.ids.resize(size_t(id) + 1, -1);
    std::int32_t& w = col.ids[id];
    if (w < 0) {
        const QString& t = d.text(row, column);
        if (!mustBeWhole(t, col.codes)) {
            // Storing 0 rather than -1 keeps this text from being examined again.
            w = 0;
        } else if (isFigureText(t)) {
            // Digits share one advance: the text is as wide as its shape.
            QString shape = t;
            // "1,250" and "3,975" both become "0,000" and share one measurement.
            for (QChar& ch : shape)
                if (ch.unicode() >= u'1' && ch.unicode() <= u'9') ch = u'0';
            auto known = col.shapes.constFind(shape);
            if (known == col.shapes.cend())
                known = col.shapes.insert(shape, measure(row, column, shape));
            w = *known;
        } else {
            w = measure(row, column, t);
        }
    }
    // This also runs for texts already known, because reset() sets widestText back to 0 but keeps
    // their advances.
    col.widestText = std::max(col.widestText, int(w));
}

int ColumnExtremes::measured(const GridData& d, int row, int column, const Column& col) {
    const QString t = d.displayText(row, column);
    // The 0 differs from the -1 of an unmeasured row, so widest() does not ask for this text
    // again.
    return mustBeWhole(t, col.codes) ? measure(row, column, t) : 0;
}

int ColumnExtremes::widest(const GridData& d, int column) {
    if (column >= int(columns_.size())) return 0;
    Column& col = columns_[size_t(column)];
    if (!col.tracked) return 0;
    int w = col.widestText;
    for (Extreme& e : col.extremes) {
        if (e.width < 0) e.width = measured(d, e.row, column, col);
        w = std::max(w, e.width);
    }
    return w;
}

int ColumnExtremes::widestGroupCell(const GridData& d, int column,
                                    const std::function<int(const QString&)>& advance) {
    const auto& items = d.groupSummaries();
    int item = -1;
    for (int i = 0; i < int(items.size()); ++i)
        if (items[size_t(i)].column == column) item = i;
    // One format and one value per node are assumed below, so any other number of items gives no
    // width.
    if (item < 0 || GridData::itemsUnder(items, column) != 1) return 0;
    const std::optional<NumberFormat> format = summaryFormat(d, items[size_t(item)]);
    const bool codes = namesCodes(d.column(column).name);
    struct Extreme {
        int cls;
        double magnitude;
        int node;
    };
    // One node is kept per class. Plain sums of 1200, -35 and 98000 fall into classes 0, 64 and 0,
    // so only 98000 and -35 are written out and measured.
    std::vector<Extreme> extremes;
    int w = 0;
    const auto& nodes = d.groupNodes();
    for (int n = 0; n < int(nodes.size()); ++n) {
        const double v = nodes[size_t(n)].summaries[size_t(item)];
        if (std::isnan(v)) continue;  // written as nothing
        const int cls = figureClass(format, v);
        if (cls < 0) {
            const QString t = d.groupCellText(n, column);
            if (mustBeWhole(t, codes)) w = std::max(w, advance(t));
            continue;
        }
        auto e = std::find_if(extremes.begin(), extremes.end(),
                              [cls](const Extreme& x) { return x.cls == cls; });
        if (e == extremes.end())
            extremes.push_back({cls, std::fabs(v), n});
        else if (std::fabs(v) > e->magnitude)
            *e = {cls, std::fabs(v), n};
    }
    for (const Extreme& e : extremes) {
        const QString t = d.groupCellText(e.node, column);
        if (mustBeWhole(t, codes)) w = std::max(w, advance(t));
    }
    return w;
}

}  // namespace ui
