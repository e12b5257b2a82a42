#include "invoices/InvoicePrinter.h"

namespace invoices {

namespace {
RecordingInvoicePrinter& recording() {
    static RecordingInvoicePrinter p;
    return p;
}
InvoicePrinter*& current() {
    static InvoicePrinter* p = &recording();
    return p;
}
}  // namespace

InvoicePrinter& invoicePrinter() {
    return *current();
}

InvoicePrinter* setInvoicePrinter(InvoicePrinter* printer) {
    InvoicePrinter* before = current();
    current() = printer ? printer : &recording();
    return before;
}

}  // namespace invoices
