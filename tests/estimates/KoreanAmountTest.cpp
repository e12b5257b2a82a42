// The amount in Korean words and the caption that carries it.

#include <gtest/gtest.h>

#include "estimates/KoreanAmount.h"

namespace {

using estimates::amountCaption;
using estimates::koreanAmountWords;
using money::Won;

TEST(KoreanAmountTest, WordsByPlacesOfTenThousand) {
    struct Case {
        qint64 total;
        const char* words;
    };
    const Case cases[] = {
        {0, ""},
        {5, "오"},
        {10, "일십"},
        {100, "일백"},
        {1000, "일천"},
        {10000, "일만"},
        {12345, "일만이천삼백사십오"},
        {100000, "일십만"},
        {1000001, "일백만일"},
        {1234500, "일백이십삼만사천오백"},
        {100000000, "일억"},
        {100001234, "일억일천이백삼십사"},
        {110000000, "일억일천만"},
        {123456789, "일억이천삼백사십오만육천칠백팔십구"},
        {999999999999, "구천구백구십구억구천구백구십구만구천구백구십구"},
        // Thirteen digits and more go on with 조; empty groups below it say nothing.
        {1000000000000, "일조"},
        {1000000010000, "일조일만"},
        {12000300000007, "일십이조삼억칠"},
        {9007199254740992, "구천칠조일천구백구십이억오천사백칠십사만구백구십이"},
        // A negative total reads as its magnitude.
        {-1234500, "일백이십삼만사천오백"},
        {-7, "칠"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(koreanAmountWords(Won(c.total)), QString::fromUtf8(c.words));
    }
}

TEST(KoreanAmountTest, CaptionStatesTheSameAmountInWordsAndFigures) {
    struct Case {
        qint64 total;
        const char* caption;
    };
    const Case cases[] = {
        {1234500, "금액 : 일백이십삼만사천오백원정(₩1,234,500)"},
        {0, "금액 : 원정(₩0)"},
        {1000000000000, "금액 : 일조원정(₩1,000,000,000,000)"},
        {-3300, "금액 : 삼천삼백원정(₩-3,300)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(amountCaption(Won(c.total)), QString::fromUtf8(c.caption));
    }
}

}  // namespace
