// A text placed in a rectangle too narrow for it: a figure, a date or a code is drawn whole in a
// smaller size of its own font; a name narrows a little and is then cut after a whole character
// (a Hangul syllable, a letter with its mark), never through a glyph; a text that fits is left
// as it is. An e-mail or web address counts as words.

#include <gtest/gtest.h>

#include "platform/print/PrintEngine.h"
#include "support/SpokenText.h"

namespace {

print::DrawOp textIn(double widthMm, const QString& text) {
    print::DrawOp op;
    op.kind = print::DrawOp::Kind::Text;
    op.rect = QRectF(10, 10, widthMm, 5);
    op.text = text;
    op.font = QFont(QStringLiteral("NanumGothic"));
    op.font.setPointSizeF(9);
    op.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return op;
}

double room(const print::DrawOp& op) {
    return op.rect.width() - 2 * print::kTextPaddingMm;
}

TEST(FitToCell, FiguresNarrowWholeNamesAreCutOnAWholeCharacter) {
    struct Case {
        const char* text;
        double widthMm;
        bool words;
        bool fits;  // whole at 9 points
    };
    const Case cases[] = {
        {"-2,355,287", 30, false, true},
        {"-2,355,287", 9, false, false},
        {"12/14", 6, false, false},
        {"K20261214000001", 12, false, false},
        {"2026-12-14", 8, false, false},
        {"광주은행 보통예금", 60, true, true},
        {"광주은행 보통예금", 20, true, false},
        {"가나다라마바사아자차카타파하거너더러머버", 25, true, false},
        {"Cafe\u0301 Noir Trading", 14, true, false},  // é as e and its combining mark
        {"purchasing.department@example.co.kr", 20, true, false},
        {"https://www.example.co.kr/shop", 20, true, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(print::isWordText(text), c.words);
        print::DrawOp op = textIn(c.widthMm, text);
        print::fitToCell(op);
        const double drawn = print::TextMeasure(op.font).widthMm(op.text);
        EXPECT_LE(drawn, room(op));
        if (c.fits) {
            EXPECT_EQ(op.text, text);
            EXPECT_DOUBLE_EQ(op.font.pointSizeF(), 9);
        } else if (!c.words) {
            // Whole, in a size that just fits: not narrowed further than it must.
            EXPECT_EQ(op.text, text);
            EXPECT_LT(op.font.pointSizeF(), 9);
            EXPECT_GT(drawn, room(op) * 0.9);
        } else {
            // Narrowed to no less than four fifths, then cut after a whole character.
            EXPECT_GE(op.font.pointSizeF(), 9 * 0.8 - 1e-9);
            EXPECT_TRUE(text.startsWith(op.text));
            EXPECT_LT(op.text.size(), text.size());
            EXPECT_FALSE(op.text.isEmpty());
            EXPECT_FALSE(op.text.back().isSpace());
            EXPECT_NE(text.at(op.text.size()).category(), QChar::Mark_NonSpacing)
                << "cut between a letter and its mark";
        }
    }
}

TEST(FitToCell, ATextOfSeveralLinesIsLeftToItsLayout) {
    print::DrawOp op = textIn(5, QStringLiteral("12,855,287\n-2,355,287"));
    op.multiline = true;
    const print::DrawOp before = op;
    print::fitToCell(op);
    EXPECT_EQ(op.text, before.text);
    EXPECT_EQ(op.font, before.font);
}

}  // namespace

namespace {

using testsupport::spoken;

// A fixed cell of a form (floorPt set) uses the room it has: a text of words or a code too wide
// for one line narrows no further than the readable size and takes the lines the cell's height
// holds, whole; what still does not fit ends its last line in a mark that it goes on, never
// smaller type (a code shrank to 4.6 points) and never a silent cut (a 규격 lost its end). A
// figure is never broken nor marked: it narrows on its line as it must.
TEST(FitToCell, AFixedCellTakesItsLinesThenMarksWhatGoesOnNeverUnderTheFloor) {
    enum class Outcome { Whole, Marked, FigureNarrowed };
    struct Case {
        const char* text;
        double widthMm, heightMm;
        Outcome outcome;
    };
    const Case cases[] = {
        // The item cell of a tax invoice holds three lines at the floor.
        {"국산 무농약 건고추 500g", 13.0, 7.34, Outcome::Whole},
        {"스테인리스판재1.2T4x8헤어라인", 13.0, 7.34, Outcome::Whole},
        {"600x400x250mm 뚜껑포함 재활용", 13.0, 7.34, Outcome::Whole},
        {"가나다라마바사아자차카타파하거", 13.0, 7.34, Outcome::Whole},  // 30 bytes
        // A code of capitals and digits: whole in the lines the cell holds, or marked.
        {"SUS304-1.2T-4X8-HL", 13.0, 7.34, Outcome::Whole},
        // 30 bytes of capitals and digits, wider than 30 bytes of words: whole in a narrower face.
        {"STS304-HL-1.2TX1219X2438MM-PVC", 13.0, 7.34, Outcome::Whole},
        {"600X400X250MM-600X400X250MM-12", 13.0, 5.0, Outcome::Marked},
        // A name of 20 syllables on two lines of a statement's block.
        {"가나다라마바사아자차카타파하거너더러머버", 37.6, 4.9, Outcome::Whole},
        // Words that need more lines than the cell has: its lines, the last one marked.
        {"견적일로부터 30일 이내에 대금을 현금으로 지급하는 조건", 16.0, 5.0, Outcome::Marked},
        {"가나다라마바사아자차카타파하거너더러머버", 13.0, 2.5, Outcome::Marked},
        {"-2,355,287", 9.0, 10.0, Outcome::FigureNarrowed},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        print::DrawOp op = textIn(c.widthMm, text);
        op.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        op.rect.setHeight(c.heightMm);
        print::fitToCell(op, 1.0, 6.0);
        const QStringList lines = op.text.split(u'\n');
        EXPECT_EQ(op.multiline, lines.size() > 1);
        EXPECT_LE(print::linesHeightMm(op.font, int(lines.size())), c.heightMm + 1e-6);
        const print::TextMeasure m(op.font);
        for (const QString& line : lines)
            EXPECT_LE(m.widthMm(line), room(op)) << line.toStdString();
        switch (c.outcome) {
            case Outcome::Whole:
                EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
                EXPECT_EQ(spoken(op.text), spoken(text));
                EXPECT_FALSE(op.text.contains(print::kGoesOnMark));
                break;
            case Outcome::Marked: {
                EXPECT_NEAR(op.font.pointSizeF(), 6, 1e-9);
                ASSERT_TRUE(op.text.endsWith(print::kGoesOnMark));
                const QString said = spoken(op.text.chopped(1));
                EXPECT_FALSE(said.isEmpty());
                EXPECT_TRUE(spoken(text).startsWith(said));
                break;
            }
            case Outcome::FigureNarrowed:
                EXPECT_EQ(op.text, text);
                EXPECT_LT(op.font.pointSizeF(), 9);
                break;
        }
    }
}

// A line never ends inside a run of Latin letters and digits ("30ea", "A4", "PA66") that a line
// could hold: a tax invoice's item cell read "볼펜 3" and "0ea". Hangul breaks between any two
// syllables; a run wider than a line is still broken, having no other place, and a cell that
// holds its text whole only by breaking a run breaks it rather than cut the text.
TEST(FitToCell, LinesBreakBeforeARunOfLatinLettersAndDigitsNotInsideIt) {
    auto latin = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    // Whether the lines split a run of the text that a line could have held whole.
    auto splitsARun = [&](const QString& text, const QStringList& lines,
                          const print::TextMeasure& m, double roomMm) {
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QString& a = lines[i];
            const QString& b = lines[i + 1];
            if (a.isEmpty() || b.isEmpty() || !latin(a.back()) || !latin(b.front())) continue;
            qsizetype start = a.size();
            while (start > 0 && latin(a.at(start - 1))) --start;
            qsizetype end = 0;
            while (end < b.size() && latin(b.at(end))) ++end;
            const QString run = a.mid(start) + b.left(end);
            if (text.contains(run) && m.widthMm(run) <= roomMm) return true;
        }
        return false;
    };
    const char* const texts[] = {
        "고급볼펜흑색30ea묶음", "국산무농약건고추500g포장", "복사용지A4 80g 2500매",
        "나일론PA66원단재단품", "볼펜 30ea 1박스",          "가나다라마바사30ea아자차카",
    };
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        for (double width = 8; width <= 30; width += 0.5) {
            SCOPED_TRACE(QStringLiteral("%1 in %2 mm").arg(text).arg(width).toStdString());
            const print::DrawOp op = textIn(width, text);
            const QStringList wrapped = print::wrappedLines(text, op.font, width);
            EXPECT_FALSE(splitsARun(text, wrapped, print::TextMeasure(op.font), room(op)))
                << wrapped.join(u'|').toStdString();
        }
    }
    // The item cell of a tax invoice (three lines at the floor): whole, no run broken.
    for (const char* t : {"고급볼펜흑색30ea묶음", "볼펜 30ea 1박스", "나일론PA66원단재단품"}) {
        const QString text = QString::fromUtf8(t);
        SCOPED_TRACE(t);
        print::DrawOp op = textIn(13.0, text);
        op.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        op.rect.setHeight(7.34);
        print::fitToCell(op, 1.0, 6.0);
        EXPECT_EQ(spoken(op.text), spoken(text));
        EXPECT_FALSE(splitsARun(text, op.text.split(u'\n'), print::TextMeasure(op.font), room(op)))
            << op.text.toStdString();
    }
}

}  // namespace
