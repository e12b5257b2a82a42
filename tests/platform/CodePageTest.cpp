/*
 * Checks how Korean text passes between Unicode and the ANSI code page, and what is refused on the
 * way. Lengths and cuts are counted in bytes of that code page, not in QString units. Encoding and
 * refusing are separate: toAnsi() may yield bytes for a character that firstUnencodable() still
 * reports. The last test covers the shortening of quoted texts, which counts UTF-16 units instead.
 */
#include <gtest/gtest.h>

#include <QList>

#include "platform/text/CodePage.h"
#include "platform/text/Quoted.h"

using namespace text;

TEST(CodePage, ByteLengthCountsTwoBytesForKorean) {
    struct Case {
        QString s;
        int bytes;
    };
    // A mixed text adds up per character: in the fifth case "(주)" takes 1 + 2 + 1 bytes, the four
    // syllables 8, the space and the A one each, 14 in all.
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("ABC-123"), 7},
        {QStringLiteral("거래처"), 6},
        {QStringLiteral("똠뷁"), 4},  // syllables of the code page's extension
        {QStringLiteral("(주)한국상사 A"), 14},
        {QStringLiteral("漢字"), 4},
    };
    for (const Case& c : cases) EXPECT_EQ(ansiLength(c.s), c.bytes) << c.s.toStdString();
}

TEST(CodePage, CutNeverSplitsACharacter) {
    struct Case {
        QString s;
        int max;
        QString expected;
    };
    // The result may fall short of the limit: with 4 bytes, "A가나" keeps 1 + 2 = 3, as the next
    // syllable would make 5.
    const Case cases[] = {
        {QStringLiteral("가나다"), 6, QStringLiteral("가나다")},
        {QStringLiteral("가나다"), 5, QStringLiteral("가나")},  // the third syllable would straddle
        {QStringLiteral("A가나"), 4, QStringLiteral("A가")},
        {QStringLiteral("A가나"), 2, QStringLiteral("A")},
        {QStringLiteral("ABC"), 0, QString()},
        {QStringLiteral("ABC"), 10, QStringLiteral("ABC")},
    };
    for (const Case& c : cases) {
        const QString cut = ansiCut(c.s, c.max);
        EXPECT_EQ(cut, c.expected) << c.s.toStdString() << " " << c.max;
        EXPECT_LE(ansiLength(cut), c.max);
    }
}

TEST(CodePage, EncodesTheExtensionAndFindsWhatItCannotHold) {
    // '똠' is in the extended code page only; the right table must be in use.
    EXPECT_EQ(toAnsi(QStringLiteral("똠")), QByteArray("\x8c\x63"));
    EXPECT_EQ(fromAnsi(QByteArray("\x8c\x63")), QStringLiteral("똠"));
    EXPECT_EQ(firstUnencodable(QStringLiteral("한글 ABC 漢字 똠")), QString());
    // The emoji is two UTF-16 units, and the whole pair must come back, not its first half.
    EXPECT_EQ(firstUnencodable(QStringLiteral("웃음😀끝")), QStringLiteral("😀"));
    EXPECT_EQ(firstUnencodable(QStringLiteral("𠀀")), QStringLiteral("𠀀"));  // a rare Hanja
    EXPECT_THROW(requireEncodable(QStringLiteral("a😀")), UnencodableText);
    EXPECT_NO_THROW(requireEncodable(QStringLiteral("뷁")));
}

TEST(CodePage, StrictDecodeRefusesOtherEncodings) {
    QString out;
    EXPECT_TRUE(tryFromAnsi(toAnsi(QStringLiteral("거래처=똠")), &out));
    EXPECT_EQ(out, QStringLiteral("거래처=똠"));
    // The three syllables are nine UTF-8 bytes, all above 0x7F, so they cannot pair off into
    // two-byte characters.
    EXPECT_FALSE(tryFromAnsi(QStringLiteral("거래처").toUtf8(), &out));
}

TEST(CodePage, RefusesWhatTheDataFileRefusesAndKeepsTheRest) {
    // Encoded by windows-949, refused by the data file's KSC_5601.
    QList<char16_t> refused = {0x0080, 0x00AE, 0x20AC, 0xF8F7};
    // 0xE000 to 0xE0BB is 188 values, which with the four above makes 192.
    for (char16_t u = 0xE000; u <= 0xE0BB; ++u) refused << u;
    ASSERT_EQ(refused.size(), 192);
    for (char16_t u : refused) {
        const QString ch(1, QChar(u));
        // A non-empty result from toAnsi() therefore does not prove that the data file takes the
        // character.
        EXPECT_FALSE(toAnsi(ch).isEmpty());
        EXPECT_EQ(firstUnencodable(QStringLiteral("가") + ch), ch) << int(u);
        EXPECT_THROW(requireEncodable(ch), UnencodableText) << int(u);
    }
    for (const QString& s :
         {QStringLiteral("똠"), QStringLiteral("뷁"), QStringLiteral("거래처 한글"),
          QStringLiteral("漢字 金"), QStringLiteral("ABC-123 ~!@#"), QStringLiteral("±×÷㈜")})
        EXPECT_EQ(firstUnencodable(s), QString()) << s.toStdString();
}

// A text a message quotes: whole up to 40 characters, else its first 40 and "…", never half of a
// character of two UTF-16 units.
TEST(QuotedText, CutsLongTextsAtFortyCharacters) {
    const QString emoji = QStringLiteral("😀");
    // The last case has 39 + 2 + 1 = 42 units; a cut at 40 would fall inside the emoji, so only
    // the 39 letters stay.
    const struct {
        QString text, shown;
    } cases[] = {
        {QString(), QString()},
        {QString(40, QChar(u'가')), QString(40, QChar(u'가'))},
        {QString(41, QChar(u'가')), QString(40, QChar(u'가')) + QStringLiteral("…")},
        {QString(1 << 20, QChar(u'x')), QString(40, QChar(u'x')) + QStringLiteral("…")},
        {QString(39, QChar(u'a')) + emoji + QStringLiteral("b"),
         QString(39, QChar(u'a')) + QStringLiteral("…")},
    };
    for (const auto& c : cases) EXPECT_EQ(text::quoted(c.text), c.shown);
}
