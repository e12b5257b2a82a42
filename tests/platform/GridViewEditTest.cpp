#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include "platform/GridEditSample.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"

using testsupport::GridEditSample;
using Col = testsupport::GridEditSample::Col;

namespace {

// Keys go where a keyboard sends them: to the grid's focused widget, the rows or the open editor.
QWidget* keyTarget(ui::GridView& v) {
    QWidget* w = v.focusWidget();
    return w ? w : v.treeView();
}

void press(ui::GridView& v, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(keyTarget(v), key, m);
}

void type(ui::GridView& v, const QString& text) {
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, keyTarget(v), Qt::Key(ch.toUpper().unicode()),
                            QString(ch), Qt::NoModifier);
}

struct Cell {
    int row, column;
    bool operator==(const Cell&) const = default;
};

void PrintTo(const Cell& c, std::ostream* os) {
    *os << "(" << c.row << ", " << c.column << ")";
}

Cell current(const ui::GridView& v) {
    return {v.currentRecord(), v.treeView()->currentIndex().column()};
}

void goTo(ui::GridView& v, int row, int column) {
    v.treeView()->setCurrentIndex(v.model()->indexOfRecord(row, column));
}

class GridViewEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        sample.design(view.data());
        view.applyArrangement();
        view.resize(900, 400);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.treeView()->setFocus();
    }

    // The open editor (closed ones are hidden until they are deleted).
    QWidget* editor() const {
        for (QWidget* w :
             view.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^editor_"))))
            if (w->isVisible()) return w;
        return nullptr;
    }

    GridEditSample sample;
    ui::GridView view;
    testsupport::MessageRecorder messages;
    ui::ScopedHandler handler{&messages};
};

TEST_F(GridViewEdit, FiveThousandRowsEditedByKeyboard) {
    ui::GridData& d = view.data();
    GridEditSample::fill(d, 5000);
    const double qtySum = d.footerValue(0), amountSum = d.footerValue(1);
    QTreeView* t = view.treeView();
    EXPECT_EQ(t->selectionBehavior(), QAbstractItemView::SelectItems);

    // Typing replaces the number; Enter commits and goes down the column.
    goTo(view, 0, Col::Qty);
    type(view, QStringLiteral("12.5"));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->objectName(), QStringLiteral("editor_cxGrid1TV1qty"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor())->text(), QStringLiteral("12.5"));
    press(view, Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(d.number(0, Col::Qty), 12.5);
    EXPECT_EQ(current(view), (Cell{1, Col::Qty}));
    EXPECT_DOUBLE_EQ(d.footerValue(0), qtySum - 1 + 12.5);
    EXPECT_EQ(t->model()->index(0, Col::Qty).data().toString(), QStringLiteral("12.50"));

    // Tab commits and passes over the read-only price to the amount.
    type(view, QStringLiteral("-1,500"));
    press(view, Qt::Key_Tab);
    EXPECT_EQ(d.number(1, Col::Qty), -1500);
    EXPECT_EQ(current(view), (Cell{1, Col::Amount}));

    // Letters in a number: refused with a message, the old value kept, the cursor on the cell.
    type(view, QStringLiteral("12x"));
    press(view, Qt::Key_Return);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].kind, ui::MessageKind::Information);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("[금액]에는 숫자를")))
        << messages.last().toStdString();
    EXPECT_EQ(d.number(1, Col::Amount), 2000);
    EXPECT_EQ(current(view), (Cell{1, Col::Amount}));
    EXPECT_EQ(editor(), nullptr);

    // Escape takes the edit back.
    type(view, QStringLiteral("777"));
    press(view, Qt::Key_Escape);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(d.number(1, Col::Amount), 2000);
    EXPECT_EQ(current(view), (Cell{1, Col::Amount}));

    // The list cell: F2 opens its items, the arrow picks the next one, Enter keeps it.
    press(view, Qt::Key_Tab);
    EXPECT_EQ(current(view), (Cell{1, Col::Vat}));
    press(view, Qt::Key_F2);
    auto* list = qobject_cast<QComboBox*>(editor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("editor_cxGrid1TV1vat"));
    EXPECT_EQ(list->currentText(), QStringLiteral("과세"));
    press(view, Qt::Key_Down);
    press(view, Qt::Key_Return);
    EXPECT_EQ(d.text(1, Col::Vat), QStringLiteral("Z"));
    EXPECT_EQ(t->model()->index(1, Col::Vat).data().toString(), QStringLiteral("영세"));
    // Enter ends the run of Tabs that began at the quantity: the next row's quantity.
    EXPECT_EQ(current(view), (Cell{2, Col::Qty}));

    // A code sets the hidden number, the code and the name together.
    goTo(view, 2, Col::DaCode);
    type(view, QStringLiteral("A02"));
    press(view, Qt::Key_Tab);
    EXPECT_EQ(d.value(2, Col::DaNo), QVariant(2.0));
    EXPECT_EQ(d.text(2, Col::DaCode), QStringLiteral("A02"));
    EXPECT_EQ(d.text(2, Col::DaName), QStringLiteral("이관리"));
    EXPECT_EQ(current(view), (Cell{2, Col::DaName}));

    // An unknown code is refused and the row keeps its employee.
    goTo(view, 3, Col::DaCode);
    type(view, QStringLiteral("Z99"));
    press(view, Qt::Key_Tab);
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("Z99는 등록되지 않은 코드")));
    EXPECT_EQ(d.value(3, Col::DaNo), QVariant(1.0));
    EXPECT_EQ(d.text(3, Col::DaCode), QStringLiteral("A01"));
    EXPECT_EQ(d.text(3, Col::DaName), QStringLiteral("김영업"));
    EXPECT_EQ(current(view), (Cell{3, Col::DaCode}));

    // The last row, reached by keyboard.
    press(view, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(view.currentRecord(), 4999);
    goTo(view, 4999, Col::Amount);
    type(view, QStringLiteral("1,234,567"));
    press(view, Qt::Key_Return);
    EXPECT_EQ(d.number(4999, Col::Amount), 1234567);
    EXPECT_EQ(current(view), (Cell{4999, Col::Amount}));  // Enter on the last row stays

    EXPECT_EQ(d.changedRows(), (std::vector<int>{0, 1, 2, 4999}));
    EXPECT_DOUBLE_EQ(d.footerValue(1), amountSum - 10000 + 1234567);
    double sum = 0;
    for (int r = 0; r < d.recordCount(); ++r) sum += d.number(r, Col::Amount);
    EXPECT_DOUBLE_EQ(d.footerValue(1), sum);
    EXPECT_EQ(d.footerText(1), ui::NumberFormat::fixed({}, 0).format(sum));
    EXPECT_EQ(messages.messages.size(), 2);
}

// A figure typed into a narrow column (the bulk-edit windows' 90-pixel prices) is measured as it
// is stored: the column widens and the figure shows whole, not as "1,000,000,…" until a sort or a
// read of the list. Typed over the column's widest figure too, and over a small one.
TEST_F(GridViewEdit, AFigureTypedIntoANarrowColumnWidensItAndShowsWhole) {
    ui::GridData& d = view.data();
    GridEditSample::fill(d, 20);
    d.setColumnWidth(Col::Amount, 90);
    view.applyArrangement();
    QApplication::processEvents();
    const QHeaderView* header = view.treeView()->header();
    ASSERT_EQ(header->sectionSize(Col::Amount), 90);
    const QFontMetrics fm(view.treeView()->font());
    for (const auto& [row, typed] :
         {std::pair{3, "1000000000"}, std::pair{7, "-1234567890123"}, std::pair{0, "5"}}) {
        SCOPED_TRACE(typed);
        goTo(view, row, Col::Amount);
        type(view, QString::fromLatin1(typed));
        press(view, Qt::Key_Return);
        ASSERT_EQ(editor(), nullptr);
        ASSERT_EQ(d.number(row, Col::Amount), QString::fromLatin1(typed).toDouble());
        QApplication::processEvents();
        for (const int r : {3, 7}) {
            const QString shown = d.displayText(r, Col::Amount);
            EXPECT_GT(header->sectionSize(Col::Amount), fm.horizontalAdvance(shown))
                << shown.toStdString();
        }
    }
}

// A window that keeps rules of its own on each edit (a total below the list, a tick that follows
// an amount) sets the data's edited handler; the grid still measures the typed figure, whether
// the handler only reads the row or changes nothing at all.
TEST_F(GridViewEdit, AFigureTypedUnderAWindowsOwnEditRulesStillShowsWhole) {
    ui::GridData& d = view.data();
    GridEditSample::fill(d, 20);
    d.setColumnWidth(Col::Amount, 90);
    view.applyArrangement();
    QApplication::processEvents();
    const QHeaderView* header = view.treeView()->header();
    ASSERT_EQ(header->sectionSize(Col::Amount), 90);
    double total = 0;
    int told = 0;
    d.edited = [&](int) {
        ++told;
        total = 0;
        for (int r = 0; r < d.recordCount(); ++r) total += d.number(r, Col::Amount);
    };
    const QFontMetrics fm(view.treeView()->font());
    // Taken as a committed editor puts it (the editor itself may have widened the column
    // while it was typed in, which a figure typed narrower does not).
    ASSERT_TRUE(d.editCell(3, Col::Amount, QStringLiteral("1234567890123")).accepted);
    QApplication::processEvents();
    EXPECT_EQ(told, 1);
    EXPECT_GE(total, 1234567890123.0);
    const QString shown = d.displayText(3, Col::Amount);
    EXPECT_GT(header->sectionSize(Col::Amount), fm.horizontalAdvance(shown)) << shown.toStdString();
}

TEST_F(GridViewEdit, TabRunsAlongTheEditableCellsAndEnterReturnsToWhereTheRunBegan) {
    ui::GridData& d = view.data();
    GridEditSample::fill(d, 4);
    d.setColumnVisible(Col::Vat, false);
    view.applyArrangement();
    // Shown and editable, in order: name, qty, amount, code, name of the employee.
    goTo(view, 0, Col::Qty);
    press(view, Qt::Key_Tab);
    EXPECT_EQ(current(view), (Cell{0, Col::Amount}));
    type(view, QStringLiteral("5"));
    press(view, Qt::Key_Tab);  // commits and goes on past the hidden VAT kind
    EXPECT_EQ(current(view), (Cell{0, Col::DaCode}));
    press(view, Qt::Key_Return);
    EXPECT_EQ(current(view), (Cell{1, Col::Qty}));
    EXPECT_EQ(d.number(0, Col::Amount), 5);

    // Without a run, Enter keeps the column.
    press(view, Qt::Key_Return);
    EXPECT_EQ(current(view), (Cell{2, Col::Qty}));

    // Past the last editable cell Tab wraps to the next row; Shift+Tab comes back.
    goTo(view, 2, Col::DaName);
    press(view, Qt::Key_Tab);
    EXPECT_EQ(current(view), (Cell{3, Col::Name}));
    press(view, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(current(view), (Cell{2, Col::DaName}));
    press(view, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(current(view), (Cell{2, Col::DaCode}));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(GridViewEdit, KoreanTextAndANameChosenFromThePickList) {
    ui::GridData& d = view.data();
    GridEditSample::fill(d, 4);
    d.setText(3, Col::DaCode, QStringLiteral("C99"));  // since taken off the pick list

    goTo(view, 0, Col::Name);
    type(view, QStringLiteral("똠양꿍 소스"));
    press(view, Qt::Key_Return);
    EXPECT_EQ(d.text(0, Col::Name), QStringLiteral("똠양꿍 소스"));

    // The text editor stops at the column's length.
    goTo(view, 1, Col::Name);
    type(view, QStringLiteral("가나다라마바사아자차카타"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor())->text(), QStringLiteral("가나다라마바사아자차"));
    press(view, Qt::Key_Escape);
    EXPECT_EQ(d.text(1, Col::Name), QStringLiteral("품목 1"));

    // The second 김영업 of the list is B01.
    goTo(view, 1, Col::DaName);
    press(view, Qt::Key_F2);
    auto* names = qobject_cast<QComboBox*>(editor());
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->objectName(), QStringLiteral("editor_cxGrid1TV1daname"));
    EXPECT_EQ(names->currentIndex(), 0);
    names->setCurrentIndex(2);
    press(view, Qt::Key_Return);
    EXPECT_EQ(d.text(1, Col::DaCode), QStringLiteral("B01"));
    EXPECT_EQ(d.value(1, Col::DaNo), QVariant(3.0));

    // A typed name is looked up; one that is not in the list is refused.
    goTo(view, 2, Col::DaName);
    type(view, QStringLiteral("이관리"));
    press(view, Qt::Key_Return);
    EXPECT_EQ(d.text(2, Col::DaCode), QStringLiteral("A02"));
    goTo(view, 0, Col::DaName);
    type(view, QStringLiteral("박없음"));
    press(view, Qt::Key_Return);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("박없음은 등록되지 않은 이름")));
    EXPECT_EQ(d.text(0, Col::DaCode), QStringLiteral("A01"));

    // A cell opened and left as it was is not checked again.
    goTo(view, 3, Col::DaCode);
    press(view, Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    press(view, Qt::Key_Tab);
    EXPECT_EQ(current(view), (Cell{3, Col::DaName}));
    EXPECT_EQ(d.text(3, Col::DaCode), QStringLiteral("C99"));
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(d.changedRows(), (std::vector<int>{0, 1, 2}));
}

TEST_F(GridViewEdit, AnEditLeftOpenIsCommittedByAClickElsewhereOrByTheWindow) {
    ui::GridData& d = view.data();
    GridEditSample::fill(d, 3);
    goTo(view, 0, Col::Qty);
    type(view, QStringLiteral("8"));
    goTo(view, 2, Col::Name);  // as a click on another cell does
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(d.number(0, Col::Qty), 8);

    // A window about to save (from a toolbar button, which leaves the editor open).
    goTo(view, 1, Col::Amount);
    type(view, QStringLiteral("3,500"));
    EXPECT_TRUE(view.commitEdit());
    EXPECT_EQ(d.number(1, Col::Amount), 3500);
    type(view, QStringLiteral("3.5"));
    EXPECT_FALSE(view.commitEdit());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("[금액]에는 소수점 아래")));
    EXPECT_EQ(d.number(1, Col::Amount), 3500);
    EXPECT_TRUE(view.commitEdit());  // nothing open
    EXPECT_EQ(d.changedRows(), (std::vector<int>{0, 1}));
}

// A cell opened with the mouse selects what it holds, as one reached by the keyboard does, so
// that typing replaces the 0 of a new line.
TEST_F(GridViewEdit, ACellOpenedByTheMouseIsReplacedByTyping) {
    ui::GridData& d = view.data();
    GridEditSample::fill(d, 2);
    d.setValue(0, Col::Qty, 0);
    d.setValue(1, Col::Amount, 1500);
    const struct {
        int row, column;
        const char* typed;
        double expected;
    } cases[] = {{0, Col::Qty, "30000", 30000}, {1, Col::Amount, "700", 700}};
    for (const auto& c : cases) {
        QWidget* vp = view.treeView()->viewport();
        const QRect r = view.treeView()->visualRect(view.model()->indexOfRecord(c.row, c.column));
        // A click beside the right-aligned value, where a plain click would put the cursor.
        const QPoint at(r.left() + 4, r.center().y());
        QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_NE(editor(), nullptr);
        type(view, QString::fromLatin1(c.typed));
        press(view, Qt::Key_Return);
        EXPECT_EQ(d.number(c.row, c.column), c.expected) << c.typed;
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST(GridViewReadOnly, AGridWithoutEditorsStaysAsListWindowsHaveIt) {
    ui::GridView plain;
    ui::GridColumn c{QStringLiteral("code"), QStringLiteral("코드")};
    plain.data().addColumn(c);
    plain.data().appendRecord();
    plain.applyArrangement();
    EXPECT_EQ(plain.treeView()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(plain.treeView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(plain.model()->flags(plain.model()->index(0, 0)) & Qt::ItemIsEditable);
    plain.show();
    plain.treeView()->setCurrentIndex(plain.model()->index(0, 0));
    QTest::keyClick(plain.treeView(), Qt::Key_1);
    EXPECT_TRUE(
        plain.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^editor_"))).isEmpty());
    EXPECT_EQ(plain.data().text(0, 0), QString());
}

}  // namespace
