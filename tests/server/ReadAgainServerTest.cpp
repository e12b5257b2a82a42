// A read whose link broke under it runs again on the attachment made again only where the
// action holds nothing else of the old attachment that would begin afresh changed: a snapshot it
// began and read on (to store what it works out only where nothing changed since) goes with the
// break. There the read is refused and the break told: a stock report that keeps month-end
// states says so rather than keep a state a save in between made stale.

#include <gtest/gtest.h>

#include "RelayedDealTest.h"
#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace {

class ReadAgainServerTest : public RelayedDealTest {};

TEST_F(ReadAgainServerTest, AReadRunsAgainOnlyWhereNoSnapshotThatReadWentWithTheBreak) {
    const struct {
        const char* what;
        bool snapshotRead;
    } cases[] = {
        {"a snapshot begun, nothing read on it", false},
        {"a snapshot begun and read on", true},
    };
    int cuts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction held;
        held.defaultDatabase = dm->Sale_Database1;
        held.params = db::Transaction::snapshotWriteParams();
        held.startTransaction();
        if (c.snapshotRead)
            ASSERT_EQ(db::scalar<int>(held, QStringLiteral("select 1 from rdb$database")), 1);
        db::Query q;
        q.database = dm->Sale_Database1;
        q.transaction = dm->List_Transaction1;
        q.setSql(QStringLiteral("select count(*) from product"));
        relay->cutSend(1);
        bool refused = false;
        try {
            q.open();
        } catch (const db::DbError& e) {
            refused = true;
            EXPECT_TRUE(db::Database::breaksConnection(e)) << e.message().toStdString();
            EXPECT_FALSE(e.userText().isEmpty());
        }
        EXPECT_EQ(relay->cuts(), ++cuts);
        EXPECT_EQ(refused, c.snapshotRead);
        if (!refused) EXPECT_EQ(q.field(0).asInteger(), 2);
        // The snapshot went with its attachment; the next read reads on the one made again.
        EXPECT_FALSE(held.inTransaction());
        ASSERT_NO_THROW(q.open());
        EXPECT_EQ(q.field(0).asInteger(), 2);
    }
}

}  // namespace
