#include "platform/print/GridPrint.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/GridData.h"

namespace print {

namespace {

// Screen pixels of the grid's column widths, taken at 96 to the inch.
constexpr double kMmPerPixel = 25.4 / 96.0;
// What a cell keeps beside its text: renderPage's padding on both sides, and a little air.
constexpr double kCellPadMm = 2 * kTextPaddingMm + 0.4;
// kReadablePt is the smallest size a print narrows its font to: below it the page turns to
// landscape, and columns that still do not fit go on to following pages.

double pointsOf(const QFont& f) {
    return f.pixelSize() > 0 ? f.pixelSize() * 0.75 : f.pointSizeF();
}

double lineHeight(const QFont& f) {
    return pointsOf(f) * 25.4 / 72.0 * 1.7;
}

QFont scaled(const QFont& f, double scale) {
    QFont out = f;
    out.setPointSizeF(pointsOf(f) * scale);
    return out;
}

double sum(const std::vector<double>& v) {
    double t = 0;
    for (double x : v) t += x;
    return t;
}

// The texts among many that may be the widest: each text's width estimated from its
// characters, and only those near the widest estimate kept, to be measured whole. A long grid
// is read once; the widths of a narrower font are measured on the texts kept.
class WidestTexts {
  public:
    struct Text {
        QString text;
        bool bold;
        double estimate;
    };
    WidestTexts(TextMeasure& plain, TextMeasure& bold) : plain_(plain), bold_(bold) {}
    void add(const QString& s, bool bold) {
        if (s.isEmpty()) return;
        const double e = (bold ? bold_ : plain_).estimateMm(s);
        if (e < kNear * widest_) return;
        widest_ = std::max(widest_, e);
        kept_.push_back({s, bold, e});
    }
    std::vector<Text> kept() const {
        std::vector<Text> out;
        for (const Text& t : kept_)
            if (t.estimate >= kNear * widest_) out.push_back(t);
        // A column of figures has thousands of texts near the widest, whose characters sum to
        // nearly one width: they differ by kerning alone, which the cell's air covers, so the
        // widest estimates stand for them all.
        std::sort(out.begin(), out.end(), [](const Text& a, const Text& b) {
            return a.estimate != b.estimate ? a.estimate > b.estimate : a.text < b.text;
        });
        out.erase(std::unique(out.begin(), out.end(),
                              [](const Text& a, const Text& b) {
                                  return a.text == b.text && a.bold == b.bold;
                              }),
                  out.end());
        if (out.size() > kMost) out.resize(kMost);
        return out;
    }

  private:
    // Kerning and shaping move a text's width a few per cent from its characters' sum.
    static constexpr double kNear = 0.9;
    static constexpr size_t kMost = 100;
    TextMeasure &plain_, &bold_;
    std::vector<Text> kept_;
    double widest_ = 0;
};

class GridPrinter {
  public:
    GridPrinter(const ui::GridData& d, const PageStyle& style, const GridPrintOptions& o)
        : d_(d), o_(o), style_(style), engine_(style) {
        for (int c : d.visualOrder())
            if (d.isShown(c)) cols_.push_back(c);
        floor_ = std::min(1.0, kReadablePt / std::max(1e-9, pointsOf(o_.font)));
        fitParts();
    }

    PrintedDocument run(const QDateTime& printed) {
        for (size_t p = 0; p < parts_.size(); ++p) {
            usePart(p);
            // The columns carried over start on a page of their own, under their own captions.
            if (p > 0) engine_.breakPage();
            engine_.setRepeatedBand(headerBand());
            if (p == 0) titles();
            if (d_.groupNodes().empty())
                rows(0, int(d_.shownRows().size()));
            else
                for (int n : d_.topGroups()) group(n);
            footer();
        }
        return engine_.finish(printed);
    }

  private:
    // The columns of one run of pages: indices into cols_, the first column always among them,
    // and their printed widths.
    struct Part {
        std::vector<size_t> columns;
        std::vector<double> widths;
    };

    void usePart(size_t p) {
        cur_.clear();
        x_.clear();
        w_.clear();
        double x = 0;
        for (size_t k = 0; k < parts_[p].columns.size(); ++k) {
            cur_.push_back(cols_[parts_[p].columns[k]]);
            x_.push_back(x);
            w_.push_back(parts_[p].widths[k]);
            x += parts_[p].widths[k];
        }
        width_ = x;
    }

    void titles() {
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
    }

    // What each shown column needs in the print's fonts: `whole` holds every text it prints
    // (caption, values, group and footer summaries) whole on one line, `least` is what it keeps
    // when its texts are words that may take more lines (its caption and summaries), else its
    // whole; `captions` is what its caption and summaries take, which never break.
    struct Needs {
        std::vector<double> whole, least, captions;
    };

    // The texts of each shown column that may be its widest, in the print's font.
    struct ColumnTexts {
        std::vector<WidestTexts::Text> values, summaries;
        bool words = false;  // values of words, not figures or codes
    };

    void gather() {
        QFont bold = o_.font;
        bold.setBold(true);
        TextMeasure plainMeasure(o_.font), boldMeasure(bold);
        // The records and group rows printed: those of open groups.
        const std::vector<int>& shown = d_.shownRows();
        std::vector<int> records, groups;
        std::function<void(int)> walk = [&](int node) {
            groups.push_back(node);
            const ui::GroupNode& n = d_.groupNodes()[node];
            if (!n.expanded) return;
            if (n.children.empty())
                records.insert(records.end(), shown.begin() + n.first,
                               shown.begin() + n.first + n.count);
            for (int child : n.children) walk(child);
        };
        if (d_.groupNodes().empty())
            records = shown;
        else
            for (int n : d_.topGroups()) walk(n);
        const auto& footer = d_.footerSummaries();
        const auto& groupItems = d_.groupSummaries();
        for (int c : cols_) {
            WidestTexts values(plainMeasure, boldMeasure), summaries(plainMeasure, boldMeasure);
            bool words = false;
            for (const int r : records) {
                const QString s = d_.displayText(r, c);
                bool isBold = false;
                if (d_.cellStyle)
                    if (const ui::CellStyle* st = d_.cellStyle(r, c)) isBold = st->bold;
                // A text of words (a name, a memo, an e-mail) may be cut at its cell's rule when
                // nothing else fits; a figure, a date or a code never is.
                words = words || isWordText(s);
                values.add(s, isBold);
            }
            for (size_t k = 0; k < footer.size(); ++k)
                if (footer[k].column == c) summaries.add(d_.footerText(int(k)), true);
            if (ui::GridData::itemsUnder(groupItems, c) == 1)
                for (const int g : groups) summaries.add(d_.groupCellText(g, c), true);
            texts_.push_back({values.kept(), summaries.kept(), words && !d_.column(c).numeric});
        }
        // A group row's caption runs over the columns before its first summary.
        WidestTexts captions(plainMeasure, boldMeasure);
        for (const int g : groups) {
            captions.add(groupCaption(g), true);
            groupIndent_ = std::max(groupIndent_, indentOf(g));
        }
        groupCaptions_ = captions.kept();
        groupSpan_ = cols_.size();
        for (const ui::SummaryItem& item : groupItems)
            if (const int i = indexIn(cols_, item.column); i >= 1)
                groupSpan_ = std::min(groupSpan_, size_t(i));
    }

    QString groupCaption(int node) const {
        return QStringLiteral("%1 (%2)")
            .arg(d_.groupCaption(node))
            .arg(d_.groupNodes()[node].count);
    }
    double indentOf(int node) const { return 4.0 * d_.groupNodes()[node].level; }

    Needs measure() const {
        TextMeasure plain(font_), bold(bold_);
        auto widest = [&](const std::vector<WidestTexts::Text>& texts) {
            double w = 0;
            for (const WidestTexts::Text& t : texts)
                w = std::max(w, (t.bold ? bold : plain).widthMm(t.text));
            return w;
        };
        Needs n;
        for (size_t i = 0; i < cols_.size(); ++i) {
            const ColumnTexts& t = texts_[i];
            // The caption and the summaries (counts and sums) are whole in every column.
            const double least =
                std::max(bold.widthMm(d_.column(cols_[i]).caption), widest(t.summaries));
            n.whole.push_back(std::max(widest(t.values), least) + kCellPadMm);
            n.least.push_back(t.words ? least + kCellPadMm : n.whole.back());
            n.captions.push_back(least + kCellPadMm);
        }
        // A band's caption spans its columns: what they lack for it is shared among them.
        for (size_t i = 0; i < cols_.size();) {
            const int band = d_.column(cols_[i]).band;
            size_t j = i + 1;
            while (j < cols_.size() && d_.column(cols_[j]).band == band) ++j;
            if (band >= 0) {
                const double need = bold.widthMm(d_.band(band).caption) + kCellPadMm;
                for (std::vector<double>* v : {&n.whole, &n.least}) {
                    double span = 0;
                    for (size_t k = i; k < j; ++k) span += (*v)[k];
                    if (need > span)
                        for (size_t k = i; k < j; ++k) (*v)[k] += (need - span) / double(j - i);
                }
            }
            i = j;
        }
        if (!groupCaptions_.empty()) {
            const double need = groupIndent_ + widest(groupCaptions_) + kCellPadMm;
            for (std::vector<double>* v : {&n.whole, &n.least}) {
                double span = 0;
                for (size_t k = 0; k < groupSpan_; ++k) span += (*v)[k];
                if (need > span)
                    for (size_t k = 0; k < groupSpan_; ++k)
                        (*v)[k] += (need - span) / double(groupSpan_);
            }
        }
        return n;
    }

    void setScale(double scale) {
        font_ = scaled(o_.font, scale);
        bold_ = font_;
        bold_.setBold(true);
        rowH_ = lineHeight(font_);
    }

    // The largest font scale from `scale` down to `floor` at which the widths `pick` takes from
    // the needs fit the body; `needs` ends measured at it. False when even `floor` is too wide.
    bool narrowTo(double& scale, double floor, Needs& needs,
                  const std::vector<double> Needs::*pick) {
        const double body = engine_.bodyWidth();
        const double pads = kCellPadMm * double(cols_.size());
        for (int round = 0; round < 12; ++round) {
            const double total = sum(needs.*pick);
            if (total <= body + 1e-6) return true;
            if (scale <= floor + 1e-9 || body <= pads) return false;
            // The texts narrow with the font, their padding does not; the widths of a
            // smaller size are not quite in proportion, so the next round checks.
            double next = scale * std::max(0.0, body - pads) / std::max(1e-9, total - pads);
            next = std::max(floor, std::min(next, scale * 0.995));
            scale = next;
            setScale(scale);
            needs = measure();
        }
        return sum(needs.*pick) <= body + 1e-6;
    }

    // The printed widths of the shown columns, and the font they are printed in. Every column
    // holds the texts it prints whole, in the print's own fonts at a printer's resolution: a
    // column sized on the screen printed "-2,355,287" as "2,355,287". A grid wider than the page
    // gives up first the room its columns have beyond their texts (a wide memo column); when
    // the texts themselves are wider, the font narrows, down to a readable size; there texts of
    // words (names, memos, addresses) are cut at their rules, figures and codes never. A grid
    // that does not fit so turns the page to landscape and tries again; past that, the columns
    // that do not fit are carried on to following pages, each run beginning with the first
    // column, rather than printed in a font too small to read.
    void fitParts() {
        if (fitOnePage()) return;
        if (style_.page.orientation() == QPageLayout::Portrait) {
            style_.page.setOrientation(QPageLayout::Landscape);
            engine_ = PrintEngine(style_);
            if (fitOnePage()) return;
        }
        carry();
    }

    // Fits every column on the page's width at the font's readable size or above.
    bool fitOnePage() {
        const double body = engine_.bodyWidth();
        double scale = 1;
        setScale(scale);
        if (!gathered_) gather();
        gathered_ = true;
        Needs needs = measure();
        std::vector<size_t> all(cols_.size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = i;
        std::vector<double> w;
        for (int c : cols_) w.push_back(d_.arrangement().widths[c] * kMmPerPixel);
        for (size_t i = 0; i < w.size(); ++i) w[i] = std::max(w[i], needs.whole[i]);
        const double total = sum(w);
        if (total <= body) {
            parts_ = {{all, w}};
            return true;
        }
        const double needTotal = sum(needs.whole);
        if (needTotal <= body) {
            // Take from each column's room beyond its need, in proportion to that room.
            const double shrink = (total - body) / (total - needTotal);
            for (size_t i = 0; i < w.size(); ++i) w[i] -= (w[i] - needs.whole[i]) * shrink;
            parts_ = {{all, w}};
            return true;
        }
        if (narrowTo(scale, floor_, needs, &Needs::whole)) {
            parts_ = {{all, fill(needs.whole)}};
            return true;
        }
        // Texts of words give up what they need beyond their captions, in proportion.
        if (!narrowTo(scale, floor_, needs, &Needs::least)) return false;
        parts_ = {{all, shared(needs, all)}};
        wrapNarrowed(needs, parts_.back());
        return true;
    }

    // The columns of words given less than their texts need on one line break them into lines,
    // their rows as tall as those are, rather than cutting them at their rules.
    void wrapNarrowed(const Needs& needs, const Part& part) {
        wraps_.resize(cols_.size(), false);
        for (size_t k = 0; k < part.columns.size(); ++k) {
            const size_t i = part.columns[k];
            if (texts_[i].words && part.widths[k] < needs.whole[i] - 1e-6) wraps_[i] = true;
        }
    }

    // The widths of some columns that fit the body at the least: each keeps its least, and the
    // room left over goes to what the texts of words need beyond it, in proportion.
    std::vector<double> shared(const Needs& needs, const std::vector<size_t>& columns) const {
        double least = 0, whole = 0;
        for (size_t i : columns) least += needs.least[i], whole += needs.whole[i];
        std::vector<double> v;
        if (whole <= engine_.bodyWidth()) {
            for (size_t i : columns) v.push_back(needs.whole[i]);
            return fill(v);
        }
        const double share = whole > least ? (engine_.bodyWidth() - least) / (whole - least) : 0;
        for (size_t i : columns)
            v.push_back(needs.least[i] +
                        (needs.whole[i] - needs.least[i]) * std::clamp(share, 0.0, 1.0));
        return v;
    }

    // The columns that begin every run of carried pages, so that every row is known by them:
    // the grid's frozen columns where they take at most half the page, else the first column.
    std::vector<size_t> leading(const Needs& needs, double body) const {
        std::vector<size_t> lead;
        const std::vector<int> frozen = d_.frozenColumns();
        double width = 0;
        for (size_t i = 0; i < frozen.size() && i < cols_.size() && cols_[i] == frozen[i]; ++i) {
            lead.push_back(i);
            width += needs.whole[i];
        }
        if (lead.empty() || lead.size() == cols_.size() || width > body / 2) lead = {0};
        return lead;
    }

    // At the readable size, the columns in runs that each fit the page, each run after the
    // first beginning with the leading columns again, whole: the carried pages name each row
    // as the first does. A column wider than what a page leaves beside them (a long memo) takes
    // all of that, its texts broken into lines.
    void carry() {
        setScale(floor_);
        Needs needs = measure();
        const double body = engine_.bodyWidth();
        wraps_.assign(cols_.size(), false);
        if (cols_.size() == 1) {
            // One column wider than the page: the page's width, its texts in lines.
            wraps_[0] = needs.least[0] > body;
            parts_ = {{{0}, {std::min(needs.least[0], body)}}};
            return;
        }
        const std::vector<size_t> lead = leading(needs, body);
        double leadWidth = 0;
        for (size_t i : lead) {
            // A first column wider than half the page (a long name, a code without a space)
            // takes half the page, its texts broken into lines there: it named every row at
            // the width of its longest text and left the other columns a few millimetres.
            if (lead.size() == 1 && needs.whole[i] > body / 2) {
                needs.whole[i] = std::max(needs.captions[i], body / 2);
                wraps_[i] = true;
            }
            needs.least[i] = needs.whole[i];
            leadWidth += needs.whole[i];
        }
        const double room = std::max(kCellPadMm, body - leadWidth);
        parts_.clear();
        std::vector<size_t> run = lead;
        double width = leadWidth;
        for (size_t i = lead.back() + 1; i < cols_.size(); ++i) {
            if (needs.least[i] > room + 1e-6) {
                needs.least[i] = needs.whole[i] = room;
                wraps_[i] = true;
            }
            if (width + needs.least[i] > body + 1e-6 && run.size() > lead.size()) {
                parts_.push_back({run, shared(needs, run)});
                wrapNarrowed(needs, parts_.back());
                run = lead;
                width = leadWidth;
            }
            run.push_back(i);
            width += needs.least[i];
        }
        parts_.push_back({run, shared(needs, run)});
        wrapNarrowed(needs, parts_.back());
    }

    // Widths that fit the body, the room left over shared in proportion, so the grid keeps
    // the page's width.
    std::vector<double> fill(std::vector<double> v) const {
        const double t = sum(v);
        if (t > 0)
            for (double& x : v) x *= engine_.bodyWidth() / t;
        return v;
    }

    PrintElement text(const QRectF& r, const QString& s, const QFont& f, Qt::Alignment a) {
        PrintElement e;
        e.kind = PrintElement::Kind::Text;
        e.rect = r;
        e.text = s;
        e.font = f;
        e.alignment = a | Qt::AlignVCenter;
        // The columns are sized for the print's one font: a name too wide is cut, not narrowed.
        e.wordsLeastScale = 1;
        return e;
    }

    // The place of a column among those of the run of pages being laid out, or -1.
    int indexOf(int column) const { return indexIn(cur_, column); }
    static int indexIn(const std::vector<int>& columns, int column) {
        for (int i = 0; i < int(columns.size()); ++i)
            if (columns[i] == column) return i;
        return -1;
    }

    PrintBand headerBand() {
        PrintBand b;
        b.kind = PrintBand::Kind::ColumnHeader;
        double y = 0;
        bool bands = false;
        for (int c : cur_)
            if (d_.column(c).band >= 0) bands = true;
        const QColor grey(230, 230, 230);
        if (bands) {
            int i = 0;
            while (i < int(cur_.size())) {
                const int band = d_.column(cur_[i]).band;
                int j = i + 1;
                while (j < int(cur_.size()) && d_.column(cur_[j]).band == band) ++j;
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
        for (int i = 0; i < int(cur_.size()); ++i) {
            PrintElement e = text(QRectF(x_[i], y, w_[i], rowH_), d_.column(cur_[i]).caption, bold_,
                                  Qt::AlignHCenter);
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
        const double indent = indentOf(node);
        double right = width_;
        const auto& items = d_.groupSummaries();
        for (const ui::SummaryItem& s : items)
            if (const int i = indexOf(s.column); i >= 0 && x_[i] > indent)
                right = std::min(right, x_[i]);
        // The caption first: a cell of several items may run over its free end.
        b.elements.push_back(text(QRectF(indent, 0, right - indent, rowH_), groupCaption(node),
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

    // Whether the cell of a column of the run being laid out breaks its text into lines.
    bool wraps(int i) const {
        const int k = indexIn(cols_, cur_[size_t(i)]);
        return k >= 0 && size_t(k) < wraps_.size() && wraps_[size_t(k)];
    }

    void rows(int first, int count) {
        const auto& shown = d_.shownRows();
        for (int k = first; k < first + count; ++k) {
            const int r = shown[k];
            PrintBand b;
            b.heightMm = rowH_;
            // A row whose cell breaks its text into lines is as tall as they are, in the
            // cell's own font (a bold cell is wider).
            for (int i = 0; i < int(cur_.size()); ++i)
                if (wraps(i)) {
                    QFont f = font_;
                    if (d_.cellStyle)
                        if (const ui::CellStyle* s = d_.cellStyle(r, cur_[i]); s && s->bold)
                            f.setBold(true);
                    const int lines =
                        int(wrappedLines(d_.displayText(r, cur_[i]), f, w_[i]).size());
                    if (lines > 1)
                        b.heightMm = std::max(
                            b.heightMm, linesHeightMm(f, lines) + rowH_ - linesHeightMm(f, 1));
                }
            for (int i = 0; i < int(cur_.size()); ++i) {
                const int c = cur_[i];
                PrintElement e = text(QRectF(x_[i], 0, w_[i], b.heightMm), d_.displayText(r, c),
                                      font_, d_.column(c).alignment & Qt::AlignHorizontal_Mask);
                e.frame = true;
                if (wraps(i)) e.floorPt = kReadablePt;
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
    PageStyle style_;
    PrintEngine engine_;
    QFont font_, bold_;  // the print's font, narrowed where the grid is wider than the page
    double rowH_ = 5;
    double width_ = 0;
    std::vector<int> cols_;  // every shown column
    std::vector<int> cur_;   // those of the run of pages being laid out
    std::vector<Part> parts_;
    std::vector<bool> wraps_;  // by shown column: its texts are broken into lines
    double floor_ = 1;         // the font's scale at the readable size
    bool gathered_ = false;
    std::vector<ColumnTexts> texts_;
    std::vector<WidestTexts::Text> groupCaptions_;
    double groupIndent_ = 0;  // of the deepest group printed
    size_t groupSpan_ = 0;    // the columns a group caption runs over
    std::vector<double> x_, w_;
};

}  // namespace

PrintedDocument printGrid(const ui::GridData& data, const PageStyle& style,
                          const GridPrintOptions& options, const QDateTime& printed) {
    return GridPrinter(data, style, options).run(printed);
}

}  // namespace print
