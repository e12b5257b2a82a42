#pragma once
// The contract of the book search of the books subsystem: what a chosen book brings, and the
// window that takes it. The customer form takes it under the tag "customer".

#include <QString>

#include "common/lookup/LookupTargets.h"

struct BookPick {
    int bo_no = 0;
    QString bo_code;
    QString bo_name;
};

class BookTarget {
  public:
    virtual ~BookTarget() = default;
    virtual void applyBook(const BookPick& pick) = 0;
};

namespace booklookup {

// The class name the book search registers under.
inline const QString kWindow = QStringLiteral("TBooksFind_f");

inline BookTarget* target(const QString& tag) {
    return lookup::Targets<BookTarget>::find(tag);
}

}  // namespace booklookup
