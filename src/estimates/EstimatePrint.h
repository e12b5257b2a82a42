#pragma once
// The printed estimate or purchase order: the model laid out on its A4 form by the one print
// engine, and the preview that shows it.

#include "estimates/EstimatePrintModel.h"
#include "estimates/EstimatePrinting.h"
#include "platform/print/PrintEngine.h"

class QWidget;
class Tdbmdl_f;

namespace estimates {

// The pages of the model: the title block on the first page, the column header and the table
// rows on every page, and the messages with the person line at the foot of every page.
print::PrintedDocument estimatePrint(const EstimatePrintModel& m);

// The settings row's values the print takes.
EstimatePrintSettings readEstimatePrintSettings(Tdbmdl_f* dm);

// Shows the document in the shared preview (modal, through the dialog runner); a stamp picture
// that does not decode is said first, and the document prints without it.
void previewEstimate(const EstimateDraft& doc, const EstimatePrintSettings& s, QWidget* parent);

}  // namespace estimates
