// Figures are written whole: a money box narrower than its amount writes it smaller rather than
// scroll its front away, a box sized for the widest figure holds it, and a grid widens a column
// whose figures or codes would be cut, and writes a footer total whole or not at all.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <vector>

#include "GridSample.h"
#include "platform/money/Won.h"
#include "platform/ui/FigureFit.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"

namespace {

using testsupport::GridSample;

bool fits(const QLineEdit& box) {
    return box.fontMetrics().horizontalAdvance(box.displayText()) <= ui::lineEditTextRoom(&box);
}

TEST(FigureFit, TellsFiguresAndCodesFromNames) {
    for (const char* figure : {"-2,355,287", "12/14", "2026-12-31", "12.5%", "031-777-8888",
                               "(1,000)", "2026-12-01 ~ 2026-12-31", "\u22121,500,000"})
        EXPECT_TRUE(ui::isFigureText(QString::fromUtf8(figure))) << figure;
    for (const char* word : {"", "-", "광주은행 보통", "3월 정기 납품", "A4 복사용지", "1건"})
        EXPECT_FALSE(ui::isFigureText(QString::fromUtf8(word))) << word;
    EXPECT_TRUE(ui::namesCodes(QStringLiteral("edt_cucode")));
    EXPECT_TRUE(ui::namesCodes(QStringLiteral("cuGrid1TV1CODE")));
    EXPECT_FALSE(ui::namesCodes(QStringLiteral("edt_customer")));
}

// A box of the width a window gives it, and amounts up to the widest a balance reaches.
TEST(FigureFit, AMoneyBoxWritesAWideAmountSmallerAndNeverCutsIt) {
    for (const int width : {60, 90, 140}) {
        for (const qint64 won :
             {5LL, -1500000LL, -3183200LL, 1033980LL, -9999999999LL, -9999999999999LL}) {
            SCOPED_TRACE(QStringLiteral("%1 px, %2").arg(width).arg(won).toStdString());
            QWidget window;
            ui::MoneyBox box(&window);
            const QFont designed = box.font();
            box.setFixedWidth(width);
            window.show();
            box.setValue(money::Won(won));
            QApplication::processEvents();
            EXPECT_TRUE(fits(box)) << box.displayText().toStdString();
            // A figure that fits keeps the window's font.
            box.setValue(money::Won(5));
            EXPECT_TRUE(fits(box));
            EXPECT_EQ(box.font(), designed);
        }
    }
}

// An amount too wide for a cell of a table even at the smallest font widens the cell's column
// (the smallest font writes -9,999,999,999,999 about 58 pixels wide).
TEST(FigureFit, AMoneyBoxInATableCellWidensItsColumnForAnAmountTooWideToShrink) {
    for (const int width : {50, 60, 70}) {
        SCOPED_TRACE(width);
        QTableWidget table(2, 2);
        table.setColumnWidth(1, width);
        auto* box = new ui::MoneyBox;
        table.setCellWidget(1, 1, box);
        table.resize(400, 200);
        table.show();
        QApplication::processEvents();
        box->setValue(money::Won(-9'999'999'999'999LL));
        QApplication::processEvents();
        EXPECT_TRUE(fits(*box)) << box->width();
        EXPECT_GE(table.columnWidth(1), box->width());
    }
}

// A money box in a row of a layout, between two other boxes, too narrow for a 13-digit amount
// even at the smallest font. Typed in, it moves nothing at any key; left, it takes the width the
// amount needs, the amount whole; given a short amount, it gives the width back.
TEST(FigureFit, AMoneyBoxInALayoutMovesNothingWhileTypedInAndGivesTheRoomBack) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* left = new QLineEdit;
    auto* box = new ui::MoneyBox;
    auto* right = new QLineEdit;
    box->setFixedWidth(50);
    row->addWidget(left);
    row->addWidget(box);
    row->addWidget(right);
    window.resize(400, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    const QRect leftAt = left->geometry(), boxAt = box->geometry(), rightAt = right->geometry();
    box->setFocus();
    box->selectAll();
    for (const char digit : QByteArray("1234567890123")) {
        QTest::keyClick(box, digit);
        QApplication::processEvents();
        SCOPED_TRACE(box->text().toStdString());
        EXPECT_EQ(left->geometry(), leftAt);
        EXPECT_EQ(box->geometry(), boxAt);
        EXPECT_EQ(right->geometry(), rightAt);
    }
    right->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(box->value(), money::Won(1'234'567'890'123LL));
    EXPECT_TRUE(fits(*box)) << box->displayText().toStdString() << " in " << box->width();
    EXPECT_GT(box->width(), boxAt.width());

    box->setValue(money::Won(5));
    QApplication::processEvents();
    EXPECT_EQ(box->minimumWidth(), 50);
    EXPECT_EQ(box->maximumWidth(), 50);
    EXPECT_EQ(left->geometry(), leftAt);
    EXPECT_EQ(box->geometry(), boxAt);
    EXPECT_EQ(right->geometry(), rightAt);
}

// The deal form's entry line: ten boxes in a grid layout that shares the width by stretch and
// by the boxes' size hints. A money box written smaller while typed in keeps its width,
// and its nine neighbours theirs, at every key; left, it keeps the figure whole.
TEST(FigureFit, AMoneyBoxInTheEntryLinesGridMovesNothingWhileTypedIn) {
    for (const int windowWidth : {1000, 760, 600}) {
        SCOPED_TRACE(windowWidth);
        QWidget window;
        auto* entry = new QGridLayout(&window);
        auto* name = new QHBoxLayout;
        name->setSpacing(0);
        auto* nameBox = new QLineEdit;
        auto* nameButton = new QPushButton(QStringLiteral("..."));
        nameButton->setMaximumWidth(28);
        name->addWidget(nameBox);
        name->addWidget(nameButton);
        auto* quantity = new ui::QuantityBox(0);
        auto* price = new ui::QuantityBox(0);
        auto* amount = new ui::MoneyBox;
        auto* vat = new ui::MoneyBox;
        auto* sum = new ui::MoneyBox;
        auto* tax = new QComboBox;
        tax->addItems({QStringLiteral("포함"), QStringLiteral("별도"), QStringLiteral("면세")});
        const std::vector<QWidget*> boxes = {new QLineEdit, nameBox,  nameButton, new QLineEdit,
                                             new QLineEdit, quantity, price,      amount,
                                             vat,           sum,      tax};
        entry->addWidget(boxes[0], 1, 0);
        entry->addLayout(name, 1, 1);
        for (int c = 2; c <= 9; ++c) entry->addWidget(boxes[size_t(c + 1)], 1, c);
        entry->setColumnStretch(1, 3);
        entry->setColumnStretch(2, 2);
        for (int c : {0, 3, 4, 5, 6, 7, 8}) entry->setColumnStretch(c, 1);
        window.resize(windowWidth, 60);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QApplication::processEvents();
        std::vector<QRect> at;
        for (QWidget* b : boxes) at.push_back(b->geometry());
        for (ui::MoneyBox* typed : {amount, sum}) {
            const QFont designed = typed->font();
            // What the layout shares the line by: a smaller font must not make them smaller.
            const QSize hint = typed->sizeHint(), least = typed->minimumSizeHint();
            bool smaller = false;
            typed->setFocus();
            typed->selectAll();
            for (const char digit : QByteArray("1234567890123")) {
                QTest::keyClick(typed, digit);
                QApplication::processEvents();
                SCOPED_TRACE(typed->text().toStdString());
                for (size_t i = 0; i < boxes.size(); ++i)
                    EXPECT_EQ(boxes[i]->geometry(), at[i]) << "box " << i;
                EXPECT_EQ(typed->sizeHint(), hint);
                EXPECT_EQ(typed->minimumSizeHint(), least);
                smaller = smaller || typed->font() != designed;
            }
            EXPECT_TRUE(smaller) << "13 digits are written smaller in " << typed->width();
            tax->setFocus();
            QApplication::processEvents();
            EXPECT_TRUE(fits(*typed)) << typed->displayText().toStdString();
            typed->setValue(money::Won(5));
            QApplication::processEvents();
            for (size_t i = 0; i < boxes.size(); ++i)
                EXPECT_EQ(boxes[i]->geometry(), at[i]) << "box " << i << " given back";
        }
    }
}

TEST(FigureFit, ABoxSizedForTheWidestFigureHoldsItAtItsNarrowest) {
    QWidget window;
    QLineEdit box(&window);
    box.setReadOnly(true);
    box.setAlignment(Qt::AlignRight);
    const QString widest = money::Won(-9'999'999'999LL).toText();
    ui::keepFigureWhole(&box, widest);
    box.setFixedWidth(box.minimumWidth());
    const QFont designed = box.font();
    window.show();
    box.setText(widest);
    QApplication::processEvents();
    EXPECT_TRUE(fits(box));
    EXPECT_EQ(box.font(), designed);
}

// Columns designed too narrow for their figures and codes; a name column keeps its width.
TEST(FigureFit, AGridWidensColumnsWhoseFiguresOrCodesWouldBeCut) {
    ui::GridView grid;
    ui::GridData& d = grid.data();
    GridSample::design(d);
    d.setColumnWidth(GridSample::Code, 20);
    d.setColumnWidth(GridSample::Amount, 30);
    d.setColumnWidth(GridSample::Name, 30);
    grid.applyArrangement();
    GridSample::fill(d, 12);
    d.beginUpdate();
    d.setText(3, GridSample::Code, QStringLiteral("WM-2026-1231-05"));
    d.setNumber(3, GridSample::Amount, -2355287);
    d.endUpdate();
    grid.resize(900, 400);
    grid.show();
    QApplication::processEvents();
    const QHeaderView* h = grid.treeView()->header();
    const QFontMetrics fm(grid.treeView()->font());
    for (const int c : {int(GridSample::Code), int(GridSample::Amount), int(GridSample::Date)}) {
        for (const int r : d.shownRows()) {
            EXPECT_GT(h->sectionSize(c), fm.horizontalAdvance(d.displayText(r, c)))
                << d.displayText(r, c).toStdString();
        }
    }
    EXPECT_EQ(h->sectionSize(GridSample::Name), 30);
    // The footer total fits its widened column.
    for (const ui::GridView::ShownText& s : grid.footerTexts()) {
        if (s.column == GridSample::Amount) {
            EXPECT_LE(QFontMetrics(s.font).horizontalAdvance(s.text), s.written.width());
        }
    }
}

// A long list with its widest texts far down: a negative amount, a negative quantity with
// decimals, a price with more decimals than the larger prices (neither the least nor the most of
// its column) and a longer code, in record 1,501 of a fill, in record 11 of a list sorted so that
// it ends up last, and in the 502nd record of an appended page. Every one is whole.
TEST(FigureFit, AGridKeepsTheWidestTextsOfALongListWholeWhereverTheyStand) {
    enum class How { Filled, SortedToTheEnd, Appended };
    const struct {
        const char* name;
        How how;
        int record;
    } cases[] = {
        {"record 1,501 of a fill", How::Filled, 1500},
        {"record 11, sorted descending to the end", How::SortedToTheEnd, 10},
        {"record 1,501, the 502nd of an appended page", How::Appended, 1500},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::GridView grid;
        ui::GridData& d = grid.data();
        GridSample::design(d);
        d.column(GridSample::Price).format = ui::NumberFormat::upTo(QStringLiteral("price"), 3);
        for (const int c : {int(GridSample::Code), int(GridSample::Qty), int(GridSample::Price),
                            int(GridSample::Amount)})
            d.setColumnWidth(c, 20);
        if (k.how == How::SortedToTheEnd) d.setSort({{GridSample::Amount, Qt::DescendingOrder}});
        grid.applyArrangement();
        auto widest = [&](int r) {
            d.setText(r, GridSample::Code, QStringLiteral("WM-2026-1231-05"));
            d.setNumber(r, GridSample::Qty, -12345.75);
            d.setNumber(r, GridSample::Price, 1500.125);
            d.setNumber(r, GridSample::Amount, -2355287000);
        };
        if (k.how == How::Appended) {
            GridSample::fill(d, 1000);
            const int first = d.beginAppend(1000);
            for (int r = first; r < first + 1000; ++r) {
                d.setText(r, GridSample::Date, QStringLiteral("2024-03-05"));
                d.setText(r, GridSample::Code, QStringLiteral("00003"));
                d.setText(r, GridSample::Name, QStringLiteral("똠양꿍 소스 3"));
                d.setNumber(r, GridSample::Qty, 2.5);
                d.setNumber(r, GridSample::Price, 2000 + r % 900);
                d.setNumber(r, GridSample::Amount, 2.5 * (2000 + r % 900));
            }
            widest(k.record);
            d.endAppend();
        } else {
            d.beginUpdate();
            GridSample::fill(d, 2000);
            widest(k.record);
            d.endUpdate();
        }
        ASSERT_EQ(d.recordCount(), 2000);
        if (k.how == How::SortedToTheEnd) ASSERT_EQ(d.shownRows().back(), k.record);
        grid.resize(900, 400);
        grid.show();
        QApplication::processEvents();
        const QHeaderView* h = grid.treeView()->header();
        const QFontMetrics fm(grid.treeView()->font());
        for (const int c : {int(GridSample::Code), int(GridSample::Qty), int(GridSample::Price),
                            int(GridSample::Amount)}) {
            const QString text = d.displayText(k.record, c);
            EXPECT_GT(h->sectionSize(c), fm.horizontalAdvance(text)) << text.toStdString();
        }
    }
}

// A column of codes made of digits and dashes, each distinct: the texts of one shape are as
// wide as one another, but two shapes of one length are not ("123-45-678901" is narrower than
// thirteen digits), and the wider one stands far down a long list. Every code is whole.
TEST(FigureFit, AGridKeepsEveryShapeOfNumberedCodesWhole) {
    ui::GridView grid;
    ui::GridData& d = grid.data();
    GridSample::design(d);
    d.setColumnWidth(GridSample::Code, 20);
    grid.applyArrangement();
    d.beginUpdate();
    GridSample::fill(d, 2000);
    for (int r = 0; r < 2000; ++r)
        d.setText(r, GridSample::Code,
                  QStringLiteral("%1-%2-%3")
                      .arg(100 + r % 900)
                      .arg(10 + r % 90)
                      .arg(100000 + r * 7, 6, 10, QLatin1Char('0')));
    d.setText(1500, GridSample::Code, QStringLiteral("1101111234567"));
    d.endUpdate();
    grid.resize(900, 400);
    grid.show();
    QApplication::processEvents();
    const QFontMetrics fm(grid.treeView()->font());
    const int section = grid.treeView()->header()->sectionSize(GridSample::Code);
    for (const int r : {0, 1, 1500, 1999})
        EXPECT_GT(section, fm.horizontalAdvance(d.displayText(r, GridSample::Code)))
            << d.displayText(r, GridSample::Code).toStdString();
}

// A grid too narrow for its last columns: a footer total at the edge is written whole in the
// part in sight, or not at all, never as its first digits.
TEST(FigureFit, AFooterTotalAtTheGridsEdgeIsWholeOrUnwritten) {
    for (const int width : {250, 300, 330, 360, 400, 440}) {
        SCOPED_TRACE(width);
        ui::GridView grid;
        GridSample::design(grid.data());
        grid.applyArrangement();
        GridSample::fill(grid.data(), 40);
        grid.resize(width, 300);
        grid.show();
        QApplication::processEvents();
        const QRect view(grid.treeView()->viewport()->mapTo(&grid, QPoint(0, 0)),
                         grid.treeView()->viewport()->size());
        for (const ui::GridView::ShownText& s : grid.footerTexts()) {
            if (s.written.isEmpty()) continue;
            EXPECT_LE(QFontMetrics(s.font).horizontalAdvance(s.text), s.written.width());
            EXPECT_LE(s.written.right(), view.right()) << s.text.toStdString();
        }
    }
}

}  // namespace
