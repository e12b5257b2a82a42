#pragma once
// The contract of the employee search: what a chosen employee brings, and the window that takes
// it. Callers are the customer form ("customer"), the customer ledger ("DealManagement"), the
// deal form ("Deal"), the estimate and order forms ("Estimate", "Order") and both sides of the
// employee merge ("EmployeeMergeD", "EmployeeMergeR").

#include <QString>

#include "common/lookup/LookupTargets.h"

struct EmployeePick {
    int da_no = 0;
    QString da_code;
    QString da_name;
    QString da_hand;
    QString da_email;
};

class EmployeeTarget {
  public:
    virtual ~EmployeeTarget() = default;
    // Writes the chosen employee into the window and moves its focus where entry continues.
    virtual void applyEmployee(const EmployeePick& pick) = 0;
};

namespace employeelookup {

inline void registerTarget(const QString& tag, EmployeeTarget* t) {
    lookup::Targets<EmployeeTarget>::add(tag, t);
}
inline void unregisterTarget(const QString& tag, EmployeeTarget* t) {
    lookup::Targets<EmployeeTarget>::remove(tag, t);
}
inline EmployeeTarget* target(const QString& tag) {
    return lookup::Targets<EmployeeTarget>::find(tag);
}

}  // namespace employeelookup
