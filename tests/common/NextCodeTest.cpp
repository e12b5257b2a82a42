/*
 * Checks how the next free code is proposed, first as plain functions and then against a table. A
 * code is split into a prefix and its trailing digits, the digits are stepped by one, and
 * propose() walks the candidates to find the result. NextCode adds the database part: it takes the
 * start from the focused row or from the table and gathers the candidates of the same series.
 */
#include <gtest/gtest.h>

#include "common/code/NextCode.h"
#include "common/data/dbmdl.h"
#include "support/TestData.h"

namespace {

using nextcode::propose;

// Both ends are included. Numbers are padded with zeros to the width, and longer ones are not cut.
QStringList range(const QString& prefix, int from, int to, int width) {
    QStringList l;
    for (int i = from; i <= to; ++i) l << prefix + QString::number(i).rightJustified(width, u'0');
    return l;
}

// With fill the first free code after the start is wanted: A001 with A002 and A004 in use gives
// A003. Without fill the gap is passed over and A005 follows.
TEST(NextCode, TheRuleOverItsCases) {
    struct Case {
        const char* what;
        QString start;
        QStringList candidates;  // in text order, as the table gives them
        bool fill;
        QString proposal;
    };
    const Case cases[] = {
        {"continues the last listed code", "100123", range("", 100101, 100123, 6), true, "100124"},
        {"same without fill", "100123", range("", 100101, 100123, 6), false, "100124"},
        {"fills the first gap after the clicked row",
         "A001",
         {"A001", "A002", "A004"},
         true,
         "A003"},
        {"without fill continues after the greatest",
         "A001",
         {"A001", "A002", "A004"},
         false,
         "A005"},
        {"text order: A10 exists, so the step goes on", "A9", {"A10", "A9"}, false, "A11"},
        {"text order ends on a code in use without fill", "A9", {"A10", "A11", "A9"}, false, "A11"},
        {"a code without a trailing digit gets a 1", "ABD", {"ABC", "ABD"}, true, "ABD1"},
        {"... whether or not that code exists", "ABD", {"ABC", "ABD", "ABD1"}, false, "ABD1"},
        {"leading zeros kept", "0099", {"0099"}, true, "0100"},
        {"width grows only when needed: 999", "999", {"999"}, true, "1000"},
        {"width grows only when needed: 0999", "0999", {"0999"}, true, "1000"},
        {"width grows only when needed: 00999", "00999", {"00999"}, true, "01000"},
        {"letters compared without case", "a001", {"A001", "A002"}, true, "a003"},
        {"no candidates: the start itself", "X05", {}, true, "X05"},
        {"a start not in use is proposed as it is", "A003", {"A001", "A002", "A004"}, true, "A003"},
        {"a tail over 32 bits stays at the start with fill",
         "A9999999999",
         {"A9999999999"},
         true,
         "A9999999999"},
        {"without fill the walk ends on the first candidate",
         "A9999999999",
         {"A8888888888", "A9999999999"},
         false,
         "A8888888888"},
        {"a tail of the integer's maximum still steps",
         "2147483647",
         {"2147483647"},
         true,
         "2147483648"},
        {"an empty start", "", {}, true, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(propose(c.start, c.candidates, c.fill), c.proposal) << c.what;
}

// Only the digits at the very end are split off, so 12A3 has the prefix 12A. step() takes a tail
// up to 2147483647; 2147483648 gives no value, as do an empty tail and one holding a letter.
TEST(NextCode, PrefixAndStep) {
    EXPECT_EQ(nextcode::prefixLength("A001"), 1);
    EXPECT_EQ(nextcode::prefixLength("12A3"), 3);
    EXPECT_EQ(nextcode::prefixLength("0099"), 0);
    EXPECT_EQ(nextcode::prefixLength("ABC"), 3);
    EXPECT_EQ(nextcode::step("A", "9"), QString("A10"));
    EXPECT_EQ(nextcode::step("", "0099"), QString("0100"));
    EXPECT_FALSE(nextcode::step("A", "").has_value());
    EXPECT_FALSE(nextcode::step("A", "1X").has_value());
    EXPECT_FALSE(nextcode::step("A", "2147483648").has_value());
}

class NextCodeTable : public testsupport::DataTest {
  protected:
    // A focused value of nullopt stands for no list to start from.
    QString next(const nextcode::CodeTable& t, std::optional<QString> focused, bool fill) {
        return nextcode::NextCode(dm->Sale_Database1, dm->List_Transaction1, t, focused, fill);
    }
    // The codes are pasted into the SQL text, so apostrophes are doubled: O'K01 is written as
    // O''K01.
    void codes(const QStringList& list) {
        QStringList sql;
        for (const QString& c : list)
            sql << QStringLiteral("insert into damdang (da_code, da_name) values ('%1', 'x')")
                       .arg(QString(c).replace(u'\'', QStringLiteral("''")));
        exec(sql);
    }
};

// propose() alone turns an empty start into a bare 1; the padding to 4 or 6 places comes from the
// code table's description.
TEST_F(NextCodeTable, EmptyTablesStartAtOnePaddedToTheirWidth) {
    EXPECT_EQ(next(nextcode::productGroup, std::nullopt, true), "0001");
    EXPECT_EQ(next(nextcode::employee, std::nullopt, false), "000001");
}

// K7 is the greatest code in text order, but once E001 is focused it belongs to another series and
// has no say.
TEST_F(NextCodeTable, StartsFromTheFocusedRowButLooksAtTheWholeTable) {
    codes({"E001", "E002", "E003", "E005", "K7"});
    // Without a list the greatest code starts.
    EXPECT_EQ(next(nextcode::employee, std::nullopt, true), "K8");
    // A filtered list focusing E001: the candidates still hold E002 and E003.
    EXPECT_EQ(next(nextcode::employee, QString("E001"), true), "E004");
    // The gap at E004 is skipped: E005 is the last of the series, so E006 follows.
    EXPECT_EQ(next(nextcode::employee, QString("E001"), false), "E006");
}

// Taken as a wildcard, the % in O%K would also match OXK09 and carry its number into the series.
TEST_F(NextCodeTable, PrefixIsBoundNotPasted) {
    // An apostrophe or a wildcard in the prefix is a plain character.
    codes({"O'K01", "O'K02", "O%K01", "OXK09"});
    EXPECT_EQ(next(nextcode::employee, QString("O'K01"), true), "O'K03");
    EXPECT_EQ(next(nextcode::employee, QString("O%K01"), false), "O%K02");
}

// The prefix of 0001 is empty, and every code begins with an empty prefix, so matching by prefix
// alone would let A0003 in.
TEST_F(NextCodeTable, AllDigitCodesAreTheirOwnSeries) {
    codes({"0001", "0002", "A0003"});
    EXPECT_EQ(next(nextcode::employee, QString("0001"), true), "0003");
}

}  // namespace
