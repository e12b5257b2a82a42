#pragma once
// Drives the customer ledger as a clerk does: the customer's row of the list focused, then chosen.

#include <QString>

#include "deals/DealManagement.h"
#include "platform/ui/GridView.h"

namespace ledgertest {

inline void chooseCustomer(TDealManagement_f& w, const QString& code) {
    const ui::GridData& cus = w.cuGrid1->data();
    for (int r = 0; r < cus.recordCount(); ++r)
        if (cus.text(r, w.cuCode) == code) w.cuGrid1->focusRecord(r);
    w.ChooseCustomer();
}

}  // namespace ledgertest
