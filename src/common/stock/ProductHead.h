#pragma once
// The product and its group that a product's stock row begins with, read from the fields the
// product list selects: pr_no, pr_code, pr_pummyung, pr_gukuk, pr_danwi, pr_safesu, pb_no,
// pb_code and pb_name.

#include "common/stock/StockCosting.h"
#include "platform/db/Rows.h"

namespace stock {

ProductStock productHead(const db::Row& r);

}  // namespace stock
