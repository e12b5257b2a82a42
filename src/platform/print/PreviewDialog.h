#pragma once
// The print preview of every print: the document on the screen with printing and page setup.
// A change of paper or orientation in the page setup lays the document out again. The preview's
// print button lays the document out once more for the printer: a form printed on pre-printed
// paper leaves out on paper what the preview shows (see Pass).

#include <QPrintPreviewDialog>
#include <functional>

#include "platform/print/PrintEngine.h"
#include "platform/print/PrintOut.h"

namespace print {

class PreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
  public:
    // layout gives the document for a page (paper, orientation, margins), the same on the
    // screen and on the printer.
    PreviewDialog(std::function<PrintedDocument(const QPageLayout&)> layout,
                  const QPageLayout& page, QWidget* parent = nullptr);
    // layout gives the document for a page and a pass: the preview lays out for
    // Pass::Preview, its print action for Pass::Printer.
    PreviewDialog(PassLayout layout, const QPageLayout& page, QWidget* parent = nullptr);

    // The document as last laid out for the preview.
    const PrintedDocument& document() const { return doc_; }

    // The preview's print action (the toolbar's print button): lays the document out for the
    // printer pass and prints it, through the printer sink when one is set, else through the
    // print dialog.
    QAction* printAction() const { return print_; }
    void printFromPreview();

  protected:
    // Opens over the screen's free area, the page at the preview's full width, at its top.
    void showEvent(QShowEvent* e) override;

  private:
    void showPageTop();

    PassLayout layout_;
    PrintedDocument doc_;
    QPageLayout asked_;  // the page the document was last laid out for
    QAction* print_ = nullptr;
    bool shown_ = false;
};

}  // namespace print
