#pragma once
// Printing without a preview, and where printed documents go. A layout function is asked for
// the page and the pass it lays out for: the screen's preview or the printer. The two differ
// only for forms printed on pre-printed paper, whose frame and captions the paper carries: the
// printer pass leaves them out, the preview shows the whole form.

#include <QPageLayout>
#include <functional>

#include "platform/print/PrintEngine.h"

namespace print {

enum class Pass { Preview, Printer };

using PassLayout = std::function<PrintedDocument(const QPageLayout&, Pass)>;

// Receives every document printed (at once or from a preview) in place of a printer while it is
// set: tests record what was printed. An empty function restores the printer.
using PrinterSink = std::function<void(const PrintedDocument&)>;
void setPrinterSink(PrinterSink sink);
bool hasPrinterSink();

// Lays the document out for the printer pass and prints it at once on the default printer, one
// copy. Throws std::runtime_error with a Korean message when there is no printer.
void printNow(const PassLayout& layout, const QPageLayout& page);

// Hands a document laid out for the printer to the sink, or renders it on `printer` (set up for
// its page) when no sink is set.
void sendToPrinter(const PrintedDocument& doc, QPrinter* printer);

}  // namespace print
