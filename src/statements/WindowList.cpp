#include "statements/WindowList.h"

#include "common/deal/StatementPrinter.h"
#include "common/window/WindowRegistry.h"
#include "statements/BatchInvioce.h"
#include "statements/InvoiceSelect.h"
#include "statements/myungse.h"

namespace statements {

void registerWindows() {
    static StatementOutput output;
    statement::setPrinter(&output);
    windows::registerModal<TBatchInvioce_f>(BatchInvioce_f);
    windows::registerModal<TInvoiceSelect_f>(InvoiceSelect_f);
}

}  // namespace statements
