// Writing in parts on attachments of their own: every task runs once and is committed on its own,
// and a failed task is rolled back and its failure reaches the caller once the others have ended.

#include <gtest/gtest.h>

#include "common/data/SideBySide.h"
#include "common/data/dbmdl.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;

class WriteInPartsTest : public DataTest {
  protected:
    static void insertCustomer(db::Transaction& tr, int k) {
        db::exec(tr, QStringLiteral("insert into customer (cu_code, cu_nick, cu_name, cu_gubun, "
                                    "cu_class, cu_won, cu_nowwon, cu_inout) values ('W%1', "
                                    "'상사%1', '상사%1', 'M', 'A', 0, 0, 'I')")
                         .arg(k));
    }
    QString codes() {
        return scalar(
            QStringLiteral("select list(cu_code, ',') from (select cu_code from "
                           "customer where cu_code starting with 'W' order by "
                           "cast(substring(cu_code from 2) as integer))"));
    }
};

TEST_F(WriteInPartsTest, EveryTaskRunsOnceInATransactionOfItsOwnAndAFailedOneIsRolledBack) {
    for (const int attachments : {1, 3, 4}) {
        exec({"delete from customer where cu_code starting with 'W'"});
        datafile::writeInParts(*dm->Sale_Database1, 10, attachments, QByteArray(), insertCustomer);
        EXPECT_EQ(codes(), QStringLiteral("W0,W1,W2,W3,W4,W5,W6,W7,W8,W9")) << attachments;

        // A task that fails after its write leaves nothing of it; what the others committed
        // stays, and the failure is the task's own.
        exec({"delete from customer where cu_code starting with 'W'"});
        try {
            datafile::writeInParts(*dm->Sale_Database1, 3, attachments, QByteArray(),
                                   [](db::Transaction& tr, int k) {
                                       insertCustomer(tr, k);
                                       if (k == 2) throw db::DbError(QStringLiteral("부분 실패"));
                                   });
            ADD_FAILURE() << "no failure thrown with " << attachments;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("부분 실패")) << attachments;
        }
        EXPECT_FALSE(codes().contains(QStringLiteral("W2"))) << attachments;
    }
}

}  // namespace
