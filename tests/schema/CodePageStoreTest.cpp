// The program's code-page check and the data file's own character set agree: a character the
// check lets through is stored and read back as it was typed, and one the data file refuses is
// refused by the check first, so the user never reads the engine's transliteration error.
//
// The engine is asked directly, bypassing the check (a literal in the statement text, which a
// UTF8 connection turns into the column's set as it would a bound value): every BMP character
// the Korean code page encodes, in blocks, and one by one inside the blocks that fail.

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/db/Query.h"
#include "platform/text/CodePage.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;

class CodePageStoreTest : public DataTest {
  protected:
    // True when the engine takes every character of s into a KSC_5601 text and gives it back
    // unchanged.
    bool stored(const QString& s) {
        db::Query q;
        q.database = dm->Sale_Database1;
        q.transaction = dm->List_Transaction1;
        QString lit = s;
        lit.replace(u'\'', QStringLiteral("''"));
        q.setRawSql(QStringLiteral("select cast('%1' as varchar(%2) character set ksc_5601) "
                                   "from rdb$database")
                        .arg(lit)
                        .arg(s.size()));
        try {
            q.open();
        } catch (const db::DbError&) {
            return false;
        }
        return q.field(0).asString() == s;
    }
};

// Every BMP character (past ASCII's control characters) that the windows-949 table encodes.
QStringList codePageCharacters() {
    QStringList out;
    for (uint u = 0x20; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        const QString ch = QString(QChar(char16_t(u)));
        QStringEncoder enc("windows-949");
        const QByteArray b = enc(ch);
        QStringDecoder dec("windows-949");
        const QString back = dec(b);
        if (!enc.hasError() && !b.isEmpty() && !dec.hasError() && back == ch) out << ch;
    }
    return out;
}

TEST_F(CodePageStoreTest, TheCheckRefusesExactlyWhatTheDataFileRefuses) {
    const QStringList chars = codePageCharacters();
    ASSERT_GT(chars.size(), 17000);
    QStringList refusedByFile;
    constexpr int kBlock = 128;
    for (int i = 0; i < chars.size(); i += kBlock) {
        const QStringList block = chars.mid(i, kBlock);
        if (stored(block.join(QString()))) continue;
        for (const QString& ch : block)
            if (!stored(ch)) refusedByFile << ch;
    }
    QStringList disagree;
    for (const QString& ch : chars) {
        const bool fileTakes = !refusedByFile.contains(ch);
        const bool checkTakes = text::firstUnencodable(ch).isEmpty();
        if (fileTakes != checkTakes)
            disagree << QStringLiteral("U+%1 file %2 check %3")
                            .arg(ch.at(0).unicode(), 4, 16, QLatin1Char('0'))
                            .arg(fileTakes ? "takes" : "refuses", checkTakes ? "takes" : "refuses");
    }
    EXPECT_TRUE(disagree.isEmpty()) << disagree.size() << " disagree:\n"
                                    << disagree.join(u'\n').toStdString();
}

}  // namespace
