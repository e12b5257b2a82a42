#include "platform/print/PreviewDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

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
    asked_ = page;
    asked_.setUnits(QPageLayout::Millimeter);
    asked_ = withLeastMargins(asked_);
    printer()->setPageLayout(asked_);
    doc_ = layout_(asked_, Pass::Preview);
    // A print too wide for its page turns it to landscape: the preview shows that page.
    if (doc_.page.isValid() && doc_.page.orientation() != asked_.orientation()) {
        asked_.setOrientation(doc_.page.orientation());
        printer()->setPageLayout(asked_);
    }
    if (!doc_.formName.isEmpty()) setObjectName(doc_.formName);
    // Fitting the whole page showed a portrait A4 at about half its size, too small to read
    // on a desktop screen: the page fills the preview's width and scrolls instead.
    if (auto* fitWidth = findChild<QAction*>(QStringLiteral("fitWidthAction"))) fitWidth->trigger();
    // The fit is made again as the window grows, and each time scrolls to the page's middle.
    if (auto* w = findChild<QPrintPreviewWidget*>())
        connect(w, &QPrintPreviewWidget::previewChanged, this, &PreviewDialog::showPageTop);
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

void PreviewDialog::showEvent(QShowEvent* e) {
    if (!shown_) {
        shown_ = true;
        // Its own small size showed a landscape page at half its size: the preview takes the
        // screen's free area, as a document viewer does.
        if (const QScreen* s = screen()) setGeometry(s->availableGeometry());
    }
    QPrintPreviewDialog::showEvent(e);
    // The fit to the width scrolls to the page's middle; its top is where reading starts.
    QTimer::singleShot(0, this, &PreviewDialog::showPageTop);
}

void PreviewDialog::showPageTop() {
    auto* w = findChild<QPrintPreviewWidget*>();
    // Only while the page is fitted to the width and its first page shown: a zoom of the
    // user's or a later page stays where it is.
    if (!w || w->zoomMode() != QPrintPreviewWidget::FitToWidth || w->currentPage() > 1) return;
    if (auto* view = w->findChild<QGraphicsView*>())
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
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
