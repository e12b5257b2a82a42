// The particles in the program's own texts: every string literal of the sources is read, and a
// particle after one of the program's nouns must be the form that noun's last sound takes
// ("쿼르반을", not "쿼르반를"); a word put in with %1 takes its particle from text::withParticle,
// so no text follows a placeholder with a particle of its own.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "platform/text/Particle.h"

namespace {

using text::Particle;

struct Literal {
    QString where;  // file:line
    QString text;
};

bool isHangul(QChar c) {
    return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
}

// The string literals of a C++ source, adjacent ones joined as the compiler joins them; comments
// and character literals are passed over.
std::vector<Literal> literalsOf(const QString& path, const QString& src) {
    std::vector<Literal> out;
    int line = 1;
    int i = 0;
    const int n = int(src.size());
    bool joinNext = false;
    while (i < n) {
        const QChar c = src.at(i);
        if (c == u'\n') {
            ++line;
            ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && src.at(i + 1) == u'/') {
            while (i < n && src.at(i) != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && src.at(i + 1) == u'*') {
            i += 2;
            while (i + 1 < n && !(src.at(i) == u'*' && src.at(i + 1) == u'/')) {
                if (src.at(i) == u'\n') ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        if (c == u'\'') {
            ++i;
            while (i < n && src.at(i) != u'\'') i += src.at(i) == u'\\' ? 2 : 1;
            ++i;
            joinNext = false;
            continue;
        }
        if (c == u'"') {
            const int at = line;
            QString s;
            ++i;
            while (i < n && src.at(i) != u'"') {
                if (src.at(i) == u'\\' && i + 1 < n) {
                    s += src.at(i + 1) == u'n' ? QChar(u'\n') : src.at(i + 1);
                    i += 2;
                    continue;
                }
                if (src.at(i) == u'\n') ++line;
                s += src.at(i++);
            }
            ++i;
            if (joinNext && !out.empty())
                out.back().text += s;
            else
                out.push_back({path + u':' + QString::number(at), s});
            // A literal followed by another with only spaces (or a closing macro bracket and a
            // new opening, as QStringLiteral("a") "b" cannot be) between is one text.
            int j = i;
            while (j < n && src.at(j).isSpace()) ++j;
            joinNext = j < n && src.at(j) == u'"';
            continue;
        }
        if (!c.isSpace()) joinNext = false;
        ++i;
    }
    return out;
}

std::vector<Literal> programTexts() {
    std::vector<Literal> out;
    const QString root = QStringLiteral(QUORVAN_SOURCE_DIR "/src");
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString src = QString::fromUtf8(f.readAll());
        for (Literal& l : literalsOf(path.mid(root.size() + 1), src)) out.push_back(std::move(l));
    }
    return out;
}

// The program's own nouns that its texts put particles after.
const char* const kNouns[] = {
    "쿼르반",   "기초재고량", "현재고량", "재고량", "거래처",   "품목",     "제품",
    "코드",     "장부",       "항목",     "데이터", "파일",     "거래",     "견적서",
    "발주서",   "세금계산서", "계산서",   "명세서", "금액",     "수량",     "단가",
    "사업장",   "비밀번호",   "아이디",   "사용자", "프로그램", "서버",     "프린터",
    "작성일자", "거래일자",   "사원",     "담당자", "잔액",     "매출",     "매입",
    "수금",     "지급",       "반품",     "엑셀",   "문서",     "폴더",     "컴퓨터",
    "백업",     "권한",       "상호",     "대표자", "주소",     "전화번호", "메모",
    "그룹",     "품목명",     "거래처명", "장부명", "규격",     "단위",     "부가세",
    "공급가액", "세액",       "합계",     "위치",   "호스트",   "로그인",   "데이터베이스",
};

// The forms of each particle; the one withParticle does not pick for a noun is wrong after it.
struct Forms {
    Particle kind;
    const char16_t* a;
    const char16_t* b;
};
const Forms kForms[] = {
    {Particle::Topic, u"은", u"는"},    {Particle::Subject, u"이", u"가"},
    {Particle::Object, u"을", u"를"},   {Particle::With, u"과", u"와"},
    {Particle::Toward, u"으로", u"로"},
};

TEST(ProgramTextParticleTest, EveryParticleFitsTheNounBeforeIt) {
    const std::vector<Literal> texts = programTexts();
    ASSERT_GT(texts.size(), 1000u) << "the sources were not found under " << QUORVAN_SOURCE_DIR;
    QStringList wrong;
    for (const char* noun8 : kNouns) {
        const QString noun = QString::fromUtf8(noun8);
        for (const Forms& f : kForms) {
            const QString right = text::particle(noun, f.kind);
            const QString bad = noun + (right == QString::fromUtf16(f.a) ? QString::fromUtf16(f.b)
                                                                         : QString::fromUtf16(f.a));
            for (const Literal& l : texts) {
                for (qsizetype at = l.text.indexOf(bad); at >= 0;
                     at = l.text.indexOf(bad, at + 1)) {
                    const qsizetype end = at + bad.size();
                    // A longer word ("제품가격", "매입로그"), not a particle.
                    if (end < l.text.size() && isHangul(l.text.at(end))) continue;
                    wrong << l.where + QStringLiteral(": ") + l.text;
                }
            }
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(ProgramTextParticleTest, AWordPutInTakesItsParticleFromTheWord) {
    // "%1를": the text decides the particle before it knows the word.
    static const QRegularExpression placeholder(
        QStringLiteral("%\\d(은|는|이|가|을|를|과|와|으로|로)(?![가-힣])"));
    QStringList fixed;
    for (const Literal& l : programTexts())
        if (placeholder.match(l.text).hasMatch()) fixed << l.where + QStringLiteral(": ") + l.text;
    EXPECT_TRUE(fixed.isEmpty()) << fixed.join(u'\n').toStdString();
}

TEST(ProgramTextParticleTest, LiteralsAreReadAsTheCompilerJoinsThem) {
    const auto l = literalsOf(QStringLiteral("a.cpp"), QStringLiteral("f(\"쿼르반\"\n  \"를\"); // "
                                                                      "\"주석\"\ng('\"', \"x\");"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].text, QStringLiteral("쿼르반를"));
    EXPECT_EQ(l[0].where, QStringLiteral("a.cpp:1"));
    EXPECT_EQ(l[1].text, QStringLiteral("x"));
    EXPECT_EQ(l[1].where, QStringLiteral("a.cpp:3"));
}

}  // namespace
