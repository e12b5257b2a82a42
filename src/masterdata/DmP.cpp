/*
 * Turns labels and margins into a printable document and shows it in the preview. Each label gets
 * its page and rectangle from its index, and its four texts are drawn into boxes relative to that
 * rectangle.
 */
#include "masterdata/DmP.h"

#include <QFont>

#include "common/grid/PrintPreview.h"

namespace {

QFont gulim(int pixels) {
    QFont f(QStringLiteral("굴림"));
    f.setPixelSize(pixels);
    return f;
}

// A text of a label, kept inside its label: a narrower column cuts the box, not the page.
void addText(print::PrintedPage& page, const QRectF& label, const labelsheet::TextBox& box,
             const QString& text) {
    if (text.isEmpty()) return;
    print::DrawOp op;
    op.kind = print::DrawOp::Kind::Text;
    // A box at (10, 20) on a label at (100, 50) lands at (110, 70).
    op.rect = box.rect.translated(label.topLeft()).intersected(label);
    op.text = text;
    op.font = gulim(box.pixelSize);
    op.alignment = box.alignment;
    op.color = Qt::black;
    page.ops.push_back(op);
}

}  // namespace

Tdm_p_f::Tdm_p_f(const labelsheet::Margins& margins, std::vector<labelsheet::Label> labels)
    : margins_(margins), labels_(std::move(labels)) {}

QPageLayout Tdm_p_f::pageLayout() {
    // No page margins here, since the label margins already go into the placement.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

print::PrintedDocument Tdm_p_f::document() const {
    print::PrintedDocument doc;
    doc.page = pageLayout();
    const auto sheet = labelsheet::sheet(margins_);
    if (!sheet) return doc;
    const int per = sheet->perPage();
    // Rounds up: 17 labels at 16 a sheet give (17 + 15) / 16 = 2 pages. No labels still give one
    // blank page.
    const int pages = std::max(1, int((labels_.size() + per - 1) / per));
    doc.pages.resize(pages);
    for (int i = 0; i < int(labels_.size()); ++i) {
        const labelsheet::Label& l = labels_[i];
        // Skipped without closing the gap, which keeps the start position.
        if (l.isEmpty()) continue;
        const labelsheet::Placement at = labelsheet::place(*sheet, margins_, i);
        print::PrintedPage& page = doc.pages[at.page];
        addText(page, at.rect, labelsheet::postcodeBox(), l.cpost);
        addText(page, at.rect, labelsheet::address1Box(), l.cadd1);
        addText(page, at.rect, labelsheet::address2Box(), l.cadd2);
        addText(page, at.rect, labelsheet::nameBox(), l.name);
    }
    return doc;
}

void Tdm_p_f::preview(QWidget* parent) const {
    const print::PrintedDocument doc = document();
    // The document is captured by value, and the layout passed in is ignored.
    printpreview::showPreview([doc](const QPageLayout&) { return doc; }, pageLayout(), parent);
}
