#include "platform/db/ReadQuery.h"

#include "platform/db/DbError.h"

namespace db {

ReadQuery::ReadQuery(Database* database) {
    tr.defaultDatabase = database;
    tr.params = Transaction::readCommittedParams();
    q.database = database;
    q.transaction = &tr;
}

ReadQuery::~ReadQuery() {
    try {
        q.close();
        q.unprepare();
        if (tr.inTransaction()) tr.commit();
    } catch (const std::exception&) {
        // A read-only transaction holds nothing to lose; the server ends it with the connection.
    }
}

}  // namespace db
