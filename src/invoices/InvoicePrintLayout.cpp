#include "invoices/InvoicePrintLayout.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPageSize>
#include <QSet>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace invoices {

namespace {

constexpr Qt::Alignment kAlignLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kAlignRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kAlignCentre = Qt::AlignCenter;

// The tops of the four item lines in each copy.
// "- 이하여백 -" stands in the item column of the empty line, which is wide enough to hold it
// between its rules; across the narrow quantity and price columns it would run over a rule.
constexpr double kMarkX = 20.4;
constexpr double kMarkWidth = 34.1;
constexpr double kLineTop[2][4] = {{82.5, 90.0, 97.4, 104.8}, {226.7, 233.9, 241.0, 248.7}};
// The rule above each item line of the form, in each copy. A text of an item line may take the
// whole row between its rules: three lines of the readable size (a long 규격 or 품목) need
// 7.3 mm of the 7.4 mm between them.
constexpr double kLineRule[2][4] = {{80.9, 88.4, 95.8, 103.2}, {224.69, 232.21, 239.63, 247.05}};
constexpr double kLineRoomMm = 7.34;

QString named(const QString& pattern, int copy) {
    return QString(pattern).replace(QStringLiteral("{c}"), QString::number(copy));
}

QHash<QString, CellGeometry> buildCells(InvoiceKind kind) {
    const bool tax = kind == InvoiceKind::Tax;
    QHash<QString, CellGeometry> g;
    for (int c : {2, 1}) {
        const int i = c == 2 ? 0 : 1;  // 0 the supplier's copy above
        auto put = [&](const QString& name, double x, double y, double w, double h, double pt = 9,
                       bool bold = false, Qt::Alignment align = kAlignLeft) {
            g.insert(name, CellGeometry{QRectF(x, y, w, h), pt, bold, align});
        };
        // One cell of both copies: y above and below.
        auto cell = [&](const char* pattern, double x, double y2, double y1, double w, double h,
                        double pt = 9, bool bold = false, Qt::Alignment align = kAlignLeft) {
            put(named(QString::fromLatin1(pattern), c), x, i == 0 ? y2 : y1, w, h, pt, bold, align);
        };
        const double serialX[] = {120.4, 126.7, 138.6, 145.0, 150.8, 157.2};
        for (int k = 0; k < 6; ++k)
            put(QStringLiteral("QRLabelBun%1_%2").arg(c).arg(k + 1), serialX[k],
                i == 0 ? 20.9 : 164.6, 1.9, 3.4);
        cell("QRLabelNo{c}", 30.7, 27.3, 170.9, 52.1, 5.6, 14.25, true, kAlignCentre);
        cell("QRLabelCompany{c}_1", 30.2, 34.4, 178.3, 25.9, 6.6);
        // The representative's name takes the height of its row, as the name beside it does: a
        // long one goes on in a second line.
        cell("QRLabelBoss{c}1", 63.0, 34.4, 178.3, 20.4, 6.6);
        cell("QRLabelAddr{c}1", 30.2, 42.3, 185.7, 53.2, 3.4);
        cell("QRLabelAddr{c}2", 30.2, 45.8, 189.4, 53.2, 3.4);
        cell("QRLabelBiz{c}1", 30.2, 50.3, 193.9, 20.9, 6.3);
        cell("QRLabelIem{c}1", 57.7, 50.3, 193.9, 25.9, 6.3);
        const double saupX[] = {105.8, 110.3, 115.1, 124.6, 129.4,
                                138.6, 143.4, 148.2, 152.9, 157.2};
        for (int k = 0; k < 10; ++k)
            put(QStringLiteral("QRLabelNum%1_%2").arg(c).arg(k + 1), saupX[k],
                i == 0 ? 28.0 : 172.5, 1.9, 3.4);
        cell("QRLabelCompany{c}_2", 105.0, 34.4, 178.3, 26.5, 6.6);
        cell("QRLabelBoss{c}2", 138.4, 34.4, 178.3, 20.4, 6.6);
        cell("QRLabelAddr{c}3", 105.0, 42.3, 185.7, 54.5, 3.4);
        cell("QRLabelAddr{c}4", 105.0, 45.8, 189.4, 54.5, 3.4);
        cell("QRLabelBiz{c}2", 105.0, 50.3, 193.9, 20.9, 6.3);
        cell("QRLabelIem{c}2", 133.3, 50.3, 193.9, 25.9, 6.3);

        const double amountRow = i == 0 ? 68.8 : 212.7;
        put(named(QStringLiteral("QRLabelDate{c}_Year"), c), 10.8, amountRow, 4.5, 3.7, 9.75, true,
            kAlignCentre);
        put(named(QStringLiteral("QRLabelDate{c}_Month"), c), 17.5, amountRow, 5.6, 3.7, 9.75, true,
            kAlignCentre);
        put(named(QStringLiteral("QRLabelDate{c}_Day"), c), 23.8, amountRow, 5.6, 3.7, 9.75, true,
            kAlignCentre);
        put(named(QStringLiteral("QRLabelEmpty{c}"), c), 31.5, amountRow, 5.3, 3.7, 9.75, true,
            kAlignCentre);
        const double priceX[] = {39.4, 44.2, 49.5, 54.2, 59.0, 64.0, 69.3, 74.1, 79.1, 84.1};
        for (int k = 0; k < 10; ++k)
            put(QStringLiteral("QRLabelPrice%1_%2").arg(c).arg(k), priceX[k], amountRow, 3.4, 3.7,
                9.75, true, kAlignCentre);
        if (tax) {
            const double taxX[] = {89.2, 93.9, 99.0, 103.7, 108.7, 113.5, 118.5, 123.3, 128.3};
            for (int k = 0; k < 9; ++k)
                put(QStringLiteral("QRLabelTax%1_%2").arg(c).arg(k), taxX[k], amountRow, 3.4, 3.7,
                    9.75, true, kAlignCentre);
            put(c == 2 ? QStringLiteral("QRMemo1") : QStringLiteral("QRMemo2"), 133.3,
                i == 0 ? 62.2 : 206.1, 25.7, 13.0);
        } else {
            put(c == 2 ? QStringLiteral("QRMemo1") : QStringLiteral("QRMemo2"), 89.4,
                i == 0 ? 61.9 : 205.8, 70.1, 13.2);
        }

        for (int n = 1; n <= 4; ++n) {
            const double y = kLineTop[i][n - 1];
            // The texts of words stand in the whole row, a hair off its rules.
            const double row = kLineRule[i][n - 1] + 0.03;
            auto line = [&](const char* pattern, double x, double top, double w, double h,
                            Qt::Alignment align) {
                put(named(QString::fromLatin1(pattern), c).arg(n), x, top, w, h, 9, false, align);
            };
            line("QRLabelMonth{c}_%1", 10.3, y, 4.0, 3.4, kAlignCentre);
            line("QRLabelDay{c}_%1", 15.1, y, 4.0, 3.4, kAlignCentre);
            line("QRLabelGood{c}_%1", 20.4, row, 34.1, kLineRoomMm, kAlignLeft);
            line("QRLabelType{c}_%1", 56.1, row, 11.4, kLineRoomMm, kAlignLeft);
            line("QRLabelCount{c}_%1", 69.1, y, 10.6, 4.0, kAlignRight);
            const QString memo = QStringLiteral("QRLabelMemo%1").arg(c == 2 ? 6 + n : 2 + n);
            if (tax) {
                line("QRLabelOne_Price{c}_%1", 81.8, y, 16.9, 4.0, kAlignRight);
                line("QRLabelAmount{c}_%1", 100.5, y, 27.5, 4.0, kAlignRight);
                put(QStringLiteral("QRLabelTax%1_%2").arg(c == 2 ? 4 : 3).arg(n), 129.9, y, 18.8,
                    4.0, 9, false, kAlignRight);
                put(memo, 150.5, row, 9.3, kLineRoomMm);
            } else {
                line("QRLabelOne_Price{c}_%1", 80.7, y, 18.3, 4.0, kAlignRight);
                line("QRLabelAmount{c}_%1", 102.4, y, 24.9, 4.0, kAlignRight);
                put(memo, 129.4, row, 30.2, kLineRoomMm);
            }
        }
        const double totalsY = i == 0 ? 115.9 : 259.8;
        put(named(QStringLiteral("QRLabel_hap{c}"), c), 11.4, totalsY, 29.1, 3.4, 9, false,
            kAlignRight);
        const char* payments[] = {"QRLabel_money{c}", "QRLabel_moneycheck{c}", "QRLabel_bill{c}",
                                  "QRLabel_uncollect{c}"};
        const double paymentX[] = {42.9, 63.8, 84.7, 105.3};
        for (int k = 0; k < 4; ++k)
            put(named(QString::fromLatin1(payments[k]), c), paymentX[k], totalsY, 18.8, 3.4, 9,
                false, kAlignRight);
        put(named(QStringLiteral("QRLabelBelowEmpty{c}"), c), kMarkX, i == 0 ? 104.5 : 248.7,
            kMarkWidth, 4.8, 9.75, true, kAlignLeft);
    }
    return g;
}

}  // namespace

QSizeF invoiceDrawingSize(InvoiceKind kind) {
    return QSizeF(170.1, kind == InvoiceKind::Tax ? 274.4 : 276.5);
}

const QHash<QString, CellGeometry>& invoiceCellGeometry(InvoiceKind kind) {
    static const QHash<QString, CellGeometry> taxCells = buildCells(InvoiceKind::Tax);
    static const QHash<QString, CellGeometry> exemptCells = buildCells(InvoiceKind::Exempt);
    return kind == InvoiceKind::Tax ? taxCells : exemptCells;
}

QRectF belowEmptyBox(InvoicePrintModel::BelowEmpty place, int copy) {
    const bool above = copy == 2;
    double y = 0;
    switch (place) {
        case InvoicePrintModel::BelowEmpty::Designed:
            y = above ? 104.5 : 248.7;
            break;
        case InvoicePrintModel::BelowEmpty::AfterLine1:
            y = above ? 89.7 : 235.0;
            break;
        case InvoicePrintModel::BelowEmpty::AfterLine2:
            y = above ? 97.4 : 242.4;
            break;
        case InvoicePrintModel::BelowEmpty::AfterLine3:
            y = above ? 104.5 : 250.0;
            break;
        case InvoicePrintModel::BelowEmpty::Hidden:
            return {};
    }
    return QRectF(kMarkX, y, kMarkWidth, 4.8);
}

QRectF saupWholeBox(int copy) {
    // The row runs from the caption's rule at 104.5 to the frame at 160.3, between 25.3 and
    // 33.3 above and 168.9 and 177.0 below.
    return QRectF(105.0, copy == 2 ? 25.6 : 169.2, 54.8, 7.4);
}

QRectF receiptCircleBox(int copy) {
    return QRectF(141.8, copy == 2 ? 110.9 : 254.8, 9.3, 4.2);
}

QRectF claimCircleBox(int copy) {
    return QRectF(141.8, copy == 2 ? 115.4 : 259.3, 9.3, 4.2);
}

QRectF sealBox(InvoiceKind kind, int copy) {
    const double side = kind == InvoiceKind::Tax ? 15.1 : 27.8;
    return QRectF(71.4, copy == 2 ? 30.4 : 174.4, side, side);
}

InvoiceSeal loadSeal(const QString& use, const QByteArray& jpeg, const QString& width,
                     const QString& height, QString* notice) {
    if (use != QStringLiteral("사용함") || jpeg.isEmpty()) return {};
    const QImage picture = QImage::fromData(jpeg, "JPEG");
    if (picture.isNull()) {
        if (notice)
            *notice = QStringLiteral(
                "환경설정의 도장 그림을 읽을 수 없어 도장 없이 인쇄합니다. 도장은 JPEG 그림으로 "
                "넣으십시오.");
        return {};
    }
    const std::optional<std::pair<double, double>> size = sealSize(width, height);
    if (!size) {
        if (notice)
            *notice = QStringLiteral(
                          "환경설정의 도장 크기(%1 x %2)가 숫자가 아니어서 도장 없이 인쇄합니다.")
                          .arg(width, height);
        return {};
    }
    return InvoiceSeal{picture, size->first, size->second};
}

QPageLayout invoicePageLayout(const PrintMargins& margins) {
    return print::withLeastMargins(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(margins.left, margins.top, 0, 0),
                                               QPageLayout::Millimeter, QMarginsF()));
}

namespace {

// Measured at 1200 dpi, so the measure does not hang on the screen's resolution.
const QImage& measureDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(47244);
        img.setDotsPerMeterY(47244);
        return img;
    }();
    return device;
}

QFont cellFace(const CellGeometry& cell, double pt) {
    static const QString kFont = QStringLiteral("NanumGothic");  // stands for 굴림
    QFont f(kFont);
    f.setBold(cell.bold);
    // The outline metrics the page is painted with.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(pt);
    return f;
}

// True when the text stands on one line of its cell at the cell's own size.
bool fitsAtOwnSize(const CellGeometry& cell, const QString& text) {
    const QFontMetricsF fm(cellFace(cell, cell.pt), &measureDevice());
    return fm.horizontalAdvance(text) * 25.4 / 1200.0 <= cell.box.width();
}

}  // namespace

AddressBlock addressBlock(const CellGeometry& first, const CellGeometry& second,
                          const QString& line1, const QString& line2) {
    // Each line on its own row while both stand there at their size: the form as designed.
    if ((line1.isEmpty() || fitsAtOwnSize(first, line1)) &&
        (line2.isEmpty() || fitsAtOwnSize(second, line2)))
        return {};
    // A longer address takes both rows as one cell, its words wrapped into them before they
    // shrink: one line cut with "…" beside an empty second row loses the buyer's street.
    QStringList parts;
    for (const QString& l : {line1.trimmed(), line2.trimmed()})
        if (!l.isEmpty()) parts << l;
    CellGeometry both = first;
    both.box = first.box.united(second.box);
    return {true, both, parts.join(QLatin1Char(' '))};
}

QFont fittedCellFont(const CellGeometry& cell, const QString& text, double oneLineLeastPt) {
    const QImage& device = measureDevice();
    QFont f = cellFace(cell, cell.pt);
    // A text of several lines (the memo) fits by its widest line, and all its lines by height.
    const QStringList lines = text.split(QLatin1Char('\n'));
    double pt = cell.pt;
    for (;;) {
        f.setPointSizeF(pt);
        const QFontMetricsF fm(f, &device);
        double widest = 0;
        for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
        const bool fits = widest * 25.4 / 1200.0 <= cell.box.width() &&
                          (lines.size() == 1 ||
                           lines.size() * fm.lineSpacing() * 25.4 / 1200.0 <= cell.box.height());
        // Never under the readable size: what does not fit there is broken into lines.
        const double least = std::min(cell.pt, oneLineLeastPt);
        if (fits || pt <= least + 1e-9) return f;
        pt -= 0.25;
    }
}

print::PrintedPage composeInvoiceData(const InvoicePrintModel& source, const QPageLayout& page,
                                      print::Pass pass, const QString& texpaper,
                                      const InvoiceSeal& seal) {
    InvoicePrintModel model = source;
    if (pass == print::Pass::Printer) model.applyPaperType(texpaper);
    const QMarginsF m = page.margins(QPageLayout::Millimeter);
    auto onPage = [&](const QRectF& r) { return r.translated(m.left(), m.top()); };
    const QHash<QString, CellGeometry>& geometry = invoiceCellGeometry(model.kind);
    print::PrintedPage out;
    // A fixed order of drawing, whatever the hash's.
    QList<QString> names = model.names();
    std::sort(names.begin(), names.end());
    // A text in its cell, sized to it.
    // oneLineLeast: how far a text narrows on its one line before it is broken into lines;
    // condense: words too are drawn in a narrower face before anything of them is cut.
    auto textOp = [&](const CellGeometry& g, const QString& text, const QColor& colour,
                      double oneLineLeast = print::kReadablePt, bool condense = false) {
        print::DrawOp op;
        op.kind = print::DrawOp::Kind::Text;
        // The page's painter keeps a text kTextPaddingMm off both sides of its rectangle: the
        // rectangle reaches that far beyond the cell, so the text stands in the cell itself.
        op.rect = onPage(g.box.adjusted(-print::kTextPaddingMm, 0, print::kTextPaddingMm, 0));
        op.text = text;
        op.font = fittedCellFont(g, text, oneLineLeast);
        op.alignment = g.align;
        // The memo keeps the lines it was typed in, from the top of its box.
        op.multiline = text.contains(QLatin1Char('\n'));
        if (op.multiline) op.alignment = Qt::AlignLeft | Qt::AlignTop;
        // A text still too wide at the readable size (a long 규격) goes on in the lines its
        // cell holds rather than shrinking out of sight, and where even they are too few ends
        // in a mark that it goes on; a figure narrows on its line.
        print::fitToCell(op, 1.0, print::kReadablePt, condense);
        op.color = colour;
        out.ops.push_back(op);
    };
    // The supplier's and the buyer's address, each two rows of one copy.
    QSet<QString> joined;
    for (int copy : {2, 1}) {
        for (const auto& [a, b] : {std::pair{1, 2}, std::pair{3, 4}}) {
            const QString first = QStringLiteral("QRLabelAddr%1%2").arg(copy).arg(a);
            const QString second = QStringLiteral("QRLabelAddr%1%2").arg(copy).arg(b);
            const PrintCell one = model.cell(first);
            const PrintCell two = model.cell(second);
            const AddressBlock block = addressBlock(geometry.value(first), geometry.value(second),
                                                    one.visible ? one.text : QString(),
                                                    two.visible ? two.text : QString());
            if (!block.joined) continue;
            joined << first << second;
            // Both fields near full: at the readable size in a narrower face, as a long 규격
            // is, rather than cut with its street lost.
            textOp(block.cell, block.text, one.colour, block.cell.pt, true);
        }
    }
    for (const QString& name : names) {
        const PrintCell cell = model.cell(name);
        if (!cell.visible || cell.text.isEmpty() || joined.contains(name)) continue;
        CellGeometry g = geometry.value(name);
        if (name.startsWith(QLatin1String("QRLabelBelowEmpty"))) {
            if (model.belowEmpty == InvoicePrintModel::BelowEmpty::Hidden) continue;
            g.box = belowEmptyBox(model.belowEmpty, name.endsWith(QLatin1Char('2')) ? 2 : 1);
        }
        textOp(g, cell.text, cell.colour);
    }
    if (!model.saupWhole.isEmpty())
        for (int copy : {2, 1})
            textOp(CellGeometry{saupWholeBox(copy), 9.75, true, kAlignCentre}, model.saupWhole,
                   Qt::black);
    if (!seal.picture.isNull()) {
        for (int copy : {2, 1}) {
            QRectF box = sealBox(model.kind, copy);
            if (seal.widthMm > 0 && seal.heightMm > 0)
                box.setSize(QSizeF(seal.widthMm, seal.heightMm));
            print::DrawOp op;
            op.kind = print::DrawOp::Kind::Picture;
            op.rect = onPage(box);
            op.picture = seal.picture;
            out.ops.push_back(op);
        }
    }
    return out;
}

}  // namespace invoices
