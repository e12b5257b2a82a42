/*
 * Writes the grid as it stands on the screen, with its visual column order, grouping and
 * summaries, to a one-sheet workbook. exportGrid lets writeWorkbook manage the file and runs a
 * Writer over the open workbook. The Writer goes top to bottom through header, groups or plain
 * rows, and footer, and all of them advance one shared row counter. Values go out as numbers and
 * their look is left to cell formats, so the cells can still be calculated with.
 */
#include "platform/sheet/GridExport.h"

#include <xlsxwriter.h>

#include <QHash>
#include <cmath>
#include <stdexcept>

#include "platform/sheet/CellSheet.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/ui/GridData.h"

namespace sheet {

namespace {

// The spreadsheet's number format for a display format of the grid.
QString excelFormat(const ui::NumberFormat& f) {
    // With minDecimals 1 and maxDecimals 3 this gives "#,##0.0##": one place is shown even when
    // zero, the other two only when they hold a digit.
    QString s = QStringLiteral("#,##0");
    if (f.maxDecimals > 0)
        s += u'.' + QString(f.minDecimals, u'0') + QString(f.maxDecimals - f.minDecimals, u'#');
    if (f.percent) s += u'%';
    return s;
}

// Good for one write(): row_ starts at 0 and is not reset. The formats belong to the workbook,
// which frees them when it closes, so nothing is released here.
class Writer {
  public:
    Writer(const ui::GridData& d, lxw_workbook* wb) : d_(d), wb_(wb) {
        ws_ = workbook_add_worksheet(wb, "Sheet1");
        bold_ = workbook_add_format(wb);
        format_set_bold(bold_);
        header_ = workbook_add_format(wb);
        format_set_bold(header_);
        format_set_align(header_, LXW_ALIGN_CENTER);
        format_set_border(header_, LXW_BORDER_THIN);
        format_set_bg_color(header_, 0xE0E0E0);
        // cols_ maps a sheet column (the index) to a grid column (the value). Hidden columns are
        // left out, so the sheet has no gaps.
        for (int v : d.visualOrder())
            if (d.isShown(v)) cols_.push_back(v);
    }

    void write() {
        writeHeader();
        const auto& nodes = d_.groupNodes();
        if (nodes.empty()) {
            writeRows(0, int(d_.shownRows().size()));
        } else {
            // Starts from the top groups only; writeGroup reaches the nested ones itself.
            for (int n : d_.topGroups()) writeGroup(n);
        }
        writeFooter();
        for (int i = 0; i < int(cols_.size()); ++i)
            worksheet_set_column_pixels(ws_, lxw_col_t(i), lxw_col_t(i),
                                        uint32_t(d_.arrangement().widths[cols_[i]]), nullptr);
    }

  private:
    // Call before writing to row_. Rows count from 0, so kMaxRows is already one past the last
    // usable row. The exception makes writeWorkbook drop its temporary file.
    void checkRow() {
        if (row_ >= kMaxRows)
            throw std::runtime_error(
                "엑셀 시트 한 장에 담을 수 있는 행 수(1,048,576)를 넘었습니다.");
    }

    // label: the words a cell that shares its column with other summaries shows before (and
    // after) its value ("평균=", "최대=", "최소="), kept in the format so the value stays a number.
    lxw_format* numberFormat(const std::optional<ui::NumberFormat>& f, bool bold,
                             const QString& prefix = {}, const QString& suffix = {}) {
        QString code = f ? excelFormat(*f) : QString();
        if (!prefix.isEmpty() || !suffix.isEmpty()) {
            // Quotes inside a label are removed because one would end the quoted literal early.
            // The prefix "평균=" on "#,##0" becomes "평균=" in quotes followed by #,##0, and 1500 then
            // shows as 평균=1,500.
            auto quoted = [](QString t) { return t.isEmpty() ? t : u'"' + t.remove(u'"') + u'"'; };
            QStringList sections =
                code.isEmpty() ? QStringList{QStringLiteral("General")} : code.split(u';');
            for (QString& sec : sections) sec = quoted(prefix) + sec + quoted(suffix);
            code = sections.join(u';');
        }
        // Formats are shared through this key, so cells of one look use one format object instead
        // of adding another per cell. The bold mark keeps a bold format apart from a plain one
        // with the same code.
        const QString key = code + (bold ? QStringLiteral("|b") : QString());
        auto it = formats_.find(key);
        if (it != formats_.end()) return it.value();
        lxw_format* fm = workbook_add_format(wb_);
        if (!code.isEmpty()) format_set_num_format(fm, code.toUtf8().constData());
        if (bold) format_set_bold(fm);
        formats_.insert(key, fm);
        return fm;
    }

    // The format of a summary's cell, in bold; labelled where its column holds several, and a
    // count always as the screen shows it ("128 건"): under a text column a bare number reads
    // as one of the column's values.
    lxw_format* summaryFormat(const ui::SummaryItem& it, bool shared) {
        // A count ignores the formats of its item and column, since it counts rows whatever the
        // column holds. Other summaries use their own format first, then the column's.
        const bool count = it.kind == ui::SummaryKind::Count;
        const bool labelled = shared || count;
        return numberFormat(count ? std::optional(ui::NumberFormat::fixed(QString(), 0))
                                  : (it.format ? it.format : d_.column(it.column).format),
                            true, labelled ? it.prefix : QString(),
                            labelled ? it.suffix : QString());
    }

    void text(int col, const QString& s, lxw_format* f = nullptr) {
        if (s.isEmpty()) return;
        worksheet_write_string(ws_, lxw_row_t(row_), lxw_col_t(col), s.toUtf8().constData(), f);
    }

    void number(int col, double v, lxw_format* f) {
        // NaN stands for no value here, and the cell stays empty.
        if (std::isnan(v)) return;
        worksheet_write_number(ws_, lxw_row_t(row_), lxw_col_t(col), v, f);
    }

    void writeHeader() {
        bool bands = false;
        for (int c : cols_)
            if (d_.column(c).band >= 0) bands = true;
        if (bands) {
            checkRow();
            int i = 0;
            // Neighbouring columns with the same band form one run under one caption. Bands 0, 0,
            // -1, 1 give a merged cell over the first two columns, a blank one and a single one. A
            // band split by another column gets its caption twice.
            while (i < int(cols_.size())) {
                const int b = d_.column(cols_[i]).band;
                int j = i + 1;
                while (j < int(cols_.size()) && d_.column(cols_[j]).band == b) ++j;
                const QString cap = b >= 0 ? d_.band(b).caption : QString();
                // The library refuses to merge a single cell, so a run of one is written as a
                // plain string.
                if (j - i > 1)
                    worksheet_merge_range(ws_, lxw_row_t(row_), lxw_col_t(i), lxw_row_t(row_),
                                          lxw_col_t(j - 1), cap.toUtf8().constData(), header_);
                else
                    worksheet_write_string(ws_, lxw_row_t(row_), lxw_col_t(i),
                                           cap.toUtf8().constData(), header_);
                i = j;
            }
            ++row_;
        }
        checkRow();
        for (int i = 0; i < int(cols_.size()); ++i)
            worksheet_write_string(ws_, lxw_row_t(row_), lxw_col_t(i),
                                   d_.column(cols_[i]).caption.toUtf8().constData(), header_);
        ++row_;
    }

    void writeGroup(int node) {
        const ui::GroupNode& n = d_.groupNodes()[node];
        checkRow();
        // Each level indents by two spaces: a group at level 2 starts with four.
        text(0, QString(n.level * 2, u' ') + d_.groupCaption(node), bold_);
        const auto& items = d_.groupSummaries();
        for (size_t k = 0; k < items.size(); ++k) {
            // A summary of a hidden column has no cell to go to and is dropped.
            const int i = indexOf(items[k].column);
            if (i < 0) continue;
            if (ui::GridData::itemsUnder(items, items[k].column) > 1) {
                // Several summaries of one column share its cell on one line, as the screen
                // shows them.
                bool first = true;
                // Only the first summary of a column writes the joined text; the later ones would
                // write the same cell again.
                for (size_t j = 0; j < k; ++j) first = first && items[j].column != items[k].column;
                if (first) text(i, d_.groupCellText(node, items[k].column), bold_);
                continue;
            }
            // n.summaries runs parallel to groupSummaries(), so k picks the value that belongs to
            // items[k].
            number(i, n.summaries[k], summaryFormat(items[k], false));
        }
        ++row_;
        // Only a group without children writes rows; a parent's rows come out through its
        // children.
        if (n.children.empty())
            writeRows(n.first, n.count);
        else
            for (int c : n.children) writeGroup(c);
    }

    // first and count are a range of positions in shownRows(), not data row numbers; rows[k] turns
    // a position into the data row.
    void writeRows(int first, int count) {
        std::vector<lxw_format*> fmts;
        // Looked up once per column, in the order of cols_, so the loop over the cells needs no
        // search by key.
        for (int c : cols_) fmts.push_back(numberFormat(d_.column(c).format, false));
        const auto& rows = d_.shownRows();
        for (int k = first; k < first + count; ++k) {
            checkRow();
            const int r = rows[k];
            for (int i = 0; i < int(cols_.size()); ++i) {
                const int c = cols_[i];
                if (d_.column(c).numeric) {
                    double v = d_.number(r, c);
                    // An empty number shows the format's empty text, which is a zero.
                    if (std::isnan(v) && d_.column(c).format) {
                        bool ok = false;
                        // An emptyText of "0" writes a real 0. One that does not parse as a number
                        // leaves v as NaN, and number() skips the cell.
                        const double z = d_.column(c).format->emptyText.toDouble(&ok);
                        if (ok) v = z;
                    }
                    number(i, v, fmts[i]);
                } else {
                    text(i, d_.text(r, c));
                }
            }
            ++row_;
        }
    }

    void writeFooter() {
        const auto& items = d_.footerSummaries();
        if (items.empty()) return;
        // Each summary on its line of the footer, as the screen shows them: several of one
        // column (the average, highest and lowest price) one under the other, each labelled.
        const int lines = d_.footerLineCount();
        for (int line = 0; line < lines; ++line) {
            checkRow();
            for (size_t k = 0; k < items.size(); ++k) {
                const int i = indexOf(items[k].column);
                // footerLine() takes the summary's index in items, not its column. Each line
                // rescans all items and writes just those placed on it.
                if (i < 0 || d_.footerLine(int(k)) != line) continue;
                number(
                    i, d_.footerValue(int(k)),
                    summaryFormat(items[k], ui::GridData::itemsUnder(items, items[k].column) > 1));
            }
            ++row_;
        }
    }

    // Turns a grid column into its sheet column, or -1 when the column is not shown.
    int indexOf(int column) const {
        for (int i = 0; i < int(cols_.size()); ++i)
            if (cols_[i] == column) return i;
        return -1;
    }

    const ui::GridData& d_;
    lxw_workbook* wb_;
    lxw_worksheet* ws_;
    lxw_format* bold_;
    lxw_format* header_;
    QHash<QString, lxw_format*> formats_;
    std::vector<int> cols_;
    int row_ = 0;
};

}  // namespace

// data is held by reference and must not change until this returns. An exception from the Writer
// passes through to the caller after the temporary file is removed, and a file already at path
// stays as it was.
void exportGrid(const ui::GridData& data, const QString& path) {
    writeWorkbook(path, [&](lxw_workbook* wb) { Writer(data, wb).write(); });
}

}  // namespace sheet
