#include "platform/print/PreviewDialog.h"

#include <QAction>
#include <QPrinter>

namespace print {

PreviewDialog::PreviewDialog(std::function<PrintedDocument(const QPageLayout&)> layout,
                             const QPageLayout& page, QWidget* parent)
    : QPrintPreviewDialog(parent), layout_(std::move(layout)) {
    setObjectName(QStringLiteral("PrintPreview"));
    printer()->setPageLayout(page);
    asked_ = page;
    asked_.setUnits(QPageLayout::Millimeter);
    doc_ = layout_(asked_);
    if (!doc_.formName.isEmpty()) setObjectName(doc_.formName);
    // Fitting the whole page showed a portrait A4 at about half its size, too small to read
    // on a desktop screen: the page fills the preview's width and scrolls instead.
    if (auto* fitWidth = findChild<QAction*>(QStringLiteral("fitWidthAction"))) fitWidth->trigger();
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        // The page setup of the preview may have changed the paper or the orientation; the
        // print dialog also hands over the printer's own margins (none for a PDF file), which
        // must not replace the ones the print's settings give.
        const QPageLayout now = relaidPage(asked_, p->pageLayout());
        if (!now.isEquivalentTo(asked_)) {
            asked_ = now;
            doc_ = layout_(asked_);
        }
        renderDocument(doc_, p);
    });
}

}  // namespace print
