#pragma once
// The contract of the cash-book item picker: what a chosen item (acount row) brings, and the
// window that takes it. The cash-book entry is its one caller and registers under "Expense".

#include <QString>

#include "common/lookup/LookupTargets.h"

struct AccountTitlePick {
    int ac_no = 0;
    QString ac_code;
    QString ac_gwamok;
    double ac_won = 0;  // the item's 기초금액, proposed as the line amount
};

class AccountTitleTarget {
  public:
    virtual ~AccountTitleTarget() = default;
    virtual void applyAccountTitle(const AccountTitlePick& pick) = 0;
};

namespace accounttitlelookup {

// The class name of the items register, whose entry the picker's 신규 runs.
inline const QString kEntryWindow = QStringLiteral("TAccountTitle_f");

inline void registerTarget(const QString& tag, AccountTitleTarget* t) {
    lookup::Targets<AccountTitleTarget>::add(tag, t);
}
inline void unregisterTarget(const QString& tag, AccountTitleTarget* t) {
    lookup::Targets<AccountTitleTarget>::remove(tag, t);
}
inline AccountTitleTarget* target(const QString& tag) {
    return lookup::Targets<AccountTitleTarget>::find(tag);
}

}  // namespace accounttitlelookup
