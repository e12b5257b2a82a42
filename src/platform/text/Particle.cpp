#include "platform/text/Particle.h"

namespace text {

namespace {

// How a word ends, for the choice of its particle.
enum class Ending { Vowel, Rieul, Consonant, Unknown };

Ending ofSyllable(char16_t c) {
    const int final = (c - 0xAC00) % 28;
    return final == 0 ? Ending::Vowel : final == 8 ? Ending::Rieul : Ending::Consonant;
}

// A number read in Korean: by its last digit (일, 이, 삼 ... 영) or, when it ends in zeros,
// by its unit (십, 백, 천, 만, 억, 조).
Ending ofNumber(const QString& digits) {
    int zeros = 0;
    while (zeros < digits.size() && digits.at(digits.size() - 1 - zeros) == u'0') ++zeros;
    if (zeros == 0) {
        switch (digits.back().unicode()) {
            case u'1':
            case u'7':
            case u'8':
                return Ending::Rieul;  // 일, 칠, 팔
            case u'3':
            case u'6':
                return Ending::Consonant;  // 삼, 육
            default:
                return Ending::Vowel;  // 이, 사, 오, 구
        }
    }
    if (zeros == digits.size()) return Ending::Consonant;  // 영
    if (zeros == 1) return Ending::Consonant;              // 십
    if (zeros == 2) return Ending::Consonant;              // 백
    if (zeros < 12) return Ending::Consonant;              // 천, 만, 억
    if (zeros < 16) return Ending::Vowel;                  // 조
    return Ending::Unknown;
}

// A Latin letter read by its Korean name: 엘, 알 end in ㄹ; 엠, 엔 in another consonant;
// every other name (에이, 비, 씨, ... 제트) in a vowel.
Ending ofLetter(QChar c) {
    switch (c.toUpper().unicode()) {
        case u'L':
        case u'R':
            return Ending::Rieul;
        case u'M':
        case u'N':
            return Ending::Consonant;
        default:
            return Ending::Vowel;
    }
}

bool isLatin(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

Ending endingOf(const QString& word) {
    int end = word.size();
    // Closing marks and spaces after the word do not sound: "(주)", "'코드'", "[상호]".
    while (end > 0 && QStringView(u" \t\r\n)]}'\"’”>").contains(word.at(end - 1))) --end;
    if (end == 0) return Ending::Unknown;
    const QChar last = word.at(end - 1);
    if (last.unicode() >= 0xAC00 && last.unicode() <= 0xD7A3) return ofSyllable(last.unicode());
    if (last.isDigit() && last.unicode() < 0x80) {
        int start = end;
        while (start > 0 && word.at(start - 1) >= u'0' && word.at(start - 1) <= u'9') --start;
        return ofNumber(word.mid(start, end - start));
    }
    if (isLatin(last)) {
        int start = end;
        while (start > 0 && isLatin(word.at(start - 1))) --start;
        const QString run = word.mid(start, end - start);
        // Capitals (PDF, SQL) and a file's extension (.ini, .xlsx) are read letter by letter;
        // any other Latin word is read as a word, which this cannot tell.
        const bool extension = start > 0 && word.at(start - 1) == u'.';
        if (run == run.toUpper() || extension) return ofLetter(last);
    }
    return Ending::Unknown;
}

}  // namespace

QString particle(const QString& word, Particle p) {
    struct Forms {
        const char16_t* consonant;
        const char16_t* vowel;
        const char16_t* both;
    };
    static const Forms forms[] = {
        {u"은", u"는", u"은(는)"},   {u"이", u"가", u"이(가)"}, {u"을", u"를", u"을(를)"},
        {u"으로", u"로", u"(으)로"}, {u"과", u"와", u"과(와)"},
    };
    const Forms& f = forms[int(p)];
    switch (endingOf(word)) {
        case Ending::Vowel:
            return QString::fromUtf16(f.vowel);
        case Ending::Rieul:
            return QString::fromUtf16(p == Particle::Toward ? f.vowel : f.consonant);
        case Ending::Consonant:
            return QString::fromUtf16(f.consonant);
        case Ending::Unknown:
            break;
    }
    return QString::fromUtf16(f.both);
}

}  // namespace text
