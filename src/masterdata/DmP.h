#pragma once
// The address-label sheet: labels laid out on A4 pages of two columns by the sheet's rules
// (LabelSheet.h). It is given its margins and the labels position by position and reads no
// window.

#include <vector>

#include "masterdata/LabelSheet.h"
#include "platform/print/PrintEngine.h"

class QWidget;

class Tdm_p_f {
  public:
    Tdm_p_f(const labelsheet::Margins& margins, std::vector<labelsheet::Label> labels);

    // The pages; at least one, also without a label. Empty without room for a label.
    print::PrintedDocument document() const;
    // The preview, zoomed to fit the page (through the modal runner).
    void preview(QWidget* parent) const;

    static QPageLayout pageLayout();

  private:
    labelsheet::Margins margins_;
    std::vector<labelsheet::Label> labels_;
};
