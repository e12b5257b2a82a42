/*
 * Checks the employee search dialog from three sides: what it lists and finds, who receives a
 * choice, and how the employee merge dialog uses it. The first two open it by class name through
 * lookup::run with a caller tag in the global program state, while the recorder's modal hook plays
 * the user. A choice goes to the target registered under exactly that tag, here a fake that stores
 * the picks. The merge test calls the merge dialog's own find method instead and reads the result
 * from its fields.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/EmployeeTarget.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "lookups/EmployeeFind.h"
#include "lookups/WindowList.h"
#include "masterdata/EmployeeMerge.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"

namespace {

// Stores the picks instead of acting on them, so that no pick and one pick can be told apart.
struct FakeEmployeeCaller : EmployeeTarget {
    std::vector<EmployeePick> picks;
    void applyEmployee(const EmployeePick& p) override { picks.push_back(p); }
};

class EmployeeFindTest : public testsupport::DataTest {
  protected:
    // The four employees cover the listing rules. o1 has da_inout 'O' and must never be listed. a1
    // and p1 share da_type 'A' but differ in da_belong, and only a1, with 'H', gets a type caption
    // in the list. The quote in O'Neil tests the search text.
    void SetUp() override {
        DataTest::SetUp();
        lookups::registerWindows();
        exec(
            {"insert into damdang (da_code, da_name, da_hand, da_email, da_inout, da_belong, "
             "da_type) values ('u1', '이영희', '010-1', 'lee@x', 'I', 'H', 'U')",
             "insert into damdang (da_code, da_name, da_inout, da_belong, da_type) values "
             "('a1', 'O''Neil', 'I', 'H', 'A')",
             "insert into damdang (da_code, da_name, da_inout, da_belong, da_type) values "
             "('p1', '박기록', 'I', 'P', 'A')",
             "insert into damdang (da_code, da_name, da_inout, da_belong, da_type) values "
             "('o1', '퇴사자', 'O', 'H', 'A')"});
    }
    // Takes the fixture's caller out of the registry before it is destroyed, and clears the global
    // tag for the next test.
    void TearDown() override {
        employeelookup::unregisterTarget("customer", &caller);
        programState().frm.clear();
        DataTest::TearDown();
    }
    // Runs the dialog through the registry as a caller does; act drives it while shown.
    void run(const QString& tag, const QString& text, std::function<void(TEmployeeFind_f*)> act) {
        programState().frm = tag;
        recorder.onModal = [&](QDialog* d) {
            auto* f = qobject_cast<TEmployeeFind_f*>(d);
            if (!f) return 0;
            f->show();  // the list is on screen when it first shows
            act(f);
            return f->result();
        };
        ASSERT_TRUE(lookup::run("TEmployeeFind_f", nullptr, text));
        EXPECT_EQ(EmployeeFind_f, nullptr);  // freed
    }
    // Joins name and type caption for each shown row in display order; an employee without a
    // caption ends in a bare colon.
    static QStringList names(TEmployeeFind_f* f) {
        QStringList l;
        const ui::GridData& g = f->pfGrid1->data();
        for (int r : g.shownRows()) l << g.text(r, f->colName) + ":" + g.text(r, f->colType);
        return l;
    }
    FakeEmployeeCaller caller;
};

TEST_F(EmployeeFindTest, ListsThoseInServiceAndSearchesNamesBound) {
    run("customer", "", [](TEmployeeFind_f* f) {
        // in code order (the default ki_orderby)
        EXPECT_EQ(names(f), QStringList({"O'Neil:최고 관리자", "박기록:", "이영희:권한 사용자"}));
        // Lower case and a quote together: the search ignores case and takes the quote as plain
        // text.
        f->edt_find->setText("o'n");
        f->btn_find->click();
        EXPECT_EQ(names(f), QStringList({"O'Neil:최고 관리자"}));
        // The full name is 퇴사자, so only the in-service rule keeps this row out.
        f->edt_find->setText("퇴사");
        f->btn_find->click();
        EXPECT_TRUE(names(f).isEmpty());
        // Listing all drops the search text but not the in-service rule, so three of the four rows
        // return.
        f->btn_all->click();
        EXPECT_EQ(names(f).size(), 3);
        f->btn_ext->click();
    });
    // By name, though her code now comes first.
    exec({"update damdang set da_code = '0' where da_code = 'u1'"});
    // Code order and name order gave the same list until now. Only after her code became '0' does
    // the expected order prove that the setting was followed.
    settingsrow::update(dm, {{"ki_orderby", QStringLiteral("제품순")}});
    run("customer", "", [](TEmployeeFind_f* f) {
        EXPECT_EQ(names(f), QStringList({"O'Neil:최고 관리자", "박기록:", "이영희:권한 사용자"}));
        f->btn_ext->click();
    });
    // The search that found nothing raised no message either; an empty list is a normal result.
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(EmployeeFindTest, AChoiceGoesToTheTargetOfTheTagOnly) {
    employeelookup::registerTarget("customer", &caller);
    // One way of leaving the dialog, with the number of picks that should reach the caller
    // registered under "customer".
    struct Case {
        QString tag, text;
        std::function<void(TEmployeeFind_f*)> act;
        int picks;
    };
    // Only the first case has the registered tag, a matching row and a choice together. The others
    // take away one of these at a time: the tag's case, the tag itself, the choice, and the row.
    const Case cases[] = {
        {"customer", "이영", [](TEmployeeFind_f* f) { f->btn_choice->click(); }, 1},
        {"Customer", "", [](TEmployeeFind_f* f) { f->btn_choice->click(); }, 0},  // case differs
        {"Nobody", "", [](TEmployeeFind_f* f) { f->btn_choice->click(); }, 0},
        {"customer", "", [](TEmployeeFind_f* f) { f->btn_ext->click(); }, 0},          // 닫기
        {"customer", "없는사람", [](TEmployeeFind_f* f) { f->ChooseEmployee(); }, 0},  // empty list
    };
    for (const Case& c : cases) {
        // Cleared for each case so that its count stands alone; the last case leaves the list
        // empty for the check after the loop.
        caller.picks.clear();
        run(c.tag, c.text, [&](TEmployeeFind_f* f) {
            c.act(f);
            EXPECT_FALSE(f->isVisible());  // closed in every case
        });
        EXPECT_EQ(int(caller.picks.size()), c.picks) << c.tag.toStdString();
    }
    // The pick carries every value of the row.
    run("customer", "이영", [](TEmployeeFind_f* f) { f->ChooseEmployee(); });
    ASSERT_EQ(caller.picks.size(), 1u);
    const EmployeePick& p = caller.picks[0];
    EXPECT_EQ(p.da_code, "u1");
    EXPECT_EQ(p.da_name, "이영희");
    EXPECT_EQ(p.da_hand, "010-1");
    EXPECT_EQ(p.da_email, "lee@x");
    // The database assigns da_no, so the expected value is read from the table instead of being
    // written here.
    EXPECT_EQ(p.da_no, scalar("select da_no from damdang where da_code = 'u1'").toInt());
}

TEST_F(EmployeeFindTest, TheMergeDialogTakesBothSidesThroughTheSearch) {
    TEmployeeMerge_f m;
    // Sets a new modal hook for each search, because the expected text differs. It returns 1, the
    // value of QDialog::Accepted, and needs no registered target in the test: the merge dialog
    // receives the employee itself.
    auto choose = [&](const QString& tag, const QString& text) {
        recorder.onModal = [&](QDialog* d) {
            auto* f = qobject_cast<TEmployeeFind_f*>(d);
            if (!f) return 0;
            f->show();
            // The text typed in the merge dialog must arrive in the search box, otherwise the
            // first row of a full list might be chosen.
            EXPECT_EQ(f->edt_find->text(), text);
            f->ChooseEmployee();
            return 1;
        };
        m.findEmployee(tag, text);
    };
    choose("EmployeeMergeD", "박");
    choose("EmployeeMergeR", "이영");
    // The tag decides the side: EmployeeMergeD fills the employee to be deleted, EmployeeMergeR
    // the one that remains. Both are checked after the second search, so a second pick that
    // overwrote the first side would show.
    EXPECT_EQ(m.NoDelete, scalar("select da_no from damdang where da_code = 'p1'").toInt());
    EXPECT_EQ(m.edt_dcode->text(), "p1");
    EXPECT_EQ(m.edt_dname->text(), "박기록");
    EXPECT_EQ(m.NoRemain, scalar("select da_no from damdang where da_code = 'u1'").toInt());
    EXPECT_EQ(m.edt_rname->text(), "이영희");
}

}  // namespace
