#include "invoices/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"
#include "invoices/TaxManagement.h"
#include "invoices/mcfind.h"

namespace invoices {

void registerWindows() {
    windows::registerModal(Tax_f);
    windows::registerModal(TaxE_f);
    windows::registerMdi(TaxManagement_f);
    windows::registerMdi(TaxEManagement_f);
    windows::registerModal(mcfind_f);
}

}  // namespace invoices
