// Where the statutory invoice forms put their data: a box for every cell the print model fills,
// the recipient's copy below the supplier's at the same x, and a sample of cells at their places
// on the statutory form.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "invoices/InvoicePrintDrawing.h"
#include "invoices/InvoicePrintLayout.h"
#include "support/PaintedText.h"
#include "support/PdfWords.h"

namespace {

using invoices::InvoiceKind;
using invoices::InvoicePrintModel;
using money::Won;

// The supplier's twin of a recipient's cell (copy digit 1), empty for a supplier's cell.
QString supplierTwin(const QString& name) {
    if (name == QLatin1String("QRMemo2")) return QStringLiteral("QRMemo1");
    if (name == QLatin1String("QRMemo1")) return {};
    if (name.startsWith(QLatin1String("QRLabelMemo"))) {
        const int n = name.mid(11).toInt();
        return n <= 6 ? QStringLiteral("QRLabelMemo%1").arg(n + 4) : QString();
    }
    if (name.startsWith(QLatin1String("QRLabelTax3_")))
        return QStringLiteral("QRLabelTax4_") + name.mid(12);
    qsizetype at = 7;
    while (at < name.size() && !name.at(at).isDigit()) ++at;
    if (at >= name.size() || name.at(at) != QLatin1Char('1')) return {};
    return name.left(at) + QLatin1Char('2') + name.mid(at + 1);
}

// What a printed text says, its lines and spaces aside.
QString spoken(const QString& s) {
    return QString(s).remove(u'\n').remove(u' ');
}

TEST(InvoicePrintLayout, EveryCellHasABoxAndTheLowerCopyIsItsTwinMovedDown) {
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        SCOPED_TRACE(kind == InvoiceKind::Tax ? "tax" : "exempt");
        const auto& geometry = invoices::invoiceCellGeometry(kind);
        const InvoicePrintModel model(kind, {});
        EXPECT_EQ(geometry.size(), model.names().size());
        const QSizeF drawing = invoices::invoiceDrawingSize(kind);
        int twins = 0;
        for (const QString& name : model.names()) {
            ASSERT_TRUE(geometry.contains(name)) << name.toStdString();
            const QRectF box = geometry.value(name).box;
            EXPECT_TRUE(QRectF(QPointF(0, 0), drawing).contains(box)) << name.toStdString();
            const QString twin = supplierTwin(name);
            if (twin.isEmpty()) continue;
            ++twins;
            ASSERT_TRUE(geometry.contains(twin)) << name.toStdString();
            const QRectF above = geometry.value(twin).box;
            EXPECT_NEAR(box.x(), above.x(), 0.5) << name.toStdString();
            EXPECT_GE(box.y() - above.y(), 143.4 - 1e-9) << name.toStdString();
            EXPECT_LE(box.y() - above.y(), 144.5 + 1e-9) << name.toStdString();
            EXPECT_EQ(box.size(), above.size()) << name.toStdString();
        }
        EXPECT_EQ(twins * 2, model.names().size());
    }
}

TEST(InvoicePrintLayout, SampleCellsStandWhereTheFormHasThem) {
    const struct {
        InvoiceKind kind;
        const char* name;
        QRectF box;
        double pt;
        bool bold;
    } cases[] = {
        {InvoiceKind::Tax, "QRLabelBun2_3", {138.6, 20.9, 1.9, 3.4}, 9, false},
        {InvoiceKind::Tax, "QRLabelNo1", {30.7, 170.9, 52.1, 5.6}, 14.25, true},
        {InvoiceKind::Tax, "QRLabelNum1_10", {157.2, 172.5, 1.9, 3.4}, 9, false},
        {InvoiceKind::Tax, "QRLabelPrice2_0", {39.4, 68.8, 3.4, 3.7}, 9.75, true},
        {InvoiceKind::Tax, "QRLabelTax1_8", {128.3, 212.7, 3.4, 3.7}, 9.75, true},
        {InvoiceKind::Tax, "QRLabelGood2_2", {20.4, 88.43, 34.1, 7.34}, 9, false},
        {InvoiceKind::Tax, "QRLabelTax3_4", {129.9, 248.7, 18.8, 4.0}, 9, false},
        {InvoiceKind::Tax, "QRLabelMemo10", {150.5, 103.23, 9.3, 7.34}, 9, false},
        {InvoiceKind::Tax, "QRLabel_uncollect1", {105.3, 259.8, 18.8, 3.4}, 9, false},
        {InvoiceKind::Tax, "QRMemo1", {133.3, 62.2, 25.7, 13.0}, 9, false},
        {InvoiceKind::Exempt, "QRMemo1", {89.4, 61.9, 70.1, 13.2}, 9, false},
        {InvoiceKind::Exempt, "QRLabelAmount2_1", {102.4, 82.5, 24.9, 4.0}, 9, false},
        {InvoiceKind::Exempt, "QRLabelMemo3", {129.4, 224.72, 30.2, 7.34}, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& geometry = invoices::invoiceCellGeometry(c.kind);
        ASSERT_TRUE(geometry.contains(QString::fromLatin1(c.name)));
        const invoices::CellGeometry g = geometry.value(QString::fromLatin1(c.name));
        EXPECT_NEAR(g.box.x(), c.box.x(), 1e-6);
        EXPECT_NEAR(g.box.y(), c.box.y(), 1e-6);
        EXPECT_NEAR(g.box.width(), c.box.width(), 1e-6);
        EXPECT_NEAR(g.box.height(), c.box.height(), 1e-6);
        EXPECT_EQ(g.pt, c.pt);
        EXPECT_EQ(g.bold, c.bold);
    }
    EXPECT_FALSE(invoices::invoiceCellGeometry(InvoiceKind::Exempt).contains("QRLabelTax2_0"));
}

TEST(InvoicePrintLayout, TheMarkFollowsTheLastLine) {
    using BE = InvoicePrintModel::BelowEmpty;
    const struct {
        BE place;
        double above, below;
    } cases[] = {{BE::Designed, 104.5, 248.7},
                 {BE::AfterLine1, 89.7, 235.0},
                 {BE::AfterLine2, 97.4, 242.4},
                 {BE::AfterLine3, 104.5, 250.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(invoices::belowEmptyBox(c.place, 2).y(), c.above, 1e-6);
        EXPECT_NEAR(invoices::belowEmptyBox(c.place, 1).y(), c.below, 1e-6);
        // In the item column, at the item's own x.
        EXPECT_NEAR(invoices::belowEmptyBox(c.place, 1).x(),
                    invoices::invoiceCellGeometry(InvoiceKind::Tax).value("QRLabelGood1_1").box.x(),
                    1e-6);
    }
    EXPECT_TRUE(invoices::belowEmptyBox(BE::Hidden, 2).isEmpty());
}

InvoicePrintModel longTexts(InvoiceKind kind, const invoices::PrintSupplier* supplier = nullptr) {
    invoices::PrintSupplier s{"123-45-67890",
                              "주식회사 아주긴상호명을가진공급자",
                              "김대표",
                              "서울특별시 중구 세종대로 아주긴주소 123번길 45",
                              "7층 701호",
                              "도매 및 소매업",
                              "사무용품 및 문구류"};
    invoices::InvoiceDraft d;
    d.kind = kind;
    d.date = "2024-03-15";
    d.bun1 = "2403";
    d.bun2 = "0012";
    d.saup = "214-86-12345";
    d.name = "받는쪽의 상호가 무척 긴 주식회사";
    d.captain = "이사장";
    d.add1 = "부산광역시 해운대구 센텀중앙로 아주긴주소 987";
    d.supply = 9999999999;
    d.vat = 999999999;
    d.money = 10999999998;
    for (int n = 0; n < 4; ++n) {
        invoices::InvoiceLineDraft l;
        l.wol = "03";
        l.il = "15";
        l.product = "아주 긴 품목 이름이 들어가는 칸";
        l.gukuk = "1200x800mm";
        l.su = money::Decimal3::fromDouble(1234567.125);
        l.dan = money::Decimal3::fromDouble(9876543.5);
        l.supply = Won(2499999999);
        l.vat = Won(249999999);
        l.bigo = "비고비고비고";
        d.lines << l;
    }
    return InvoicePrintModel::fromStored(d, {}, supplier ? *supplier : s);
}

TEST(InvoicePrintLayout, EveryTextFitsItsBoxAndTheMarginsMoveTheDrawing) {
    const invoices::PrintMargins margins{12, 20};
    const QPageLayout page = invoices::invoicePageLayout(margins);
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        SCOPED_TRACE(kind == InvoiceKind::Tax ? "tax" : "exempt");
        const InvoicePrintModel model = longTexts(kind);
        const print::PrintedPage p =
            invoices::composeInvoiceData(model, page, print::Pass::Preview, QString(), {});
        ASSERT_FALSE(p.ops.empty());
        QImage device(1, 1, QImage::Format_ARGB32);
        device.setDotsPerMeterX(47244);
        device.setDotsPerMeterY(47244);
        // The text as the page paints it: inside the rectangle less 0.8 mm a side, which is the
        // cell's own box.
        const auto& geometry = invoices::invoiceCellGeometry(kind);
        for (const print::DrawOp& op : p.ops) {
            QFont f = op.font;
            f.setHintingPreference(QFont::PreferNoHinting);
            const QRectF inner = op.rect.adjusted(0.8, 0, -0.8, 0);
            // A text broken into lines: each line.
            for (const QString& line : op.text.split(u'\n')) {
                const double mm = QFontMetricsF(f, &device).horizontalAdvance(line) * 25.4 / 1200.0;
                EXPECT_LE(mm, inner.width() + 1e-6) << op.text.toStdString();
            }
            // A cell, or an address's two rows taken as one.
            QList<QRectF> boxes;
            for (const invoices::CellGeometry& g : geometry) boxes << g.box;
            for (int c : {1, 2})
                for (int a : {1, 3})
                    boxes << geometry.value(QStringLiteral("QRLabelAddr%1%2").arg(c).arg(a))
                                 .box.united(
                                     geometry
                                         .value(QStringLiteral("QRLabelAddr%1%2").arg(c).arg(a + 1))
                                         .box);
            bool inACell = false;
            for (const QRectF& b : boxes)
                if (b.translated(20, 12).contains(inner.adjusted(1e-6, 1e-6, -1e-6, -1e-6)))
                    inACell = true;
            EXPECT_TRUE(inACell || op.text == QStringLiteral("- 이하여백 -"))
                << op.text.toStdString();
        }
        // The supplier's registration number at its box of the lower copy (drawn first), moved
        // by the margins.
        const print::DrawOp* no = p.findText("123-45-67890");
        ASSERT_NE(no, nullptr);
        EXPECT_NEAR(no->rect.x(), 30.7 + 20 - 0.8, 1e-6);
        EXPECT_NEAR(no->rect.y(), 170.9 + 12, 1e-6);
    }
}

TEST(InvoicePrintLayout, PaperTypeActsOnThePrinterPassOnly) {
    const InvoicePrintModel model = longTexts(InvoiceKind::Tax);
    const QPageLayout page = invoices::invoicePageLayout({});
    auto colourOf = [&](print::Pass pass, const QString& paper, const QString& text) {
        const print::PrintedPage p = invoices::composeInvoiceData(model, page, pass, paper, {});
        const print::DrawOp* op = p.findText(text);
        return op ? op->color : QColor();
    };
    const struct {
        print::Pass pass;
        const char* paper;
        QColor supplier;
    } cases[] = {
        {print::Pass::Preview, "다용지", Qt::black},
        {print::Pass::Printer, "다용지", Qt::white},
        {print::Pass::Printer, "나용지", Qt::black},
        {print::Pass::Printer, "가용지", Qt::black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        EXPECT_EQ(colourOf(c.pass, c.paper, "김대표"), c.supplier);
        EXPECT_EQ(colourOf(c.pass, c.paper, "이사장"), QColor(Qt::black));  // the recipient's
    }
}

TEST(InvoicePrintLayout, TheSealAtItsSizeInBothCopies) {
    QImage seal(10, 10, QImage::Format_RGB32);
    seal.fill(Qt::red);
    const QPageLayout page = invoices::invoicePageLayout({0, 0});
    const struct {
        double w, h;
        QSizeF size;
    } cases[] = {{0, 0, {15.1, 15.1}}, {20, 18, {20, 18}}};
    for (const auto& c : cases) {
        const print::PrintedPage p = invoices::composeInvoiceData(
            longTexts(InvoiceKind::Tax), page, print::Pass::Printer, "나용지", {seal, c.w, c.h});
        QList<QRectF> boxes;
        for (const print::DrawOp& op : p.ops)
            if (op.kind == print::DrawOp::Kind::Picture) boxes << op.rect;
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[0].size(), c.size);
        EXPECT_NEAR(boxes[1].y() - boxes[0].y(), 144.0, 1e-6);
    }
}

// The shop's seal is a JPEG, opaque: paper white with a red ring. Where the form places it, at its
// designed 15.1 mm (the exempt form's 27.8 mm), it lies over the end of the supplier's number, its
// name and the 공급받는자 caption. Every text it overlaps prints as it does without the seal.
TEST(InvoicePrintLayout, TheSealHidesNoTextItLiesOver) {
    QImage seal(120, 120, QImage::Format_RGB32);
    seal.fill(Qt::white);
    {
        QPainter p(&seal);
        p.setPen(QPen(QColor(220, 30, 30), 8));
        p.drawEllipse(QRectF(8, 8, 104, 104));
    }
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        SCOPED_TRACE(kind == InvoiceKind::Tax ? "tax" : "exempt");
        const invoices::PrintSupplier shop{
            "504-81-36925", "주식회사 베스트상사", "김대표", "서울 중구", "", "도매", "잡화"};
        const InvoicePrintModel model = longTexts(kind, &shop);
        const QPageLayout page = invoices::invoicePageLayout({10, 10});
        const print::PrintedDocument with =
            invoices::composeInvoiceDocument(model, page, print::Pass::Preview, {}, {seal, 0, 0});
        print::PrintedDocument without = with;
        std::erase_if(without.pages[0].ops, [](const print::DrawOp& op) {
            return op.kind == print::DrawOp::Kind::Picture;
        });
        ASSERT_EQ(without.pages[0].ops.size() + 2, with.pages[0].ops.size());
        const int dpi = 300;
        const QImage shown = print::renderPageImage(with, 0, dpi);
        const QImage bare = print::renderPageImage(without, 0, dpi);
        const double px = dpi / 25.4;
        QStringList overlapped;
        for (const print::DrawOp& seal : with.pages[0].ops) {
            if (seal.kind != print::DrawOp::Kind::Picture) continue;
            for (const print::DrawOp& text : with.pages[0].ops) {
                if (text.kind != print::DrawOp::Kind::Text) continue;
                const QRectF both = seal.rect.intersected(text.rect);
                if (both.isEmpty()) continue;
                // The ink of the text there: every pixel the page without the seal paints
                // dark, nearly the same with the seal (a smoothed edge blends with the ring
                // beneath it; the seal's paper over the text differs by far more).
                int ink = 0, kept = 0;
                for (int y = int(both.top() * px); y < int(both.bottom() * px); ++y)
                    for (int x = int(both.left() * px); x < int(both.right() * px); ++x) {
                        if (qGray(bare.pixel(x, y)) >= 128) continue;
                        ++ink;
                        const QRgb a = shown.pixel(x, y), b = bare.pixel(x, y);
                        if (std::abs(qRed(a) - qRed(b)) <= 120 &&
                            std::abs(qGreen(a) - qGreen(b)) <= 120 &&
                            std::abs(qBlue(a) - qBlue(b)) <= 120)
                            ++kept;
                    }
                if (ink == 0) continue;
                overlapped << text.text;
                EXPECT_GE(kept, ink * 95 / 100) << text.text.toStdString();
            }
        }
        // the figure the shop reported half hidden is among them, in both copies
        EXPECT_EQ(overlapped.count("504-81-36925"), 2) << overlapped.join(" | ").toStdString();
    }
}

// The seal's red ring ran through the red caption 공급받는자 beside it and swallowed its "급": the
// ring and the letter were one red. The seal is kept off the captions it lies under: around each
// caption's letters the page shows what it shows without the seal. At the designed size and at a
// larger one the shop set.
TEST(InvoicePrintLayout, TheSealKeepsOffTheCaptions) {
    QImage seal(120, 120, QImage::Format_RGB32);
    seal.fill(Qt::white);
    {
        QPainter p(&seal);
        p.setPen(QPen(QColor(220, 30, 30), 8));
        p.drawEllipse(QRectF(8, 8, 104, 104));
    }
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        for (const QSizeF size : {QSizeF(0, 0), QSizeF(20, 18)}) {
            SCOPED_TRACE(std::string(kind == InvoiceKind::Tax ? "tax " : "exempt ") +
                         std::to_string(size.width()));
            const print::PrintedDocument with = invoices::composeInvoiceDocument(
                longTexts(kind), invoices::invoicePageLayout({10, 10}), print::Pass::Preview, {},
                {seal, size.width(), size.height()});
            QStringList captions;
            for (const invoices::FormText& t : invoices::invoiceFormDrawing(kind).texts)
                captions << t.text;
            const QStringList crossed =
                testsupport::captionsCrossedByPictures(with, 0, 300, captions);
            EXPECT_EQ(crossed, QStringList());
        }
    }
}

TEST(InvoicePrintLayout, ASealThatCannotBeUsedIsLeftOutAndToldOnce) {
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray jpeg, png;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(red.save(&b, "JPEG"));
        QBuffer c(&png);
        c.open(QIODevice::WriteOnly);
        ASSERT_TRUE(red.save(&c, "PNG"));
    }
    const struct {
        const char* what;
        QString use;
        QByteArray data;
        QString w, h;
        bool seal, told;
    } cases[] = {
        {"used", "사용함", jpeg, "15.1", "15.1", true, false},
        {"not used", "사용안함", jpeg, "15.1", "15.1", false, false},
        {"none stored", "사용함", {}, "15.1", "15.1", false, false},
        {"not a JPEG", "사용함", png, "15.1", "15.1", false, true},
        {"garbage", "사용함", QByteArray("not a picture"), "15", "15", false, true},
        {"size not a number", "사용함", jpeg, "넓게", "15", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString notice;
        const invoices::InvoiceSeal s = invoices::loadSeal(c.use, c.data, c.w, c.h, &notice);
        EXPECT_EQ(!s.picture.isNull(), c.seal);
        EXPECT_EQ(!notice.isEmpty(), c.told) << notice.toStdString();
        if (c.seal) EXPECT_EQ(s.widthMm, 15.1);
    }
}

// The memo is typed in several lines: it prints them as lines from the top of its box, each line
// within the box's width and all of them within its height, rather than one line shrunk to
// nothing.
TEST(InvoicePrintLayout, TheMemoPrintsItsLinesInsideItsBox) {
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(47244);
    device.setDotsPerMeterY(47244);
    const QString memo = QStringLiteral("3월분 납품대금\n4월 10일까지 입금\n담당 김대리");
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        SCOPED_TRACE(kind == InvoiceKind::Tax ? "tax" : "exempt");
        invoices::InvoiceDraft d;
        d.kind = kind;
        d.date = "2024-03-15";
        d.bigo = memo;
        const print::PrintedPage p = invoices::composeInvoiceData(
            InvoicePrintModel::fromStored(d, {}, {}), invoices::invoicePageLayout({0, 0}),
            print::Pass::Preview, QString(), {});
        const QRectF box = invoices::invoiceCellGeometry(kind).value("QRMemo1").box;
        const print::DrawOp* op = p.findText(memo);
        ASSERT_NE(op, nullptr);
        EXPECT_TRUE(op->multiline);
        EXPECT_EQ(op->alignment, Qt::AlignLeft | Qt::AlignTop);
        QFont f = op->font;
        f.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF fm(f, &device);
        for (const QString& line : memo.split('\n'))
            EXPECT_LE(fm.horizontalAdvance(line) * 25.4 / 1200.0, box.width() + 1e-6);
        EXPECT_LE(3 * fm.lineSpacing() * 25.4 / 1200.0, box.height() + 1e-6);
        EXPECT_GE(f.pointSizeF(), 6);  // still readable
        // One line stays one line at the designed size where it fits.
        d.bigo = QStringLiteral("3월분");
        const print::PrintedPage one = invoices::composeInvoiceData(
            InvoicePrintModel::fromStored(d, {}, {}), invoices::invoicePageLayout({0, 0}),
            print::Pass::Preview, QString(), {});
        ASSERT_NE(one.findText("3월분"), nullptr);
        EXPECT_FALSE(one.findText("3월분")->multiline);
        EXPECT_EQ(one.findText("3월분")->font.pointSizeF(), 9);
    }
}

// A memo typed in lines too long for its box keeps the readable size: its lines are broken
// further where they must be, whole where the box holds them, and what the box cannot hold ends
// in a mark that it goes on. It shrank to 4 points.
TEST(InvoicePrintLayout, ALongTypedMemoKeepsTheReadableSizeInLines) {
    const QString twoLong = QStringLiteral(
        "3월분 납품대금은 4월 10일까지 지정 계좌로 입금 바랍니다\n담당 영업부 김대리 "
        "010-1234-5678");
    QString tooLong;
    for (int k = 1; k <= 6; ++k)
        tooLong += QStringLiteral("%1번째 줄: 납품대금 입금 기한과 계좌 안내\n").arg(k);
    tooLong.chop(1);
    const struct {
        QString memo;
        bool whole;
    } cases[] = {{twoLong, true}, {tooLong, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.whole ? "whole" : "marked");
        invoices::InvoiceDraft d;
        d.kind = InvoiceKind::Tax;
        d.date = "2024-03-15";
        d.bigo = c.memo;
        const print::PrintedDocument doc = invoices::composeInvoiceDocument(
            InvoicePrintModel::fromStored(d, {}, {}), invoices::invoicePageLayout({0, 0}),
            print::Pass::Preview, QString(), {});
        const QString firstWord = c.memo.section(u' ', 0, 0);
        int memos = 0;
        for (const print::DrawOp& op : doc.pages[0].ops) {
            if (op.kind != print::DrawOp::Kind::Text || !op.text.startsWith(firstWord)) continue;
            ++memos;
            EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
            EXPECT_LE(print::linesHeightMm(op.font, int(op.text.count(u'\n')) + 1),
                      op.rect.height() + 1e-6);
            if (c.whole) {
                EXPECT_EQ(spoken(op.text), spoken(c.memo));
            } else {
                EXPECT_TRUE(op.text.endsWith(print::kGoesOnMark));
                EXPECT_TRUE(spoken(c.memo).startsWith(spoken(op.text.chopped(1))));
            }
        }
        EXPECT_EQ(memos, 2);  // both copies
        EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
    }
}

// A long 규격 keeps the readable size and goes on in a second line of its cell, whole, rather
// than shrinking to about 4.3 points.
TEST(InvoicePrintLayout, ALongGukukKeepsTheReadableSizeOnTwoLines) {
    const QString gukuk = QStringLiteral("SUS304 1.2T 4x8 HL");
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        SCOPED_TRACE(kind == InvoiceKind::Tax ? "tax" : "exempt");
        invoices::InvoiceDraft d;
        d.kind = kind;
        d.date = "2024-03-15";
        invoices::InvoiceLineDraft l;
        l.wol = "03";
        l.il = "15";
        l.product = "스테인리스 판재";
        l.gukuk = gukuk;
        l.su = money::Decimal3::fromDouble(1);
        l.dan = money::Decimal3::fromDouble(2499999999);
        l.supply = Won(2499999999);
        l.vat = Won(249999999);
        d.lines << l;
        d.supply = 2499999999;
        d.vat = 249999999;
        const print::PrintedDocument doc = invoices::composeInvoiceDocument(
            InvoicePrintModel::fromStored(d, {}, {}), invoices::invoicePageLayout({0, 0}),
            print::Pass::Preview, QString(), {});
        int gukuks = 0;
        for (const print::DrawOp& op : doc.pages[0].ops) {
            if (op.kind != print::DrawOp::Kind::Text ||
                QString(op.text).remove(u'\n').remove(u' ') != QString(gukuk).remove(u' '))
                continue;
            ++gukuks;
            EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
            EXPECT_TRUE(op.multiline);
        }
        EXPECT_EQ(gukuks, 2);  // both copies
        EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
    }
}

// A 규격 of 30 bytes, an item of 40 and names of 40 and 30 bytes print whole on both copies of
// both forms, never under 6 points: a 규격 takes the three lines of its row before anything is
// lost, as the invoice made from the deal form prints it too. "600x400x250mm 뚜껑포함 재활용"
// printed "600x400x2 / 50mm 뚜껑", "스테인리스판재1.2T4x8헤어라인" lost "8헤어라인", with no mark.
TEST(InvoicePrintLayout, LongGukukAndNamesPrintWholeAtTheReadableSize) {
    const QStringList gukuks = {QStringLiteral("600x400x250mm 뚜껑포함 재활용"),
                                QStringLiteral("스테인리스판재1.2T4x8헤어라인"),
                                QStringLiteral("국산 무농약 건고추 500g"),
                                QStringLiteral("가나다라마바사아자차카타파하거")};
    const QString item = QStringLiteral("국내산유기농건고추태양초고춧가루매운맛용");
    const QString customer = QStringLiteral("가나다라마바사아자차카타파하거너더러머버");
    const QString captain = QStringLiteral("김가나다라마바사아자차카타파하");  // 30 bytes
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        SCOPED_TRACE(kind == InvoiceKind::Tax ? "tax" : "exempt");
        invoices::InvoiceDraft d;
        d.kind = kind;
        d.date = "2024-03-15";
        d.name = customer;
        d.captain = captain;
        for (const QString& gukuk : gukuks) {
            invoices::InvoiceLineDraft l;
            l.wol = "03";
            l.il = "15";
            l.product = item;
            l.gukuk = gukuk;
            l.su = money::Decimal3::fromDouble(12);
            l.dan = money::Decimal3::fromDouble(1000);
            l.supply = Won(12000);
            l.vat = Won(1200);
            d.lines << l;
        }
        d.supply = 48000;
        d.vat = 4800;
        const print::PrintedDocument doc = invoices::composeInvoiceDocument(
            InvoicePrintModel::fromStored(d, {}, {}), invoices::invoicePageLayout({0, 0}),
            print::Pass::Preview, QString(), {});
        QStringList wanted = gukuks;
        wanted << item << customer << captain;
        for (const QString& text : wanted) {
            SCOPED_TRACE(text.toStdString());
            int printed = 0;
            for (const print::DrawOp& op : doc.pages[0].ops) {
                if (op.kind != print::DrawOp::Kind::Text || spoken(op.text) != spoken(text))
                    continue;
                ++printed;
                EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
            }
            EXPECT_EQ(printed, text == item ? 2 * gukuks.size() : 2);  // both copies
        }
        for (const print::DrawOp& op : doc.pages[0].ops)
            EXPECT_FALSE(op.text.contains(print::kGoesOnMark)) << op.text.toStdString();
        EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
    }
}

// A 규격 holding decimal figures keeps each figure whole with its point and its digits: it breaks
// at a space, a '-', an 'x' or a '/', and is tried in a narrower face before anything of it is
// marked as going on. "M12x1.25Px50L SUS316 A4-80 HX" printed "M12x1. / 25Px50L / SUS316…". On
// the page as laid out, in the PDF and as painted at 150, 300 and 600 dpi, nothing is under
// 6 points and nothing is cut at its cell's rule.
TEST(InvoicePrintLayout, DecimalFiguresOfA규격StayWholeAtTheReadableSize) {
    const QStringList gukuks = {QStringLiteral("M12x1.25Px50L SUS316 A4-80 HX"),
                                QStringLiteral("Φ25.4x2.0tx6000L STKM13A 인발"),
                                QStringLiteral("STS304-HL-1.2TX1219X2438MM-PVC")};
    static const QRegularExpression figure(QStringLiteral("\\d+\\.\\d+"));
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        SCOPED_TRACE(kind == InvoiceKind::Tax ? "tax" : "exempt");
        invoices::InvoiceDraft d;
        d.kind = kind;
        d.date = "2024-03-15";
        d.name = QStringLiteral("남부철강");
        for (const QString& gukuk : gukuks) {
            invoices::InvoiceLineDraft l;
            l.wol = "03";
            l.il = "15";
            l.product = QStringLiteral("볼트");
            l.gukuk = gukuk;
            l.su = money::Decimal3::fromDouble(100);
            l.dan = money::Decimal3::fromDouble(9130);
            l.supply = Won(913000);
            l.vat = Won(91300);
            d.lines << l;
        }
        d.supply = 2739000;
        d.vat = 273900;
        const print::PrintedDocument doc = invoices::composeInvoiceDocument(
            InvoicePrintModel::fromStored(d, {}, {}), invoices::invoicePageLayout({0, 0}),
            print::Pass::Preview, QString(), {});
        // The 규격 alone, whose ink at a cell's edge is no neighbour's.
        print::PrintedDocument gukukOps;
        gukukOps.page = doc.page;
        gukukOps.pages.emplace_back();
        for (const QString& gukuk : gukuks) {
            SCOPED_TRACE(gukuk.toStdString());
            int printed = 0;
            for (const print::DrawOp& op : doc.pages[0].ops) {
                if (op.kind != print::DrawOp::Kind::Text || spoken(op.text) != spoken(gukuk))
                    continue;
                ++printed;
                gukukOps.pages[0].ops.push_back(op);
                EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
                EXPECT_LE(print::linesHeightMm(op.font, int(op.text.count(u'\n')) + 1),
                          op.rect.height() + 1e-6);
                // Every figure on one line, whole.
                const QStringList lines = op.text.split(u'\n');
                for (auto m = figure.globalMatch(gukuk); m.hasNext();) {
                    const QString f = m.next().captured();
                    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                            [&](const QString& l) { return l.contains(f); }))
                        << f.toStdString() << " in " << lines.join(" / ").toStdString();
                }
            }
            EXPECT_EQ(printed, 2);  // both copies, whole
        }
        EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
        // For a person to look at, when QUORVAN_INVOICE_SHOTS names a folder.
        if (const QString dir = qEnvironmentVariable("QUORVAN_INVOICE_SHOTS"); !dir.isEmpty()) {
            const QString base = dir + "/" + doc.formName + "-decimals";
            print::writePdf(doc, base + ".pdf");
            for (int dpi : {150, 600})
                EXPECT_TRUE(
                    print::renderPageImage(doc, 0, dpi).save(base + QString("-%1.png").arg(dpi)));
        }
        for (int dpi : {150, 200, 300, 600}) {
            SCOPED_TRACE(dpi);
            EXPECT_EQ(testsupport::textsClippedAtCells(gukukOps, dpi), QStringList());
            // What the device paints: a text laid out at 6 points or more is painted at a whole
            // pixel size of 6 points or more.
            print::PrintedPage readable;
            for (const print::DrawOp& op : doc.pages[0].ops)
                if (op.kind == print::DrawOp::Kind::Text && op.font.pointSizeF() >= 6 - 1e-9)
                    readable.ops.push_back(op);
            ASSERT_FALSE(readable.ops.empty());
            for (const testsupport::PaintedText& t : testsupport::paintedTexts(readable, dpi))
                EXPECT_GE(t.points, 6 - 1e-9) << t.text.toStdString() << " " << t.pixelSize;
        }
    }
}

// The buyer's address with both fields near full (122 bytes and more) prints whole on both
// papers, at 6 points or more, in a narrower face where its two rows hold it no other way: it
// was cut after "자재관리" with a mark, the street the delivery goes to lost.
TEST(InvoicePrintLayout, TheBuyersAddressOfTwoNearlyFullFieldsPrintsWhole) {
    const struct {
        const char* add1;
        const char* add2;
    } cases[] = {
        // 61 and 61 bytes.
        {"경기도 성남시 분당구 판교역로 235 에이치스퀘어 엔동 7층 701호",
         "(삼평동, 판교테크노밸리) 제2공장 물류센터 자재관리팀 수령처 B"},
        // 70 and 52 bytes.
        {"인천광역시 연수구 컨벤시아대로 165 포스코타워 현장사무소 본관 3층 B1동",
         "송도동 24-5 국제업무지구 물류동 하역장 2번 게이트 앞"},
    };
    for (const auto& c : cases) {
        const QString add1 = QString::fromUtf8(c.add1), add2 = QString::fromUtf8(c.add2);
        SCOPED_TRACE(c.add1);
        for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
            SCOPED_TRACE(kind == InvoiceKind::Tax ? "tax" : "exempt");
            invoices::InvoiceDraft d;
            d.kind = kind;
            d.date = "2024-03-15";
            d.name = QStringLiteral("남부철강");
            d.add1 = add1;
            d.add2 = add2;
            const print::PrintedDocument doc = invoices::composeInvoiceDocument(
                InvoicePrintModel::fromStored(d, {}, {}), invoices::invoicePageLayout({0, 0}),
                print::Pass::Preview, QString(), {});
            print::PrintedDocument addressOps;
            addressOps.page = doc.page;
            addressOps.pages.emplace_back();
            for (const print::DrawOp& op : doc.pages[0].ops)
                if (op.kind == print::DrawOp::Kind::Text && op.text.contains(add1.left(5)))
                    addressOps.pages[0].ops.push_back(op);
            ASSERT_EQ(addressOps.pages[0].ops.size(), 2u);  // both copies
            for (const print::DrawOp& op : addressOps.pages[0].ops) {
                EXPECT_EQ(spoken(op.text), spoken(add1 + add2)) << op.text.toStdString();
                EXPECT_FALSE(op.text.contains(print::kGoesOnMark));
                EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
                EXPECT_LE(print::linesHeightMm(op.font, int(op.text.count(u'\n')) + 1),
                          op.rect.height() + 1e-6);
            }
            EXPECT_EQ(testsupport::textsOutsideCells(addressOps), QStringList());
            if (const QString dir = qEnvironmentVariable("QUORVAN_INVOICE_SHOTS"); !dir.isEmpty()) {
                static int n = 0;
                EXPECT_TRUE(
                    print::renderPageImage(doc, 0, 150)
                        .save(dir + QStringLiteral("/address-two-fields-%1-150.png").arg(++n)));
            }
            for (int dpi : {150, 600}) {
                SCOPED_TRACE(dpi);
                EXPECT_EQ(testsupport::textsClippedAtCells(addressOps, dpi), QStringList());
                for (const testsupport::PaintedText& t :
                     testsupport::paintedTexts(addressOps.pages[0], dpi))
                    EXPECT_GE(t.points, 6 - 1e-9) << t.text.toStdString() << " " << t.pixelSize;
            }
        }
    }
}

// Pictures of the laid-out data for a person to look at, as PDF and as PNG at 300 dpi: both forms,
// the preview and the printer pass on "나용지" and "다용지". Written only when
// QUORVAN_INVOICE_SHOTS names a folder.
TEST(InvoicePrintLayout, Shots) {
    const QString dir = qEnvironmentVariable("QUORVAN_INVOICE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_INVOICE_SHOTS names a folder";
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        for (const auto& [pass, paper, tag] :
             {std::tuple{print::Pass::Preview, "나용지", "preview"},
              std::tuple{print::Pass::Printer, "나용지", "printer-na"},
              std::tuple{print::Pass::Printer, "다용지", "printer-da"}}) {
            print::PrintedDocument doc;
            doc.formName = kind == InvoiceKind::Tax ? "TTax_p_f" : "TTaxE_p_f";
            doc.page = invoices::invoicePageLayout({10, 10});
            doc.pages.push_back(invoices::composeInvoiceData(longTexts(kind), doc.page, pass,
                                                             QString::fromUtf8(paper), {}));
            const QString base = dir + "/" + doc.formName + "-" + tag;
            print::writePdf(doc, base + ".pdf");
            EXPECT_TRUE(print::renderPageImage(doc, 0, 300).save(base + ".png"));
        }
    }
}

}  // namespace
