// The windows of the deals that the menus and other windows open by class name.

#include "deals/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "deals/Deal.h"
#include "deals/DealManagement.h"
#include "deals/Discount.h"
#include "deals/Payment.h"
#include "deals/PeriodManagement.h"

namespace deals {

void registerWindows() {
    static bool done = false;
    if (done) return;
    done = true;
    windows::registerModal<TDeal_f>(Deal_f);
    windows::registerMdi(DealManagement_f);
    windows::registerMdi(PeriodManagement_f);
    windows::registerModal<TPayment_f>(Payment_f);
    windows::registerModal<TDiscount_f>(Discount_f);
}

}  // namespace deals
