#pragma once
// Another clerk's save on the same data file: statements run on an attachment of its own, in a
// transaction of its own, committed before the call returns. What a window reads after it, on a
// read begun before, must not see it.

#include <QString>
#include <QStringList>

#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace testsupport {

inline void otherClerkSaves(const QString& databaseName, const QStringList& statements) {
    db::Database other;
    other.databaseName = databaseName;
    other.connect();
    db::inOwnTransaction(other, {}, [&](db::Transaction& tr) {
        for (const QString& s : statements) db::exec(tr, s);
    });
    other.close();
}

}  // namespace testsupport
