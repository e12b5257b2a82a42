// A grid print keeps every glyph of a cell inside the cell's rules however the page is painted
// (the preview at a screen's resolution drew a text up to 4 per cent wider than the printer's
// measure its column was sized by), and a word broken into lines leaves no closing mark to begin
// a line: the estimate list broke 결제조건 `현금(납품후30일)` before its last `)`. Two grids as
// 품목별 재고 and the estimate list print them, painted at 150, 300 and 600 dpi. Of these, the
// line break failed on the old code; the painting's cut is shown failing in the statement's test.

#include <gtest/gtest.h>

#include "platform/print/GridPrint.h"
#include "platform/print/PrintEngine.h"
#include "platform/ui/GridData.h"
#include "support/PdfWords.h"

namespace {

struct Column {
    QString caption, value;
    int width = 80;  // screen pixels, narrower than the texts: the print sizes the columns
    int band = -1;
    double number = 0;
    bool numeric = false;
};

print::PrintedDocument printed(const std::vector<Column>& columns, const QStringList& bands,
                               int rows) {
    ui::GridData d;
    for (const QString& b : bands) {
        ui::GridBand gb;
        gb.name = gb.caption = b;
        d.addBand(gb);
    }
    std::vector<int> ids;
    for (const Column& c : columns) {
        ui::GridColumn g;
        g.name = g.caption = c.caption;
        g.numeric = c.numeric;
        g.width = c.width;
        g.band = c.band;
        if (c.numeric) {
            g.alignment = Qt::AlignRight | Qt::AlignVCenter;
            g.format = ui::NumberFormat::fixed(QStringLiteral("#,##0.0"), 1);
        }
        ids.push_back(d.addColumn(g));
    }
    d.beginUpdate();
    for (int r = 0; r < rows; ++r) {
        d.appendRecord();
        for (size_t k = 0; k < columns.size(); ++k) {
            if (columns[k].numeric)
                d.setNumber(r, ids[k], columns[k].number * (r + 1));
            else
                d.setText(r, ids[k], columns[k].value);
        }
    }
    d.endUpdate();
    QFont font(QStringLiteral("굴림"));
    font.setPointSizeF(9);
    print::GridPrintOptions o;
    o.titleLines = {QStringLiteral("조회 기간 : 2026-12-01 ~ 2026-12-15")};
    o.titleFont = o.font = font;
    print::PageStyle style;
    style.page.setOrientation(QPageLayout::Landscape);
    return print::printGrid(d, style, o);
}

TEST(GridPrintCells, NoGlyphIsCutAtARuleAtAnyResolution) {
    std::vector<Column> stock = {
        {QStringLiteral("코드"), QStringLiteral("01"), 50, 0},
        {QStringLiteral("분류명"), QStringLiteral("생활용품"), 115, 0},
        {QStringLiteral("코드"), QStringLiteral("P0001"), 50, 1},
        {QStringLiteral("품명"), QStringLiteral("샴푸"), 120, 1},
        {QStringLiteral("규격"), QStringLiteral("PA++++"), 20, 1},
        {QStringLiteral("단위"), QStringLiteral("EA"), 40, 1},
    };
    for (int k = 0; k < 11; ++k)
        stock.push_back({QStringLiteral("수량"), QString(), 80, 2, 1234.5, true});
    const std::vector<Column> estimates = {
        {QStringLiteral("매출"), QStringLiteral("수주"), 45},
        {QStringLiteral("작성일자"), QStringLiteral("2026-12-14"), 80},
        {QStringLiteral("출고예정일"), QStringLiteral("2026-12-20"), 80},
        {QStringLiteral("구분"), QStringLiteral("견적"), 80},
        {QStringLiteral("코드"), QStringLiteral("C0001"), 60},
        {QStringLiteral("수신처"), QStringLiteral("한빛종합상사 본점 물류센터"), 140},
        {QStringLiteral("금액"), QString(), 100, -1, 12855287, true},
        {QStringLiteral("코드"), QStringLiteral("E1"), 60},
        {QStringLiteral("담당자"), QStringLiteral("김철수"), 70},
        {QStringLiteral("휴대폰"), QStringLiteral("010-1234-5678"), 100},
        {QStringLiteral("이메일"), QStringLiteral("purchasing@example.co.kr"), 120},
        {QStringLiteral("참조"), QStringLiteral("구매팀 박과장님"), 100},
        {QStringLiteral("유효기간"), QStringLiteral("견적일로부터 30일"), 100},
        {QStringLiteral("결제조건"), QStringLiteral("현금(납품후30일)"), 100},
        {QStringLiteral("Message1"), QStringLiteral("부가세 별도 금액입니다"), 120},
        {QStringLiteral("Message2"), QStringLiteral("운송비 포함"), 120},
        {QStringLiteral("Message3"), QStringLiteral("납기 협의 가능"), 120},
        {QStringLiteral("Message4"), QStringLiteral("감사합니다"), 120},
    };
    const print::PrintedDocument stockDoc = printed(
        stock, {QStringLiteral("품목분류"), QStringLiteral("품목"), QStringLiteral("수량")}, 3);
    const print::PrintedDocument estimateDoc = printed(estimates, {}, 3);
    for (const print::PrintedDocument* doc : {&stockDoc, &estimateDoc}) {
        SCOPED_TRACE(doc == &stockDoc ? "품목별 재고" : "견적/수주서");
        // The texts whole in the page's record, a word broken into lines in none of which a
        // closing mark comes first.
        const QString word =
            doc == &stockDoc ? QStringLiteral("PA++++") : QStringLiteral("현금(납품후30일)");
        int found = 0;
        for (const print::PrintedPage& p : doc->pages)
            for (const QString& t : p.texts()) {
                if (QString(t).remove(u'\n') != word) continue;
                ++found;
                for (const QString& line : t.split(u'\n'))
                    EXPECT_FALSE(line.startsWith(u')')) << t.toStdString();
            }
        EXPECT_EQ(found, 3);
        for (const int dpi : {150, 300, 600}) {
            SCOPED_TRACE(dpi);
            EXPECT_EQ(testsupport::textsClippedAtCells(*doc, dpi), QStringList());
        }
    }
}

}  // namespace
