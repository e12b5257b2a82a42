/*
 * Checks the entry panel logic for master records: which buttons a mode allows, what a newly read
 * list does to the panel, and when a save or delete goes through. The pure functions are tested on
 * their own. The save and delete tests drive a MasterEntry over the table pr_bunryu in a real data
 * file, with SaveSteps supplying the checks and the write as callbacks. Outcomes are judged by the
 * returned value, the mode left behind, the rows in the table and the message caught by the
 * recorder. The insert and edit rights live in global program state, so they are put back after
 * each change.
 */
#include <gtest/gtest.h>

#include "common/data/dbmdl.h"
#include "common/entry/MasterEntry.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/TestData.h"

namespace {

using masterentry::Buttons;
using masterentry::Mode;
using masterentry::Outcome;

// The third flag is on just for New and Editing, the two modes in which a save can go through.
TEST(MasterEntry, ButtonsOfEachMode) {
    EXPECT_EQ(masterentry::buttons(Mode::Idle), (Buttons{true, false, false, false}));
    EXPECT_EQ(masterentry::buttons(Mode::New), (Buttons{true, false, true, false}));
    EXPECT_EQ(masterentry::buttons(Mode::Editing), (Buttons{false, true, true, true}));
    EXPECT_EQ(masterentry::buttons(Mode::Selected), (Buttons{true, true, false, true}));
}

// New is the odd one: even when the list holds a matching row (5), nothing is focused and the old
// row 7 is returned, since the typed record is not yet in the list. Editing follows its record to
// row 4, and when the record is not listed it gives -1 but leaves the panel uncleared.
TEST(MasterEntry, AReadListKeepsThePanelsRecordOrClearsThePanelButNeverTypedWork) {
    const struct {
        Mode mode;
        int listedAt;  // the panel's record's row in the new list, -1 when not listed
        int focused;   // the row focused for it, -1 when none
        bool cleared;
        int selLine;  // the row the panel's record now has (it had row 7)
    } cases[] = {
        {Mode::Selected, 3, 3, false, 3}, {Mode::Selected, -1, -1, true, -1},
        {Mode::Idle, 2, 2, false, 2},     {Mode::Idle, -1, -1, true, -1},
        {Mode::Editing, 4, 4, false, 4},  {Mode::Editing, -1, -1, false, -1},
        {Mode::New, 5, -1, false, 7},     {Mode::New, -1, -1, false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " at " << c.listedAt);
        // These start values survive when followList does not call back, so an unwanted focus or
        // clear shows up as a difference.
        int focused = -1;
        bool cleared = false;
        const int selLine = masterentry::followList(
            c.mode, c.listedAt, 7, [&](int rec) { focused = rec; }, [&] { cleared = true; });
        EXPECT_EQ(focused, c.focused);
        EXPECT_EQ(cleared, c.cleared);
        EXPECT_EQ(selLine, c.selLine);
    }
    // The trailing space of the name is trimmed inside the quotes. The noun comes in with its
    // particle already attached.
    EXPECT_EQ(masterentry::deleteQuestion(QStringLiteral("서울농산 "), QStringLiteral("거래처를")),
              QStringLiteral("'서울농산' 거래처를 삭제하시겠습니까?"));
}

// The product group table as a panel writes it.
const data::MasterTable& groups() {
    // Static, because the function hands out a reference that has to outlive the call.
    static const data::MasterTable t{QStringLiteral("pr_bunryu"),
                                     QStringLiteral("pb_no"),
                                     QStringLiteral("분류"),
                                     QStringLiteral("pb_name"),
                                     {{QStringLiteral("pb_name"), QStringLiteral("분류명")}}};
    return t;
}

// Gives each test a data file, a ready set of save steps and a count of the table's rows.
class MasterEntrySave : public testsupport::DataTest {
  protected:
    // Runs even when an ASSERT has left the test early, so a right set to N cannot leak into later
    // tests through the global state.
    void TearDown() override {
        programState().permission_ins = QStringLiteral("Y");
        programState().permission_edit = QStringLiteral("Y");
        DataTest::TearDown();
    }
    // A save that inserts a product group row, with the steps' parts switchable.
    masterentry::SaveSteps steps(bool duplicate = false, bool refuse = false, bool fail = false) {
        masterentry::SaveSteps s;
        s.requiredFilled = true;
        s.requiredMessage = QStringLiteral("입력하시오");
        s.texts = {QStringLiteral("그룹")};
        s.duplicateMessage = QStringLiteral("코드 중복입니다.");
        // The flags are captured by value: the callbacks run inside save(), after steps() has
        // returned and its parameters are gone.
        s.duplicate = [duplicate] { return duplicate; };
        s.rules = [refuse] {
            if (refuse) throw masterentry::Refusal(QStringLiteral("안 됩니다."));
        };
        // The insert runs on the work transaction before the throw. A failed save therefore has a
        // real pending row to undo, and a count of 0 afterwards shows that it was not kept.
        s.write = [this, fail] {
            db::Query q;
            q.database = dm->Sale_Database1;
            q.transaction = dm->Work_Transaction1;
            q.setSql(QStringLiteral("insert into pr_bunryu (pb_code, pb_name) values ('G1', 'g')"));
            q.execSql();
            ++writes;
            if (fail) throw db::DbError(QStringLiteral("lock conflict"));
        };
        return s;
    }
    int rows() { return scalar(QStringLiteral("select count(*) from pr_bunryu")).toInt(); }
    int writes = 0;
};

// Every case starts from steps that would succeed and spoils one thing, so the outcome can be put
// down to that one change.
TEST_F(MasterEntrySave, EachRefusalWritesNothingAndKeepsTheMode) {
    struct Case {
        const char* what;
        Mode mode;
        // Gets the steps by reference: it may alter a field, replace the whole set, or leave them
        // alone and change a global right instead.
        std::function<void(masterentry::SaveSteps&)> change;
        Outcome outcome;
        QString message;
    };
    // An empty message means the wording is not compared; that exactly one message was given is
    // still checked.
    const Case cases[] = {
        {"required field", Mode::New, [](auto& s) { s.requiredFilled = false; }, Outcome::Missing,
         "입력하시오"},
        {"no insert right", Mode::New,
         [](auto&) { programState().permission_ins = QStringLiteral("N"); }, Outcome::NoRight,
         "입력 권한이 없습니다."},
        {"no edit right", Mode::Editing,
         [](auto&) { programState().permission_edit = QStringLiteral("N"); }, Outcome::NoRight,
         "수정 권한이 없습니다."},
        {"text outside the code page", Mode::New,
         [](auto& s) { s.texts << QStringLiteral("사원😀"); }, Outcome::Unencodable, ""},
        {"duplicate", Mode::New, [this](auto& s) { s = steps(true); }, Outcome::Duplicate,
         "코드 중복입니다."},
        {"window rule", Mode::New, [this](auto& s) { s = steps(false, true); }, Outcome::Refused,
         "안 됩니다."},
        {"failed write", Mode::New, [this](auto& s) { s = steps(false, false, true); },
         Outcome::Failed, ""},
    };
    for (const Case& c : cases) {
        masterentry::MasterEntry entry(dm, groups());
        entry.setMode(c.mode);
        masterentry::SaveSteps s = steps();
        c.change(s);
        // Cleared just before the save so that the count of 1 below covers this case alone.
        recorder.messages.clear();
        EXPECT_EQ(entry.save(s), c.outcome) << c.what;
        EXPECT_EQ(entry.mode(), c.mode) << c.what;
        EXPECT_EQ(rows(), 0) << c.what;
        ASSERT_EQ(recorder.messages.size(), 1) << c.what;
        if (!c.message.isEmpty()) EXPECT_EQ(recorder.last(), c.message) << c.what;
        // Two cases take a right away; without this the next case would stop at NoRight instead of
        // its own refusal.
        programState().permission_ins = QStringLiteral("Y");
        programState().permission_edit = QStringLiteral("Y");
    }
}

// The first save turns the mode from New to Idle, and that alone makes the second one answer
// NotEntering.
TEST_F(MasterEntrySave, ASaveWritesOnceAndGoesIdle) {
    masterentry::MasterEntry entry(dm, groups());
    entry.setMode(Mode::New);
    EXPECT_EQ(entry.save(steps()), Outcome::Saved);
    EXPECT_EQ(entry.mode(), Mode::Idle);
    EXPECT_EQ(rows(), 1);
    // Outside new and edit nothing is saved.
    EXPECT_EQ(entry.save(steps()), Outcome::NotEntering);
    EXPECT_EQ(rows(), 1);
}

// A record whose read failed (nothing loaded) is refused as not read, never as deleted by
// another user; a record another user deleted is said to be deleted. Neither writes.
TEST_F(MasterEntrySave, ARecordNotReadIsNeverCalledDeletedByAnotherUser) {
    const struct {
        const char* what;
        bool load;    // the record was read before the work
        bool gone;    // another user deleted it before the work
        bool remove;  // a delete, else a save
        const char* said;
    } cases[] = {
        {"save, not read", false, false, false,
         "이 분류를 불러오지 못해 저장하지 않았습니다.\n입력하신 내용은 화면에 그대로 있습니다."},
        {"delete, not read", false, false, true, "이 분류를 불러오지 못해 삭제하지 않았습니다."},
        {"save, deleted", true, true, false,
         "다른 사용자가 분류 '과일'을 삭제하였습니다.\n입력하신 내용은 저장하지 않았습니다."},
        {"delete, deleted", true, true, true,
         "다른 사용자가 분류 '과일'을 삭제하였습니다.\n목록에서 지웠습니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases that delete nothing leave their row behind, so the table is emptied to start each
        // case with one row.
        exec({"delete from pr_bunryu",
              "insert into pr_bunryu (pb_code, pb_name) values ('G0', '과일')"});
        // The insert gives no pb_no, so the number is read back.
        const int no = scalar(QStringLiteral("select pb_no from pr_bunryu")).toInt();
        masterentry::MasterEntry entry(dm, groups());
        if (c.load) ASSERT_TRUE(entry.load(no));
        // Deleted after the load: the name in the expected message can then come only from what
        // the entry read earlier.
        if (c.gone) exec({"delete from pr_bunryu"});
        recorder.messages.clear();
        int writes = 0;
        Outcome o;
        if (c.remove) {
            o = entry.remove([&] { ++writes; });
            // Both kinds of failure return Outcome::Changed; this flag and the message tell a
            // deleted record from an unread one.
            EXPECT_EQ(entry.goneMeanwhile(), c.gone);
        } else {
            entry.setMode(Mode::Editing);
            masterentry::SaveSteps s;
            s.write = [&] { ++writes; };
            o = entry.save(s);
            // The mode stays Editing, in keeping with the message that the typed values are still
            // on the screen.
            EXPECT_EQ(entry.mode(), Mode::Editing);
        }
        EXPECT_EQ(o, Outcome::Changed);
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(entry.message(), QString::fromUtf8(c.said));
        EXPECT_EQ(recorder.last(), QString::fromUtf8(c.said));
    }
}

}  // namespace
