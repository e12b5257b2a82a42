// The retrying write of the data module against a second connection to the same data file that
// holds a row: what is run again, what is not, what joins, and what the user is told at the end.
// The writer does not wait for held rows here, so that each meeting fails at once.

#include <gtest/gtest.h>

#include <functional>

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace {

class RetryingWriteTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        if (HasFatalFailure()) return;
        exec(
            {"insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
             "cu_nowwon, cu_inout) values ('C1', '가나', '가나', 'M', 'A', 10, 10, 'I')",
             "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) values ('P1', '볼펜', "
             "0, 0)",
             "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) values "
             "('B1', '현금', '1', 0, 0)"});
        cu = scalar("select cu_no from customer").toInt();
        pr = scalar("select pr_no from product").toInt();
        bo = scalar("select bo_no from books").toInt();
        dm->Work_Transaction1->params = db::Transaction::writeParams(0);
        if (dm->Work_Transaction1->inTransaction()) dm->Work_Transaction1->commit();
        dm->retryPauseMs = 1;
        other.connectMain(dataFile());
        holder.defaultDatabase = other.Sale_Database1;
        holder.params = db::Transaction::writeParams(0);
    }
    void TearDown() override {
        if (holder.inTransaction()) holder.rollback();
        other.disconnectAll();
        DataTest::TearDown();
    }

    // The other user changes the customer's opening balance and keeps the change uncommitted.
    void holdCustomer(int won) {
        holder.startTransaction();
        db::exec(holder, QStringLiteral("update customer set cu_won = :w where cu_no = :no"),
                 {{QStringLiteral("w"), won}, {QStringLiteral("no"), cu}});
    }
    // An action that adds one to the opening balance it reads, counting its runs.
    std::function<void()> addOne(int& runs, std::function<void()> before = {}) {
        return [this, &runs, before] {
            ++runs;
            if (before) before();
            db::Transaction& tr = *dm->Work_Transaction1;
            const qint64 won =
                db::scalar<qint64>(tr,
                                   QStringLiteral("select cast(cu_won as bigint) from customer "
                                                  "where cu_no = :no"),
                                   {{QStringLiteral("no"), cu}})
                    .value_or(-1);
            db::exec(tr, QStringLiteral("insert into log (log_date, log_time, log_da_code) values "
                                        "('2026-12-13', '10:00:00', 'RUN')"));
            db::exec(tr, QStringLiteral("update customer set cu_won = :w where cu_no = :no"),
                     {{QStringLiteral("w"), won + 1}, {QStringLiteral("no"), cu}});
        };
    }
    int logRows() { return scalar("select count(*) from log where log_da_code = 'RUN'").toInt(); }

    Tdbmdl_f other;
    db::Transaction holder;
    int cu = 0, pr = 0, bo = 0;
};

// The other user commits while the first attempt fails: the action runs again, reads what he
// committed and adds to it, and only the last run's work is saved.
TEST_F(RetryingWriteTest, ALockConflictRunsTheWholeActionAgainOnFreshData) {
    holdCustomer(500);
    int runs = 0;
    ASSERT_NO_THROW(dm->retryingWrite(addOne(runs, [&] {
        if (runs == 3) holder.commit();
    })));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(scalar("select cast(cu_won as bigint) from customer"), "501");
    EXPECT_EQ(logRows(), 1);
}

// While the row stays held the action is refused after the bound, with the Korean sentence of a
// lock conflict, and nothing of any attempt is saved.
TEST_F(RetryingWriteTest, AConflictThatLastsIsRefusedAfterTheBoundAndSavesNothing) {
    holdCustomer(500);
    dm->retryAttempts = 4;
    int runs = 0;
    try {
        dm->retryingWrite(addOne(runs));
        FAIL() << "the action was not refused";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::LockConflict);
        EXPECT_EQ(e.koreanSentence(), db::DbError::koreanSentence(db::DbError::Kind::LockConflict));
        EXPECT_TRUE(e.userText().startsWith(e.koreanSentence())) << e.userText().toStdString();
    }
    EXPECT_EQ(runs, 4);
    holder.rollback();
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(scalar("select cast(cu_won as bigint) from customer"), "10");
    // The write transaction is usable again.
    runs = 0;
    EXPECT_NO_THROW(dm->retryingWrite(addOne(runs)));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(logRows(), 1);
}

// Any other failure is the action's own: it is thrown as it came, after one run, and rolls the
// action back.
TEST_F(RetryingWriteTest, AnyOtherFailureIsNotRunAgain) {
    const std::function<void()> failures[] = {
        [] { throw db::DbError(QStringLiteral("자체 오류")); },
        [this] {
            db::exec(*dm->Work_Transaction1,
                     QStringLiteral("insert into customer (cu_no, cu_code) values (:no, 'X')"),
                     {{QStringLiteral("no"), QStringLiteral("숫자 아님")}});
        },
        [] { throw std::runtime_error("not a database error"); },
    };
    for (size_t i = 0; i < std::size(failures); ++i) {
        SCOPED_TRACE(i);
        int runs = 0;
        EXPECT_ANY_THROW(dm->retryingWrite(addOne(runs, failures[i])));
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(logRows(), 0);
    }
}

// Inside another write the action only joins it: a conflict is not retried there but fails the
// whole outer action, which alone may run again.
TEST_F(RetryingWriteTest, InsideAnOuterWriteItOnlyJoins) {
    holdCustomer(500);
    int runs = 0;
    try {
        dm->write([&] {
            db::exec(*dm->Work_Transaction1,
                     QStringLiteral("insert into log (log_date, log_time, log_da_code) values "
                                    "('2026-12-13', '10:00:00', 'OUTER')"));
            dm->retryingWrite(addOne(runs));
        });
        FAIL() << "the conflict did not reach the outer write";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::LockConflict);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scalar("select count(*) from log where log_da_code in ('RUN', 'OUTER')"), "0");

    // The outer action as a retrying write runs whole again, the inner one with it.
    int outerRuns = 0;
    runs = 0;
    dm->retryingWrite([&] {
        if (++outerRuns == 2) holder.commit();
        db::exec(*dm->Work_Transaction1,
                 QStringLiteral("insert into log (log_date, log_time, log_da_code) values "
                                "('2026-12-13', '10:00:00', 'OUTER')"));
        dm->retryingWrite(addOne(runs));
    });
    EXPECT_EQ(outerRuns, 2);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(scalar("select count(*) from log where log_da_code = 'OUTER'"), "1");
    EXPECT_EQ(scalar("select cast(cu_won as bigint) from customer"), "501");
}

// The balance rows are held by the action that locked them until it ends: each of the three
// kinds, and a number that names no row locks nothing.
TEST_F(RetryingWriteTest, LockedBalanceRowsAreHeldUntilTheActionEnds) {
    struct Case {
        const char* name;
        Tdbmdl_f::BalanceRows rows;
        const char* sql;
    };
    const Case cases[] = {
        {"customer", {{cu}, {}, {}}, "update customer set cu_memo = 'x' where cu_no = :no"},
        {"product", {{}, {pr}, {}}, "update product set pr_memo = 'x' where pr_no = :no"},
        {"book", {{}, {}, {bo}}, "update books set bo_name = 'x' where bo_no = :no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int no = c.name[0] == 'c' ? cu : c.name[0] == 'p' ? pr : bo;
        auto otherUpdates = [&] {
            holder.startTransaction();
            try {
                db::exec(holder, QString::fromLatin1(c.sql), {{QStringLiteral("no"), no}});
            } catch (const db::DbError& e) {
                holder.rollback();
                return e.kind();
            }
            holder.rollback();
            return db::DbError::Kind::Other;
        };
        dm->write([&] {
            dm->lockBalanceRows(c.rows);
            EXPECT_EQ(otherUpdates(), db::DbError::Kind::LockConflict);
        });
        EXPECT_EQ(otherUpdates(), db::DbError::Kind::Other);
    }
    dm->write([&] {
        dm->lockBalanceRows({{0, -1}, {0}, {0}});
        EXPECT_EQ(db::scalar<qint64>(*dm->Work_Transaction1,
                                     QStringLiteral("select count(*) from customer"))
                      .value_or(-1),
                  1);
    });
}

}  // namespace
