// The rights of the signed-in user on the master imports and the bulk edits: without the right
// the program says so in its usual words and nothing reaches the data file; with it the same
// rows go in, which shows the refusal, not the fixture, kept them out.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "masterdata/CustomerNameEdit.h"
#include "masterdata/MasterImportWindow.h"
#include "masterdata/ProductNameEdit.h"
#include "platform/db/ReadQuery.h"
#include "platform/ui/GridNavigator.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

using namespace testsupport;

// The tests here overwrite the insert and edit rights in the shared program state, so the fixture
// keeps a full copy of that state for the length of each test and puts it back afterwards.
class MasterRightsTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // Copied after the base set-up, so the copy holds the state just as the test body finds
        // it.
        saved_ = programState();
    }
    void TearDown() override {
        // Put back before the base tear-down, which then sees the state it would have seen without
        // the test's changes.
        programState() = saved_;
        DataTest::TearDown();
    }
    // Every column of every row of a table, for comparing it before and after.
    QStringList table(const QString& name) {
        // A table name cannot be bound as a query parameter, so it goes into the text itself; the
        // names come from the fixed cases below.
        return allRows(dm->Sale_Database1, QStringLiteral("select * from %1").arg(name));
    }

  private:
    TProgramState saved_;
};

TEST_F(MasterRightsTest, ImportsNeedTheEntryRightAndWriteNothingWithoutIt) {
    // A row already there, so that a refused import would show as a rename as well as an insert.
    addCustomer(dm, "C01", "A");
    addProduct(dm, "P01", "볼펜");
    exec({"insert into pr_bunryu (pb_code, pb_name) values ('G01', '문구')",
          "insert into acount (ac_code, ac_gwamok, ac_won) values ('0101', '교통비', 0)"});
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TMasterImport_f>()> window;
        QString table, oldCode, newCode;
    };
    // In each case oldCode is the row inserted above and newCode is not in the table yet, so one
    // import run covers both a code that exists and one that does not.
    const Case cases[] = {
        {"customers", [] { return std::make_unique<Tcustomer_import_f>(); },
         QStringLiteral("customer"), QStringLiteral("C01"), QStringLiteral("C02")},
        {"products", [] { return std::make_unique<Tproduct_import_f>(); },
         QStringLiteral("product"), QStringLiteral("P01"), QStringLiteral("P02")},
        {"groups", [] { return std::make_unique<TProductGroupImport_f>(); },
         QStringLiteral("pr_bunryu"), QStringLiteral("G01"), QStringLiteral("G02")},
        {"items", [] { return std::make_unique<TAccountTitleImport_f>(); },
         QStringLiteral("acount"), QStringLiteral("0101"), QStringLiteral("0102")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = table(c.table);
        auto w = c.window();
        w->show();
        // Column 0 takes the code and column 1 the name. Both rows get the same new name, which
        // differs from the stored one, so even a refused import that only renamed would change the
        // table.
        for (const QString& code : {c.oldCode, c.newCode}) {
            const int r = w->navigator->appendRow();
            w->grid->data().setText(r, 0, code);
            w->grid->data().setText(r, 1, QStringLiteral("가져온이름"));
        }
        // Only the insert right is withheld and the edit right is given, so the refusal can come
        // from nothing but the insert right.
        programState().permission_ins = QStringLiteral("N");
        programState().permission_edit = QStringLiteral("Y");
        recorder.messages.clear();
        w->AcImportExecute();
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.last(), QStringLiteral("입력 권한이 없습니다."));
        EXPECT_EQ(table(c.table), before);
        EXPECT_EQ(w->grid->data().recordCount(), 2);  // kept for when the right is given

        // The rights are now swapped: the insert right alone lets the import through, although one
        // of its codes already exists. The table goes from 1 row to 2, because the existing code
        // adds no second row, and the grid is emptied.
        programState().permission_ins = QStringLiteral("Y");
        programState().permission_edit = QStringLiteral("N");
        w->AcImportExecute();
        EXPECT_EQ(table(c.table).size(), before.size() + 1);
        EXPECT_EQ(w->grid->data().recordCount(), 0);
    }
}

TEST_F(MasterRightsTest, BulkEditsNeedTheEditRightAndWriteNothingWithoutIt) {
    const int cu = addCustomer(dm, "C01", "A");
    const int pr = addProduct(dm, "P01", "볼펜");
    // The window owns the grid, so the plain grid pointer is good only while the window in the
    // same struct lives.
    struct Opened {
        std::unique_ptr<BulkEditWindow> window;
        ui::GridView* grid;
        int rename;  // the name column
    };
    struct Case {
        const char* what;
        std::function<Opened()> open;
        QString nameOf;
    };
    const Case cases[] = {
        {"customers",
         [] {
             auto w = std::make_unique<TCustomerNameEdit_f>();
             // The grid and the column are read before the window is moved into Opened, since the
             // move leaves w empty. The window itself stays where it is, so the pointer remains
             // good.
             ui::GridView* g = w->cuGrid1;
             const int col = w->colNick;
             return Opened{std::move(w), g, col};
         },
         QStringLiteral("select cu_nick from customer where cu_no = %1").arg(cu)},
        {"products",
         [] {
             auto w = std::make_unique<TProductNameEdit_f>();
             ui::GridView* g = w->prGrid1;
             const int col = w->colPummyung;
             return Opened{std::move(w), g, col};
         },
         QStringLiteral("select pr_pummyung from product where pr_no = %1").arg(pr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = scalar(c.nameOf);
        Opened o = c.open();
        BulkEditWindow* w = o.window.get();
        int refreshed = 0;
        // Stands in for the window that opened the bulk edit and counts how often it is told to
        // read its rows again.
        w->refreshOpener = [&] { ++refreshed; };
        w->show();
        ui::GridData& g = o.grid->data();
        ASSERT_EQ(g.recordCount(), 1);
        // The edit touches the grid only. It must count as a change, or the save below would have
        // nothing to write and the refusal would prove nothing.
        ASSERT_TRUE(g.editCell(0, o.rename, QStringLiteral("새이름")).changed);

        // The mirror of the import test: the insert right is given and only the edit right is
        // missing.
        programState().permission_edit = QStringLiteral("N");
        programState().permission_ins = QStringLiteral("Y");
        recorder.messages.clear();
        w->ac_extExecute();
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.last(), QStringLiteral("수정 권한이 없습니다."));
        EXPECT_EQ(scalar(c.nameOf), before);
        EXPECT_EQ(refreshed, 0);
        EXPECT_NE(w->result(), int(QDialog::Accepted));
        EXPECT_EQ(g.changedRows(), std::vector<int>{0});  // the edit waits in the grid

        // Nothing is typed again: the edit still waiting in the grid is what this second call
        // writes, and the dialog then ends as accepted.
        programState().permission_edit = QStringLiteral("Y");
        w->ac_extExecute();
        EXPECT_EQ(scalar(c.nameOf), QStringLiteral("새이름"));
        EXPECT_EQ(w->result(), int(QDialog::Accepted));
    }
}

}  // namespace
