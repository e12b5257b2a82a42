/*
 * Sets the invoice printer, then registers five forms as modal dialogs and two as MDI windows.
 */
#include "invoices/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "invoices/BatchTaxPaper.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"
#include "invoices/Tax_p.h"
#include "invoices/TaxManagement.h"
#include "invoices/mcfind.h"

namespace invoices {

void registerWindows() {
    // The entry forms print on the statutory forms.
    static InvoicePageOutput output;
    // The printer is handed over by address, so the object is static and still exists after this
    // function returns.
    setInvoicePrinter(&output);
    windows::registerModal(Tax_f);
    windows::registerModal(TaxE_f);
    windows::registerModal(BatchTaxPaper_f);
    windows::registerModal(BatchTaxEPaper_f);
    windows::registerMdi(TaxManagement_f);
    windows::registerMdi(TaxEManagement_f);
    windows::registerModal(mcfind_f);
}

}  // namespace invoices
