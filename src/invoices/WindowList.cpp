#include "invoices/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "invoices/BatchTaxPaper.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"

namespace invoices {

void registerWindows() {
    windows::registerModal(Tax_f);
    windows::registerModal(TaxE_f);
    windows::registerModal(BatchTaxPaper_f);
    windows::registerModal(BatchTaxEPaper_f);
}

}  // namespace invoices
