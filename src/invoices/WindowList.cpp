#include "invoices/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"

namespace invoices {

void registerWindows() {
    windows::registerModal(Tax_f);
    windows::registerModal(TaxE_f);
}

}  // namespace invoices
