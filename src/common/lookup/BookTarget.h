#pragma once
// The contract of the book picker: what a chosen book brings, and the window that takes it.
// Callers register under their tag: the customer form ("customer") for its default settlement
// book, the deal form ("Deal") for the book of a collection or payment row, the cash-book entry
// ("Expense") for the book of the entry and ("Expense_link") for the other book of a transfer.
// Each decides what of the pick it shows and where its focus goes.

#include <QString>

#include "common/lookup/LookupTargets.h"

struct BookPick {
    int bo_no = 0;
    QString bo_code;
    QString bo_name;
    QString typeName;      // 현금, 통장, ... as listed; empty for a type outside the six
    double prbalance = 0;  // the present balance as listed when the picker searched
    QString bo_memo;
};

class BookTarget {
  public:
    virtual ~BookTarget() = default;
    // Writes the chosen book into the window and moves its focus where entry continues.
    virtual void applyBook(const BookPick& pick) = 0;
};

namespace booklookup {

// The class name the book picker registers under.
inline const QString kWindow = QStringLiteral("TBooksFind_f");
// The class name of the books register, whose entry the picker's 신규 runs.
inline const QString kEntryWindow = QStringLiteral("TBooks_f");

inline void registerTarget(const QString& tag, BookTarget* t) {
    lookup::Targets<BookTarget>::add(tag, t);
}
inline void unregisterTarget(const QString& tag, BookTarget* t) {
    lookup::Targets<BookTarget>::remove(tag, t);
}
inline BookTarget* target(const QString& tag) {
    return lookup::Targets<BookTarget>::find(tag);
}

}  // namespace booklookup
