#include "platform/print/PreviewDialog.h"

#include <QAction>
#include <QPrinter>

namespace print {

PreviewDialog::PreviewDialog(std::function<PrintedDocument(const QPageLayout&)> layout,
                             const QPageLayout& page, QWidget* parent)
    : QPrintPreviewDialog(parent), layout_(std::move(layout)) {
    setObjectName(QStringLiteral("PrintPreview"));
    printer()->setPageLayout(page);
    doc_ = layout_(page);
    // Fitting the whole page showed a portrait A4 at about half its size, too small to read
    // on a desktop screen: the page fills the preview's width and scrolls instead.
    if (auto* fitWidth = findChild<QAction*>(QStringLiteral("fitWidthAction"))) fitWidth->trigger();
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
