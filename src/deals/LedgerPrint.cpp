#include "deals/LedgerPrint.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/deal/DealKind.h"
#include "common/printband/Band.h"
#include "platform/text/CodePage.h"
#include "platform/ui/NumberFormat.h"

namespace deals {

namespace {

// The designed forms were measured in screen pixels of 96 to the inch.
constexpr double px(double pixels) {
    return pixels * 25.4 / 96.0;
}

QFont batang(double points, bool bold = false) {
    QFont f(QStringLiteral("NanumMyeongjo"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The type of every printed cell, made once: a print of a thousand pages has a million cells.
const QFont& plainFont() {
    static const QFont f = batang(9);
    return f;
}

// A column of a printed line: its left edge and width in millimetres, and its alignment.
struct Col {
    double x, w;
    bool right = false;
};

// A band of the ledger prints: texts left or right in the plain type, boxes ruled in their fill.
class Band : public printband::Band {
  public:
    using printband::Band::Band;
    void text(double x, double y, double w, double h, const QString& s, bool right = false,
              const QFont& font = plainFont()) {
        printband::Band::text(x, y, w, h, s, font, right ? Qt::AlignRight : Qt::AlignLeft);
    }
    void cell(const Col& c, double y, double h, const QString& s, const QFont& font = plainFont()) {
        text(c.x, y, c.w, h, s, c.right, font);
    }
    void box(double x, double y, double w, double h, QColor fill = QColor()) {
        printband::Band::box(x, y, w, h, fill, fill.isValid() ? fill : QColor(Qt::black));
    }
};

// A line of a ledger: its texts too wide for their columns (a long 규격 or name) narrow to the
// readable size, then take the lines the row holds, then end in a mark that they go on; a
// figure narrows on its line. Cut at its rule, "뚜껑포함 재활용" lost its last word unmarked.
print::PrintBand readable(const Band& b) {
    print::PrintBand out = b.band();
    for (print::PrintElement& e : out.elements)
        if (e.kind == print::PrintElement::Kind::Text) e.floorPt = print::kReadablePt;
    return out;
}

// The boxes of a line of columns: one frame over all, a rule between neighbouring columns.
void framedColumns(Band& b, const std::vector<Col>& cols, double y, double h, double width) {
    b.box(0, y, width, h);
    for (size_t i = 1; i < cols.size(); ++i) {
        const double x = (cols[i - 1].x + cols[i - 1].w + cols[i].x) / 2;
        b.line(x, y, x, y + h, 0.1);
    }
}

// The page top every ledger print opens each page with: the emblem and the title, a thick rule,
// the period line; the captions follow from captionsTop on.
Band pageTop(double height, double width, const QString& title, const QString& periodLine) {
    Band b(height, print::PrintBand::Kind::ColumnHeader);
    b.box(1.5, 1.5, 5, 5, QColor(Qt::gray));
    b.box(3.5, 3.5, 5, 5, QColor(0xC0, 0xC0, 0xC0));
    b.text(11, 0, width - 11, 10, title, false, batang(18, true));
    b.line(0, 10.5, width, 10.5, 0.7);
    b.text(0, 12, width, 5, periodLine);
    return b;
}

// Captions in framed boxes, each box holding the captions of its columns; neighbouring boxes
// meet halfway between their columns. span: the left and right edge of a single box that runs
// wider than its captions.
void captionBoxes(Band& b, const std::vector<std::vector<std::pair<QString, Col>>>& boxes, double y,
                  double h, std::optional<std::pair<double, double>> span = {}) {
    const QFont bold = batang(9, true);
    for (size_t g = 0; g < boxes.size(); ++g) {
        const auto& group = boxes[g];
        if (group.empty()) continue;
        const Col& first = group.front().second;
        const Col& last = group.back().second;
        double left = first.x - 0.6, right = last.x + last.w + 0.6;
        if (g > 0)
            left = (boxes[g - 1].back().second.x + boxes[g - 1].back().second.w + first.x) / 2;
        if (g + 1 < boxes.size()) right = (last.x + last.w + boxes[g + 1].front().second.x) / 2;
        if (span) std::tie(left, right) = *span;
        // The first box starts at the body's edge at the most, never in the margin.
        left = std::max(0.0, left);
        b.box(left, y, right - left, h);
        for (const auto& [caption, c] : group) b.cell(c, y, h, caption, bold);
    }
}

// One caption box a column, each caption over its column.
void captionRow(Band& b, const std::vector<Col>& cols, const QStringList& captions, double y,
                double h) {
    std::vector<std::vector<std::pair<QString, Col>>> boxes;
    for (size_t i = 0; i < cols.size(); ++i) boxes.push_back({{captions[int(i)], cols[i]}});
    captionBoxes(b, boxes, y, h);
}

// "조회 기간 계" or "일 계" and the eight totals in two lines: 매출, 매입, 반입, 반출 and 수금,
// 지불, 수할, 지할, each total right aligned in its place.
Band totalsBand(const QString& label, const KindSums& sums, double width,
                const std::array<double, 5>& at, double totalWidth) {
    Band b(px(40));
    b.box(0, 0.3, width, px(40) - 0.6);
    const QFont bold = batang(9, true);
    b.text(at[0], 0.5, 40, 4.5, label, false, bold);
    const char* lines[2][4] = {{"매출", "매입", "반입", "반출"}, {"수금", "지불", "수할", "지할"}};
    const char letters[2][4] = {{'A', 'B', 'D', 'C'}, {'E', 'F', 'G', 'H'}};
    for (int l = 0; l < 2; ++l)
        for (int i = 0; i < 4; ++i)
            b.text(at[i + 1], 0.5 + l * 4.8, totalWidth, 4.5,
                   QString::fromUtf8(lines[l][i]) + QStringLiteral(" : ") +
                       wonText(sums[deal::totalsIndex(QLatin1Char(letters[l][i]))]),
                   true, bold);
    return b;
}

void addSum(KindSums& sums, QChar kind, double v) {
    const int i = deal::totalsIndex(kind);
    if (i >= 0) sums[i] += v;
}

// "#,##0" when the amount is not 0, else nothing: the detail prints leave a zero amount blank.
QString wonOrEmpty(double v) {
    return v != 0 ? wonText(v) : QString();
}

QString cut(const QString& s, int bytes) {
    return text::ansiCut(s, bytes);
}

// The columns a goods line, settlement row or discount row of a detail print fills.
struct RowCols {
    std::optional<Col> code;  // none: the customer ledger's detail print names no code
    Col name, gukuk, danwi, su, dan, gum, vat, sum;
};

// A row inside a header: a goods line fills every column; a settlement row its book code and
// name; a discount row its kind word, under 코드 where the print has one, else under 품명.
void rowCells(Band& b, const RowCols& c, const LedgerOutputRow& r, const LedgerPrintSettings& s,
              double h) {
    switch (r.part) {
        case deal::Part::Goods:
            if (c.code) b.cell(*c.code, 0, h, cut(r.code, 20));
            b.cell(c.name, 0, h, cut(r.name, 40));
            b.cell(c.gukuk, 0, h, cut(r.gukuk, 30));
            b.cell(c.danwi, 0, h, cut(r.danwi, 30));
            b.cell(c.su, 0, h, maskedNumber(r.su, s.sosuSu));
            b.cell(c.dan, 0, h, maskedNumber(r.dan, s.sosuDan));
            b.cell(c.gum, 0, h, wonText(r.gum));
            b.cell(c.vat, 0, h, wonText(r.vat));
            break;
        case deal::Part::Settlement:
            if (c.code) b.cell(*c.code, 0, h, cut(r.code, 20));
            b.cell(c.name, 0, h, cut(r.name, 20));
            break;
        case deal::Part::Discount:
            b.cell(c.code ? *c.code : c.name, 0, h, cut(r.word, 20));
            break;
    }
    b.cell(c.sum, 0, h, wonText(r.sum));
}

print::PageStyle ledgerStyle(const QPageLayout& page, const LedgerPrintSettings& s) {
    print::PageStyle st;
    st.page = page;
    st.page.setUnits(QPageLayout::Millimeter);
    // The page footer band (7.9 mm) stands inside the 10 mm bottom margin's print area: the body
    // ends above it.
    QMarginsF m = st.page.margins(QPageLayout::Millimeter);
    const double footerBand = 7.9;
    st.footerMm = m.bottom();
    m.setBottom(m.bottom() + footerBand);
    st.page.setMinimumMargins(QMarginsF());
    st.page.setMargins(m);
    st.headerMm = 0;
    st.footerLeft = s.myName;
    st.footerRight = QStringLiteral("[Page # of Pages #]");
    st.footerFont = batang(9);
    return st;
}

print::PrintedDocument named(print::PrintedDocument doc, const QString& formName) {
    doc.formName = formName;
    return doc;
}

// Ends a print with the totals of the period read and gives it its form's name.
print::PrintedDocument withPeriodTotals(print::PrintEngine& engine, const KindSums& sums,
                                        const std::array<double, 5>& at, double totalWidth,
                                        const QString& formName) {
    engine.addBand(
        totalsBand(QStringLiteral("조회 기간 계"), sums, engine.bodyWidth(), at, totalWidth)
            .band());
    return named(engine.finish(), formName);
}

QString periodLine(const QString& start, const QString& end) {
    return QStringLiteral("조회기간 : ") + start + QStringLiteral(" ~ ") + end;
}

QString customerPeriodLine(const CustomerPrintTitle& t) {
    return periodLine(t.start, t.end) + QStringLiteral(" / 전화1 : ") + t.tel1 +
           QStringLiteral(" ") + t.tel2 + QStringLiteral(" / 팩스 : ") + t.fax +
           QStringLiteral(" / 휴대폰 : ") + t.mobile;
}

// The summary places of the landscape and the portrait customer prints.
constexpr std::array<double, 5> kLandscapeTotals = {55.3, 93.4, 140.0, 186.5, 235.2};
constexpr std::array<double, 5> kPortraitTotals = {2.4, 31.5, 71.2, 110.9, 150.6};
// The period ledger's totals, in pixels of its 1047-pixel band.
constexpr std::array<double, 5> kPeriodTotals = {px(8), px(260), px(450), px(640), px(830)};

}  // namespace

LedgerPrintSettings readLedgerPrintSettings(Tdbmdl_f* dm) {
    LedgerPrintSettings s;
    s.top = settingsrow::text(dm, QStringLiteral("ki_top"));
    s.left = settingsrow::text(dm, QStringLiteral("ki_left"));
    s.sosuSu = settingsrow::text(dm, QStringLiteral("ki_sosu_su"));
    s.sosuDan = settingsrow::text(dm, QStringLiteral("ki_sosu_dan"));
    s.myName = settingsrow::text(dm, QStringLiteral("my_name"));
    return s;
}

QPageLayout ledgerPageLayout(QPageLayout::Orientation orientation, const LedgerPrintSettings& s) {
    auto mm = [](const QString& text) {
        if (text.trimmed().isEmpty()) return 0.0;  // none given: the least margin below
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        // A margin that is no number, or one that would push the page off the paper, keeps the
        // form's own 10 mm.
        return ok && v >= 0 && v <= 100 ? v : 10.0;
    };
    // A margin the settings leave at 0 keeps the least one: a page printed from the paper's edge
    // is cut on a printer.
    return print::withLeastMargins(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                               QMarginsF(mm(s.left), mm(s.top), 10, 10),
                                               QPageLayout::Millimeter, QMarginsF()));
}

namespace {
const ui::NumberFormat& placesFormat(int places) {
    static const ui::NumberFormat f[4] = {
        ui::NumberFormat::fixed(QString(), 0), ui::NumberFormat::fixed(QString(), 1),
        ui::NumberFormat::fixed(QString(), 2), ui::NumberFormat::fixed(QString(), 3)};
    return f[places];
}
}  // namespace

QString maskedNumber(double v, const QString& setting) {
    const int places = decimalsSetting(setting);
    if (places < 0 || places > 3) return QString::number(v, 'g', 15);
    return placesFormat(places).format(v);
}

QString wonText(double v) {
    return placesFormat(0).format(v);
}

std::vector<LedgerGridLine> ledgerGridLines(const std::vector<LedgerHeader>& shown) {
    std::vector<LedgerGridLine> out;
    out.reserve(shown.size());
    for (const LedgerHeader& h : shown) {
        LedgerGridLine l;
        l.date = h.date;
        l.gubun = deal::listWord(h.kind);
        l.jukyo = h.detail;
        l.memo = h.memo;
        if (const deal::Kind* k = deal::kind(h.kind))
            (k->part == deal::Part::Goods ? l.deal : l.pay) = wonText(h.salesum);
        l.balance = h.balance;
        out.push_back(std::move(l));
    }
    return out;
}

// ---- customer ledger -------------------------------------------------------------------------

namespace {

// The top of every page of a customer's summary and lines prints: the title, the period and the
// column captions.
Band customerTop(double width, const CustomerPrintTitle& title, const std::vector<Col>& cols,
                 const QStringList& captions) {
    Band top =
        pageTop(26.7, width, title.nick + QStringLiteral(" 거래장"), customerPeriodLine(title));
    captionRow(top, cols, captions, 20.0, 6.0);
    return top;
}

}  // namespace

print::PrintedDocument customerDetailPrint(const std::vector<LedgerOutputHeader>& headers,
                                           const CustomerPrintTitle& title,
                                           const LedgerPrintSettings& s, const QPageLayout& page) {
    print::PrintEngine engine(ledgerStyle(page, s));
    const double width = engine.bodyWidth();
    const Col date{1.1, 16.1}, gubun{18.5, 7.1}, name{28.3, 46.0}, gukuk{75.1, 33.9},
        danwi{109.8, 10.6}, su{116.4, 19.3, true}, dan{136.5, 18.5, true}, gum{155.6, 18.5, true},
        vat{174.6, 17.2, true}, sum{192.4, 18.5, true}, deal{212.7, 19.8, true},
        pay{233.4, 19.8, true}, balance{254.0, 22.0, true};
    const double line = 5.3;
    const RowCols rowCols{std::nullopt, name, gukuk, danwi, su, dan, gum, vat, sum};

    Band top =
        pageTop(27.3, width, title.nick + QStringLiteral(" 거래장"), customerPeriodLine(title));
    captionBoxes(top,
                 {{{QStringLiteral("거래일자"), date}, {QStringLiteral("구분"), gubun}},
                  {{QStringLiteral("품명"), name},
                   {QStringLiteral("규격"), gukuk},
                   {QStringLiteral("단위"), danwi},
                   {QStringLiteral("수량"), su},
                   {QStringLiteral("단가"), dan},
                   {QStringLiteral("금액"), gum},
                   {QStringLiteral("세액"), vat},
                   {QStringLiteral("합계"), sum}},
                  {{QStringLiteral("거래액"), deal},
                   {QStringLiteral("결제액"), pay},
                   {QStringLiteral("잔액"), balance}}},
                 20.5, 6.0);
    engine.setRepeatedBand(top.band());

    // The rules between the three blocks of a line.
    const double blockRules[] = {date.x - 0.6, name.x - 0.6, deal.x - 0.6,
                                 balance.x + balance.w + 0.6};
    const QFont dateFont = batang(8);
    KindSums totals{};
    for (const LedgerOutputHeader& oh : headers) {
        if (oh.rows.empty()) continue;  // no lines, no group: it prints nothing and adds nothing
        const LedgerHeader& h = oh.header;
        const deal::Kind* k = deal::kind(h.kind);
        bool first = true;
        for (const LedgerOutputRow& r : oh.rows) {
            Band b(line);
            if (first) b.line(0, 0, width, 0);  // the group's rule above its first line
            for (double x : blockRules) b.line(x, 0, x, line, 0.1);
            if (first) {
                // The date takes its column and the gap on either side, a little smaller, so
                // that the whole date shows in the narrow column.
                b.text(date.x - 0.8, 0, date.w + 2.0, line, cut(h.date, 20), false, dateFont);
                b.cell(gubun, 0, line, cut(deal::listWord(h.kind), 20));
                const bool goods = k && k->part == deal::Part::Goods;
                b.cell(deal, 0, line, goods ? wonOrEmpty(h.salesum) : QString());
                b.cell(pay, 0, line, k && !goods ? wonOrEmpty(h.salesum) : QString());
                b.cell(balance, 0, line, wonText(h.balance));
            }
            rowCells(b, rowCols, r, s, line);
            engine.addBand(readable(b));
            first = false;
        }
        Band foot(1);
        foot.line(0, 0.5, width, 0.5);
        engine.addBand(foot.band());
        addSum(totals, h.kind, h.salesum);
    }
    return withPeriodTotals(engine, totals, kLandscapeTotals, 39.7,
                            QStringLiteral("TDealManagement1_p_f"));
}

print::PrintedDocument customerSummaryPrint(const std::vector<LedgerGridLine>& lines,
                                            const KindSums& period, const CustomerPrintTitle& title,
                                            const LedgerPrintSettings& s, const QPageLayout& page) {
    print::PrintEngine engine(ledgerStyle(page, s));
    const double width = engine.bodyWidth();
    const std::vector<Col> cols = {{1.1, 20.6},         {23.6, 14.0},        {39.4, 70.1},
                                   {111.4, 24.6, true}, {137.9, 24.6, true}, {164.3, 24.6, true}};
    const double line = 5.3;
    engine.setRepeatedBand(
        customerTop(width, title, cols,
                    {"거래일자", "구분", "적요 (메모)", "거래액", "결제액", "잔액"})
            .band());

    for (const LedgerGridLine& l : lines) {
        Band b(line);
        framedColumns(b, cols, 0, line, width);
        b.cell(cols[0], 0, line, l.date);
        b.cell(cols[1], 0, line, l.gubun);
        b.cell(cols[2], 0, line,
               l.memo.isEmpty() ? l.jukyo
                                : l.jukyo + QStringLiteral("(") + l.memo + QStringLiteral(")"));
        b.cell(cols[3], 0, line, l.deal);
        b.cell(cols[4], 0, line, l.pay);
        b.cell(cols[5], 0, line, wonText(l.balance));
        engine.addBand(readable(b));
    }
    return withPeriodTotals(engine, period, kPortraitTotals, 37.0,
                            QStringLiteral("TDealManagement2_p_f"));
}

print::PrintedDocument customerLinesPrint(const std::vector<LedgerOutputHeader>& headers,
                                          const KindSums& period, const CustomerPrintTitle& title,
                                          const LedgerPrintSettings& s, const QPageLayout& page) {
    print::PrintEngine engine(ledgerStyle(page, s));
    const double width = engine.bodyWidth();
    const std::vector<Col> cols = {{1.1, 19.8},         {22.5, 14.0},        {37.8, 13.2},
                                   {52.9, 37.8},        {92.6, 31.2},        {125.7, 11.4},
                                   {138.9, 16.7, true}, {157.4, 20.6, true}, {179.9, 20.6, true},
                                   {202.4, 20.6, true}, {224.9, 23.0, true}, {249.8, 25.9, true}};
    const double line = 5.3;
    engine.setRepeatedBand(customerTop(width, title, cols,
                                       {"거래일자", "구분", "코드", "품명", "규격", "단위", "수량",
                                        "단가", "금액", "세액", "합계", "잔액"})
                               .band());

    for (const LedgerOutputHeader& oh : headers) {
        const LedgerHeader& h = oh.header;
        for (const LedgerOutputRow& r : oh.rows) {
            Band b(line);
            framedColumns(b, cols, 0, line, width);
            b.cell(cols[0], 0, line, cut(h.date, 20));
            b.cell(cols[1], 0, line, cut(deal::listWord(h.kind), 20));
            const bool goods = r.part == deal::Part::Goods;
            // A money row has no quantity, price, amount or tax: the masks print them as 0.
            b.cell(cols[2], 0, line, cut(r.part == deal::Part::Discount ? r.word : r.code, 20));
            b.cell(cols[3], 0, line, cut(r.part == deal::Part::Discount ? QString() : r.name, 40));
            b.cell(cols[4], 0, line, goods ? cut(r.gukuk, 30) : QString());
            b.cell(cols[5], 0, line, goods ? cut(r.danwi, 30) : QString());
            b.cell(cols[6], 0, line, maskedNumber(goods ? r.su : 0, s.sosuSu));
            b.cell(cols[7], 0, line, maskedNumber(goods ? r.dan : 0, s.sosuDan));
            b.cell(cols[8], 0, line, wonText(goods ? r.gum : 0));
            b.cell(cols[9], 0, line, wonText(goods ? r.vat : 0));
            b.cell(cols[10], 0, line, wonText(r.sum));
            // The balance keeps its sign: a credit must not read as a debt.
            b.cell(cols[11], 0, line, wonText(r.balance));
            engine.addBand(readable(b));
        }
    }
    return withPeriodTotals(engine, period, kLandscapeTotals, 39.7,
                            QStringLiteral("TDealManagement3_p_f"));
}

// ---- period ledger ---------------------------------------------------------------------------

namespace {

// The nine columns of a period ledger header line, in pixels of the 1047-pixel band; the 적요
// column and the two amounts are wider or narrower in the two prints.
std::vector<Col> periodColumns(double jukyo, double amount) {
    const double widths[] = {85, 60, 50, 159, 50, 66, jukyo, amount, amount};
    std::vector<Col> cols;
    double x = 1;
    for (int i = 0; i < 9; ++i) {
        cols.push_back({px(x), px(widths[i]) - 0.6, i >= 7});
        x += widths[i];
    }
    return cols;
}

const QStringList& periodCaptions() {
    static const QStringList c = {"거래일자", "구분",        "코드",   "거래처명", "코드",
                                  "담당자명", "적요 (메모)", "거래액", "결제액"};
    return c;
}

Band periodTop(double heightPx, double width, const QString& start, const QString& end,
               const std::vector<Col>& cols) {
    Band top =
        pageTop(px(heightPx), width, QStringLiteral("기간별 거래장"), periodLine(start, end));
    captionRow(top, cols, periodCaptions(), 19.0, 5.5);
    return top;
}

QString withMemo(const LedgerHeader& h) {
    return h.memo.isEmpty() ? h.detail
                            : h.detail + QStringLiteral(" (") + h.memo + QStringLiteral(")");
}

void periodHeaderCells(Band& b, const std::vector<Col>& cols, double y, double h,
                       const LedgerHeader& head, const PeriodParty& party, int detailBytes) {
    b.cell(cols[0], y, h, cut(head.date, 20));
    b.cell(cols[1], y, h, cut(deal::listWord(head.kind), 20));
    b.cell(cols[2], y, h, cut(party.cucode, 20));
    b.cell(cols[3], y, h, cut(party.cunick, 40));
    b.cell(cols[4], y, h, cut(party.dacode, 20));
    b.cell(cols[5], y, h, cut(party.daname, 40));
    b.cell(cols[6], y, h, detailBytes > 0 ? cut(withMemo(head), detailBytes) : withMemo(head));
}

}  // namespace

print::PrintedDocument periodDetailPrint(const PeriodList& list,
                                         const std::vector<LedgerOutputHeader>& rows,
                                         const QString& start, const QString& end,
                                         const LedgerPrintSettings& s, const QPageLayout& page) {
    print::PrintEngine engine(ledgerStyle(page, s));
    const double width = engine.bodyWidth();
    const std::vector<Col> cols = periodColumns(395, 90);
    Band top = periodTop(122, width, start, end, cols);
    // The second caption line names the columns of the rows under a header.
    const Col code{px(29), px(48)}, name{px(79), px(153)}, gukuk{px(239), px(123)},
        danwi{px(369), px(43)}, su{px(419), px(73), true}, dan{px(499), px(83), true},
        gum{px(589), px(83), true}, vat{px(679), px(83), true}, sum{px(768), px(94), true};
    captionBoxes(top,
                 {{{QStringLiteral("코드"), code},
                   {QStringLiteral("품명"), name},
                   {QStringLiteral("규격"), gukuk},
                   {QStringLiteral("단위"), danwi},
                   {QStringLiteral("수량"), su},
                   {QStringLiteral("단가"), dan},
                   {QStringLiteral("금액"), gum},
                   {QStringLiteral("세액"), vat},
                   {QStringLiteral("합계"), sum}}},
                 25.5, 5.5, std::make_pair(0.0, width));
    engine.setRepeatedBand(top.band());

    const RowCols rowCols{code, name, gukuk, danwi, su, dan, gum, vat, sum};
    if (rows.size() != list.headers.size()) throw std::logic_error("periodOutput of another list");

    KindSums day{}, period{};
    QString openDay;  // the day whose group is open; empty before the first
    auto closeDay = [&] {
        if (openDay.isEmpty()) return;
        engine.addBand(totalsBand(QStringLiteral("일 계"), day, width,
                                  {px(8), px(260), px(450), px(640), px(830)}, px(210))
                           .band());
        for (size_t i = 0; i < day.size(); ++i) period[i] += day[i];
        day = {};
        openDay.clear();
    };
    const double headLine = px(21), line = px(20);
    for (size_t i = 0; i < list.headers.size(); ++i) {
        const LedgerHeader& h = list.headers[i];
        const deal::Kind* k = deal::kind(h.kind);
        if (!k) continue;
        const std::vector<LedgerOutputRow>& sub = rows[i].rows;
        if (sub.empty()) continue;
        if (h.date != openDay) {
            closeDay();
            openDay = h.date;
        }
        const bool goods = k->part == deal::Part::Goods;
        // The header line and its first row go on one page together.
        Band head(headLine);
        framedColumns(head, cols, 0, headLine, width);
        periodHeaderCells(head, cols, 0, headLine, h, list.parties.at(i), 100);
        head.cell(cols[7], 0, headLine, goods ? wonText(h.salesum) : QString());
        head.cell(cols[8], 0, headLine, goods ? QString() : wonText(h.salesum));
        bool first = true;
        for (const LedgerOutputRow& r : sub) {
            Band b(line);
            b.box(0, 0, width, line);
            rowCells(b, rowCols, r, s, line);
            if (first) {
                head.append(b.band());
                engine.addBand(readable(head));
                first = false;
            } else {
                engine.addBand(readable(b));
            }
        }
        addSum(day, h.kind, h.salesum);
    }
    closeDay();
    return withPeriodTotals(engine, period, kPeriodTotals, px(210),
                            QStringLiteral("TPeriodManagement1_p_f"));
}

print::PrintedDocument periodSummaryPrint(const PeriodList& list, const QString& start,
                                          const QString& end, const LedgerPrintSettings& s,
                                          const QPageLayout& page) {
    print::PrintEngine engine(ledgerStyle(page, s));
    const double width = engine.bodyWidth();
    const std::vector<Col> cols = periodColumns(375, 100);
    engine.setRepeatedBand(periodTop(101, width, start, end, cols).band());
    const double line = px(20);
    for (size_t i = 0; i < list.headers.size(); ++i) {
        const LedgerHeader& h = list.headers[i];
        Band b(line);
        framedColumns(b, cols, 0, line, width);
        periodHeaderCells(b, cols, 0, line, h, list.parties.at(i), 0);
        if (const deal::Kind* k = deal::kind(h.kind)) {
            const bool goods = k->part == deal::Part::Goods;
            b.cell(cols[7], 0, line, goods ? wonText(h.salesum) : QString());
            b.cell(cols[8], 0, line, goods ? QString() : wonText(h.salesum));
        }
        engine.addBand(readable(b));
    }
    KindSums sums{};
    std::copy(list.totals.sums.begin(), list.totals.sums.end(), sums.begin());
    return withPeriodTotals(engine, sums, kPeriodTotals, px(210),
                            QStringLiteral("TPeriodManagement2_p_f"));
}

}  // namespace deals
