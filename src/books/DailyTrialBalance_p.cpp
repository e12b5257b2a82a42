/*
 * Places the figures of the daily report as text elements at fixed millimetre positions in a
 * single band and lets the print engine turn that band into a document. document() walks down the
 * left side with y and down the right side with ry, and the Page helper appends one element to the
 * band for each piece of text. The bottom row starts where the left side ends but also runs under
 * the right side, so the heights of the two are tied together. preview() hands document() over as
 * a callback, so the layout is built for whatever page the callback receives.
 */
#include "books/DailyTrialBalance_p.h"

#include "books/DailyTrialBalance.h"
#include "common/grid/PrintPreview.h"
#include "platform/print/PrintForm.h"

namespace {

// Holds a reference to the band, not a copy, so the band must outlive it, and document() can still
// set the band's height after the last element is added.
class Page {
  public:
    explicit Page(print::PrintBand& band) : band_(band) {
        plain_ = QFont(QStringLiteral("굴림"));
        plain_.setPointSizeF(9);
        bold_ = plain_;
        bold_.setBold(true);
    }
    // Appends one element, centred vertically in a cell h high. A points value above 0 changes
    // only this element's copy of the font, so plain_ and bold_ stay at 9 points for the next
    // call.
    void text(double x, double y, double w, const QString& s, bool right = false, bool bold = false,
              double h = 5, double points = 0) {
        print::PrintElement e;
        e.rect = QRectF(x, y, w, h);
        e.text = s;
        e.font = bold ? bold_ : plain_;
        if (points > 0) e.font.setPointSizeF(points);
        e.alignment = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        band_.elements.push_back(e);
    }
    // Counts come through here as well, converted to double, so they get the same dailyNumberText
    // format as the amounts.
    void number(double x, double y, double w, double v, double points = 0) {
        text(x, y, w, dailyNumberText(v), true, false, 5, points);
    }
    void heading(double x, double y, const QString& s) { text(x, y, 90, s, false, true, 6); }
    void title(double x, double y, double w, const QString& s) {
        print::PrintElement e;
        e.rect = QRectF(x, y, w, 10);
        e.text = s;
        e.font = bold_;
        e.font.setPointSizeF(18);
        e.alignment = Qt::AlignCenter;
        band_.elements.push_back(e);
    }

  private:
    print::PrintBand& band_;
    QFont plain_, bold_;
};

}  // namespace

// The figures are copied and the strings moved in, so later changes in the caller's data do not
// reach the printed page.
TDailyTrialBalance_p_f::TDailyTrialBalance_p_f(const books::DailyFigures& figures,
                                               QStringList bookNames, QString start, QString end)
    : f_(figures),
      bookNames_(std::move(bookNames)),
      start_(std::move(start)),
      end_(std::move(end)) {}

// 297 mm less two margins of 10 leaves 277 mm, and the right column uses that to the end: 135 + 10
// + 6 * 22 = 277. Wider margins or portrait would need other column positions in document().
QPageLayout TDailyTrialBalance_p_f::pageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

print::PrintedDocument TDailyTrialBalance_p_f::document(const QPageLayout& page) const {
    print::PageStyle style;
    style.page = page;
    // No header or footer height is asked for, since the title and all the rest sit in the band
    // itself.
    style.headerMm = 0;
    style.footerMm = 0;
    print::PrintEngine engine(style);
    const double width = engine.bodyWidth();
    print::PrintBand band;
    band.kind = print::PrintBand::Kind::Title;
    Page p(band);
    p.title(0, 0, width, QStringLiteral("업무일보"));
    p.text(0, 11, width,
           QStringLiteral("기간 : ") + start_ + QStringLiteral(" 부터 ") + end_ +
               QStringLiteral(" 까지"),
           true);

    // Left column: customers, deals, cash book. Right column: books, money by book type.
    double y = 20;
    p.heading(0, y, QStringLiteral("⊙ 거래처 채권/채무"));
    y += 6;
    const std::pair<const char*, double> cust[] = {
        {"채권금액", f_.bond}, {"채무금액", f_.debt}, {"합계", f_.sum1()}};
    for (const auto& [w, v] : cust) {
        p.text(2, y, 30, QString::fromUtf8(w));
        p.number(32, y, 35, v);
        y += 5;
    }
    y += 3;
    p.heading(0, y, QStringLiteral("⊙ 거래"));
    y += 6;
    // Each row carries a deal on the left and, where dw is set, a derived figure on the right that
    // merely shares the line. The letter is the key for deal(); the keys run D before C here, so
    // they must not be put in alphabetical order without moving the labels. The last two rows have
    // a null dw and print no right half.
    const std::tuple<const char*, char, const char*, double> deals[] = {
        {"매출", 'A', "매출-매입", f_.maesum()},
        {"매입", 'B', "매출-반품입고", f_.maechulBanip()},
        {"반품입고", 'D', "매입-반품출고", f_.maeipBanchul()},
        {"반품출고", 'C', "수금-지불", f_.susum()},
        {"수금", 'E', "수금-수금할인", f_.sugumSuhal()},
        {"지불", 'F', "지불-지불할인", f_.jibulJihal()},
        {"수금할인", 'G', nullptr, 0},
        {"지불할인", 'H', nullptr, 0}};
    for (const auto& [w, k, dw, dv] : deals) {
        p.text(2, y, 22, QString::fromUtf8(w));
        p.number(24, y, 14, f_.deal(k).count);
        p.number(38, y, 30, f_.deal(k).amount);
        if (dw) {
            p.text(72, y, 28, QString::fromUtf8(dw));
            p.number(100, y, 30, dv);
        }
        y += 5;
    }
    y += 3;
    p.heading(0, y, QStringLiteral("⊙ 금전출납"));
    y += 6;
    p.text(2, y, 22, QStringLiteral("수입"));
    p.number(24, y, 14, f_.income.count);
    p.number(38, y, 30, f_.income.amount);
    p.text(72, y, 28, QStringLiteral("수입-지출"));
    p.number(100, y, 30, f_.suipJichul());
    y += 5;
    p.text(2, y, 22, QStringLiteral("지출"));
    p.number(24, y, 14, f_.expense.count);
    p.number(38, y, 30, f_.expense.amount);
    // A step of 8 instead of 5 leaves a gap under the block: y goes from 104 to 112, the top of
    // the bottom row.
    y += 8;
    // Bottom: invoices, estimates.
    const std::tuple<const char*, const char*, const books::CountAmount*, const char*,
                     const books::CountAmount*>
        bottom[] = {{"⊙ 세금계산서", "매출", &f_.taxSale, "매입", &f_.taxBuy},
                    {"⊙ 계산서", "매출", &f_.billSale, "매입", &f_.billBuy},
                    {"⊙ 견적/발주서", "견적서", &f_.estimates, "발주서", &f_.orders}};
    // The blocks stand at 0, 60 and 120; the loop leaves x at 180, where the note about electronic
    // invoices is printed beside them.
    double x = 0;
    for (const auto& [h, w1, v1, w2, v2] : bottom) {
        p.heading(x, y, QString::fromUtf8(h));
        p.text(x + 2, y + 6, 16, QString::fromUtf8(w1));
        p.number(x + 18, y + 6, 12, v1->count);
        p.number(x + 30, y + 6, 26, v1->amount);
        p.text(x + 2, y + 11, 16, QString::fromUtf8(w2));
        p.number(x + 18, y + 11, 12, v2->count);
        p.number(x + 30, y + 11, 26, v2->amount);
        x += 60;
    }
    p.text(x, y + 6, 90, QStringLiteral("- 전자 세금계산서와 전자 계산서 발행건은 집계에서"));
    p.text(x, y + 11, 90, QStringLiteral("제외 됩니다."));

    // Right column.
    const double rx = 135;
    double ry = 20;
    p.heading(rx, ry, QStringLiteral("⊙ 장부별 잔액"));
    ry += 6;
    const int slotCount = int(bookNames_.size());
    // Rounds a third of the slots up, with at least five rows, so three columns hold them all: 16
    // slots give 18 / 3 = 6 rows, 20 give 22 / 3 = 7, and 4 still give 5.
    const int perColumn = std::max(5, (slotCount + 2) / 3);
    // A book's name in a smaller type takes most of its 46 mm: "광주은행 보통예금" whole; the
    // balance keeps what an eight-digit figure needs, and a longer one narrows in its cell.
    for (int i = 0; i < slotCount; ++i) {
        // Slots fill downwards first: with 7 rows, slot 9 lands in the second column (9 / 7 = 1)
        // on the third line (9 % 7 = 2).
        const double cx = rx + 2 + (i / perColumn) * 46;
        const double cy = ry + (i % perColumn) * 4.5;
        p.text(cx, cy, 26, bookNames_[i], false, false, 4.5, 8);
        // A slot with a name but no entry in f_.books prints the figure 0 instead of reading past
        // the end.
        p.number(cx + 26, cy, 19.5, i < int(f_.books.size()) ? f_.books[i].balance : 0);
    }
    // Everything below moves with the row count. With five rows the last table ends at 88.5 mm,
    // with ten at 111, just above the bottom row at 112.
    ry += perColumn * 4.5 + 1;
    p.text(rx + 94, ry, 20, QStringLiteral("합계"));
    p.number(rx + 112, ry, 24, f_.bankSum);
    ry += 8;
    p.heading(rx, ry, QStringLiteral("⊙ 입/출금"));
    ry += 6;
    const char* heads[] = {"수금(거래장)", "수입(금전출납장)", "수금+수입",
                           "지불(거래장)", "지출(금전출납장)", "지불+지출"};
    // Six columns of 22 mm in a smaller type: an amount of a hundred million fits its cell.
    for (int i = 0; i < 6; ++i)
        p.text(rx + 10 + i * 22, ry, 22, QString::fromUtf8(heads[i]), true, false, 5, 7);
    ry += 5;
    for (int row = 0; row < 4; ++row) {
        p.text(rx, ry, 10, QString::fromUtf8(books::kTypeRows[row]));
        // cols sends these four cells to columns 0, 1, 3 and 4 and leaves 2 and 5 free for the
        // sums, so a payment lands 10 + 3 * 22 = 76 mm right of rx.
        const books::CountAmount* cells[4] = {&f_.collection[row], &f_.incomeByType[row],
                                              &f_.payment[row], &f_.expenseByType[row]};
        const double cols[4] = {0, 1, 3, 4};
        for (int c = 0; c < 4; ++c) {
            const double cx = rx + 10 + cols[c] * 22;
            // The count takes what an eight-digit amount leaves: three digits whole.
            p.number(cx, ry, 6, cells[c]->count, 7.5);
            p.number(cx + 6, ry, 16, cells[c]->amount, 7.5);
        }
        p.number(rx + 10 + 2 * 22, ry, 22, f_.inSum(row), 7.5);
        p.number(rx + 10 + 5 * 22, ry, 22, f_.outSum(row), 7.5);
        ry += 5;
    }
    // The band has to enclose the lower of the two sides; y + 17 clears the last bottom line,
    // which starts at y + 11 and is 5 high.
    band.heightMm = std::max(y + 17, ry + 2);
    engine.addBand(band);
    return engine.finish();
}

// The callback captures a bare this, so the form must stay alive for as long as the preview can
// call it.
void TDailyTrialBalance_p_f::preview(QWidget* parent) const {
    printpreview::showPreview([this](const QPageLayout& page) { return document(page); },
                              pageLayout(), parent);
}
