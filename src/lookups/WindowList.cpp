// The lookup dialogs, opened by class name from the windows that use them.

#include "lookups/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "lookups/CustomerFind.h"
#include "lookups/EmployeeFind.h"
#include "lookups/ProductChoice.h"
#include "lookups/ProductFind.h"

namespace lookups {

void registerWindows() {
    static bool done = false;
    if (done) return;
    done = true;
    windows::registerModal<TCustomerFind_f>(CustomerFind_f);
    windows::registerModal<TEmployeeFind_f>(EmployeeFind_f);
    windows::registerModal<TProductFind_f>(ProductFind_f);
    windows::registerModal<TProductChoice_f>(ProductChoice_f);
}

}  // namespace lookups
