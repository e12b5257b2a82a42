// 품목별 재고 driven offscreen on a real data file: the row of each basis, the stock filter, the
// code range and its pickers, closed products, grouping by 품목분류, and the grid emptied by every
// change of the parameters.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

#include "books/PresentInventory.h"
#include "books/StatusFixture.h"
#include "common/data/SettingsRow.h"
#include "common/program/ProgramState.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"

namespace {

using namespace statusfixture;

class PresentInventoryTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        saved = programState().nowdate;
        programState().nowdate = QDateTime(QDate(2024, 2, 10), QTime(9, 0));
        const qint64 g = group(dm, "01", "음료");
        // Opening 10, a purchase of 5 and a sale of 3 before the period, a sale of 4 and an
        // adjustment of -1 in it.
        p1 = product(dm, "P100", 10, 100, -1000, g, 10);
        line(dm, p1, "2024-01-05", "B", 5, 1000, 5500);
        line(dm, p1, "2024-01-06", "A", 3, 2000, 6600);
        line(dm, p1, "2024-02-03", "A", 4, 2000, 8800);
        adjustment(dm, p1, "2024-02-04", -1);
        line(dm, p1, "2024-03-01", "A", 100, 0, 0);  // after the end: nowhere
        p2 = product(dm, "P200", 0, 0, 500, 0, 0);   // no group, no stock
        product(dm, "P150", 5, 0, 0, g, 0, "O");     // closed
        p3 = product(dm, "P300", 0.4, 0, 100, g, 0);
    }
    void TearDown() override {
        programState().nowdate = saved;
        DataTest::TearDown();
    }
    void search(TPresentInventory_f& w, int cost, int filter) {
        w.cmb_cost->setCurrentIndex(cost);
        w.cmb_jango->setCurrentIndex(filter);
        w.startdate->setDate(QDate(2024, 2, 1));
        w.enddate->setDate(QDate(2024, 2, 29));
        w.ac_view->trigger();
    }
    QStringList codes(TPresentInventory_f& w) {
        QStringList l;
        const ui::GridData& d = w.grid();
        for (int r = 0; r < d.recordCount(); ++r) l << d.text(r, w.cCode);
        return l;
    }
    QDateTime saved;
    qint64 p1 = 0, p2 = 0, p3 = 0;
};

TEST_F(PresentInventoryTest, RegisteredPriceRowOfTheDefaultRange) {
    TPresentInventory_f w;
    w.show();
    EXPECT_EQ(w.StartCode, "P100");
    EXPECT_EQ(w.EndCode, "P300");          // the closed P150 bounds nothing
    EXPECT_EQ(w.grid().recordCount(), 0);  // nothing until 조회
    search(w, 0, 0);
    ASSERT_EQ(codes(w), (QStringList{"P100", "P200", "P300"}));
    const ui::GridData& d = w.grid();
    EXPECT_EQ(d.number(0, w.cLast), 12);
    EXPECT_EQ(d.number(0, w.cMc), 4);
    EXPECT_EQ(d.number(0, w.cJj), -1);
    EXPECT_EQ(d.number(0, w.cPresent), 7);
    EXPECT_EQ(d.number(0, w.cPresentMoney), 7000);  // a negative purchase price counts positive
    EXPECT_EQ(d.number(0, w.cLess), -3);
    EXPECT_EQ(d.number(0, w.cLessMoney), -3000);
    EXPECT_EQ(d.text(0, w.cProductGroup), "01 음료");
    // Without a group: empty group cells and a blank group key.
    EXPECT_EQ(d.text(1, w.cPbCode), "");
    EXPECT_EQ(d.text(1, w.cProductGroup), " ");
    EXPECT_EQ(d.number(1, w.cPresentMoney), 0);
}

// 품목별 재고 opens on its rows alone: no filter row whose empty cells read as an empty first row.
TEST_F(PresentInventoryTest, OpensWithoutAFilterRow) {
    TPresentInventory_f w;
    w.show();
    EXPECT_FALSE(w.cxGrid1->isFilterRowShown());
}

TEST_F(PresentInventoryTest, MovingAverageValuesTheEndStock) {
    TPresentInventory_f w;
    w.show();
    search(w, 1, 0);
    const ui::GridData& d = w.grid();
    // Opening 10 at 100, a purchase of 5 for 5,500 in the look-back year: (5,500 + 1,000) / 15.
    EXPECT_EQ(d.number(0, w.cPresent), 7);
    EXPECT_DOUBLE_EQ(d.number(0, w.cPresentMoney), 7 * (6500.0 / 15));
}

TEST_F(PresentInventoryTest, StockFilterItemsOnRoundedQuantities) {
    settingsrow::update(dm, {{"ki_sosu_su", QStringLiteral("0")}});
    TPresentInventory_f w;
    w.show();
    struct Case {
        int item;
        QStringList codes;
    } cases[] = {
        {1, {"P200", "P300"}},  // 0.4 shows as 0 with no places
        {2, {"P100"}},         {3, {}}, {4, {"P100"}}, {5, {"P100", "P200", "P300"}},
        {6, {"P200", "P300"}},
    };
    for (const Case& c : cases) {
        search(w, 0, c.item);
        EXPECT_EQ(codes(w), c.codes) << c.item;
    }
}

TEST_F(PresentInventoryTest, ParameterChangesEmptyTheGridAndThePickerSetsTheRange) {
    TPresentInventory_f w;
    w.show();
    search(w, 0, 0);
    ASSERT_GT(w.grid().recordCount(), 0);
    w.cmb_jango->setCurrentIndex(2);
    EXPECT_EQ(w.grid().recordCount(), 0);
    w.ac_view->trigger();
    w.cmb_cost->setCurrentIndex(1);
    EXPECT_EQ(w.grid().recordCount(), 0);
    w.ac_view->trigger();
    w.enddate->setDate(QDate(2024, 2, 28));
    EXPECT_EQ(w.grid().recordCount(), 0);

    // The picker writes through the targets of the two tags: a start sets both ends.
    ProductPick pick;
    pick.pr_code = "P200";
    pick.pr_pummyung = "P200 품목";
    w.ac_view->trigger();
    productlookup::target("PresentInventoryStart")->applyProduct(pick);
    EXPECT_EQ(w.grid().recordCount(), 0);
    EXPECT_EQ(w.StartCode, "P200");
    EXPECT_EQ(w.EndCode, "P200");
    EXPECT_EQ(w.endproduct->text(), "P200 품목");
    search(w, 0, 0);
    EXPECT_EQ(codes(w), QStringList{"P200"});
    pick.pr_code = "P300";
    productlookup::target("PresentInventoryEnd")->applyProduct(pick);
    EXPECT_EQ(w.StartCode, "P200");
    search(w, 0, 0);
    EXPECT_EQ(codes(w), (QStringList{"P200", "P300"}));
    // A start after the end: an empty grid and no message.
    w.StartCode = "P300";
    w.EndCode = "P100";
    search(w, 0, 0);
    EXPECT_EQ(w.grid().recordCount(), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(PresentInventoryTest, GroupsByProductGroupWithSums) {
    TPresentInventory_f w;
    w.show();
    search(w, 0, 0);
    w.ac_GroupProductGroup->trigger();
    const ui::GridData& d = w.grid();
    ASSERT_EQ(d.groups(), std::vector<int>{w.cProductGroup});
    ASSERT_EQ(d.topGroups().size(), 2u);
    // The footer sums every row; 현재고 7 + 0 + 0.4.
    int presentSum = -1;
    for (int i = 0; i < int(d.footerSummaries().size()); ++i)
        if (d.footerSummaries()[i].column == w.cPresent) presentSum = i;
    ASSERT_GE(presentSum, 0);
    EXPECT_DOUBLE_EQ(d.footerValue(presentSum), 7.4);
    w.ac_GroupEmpty->trigger();
    EXPECT_TRUE(d.groups().empty());
}

// The code columns are as wide as the codes listed: a six-digit code, or a long one, reads whole
// rather than as "0000…".
TEST_F(PresentInventoryTest, TheCodeColumnsShowTheirCodesWhole) {
    const qint64 g = group(dm, "000123", "가공식품");
    product(dm, "000001", 1, 0, 0, g);
    product(dm, "ABC-2024-000777", 1, 0, 0, g);
    TPresentInventory_f w;
    w.resize(1300, 600);
    w.show();
    QApplication::processEvents();
    search(w, 0, 0);
    QApplication::processEvents();
    const QTreeView* view = w.cxGrid1->treeView();
    const ui::GridData& d = w.grid();
    for (const int column : {w.cPbCode, w.cCode}) {
        SCOPED_TRACE(d.column(column).name.toStdString());
        int widest = 0;
        for (int r = 0; r < d.recordCount(); ++r)
            widest = std::max(widest, view->fontMetrics().horizontalAdvance(d.text(r, column)));
        EXPECT_GT(widest, 0);
        // The cell's own margins, a few pixels each side, come on top of the text.
        EXPECT_GE(view->header()->sectionSize(column), widest + 10);
    }
}

}  // namespace
