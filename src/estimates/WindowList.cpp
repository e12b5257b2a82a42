// The windows of the estimates and purchase orders that the menus open by class name.

#include "estimates/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "estimates/EstimateManagement.h"

namespace estimates {

void registerWindows() {
    static bool done = false;
    if (done) return;
    done = true;
    windows::registerMdi(EstimateManagement_f);
    windows::registerMdi(OrderManagement_f);
}

}  // namespace estimates
