#include "platform/text/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace text {

namespace {
// Qt's ICU maps "CP949" and "EUC-KR" to tables without the extension ('똠', '뷁' become
// substitutes); "windows-949" is the full code page.
constexpr const char* kCodec = "windows-949";

QString message_for(const QString& ch) {
    return QStringLiteral(
               "'%1' 글자는 한글 코드(CP949)로 저장할 수 없습니다.\n"
               "이 글자를 지우거나 다른 글자로 바꾼 뒤 다시 저장하십시오.")
        .arg(ch);
}

// Every modern Hangul syllable is in the code page (two bytes); checking them without the
// converter keeps byte counts of long Korean texts cheap.
bool isHangulSyllable(ushort u) {
    return u >= 0xAC00 && u <= 0xD7A3;
}

bool isLead(const QString& s, int i) {
    return s.at(i).isHighSurrogate() && i + 1 < s.size();
}

// One character of s starting at i (one or two UTF-16 units).
QString charAt(const QString& s, int i) {
    return s.mid(i, isLead(s, i) ? 2 : 1);
}

int charBytes(const QString& ch) {
    const ushort u = ch.at(0).unicode();
    if (ch.size() == 1 && u < 0x80) return 1;
    if (ch.size() == 1 && isHangulSyllable(u)) return 2;
    QStringEncoder enc(kCodec);
    return int(QByteArray(enc(ch)).size());
}

// Characters the windows-949 table encodes but the data file's KSC_5601 refuses ("Cannot
// transliterate character between character sets"): the engine's table leaves out the euro and
// registered signs, U+0080 and the private-use block that the Windows table maps to the
// user-defined byte pairs. Found by storing every BMP character of the table through a UTF8
// connection into a KSC_5601 text; the schema tests repeat that experiment against this list.
struct Range {
    ushort first, last;
};
constexpr Range kRefusedByDataFile[] = {
    {0x0080, 0x0080}, {0x00AE, 0x00AE}, {0x20AC, 0x20AC}, {0xE000, 0xE0BB}, {0xF8F7, 0xF8F7},
};

bool refusedByDataFile(ushort u) {
    for (const Range& r : kRefusedByDataFile)
        if (u >= r.first && u <= r.last) return true;
    return false;
}

bool encodable(const QString& ch) {
    if (ch.size() == 1 && (ch.at(0).unicode() < 0x80 || isHangulSyllable(ch.at(0).unicode())))
        return true;
    if (ch.size() == 1 && ch.at(0).isSurrogate()) return false;  // a lone half of a pair
    if (ch.size() == 1 && refusedByDataFile(ch.at(0).unicode())) return false;
    QStringEncoder enc(kCodec);
    const QByteArray b = enc(ch);
    if (enc.hasError() || b.isEmpty()) return false;
    QStringDecoder dec(kCodec);
    const QString back = dec(b);
    return !dec.hasError() && back == ch;
}
}  // namespace

QByteArray toAnsi(const QString& s) {
    QStringEncoder enc(kCodec);
    return enc(s);
}

QString fromAnsi(const QByteArray& bytes) {
    QStringDecoder dec(kCodec);
    return dec(bytes);
}

bool tryFromAnsi(const QByteArray& bytes, QString* out) {
    QStringDecoder dec(kCodec);
    QString s = dec(bytes);
    if (dec.hasError() || s.contains(QChar::ReplacementCharacter)) return false;
    // The decoder may accept byte pairs the code page leaves undefined by mapping them to private
    // use; a strict round trip tells real text from those.
    QStringEncoder enc(kCodec);
    if (QByteArray(enc(s)) != bytes) return false;
    if (out) *out = s;
    return true;
}

int ansiLength(const QString& s) {
    int n = 0;
    for (int i = 0; i < s.size(); i += isLead(s, i) ? 2 : 1) {
        const ushort u = s.at(i).unicode();
        n += u < 0x80 ? 1 : charBytes(charAt(s, i));
    }
    return n;
}

QString ansiCut(const QString& s, int maxBytes) {
    if (maxBytes <= 0) return QString();
    // No character takes more than two bytes: a text this short fits whole.
    if (s.size() * 2 <= maxBytes) return s;
    int n = 0;
    int i = 0;
    while (i < s.size()) {
        const QString ch = charAt(s, i);
        const int b = ch.at(0).unicode() < 0x80 ? 1 : charBytes(ch);
        if (n + b > maxBytes) break;
        n += b;
        i += ch.size();
    }
    return s.left(i);
}

QString firstUnencodable(const QString& s) {
    for (int i = 0; i < s.size(); i += isLead(s, i) ? 2 : 1) {
        if (s.at(i).unicode() < 0x80) continue;
        const QString ch = charAt(s, i);
        if (!encodable(ch)) return ch;
    }
    return QString();
}

UnencodableText::UnencodableText(const QString& character)
    : std::runtime_error(message_for(character).toStdString()), ch_(character) {}

QString UnencodableText::message() const {
    return message_for(ch_);
}

void requireEncodable(const QString& s) {
    const QString bad = firstUnencodable(s);
    if (!bad.isEmpty()) throw UnencodableText(bad);
}

bool isAscii(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

bool isAscii(const QByteArray& bytes) {
    for (const char c : bytes)
        if (quint8(c) >= 0x80) return false;
    return true;
}

}  // namespace text
