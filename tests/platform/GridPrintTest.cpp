// The print of a grid wider than its page: the room a wide column has beyond its values goes
// first, so that narrow columns keep their dates and amounts whole; a grid whose values
// themselves are too wide is printed in a narrower font.

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "platform/print/GridPrint.h"
#include "platform/print/PrintEngine.h"
#include "platform/ui/GridData.h"

namespace {

struct Printed {
    double dateWidth, memoWidth, pageRight;
};

// A grid of a date, an amount and a memo column, the memo wide on the screen, printed on a
// landscape A4 page.
print::PrintedDocument printMemo(int memoPixels, const QString& memoText) {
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
    return print::printGrid(d, style, o);
}

Printed printWith(int memoPixels, const QString& memoText) {
    const print::PrintedDocument doc = printMemo(memoPixels, memoText);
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

// A text's width as a printer draws it: its face at its size in points, outline metrics, at
// 1,200 dots to the inch.
double printedMm(const QString& text, const QFont& font) {
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(1200 / 0.0254 + 0.5));
        i.setDotsPerMeterY(int(1200 / 0.0254 + 0.5));
        return i;
    }();
    QFont f = font;
    f.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(f, &device).horizontalAdvance(text) * 25.4 / 1200;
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

// Values wider than the page narrow the print's font until they fit whole; at its least (two
// thirds), a text of words is broken into lines in the room its column is left, its row as tall
// as they are, while dates and figures stay whole on their line. The memo was cut at its rule.
TEST(GridPrintWidths, ValuesWiderThanThePageNarrowTheFontAndBreakOnlyWords) {
    struct Case {
        int memoLetters;
        bool oneLine;
    };
    for (const Case c : {Case{90, true}, Case{300, false}}) {
        SCOPED_TRACE(c.memoLetters);
        const QString memo(c.memoLetters, QChar(u'가'));
        const print::PrintedDocument doc = printMemo(1200, memo);
        ASSERT_EQ(doc.pageCount(), 1);
        const print::PrintedPage& page = doc.pages[0];
        const print::DrawOp* memoCell = nullptr;
        for (const print::DrawOp& op : page.ops)
            if (op.kind == print::DrawOp::Kind::Text && QString(op.text).remove(u'\n') == memo)
                memoCell = &op;
        ASSERT_NE(memoCell, nullptr) << "the memo whole";
        EXPECT_EQ(memoCell->multiline, !c.oneLine);
        EXPECT_NEAR(memoCell->rect.right(), 297 - 12.7, 0.01) << "the grid fills the body";
        const double pt = memoCell->font.pointSizeF();
        EXPECT_LT(pt, 9);
        EXPECT_GE(pt, 6 - 1e-9);
        if (!c.oneLine) EXPECT_NEAR(pt, 6, 1e-9);
        const double room = 2 * print::kTextPaddingMm;
        for (const QString& line : memoCell->text.split(u'\n'))
            EXPECT_LE(printedMm(line, memoCell->font), memoCell->rect.width() - room);
        EXPECT_LE(print::linesHeightMm(memoCell->font, int(memoCell->text.count(u'\n')) + 1),
                  memoCell->rect.height() + 1e-6);
        for (const char* t : {"거래일자", "거래액", "2011-01-10", "12,345,678"}) {
            const print::DrawOp* cell = page.findText(QString::fromUtf8(t));
            ASSERT_NE(cell, nullptr) << t;
            EXPECT_LE(printedMm(cell->text, cell->font), cell->rect.width() - room) << t;
        }
    }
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

// A group row's caption runs over the cells before its first summary, which grow to hold it
// ("거래처 : K20261214000001 한빛종합상사 (2)" lost its count), and the rows of a closed group,
// which are not printed, take no room.
TEST(GridPrintWidths, GroupCaptionsAreWholeAndClosedGroupsTakeNoRoom) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open);
        ui::GridData d;
        auto column = [&](const char* caption, int width, bool numeric) {
            ui::GridColumn c;
            c.name = c.caption = QString::fromUtf8(caption);
            c.width = width;
            c.numeric = numeric;
            if (numeric) c.format = ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0);
            return d.addColumn(c);
        };
        const int customer = column("거래처", 60, false), code = column("코드", 30, false),
                  memo = column("메모", 40, false), amount = column("금액", 60, true);
        d.setGroupSummaries({{amount, ui::SummaryKind::Sum}});
        const QString longMemo = QStringLiteral("아주 긴 메모가 달린 거래 한 줄입니다");
        d.beginUpdate();
        for (int r = 0; r < 2; ++r) {
            d.appendRecord();
            d.setText(r, customer, QStringLiteral("K20261214000001 한빛종합상사"));
            d.setText(r, code, QStringLiteral("C%1").arg(r));
            d.setText(r, memo, longMemo);
            d.setNumber(r, amount, 12345678);
        }
        d.groupBy(customer);
        d.endUpdate();
        if (open) d.expandAll();
        print::PageStyle style;
        print::GridPrintOptions o;
        o.font = QFont(QStringLiteral("NanumGothic"));
        o.font.setPointSizeF(9);
        const print::PrintedDocument doc = print::printGrid(d, style, o);
        const print::PrintedPage& page = doc.pages.at(0);
        const double room = 2 * print::kTextPaddingMm;
        const QString caption = d.groupCaption(d.topGroups()[0]) + QStringLiteral(" (2)");
        for (const QString& t : {caption, QStringLiteral("24,691,356")}) {
            const print::DrawOp* cell = page.findText(t);
            ASSERT_NE(cell, nullptr) << t.toStdString();
            EXPECT_LE(printedMm(t, cell->font), cell->rect.width() - room) << t.toStdString();
        }
        const print::DrawOp* memoCaption = page.findText(QStringLiteral("메모"));
        ASSERT_NE(memoCaption, nullptr);
        EXPECT_EQ(page.findText(longMemo) != nullptr, open);
        // Open, the memo's column holds its memo; closed, it does not grow for it.
        EXPECT_EQ(memoCaption->rect.width() - room >= printedMm(longMemo, o.font), open);
    }
}

}  // namespace
