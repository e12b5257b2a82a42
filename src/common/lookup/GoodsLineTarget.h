#pragma once
// The contract of the product choice: the goods line of a deal, an estimate or a purchase
// order, and what a choice writes into it. The tags "DealSale", "DealSaleComp", "DealBuy",
// "DealBuyComp", "Estimate" and "Order" name the line; the side of a tag decides the price and
// which goods lines the history reads.

#include <QString>
#include <optional>

#include "common/lookup/LookupTargets.h"
#include "common/price/UnitPrice.h"

struct GoodsLinePick {
    bool freeText = false;  // cb_pummyung: the line names no registered product
    int pr_no = 0;
    QString code, pummyung, gukuk, danwi;
    // The VAT box index 0..4; nothing when the line takes the customer's own VAT kind (the
    // caller's ApplyTaxType, ki_vat_order "거래처").
    std::optional<int> vatIndex;
    money::Decimal3 quantity;
    money::Decimal3 price;
};

class GoodsLineTarget {
  public:
    virtual ~GoodsLineTarget() = default;
    // Writes the pick into the line in the order product, texts, VAT kind, quantity, price,
    // then moves the focus to the line's quantity box.
    virtual void applyGoodsLine(const GoodsLinePick& pick) = 0;
};

namespace goodslinelookup {

// The side of a tag; nothing for a tag that is no goods line.
std::optional<price::Side> sideOf(const QString& tag);
// The tags that open on the customer's traded products.
bool tradedProductsFirst(const QString& tag);

inline void registerTarget(const QString& tag, GoodsLineTarget* t) {
    lookup::Targets<GoodsLineTarget>::add(tag, t);
}
inline void unregisterTarget(const QString& tag, GoodsLineTarget* t) {
    lookup::Targets<GoodsLineTarget>::remove(tag, t);
}
inline GoodsLineTarget* target(const QString& tag) {
    return lookup::Targets<GoodsLineTarget>::find(tag);
}

}  // namespace goodslinelookup
