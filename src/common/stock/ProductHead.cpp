/*
 * Copies one product row into a new stock record by field name.
 */
#include "common/stock/ProductHead.h"

namespace stock {

ProductStock productHead(const db::Row& r) {
    // The period sums and end state are not set here; rangeStocks fills them in later.
    ProductStock s;
    s.pr_no = r.integer("pr_no");
    s.pr_code = r.text("pr_code");
    s.pr_pummyung = r.text("pr_pummyung");
    s.pr_gukuk = r.text("pr_gukuk");
    s.pr_danwi = r.text("pr_danwi");
    s.pr_safesu = r.number("pr_safesu");
    s.pb_no = r.integer("pb_no");
    s.pb_code = r.text("pb_code");
    s.pb_name = r.text("pb_name");
    return s;
}

}  // namespace stock
