// The mark a save that can be looked up leaves in its own transaction: one per such save and
// none for any other write, a key of its own each time; old marks go after a later save now and
// then, in a transaction of their own, recent ones stay; and a file that cannot take a mark costs
// the save nothing: no statement of it is tried in the save (it is stored, looked up as before).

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
    // How many statements the save of a person sent on the write transaction.
    quint64 statementsOfSave(const QString& code) {
        const quint64 before = dm->Work_Transaction1->statementsRun();
        save(true, code);
        return dm->Work_Transaction1->statementsRun() - before;
    }
};

TEST_F(SaveMarkTest, EachSaveThatCanBeLookedUpLeavesAMarkOfItsOwnAndNoOtherWriteDoes) {
    save(false, QStringLiteral("u1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from save_mark")), 0);
    save(true, QStringLiteral("u2"));
    save(true, QStringLiteral("u3"));
    EXPECT_EQ(count(QStringLiteral("select count(distinct sm_no) from save_mark")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(distinct sm_key) from save_mark")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from damdang where da_code like 'u_'")), 3);
}

// Old marks go after the save whose number comes round to the sweep, in a transaction of their
// own (the save itself sends its person and its mark, as any other); a mark of a few days stays.
TEST_F(SaveMarkTest, OldMarksGoAfterALaterSaveAndRecentOnesStay) {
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
    EXPECT_EQ(statementsOfSave(QStringLiteral("u4")), 2u);
    EXPECT_EQ(count(QStringLiteral("select count(*) from save_mark")), 4);
    EXPECT_EQ(statementsOfSave(QStringLiteral("u5")), 2u);
    EXPECT_EQ(count(QStringLiteral("select count(*) from save_mark")), 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from save_mark where sm_at < "
                                   "dateadd(-%1 day to current_timestamp)")
                        .arg(data::kSaveMarkDays)),
              0);
}

// A file without the marks' table (a 7.0 file not upgraded yet), or with the marks of the earlier
// step that have no key, takes the save all the same, and the save sends nothing but its own
// statement: what the file lacks is asked outside it.
TEST_F(SaveMarkTest, ASaveGoesOnWithoutTryingAMarkWhereTheFileCannotTakeOne) {
    const struct {
        const char* what;
        QStringList ddl;
    } cases[] = {
        {"marks without a key",
         {QStringLiteral("drop index save_mark_by_key"),
          QStringLiteral("alter table save_mark drop sm_key")}},
        {"no marks' table", {QStringLiteral("drop table save_mark")}},
    };
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dm->disconnectAll();
        {
            db::Database d;
            d.databaseName = dataFile();
            d.connect();
            for (const QString& s : c.ddl) d.executeImmediate(s);
            d.close();
        }
        dm->connectMain(dataFile());
        const QString code = QStringLiteral("u%1").arg(++saved);
        EXPECT_EQ(statementsOfSave(code), 1u);
        EXPECT_EQ(
            count(QStringLiteral("select count(*) from damdang where da_code = '%1'").arg(code)),
            1);
    }
}

}  // namespace
