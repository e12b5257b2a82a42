#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"

namespace {

// A batch-like grid: a fixed band with the row's number and its editable code and name, then a
// band of wide amounts that do not fit beside them, so that the grid scrolls sideways.
enum FrozenCol { FrozenNo, FrozenCode, FrozenName, FrozenFirst };
constexpr int kAmounts = 8;

void designFrozenGrid(ui::GridData& d, bool fixed = true) {
    d.addBand(
        {.name = QStringLiteral("bandKey"), .caption = QStringLiteral("거래처"), .fixed = fixed});
    d.addBand({.name = QStringLiteral("bandAmount"), .caption = QStringLiteral("금액")});
    auto add = [&](const QString& name, int band, int width, ui::CellEditor editor, bool numeric) {
        ui::GridColumn c;
        c.name = name;
        c.caption = name;
        c.band = band;
        c.width = width;
        c.editor = editor;
        c.numeric = numeric;
        if (numeric) c.format = ui::NumberFormat::fixed({}, 0);
        return d.addColumn(c);
    };
    add(QStringLiteral("no"), 0, 40, ui::CellEditor::None, true);
    add(QStringLiteral("code"), 0, 80, ui::CellEditor::Text, false);
    add(QStringLiteral("name"), 0, 120, ui::CellEditor::Text, false);
    for (int i = 0; i < kAmounts; ++i)
        add(QStringLiteral("amount%1").arg(i), 1, 150, ui::CellEditor::Money, true);
    d.setFooterSummaries({{FrozenCode, ui::SummaryKind::Count, {}, false},
                          {FrozenFirst + kAmounts - 1, ui::SummaryKind::Sum, {}, false}});
}

void fill(ui::GridData& d, int n) {
    d.beginUpdate();
    d.setRecordCount(0);
    for (int i = 0; i < n; ++i) {
        const int r = d.appendRecord();
        d.setNumber(r, FrozenNo, i + 1);
        d.setText(r, FrozenCode, QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')));
        d.setText(r, FrozenName, QStringLiteral("거래처 %1").arg(i));
        for (int a = 0; a < kAmounts; ++a) d.setNumber(r, FrozenFirst + a, (i % 3) * 1000 + a);
    }
    d.endUpdate();
}

class GridFrozen : public ::testing::Test {
  protected:
    void SetUp() override {
        designFrozenGrid(view.data());
        fill(view.data(), 200);
        view.applyArrangement();
        view.resize(700, 400);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        main = view.treeView();
        frozen = view.findChild<QTreeView*>(QStringLiteral("frozenRows"));
        ASSERT_NE(frozen, nullptr);
        main->setFocus();
    }

    // What the user sees left of the frozen columns' right edge: the headers with the rows, and
    // the footer (the scroll bar between them moves).
    std::pair<QImage, QImage> leftPart() {
        QApplication::processEvents();
        const int right = frozen->mapTo(&view, QPoint(frozen->width(), 0)).x();
        const int top = main->mapTo(&view, QPoint(0, 0)).y();
        const int rowsBottom =
            main->viewport()->mapTo(&view, QPoint(0, main->viewport()->height())).y();
        const int footerTop = main->mapTo(&view, QPoint(0, main->height())).y();
        return {view.grab(QRect(0, top, right, rowsBottom - top)).toImage(),
                view.grab(QRect(0, footerTop, right, view.height() - footerTop)).toImage()};
    }

    int frozenWidth() const {
        return main->header()->sectionSize(FrozenNo) + main->header()->sectionSize(FrozenCode) +
               main->header()->sectionSize(FrozenName);
    }

    void scrollRight() {
        main->horizontalScrollBar()->setValue(main->horizontalScrollBar()->maximum());
        QApplication::processEvents();
    }

    // The record in the row at y of the main tree's viewport, as each tree shows it.
    int recordAt(QTreeView* t, int x, int y) const {
        return view.model()->record(t->indexAt(QPoint(x, y)));
    }

    // The widget a click at a cell of the frozen columns reaches, where the user sees it.
    QWidget* widgetOverCell(int record, int column) const {
        const QRect r = frozen->visualRect(view.model()->indexOfRecord(record, column));
        return view.childAt(frozen->viewport()->mapTo(&view, r.center()));
    }

    // Keys go where a keyboard sends them: to the focused widget, the rows or the open editor.
    void type(const QString& text) {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                                Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
    }

    QWidget* openEditor() const {
        for (QWidget* w :
             view.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^editor_"))))
            if (w->isVisible()) return w;
        return nullptr;
    }

    ui::GridView view;
    QTreeView* main = nullptr;
    QTreeView* frozen = nullptr;
    testsupport::MessageRecorder messages;
    ui::ScopedHandler handler{&messages};
};

TEST_F(GridFrozen, TheFixedColumnsStayInSightWhileTheOthersScrollUnderThem) {
    ASSERT_GT(main->horizontalScrollBar()->maximum(), 0);
    const QPoint codeAt = frozen->viewport()->mapTo(
        &view, frozen->visualRect(view.model()->indexOfRecord(0, FrozenCode)).center());
    const auto before = leftPart();
    ASSERT_GT(before.second.height(), 5);
    scrollRight();
    ASSERT_GT(main->horizontalScrollBar()->value(), 0);
    // Not a pixel of the fixed part moves: no scrolled cell, caption or footer sum shows there.
    const auto after = leftPart();
    EXPECT_TRUE(after.first == before.first);
    EXPECT_TRUE(after.second == before.second);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->width(), frozenWidth());
    // The code is where it was and a click there reaches the frozen tree.
    EXPECT_EQ(frozen->viewport()->mapTo(
                  &view, frozen->visualRect(view.model()->indexOfRecord(0, FrozenCode)).center()),
              codeAt);
    for (int c : {FrozenNo, FrozenCode, FrozenName}) {
        EXPECT_EQ(widgetOverCell(0, c), frozen->viewport()) << c;
        EXPECT_FALSE(frozen->isColumnHidden(c)) << c;
    }
    for (int a = 0; a < kAmounts; ++a) EXPECT_TRUE(frozen->isColumnHidden(FrozenFirst + a)) << a;
    // The main tree's own copies of the fixed columns have scrolled away under them.
    EXPECT_LT(main->header()->sectionViewportPosition(FrozenName), 0);
    // Both headers carry the filter row; a filter typed over a fixed column filters the rows.
    view.setShowFilterRow(true);
    QApplication::processEvents();
    EXPECT_EQ(frozen->header()->height(), main->header()->height());
    QLineEdit* filter = nullptr;
    for (auto* e : frozen->header()->findChildren<QLineEdit*>(QStringLiteral("filter_code")))
        filter = e;
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->isVisible());
    filter->setText(QStringLiteral("C01"));
    EXPECT_EQ(view.data().shownRows().size(), 10u);  // C010 .. C019
}

// Without a fixed band, or once a column of another band is moved in front, nothing stands
// still; hidden and grouped columns are passed over.
TEST(GridFrozenColumns, AreTheLeadingShownColumnsOfFixedBands) {
    struct Case {
        const char* what;
        bool fixed;
        std::function<void(ui::GridData&)> arrange;
        std::vector<int> expected;
    } cases[] = {
        {"as designed", true, [](ui::GridData&) {}, {FrozenNo, FrozenCode, FrozenName}},
        {"no fixed band", false, [](ui::GridData&) {}, {}},
        {"a hidden fixed column",
         true,
         [](ui::GridData& d) { d.setColumnVisible(FrozenCode, false); },
         {FrozenNo, FrozenName}},
        {"a grouped fixed column",
         true,
         [](ui::GridData& d) { d.groupBy(FrozenNo); },
         {FrozenCode, FrozenName}},
        {"an amount moved between them",
         true,
         [](ui::GridData& d) { d.moveColumn(FrozenFirst, 1); },
         {FrozenNo}},
        {"an amount moved in front",
         true,
         [](ui::GridData& d) { d.moveColumn(FrozenFirst, 0); },
         {}},
        {"the fixed band hidden", true, [](ui::GridData& d) { d.setBandVisible(0, false); }, {}},
    };
    for (const Case& c : cases) {
        ui::GridData d;
        designFrozenGrid(d, c.fixed);
        c.arrange(d);
        EXPECT_EQ(d.frozenColumns(), c.expected) << c.what;
    }
    // A grid with no fixed band makes no second tree at all.
    ui::GridView plain;
    designFrozenGrid(plain.data(), false);
    plain.applyArrangement();
    EXPECT_EQ(plain.findChild<QTreeView*>(QStringLiteral("frozenRows")), nullptr);
}

TEST_F(GridFrozen, AClickOrAnEditInAFixedCellReachesItsOwnRecord) {
    ui::GridData& d = view.data();
    scrollRight();
    main->verticalScrollBar()->setValue(main->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    const int record = recordAt(frozen, 5, frozen->viewport()->height() / 2);
    ASSERT_GT(record, 20);
    const QRect r = frozen->visualRect(view.model()->indexOfRecord(record, FrozenCode));
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(view.currentRecord(), record);
    EXPECT_EQ(main->currentIndex().column(), FrozenCode);
    EXPECT_TRUE(main->hasFocus());
    const int hScroll = main->horizontalScrollBar()->value();

    // Typed over: the editor opens in the frozen tree, in sight, and Enter writes this record.
    type(QStringLiteral("X9"));
    QWidget* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(frozen->viewport()->isAncestorOf(editor));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.text(record, FrozenCode), QStringLiteral("X9"));
    EXPECT_EQ(d.changedRows(), std::vector<int>{record});
    EXPECT_EQ(view.currentRecord(), record + 1);

    // A double click opens the name of the row clicked.
    const QRect n = frozen->visualRect(view.model()->indexOfRecord(record + 2, FrozenName));
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, Qt::NoModifier, n.center());
    QTest::mouseDClick(frozen->viewport(), Qt::LeftButton, Qt::NoModifier, n.center());
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    type(QStringLiteral("새 이름"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(d.text(record + 2, FrozenName), QStringLiteral("거래처 %1").arg(record + 2));
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_TRUE(messages.messages.isEmpty());
    // Moving about the fixed cells leaves the sideways scrolling alone; the first amount, reached
    // by the arrow key, comes out from under them.
    EXPECT_EQ(main->horizontalScrollBar()->value(), hScroll);
    QTest::keyClick(main, Qt::Key_Right);
    ASSERT_EQ(main->currentIndex().column(), FrozenFirst);
    EXPECT_GE(main->header()->sectionViewportPosition(FrozenFirst), frozenWidth());
    QTest::keyClick(main, Qt::Key_Left);
    EXPECT_EQ(main->currentIndex().column(), FrozenName);
    EXPECT_GE(main->header()->sectionViewportPosition(FrozenFirst), frozenWidth());
}

TEST_F(GridFrozen, RowsStayAlignedAsTheyScrollDownOrAreGrouped) {
    auto aligned = [&](const char* what) {
        QApplication::processEvents();
        const int amountX = main->header()->sectionViewportPosition(FrozenFirst + kAmounts - 1) + 5;
        EXPECT_EQ(frozen->verticalScrollBar()->value(), main->verticalScrollBar()->value()) << what;
        for (int y = 2; y < frozen->viewport()->height(); y += 17) {
            const QModelIndex left = frozen->indexAt(QPoint(5, y));
            const QModelIndex right = main->indexAt(QPoint(amountX, y));
            EXPECT_EQ(left.row(), right.row()) << what << " y " << y;
            EXPECT_EQ(left.parent(), right.parent()) << what << " y " << y;
        }
    };
    main->verticalScrollBar()->setValue(57);
    aligned("main scrolled");
    ASSERT_EQ(recordAt(frozen, 5, 2), 57);
    // The wheel over the fixed columns scrolls both.
    QWheelEvent wheel(QPointF(10, 50), frozen->viewport()->mapToGlobal(QPointF(10, 50)), {},
                      QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frozen->viewport(), &wheel);
    EXPECT_GT(main->verticalScrollBar()->value(), 57);
    aligned("wheel over the fixed columns");

    // Grouped by an amount, a group opened from the fixed columns opens in both.
    view.groupBy(FrozenFirst);
    view.collapseAll();
    main->verticalScrollBar()->setValue(0);
    aligned("grouped");
    const QModelIndex second = view.model()->index(1, 0);
    frozen->setExpanded(second, true);
    EXPECT_TRUE(main->isExpanded(second));
    aligned("a group opened");
    main->collapse(second);
    EXPECT_FALSE(frozen->isExpanded(second));
    aligned("a group closed");
}

// A click on a column's caption sorts the rows by it, a second click the other way round, on
// the frozen columns' header as on the others.
TEST(GridHeaderClick, SortsByTheClickedColumn) {
    for (const bool fixed : {false, true}) {
        ui::GridView view;
        designFrozenGrid(view.data(), fixed);
        fill(view.data(), 5);
        view.applyArrangement();
        view.resize(500, 300);
        view.show();
        QCoreApplication::processEvents();
        QTreeView* rows = view.treeView();
        QHeaderView* header = rows->header();
        if (fixed) {
            auto* frozen = view.findChild<QTreeView*>(QStringLiteral("frozenRows"));
            ASSERT_NE(frozen, nullptr);
            header = frozen->header();
        }
        ASSERT_TRUE(header->sectionsClickable()) << fixed;
        const QPoint at(header->sectionViewportPosition(FrozenName) + 10, header->height() - 6);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(view.data().sort().size(), 1u) << fixed;
        EXPECT_EQ(view.data().sort().front().column, int(FrozenName));
        EXPECT_EQ(view.data().sort().front().order, Qt::AscendingOrder);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(view.data().sort().front().order, Qt::DescendingOrder) << fixed;
    }
}

}  // namespace
