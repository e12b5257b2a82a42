#pragma once
// What the batch entries of collections, payments and discounts read from the ledger that opens
// them: the ledger registers itself under its op_frm tag while it exists, and the batch form
// takes the kind it writes from the opener of op_frm when it is shown.

#include <QString>

#include "common/lookup/LookupTargets.h"

namespace deal {

// The class names the batch forms register under.
inline const QString kPaymentForm = QStringLiteral("TPayment_f");
inline const QString kDiscountForm = QStringLiteral("TDiscount_f");

class BatchOpener {
  public:
    virtual ~BatchOpener() = default;
    virtual QString batchSettlementKind() const = 0;  // su_gerae: "E" or "F"
    virtual QString batchDiscountKind() const = 0;    // hal_gerae: "G" or "H"
};

inline void registerBatchOpener(const QString& tag, BatchOpener* o) {
    lookup::Targets<BatchOpener>::add(tag, o);
}
inline void unregisterBatchOpener(const QString& tag, BatchOpener* o) {
    lookup::Targets<BatchOpener>::remove(tag, o);
}
inline BatchOpener* batchOpener(const QString& tag) {
    return lookup::Targets<BatchOpener>::find(tag);
}

}  // namespace deal
