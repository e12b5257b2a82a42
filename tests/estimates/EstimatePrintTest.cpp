// The printed estimate as the engine lays it out: what each page draws, read from the recorded
// pages. Pictures of a 40-line estimate with its stamp are written when QUORVAN_ESTIMATE_SHOTS
// names a folder.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "estimates/EstimatePrint.h"
#include "estimates/KoreanAmount.h"
#include "support/PdfWords.h"

namespace {

using estimates::DocKind;
using estimates::EstimateDraft;
using estimates::EstimateLine;
using estimates::estimatePage;
using estimates::estimatePrint;
using estimates::estimatePrintModel;
using estimates::EstimatePrintSettings;

// Draws a red ring on white and returns it as JPEG bytes, the form in which the settings hold a
// stamp, so no picture file is needed.
QByteArray stampJpeg() {
    QImage img(120, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(QColor(200, 30, 30), 8));
    p.drawEllipse(10, 10, 100, 100);
    // The painter has to finish with the image before the image is saved.
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    return bytes;
}

// Complete settings with the stamp switched on. Tests that need the same page call this again or
// keep one copy, and pass equal settings to both estimatePage and estimatePrintModel.
EstimatePrintSettings settings() {
    EstimatePrintSettings s;
    s.saup = QStringLiteral("123-45-67890");
    s.name = QStringLiteral("쿼반상사");
    s.daepyo = QStringLiteral("홍길동");
    s.add1 = QStringLiteral("서울특별시 중구 세종대로 1");
    s.tel = QStringLiteral("02-123-4567");
    s.fax = QStringLiteral("02-123-4568");
    // A top margin of 10 gives 18 rows on the first page and 32 on later ones; the page counts
    // expected below depend on it.
    s.top = s.left = QStringLiteral("10");
    s.sosuSu = s.sosuDan = QStringLiteral("0");
    s.stampUse = QStringLiteral("사용함");
    s.stamp = stampJpeg();
    s.stampWidth = s.stampHeight = QStringLiteral("15");
    return s;
}

// Fills the header for both kinds alike, including the document word and the payment terms, which
// the order test relies on to show that an order leaves them out.
EstimateDraft printDraft(int lines, DocKind kind = DocKind::Estimate) {
    EstimateDraft d;
    d.kind = kind;
    estimates::EstimateHeader& h = d.header;
    h.kbGubun = QStringLiteral("납품및청구서");
    h.date = QStringLiteral("2024-05-02");
    h.susin = QStringLiteral("가나상사");
    h.reference = QStringLiteral("구매팀");
    h.condition = QStringLiteral("현금");
    h.enddate = QStringLiteral("30일");
    h.msg = {QStringLiteral("납기 엄수"), QStringLiteral("부가세 별도 품목 포함"), QString(),
             QString()};
    h.damdang = QStringLiteral("김담당");
    h.handphon = QStringLiteral("010-1111-2222");
    for (int i = 0; i < lines; ++i) {
        EstimateLine l;
        l.pummyung = QStringLiteral("품목%1").arg(i + 1);
        l.gukuk = QStringLiteral("A4");
        l.su = money::Decimal3::fromDouble(i + 1);
        l.dan = money::Decimal3::fromDouble(1000);
        l.vatKind = i % 3 == 0 ? QStringLiteral("O") : QStringLiteral("I");
        l.message = i == 0 ? QStringLiteral("샘플") : QString();
        l.computeAmounts();
        d.lines.push_back(l);
    }
    return d;
}

TEST(EstimatePrintTest, PagesDrawTitleOnceAndTableHeaderAndFooterOnEveryPage) {
    const EstimatePrintSettings s = settings();
    struct Case {
        int lines, pages;
    };
    // The counts sit at the page edges: 18 lines fill page one, 19 need a second page, and 51 is
    // 18 + 32 + 1, one more than two pages hold. No lines still print one page.
    for (const Case c : {Case{0, 1}, Case{18, 1}, Case{19, 2}, Case{40, 2}, Case{51, 3}}) {
        SCOPED_TRACE(c.lines);
        const EstimateDraft d = printDraft(c.lines);
        const auto doc = estimatePrint(estimatePrintModel(d, s, estimatePage(s)));
        ASSERT_EQ(doc.pageCount(), c.pages);
        EXPECT_EQ(doc.formName, "TEstimate_p_f");
        int number = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const print::PrintedPage& page = doc.pages[p];
            const QStringList texts = page.texts();
            // Comparing with p == 0 checks both sides at once: the text must be on the first page
            // and must be absent from later ones.
            EXPECT_EQ(texts.contains(QStringLiteral("납품및청구서")), p == 0);
            EXPECT_EQ(texts.contains(
                          QStringLiteral("귀사의 거래에 감사드리며 아래와 같이 납품및청구합니다.")),
                      p == 0);
            EXPECT_EQ(texts.contains(QStringLiteral("수신       : 가나상사")), p == 0);
            EXPECT_EQ(texts.contains(QStringLiteral("123-45-67890")), p == 0);
            EXPECT_EQ(texts.contains(QStringLiteral("품    명")), true);
            EXPECT_TRUE(texts.contains(QStringLiteral("납기 엄수")));
            EXPECT_TRUE(texts.contains(QStringLiteral("김담당    휴대폰 : 010-1111-2222")));
            // The rows of the page in order, numbered on from the page before.
            for (const QString& t : texts) {
                bool ok = false;
                const int n = t.toInt(&ok);
                if (ok && n == number + 1 && texts.contains(QStringLiteral("품목%1").arg(n)))
                    ++number;
            }
            // The stamp is the one picture in these settings, and it belongs to the first page.
            int pictures = 0;
            for (const print::DrawOp& op : page.ops)
                if (op.kind == print::DrawOp::Kind::Picture) ++pictures;
            EXPECT_EQ(pictures, p == 0 ? 1 : 0);
            // Nothing runs into the bottom margin.
            for (const print::DrawOp& op : page.ops) EXPECT_LE(op.rect.bottom(), 287.0 + 1e-6);
        }
        // The count moves on one number at a time, so a missing or misplaced line number leaves it
        // short of the total.
        EXPECT_EQ(number, c.lines);
    }
    // The amount line states the total: 40 lines, the same on screen and on paper.
    const EstimateDraft d = printDraft(40);
    const auto doc = estimatePrint(estimatePrintModel(d, s, estimatePage(s)));
    // The caption is built here from the draft's own total, so the printed amount is held to the
    // same wording and the same sum. findText gives a null pointer when the text is not on the
    // page.
    EXPECT_NE(doc.pages[0].findText(estimates::amountCaption(d.total())), nullptr);
    EXPECT_NE(doc.pages[1].findText(QStringLiteral("품목40")), nullptr);
    EXPECT_NE(doc.pages[0].findText(QStringLiteral("샘플")), nullptr);
}

// The receiver lines, the terms and the messages at their longest print whole: narrowed to no
// less than 6 points and then on a second line, never cut ("견적일로부터 15" for "견적일로부터
// 15일" says another thing).
TEST(EstimatePrintTest, LongTermsAndMessagesPrintWholeAtAReadableSize) {
    EstimateDraft d = printDraft(3);
    estimates::EstimateHeader& h = d.header;
    h.susin = QStringLiteral("가나다라마바사 주식회사 구매");                 // 28 bytes
    h.reference = QStringLiteral("대덕연구단지 구내식당 위탁운영 구매팀장");  // 39
    h.condition = QStringLiteral("납품 후 익월 말일 현금 결제, 어음 결제는 불가합니다");  // 51
    h.enddate = QStringLiteral("견적일로부터 15일 이내, 단 원자재 가격 변동 시 재견적");  // 53
    h.msg[0] = QStringLiteral(
        "부가세 별도이며 운송비는 당사 부담입니다. 납기는 발주일로부터 영업일 기준 15일입니다 "
        "감사");  // 89
    d.lines[0].pummyung = QStringLiteral("대덕연구단지 구내식당 납품용 친환경 세척제");
    const print::PrintedDocument doc =
        estimatePrint(estimatePrintModel(d, settings(), estimatePage(settings())));
    // Label and value are joined because they are printed as one text; a label printed apart from
    // its value would not be found.
    const QStringList whole = {QStringLiteral("수신       : ") + h.susin,
                               QStringLiteral("참조       : ") + h.reference,
                               QStringLiteral("결제조건 : ") + h.condition,
                               QStringLiteral("유효기간 : ") + h.enddate,
                               h.msg[0],
                               d.lines[0].pummyung};
    for (const QString& t : whole) {
        SCOPED_TRACE(t.toStdString());
        const print::DrawOp* found = nullptr;
        // A line break counts as a space here and runs of spaces as one, so a text wrapped between
        // words still matches its source. A text that was cut, or split over two drawing
        // operations, does not.
        for (const print::DrawOp& op : doc.pages[0].ops)
            if (op.kind == print::DrawOp::Kind::Text &&
                QString(op.text).replace(u'\n', u' ').simplified() == t.simplified())
                found = &op;
        // Must stop the test when nothing matched, since the next check reads through the pointer.
        ASSERT_NE(found, nullptr);
        // The tiny allowance keeps a size of exactly 6 points from failing on floating-point
        // rounding.
        EXPECT_GE(found->font.pointSizeF(), 6 - 1e-9);
    }
    EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
}

// What a printed text says, its lines and spaces aside.
QString spoken(const QString& s) {
    // Works on a copy, because remove changes the string in place. Dropping the breaks altogether,
    // rather than turning them into spaces, lets a text wrapped in the middle of a word match as
    // well.
    return QString(s).remove(u'\n').remove(u' ');
}

// A line's 품명 of 40 bytes, 규격 of 30 and a short 비고 print whole in the boxes of their
// columns, never under 6 points, on the estimate and the order; a 비고 longer than its box holds
// ends in a mark that it goes on rather than being cut without a word.
TEST(EstimatePrintTest, LongLineTextsPrintWholeOrMarkedAtAReadableSize) {
    // Twenty Hangul syllables, 40 bytes at two bytes each, with no space, so a wrapped line has to
    // break inside the text.
    const QString item = QStringLiteral("국내산유기농건고추태양초고춧가루매운맛용");
    const QString gukuk = QStringLiteral("600x400x250mm 뚜껑포함 재활용");
    const QString memo = QStringLiteral("5월 말 납품 엄수 요망");
    const QString longMemo =
        QStringLiteral("납품 전 반드시 담당자와 일정을 협의하고 하차 장소를 확인할 것");
    for (DocKind kind : {DocKind::Estimate, DocKind::Order}) {
        SCOPED_TRACE(kind == DocKind::Estimate ? "estimate" : "order");
        EstimateDraft d = printDraft(2, kind);
        d.lines[0].pummyung = item;
        d.lines[0].gukuk = gukuk;
        d.lines[0].message = memo;
        d.lines[1].message = longMemo;
        const print::PrintedDocument doc =
            estimatePrint(estimatePrintModel(d, settings(), estimatePage(settings())));
        for (const QString& t : {item, gukuk, memo}) {
            SCOPED_TRACE(t.toStdString());
            int printed = 0;
            for (const print::DrawOp& op : doc.pages[0].ops) {
                // Compares the full text, so a shortened or marked copy is passed over and the
                // count below stays at zero.
                if (op.kind != print::DrawOp::Kind::Text || spoken(op.text) != spoken(t)) continue;
                ++printed;
                EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
            }
            // Exactly one match: zero would mean the text was cut or split up, two that it was
            // drawn twice.
            EXPECT_EQ(printed, 1);
        }
        int marked = 0;
        for (const print::DrawOp& op : doc.pages[0].ops) {
            if (op.kind != print::DrawOp::Kind::Text || !op.text.endsWith(print::kGoesOnMark))
                continue;
            ++marked;
            // Drops the mark, taken as one character, and requires what is left to be the
            // beginning of the remark, so nothing is lost or changed before the point where it
            // stops.
            EXPECT_TRUE(spoken(longMemo).startsWith(spoken(op.text.chopped(1))));
            EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
        }
        // Just the long remark may carry the mark. A second one would mean that a text which
        // should fit had been shortened.
        EXPECT_EQ(marked, 1);
        EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
    }
}

// The draft still carries the word 납품및청구서 and the terms 현금, so their absence from the page shows
// that the order leaves them out, not that there was nothing to print.
TEST(EstimatePrintTest, PurchaseOrderPrintsItsOwnTitleWithoutTermsOrKind) {
    const EstimatePrintSettings s = settings();
    const auto doc =
        estimatePrint(estimatePrintModel(printDraft(3, DocKind::Order), s, estimatePage(s)));
    // The form name follows the kind; the same call with an estimate gives TEstimate_p_f.
    EXPECT_EQ(doc.formName, "TOrder_p_f");
    const QStringList texts = doc.pages[0].texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("발 주 서")));
    EXPECT_TRUE(
        texts.contains(QStringLiteral("귀사의 거래에 감사드리며 아래와 같이 발주 합니다.")));
    EXPECT_FALSE(texts.contains(QStringLiteral("납품및청구서")));
    EXPECT_FALSE(texts.contains(QStringLiteral("결제조건 : 현금")));
}

TEST(EstimatePrintTest, LookAtIt) {
    const QString dir = qEnvironmentVariable("QUORVAN_ESTIMATE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_ESTIMATE_SHOTS names a folder";
    const EstimatePrintSettings s = settings();
    // Forty lines make exactly two pages, 18 and 22 lines, which is why pages 0 and 1 can be drawn
    // without checking the count.
    const auto doc = estimatePrint(estimatePrintModel(printDraft(40), s, estimatePage(s)));
    // Saving does not create the folder, so a name that does not exist fails here instead of
    // passing without pictures.
    EXPECT_TRUE(print::renderPageImage(doc, 0, 100).save(dir + "/estimate-print-page1.png"));
    EXPECT_TRUE(print::renderPageImage(doc, 1, 100).save(dir + "/estimate-print-page2.png"));
}

}  // namespace
