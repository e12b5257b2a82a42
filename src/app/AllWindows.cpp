/*
 * Runs the subsystems' own registration functions one after another and holds no list itself, so a
 * new subsystem needs both its header included and its call added here.
 */
#include "app/AllWindows.h"

#include "books/WindowList.h"
#include "deals/WindowList.h"
#include "einvoice/WindowList.h"
#include "estimates/WindowList.h"
#include "invoices/WindowList.h"
#include "lookups/WindowList.h"
#include "masterdata/WindowList.h"
#include "reports/WindowList.h"
#include "shell/main/WindowList.h"
#include "statements/DealImportWindow.h"
#include "statements/WindowList.h"

void registerAllWindows() {
    shell::registerWindows();
    masterdata::registerWindows();
    lookups::registerWindows();
    deals::registerWindows();
    statements::registerWindows();
    // Statements is the one subsystem registered by two calls.
    statements::registerImportWindows();
    invoices::registerWindows();
    einvoice::registerWindows();
    estimates::registerWindows();
    books::registerWindows();
    reports::registerWindows();
}
