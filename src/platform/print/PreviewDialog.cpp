#include "platform/print/PreviewDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/ui/MessageBox.h"

namespace print {

PreviewDialog::PreviewDialog(std::function<PrintedDocument(const QPageLayout&)> layout,
                             const QPageLayout& page, QWidget* parent)
    : PreviewDialog(PassLayout([layout = std::move(layout)](const QPageLayout& p, Pass) {
                        return layout(p);
                    }),
                    page, parent) {}

PreviewDialog::PreviewDialog(PassLayout layout, const QPageLayout& page, QWidget* parent)
    : QPrintPreviewDialog(parent), layout_(std::move(layout)) {
    setObjectName(QStringLiteral("PrintPreview"));
    printer()->setPageLayout(page);
    asked_ = page;
    asked_.setUnits(QPageLayout::Millimeter);
    doc_ = layout_(asked_, Pass::Preview);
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
            doc_ = layout_(asked_, Pass::Preview);
        }
        renderDocument(doc_, p);
    });
    // The toolbar's print button would paint the preview's document; it prints one laid out for
    // the printer instead.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* a : findChildren<QAction*>()) {
        if (a->text() != printText) continue;
        QObject::disconnect(a, &QAction::triggered, this, nullptr);
        a->setObjectName(QStringLiteral("printAction"));
        connect(a, &QAction::triggered, this, &PreviewDialog::printFromPreview);
        print_ = a;
        break;
    }
}

void PreviewDialog::printFromPreview() {
    QPrinter* p = printer();
    if (!hasPrinterSink()) {
        QPrintDialog dlg(p, this);
        if (ui::runModal(&dlg) != QDialog::Accepted) return;
    }
    const QPageLayout page = relaidPage(asked_, p->pageLayout());
    sendToPrinter(layout_(page, Pass::Printer), p);
    accept();
}

}  // namespace print
