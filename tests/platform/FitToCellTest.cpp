// A text placed in a rectangle too narrow for it: a figure, a date or a code is drawn whole in a
// smaller size of its own font; a name narrows a little and is then cut after a whole character
// (a Hangul syllable, a letter with its mark), never through a glyph; a text that fits is left
// as it is. An e-mail or web address counts as words.

#include <gtest/gtest.h>

#include "platform/print/PrintEngine.h"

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
