#pragma once
// The contract of the product-group finder: the window that takes a chosen group. The product
// form registers itself under the tag "product"; with any other tag the finder writes nothing.

#include <QString>

#include "common/lookup/LookupTargets.h"

struct ProductGroupPick {
    int pb_no = 0;
    QString pb_code;
    QString pb_name;
};

class ProductGroupTarget {
  public:
    virtual ~ProductGroupTarget() = default;
    // Takes the group for the entry and moves the focus on (the product form: to its purchase
    // price).
    virtual void applyProductGroup(const ProductGroupPick& pick) = 0;
};

namespace productgrouplookup {

inline void registerTarget(const QString& tag, ProductGroupTarget* t) {
    lookup::Targets<ProductGroupTarget>::add(tag, t);
}
inline void unregisterTarget(const QString& tag, ProductGroupTarget* t) {
    lookup::Targets<ProductGroupTarget>::remove(tag, t);
}
inline ProductGroupTarget* target(const QString& tag) {
    return lookup::Targets<ProductGroupTarget>::find(tag);
}

}  // namespace productgrouplookup
