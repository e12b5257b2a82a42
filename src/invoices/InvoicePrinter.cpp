#include "invoices/InvoicePrinter.h"

#include "platform/ui/MessageBox.h"

namespace invoices {

namespace {
// Until the statutory forms are installed, a saved sales invoice is not printed: the user is
// told so rather than left to wait for a page.
class PendingPrinter : public RecordingInvoicePrinter {
  public:
    void print(const InvoicePrintRequest& request, QWidget* parent) override {
        RecordingInvoicePrinter::print(request, parent);
        ui::information(
            request.invoice.kind == InvoiceKind::Tax
                ? QStringLiteral("세금계산서를 저장하였습니다. 세금계산서 인쇄 양식은 아직 "
                                 "사용할 수 없어 인쇄하지 않았습니다.")
                : QStringLiteral("계산서를 저장하였습니다. 계산서 인쇄 양식은 아직 사용할 수 "
                                 "없어 인쇄하지 않았습니다."));
    }
};

RecordingInvoicePrinter& recording() {
    static PendingPrinter p;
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
