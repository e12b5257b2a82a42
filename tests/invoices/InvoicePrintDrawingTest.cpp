// The statutory form drawn on plain paper: the ruling and the fixed texts of both copies, the cut
// line, the circles, the data cells standing inside the boxes the ruling makes, and what the
// paper type leaves out on the pass that goes to the printer.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <tuple>

#include "invoices/InvoicePrintDrawing.h"

namespace {

using invoices::InvoiceKind;
using invoices::InvoicePrintModel;
using print::DrawOp;

// Tests the printed invoice at two levels: the fixed geometry from invoiceFormDrawing and
// invoiceCellGeometry, in the drawing's own millimetres, and the DrawOps the compose functions put
// on a page, which the page margins have moved. sample() gives the page-level tests one filled
// model, and crossingRule() lets the geometry tests ask whether a rule cuts a box. The upper copy
// is number 2 and the lower is number 1; where a cell or op carries no number, its height against
// the cut line at 137.3 mm decides. Texts are measured against a tiny 1200 dpi image instead of
// the screen.
const char* nameOf(InvoiceKind kind) {
    return kind == InvoiceKind::Tax ? "tax" : "exempt";
}

// The kind decides whether any VAT is filled in. `yc` goes into the draft unchanged and picks the
// rings: "y" by default, which gives one ring in each copy.
InvoicePrintModel sample(InvoiceKind kind, const QString& yc = QStringLiteral("y")) {
    invoices::PrintSupplier s{"214-86-12345", "쿼반상사", "김대표",  "서울시 강남구 테헤란로 1",
                              "3층",          "도소매",   "사무용품"};
    invoices::InvoiceDraft d;
    d.kind = kind;
    d.date = "2024-03-15";
    d.bun1 = "2403";
    d.bun2 = "0012";
    d.yc = yc;
    d.saup = "123-45-67890";
    d.name = "가나상사(주)";
    d.captain = "홍길동";
    d.add1 = "부산시 해운대구 센텀로 9";
    d.uptae = "제조";
    d.jongmok = "문구";
    d.bigo = "3월분";
    // The totals are typed in and must agree with the lines below: two lines of 10 x 61700 =
    // 617000 make 1234000, and two VAT amounts of 61700 make 123400. The sum is then 1357400 on
    // the tax form and 1234000 on the exempt one.
    d.supply = 1234000;
    d.vat = kind == InvoiceKind::Tax ? 123400 : 0;
    d.money = d.supply + d.vat;
    for (int n = 0; n < 2; ++n) {
        invoices::InvoiceLineDraft l;
        l.wol = "03";
        l.il = "15";
        l.product = n == 0 ? "볼펜" : "공책";
        l.gukuk = "EA";
        l.su = money::Decimal3::fromDouble(10);
        l.dan = money::Decimal3::fromDouble(61700);
        l.supply = money::Won(617000);
        l.vat = money::Won(kind == InvoiceKind::Tax ? 61700 : 0);
        d.lines << l;
    }
    return InvoicePrintModel::fromStored(d, {}, s);
}

// Each comparison adds 1 or 0, so a page with no op of the kind gives 0.
int count(const print::PrintedPage& p, DrawOp::Kind kind) {
    int n = 0;
    for (const DrawOp& op : p.ops) n += op.kind == kind;
    return n;
}

// The first rule of a copy that runs through the inside of a box, or nullptr.
const invoices::FormRule* crossingRule(const invoices::InvoiceFormDrawing& d, const QRectF& box,
                                       int copy) {
    // A rule with equal y values is taken as horizontal and every other one as vertical, so this
    // works only for axis-parallel rules, which the first test below checks. The comparisons are
    // strict: for a box from y 10 to 20, a rule at y 10 merely borders it, while one at y 10.1
    // that overlaps it in x runs through it.
    for (const invoices::FormRule& r : d.rules) {
        if (r.copy != copy) continue;
        const QLineF l = r.mm;
        const bool runs =
            l.y1() == l.y2()
                ? (l.y1() > box.top() && l.y1() < box.bottom() &&
                   std::max(l.x1(), l.x2()) > box.left() && std::min(l.x1(), l.x2()) < box.right())
                : (l.x1() > box.left() && l.x1() < box.right() &&
                   std::max(l.y1(), l.y2()) > box.top() && std::min(l.y1(), l.y2()) < box.bottom());
        // The pointer leads into d.rules, so it is good only as long as the drawing itself lives.
        if (runs) return &r;
    }
    return nullptr;
}

// The rules and texts of one copy, in the order they are drawn.
template <class T>
QList<T> ofCopy(const QList<T>& all, int copy) {
    // Filtering keeps the order, which lets the first test pair rule i of one copy with rule i of
    // the other. T can be any type with a `copy` member.
    QList<T> out;
    for (const T& e : all)
        if (e.copy == copy) out << e;
    return out;
}

TEST(InvoicePrintDrawing, EachCopyHasItsRulingAndFixedTextsAndTheLowerOneIsTheUpperMovedDown) {
    const struct {
        InvoiceKind kind;
        // Counts for one copy; the whole drawing holds twice as many.
        int rules, texts;
        QString title;
        bool vatCaptions;
    } cases[] = {{InvoiceKind::Tax, 95, 80, "세금계산서", true},
                 {InvoiceKind::Exempt, 85, 69, "계산서", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        const invoices::InvoiceFormDrawing& d = invoices::invoiceFormDrawing(c.kind);
        const auto upperRules = ofCopy(d.rules, 2), lowerRules = ofCopy(d.rules, 1);
        const auto upperTexts = ofCopy(d.texts, 2), lowerTexts = ofCopy(d.texts, 1);
        // The sizes are asserted, not just expected, because the loops below index both copies up
        // to these counts.
        ASSERT_EQ(upperRules.size(), c.rules);
        ASSERT_EQ(lowerRules.size(), c.rules);
        ASSERT_EQ(upperTexts.size(), c.texts);
        ASSERT_EQ(lowerTexts.size(), c.texts);
        // Together with the four counts above, this shows that nothing carries a copy number other
        // than 1 or 2: on the tax form 2 x (95 + 80) = 350 in all.
        EXPECT_EQ(d.rules.size() + d.texts.size(), 2 * (c.rules + c.texts));

        for (int i = 0; i < c.rules; ++i) {
            const QLineF a = upperRules[i].mm, b = lowerRules[i].mm;
            // Exact equality is meant here: crossingRule() compares the same coordinates exactly,
            // and a rule slanted by a rounding error would be judged as vertical.
            EXPECT_TRUE(a.x1() == a.x2() || a.y1() == a.y2()) << i;
            EXPECT_GT(a.length(), 0) << i;
            for (const QPointF& p : {a.p1(), a.p2()}) {
                EXPECT_TRUE(p.x() >= 9.8 - 1e-9 && p.x() <= 161.1 + 1e-9) << i;
                EXPECT_TRUE(p.y() >= 10.1 - 1e-9 && p.y() <= 121.0 + 1e-9) << i;
            }
            for (const QPointF& p : {b.p1(), b.p2()})
                EXPECT_TRUE(p.y() >= 153.7 - 1e-9 && p.y() <= 264.9 + 1e-9) << i;
            EXPECT_NEAR(b.x1(), a.x1(), 1e-9);
            EXPECT_NEAR(b.x2(), a.x2(), 1e-9);
            // The distance between the copies is a range because it is not the same for every
            // element: the top of the frame moves from 10.1 to 153.7, which is 143.6 mm, and its
            // bottom from 121.0 to 264.9, which is 143.9 mm.
            EXPECT_GE(b.y1() - a.y1(), 143.4);
            EXPECT_LE(b.y1() - a.y1(), 144.5);
        }
        for (int i = 0; i < c.texts; ++i) {
            const invoices::FormText &a = upperTexts[i], &b = lowerTexts[i];
            // The upper copy's heading is the one text allowed to differ from its twin; what the
            // lower copy says instead is checked further down.
            if (a.text != QStringLiteral("(공급자 보관용)")) EXPECT_EQ(a.text, b.text);
            EXPECT_NEAR(b.box.x(), a.box.x(), 1e-9) << a.text.toStdString();
            EXPECT_GE(b.box.y() - a.box.y(), 143.4) << a.text.toStdString();
            EXPECT_LE(b.box.y() - a.box.y(), 144.5) << a.text.toStdString();
            // 170.1 x 137.3 mm is the area above the cut line, so no fixed text of the upper copy
            // may reach over it.
            EXPECT_TRUE(QRectF(0, 0, 170.1, 137.3).contains(a.box)) << a.text.toStdString();
        }
        QStringList upper;
        for (const auto& t : upperTexts) upper << t.text;
        for (const char* t :
             {"(별지 제11호 서식)", "(공급자 보관용)", "책 번 호", "일련번호", "등록번호",
              "(법인명)", "공란수", "공  급  가  액", "비    고", "품      목", "외상미수금",
              "이 금액을", "영수", "청구", "함.", "22226-28132 일 96.2.27개정"})
            EXPECT_TRUE(upper.contains(QString::fromUtf8(t))) << t;
        EXPECT_TRUE(upper.contains(c.title));
        // These two captions differ only in the number of spaces between the letters, four here
        // and two in the next check. The spaces are part of the text, so each must match exactly.
        EXPECT_EQ(upper.contains(QStringLiteral("세    액")), c.vatCaptions);
        EXPECT_EQ(upper.contains(QStringLiteral("세  액")), c.vatCaptions);
        EXPECT_EQ(upper.count(QStringLiteral("십")),
                  c.vatCaptions ? 5 : 3);  // 십억, 십만, 십; 십만, 십
        // The exempt form lacks the second group of digit captions, which accounts for two 십 and
        // one 억: 5 and 2 on the tax form become 3 and 1.
        EXPECT_EQ(upper.count(QStringLiteral("억")), c.vatCaptions ? 2 : 1);
        QStringList lower;
        for (const auto& t : lowerTexts) lower << t.text;
        EXPECT_TRUE(lower.contains(QStringLiteral("(공급받는자 보관용)")));
        EXPECT_TRUE(lower.contains(QStringLiteral("공\n급\n받\n는\n자")));
        EXPECT_EQ(d.cutLine, QLineF(0, 137.3, 170.1, 137.3));
    }
}

// A data cell stands in a box of the ruling: no rule runs through it, and it lies within its
// copy's frame. So do the fixed texts inside the frame.
TEST(InvoicePrintDrawing, NoRuleRunsThroughADataCellOrAFixedText) {
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        SCOPED_TRACE(nameOf(kind));
        const invoices::InvoiceFormDrawing& d = invoices::invoiceFormDrawing(kind);
        auto crossed = [&](const QRectF& box, int copy) {
            // The box is shrunk by 0.05 mm a side first, so a rule lying on its edge, or up to
            // that far inside it, does not count as running through.
            return crossingRule(d, box.adjusted(0.05, 0.05, -0.05, -0.05), copy) != nullptr;
        };
        // Indexed by copy number, so entry 0 is only a filler. The lower frame spans y 153.7 to
        // 264.9 and the upper one 10.1 to 121.0.
        const QRectF frame[] = {
            {}, QRectF(9.8, 153.7, 150.5, 111.2), QRectF(9.8, 10.1, 150.5, 110.9)};
        // begin() and end() come from two separate calls, so the loop relies on
        // invoiceCellGeometry returning a reference to the same container each time for a kind.
        for (auto it = invoices::invoiceCellGeometry(kind).begin();
             it != invoices::invoiceCellGeometry(kind).end(); ++it) {
            const int copy = it.value().box.y() < 137.3 ? 2 : 1;
            EXPECT_FALSE(crossed(it.value().box, copy)) << it.key().toStdString();
            // The full box is tested here, not the shrunk one; QRectF::contains accepts a box that
            // shares an edge with the frame.
            EXPECT_TRUE(frame[copy].contains(it.value().box)) << it.key().toStdString();
        }
        for (const invoices::FormText& t : d.texts)
            EXPECT_FALSE(crossed(t.box, t.copy)) << t.text.toStdString();
    }
}

// "- 이하여백 -" stands in the empty line below the last item, wherever the model puts it: the
// text as drawn, measured in its font, crosses no rule of its copy, neither a column's nor a
// line's.
TEST(InvoicePrintDrawing, TheBelowEmptyMarkCrossesNoRule) {
    // The image is never drawn on. It only gives QFontMetricsF a resolution: 47244 dots per metre
    // is 1200 dpi.
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(47244);
    device.setDotsPerMeterY(47244);
    using BE = InvoicePrintModel::BelowEmpty;
    // The places that draw a mark. BelowEmpty::Hidden is left out, since there would be nothing to
    // measure.
    const std::pair<BE, const char*> places[] = {{BE::AfterLine1, "after line 1"},
                                                 {BE::AfterLine2, "after line 2"},
                                                 {BE::AfterLine3, "after line 3"},
                                                 {BE::Designed, "designed"}};
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        const invoices::InvoiceFormDrawing& d = invoices::invoiceFormDrawing(kind);
        for (const auto& [place, placeName] : places) {
            SCOPED_TRACE(std::string(nameOf(kind)) + ", " + placeName);
            InvoicePrintModel model = sample(kind);
            // Overrides the place fromStored chose for the sample's two lines, so that every place
            // is tried with the same data.
            model.belowEmpty = place;
            const QPageLayout page = invoices::invoicePageLayout({0, 0});
            const print::PrintedPage p =
                invoices::composeInvoiceData(model, page, print::Pass::Preview, {}, {});
            // The rules are in the drawing's millimetres, the page's ops beyond its margins.
            const QMarginsF m = page.margins(QPageLayout::Millimeter);
            int marks = 0;
            for (const DrawOp& op : p.ops) {
                if (op.kind != DrawOp::Kind::Text || op.text != u"- 이하여백 -") continue;
                ++marks;
                QFont f = op.font;
                // Without hinting the advances are not fitted to the pixel grid, so the width
                // measured at 1200 dpi holds for other resolutions too.
                f.setHintingPreference(QFont::PreferNoHinting);
                const QFontMetricsF fm(f, &device);
                // Millimetres per pixel at 1200 dpi: an advance of 600 pixels is 12.7 mm.
                const double mm = 25.4 / 1200.0;
                // Left-aligned inside the painter's padding, centred from top to bottom.
                const double left = op.rect.left() - m.left() + print::kTextPaddingMm;
                const double width = fm.horizontalAdvance(op.text) * mm;
                const double height = fm.height() * mm;
                const QRectF ink(left, op.rect.center().y() - m.top() - height / 2, width, height);
                // The margins are already taken off `ink`, so it can be compared with the cut line
                // and the rules in the drawing's own millimetres.
                const int copy = ink.top() < 137.3 ? 2 : 1;
                if (const invoices::FormRule* r = crossingRule(d, ink, copy))
                    ADD_FAILURE() << "copy " << copy << ": the mark from " << ink.left() << " to "
                                  << ink.right() << " mm crosses the rule " << r->mm.x1() << ","
                                  << r->mm.y1() << " - " << r->mm.x2() << "," << r->mm.y2();
            }
            // One mark in each copy. Without this check the test would pass if no mark were drawn
            // at all.
            EXPECT_EQ(marks, 2);
        }
    }
}

// Runs over the whole composed page, so the sample's data texts are measured along with the fixed
// ones.
TEST(InvoicePrintDrawing, EveryFixedTextFitsItsCell) {
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(47244);
    device.setDotsPerMeterY(47244);
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        SCOPED_TRACE(nameOf(kind));
        const print::PrintedPage p = invoices::composeInvoicePage(
            sample(kind), invoices::invoicePageLayout({0, 0}), print::Pass::Preview, {}, {});
        for (const DrawOp& op : p.ops) {
            if (op.kind != DrawOp::Kind::Text) continue;
            QFont f = op.font;
            f.setHintingPreference(QFont::PreferNoHinting);
            const QFontMetricsF fm(f, &device);
            // 0.8 mm a side is kept for padding, so a text in a rectangle 10 mm wide has 8.4 mm to
            // fit into.
            const QRectF inner = op.rect.adjusted(0.8, 0, -0.8, 0);
            for (const QString& line : op.text.split(QLatin1Char('\n')))
                EXPECT_LE(fm.horizontalAdvance(line) * 25.4 / 1200.0, inner.width() + 1e-6)
                    << op.text.toStdString();
            // A caption set downwards has one character to a line: "공\n급\n받\n는\n자" has four breaks
            // and so five lines. Only the ascent of each line is counted, so descents and line
            // gaps do not enter into the height.
            const int lines = int(op.text.count(QLatin1Char('\n'))) + 1;
            EXPECT_LE(lines * fm.ascent() * 25.4 / 1200.0, op.rect.height() + 1e-6)
                << op.text.toStdString();
        }
    }
}

TEST(InvoicePrintDrawing, ThePaperTypeLeavesOutWhatThePaperBearsOnThePrinterPassOnly) {
    const struct {
        print::Pass pass;
        const char* paper;
        bool drawing;
        // On "다용지" the supplier's data turns white at the printer but remains among the page's
        // ops, so findText still finds it. A paper name with no rule of its own, "아무용지", prints
        // the full drawing in black.
        QColor supplier;
    } cases[] = {
        {print::Pass::Preview, "나용지", true, Qt::black},
        {print::Pass::Preview, "다용지", true, Qt::black},
        {print::Pass::Printer, "가용지", true, Qt::black},
        {print::Pass::Printer, "나용지", false, Qt::black},
        {print::Pass::Printer, "다용지", false, Qt::white},
        {print::Pass::Printer, "아무용지", true, Qt::black},
    };
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        const int rules = kind == InvoiceKind::Tax ? 95 : 85;
        const QString title = kind == InvoiceKind::Tax ? "세금계산서" : "계산서";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(kind)) + " " + c.paper +
                         (c.pass == print::Pass::Printer ? " printer" : " preview"));
            // The two margins differ so that a swap would show: the first is the top and the
            // second the left, which puts the cut line at 147.3 mm down and 12 mm across.
            const print::PrintedDocument doc = invoices::composeInvoiceDocument(
                sample(kind), invoices::invoicePageLayout({10, 12}), c.pass,
                QString::fromUtf8(c.paper), {});
            EXPECT_EQ(doc.formName, kind == InvoiceKind::Tax ? "TTax_p_f" : "TTaxE_p_f");
            ASSERT_EQ(doc.pageCount(), 1);
            const print::PrintedPage& p = doc.pages[0];
            // The ruling of both copies plus the cut line: 2 x 95 + 1 = 191 lines on the tax form
            // and 171 on the exempt one.
            EXPECT_EQ(count(p, DrawOp::Kind::Line), c.drawing ? 2 * rules + 1 : 0);
            EXPECT_EQ(p.findText(title) != nullptr, c.drawing);
            EXPECT_EQ(p.findText(QStringLiteral("(공급받는자 보관용)")) != nullptr, c.drawing);
            // The data, the circle around 영수 and the recipient print on every paper.
            EXPECT_EQ(count(p, DrawOp::Kind::Ellipse), 2);
            // Asserted because findText returns null for a text that is not there, and the result
            // for the supplier's captain is dereferenced just below.
            ASSERT_NE(p.findText(QStringLiteral("가나상사(주)")), nullptr);
            ASSERT_NE(p.findText(QStringLiteral("김대표")), nullptr);
            EXPECT_EQ(p.findText(QStringLiteral("김대표"))->color, c.supplier);
            if (c.drawing) {
                // The cut line is black and dotted, moved by the margins like all else.
                const DrawOp* cut = nullptr;
                // Being dotted is what tells the cut line from the ruling here.
                for (const DrawOp& op : p.ops)
                    if (op.kind == DrawOp::Kind::Line && op.dotted) cut = &op;
                ASSERT_NE(cut, nullptr);
                EXPECT_EQ(cut->color, QColor(Qt::black));
                EXPECT_NEAR(cut->rect.top(), 137.3 + 10, 1e-9);
                EXPECT_NEAR(cut->rect.left(), 12, 1e-9);
                const DrawOp* head = p.findText(QStringLiteral("(공급자 보관용)"));
                ASSERT_NE(head, nullptr);
                EXPECT_EQ(head->color, invoices::copyColour(2));
                EXPECT_EQ(p.findText(QStringLiteral("(공급받는자 보관용)"))->color,
                          invoices::copyColour(1));
            }
        }
    }
}

// With "y" only the upper ring of the pair is drawn, with "c" only the one 4.5 mm below it, and
// with neither set both are. The lower copy repeats them 143.9 mm further down: 110.9 becomes
// 254.8 and 115.4 becomes 259.3.
TEST(InvoicePrintDrawing, TheCirclesRingReceiptOrClaimInBothCopies) {
    const struct {
        const char* yc;
        QList<double> tops;  // of the rings drawn
    } cases[] = {
        {"y", {110.9, 254.8}},
        {"c", {115.4, 259.3}},
        {"", {110.9, 115.4, 254.8, 259.3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yc);
        // Settings of no margin keep the least one; the form's places count from it.
        const QPageLayout page = invoices::invoicePageLayout({0, 0});
        const double margin = page.margins(QPageLayout::Millimeter).top();
        EXPECT_EQ(margin, print::kLeastMarginMm);
        // The printer pass on "나용지" leaves the form's drawing out, so the rings found here come
        // with the data and not with the ruling.
        const print::PrintedPage p =
            invoices::composeInvoicePage(sample(InvoiceKind::Tax, QString::fromLatin1(c.yc)), page,
                                         print::Pass::Printer, "나용지", {});
        QList<double> tops;
        for (const DrawOp& op : p.ops)
            if (op.kind == DrawOp::Kind::Ellipse) {
                tops << op.rect.top() - margin;
                EXPECT_EQ(op.rect.size(), QSizeF(9.3, 4.2));
                EXPECT_EQ(op.color, QColor(Qt::black));
            }
        // The ops need not come in order of height, so the tops are sorted to match the ascending
        // lists in the table.
        std::sort(tops.begin(), tops.end());
        ASSERT_EQ(tops.size(), c.tops.size());
        for (int i = 0; i < tops.size(); ++i) EXPECT_NEAR(tops[i], c.tops[i], 1e-9);
    }
}

// The whole page, for a person to look at: both forms, the preview pass and the printer pass on
// "나용지" and "다용지", as PDF and as PNG at 300 dpi. Written only when QUORVAN_INVOICE_SHOTS
// names a folder.
TEST(InvoicePrintDrawing, Shots) {
    // An unset variable and an empty one both read as an empty string, and both skip the test.
    const QString dir = qEnvironmentVariable("QUORVAN_INVOICE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_INVOICE_SHOTS names a folder";
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        for (const auto& [pass, paper, tag] :
             {std::tuple{print::Pass::Preview, "나용지", "page-preview"},
              std::tuple{print::Pass::Printer, "나용지", "page-printer-na"},
              std::tuple{print::Pass::Printer, "다용지", "page-printer-da"}}) {
            const print::PrintedDocument doc = invoices::composeInvoiceDocument(
                sample(kind), invoices::invoicePageLayout({10, 15}), pass, QString::fromUtf8(paper),
                {});
            // Form name and tag together give each of the six pages its own file, such as
            // TTax_p_f-page-preview. The "page-" in the tags keeps them apart from the pictures
            // the layout tests write to the same folder.
            const QString base = dir + "/" + doc.formName + "-" + tag;
            print::writePdf(doc, base + ".pdf");
            // QImage::save creates no folders and returns false when it cannot write, so a folder
            // that does not exist fails the test here.
            EXPECT_TRUE(print::renderPageImage(doc, 0, 300).save(base + ".png"));
        }
    }
}

}  // namespace
