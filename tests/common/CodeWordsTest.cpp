/*
 * Checks the words, list positions and letters that stand for the one-letter codes in the data:
 * VAT kinds, partner kinds, employee types and rights. Stored letters go through the lookups with
 * and without the blanks a CHAR column adds, and VAT positions are also turned back into letters.
 */
#include <gtest/gtest.h>

#include "common/code/CodeWords.h"
#include "support/TestData.h"

namespace {

using namespace codewords;

TEST(CodeWords, VatKindsWordsAndIndexes) {
    struct Row {
        QString letter, word, entryWord;
        int index;
    };
    const Row rows[] = {{"I", "포함", "포함", 0}, {"O", "별도", "별도", 1},
                        {"N", "면세", "면세", 2}, {"Z", "영세", "영세율", 3},
                        {"E", "없음", "없음", 4}, {"Z   ", "영세", "영세율", 3},  // CHAR padding
                        {"X", "", "", -1},        {"", "", "", -1}};
    for (const Row& r : rows) {
        EXPECT_EQ(vatWord(r.letter), r.word) << r.letter.toStdString();
        EXPECT_EQ(vatEntryWord(r.letter), r.entryWord);
        EXPECT_EQ(vatIndex(r.letter), r.index);
        // Only a known letter has a position to go back from. The padded "Z" gives 3, and 3 gives
        // the bare letter, hence the trim.
        if (r.index >= 0) EXPECT_EQ(vatLetter(r.index), r.letter.trimmed());
    }
    // One past the last position, 4.
    EXPECT_EQ(vatLetter(5), QString());
    EXPECT_EQ(vatEntryWords().size(), 5);
}

TEST(CodeWords, PartnerKinds) {
    EXPECT_EQ(partnerWord("O"), "매출처");
    EXPECT_EQ(partnerWord("I "), "매입처");
    EXPECT_EQ(partnerWord("M"), "혼합처");
    EXPECT_EQ(partnerWord("A"), QString());
    EXPECT_EQ(partnerIndex("M"), 2);
    EXPECT_EQ(partnerLetter(1), "I");
}

TEST(CodeWords, EmployeeTypeWordAndRightsLetters) {
    struct Row {
        QString belong, type, word;
    };
    // The first letter decides whether there is a word at all: only "H" has one. Within "H" just
    // "U" is told apart, and an empty or unknown type reads as the administrator.
    const Row rows[] = {{"H", "U", "권한 사용자"},
                        {"H", "A", "최고 관리자"},
                        {"H   ", "", "최고 관리자"},
                        {"H", "X", "최고 관리자"},
                        {"P", "U", ""},
                        {"", "A", ""}};
    for (const Row& r : rows) EXPECT_EQ(employeeTypeWord(r.belong, r.type), r.word);
    EXPECT_TRUE(rightGranted("Y"));
    EXPECT_TRUE(rightGranted(""));  // anything but N grants
    EXPECT_FALSE(rightGranted("N   "));
    EXPECT_EQ(rightLetter(false), "N");
    EXPECT_EQ(typeLetter(true), "U");
    EXPECT_FALSE(isRightsUser("A"));
}

}  // namespace
