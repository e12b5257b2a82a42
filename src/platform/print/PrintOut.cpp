/*
 * Sends a laid-out document to the sink if one is set and to a printer otherwise, whether printNow
 * lays it out first or sendToPrinter receives it ready.
 */
#include "platform/print/PrintOut.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

namespace print {

namespace {
PrinterSink& sink() {
    static PrinterSink s;
    return s;
}
}  // namespace

void setPrinterSink(PrinterSink s) {
    sink() = std::move(s);
}

bool hasPrinterSink() {
    return bool(sink());
}

void sendToPrinter(const PrintedDocument& doc, QPrinter* printer) {
    if (sink()) {
        sink()(doc);
        return;
    }
    renderDocument(doc, printer);
}

void printNow(const PassLayout& layout, const QPageLayout& page) {
    QPageLayout mm = page;
    mm.setUnits(QPageLayout::Millimeter);
    mm = withLeastMargins(mm);
    // Tested before any printer is looked up, so a sink gets its document even on a machine
    // without a printer.
    if (sink()) {
        sink()(layout(mm, Pass::Printer));
        return;
    }
    if (QPrinterInfo::defaultPrinter().isNull())
        throw std::runtime_error("설치된 프린터가 없어 인쇄할 수 없습니다.");
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    if (!printer.isValid())
        throw std::runtime_error("프린터를 사용할 수 없어 인쇄하지 못했습니다.");
    // The paper is the print's own; the printer only says how near its edges it prints.
    QPageLayout device = printer.pageLayout();
    // minimumMargins() answers in its layout's own units, so this must be millimetres to match mm
    // below.
    device.setUnits(QPageLayout::Millimeter);
    mm = withLeastMargins(mm, device.minimumMargins());
    printer.setPageLayout(mm);
    renderDocument(layout(mm, Pass::Printer), &printer);
}

}  // namespace print
