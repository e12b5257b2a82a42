#include "platform/print/PreviewDialog.h"

#include <QPrinter>

namespace print {

PreviewDialog::PreviewDialog(std::function<PrintedDocument(const QPageLayout&)> layout,
                             const QPageLayout& page, QWidget* parent)
    : QPrintPreviewDialog(parent), layout_(std::move(layout)) {
    setObjectName(QStringLiteral("PrintPreview"));
    printer()->setPageLayout(page);
    doc_ = layout_(page);
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        // The page setup of the preview may have changed the paper or the orientation.
        QPageLayout now = p->pageLayout();
        now.setUnits(QPageLayout::Millimeter);
        QPageLayout had = doc_.page;
        had.setUnits(QPageLayout::Millimeter);
        if (!now.isEquivalentTo(had)) doc_ = layout_(now);
        renderDocument(doc_, p);
    });
}

}  // namespace print
