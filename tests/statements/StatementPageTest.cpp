// The composed statement sheets: one sheet a page, the receiver's copy repeating the supplier's
// rows, both blocks where the paper's boxes are (swapped on the purchase side), the fonts of the
// name, and what pre-printed paper leaves out on the printer pass.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/print/PrintEngine.h"
#include "statements/StatementPage.h"
#include "support/PaintedText.h"
#include "support/PdfWords.h"

namespace {

using print::DrawOp;
using statements::StatementDocument;
using statements::StatementLayout;

constexpr double kPxMm = 25.4 / 96.0;

StatementDocument doc(int lines, double top = 0, double left = 0) {
    StatementDocument d;
    d.noMae = 1;
    d.wonMae = 1100.0 * lines;
    d.gubun = 'A';
    d.date = QStringLiteral("2024-03-05");
    for (int i = 1; i <= lines; ++i)
        d.lines.push_back(
            {"P1", QStringLiteral("품목%1").arg(i), "", "EA", 1, 1000, 1000, 100, 1100});
    d.business = {"123-45-67890", "우리상회", "김대표", "서울시 중구", "1층", "도소매", "문구"};
    d.customer = {"222-33-44444", "가나상사", "이사장", "부산시", "2층", "제조", "종이"};
    d.telLine = QStringLiteral("가나상사 Tel : 051-111-2222, ");
    d.topMm = top, d.leftMm = left, d.bottomMm = std::max(0.0, 20 - top);
    QImage stamp(8, 8, QImage::Format_RGB32);
    stamp.fill(Qt::red);
    d.stamp = stamp;
    return d;
}

print::PrintedDocument compose(const StatementLayout& l, const StatementDocument& d,
                               print::Pass pass = print::Pass::Preview) {
    return statements::composeStatement(l, d, statements::statementPageLayout(d), pass);
}

std::vector<const DrawOp*> textOps(const print::PrintedPage& p, const QString& text) {
    std::vector<const DrawOp*> out;
    for (const DrawOp& op : p.ops)
        if (op.kind == DrawOp::Kind::Text && op.text == text) out.push_back(&op);
    return out;
}

// The texts of the rows between two heights (layout pixels), in reading order.
QStringList rowTexts(const print::PrintedPage& p, double fromPx, double toPx) {
    std::vector<const DrawOp*> ops;
    for (const DrawOp& op : p.ops)
        if (op.kind == DrawOp::Kind::Text && op.rect.top() >= fromPx * kPxMm &&
            op.rect.top() < toPx * kPxMm)
            ops.push_back(&op);
    std::stable_sort(ops.begin(), ops.end(), [](const DrawOp* a, const DrawOp* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 1) return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const DrawOp* op : ops) out << op->text;
    return out;
}

TEST(StatementPage, EveryStatementPageIsOneSheet) {
    for (const StatementLayout* l : {&statements::twoCopyLayout(), &statements::oneCopyLayout()}) {
        for (int lines : {1, 15, 16, 46}) {
            for (double top : {0.0, 15.0}) {
                SCOPED_TRACE(testing::Message()
                             << l->formName.toStdString() << " " << lines << " lines, top " << top);
                const StatementDocument d = doc(lines, top, 5);
                const print::PrintedDocument out = compose(*l, d);
                const int rows = lines + l->perPage - 1;
                EXPECT_EQ(out.pageCount(), rows / l->perPage);
                EXPECT_EQ(out.formName, l->formName);
                for (const print::PrintedPage& p : out.pages) {
                    double bottom = 0, right = 0;
                    for (const DrawOp& op : p.ops) {
                        bottom = std::max(bottom, op.rect.bottom());
                        right = std::max(right, op.rect.right());
                        EXPECT_GE(op.rect.top(), top - 1e-6);
                    }
                    // The footer with the page number ends on this sheet, not on a sheet of its
                    // own: the whole form is laid out from the top margin down.
                    EXPECT_GE(bottom, top + (l->heightPx - 50) * kPxMm);
                    EXPECT_LE(bottom, top + l->heightPx * kPxMm);
                    EXPECT_LE(bottom, 297.0);
                    EXPECT_LE(right, 210.0);
                    ASSERT_FALSE(textOps(p, "/").empty());
                }
            }
        }
    }
}

TEST(StatementPage, TheReceiversCopyShowsTheRowsAndSumsOfTheSuppliersCopy) {
    const StatementDocument d = doc(16);
    const print::PrintedDocument out = compose(statements::twoCopyLayout(), d);
    ASSERT_EQ(out.pageCount(), 2);
    constexpr int F = 401;
    // The form's settings give no margin: its rows stand below the least one.
    const double m = print::kLeastMarginMm / kPxMm;
    for (const print::PrintedPage& p : out.pages) {
        const QStringList supplier = rowTexts(p, m + 161, m + F + 20);
        const QStringList receiver = rowTexts(p, m + F + 301, m + F + 560);
        EXPECT_FALSE(supplier.isEmpty());
        EXPECT_EQ(supplier, receiver);
    }
    EXPECT_TRUE(rowTexts(out.pages[1], m + 161, m + 401).startsWith("16"));
    EXPECT_EQ(textOps(out.pages[0], "15,000").size(), 2u);  // page 1's sum in both copies
    // Row 16's unit price and amount and the page's sum, in both copies.
    EXPECT_EQ(textOps(out.pages[1], "1,000").size(), 6u);
    // Red above, navy below.
    const auto titles = textOps(out.pages[0], "거 래 명 세 서");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0]->color, QColor(200, 0, 0));
    EXPECT_EQ(titles[1]->color, QColor(0, 0, 128));
    // One dotted cut line across the page between the two copies, and no other dotted line.
    std::vector<const DrawOp*> cuts;
    for (const DrawOp& op : out.pages[0].ops)
        if (op.kind == DrawOp::Kind::Line && op.dotted) cuts.push_back(&op);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_GT(cuts[0]->rect.width(), 180.0);
    EXPECT_GT(cuts[0]->rect.top(), titles[0]->rect.bottom());
    EXPECT_LT(cuts[0]->rect.top(), titles[1]->rect.top());
}

// The blocks of the first copy land in the paper's boxes: the customer in the right block on the
// sales side, in the left one on the purchase side, the business (and its stamp) moved 356 px.
TEST(StatementPage, BothBlocksSitWhereThePaperHasThemSwappedOnThePurchaseSide) {
    struct Case {
        const StatementLayout* layout;
        bool purchase;
        double bizRegX, bizRegY, cuRegX, cuNameX, cuNameY, stampX, stampY;
    };
    const Case cases[] = {
        // The name's box takes its row from half a pixel below the rule above it.
        {&statements::twoCopyLayout(), false, 82, 50, 441, 441, 69.5, 307, 58},
        {&statements::twoCopyLayout(), true, 438, 50, 82, 82, 69.5, 663, 58},
        {&statements::oneCopyLayout(), false, 82, 86, 441, 441, 105.5, 307, 100},
        {&statements::oneCopyLayout(), true, 438, 86, 82, 83, 105.5, 663, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.layout->formName.toStdString() << " purchase " << c.purchase);
        StatementDocument d = doc(1, 10, 4);
        if (c.purchase) d.side = statements::Side::Purchase, d.gubun = 'B';
        const print::PrintedPage p = compose(*c.layout, d).pages.at(0);
        auto at = [&](const QString& text) {
            const auto ops = textOps(p, text);
            return ops.empty() ? QPointF(-1, -1) : ops.front()->rect.topLeft();
        };
        auto expect = [&](QPointF got, double xPx, double yPx) {
            EXPECT_NEAR(got.x(), 4 + xPx * kPxMm, 0.1);
            EXPECT_NEAR(got.y(), 10 + yPx * kPxMm, 0.1);
        };
        expect(at("123-45-67890"), c.bizRegX, c.bizRegY);
        expect(at("222-33-44444"), c.cuRegX, c.bizRegY);
        expect(at("가나상사"), c.cuNameX, c.cuNameY);
        const DrawOp* stamp = nullptr;
        for (const DrawOp& op : p.ops)
            if (op.kind == DrawOp::Kind::Picture && !stamp) stamp = &op;
        ASSERT_NE(stamp, nullptr);
        expect(stamp->rect.topLeft(), c.stampX, c.stampY);
        // The captions never move: the left block is always captioned as the supplier's.
        expect(at("등록번호"), 27, c.bizRegY);
    }
}

// The seal is kept off the captions it lies under: its ring crossed the statement's captions
// beside it. Around each caption's letters the page shows what it shows without the seal, on
// both sides, at the layout's size and at a larger one the shop set.
TEST(StatementPage, TheSealKeepsOffTheCaptions) {
    QImage seal(120, 120, QImage::Format_RGB32);
    seal.fill(Qt::white);
    {
        QPainter p(&seal);
        p.setPen(QPen(QColor(220, 30, 30), 8));
        p.drawEllipse(QRectF(8, 8, 104, 104));
    }
    for (const StatementLayout* l : {&statements::twoCopyLayout(), &statements::oneCopyLayout()}) {
        for (const bool purchase : {false, true}) {
            for (const double mm : {0.0, 20.0}) {
                SCOPED_TRACE(testing::Message() << l->formName.toStdString() << " purchase "
                                                << purchase << " seal " << mm);
                StatementDocument d = doc(3, 10, 4);
                if (purchase) d.side = statements::Side::Purchase, d.gubun = 'B';
                d.stamp = seal;
                d.stampWidthMm = mm;
                d.stampHeightMm = mm * 0.9;
                QStringList captions;
                for (const statements::Element& e : l->elements)
                    if (e.role == statements::Role::Caption) captions << e.text;
                EXPECT_EQ(testsupport::captionsCrossedByPictures(compose(*l, d), 0, 300, captions),
                          QStringList());
            }
        }
    }
}

// The seal keeps off the supplier's own texts it lies over as it keeps off the captions: a long
// 종목 and 업태 read whole through its ring, on both sides of the statement.
TEST(StatementPage, TheSealKeepsOffTheSuppliersTexts) {
    QImage seal(120, 120, QImage::Format_RGB32);
    seal.fill(Qt::white);
    {
        QPainter p(&seal);
        p.setPen(QPen(QColor(220, 30, 30), 8));
        p.drawEllipse(QRectF(8, 8, 104, 104));
    }
    for (const StatementLayout* l : {&statements::twoCopyLayout(), &statements::oneCopyLayout()}) {
        for (const bool purchase : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << l->formName.toStdString() << " purchase " << purchase);
            StatementDocument d = doc(3, 10, 4);
            if (purchase) d.side = statements::Side::Purchase, d.gubun = 'B';
            d.business = {"123-45-67890",
                          "서해인테리어",
                          "김대표",
                          "인천시 연수구",
                          "3층",
                          "도매 및 소매업 건설업",
                          "사무용가구 인테리어자재 시공"};
            d.stamp = seal;
            d.stampWidthMm = 20;
            d.stampHeightMm = 18;
            const print::PrintedDocument printed = compose(*l, d);
            QStringList texts;
            for (const DrawOp& op : printed.pages.at(0).ops)
                if (op.kind == DrawOp::Kind::Text &&
                    (op.text.contains(u"도매") || op.text.contains(u"사무용가구")))
                    texts << op.text;
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_EQ(testsupport::captionsCrossedByPictures(printed, 0, 300, texts),
                      QStringList());
        }
    }
}

TEST(StatementPage, TwentyBytesOfNameFitTenPointBoldAndMoreGoSmall) {
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(96 / 0.0254 + 0.5));
    device.setDotsPerMeterY(int(96 / 0.0254 + 0.5));
    struct Case {
        QString name;
        bool small;
    };
    for (const Case& c :
         {Case{"가나다라마바사아자차", false}, Case{"가나다라마바사아자차A", true}}) {
        StatementDocument d = doc(1);
        d.customer.name = c.name;
        d.nameSmall = c.small;
        for (const StatementLayout* l :
             {&statements::twoCopyLayout(), &statements::oneCopyLayout()}) {
            const print::PrintedDocument out = compose(*l, d);
            const auto ops = textOps(out.pages.at(0), c.name);
            ASSERT_FALSE(ops.empty());
            const DrawOp& op = *ops.front();
            EXPECT_EQ(op.font.pointSizeF(), c.small ? 7 : 10);
            EXPECT_EQ(op.font.bold(), !c.small);
            const double mm = QFontMetricsF(op.font, &device).horizontalAdvance(op.text) * kPxMm;
            EXPECT_LE(mm, op.rect.width() - 1.6) << c.name.toStdString();
        }
    }
}

// On pre-printed paper the printer pass leaves out what the paper carries, on every page; the
// preview shows the whole form.
TEST(StatementPage, PaperKindsMaskThePrinterPassOnlyOnEveryPage) {
    struct Case {
        QString paper;
        print::Pass pass;
        bool frame, captions;
        QColor business;
    };
    const QColor black(Qt::black), white(Qt::white);
    const Case cases[] = {
        {"가용지", print::Pass::Printer, true, true, black},
        {"나용지", print::Pass::Preview, true, true, black},
        {"다용지", print::Pass::Preview, true, true, black},
        {"나용지", print::Pass::Printer, false, false, black},
        {"다용지", print::Pass::Printer, false, false, white},
        {"", print::Pass::Printer, true, true, black},
    };
    for (const StatementLayout* l : {&statements::twoCopyLayout(), &statements::oneCopyLayout()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << l->formName.toStdString() << " " << c.paper.toStdString() << " printer "
                         << (c.pass == print::Pass::Printer));
            StatementDocument d = doc(l->perPage + 1);
            d.options.paper = c.paper;
            const print::PrintedDocument out = compose(*l, d, c.pass);
            ASSERT_EQ(out.pageCount(), 2);
            for (const print::PrintedPage& p : out.pages) {
                int shapes = 0, pictures = 0;
                for (const DrawOp& op : p.ops) {
                    if (op.kind == DrawOp::Kind::Rect || op.kind == DrawOp::Kind::Line) ++shapes;
                    if (op.kind == DrawOp::Kind::Picture) ++pictures;
                }
                EXPECT_EQ(shapes > 0, c.frame);
                EXPECT_EQ(!textOps(p, "거 래 명 세 서").empty(), c.captions);
                EXPECT_EQ(!textOps(p, "인수자                    (인)").empty(), c.captions);
                const auto biz = textOps(p, "우리상회");
                ASSERT_FALSE(biz.empty());
                EXPECT_EQ(biz.front()->color, c.business);
                // The customer's data, the rows, the totals and the stamp always print.
                EXPECT_FALSE(textOps(p, "가나상사").empty());
                EXPECT_FALSE(textOps(p, "2024-03-05").empty());
                EXPECT_EQ(pictures, l->perPage == 15 ? 2 : 1);
            }
        }
    }
}

// Message lines 1 and 2 go to customers: the two-copy purchase statement leaves them out, the
// one-copy form keeps them.
TEST(StatementPage, PurchaseStatementsOfTwoCopiesLeaveTheMessagesOut) {
    for (const StatementLayout* l : {&statements::twoCopyLayout(), &statements::oneCopyLayout()}) {
        StatementDocument d = doc(1);
        d.message1 = QStringLiteral("감사합니다");
        d.side = statements::Side::Purchase;
        const bool kept = l->perPage == 45;
        EXPECT_EQ(!textOps(compose(*l, d).pages.at(0), "감사합니다").empty(), kept);
        d.side = statements::Side::Sales;
        EXPECT_FALSE(textOps(compose(*l, d).pages.at(0), "감사합니다").empty());
    }
}

// Where a text's ink lies on the page, as the engine paints it: laid out in its box less the
// engine's 0.8 mm inset, at outline metrics, and cut at its box.
QRectF inkRect(const DrawOp& op) {
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(96 / 0.0254 + 0.5));
    device.setDotsPerMeterY(int(96 / 0.0254 + 0.5));
    QFont f = op.font;
    if (f.pixelSize() > 0) f.setPointSizeF(f.pixelSize() * 0.75);
    f.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF fm(f, &device);
    const QRectF tight = fm.tightBoundingRect(op.text);
    const double advance = fm.horizontalAdvance(op.text);
    const QRectF inner = op.rect.adjusted(0.8, 0, -0.8, 0);
    double x = inner.left() / kPxMm;
    if (op.alignment & Qt::AlignRight)
        x = inner.right() / kPxMm - advance;
    else if (op.alignment & Qt::AlignHCenter)
        x = inner.center().x() / kPxMm - advance / 2;
    double top = inner.top() / kPxMm;
    if (op.alignment & Qt::AlignBottom)
        top = inner.bottom() / kPxMm - fm.height();
    else if (op.alignment & Qt::AlignVCenter)
        top = inner.center().y() / kPxMm - fm.height() / 2;
    const QRectF ink((x + tight.left()) * kPxMm, (top + fm.ascent() + tight.top()) * kPxMm,
                     tight.width() * kPxMm, tight.height() * kPxMm);
    return ink.intersected(op.rect);
}

// No printed text runs into another: the copy names beside the heading, the person in charge,
// the blocks and the rows each keep to their own place on every form.
TEST(StatementPage, NoTextRunsIntoAnother) {
    const StatementLayout* layouts[] = {&statements::twoCopyLayout(), &statements::oneCopyLayout(),
                                        &statements::selectionLayout(false),
                                        &statements::selectionLayout(true)};
    for (const StatementLayout* l : layouts) {
        SCOPED_TRACE(l->formName.toStdString());
        StatementDocument d = doc(3);
        d.daName = QStringLiteral("김담당");
        const print::PrintedPage p = compose(*l, d).pages.at(0);
        std::vector<std::pair<const DrawOp*, QRectF>> texts;
        for (const DrawOp& op : p.ops)
            if (op.kind == DrawOp::Kind::Text && !op.text.trimmed().isEmpty())
                texts.emplace_back(&op, inkRect(op));
        ASSERT_GT(texts.size(), 40u);
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i].second.intersected(texts[j].second);
                EXPECT_TRUE(both.isEmpty()) << texts[i].first->text.toStdString() << " and "
                                            << texts[j].first->text.toStdString() << " overlap by "
                                            << both.width() << " x " << both.height() << " mm";
            }
    }
}

// What a printed text says, its lines and spaces aside.
QString spoken(const QString& s) {
    return QString(s).remove(u'\n').remove(u' ');
}

// A 규격 of 30 bytes in a row, an item of 40 bytes in another, a customer's name of 40 bytes and
// a representative's of 30 print whole on every statement form, never under 6 points: a row
// narrows to the readable size on its line, a name takes the two lines of its block's row. The
// 20-syllable name printed at 5.25 points and still lost its last syllable, the 규격 was cut
// after "600x400x250mm 뚜껑" and ended in half a glyph.
TEST(StatementPage, LongGukukAndNamesPrintWholeAtTheReadableSize) {
    const QString gukuk = QStringLiteral("600x400x250mm 뚜껑포함 재활용");
    const QString item = QStringLiteral("국내산유기농건고추태양초고춧가루매운맛용");
    const QString name = QStringLiteral("가나다라마바사아자차카타파하거너더러머버");
    const QString daepyo = QStringLiteral("김가나다라마바사아자차카타파하");
    const StatementLayout* layouts[] = {&statements::twoCopyLayout(), &statements::oneCopyLayout(),
                                        &statements::selectionLayout(false),
                                        &statements::selectionLayout(true)};
    for (const StatementLayout* l : layouts) {
        SCOPED_TRACE(l->formName.toStdString());
        for (statements::Side side : {statements::Side::Sales, statements::Side::Purchase}) {
            SCOPED_TRACE(side == statements::Side::Sales ? "sales" : "purchase");
            StatementDocument d = doc(2);
            d.side = side;
            d.lines[0].pummyung = QStringLiteral("국산뚜껑밀폐보관상자");
            d.lines[0].gukuk = gukuk;
            d.lines[0].monthDay = QStringLiteral("12/14");
            d.lines[1].pummyung = item;
            d.lines[1].danwi = QStringLiteral("kg");
            d.customer.name = statements::rules::printedName(name, &d.nameSmall);
            d.customer.daepyo = daepyo;
            const print::PrintedDocument out = compose(*l, d);
            // The rows name the product's code first.
            const QStringList wanted = {
                QStringLiteral("P1 국산뚜껑밀폐보관상자 - ") + gukuk + QStringLiteral(" - EA"),
                QStringLiteral("P1 ") + item + QStringLiteral(" - kg"), name, daepyo};
            for (const QString& text : wanted) {
                SCOPED_TRACE(text.toStdString());
                int printed = 0;
                for (const DrawOp& op : out.pages.at(0).ops) {
                    if (op.kind != DrawOp::Kind::Text || spoken(op.text) != spoken(text)) continue;
                    ++printed;
                    EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
                }
                EXPECT_EQ(printed, l->perPage == 15 ? 2 : 1);  // on each copy
            }
            EXPECT_EQ(testsupport::textsOutsideCells(out), QStringList());
        }
    }
}

// A row's 품명 - 규격 - 단위 fitted to its column at a printer's resolution keeps its last glyph
// inside the column's rule however the page is painted: the preview at 150 dpi drew its 6-point
// text at 6.5 points (13 whole pixels for 12.5) and cut the last glyph of each long row at the
// border of 수량, where the paper at 600 dpi held it whole.
TEST(StatementPage, AFittedRowKeepsItsLastGlyphAtEveryResolution) {
    StatementDocument d = doc(4);
    d.lines[0].pummyung = QStringLiteral("국내산유기농건고추태양초고춧가루매운맛용");
    d.lines[0].gukuk = QStringLiteral("600x400x250mm 뚜껑포함");
    d.lines[1].pummyung = QStringLiteral("샴푸 리필 대용량 (라벤더향) 1000ml");
    d.lines[1].gukuk = QStringLiteral("600x400x250mm 뚜껑포함");
    d.lines[2].pummyung =
        QStringLiteral("가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허");
    d.lines[3].pummyung = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    for (const StatementLayout* l : {&statements::twoCopyLayout(), &statements::oneCopyLayout(),
                                     &statements::selectionLayout(true)}) {
        SCOPED_TRACE(l->formName.toStdString());
        const print::PrintedDocument out = compose(*l, d);
        for (const int dpi : {150, 300, 600}) {
            SCOPED_TRACE(dpi);
            EXPECT_EQ(testsupport::textsClippedAtCells(out, dpi), QStringList());
        }
    }
}

// The texts of a page whose ink, painted at `dpi`, reaches into the padding renderPage leaves
// free at either side of a cell: a text drawn wider than the room it was fitted to, cut at the
// cell's rule or not, with how many columns of pixels it reaches in.
QStringList textsInPadding(const print::PrintedDocument& doc, int dpi) {
    QStringList out;
    const QImage img = print::renderPageImage(doc, 0, dpi);
    const double k = dpi / 25.4;
    for (const DrawOp& op : doc.pages.at(0).ops) {
        const int top = int(std::ceil(op.rect.top() * k));
        const int bottom = int(std::floor(op.rect.bottom() * k));
        const int left = int(std::ceil(op.rect.left() * k));
        const int right = int(std::floor(op.rect.right() * k)) - 1;
        const int pad = int(std::floor(print::kTextPaddingMm * k)) - 1;
        int reached = 0;
        for (int i = 0; i < pad; ++i)
            for (int y = top; y < bottom && reached < pad - i; ++y)
                for (int x : {left + i, right - i})
                    if (qGray(img.pixel(x, y)) < 160) reached = std::max(reached, pad - i);
        if (reached > 0) out << QStringLiteral("%1: %2 px").arg(op.text).arg(reached);
    }
    return out;
}

// The longest row a line makes, its 품명 of 40 bytes and its 규격 of 30 (codes and dimensions
// among Hangul or alone), printed at the readable size: no glyph is cut at its cell's rule at
// any resolution, its ink keeps off the padding it was fitted inside, nothing of it is left out
// and nothing is painted under 6 points.
TEST(StatementPage, TheLongestRowStaysInsideItsCellAtTheReadableSize) {
    const struct {
        const char* pummyung;
        const char* gukuk;
    } lines[] = {
        {"인천서해목재사무용가구책상세트특대형본품", "W1800*D800*H720 M12x1.25 SUS30"},
        {"사무용 책상 세트 특대형 오크 무늬목 본품", "현장 사무소 납품용 특수 규격품"},
        {"인테리어 바닥재 강마루 오크 헤링본 시공분", "1219×2438×12T 방수 합판 E0등급"},
        {"강화유리 파티션 (투명) 현장설치 포함 특가", "Φ25.4x2.0t STKM13A 인발 강관"},
        {"사무용책상세트특대형오크무늬목본품납품용", "현장사무소납품용특수규격품입니"},
        {"가나다라마바사아자차카타파하거너더러머버", "가나다라마바사아자차카타파하거"},
        {"OFFICE DESK W1800 OAK VENEER EXTRA WIDE1", "W1800*D800*H720*SUS304*M12x1.2"},
    };
    StatementDocument d = doc(int(std::size(lines)));
    for (size_t i = 0; i < std::size(lines); ++i) {
        d.lines[i].pummyung = QString::fromUtf8(lines[i].pummyung);
        d.lines[i].gukuk = QString::fromUtf8(lines[i].gukuk);
        d.lines[i].danwi = i % 2 ? QStringLiteral("㎡") : QStringLiteral("EA");
    }
    for (const StatementLayout* l : {&statements::twoCopyLayout(), &statements::oneCopyLayout(),
                                     &statements::selectionLayout(false)}) {
        SCOPED_TRACE(l->formName.toStdString());
        const print::PrintedDocument out = compose(*l, d);
        if (const QString dir = qEnvironmentVariable("QUORVAN_STATEMENT_SHOTS"); !dir.isEmpty())
            EXPECT_TRUE(print::renderPageImage(out, 0, 150)
                            .save(dir + "/" + l->formName + "-longest-rows-150.png"));
        // The rows alone: the ink at a row's rule is its own.
        print::PrintedDocument rows;
        rows.page = out.page;
        rows.pages.emplace_back();
        for (const DrawOp& op : out.pages.at(0).ops)
            if (op.kind == DrawOp::Kind::Text && op.text.startsWith(u"P1 "))
                rows.pages[0].ops.push_back(op);
        ASSERT_EQ(rows.pages[0].ops.size(), std::size(lines) * (l->perPage == 15 ? 2 : 1));
        for (const DrawOp& op : rows.pages[0].ops)
            EXPECT_FALSE(op.text.contains(print::kGoesOnMark)) << op.text.toStdString();
        EXPECT_EQ(testsupport::textsOutsideCells(rows), QStringList());
        for (const int dpi : {150, 200, 300, 600}) {
            SCOPED_TRACE(dpi);
            EXPECT_EQ(testsupport::textsClippedAtCells(rows, dpi), QStringList());
            EXPECT_EQ(textsInPadding(rows, dpi), QStringList());
            // The ink as the device is handed it, without the cell's clip: a glyph the clip cuts
            // leaves no ink at the rule where it falls between two strokes.
            EXPECT_EQ(testsupport::textsInkedOutsideCells(rows.pages[0], dpi), QStringList());
            for (const testsupport::PaintedText& t : testsupport::paintedTexts(rows.pages[0], dpi))
                EXPECT_GE(t.points, 6 - 1e-9) << t.text.toStdString() << " " << t.pixelSize;
        }
    }
}

}  // namespace
