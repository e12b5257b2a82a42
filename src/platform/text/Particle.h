#pragma once
// The particle after a word a message puts in: "상호는", "메모는", "코드를", "서울로", "파일로".
// Korean picks the form by the sound the word ends in (받침 or not), so a message built around
// a word names the word with the one form that fits instead of "은(는)".

#include <QString>

namespace text {

enum class Particle {
    Topic,    // 은 / 는
    Subject,  // 이 / 가
    Object,   // 을 / 를
    Toward,   // 으로 / 로 (로 after ㄹ as after a vowel)
    With,     // 과 / 와
};

// The form of the particle that fits the end of `word`: its last Hangul syllable; a number or
// a Latin capital (PDF, CP949) or file extension (.ini, .xlsx) by its Korean reading; otherwise,
// where the reading is not plain (a foreign word, a sign), both forms as "은(는)".
QString particle(const QString& word, Particle p);

// The word followed by its particle.
inline QString withParticle(const QString& word, Particle p) {
    return word + particle(word, p);
}

}  // namespace text
