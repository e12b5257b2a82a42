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

TEST(MasterEntry, ButtonsOfEachMode) {
    EXPECT_EQ(masterentry::buttons(Mode::Idle), (Buttons{true, false, false, false}));
    EXPECT_EQ(masterentry::buttons(Mode::New), (Buttons{true, false, true, false}));
    EXPECT_EQ(masterentry::buttons(Mode::Editing), (Buttons{false, true, true, true}));
    EXPECT_EQ(masterentry::buttons(Mode::Selected), (Buttons{true, true, false, true}));
}

class MasterEntrySave : public testsupport::DataTest {
  protected:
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
        s.duplicate = [duplicate] { return duplicate; };
        s.rules = [refuse] {
            if (refuse) throw masterentry::Refusal(QStringLiteral("안 됩니다."));
        };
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

TEST_F(MasterEntrySave, EachRefusalWritesNothingAndKeepsTheMode) {
    struct Case {
        const char* what;
        Mode mode;
        std::function<void(masterentry::SaveSteps&)> change;
        Outcome outcome;
        QString message;
    };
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
        {"window rule", Mode::Editing, [this](auto& s) { s = steps(false, true); },
         Outcome::Refused, "안 됩니다."},
        {"failed write", Mode::New, [this](auto& s) { s = steps(false, false, true); },
         Outcome::Failed, ""},
    };
    for (const Case& c : cases) {
        masterentry::MasterEntry entry(dm);
        entry.setMode(c.mode);
        masterentry::SaveSteps s = steps();
        c.change(s);
        recorder.messages.clear();
        EXPECT_EQ(entry.save(s), c.outcome) << c.what;
        EXPECT_EQ(entry.mode(), c.mode) << c.what;
        EXPECT_EQ(rows(), 0) << c.what;
        ASSERT_EQ(recorder.messages.size(), 1) << c.what;
        if (!c.message.isEmpty()) EXPECT_EQ(recorder.last(), c.message) << c.what;
        programState().permission_ins = QStringLiteral("Y");
        programState().permission_edit = QStringLiteral("Y");
    }
}

TEST_F(MasterEntrySave, ASaveWritesOnceAndGoesIdle) {
    masterentry::MasterEntry entry(dm);
    entry.setMode(Mode::New);
    EXPECT_EQ(entry.save(steps()), Outcome::Saved);
    EXPECT_EQ(entry.mode(), Mode::Idle);
    EXPECT_EQ(rows(), 1);
    // Outside new and edit nothing is saved.
    EXPECT_EQ(entry.save(steps()), Outcome::NotEntering);
    EXPECT_EQ(rows(), 1);
}

}  // namespace
