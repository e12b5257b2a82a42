#pragma once
// The print preview of every print: the document on the screen with printing and page setup.
// A change of paper or orientation in the page setup lays the document out again.

#include <QPrintPreviewDialog>
#include <functional>

#include "platform/print/PrintEngine.h"

namespace print {

class PreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
  public:
    // layout gives the document for a page (paper, orientation, margins).
    PreviewDialog(std::function<PrintedDocument(const QPageLayout&)> layout,
                  const QPageLayout& page, QWidget* parent = nullptr);

    // The document as last laid out for the preview.
    const PrintedDocument& document() const { return doc_; }

  private:
    std::function<PrintedDocument(const QPageLayout&)> layout_;
    PrintedDocument doc_;
    QPageLayout asked_;  // the page the document was last laid out for
};

}  // namespace print
