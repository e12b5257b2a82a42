#pragma once
// What happens to everything that names a product when the product goes: deleted alone, its
// goods lines, stock adjustments, estimate lines and order lines keep their text copies and
// name no product (0); merged into another, they all name the kept product with its code as the
// database holds it. Each runs in one write transaction (joining the caller's), so the rows and
// the product change together or not at all. The merged-away product's opening stock, opening
// unit price and prices are not carried over.

#include <functional>

class Tdbmdl_f;

namespace masterdata {

class ProductMerge {
  public:
    explicit ProductMerge(Tdbmdl_f* dm) : dm_(dm) {}

    void deleteAlone(int no) const;
    // Throws masterentry::Refusal when a side is not chosen (0), both are the same product, or
    // the kept product is gone; nothing is written then. step() is called after each statement.
    void merge(int dno, int rno, const std::function<void()>& step = {}) const;
    static constexpr int kMergeSteps = 5;

  private:
    Tdbmdl_f* dm_;
};

}  // namespace masterdata
