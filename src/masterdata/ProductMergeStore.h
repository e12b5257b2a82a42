#pragma once
// What happens to everything that names a product when the product goes: deleted alone, its
// goods lines, stock adjustments, estimate lines and order lines keep their text copies and
// name no product (0); merged into another, they all name the kept product with its code as the
// database holds it. Each runs in one write transaction (joining the caller's), so the rows and
// the product change together or not at all. The merged-away product's opening stock, opening
// unit price and prices are not carried over.
//
// A merge runs only on both products as the merge window read them: each is compared, under its
// lock and in the merge's write, with what was read (the merged-away product by every written
// column, as its delete is; the kept one by what the window shows and the lines copy).

#include <functional>

class Tdbmdl_f;

namespace data {
struct MasterTable;
struct RowAsLoaded;
}  // namespace data

namespace masterdata {

class ProductMerge {
  public:
    explicit ProductMerge(Tdbmdl_f* dm) : dm_(dm) {}

    void deleteAlone(int no) const;
    // Merges `gone` into `kept`, each as it was read. Throws masterentry::Refusal when a side is
    // not chosen (0) or both are the same product, and data::StaleRecord when either is no
    // longer as read (changed or deleted by another user); nothing is written then. Runs as a
    // retrying write. step() is called after each statement.
    void merge(const data::RowAsLoaded& gone, const data::RowAsLoaded& kept,
               const std::function<void()>& step = {}) const;
    static constexpr int kMergeSteps = 5;
    // The columns the kept product is compared by: those the merge window shows.
    static const data::MasterTable& keptTable();

  private:
    Tdbmdl_f* dm_;
};

}  // namespace masterdata
