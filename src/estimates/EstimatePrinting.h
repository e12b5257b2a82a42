#pragma once
// What the entry form asks of its print: the preview of the document it has just stored. The form
// knows nothing of the page or the settings the print reads; the print form supplies the one
// implementation.

class QWidget;

namespace estimates {

struct EstimateDraft;

class EstimatePrinting {
  public:
    virtual ~EstimatePrinting() = default;
    // Shows the document's print preview over parent (modal); throws when the print cannot be
    // made, and the form says so.
    virtual void preview(const EstimateDraft& doc, QWidget* parent) = 0;
};

// The print form's implementation, reading the settings row of the open data file.
EstimatePrinting& estimatePrinting();

}  // namespace estimates
