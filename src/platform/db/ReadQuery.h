#pragma once
// A query in a read-committed transaction of its own, for a question that must be answered as
// of this moment (what other users have committed since the session's transactions began),
// apart from the data module's transactions.

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace db {

class ReadQuery {
  public:
    explicit ReadQuery(Database* database);
    // Closes the query and ends the transaction; never throws.
    ~ReadQuery();
    ReadQuery(const ReadQuery&) = delete;
    ReadQuery& operator=(const ReadQuery&) = delete;

    Transaction tr;
    Query q;
};

}  // namespace db
