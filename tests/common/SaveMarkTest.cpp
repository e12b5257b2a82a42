// The mark a save that can be looked up leaves in its own transaction: one per such save and
// none for any other write, a number of its own each time; old marks go with a later save now
// and then, recent ones stay; and a file or an account that cannot take a mark costs the save
// nothing (it is stored, looked up as before).

#include <gtest/gtest.h>

#include "common/data/CommitOutcome.h"
#include "common/data/SaveMark.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace {

class SaveMarkTest : public testsupport::DataTest {
  protected:
    // A save of a new person, as a window's save runs it: through the retrying write, with a
    // look-up for a lost reply where asked.
    void save(bool lookedUp, const QString& code) {
        const auto write = [&] {
            dm->retryingWrite([&] {
                db::exec(*dm->Work_Transaction1,
                         QStringLiteral("insert into damdang (da_code, da_name, da_inout, "
                                        "da_belong, da_type) values (:c, '이영희', 'I', 'H', 'U')"),
                         {{QStringLiteral("c"), code}});
            });
        };
        if (!lookedUp) return write();
        const data::LostReplyLookUp lookUp(
            *dm, [] { return data::LandedCheck([](db::Transaction&) { return true; }); },
            [](data::HeldSave) {});
        write();
    }
    int count(const QString& sql) { return scalar(sql).toInt(); }
};

TEST_F(SaveMarkTest, EachSaveThatCanBeLookedUpLeavesAMarkOfItsOwnAndNoOtherWriteDoes) {
    save(false, QStringLiteral("u1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from save_mark")), 0);
    save(true, QStringLiteral("u2"));
    save(true, QStringLiteral("u3"));
    EXPECT_EQ(count(QStringLiteral("select count(distinct sm_no) from save_mark")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from damdang where da_code like 'u_'")), 3);
}

// Old marks go with the save whose number comes round to the sweep; a mark of a few days stays.
TEST_F(SaveMarkTest, OldMarksGoWithALaterSaveAndRecentOnesStay) {
    save(true, QStringLiteral("u1"));
    save(true, QStringLiteral("u2"));
    save(true, QStringLiteral("u3"));
    exec({QStringLiteral("update save_mark set sm_at = dateadd(-%1 day to current_timestamp) "
                         "where sm_no = (select min(sm_no) from save_mark)")
              .arg(data::kSaveMarkDays + 1),
          QStringLiteral("update save_mark set sm_at = dateadd(-%1 day to current_timestamp) "
                         "where sm_no = (select max(sm_no) from save_mark)")
              .arg(data::kSaveMarkDays - 2)});
    // The next save is not the one to sweep; the one after it is.
    exec({QStringLiteral("alter sequence ge_save_mark restart with %1")
              .arg(2 * data::kSaveMarkSweepEvery - 2)});
    save(true, QStringLiteral("u4"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from save_mark")), 4);
    save(true, QStringLiteral("u5"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from save_mark")), 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from save_mark where sm_at < "
                                   "dateadd(-%1 day to current_timestamp)")
                        .arg(data::kSaveMarkDays)),
              0);
}

// A file without the marks' table (not upgraded yet) takes the save all the same.
TEST_F(SaveMarkTest, ASaveGoesOnWhereTheFileCannotTakeAMark) {
    dm->disconnectAll();
    {
        db::Database d;
        d.databaseName = dataFile();
        d.connect();
        d.executeImmediate(QStringLiteral("drop table save_mark"));
        d.close();
    }
    dm->connectMain(dataFile());
    save(true, QStringLiteral("u1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from damdang where da_code = 'u1'")), 1);
}

}  // namespace
