#pragma once
// The contract of the product search: what a chosen product brings, and the window that takes
// it. Callers are the paper and electronic invoice forms (with a proposed unit price), both
// sides of the product merge ("ProductMergeD", "ProductMergeR"), the stock range of the stock
// status window and the customer extraction.

#include <QString>
#include <optional>

#include "common/lookup/LookupTargets.h"
#include "common/price/UnitPrice.h"

struct ProductPick {
    int pr_no = 0;
    QString pr_code;
    QString pr_pummyung;
    QString pr_gukuk;
    QString pr_danwi;
    QString pr_tex;  // trimmed VAT kind letter
    price::ProductPrices prices;
    // The proposed unit price, for a target that asked for one (priceSide()); else 0.
    money::Decimal3 price;
};

class ProductTarget {
  public:
    virtual ~ProductTarget() = default;
    // The side of the trade a proposed price is for, and the customer it is for; nothing when
    // the target takes no price (the invoice forms with no sale/purchase item chosen as well).
    virtual std::optional<price::Side> priceSide() const { return std::nullopt; }
    virtual int priceCustomer() const { return 0; }
    // Writes the chosen product into the window, recomputes what the window recomputes and
    // moves its focus where entry continues.
    virtual void applyProduct(const ProductPick& pick) = 0;
};

namespace productlookup {

inline void registerTarget(const QString& tag, ProductTarget* t) {
    lookup::Targets<ProductTarget>::add(tag, t);
}
inline void unregisterTarget(const QString& tag, ProductTarget* t) {
    lookup::Targets<ProductTarget>::remove(tag, t);
}
inline ProductTarget* target(const QString& tag) {
    return lookup::Targets<ProductTarget>::find(tag);
}

}  // namespace productlookup
