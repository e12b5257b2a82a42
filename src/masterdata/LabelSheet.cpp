/*
 * Turns margins into a grid of labels, and recipients into the texts that fill it. sheet() gives
 * the grid, clampStart() limits the start to it, and the label builders return a list whose index
 * is the position that place() turns into a page and rectangle. The blank labels at the front are
 * what shifts the others.
 */
#include "masterdata/LabelSheet.h"

#include <algorithm>
#include <cmath>

namespace labelsheet {

// With the default margins, the height is 297 - 15 - 10 = 272, which holds 8 rows of 33.87, and
// each column is (210 - 6 - 4) / 2 = 100 wide.
std::optional<Sheet> sheet(const Margins& m) {
    if (m.top < 0 || m.left < 0) return std::nullopt;
    const double height = kPageHeight - m.top - kBottomMargin;
    const double width = (kPageWidth - m.left - kRightMargin) / 2.0;
    // A hair of tolerance: 8 rows of 33.87 are 270.96 and must fit in 271 whatever the rounding.
    const int rows = height <= 0 ? 0 : int(std::floor(height / kLabelHeight + 1e-9));
    if (rows < 1 || width < kMinColumnWidth) return std::nullopt;
    return Sheet{rows, std::min(width, kLabelWidth)};
}

QString noRoomMessage(const Margins& m) {
    return QStringLiteral(
               "상단여백 %1mm, 좌측여백 %2mm 로는 용지에 주소 한 장도 들어가지 않습니다.\n"
               "여백을 줄인 뒤 다시 출력하십시오.")
        .arg(m.top)
        .arg(m.left);
}

// With 8 rows, position 11 is page 0, column 1, row 3, and position 19 is page 1, column 0, row 3.
// The sheet must have at least one row, as sheet() guarantees, or the division fails.
Placement place(const Sheet& s, const Margins& m, int position) {
    const int per = s.perPage();
    const int page = position / per;
    const int at = position % per;
    const int column = at / s.rowsPerColumn;
    const int row = at % s.rowsPerColumn;
    // Columns step by the full half width, while the rectangle uses the capped columnWidth.
    const double colWidth = (kPageWidth - m.left - kRightMargin) / 2.0;
    return {page, QRectF(m.left + column * colWidth, m.top + row * kLabelHeight, s.columnWidth,
                         kLabelHeight)};
}

TextBox postcodeBox() {
    return {QRectF(6.09, 3.97, 16.40, 5.0), Qt::AlignLeft | Qt::AlignVCenter, 12};
}
TextBox address1Box() {
    return {QRectF(6.09, 11.64, 87.05, 5.0), Qt::AlignLeft | Qt::AlignVCenter, 12};
}
TextBox address2Box() {
    return {QRectF(6.09, 17.46, 87.05, 5.0), Qt::AlignLeft | Qt::AlignVCenter, 12};
}
TextBox nameBox() {
    // Right-aligned, its right edge at 92.87; it grows to the left with the text.
    return {QRectF(6.09, 26.19, 92.87 - 6.09, 5.5), Qt::AlignRight | Qt::AlignVCenter, 13};
}

QStringList addresseeModes() {
    return {QStringLiteral("거래처"), QStringLiteral("대표자"), QStringLiteral("거래담당자"),
            QStringLiteral("거래처+대표자")};
}

// The honorific is added whatever the names hold, so with blank names it stands alone.
QString nameLine(const Recipient& r, const QString& mode, const QString& honorific) {
    QStringList parts;
    if (mode == u"대표자")
        parts << r.daepyo;
    else if (mode == u"거래담당자")
        parts << r.cudamdang;
    else if (mode == u"거래처+대표자")
        parts << r.name << r.daepyo;
    else
        parts << r.name;
    parts << honorific;
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty()) kept << p.trimmed();
    return kept.join(u' ');
}

// The inner max keeps the upper bound at 1 or more, as std::clamp needs bounds in order.
int clampStart(int start, const Sheet& s) {
    return std::clamp(start, 1, std::max(1, s.perPage()));
}

std::vector<Label> recipientLabels(int start, const std::vector<Recipient>& recipients,
                                   const QString& mode, const QString& honorific) {
    // The max stops a start below 1 from becoming a huge unsigned size.
    std::vector<Label> out(std::max(0, start - 1));
    out.reserve(out.size() + recipients.size());
    for (const Recipient& r : recipients)
        out.push_back({r.cpost, r.cadd1, r.cadd2, nameLine(r, mode, honorific)});
    return out;
}

std::vector<Label> ownLabels(int start, int count, const OwnAddress& own) {
    std::vector<Label> out(std::max(0, start - 1));
    for (int i = 0; i < count; ++i) out.push_back({own.post, own.add1, own.add2, own.name});
    return out;
}

}  // namespace labelsheet
