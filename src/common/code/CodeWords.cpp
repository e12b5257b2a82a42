/*
 * Translates between stored letters and shown words by position: a letter's place in its letter
 * string is the index of its word in the matching list, so the two must keep the same order. An
 * unknown letter becomes -1 in indexIn, which at() turns into an empty word.
 */
#include "common/code/CodeWords.h"

namespace codewords {

namespace {

int indexIn(const char* letters, const QString& letter) {
    // After trimming, exactly one character must remain: "O  " is found, while an empty value or
    // "OI" gives -1.
    const QString l = trimmedChar(letter);
    if (l.size() != 1) return -1;
    for (int i = 0; letters[i]; ++i)
        if (l[0] == QLatin1Char(letters[i])) return i;
    return -1;
}

QString at(const QStringList& words, int i) {
    return i >= 0 && i < words.size() ? words[i] : QString();
}

// Same order as partnerWords(): "I" is index 1, "매입처".
const char* const kPartnerLetters = "OIM";

}  // namespace

// Only blanks at the end go; a leading blank stays, so " O" has two characters and matches no
// letter.
QString trimmedChar(const QString& value) {
    int n = int(value.size());
    while (n > 0 && value[n - 1] == u' ') --n;
    return value.left(n);
}

QStringList vatWords() {
    return {QStringLiteral("포함"), QStringLiteral("별도"), QStringLiteral("면세"),
            QStringLiteral("영세"), QStringLiteral("없음")};
}

QStringList vatEntryWords() {
    QStringList w = vatWords();
    // Index 3 is the place of Z in kVatLetters.
    w[3] = QStringLiteral("영세율");
    return w;
}

QString vatWord(const QString& letter) {
    return at(vatWords(), vatIndex(letter));
}
QString vatEntryWord(const QString& letter) {
    return at(vatEntryWords(), vatIndex(letter));
}
int vatIndex(const QString& letter) {
    return indexIn(kVatLetters, letter);
}
QString vatLetter(int index) {
    // The 5 is the length of kVatLetters and has to change with it.
    return index >= 0 && index < 5 ? QString(QLatin1Char(kVatLetters[index])) : QString();
}

QStringList partnerWords() {
    return {QStringLiteral("매출처"), QStringLiteral("매입처"), QStringLiteral("혼합처")};
}
QString partnerWord(const QString& letter) {
    return at(partnerWords(), partnerIndex(letter));
}
int partnerIndex(const QString& letter) {
    return indexIn(kPartnerLetters, letter);
}
QString partnerLetter(int index) {
    return index >= 0 && index < 3 ? QString(QLatin1Char(kPartnerLetters[index])) : QString();
}

QString employeeTypeWord(const QString& belong, const QString& type) {
    if (trimmedChar(belong) != u"H") return QString();
    return isRightsUser(type) ? kRightsUserWord : kAdminWord;
}

bool rightGranted(const QString& letter) {
    return trimmedChar(letter) != u"N";
}
QString rightLetter(bool granted) {
    return granted ? QStringLiteral("Y") : QStringLiteral("N");
}
bool isRightsUser(const QString& type) {
    return trimmedChar(type) == u"U";
}
QString typeLetter(bool rightsUser) {
    return rightsUser ? QStringLiteral("U") : QStringLiteral("A");
}

}  // namespace codewords
