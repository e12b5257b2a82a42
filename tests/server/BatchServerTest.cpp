// Two users saving batches of collections for the same customers at the same moment, through the
// server: a batch is saved whole or not at all, and every money row sits on the header its own
// insert made, of its own customer and its own batch.

#include <gtest/gtest.h>

#include <QFile>
#include <future>

#include "TwoUsers.h"
#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
#include "deals/BatchMoneyEntry.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridData.h"
#include "support/TestData.h"

namespace {

constexpr int kBatches = 60;
constexpr int kBatchCustomers = 4;

class BatchServerTest : public TwoUsersOnServer {
  protected:
    void SetUp() override {
        TwoUsersOnServer::SetUp();
        if (HasFatalFailure()) return;
        a.write([&] {
            db::exec(*a.Work_Transaction1,
                     QStringLiteral("insert into books (bo_code, bo_name, bo_type, bo_bgbalance, "
                                    "bo_prbalance) values ('B1', '현금', '1', 0, 0)"));
            for (int i = 0; i < kBatchCustomers; ++i)
                db::exec(*a.Work_Transaction1,
                         QStringLiteral("insert into customer (cu_code, cu_nick, cu_name, "
                                        "cu_gubun, cu_class, cu_won, cu_nowwon, cu_inout, "
                                        "cu_bo_no) values (:c, :n, :n, 'M', 'A', 0, 0, 'I', "
                                        "(select bo_no from books where bo_code = 'B1'))"),
                         {{QStringLiteral("c"), QStringLiteral("C%1").arg(i)},
                          {QStringLiteral("n"), QStringLiteral("거래처%1").arg(i)}});
        });
    }

    // Batches of one collection per customer, each row's memo naming its user and batch. A batch
    // that meets the other user's change of the same balances waits for it, or is run again
    // whole; the count says how many were saved.
    int saveBatches(Tdbmdl_f& dm, const QString& who) {
        int saved = 0;
        for (int n = 0; n < kBatches; ++n) {
            ui::GridData grid;
            deals::BatchMoneyEntry e(&dm, u'E', grid);
            e.load(QStringLiteral("코드순"), QStringLiteral("2024-05-02"));
            for (int r = 0; r < grid.recordCount(); ++r) {
                grid.editCell(r, e.cSum, QString::number(100 + r));
                grid.editCell(r, e.cMemo, who + QString::number(n));
            }
            if (e.save().saved) ++saved;
        }
        return saved;
    }

    qint64 number(const QString& sql) {
        return db::scalar<qint64>(*a.List_Transaction1, sql).value_or(-1);
    }
};

TEST_F(BatchServerTest, TwoUsersSavingBatchesAtOnceKeepEveryRowOnItsOwnHeader) {
    auto first =
        std::async(std::launch::async, [&] { return saveBatches(a, QStringLiteral("A")); });
    auto second =
        std::async(std::launch::async, [&] { return saveBatches(b, QStringLiteral("B")); });
    const int saved = first.get() + second.get();
    EXPECT_EQ(saved, 2 * kBatches);

    EXPECT_EQ(number("select count(*) from maechul_sum"), saved * kBatchCustomers);
    EXPECT_EQ(number("select count(*) from sugum"), saved * kBatchCustomers);
    // One row per header, of the header's customer, amount and kind.
    EXPECT_EQ(number("select count(*) from sugum u join maechul_sum s on s.cs_no = u.su_dno "
                     "where s.cs_cu_no = u.su_cu_no and s.cs_salesum = u.su_won and "
                     "s.cs_gbcode_first = 'E' and u.su_gbcode_first = 'E'"),
              saved * kBatchCustomers);
    EXPECT_EQ(number("select count(*) from (select su_dno from sugum group by su_dno having "
                     "count(*) > 1)"),
              0);
    // Every saved batch whole: one header per customer under its memo.
    EXPECT_EQ(number("select count(distinct cs_memo) from maechul_sum"), saved);
    EXPECT_EQ(number("select count(*) from (select cs_memo from maechul_sum group by cs_memo "
                     "having count(distinct cs_cu_no) <> 4)"),
              0);
    // The balances moved by exactly the saved collections.
    EXPECT_EQ(number("select cast(sum(cu_nowwon) as bigint) from customer"),
              -qint64(saved) * (100 + 101 + 102 + 103));
}

}  // namespace
