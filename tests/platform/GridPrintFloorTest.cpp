// A grid too wide for its page keeps a readable type: its font narrows to about 6 points and no
// further, the page then turns to landscape, and the columns that still do not fit go on to
// following pages, each beginning with the row's first column. An e-mail or web address is a
// text of words, cut at its rule in a crowded print like a name, not a figure that the whole
// print narrows for: one e-mail of 48 characters took a customer list from 6 points to 5.35 and
// cut its names to half; 40 columns of figures printed at 4.6 points, 60 at 2.4.

#include <gtest/gtest.h>

#include <QPrinter>

#include "platform/print/GridPrint.h"
#include "platform/print/PreviewDialog.h"
#include "platform/print/PrintEngine.h"
#include "platform/ui/GridData.h"
#include "support/PdfWords.h"
#include "support/SpokenText.h"

namespace {

constexpr double kReadablePt = 6.0;

struct Column {
    QString caption, value;
    double number = 0;  // the value of a figure column, shown "#,##0"
    bool numeric = false;
};

print::PrintedDocument printed(const std::vector<Column>& columns, int rows,
                               const QString& firstColumn,
                               const print::PageStyle& style = print::PageStyle()) {
    ui::GridData d;
    std::vector<int> ids;
    for (const Column& c : columns) {
        ui::GridColumn g;
        g.name = g.caption = c.caption;
        g.numeric = c.numeric;
        g.width = 60;
        if (c.numeric) {
            g.alignment = Qt::AlignRight | Qt::AlignVCenter;
            g.format = ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0);
        }
        ids.push_back(d.addColumn(g));
    }
    d.beginUpdate();
    for (int r = 0; r < rows; ++r) {
        d.appendRecord();
        for (size_t k = 0; k < columns.size(); ++k) {
            if (columns[k].numeric)
                d.setNumber(r, ids[k], columns[k].number);
            else
                d.setText(r, ids[k], k == 0 ? firstColumn.arg(r + 1) : columns[k].value);
        }
    }
    d.endUpdate();
    QFont font(QStringLiteral("굴림"));
    font.setPointSizeF(9);
    print::GridPrintOptions o;
    o.titleLines = {QStringLiteral("거래처 LIST")};
    o.titleFont = o.font = font;
    return print::printGrid(d, style, o);
}

struct Counted {
    double smallestPt = 1e9;
    QStringList texts;
};

Counted readOf(const print::PrintedDocument& doc) {
    Counted c;
    for (const print::PrintedPage& p : doc.pages)
        for (const print::DrawOp& op : p.ops) {
            if (op.kind != print::DrawOp::Kind::Text || op.text.isEmpty()) continue;
            c.smallestPt = std::min(c.smallestPt, op.font.pointSizeF());
            c.texts << op.text;
        }
    return c;
}

TEST(GridPrintFloor, AnEmailIsWordsAndTheListKeepsItsReadableType) {
    const QString name =
        QStringLiteral("가나다라마바사아자차카타파하거너더러머버");  // 20 syllables
    const QString email = QStringLiteral("purchasing.department.seoul-branch@example.co.kr");
    ASSERT_EQ(email.size(), 48);
    const std::vector<Column> list = {
        {QStringLiteral("코드"), QString()},
        {QStringLiteral("거래처명"), name},
        {QStringLiteral("대표자"), QStringLiteral("김대표")},
        {QStringLiteral("사업자번호"), QStringLiteral("123-45-67890")},
        {QStringLiteral("전화번호"), QStringLiteral("02-1234-5678")},
        {QStringLiteral("휴대폰"), QStringLiteral("010-1234-5678")},
        {QStringLiteral("E-mail"), email},
        {QStringLiteral("홈페이지"), QStringLiteral("https://www.example.co.kr/shop")},
        {QStringLiteral("현잔액"), QString(), -2355287, true},
        {QStringLiteral("적정잔액"), QString(), 12855287, true},
    };
    const print::PrintedDocument doc = printed(list, 3, QStringLiteral("K2026121400000%1"));
    const Counted read = readOf(doc);
    EXPECT_GE(read.smallestPt, kReadablePt - 1e-6);
    // The e-mail gives up its width as the names do: the list keeps its portrait page.
    EXPECT_EQ(doc.page.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(doc.pageCount(), 1);
    // The figures and codes whole; names, addresses and e-mails whole or cut on a whole
    // character, and every word drawn inside its cell.
    for (const QString& whole : {QStringLiteral("K20261214000001"), QStringLiteral("123-45-67890"),
                                 QStringLiteral("010-1234-5678"), QStringLiteral("-2,355,287"),
                                 QStringLiteral("12,855,287")})
        EXPECT_EQ(read.texts.count(whole), 3 - (whole.startsWith(u'K') ? 2 : 0))
            << whole.toStdString();
    EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
    // The e-mail gives up room before the names do: the names print at least half.
    for (const QString& t : read.texts)
        if (name.startsWith(t) && !t.isEmpty()) EXPECT_GE(t.size(), 10) << t.toStdString();
}

TEST(GridPrintFloor, FiguresTooManyForAPageTurnItAndCarryTheRestOnWithTheFirstColumn) {
    const QString figure = QStringLiteral("-1,234,567,890");
    for (const int figures : {40, 60}) {
        SCOPED_TRACE(figures);
        std::vector<Column> columns = {{QStringLiteral("번호"), QString()}};
        for (int k = 1; k <= figures; ++k)
            columns.push_back({QStringLiteral("금액%1").arg(k), QString(), -1234567890, true});
        const print::PrintedDocument doc = printed(columns, 3, QStringLiteral("R%1"));
        ASSERT_GT(doc.pageCount(), 1);
        EXPECT_EQ(doc.page.orientation(), QPageLayout::Landscape);
        const Counted read = readOf(doc);
        EXPECT_GE(read.smallestPt, kReadablePt - 1e-6);
        // Every figure printed once and whole, every caption once.
        EXPECT_EQ(read.texts.count(figure), 3 * figures);
        for (int k = 1; k <= figures; ++k)
            EXPECT_EQ(read.texts.count(QStringLiteral("금액%1").arg(k)), 1) << k;
        // Each page carries the row's first column, at its left.
        for (const print::PrintedPage& p : doc.pages) {
            const print::DrawOp* first = p.findText(QStringLiteral("R1"));
            ASSERT_NE(first, nullptr);
            for (const print::DrawOp& op : p.ops)
                if (op.kind == print::DrawOp::Kind::Text && op.text == figure)
                    EXPECT_GT(op.rect.left(), first->rect.left());
        }
        EXPECT_EQ(read.texts.count(QStringLiteral("R1")), doc.pageCount());
        EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
    }
}

// A memo wider than a whole page (260 characters without a space) takes the width a page leaves
// beside the row's name and is broken into lines at the readable size, its row as tall as they
// are; every page that carries columns names each row by its whole first column. The memo ran
// from 18.9 to 363.4 mm on a 297 mm page, and the carried pages printed half of each name.
TEST(GridPrintFloor, AMemoWiderThanThePageWrapsAndCarriedPagesNameEachRowWhole) {
    const QString name =
        QStringLiteral("가나다라마바사아자차카타파하거너더러머%1");  // 20 syllables
    QString memo;
    while (memo.size() < 260) memo += QStringLiteral("MEMO-0123456789/");
    memo.truncate(260);
    std::vector<Column> columns = {{QStringLiteral("거래처명"), QString()}};
    for (int k = 1; k <= 8; ++k)
        columns.push_back({QStringLiteral("금액%1").arg(k), QString(), -1234567890, true});
    columns.push_back({QStringLiteral("메모"), memo});
    columns.push_back({QStringLiteral("전화번호"), QStringLiteral("02-1234-5678")});
    const int rows = 3;
    const print::PrintedDocument doc = printed(columns, rows, name);
    ASSERT_GT(doc.pageCount(), 1);
    const QRectF full = doc.page.fullRect(QPageLayout::Millimeter);
    const double right = full.width() - doc.page.margins(QPageLayout::Millimeter).right();
    int memos = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        QStringList names;
        for (const print::DrawOp& op : doc.pages[size_t(p)].ops) {
            if (op.kind != print::DrawOp::Kind::Text || op.text.isEmpty()) continue;
            EXPECT_LE(op.rect.right(), right + 1e-6) << op.text.toStdString();
            EXPECT_GE(op.font.pointSizeF(), kReadablePt - 1e-6) << op.text.toStdString();
            if (op.text.startsWith(name.left(10))) names << op.text;
            if (QString(op.text).remove(u'\n') == memo) {
                ++memos;
                EXPECT_TRUE(op.multiline);
            }
        }
        // The row's name whole on every page, the rows told apart.
        QStringList whole;
        for (int r = 1; r <= rows; ++r) whole << name.arg(r);
        EXPECT_EQ(names, whole);
    }
    EXPECT_EQ(memos, rows);
    EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
}

// The preview of a grid asked for on a portrait page shows, and prints on, the landscape page the
// grid turned it to.
TEST(GridPrintFloor, ThePreviewTakesThePageTheGridTurnedTo) {
    std::vector<Column> columns = {{QStringLiteral("번호"), QString()}};
    for (int k = 1; k <= 20; ++k)
        columns.push_back({QStringLiteral("금액%1").arg(k), QString(), -1234567890, true});
    print::PreviewDialog preview(
        [&](const QPageLayout& page) {
            print::PageStyle style;
            style.page = page;
            return printed(columns, 3, QStringLiteral("R%1"), style);
        },
        print::PageStyle().page);
    EXPECT_EQ(preview.document().page.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(preview.printer()->pageLayout().orientation(), QPageLayout::Landscape);
}

using testsupport::spoken;

// A first column of long texts without a space (a code, a name typed without spaces) takes half
// the page at the most and breaks its texts into lines there, as a wide memo does: it ran off
// the paper at the width of its longest text, and every other column was squeezed to about 2 mm
// with its figures at 0.13 points.
TEST(GridPrintFloor, ALongFirstColumnTakesHalfThePageAndBreaksIntoLines) {
    QString code;
    while (code.size() < 150) code += QStringLiteral("ABCDEFGHIJ0123456789");
    code.truncate(150);
    std::vector<Column> columns = {{QStringLiteral("품목코드"), QString()}};
    for (int k = 1; k <= 6; ++k)
        columns.push_back({QStringLiteral("금액%1").arg(k), QString(), -1234567890, true});
    columns.push_back(
        {QStringLiteral("거래처명"), QStringLiteral("가나다라마바사아자차카타파하거너더러머버")});
    const int rows = 3;
    const print::PrintedDocument doc = printed(columns, rows, code + QStringLiteral("%1"));
    const QRectF full = doc.page.fullRect(QPageLayout::Millimeter);
    const QMarginsF m = doc.page.margins(QPageLayout::Millimeter);
    const double body = full.width() - m.left() - m.right();
    int codes = 0, figures = 0;
    for (const print::PrintedPage& p : doc.pages)
        for (const print::DrawOp& op : p.ops) {
            if (op.kind != print::DrawOp::Kind::Text || op.text.isEmpty()) continue;
            EXPECT_LE(op.rect.right(), full.width() - m.right() + 1e-6) << op.text.toStdString();
            EXPECT_GE(op.font.pointSizeF(), kReadablePt - 1e-6) << op.text.toStdString();
            if (spoken(op.text).startsWith(code)) {
                ++codes;
                EXPECT_TRUE(op.multiline);
                EXPECT_LE(op.rect.width(), body / 2 + 1e-6);
                EXPECT_FALSE(op.text.contains(print::kGoesOnMark));
            }
            if (op.text == QStringLiteral("-1,234,567,890")) {
                ++figures;
                EXPECT_GE(op.rect.width(), 15) << "a figure keeps a column of its own width";
            }
        }
    EXPECT_EQ(codes, rows * doc.pageCount());
    EXPECT_EQ(figures, rows * 6);
    QStringList whole;
    for (int r = 1; r <= rows; ++r) whole << code + QString::number(r);
    for (const print::PrintedPage& p : doc.pages) {
        QStringList found;
        for (const print::DrawOp& op : p.ops)
            if (op.kind == print::DrawOp::Kind::Text && spoken(op.text).startsWith(code))
                found << spoken(op.text);
        EXPECT_EQ(found, whole);
    }
    EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
}

// A list of many columns whose texts of words are wider than the page leaves them (the estimate
// list's 수신처, 참조, 유효기간) breaks them into lines in the room they keep, whole, at the
// readable size or above; they were cut at their rules.
TEST(GridPrintFloor, TextsOfWordsInACrowdedListPrintWholeInLines) {
    const QString susin = QStringLiteral("가나다라마바사아자차카타파하거너더러머버");
    const QString reference = QStringLiteral("대덕연구단지 구내식당 위탁운영 구매팀장");
    const QString term = QStringLiteral("견적일로부터 15일 이내, 단 원자재 가격 변동 시 재견적");
    std::vector<Column> columns = {{QStringLiteral("견적번호"), QString()},
                                   {QStringLiteral("수신처"), susin},
                                   {QStringLiteral("참조"), reference},
                                   {QStringLiteral("유효기간"), term},
                                   {QStringLiteral("결제조건"), term}};
    for (int k = 1; k <= 8; ++k)
        columns.push_back({QStringLiteral("금액%1").arg(k), QString(), -1234567890, true});
    const int rows = 3;
    const print::PrintedDocument doc = printed(columns, rows, QStringLiteral("E2026-%1"));
    EXPECT_EQ(doc.pageCount(), 1);
    const Counted read = readOf(doc);
    EXPECT_GE(read.smallestPt, kReadablePt - 1e-6);
    for (const QString& t : {susin, reference, term}) {
        int whole = 0;
        for (const QString& r : read.texts) whole += spoken(r) == spoken(t) ? 1 : 0;
        EXPECT_EQ(whole, rows * (t == term ? 2 : 1)) << t.toStdString();
    }
    for (const QString& r : read.texts) EXPECT_FALSE(r.contains(print::kGoesOnMark));
    EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
}

}  // namespace
