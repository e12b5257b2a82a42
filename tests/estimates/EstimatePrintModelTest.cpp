// The printed estimate as a model: rows per page from the paper, the blank-row fill, the title
// and sentence per kind, the person line and the stamp.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "estimates/EstimatePrintModel.h"

namespace {

using estimates::DocKind;
using estimates::EstimateDraft;
using estimates::EstimateLine;
using estimates::estimatePage;
using estimates::estimatePrintModel;
using estimates::EstimatePrintSettings;

// Builds a draft whose lines differ in name alone: 1.5 x 1,000 with VAT kind O, which comes to
// 1,500 plus 150 VAT, 1,650 a line. The amount and number-format tests below rest on these sums.
EstimateDraft modelDraft(int lines, DocKind kind = DocKind::Estimate) {
    EstimateDraft d;
    d.kind = kind;
    d.header.kbGubun = QStringLiteral("견적서");
    d.header.date = QStringLiteral("2024-05-02");
    for (int i = 0; i < lines; ++i) {
        EstimateLine l;
        l.pummyung = QStringLiteral("품목%1").arg(i + 1);
        l.su = money::Decimal3::fromDouble(1.5);
        l.dan = money::Decimal3::fromDouble(1000);
        l.vatKind = QStringLiteral("O");
        // Runs after su, dan and vatKind are set, since it takes no arguments and has just the
        // line's own fields to work from.
        l.computeAmounts();
        d.lines.push_back(l);
    }
    return d;
}

// Lines per page and the blank rows after the last line, for the design margins and for a
// larger top margin, which leaves fewer rows on every page.
TEST(EstimatePrintModelTest, RowsFillEveryPageToItsFoot) {
    struct Case {
        const char* top;
        int lines;
        // The length of this list is also the expected page count; no lines at all still gives one
        // page, written {0}.
        std::vector<int> linesPerPage;  // printed lines on each page
        // Rows a page holds, blank ones included: the first page, then any later page.
        int firstRows, nextRows;
    };
    // With 18 rows and then 32, 51 lines split as 18 + 32 + 1, and 100 lines as 18 + 32 + 32 + 18.
    // Counts of 18 and 50 fill their last page exactly and must not add an empty one.
    const Case cases[] = {
        {"10", 0, {0}, 18, 32},
        {"10", 1, {1}, 18, 32},
        {"10", 18, {18}, 18, 32},
        {"10", 19, {18, 1}, 18, 32},
        {"10", 50, {18, 32}, 18, 32},
        {"10", 51, {18, 32, 1}, 18, 32},
        {"10", 100, {18, 32, 32, 18}, 18, 32},
        // Not a number, or off the paper: the design margin.
        {"", 19, {18, 1}, 18, 32},
        {"abc", 18, {18}, 18, 32},
        {"500", 18, {18}, 18, 32},
        // 30 mm at the top: 20 mm less on every page, about three rows.
        {"30", 18, {15, 3}, 15, 29},
        {"30", 15, {15}, 15, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " / " << c.lines);
        EstimatePrintSettings s;
        s.top = QString::fromLatin1(c.top);
        const auto m = estimatePrintModel(modelDraft(c.lines), s, estimatePage(s));
        EXPECT_EQ(m.firstRows, c.firstRows);
        EXPECT_EQ(m.nextRows, c.nextRows);
        // Stops the test on a mismatch, because the loop below indexes linesPerPage by page and
        // would read past its end.
        ASSERT_EQ(m.pages.size(), c.linesPerPage.size());
        // Declared outside the page loop because line numbers run on: with 19 lines, the first row
        // of page two is number 19, not 1.
        int number = 0;
        for (size_t p = 0; p < m.pages.size(); ++p) {
            const auto& rows = m.pages[p];
            EXPECT_EQ(int(rows.size()), p == 0 ? c.firstRows : c.nextRows);
            for (int r = 0; r < int(rows.size()); ++r) {
                // Printed lines come first and blanks fill the rest. For 19 lines, page two has
                // row 0 printed and rows 1 to 31 blank, with number, name and amount all empty.
                const bool line = r < c.linesPerPage[p];
                if (line) ++number;
                EXPECT_EQ(rows[r].no, line ? QString::number(number) : QString());
                EXPECT_EQ(rows[r].pummyung.isEmpty(), !line);
                EXPECT_EQ(rows[r].gum.isEmpty(), !line);
            }
        }
        EXPECT_EQ(number, c.lines);
    }
}

TEST(EstimatePrintModelTest, TitleSentenceAndAmountFollowTheKind) {
    struct Case {
        DocKind kind;
        const char* word;
        const char* title;
        // The sentence takes the document word without its last syllable, so 견적서 gives 견적합니다. The
        // order has fixed wording of its own, with a space before 합니다.
        const char* sentenceEnd;
    };
    const Case cases[] = {
        {DocKind::Estimate, "견적서", "견적서", "아래와 같이 견적합니다."},
        {DocKind::Estimate, "수주서", "수주서", "아래와 같이 수주합니다."},
        {DocKind::Estimate, "납품서", "납품서", "아래와 같이 납품합니다."},
        {DocKind::Estimate, "청구서", "청구서", "아래와 같이 청구합니다."},
        {DocKind::Estimate, "납품및청구서", "납품및청구서", "아래와 같이 납품및청구합니다."},
        {DocKind::Order, "", "발 주 서", "아래와 같이 발주 합니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EstimateDraft d = modelDraft(2, c.kind);
        d.header.kbGubun = QString::fromUtf8(c.word);
        const auto m = estimatePrintModel(d, {}, estimatePage({}));
        EXPECT_EQ(m.title, QString::fromUtf8(c.title));
        EXPECT_TRUE(m.sentence.startsWith(QStringLiteral("귀사의 거래에 감사드리며 ")));
        EXPECT_TRUE(m.sentence.endsWith(QString::fromUtf8(c.sentenceEnd)))
            << m.sentence.toStdString();
        // Two lines of 1.5 x 1,000 with VAT separate: 1,650 each.
        EXPECT_EQ(m.amount, QStringLiteral("금액 : 삼천삼백원정(₩3,300)"));
        // modelDraft sets no payment terms, yet an estimate must still have a condition line; for
        // an order it must be empty.
        EXPECT_EQ(m.condition.isEmpty(), c.kind == DocKind::Order);
    }
}

TEST(EstimatePrintModelTest, PersonLineAndNumberFormats) {
    struct Case {
        // A missing phone or mail takes its label and its four leading spaces with it. A missing
        // name leaves those spaces in place, so a phone alone starts with four blanks.
        const char *name, *hand, *mail, *line;
    };
    const Case cases[] = {
        {"김담당", "010-1", "k@x.kr", "김담당    휴대폰 : 010-1    메일 : k@x.kr"},
        {"", "010-1", "", "    휴대폰 : 010-1"},
        {"김담당", "", "k@x.kr", "김담당    메일 : k@x.kr"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EstimateDraft d = modelDraft(1);
        d.header.damdang = QString::fromUtf8(c.name);
        d.header.handphon = QString::fromUtf8(c.hand);
        d.header.mail = QString::fromUtf8(c.mail);
        EXPECT_EQ(estimatePrintModel(d, {}, estimatePage({})).person, QString::fromUtf8(c.line));
    }
    // Decimal places are settings held as text: "2" turns 1.5 into 1.50, while "x" is not a number
    // and leaves the price at 1,000 with no decimals.
    EstimatePrintSettings s;
    s.sosuSu = QStringLiteral("2");
    s.sosuDan = QStringLiteral("x");
    // Held by value, so the row does not depend on how long the model returned here lives.
    const auto row = estimatePrintModel(modelDraft(1), s, estimatePage(s)).pages[0][0];
    EXPECT_EQ(row.su, QStringLiteral("1.50"));
    EXPECT_EQ(row.dan, QStringLiteral("1,000"));
    EXPECT_EQ(row.gum, QStringLiteral("1,500"));
    EXPECT_EQ(row.vat, QStringLiteral("150"));
}

TEST(EstimatePrintModelTest, StampOnlyWhenUsedAndReadable) {
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // If the JPEG could not be written, the cases that expect a stamp would fail for a reason
    // unrelated to the model, so the test ends here.
    ASSERT_TRUE(red.save(&buffer, "JPG"));
    struct Case {
        const char* use;
        QByteArray picture;
        const char *w, *h;
        // Two separate results: an empty picture is neither printed nor unreadable, while bytes
        // that don't decode are reported as unreadable.
        bool printed, unreadable;
        double wMm, hMm;
    };
    // A width that is not a number puts both sides at 15.1 mm, even with a valid height of 18. An
    // empty height falls back alone and keeps the width of 20.
    const Case cases[] = {
        {"사용함", jpeg, "20", "18", true, false, 20, 18},
        {"사용함", jpeg, "x", "18", true, false, 15.1, 15.1},
        {"사용함", jpeg, "20", "", true, false, 20, 15.1},
        {"사용안함", jpeg, "20", "18", false, false, 15.1, 15.1},
        {"사용함", QByteArray(), "20", "18", false, false, 15.1, 15.1},
        {"사용함", QByteArray("not a picture"), "20", "18", false, true, 20, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.use << " " << c.picture.size() << " " << c.w);
        EstimatePrintSettings s;
        s.stampUse = QString::fromUtf8(c.use);
        s.stamp = c.picture;
        s.stampWidth = QString::fromLatin1(c.w);
        s.stampHeight = QString::fromLatin1(c.h);
        const auto m = estimatePrintModel(modelDraft(1), s, estimatePage(s));
        EXPECT_EQ(!m.stamp.isNull(), c.printed);
        EXPECT_EQ(m.stampUnreadable, c.unreadable);
        // The size is compared just where a stamp prints; in the other rows wMm and hMm are not
        // checked.
        if (c.printed) {
            EXPECT_DOUBLE_EQ(m.stampMm.width(), c.wMm);
            EXPECT_DOUBLE_EQ(m.stampMm.height(), c.hMm);
        }
    }
}

}  // namespace
