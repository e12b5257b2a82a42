// Tick-box cells and the flag column that shows which rows were changed.

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeView>

#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"

namespace {

// Exercises tick-box columns at two levels: two tests call editCell on the grid data alone, and
// the last drives the same columns through a shown view with a key press and mouse clicks. Each
// test starts from designCheckGrid, which adds its columns in the order of these enumerators, so
// the enumerators serve as column indexes. Ticks are stored as the numbers 0 and 1, and
// changedRows lists the rows whose flag cell holds 1.
enum CheckCol { CheckFlag, CheckName, CheckKind, CheckDone };

void designCheckGrid(ui::GridData& d, bool withFlag = true) {
    ui::GridColumn flag{QStringLiteral("flag"), QString(), true};
    flag.editor = ui::CellEditor::Check;
    flag.width = 20;
    d.addColumn(flag);
    ui::GridColumn name{QStringLiteral("name"), QStringLiteral("이름")};
    name.editor = ui::CellEditor::Text;
    d.addColumn(name);
    ui::GridColumn kind{QStringLiteral("kind"), QStringLiteral("구분")};
    kind.editor = ui::CellEditor::List;
    kind.listItems = {{QStringLiteral("갑"), QStringLiteral("A")},
                      {QStringLiteral("갑"), QStringLiteral("B")}};  // two equal captions
    d.addColumn(kind);
    ui::GridColumn done{QStringLiteral("done"), QStringLiteral("완료"), true};
    done.editor = ui::CellEditor::Check;
    d.addColumn(done);
    if (withFlag) d.setFlagColumn(CheckFlag);
    d.beginUpdate();
    for (int i = 0; i < 3; ++i) {
        const int r = d.appendRecord();
        // The direct setters used for filling leave the flag at 0, unlike editCell, so a freshly
        // filled grid reports no changed rows.
        d.setNumber(r, CheckFlag, 0);
        d.setText(r, CheckName, QStringLiteral("행%1").arg(i));
        d.setText(r, CheckKind, QStringLiteral("A"));
        d.setNumber(r, CheckDone, 0);
    }
    d.endUpdate();
}

TEST(GridCheck, TheFlagColumnFollowsEditsAndTicksByHand) {
    ui::GridData d;
    designCheckGrid(d);
    EXPECT_TRUE(d.editCell(1, CheckName, QStringLiteral("새이름")).changed);
    EXPECT_EQ(d.number(1, CheckFlag), 1);  // an edit ticks its row
    EXPECT_EQ(d.changedRows(), std::vector<int>{1});

    EXPECT_TRUE(d.editCell(2, CheckFlag, true).changed);  // ticked by hand, nothing else edited
    EXPECT_EQ(d.changedRows(), (std::vector<int>{1, 2}));

    EXPECT_TRUE(d.editCell(1, CheckFlag, false).changed);  // unticked: out of the save, edits kept
    EXPECT_EQ(d.changedRows(), std::vector<int>{2});
    EXPECT_EQ(d.text(1, CheckName), "새이름");
    EXPECT_EQ(d.number(1, CheckFlag), 0);
    // The cell already holds 0 and the text "0" reads as the same number, so no change is
    // reported.
    EXPECT_FALSE(d.editCell(1, CheckFlag, QStringLiteral("0")).changed);

    // Another tick-box column is an ordinary cell: ticking it flags its row.
    EXPECT_TRUE(d.editCell(0, CheckDone, true).changed);
    EXPECT_EQ(d.number(0, CheckDone), 1);
    EXPECT_EQ(d.number(0, CheckFlag), 1);

    // Rows 0 and 2 are ticked here, one through an edit and one by hand; clearing must untick both
    // kinds.
    d.clearChangedRows();
    EXPECT_TRUE(d.changedRows().empty());
    for (int r = 0; r < 3; ++r) EXPECT_EQ(d.number(r, CheckFlag), 0) << r;
}

TEST(GridCheck, AListItemIsKeptByItsValueNotItsCaption) {
    ui::GridData d;
    designCheckGrid(d);
    // Choosing the second of two equal captions by its value keeps that value.
    EXPECT_TRUE(d.editCell(0, CheckKind, QStringLiteral("B")).changed);
    EXPECT_EQ(d.text(0, CheckKind), "B");
    EXPECT_EQ(d.displayText(0, CheckKind), "갑");
    // This text matches neither a caption nor a value in the list, so the edit is refused and the
    // stored B stays.
    EXPECT_FALSE(d.editCell(0, CheckKind, QStringLiteral("을")).accepted);
    EXPECT_EQ(d.text(0, CheckKind), "B");
}

TEST(GridCheck, TheViewTicksWithSpaceAndPaintsFlaggedRows) {
    ui::GridView view;
    designCheckGrid(view.data());
    ui::CellStyle checked{QStringLiteral("GridStyleChecked"), QColor(224, 235, 248)};
    // The grid is given the style's address, so the style must stay alive while rows are painted
    // with it.
    view.data().changedRowStyle = &checked;
    view.applyArrangement();
    view.resize(500, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTreeView* tv = view.treeView();
    const QModelIndex box = view.model()->indexOfRecord(1, CheckFlag);
    EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Without display text, the stored 0 or 1 is not drawn as a number beside the box.
    EXPECT_FALSE(box.data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(view.model()->flags(box) & Qt::ItemIsEditable);  // no editor opens on it

    tv->setFocus();
    tv->setCurrentIndex(box);
    QTest::keyClick(tv, Qt::Key_Space);
    EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(view.data().changedRows(), std::vector<int>{1});
    // The colour is read from a neighbouring cell because the style covers the row, not just the
    // ticked box.
    const QModelIndex name = box.siblingAtColumn(CheckName);
    EXPECT_EQ(name.data(Qt::BackgroundRole).value<QBrush>().color(), checked.background);
    EXPECT_FALSE(view.model()->indexOfRecord(0, CheckName).data(Qt::BackgroundRole).isValid());

    // A click on the box takes the tick back.
    const QRect cell = tv->visualRect(box);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, cell.center());
    // Whether the centre click hits the box depends on where it is drawn. The second click is sent
    // only if the tick is still there, since a second hit would set it again.
    if (box.data(Qt::CheckStateRole).toInt() == Qt::Checked)  // the box sits at the cell's left
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {},
                          cell.topLeft() + QPoint(9, cell.height() / 2));
    EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(view.data().changedRows().empty());
}

}  // namespace
