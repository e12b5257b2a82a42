#include "platform/print/GridPrint.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/ui/GridData.h"

namespace print {

namespace {

// Screen pixels of the grid's column widths, taken at 96 to the inch.
constexpr double kMmPerPixel = 25.4 / 96.0;

double lineHeight(const QFont& f) {
    const double pt = f.pixelSize() > 0 ? f.pixelSize() * 0.75 : f.pointSizeF();
    return pt * 25.4 / 72.0 * 1.7;
}

class GridPrinter {
  public:
    GridPrinter(const ui::GridData& d, const PageStyle& style, const GridPrintOptions& o)
        : d_(d), o_(o), engine_(style) {
        bold_ = o.font;
        bold_.setBold(true);
        rowH_ = lineHeight(o.font);
        for (int c : d.visualOrder())
            if (d.isShown(c)) cols_.push_back(c);
        const std::vector<double> widths = fitWidths();
        double x = 0;
        for (double w : widths) {
            x_.push_back(x);
            w_.push_back(w);
            x += w;
        }
        width_ = x;
    }

    PrintedDocument run(const QDateTime& printed) {
        engine_.setRepeatedBand(headerBand());
        if (!o_.titleLines.isEmpty()) {
            PrintBand t;
            t.kind = PrintBand::Kind::Title;
            const double h = lineHeight(o_.titleFont);
            for (int i = 0; i < o_.titleLines.size(); ++i)
                t.elements.push_back(text(QRectF(0, i * h, engine_.bodyWidth(), h),
                                          o_.titleLines[i], o_.titleFont, Qt::AlignLeft));
            t.heightMm = h * o_.titleLines.size() + 2;
            engine_.addBand(t);
        }
        if (d_.groupNodes().empty())
            rows(0, int(d_.shownRows().size()));
        else
            for (int n : d_.topGroups()) group(n);
        footer();
        return engine_.finish(printed);
    }

  private:
    // The printed widths of the shown columns. A grid wider than the page gives up first the room
    // its columns have beyond what their caption and values need (a wide memo column), and only
    // then narrows every column in proportion, so that dates and amounts are not cut while
    // blank room is printed.
    std::vector<double> fitWidths() const {
        const QFontMetricsF plain(o_.font), bold(bold_);
        const double mmPerPoint = 25.4 / 72.0;
        // Font metrics are in pixels of the screen; a point is 96/72 of them there.
        const double mmPerMetric = mmPerPoint * 72.0 / 96.0;
        // A total printed in bold is wider than the column the grid sized for its regular
        // values: its column grows to hold it, or "350,000" loses its first digit.
        std::vector<double> w, least(cols_.size(), 0.0);  // least: what the bold totals need
        for (int c : cols_) w.push_back(d_.arrangement().widths[c] * kMmPerPixel);
        auto widen = [&](int column, const QString& s) {
            for (size_t i = 0; i < cols_.size(); ++i)
                if (cols_[i] == column)
                    least[i] = std::max(least[i], bold.horizontalAdvance(s) * mmPerMetric + 2.0);
        };
        const auto& footer = d_.footerSummaries();
        for (size_t k = 0; k < footer.size(); ++k) widen(footer[k].column, d_.footerText(int(k)));
        const size_t groups = std::min<size_t>(d_.groupNodes().size(), 2000);
        for (size_t n = 0; n < groups; ++n)
            for (const ui::SummaryItem& s : d_.groupSummaries())
                if (ui::GridData::itemsUnder(d_.groupSummaries(), s.column) == 1)
                    widen(s.column, d_.groupCellText(int(n), s.column));
        double total = 0;
        for (size_t i = 0; i < w.size(); ++i) total += w[i] = std::max(w[i], least[i]);
        const double body = engine_.bodyWidth();
        if (total <= body) return w;
        const std::vector<int>& shown = d_.shownRows();
        const size_t sample = std::min<size_t>(shown.size(), 2000);
        std::vector<double> need(cols_.size());
        for (size_t i = 0; i < cols_.size(); ++i) {
            double m = bold.horizontalAdvance(d_.column(cols_[i]).caption);
            for (size_t r = 0; r < sample; ++r)
                m = std::max(m, plain.horizontalAdvance(d_.displayText(shown[r], cols_[i])));
            need[i] = std::min(w[i], std::max(m * mmPerMetric + 2.0, least[i]));
        }
        double needTotal = 0;
        for (double n : need) needTotal += n;
        if (needTotal < body) {
            // Take from each column's room beyond its need, in proportion to that room.
            const double shrink = (total - body) / (total - needTotal);
            for (size_t i = 0; i < w.size(); ++i) w[i] -= (w[i] - need[i]) * shrink;
        } else {
            for (double& x : w) x *= body / total;
        }
        return w;
    }

    PrintElement text(const QRectF& r, const QString& s, const QFont& f, Qt::Alignment a) {
        PrintElement e;
        e.kind = PrintElement::Kind::Text;
        e.rect = r;
        e.text = s;
        e.font = f;
        e.alignment = a | Qt::AlignVCenter;
        return e;
    }

    int indexOf(int column) const {
        for (int i = 0; i < int(cols_.size()); ++i)
            if (cols_[i] == column) return i;
        return -1;
    }

    PrintBand headerBand() {
        PrintBand b;
        b.kind = PrintBand::Kind::ColumnHeader;
        double y = 0;
        bool bands = false;
        for (int c : cols_)
            if (d_.column(c).band >= 0) bands = true;
        const QColor grey(230, 230, 230);
        if (bands) {
            int i = 0;
            while (i < int(cols_.size())) {
                const int band = d_.column(cols_[i]).band;
                int j = i + 1;
                while (j < int(cols_.size()) && d_.column(cols_[j]).band == band) ++j;
                const double w = x_[j - 1] + w_[j - 1] - x_[i];
                PrintElement e =
                    text(QRectF(x_[i], 0, w, rowH_), band >= 0 ? d_.band(band).caption : QString(),
                         bold_, Qt::AlignHCenter);
                e.frame = true;
                e.fill = grey;
                b.elements.push_back(e);
                i = j;
            }
            y += rowH_;
        }
        for (int i = 0; i < int(cols_.size()); ++i) {
            PrintElement e = text(QRectF(x_[i], y, w_[i], rowH_), d_.column(cols_[i]).caption,
                                  bold_, Qt::AlignHCenter);
            e.frame = true;
            e.fill = grey;
            b.elements.push_back(e);
        }
        b.heightMm = y + rowH_;
        return b;
    }

    void group(int node) {
        const ui::GroupNode& n = d_.groupNodes()[node];
        PrintBand b;
        b.heightMm = rowH_;
        PrintElement box;
        box.kind = PrintElement::Kind::Box;
        box.rect = QRectF(0, 0, width_, rowH_);
        box.fill = QColor(242, 242, 242);
        box.color = QColor(160, 160, 160);
        b.elements.push_back(box);
        const double indent = 4.0 * n.level;
        double right = width_;
        const auto& items = d_.groupSummaries();
        for (const ui::SummaryItem& s : items)
            if (const int i = indexOf(s.column); i >= 0 && x_[i] > indent)
                right = std::min(right, x_[i]);
        // The caption first: a cell of several items may run over its free end.
        b.elements.push_back(text(QRectF(indent, 0, right - indent, rowH_),
                                  QStringLiteral("%1 (%2)").arg(d_.groupCaption(node)).arg(n.count),
                                  bold_, Qt::AlignLeft));
        for (size_t k = 0; k < items.size(); ++k) {
            const int i = indexOf(items[k].column);
            if (i < 0) continue;
            bool shown = false;  // several items of one column share its cell
            for (size_t j = 0; j < k; ++j) shown = shown || items[j].column == items[k].column;
            if (shown) continue;
            // Several items of one column run left over the empty cells before it.
            double from = x_[i];
            if (ui::GridData::itemsUnder(items, items[k].column) > 1) {
                from = indent + 50;
                for (const ui::SummaryItem& s : items) {
                    const int j = indexOf(s.column);
                    if (j >= 0 && j != i && x_[j] + w_[j] <= x_[i])
                        from = std::max(from, x_[j] + w_[j]);
                }
                from = std::min(from, x_[i]);
            }
            b.elements.push_back(text(QRectF(from, 0, x_[i] + w_[i] - from, rowH_),
                                      d_.groupCellText(node, items[k].column), bold_,
                                      Qt::AlignRight));
        }
        engine_.addBand(b);
        if (!n.expanded) return;
        if (n.children.empty())
            rows(n.first, n.count);
        else
            for (int c : n.children) group(c);
    }

    void rows(int first, int count) {
        const auto& shown = d_.shownRows();
        for (int k = first; k < first + count; ++k) {
            const int r = shown[k];
            PrintBand b;
            b.heightMm = rowH_;
            for (int i = 0; i < int(cols_.size()); ++i) {
                const int c = cols_[i];
                PrintElement e = text(QRectF(x_[i], 0, w_[i], rowH_), d_.displayText(r, c), o_.font,
                                      d_.column(c).alignment & Qt::AlignHorizontal_Mask);
                e.frame = true;
                if (d_.cellStyle) {
                    if (const ui::CellStyle* s = d_.cellStyle(r, c)) {
                        if (s->background.isValid()) e.fill = s->background;
                        if (s->textColor.isValid()) e.color = s->textColor;
                        if (s->bold) e.font.setBold(true);
                    }
                }
                b.elements.push_back(e);
            }
            engine_.addBand(b);
        }
    }

    void footer() {
        const auto& items = d_.footerSummaries();
        if (items.empty()) return;
        PrintBand b;
        b.kind = PrintBand::Kind::Summary;
        b.heightMm = rowH_ * d_.footerLineCount();
        PrintElement box;
        box.kind = PrintElement::Kind::Box;
        box.rect = QRectF(0, 0, width_, b.heightMm);
        box.fill = QColor(230, 230, 230);
        box.color = Qt::black;
        b.elements.push_back(box);
        for (size_t k = 0; k < items.size(); ++k) {
            const int i = indexOf(items[k].column);
            if (i < 0) continue;
            PrintElement e = text(QRectF(x_[i], rowH_ * d_.footerLine(int(k)), w_[i], rowH_),
                                  d_.footerText(int(k)), bold_, Qt::AlignRight);
            if (items[k].redWhenNegative && d_.footerValue(int(k)) < 0) e.color = Qt::red;
            b.elements.push_back(e);
        }
        engine_.addBand(b);
    }

    const ui::GridData& d_;
    const GridPrintOptions& o_;
    PrintEngine engine_;
    QFont bold_;
    double rowH_ = 5;
    double width_ = 0;
    std::vector<int> cols_;
    std::vector<double> x_, w_;
};

}  // namespace

PrintedDocument printGrid(const ui::GridData& data, const PageStyle& style,
                          const GridPrintOptions& options, const QDateTime& printed) {
    return GridPrinter(data, style, options).run(printed);
}

}  // namespace print
