// The print of a grid wider than its page: the room a wide column has beyond its values goes
// first, so that narrow columns keep their dates and amounts whole; only a grid whose values
// themselves are too wide is narrowed throughout.

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "platform/print/GridPrint.h"
#include "platform/ui/GridData.h"

namespace {

struct Printed {
    double dateWidth, memoWidth, pageRight;
};

// A grid of a date, an amount and a memo column, the memo wide on the screen.
Printed printWith(int memoPixels, const QString& memoText) {
    ui::GridData d;
    auto column = [&](const char* caption, int width) {
        ui::GridColumn c;
        c.name = QString::fromUtf8(caption);
        c.caption = QString::fromUtf8(caption);
        c.width = width;
        return d.addColumn(c);
    };
    const int date = column("거래일자", 80), amount = column("거래액", 70),
              memo = column("메모", memoPixels);
    d.beginUpdate();
    for (int r = 0; r < 3; ++r) {
        d.appendRecord();
        d.setText(r, date, QStringLiteral("2011-01-%1").arg(10 + r));
        d.setText(r, amount, QStringLiteral("12,345,678"));
        d.setText(r, memo, memoText);
    }
    d.endUpdate();
    print::PageStyle style;
    style.page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                             QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    print::GridPrintOptions o;
    o.font = QFont(QStringLiteral("NanumGothic"));
    o.font.setPointSizeF(9);
    const print::PrintedDocument doc = print::printGrid(d, style, o);
    Printed p{0, 0, 0};
    const print::DrawOp* dateCell = doc.pages.at(0).findText(QStringLiteral("2011-01-10"));
    const print::DrawOp* memoCell = doc.pages.at(0).findText(memoText);
    EXPECT_NE(dateCell, nullptr);
    EXPECT_NE(memoCell, nullptr);
    if (!dateCell || !memoCell) return p;
    p.dateWidth = dateCell->rect.width();
    p.memoWidth = memoCell->rect.width();
    p.pageRight = memoCell->rect.right();
    return p;
}

double neededMm(const QString& text) {
    QFont f(QStringLiteral("NanumGothic"));
    f.setPointSizeF(9);
    return QFontMetricsF(f).horizontalAdvance(text) * 25.4 / 96.0;
}

TEST(GridPrintWidths, AWideColumnGivesUpItsRoomBeforeADateIsCut) {
    // 1,350 screen pixels are 357 mm, on a body of 271.6 mm.
    const Printed p = printWith(1200, QStringLiteral("짧은 메모"));
    EXPECT_NEAR(p.pageRight, 297 - 12.7, 0.01) << "the grid fills the body, no more";
    EXPECT_GE(p.dateWidth, neededMm(QStringLiteral("2011-01-10")));
    EXPECT_LT(p.memoWidth, 1200 * 25.4 / 96.0 * 0.9);
}

TEST(GridPrintWidths, ValuesWiderThanThePageNarrowEveryColumn) {
    const QString longMemo(300, QChar(u'가'));
    const Printed p = printWith(1200, longMemo);
    EXPECT_NEAR(p.pageRight, 297 - 12.7, 0.01);
    // Every column in proportion: 80 of 1,350 pixels.
    EXPECT_NEAR(p.dateWidth, (297 - 2 * 12.7) * 80.0 / 1350.0, 0.01);
}

// A total is printed in bold, wider than the regular values its column was sized for on the
// screen: the column grows to hold it whole ("350,000" lost its first digit).
TEST(GridPrintWidths, AColumnHoldsItsBoldTotalWhole) {
    ui::GridData d;
    ui::GridColumn c;
    c.name = c.caption = QStringLiteral("금액");
    c.numeric = true;
    c.format = ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0);
    // As wide as the regular "90,000" needs on the screen, narrower than the bold total.
    QFont plain(QStringLiteral("NanumGothic"));
    plain.setPointSizeF(9);
    c.width = int(QFontMetricsF(plain).horizontalAdvance(QStringLiteral("90,000")) + 8);
    const int amount = d.addColumn(c);
    d.beginUpdate();
    for (int r = 0; r < 4; ++r) {
        d.appendRecord();
        d.setNumber(r, amount, r < 3 ? 90000 : 80000);
    }
    d.endUpdate();
    ui::SummaryItem sum;
    sum.column = amount;
    sum.format = ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0);
    d.setFooterSummaries({sum});
    print::PageStyle style;
    print::GridPrintOptions o;
    o.font = plain;
    const print::PrintedDocument doc = print::printGrid(d, style, o);
    const print::DrawOp* total = doc.pages.at(0).findText(QStringLiteral("350,000"));
    ASSERT_NE(total, nullptr);
    QFont bold = plain;
    bold.setBold(true);
    // The text's room is its cell less 0.8 mm on either side.
    EXPECT_GE(total->rect.width() - 1.6,
              QFontMetricsF(bold).horizontalAdvance(QStringLiteral("350,000")) * 25.4 / 96.0);
    const print::DrawOp* value = doc.pages.at(0).findText(QStringLiteral("90,000"));
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->rect.width(), total->rect.width());  // one column, one width
}

}  // namespace
