// The particle after a word a message puts in, by the sound the word ends in.

#include <gtest/gtest.h>

#include <QString>

#include "platform/text/Particle.h"

namespace {

using text::Particle;

TEST(ParticleTest, FormByTheLastSound) {
    struct Case {
        const char* word;
        Particle p;
        const char* expected;
    };
    const Case cases[] = {
        // Hangul: with and without 받침, and ㄹ, which takes 로 as a vowel does.
        {"상호", Particle::Topic, "상호는"},
        {"메모", Particle::Topic, "메모는"},
        {"품목명", Particle::Topic, "품목명은"},
        {"거래처", Particle::Subject, "거래처가"},
        {"코드", Particle::Object, "코드를"},
        {"장부", Particle::Subject, "장부가"},
        {"계좌번호", Particle::Object, "계좌번호를"},
        {"전화번호", Particle::With, "전화번호와"},
        {"주소", Particle::Toward, "주소로"},
        {"서울", Particle::Toward, "서울로"},
        {"파일", Particle::Toward, "파일로"},
        {"파일", Particle::Object, "파일을"},
        {"부산", Particle::Toward, "부산으로"},
        {"은행", Particle::With, "은행과"},
        // Closing marks do not sound.
        {"'서울농산'", Particle::Subject, "'서울농산'이"},
        {"[단가]", Particle::Topic, "[단가]는"},
        // Numbers by their reading: 일 칠 팔 end in ㄹ, 삼 육 영 십 백 천 만 in another consonant.
        {"1", Particle::Toward, "1로"},
        {"7", Particle::Object, "7을"},
        {"2", Particle::Object, "2를"},
        {"3", Particle::Topic, "3은"},
        {"CP949", Particle::Topic, "CP949는"},
        {"0", Particle::Subject, "0이"},
        {"10", Particle::Toward, "10으로"},
        {"100", Particle::Object, "100을"},
        {"3.5", Particle::Subject, "3.5가"},
        {"1000000000000", Particle::Topic, "1000000000000는"},  // 조
        // Capitals and extensions letter by letter.
        {"PDF", Particle::Object, "PDF를"},
        {"SQL", Particle::Toward, "SQL로"},
        {"SQL", Particle::Subject, "SQL이"},
        {"ROM", Particle::Topic, "ROM은"},
        {"/home/a/User.ini", Particle::Object, "/home/a/User.ini를"},
        {"/data/quorvan.fdb", Particle::Subject, "/data/quorvan.fdb가"},
        {"장부.xlsx", Particle::Topic, "장부.xlsx는"},
        // A reading this cannot tell: both forms.
        {"Quorvan", Particle::Topic, "Quorvan은(는)"},
        {"backup", Particle::Subject, "backup이(가)"},
        {"/tmp/", Particle::Object, "/tmp/을(를)"},
        {"", Particle::Toward, "(으)로"},
        {"?", Particle::With, "?과(와)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::withParticle(QString::fromUtf8(c.word), c.p), QString::fromUtf8(c.expected))
            << c.word;
}

}  // namespace
