/*
 * Sorts the caller tags of goods lines by exact match: three give the sale side, three the
 * purchase side, and another tag gives no side.
 */
#include "common/lookup/GoodsLineTarget.h"

namespace goodslinelookup {

std::optional<price::Side> sideOf(const QString& tag) {
    if (tag == u"DealSale" || tag == u"DealSaleComp" || tag == u"Estimate")
        return price::Side::Sale;
    if (tag == u"DealBuy" || tag == u"DealBuyComp" || tag == u"Order") return price::Side::Purchase;
    return std::nullopt;
}

bool tradedProductsFirst(const QString& tag) {
    return tag == u"DealSaleComp" || tag == u"DealBuyComp";
}

}  // namespace goodslinelookup
