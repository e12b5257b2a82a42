#pragma once
// Text in the Korean ANSI code page (CP949 with its extension), the code page every text column of
// the data file is held in. Column widths are counted in its bytes: a Hangul syllable takes two,
// ASCII one.

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace text {

// Encodes to the code page. Characters the code page cannot hold are replaced by the encoder;
// callers that store text check it with firstUnencodable() first.
QByteArray toAnsi(const QString& s);
QString fromAnsi(const QByteArray& bytes);

// Decodes strictly: false when the bytes are not valid in the code page.
bool tryFromAnsi(const QByteArray& bytes, QString* out);

// Whether every character (every byte) is below 0x80, where the code page and Unicode are ASCII
// alike: such a text is its stored bytes, and orders alike in both.
bool isAscii(const QString& s);
bool isAscii(const QByteArray& bytes);

// Length of s in code-page bytes.
int ansiLength(const QString& s);

// The longest prefix of s that takes at most maxBytes code-page bytes; never splits a character
// (a two-byte syllable that would straddle the limit is left out whole).
QString ansiCut(const QString& s, int maxBytes);

// The first character (a whole surrogate pair where it is one) that the code page cannot hold,
// or an empty string when all of s can be stored. "Hold" is the data file's KSC_5601: the few
// characters that windows-949 encodes but the data file refuses (the euro sign, ...) count too.
QString firstUnencodable(const QString& s);

// Thrown where text that the code page cannot hold would otherwise be stored as a substitute.
class UnencodableText : public std::runtime_error {
  public:
    explicit UnencodableText(const QString& character);
    const QString& character() const { return ch_; }
    // The Korean message for the user.
    QString message() const;

  private:
    QString ch_;
};

// Throws UnencodableText when s holds a character the code page cannot hold.
void requireEncodable(const QString& s);

}  // namespace text
