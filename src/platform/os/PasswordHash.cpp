/*
 * Turns a password into a four-part text and checks a typed one against it. hashPassword and
 * passwordMatches both go through derive, so a change to its digest, output length or text
 * encoding stops stored rows from matching. parse reads the stored form and decides whether
 * passwordMatches derives again or compares the texts directly.
 */
#include "platform/os/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <array>

namespace os {

namespace {

const QString kMethod = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// A stored count above this is not ours: it would hold a sign-in for minutes.
constexpr int kMaxIterations = 10000000;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kDigestBytes);
}

// Every byte is looked at whatever the earlier ones held: the time tells nothing of how much of
// a guess was right.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    // Unequal lengths set diff before the loop, so a shared prefix cannot pass: "ab" against "abc"
    // starts at 1 and stays 1.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt, digest;
};

// Writes to out only after every check has passed, so a false return leaves it untouched.
bool parse(const QString& stored, Parsed* out) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kMethod) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations) return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !digest || salt.decoded.isEmpty() || digest.decoded.size() != kDigestBytes)
        return false;
    out->iterations = iterations;
    out->salt = salt.decoded;
    out->digest = digest.decoded;
    return true;
}

}  // namespace

QString hashPassword(const QString& password, int iterations) {
    std::array<quint32, kSaltBytes / sizeof(quint32)> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), kSaltBytes);
    // Base64 has no '$', so the split in parse finds exactly four parts: 16 salt bytes become 24
    // characters, 32 digest bytes 44.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kMethod, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, iterations).toBase64()));
}

bool isPasswordHash(const QString& stored) {
    Parsed p;
    return parse(stored, &p);
}

bool passwordMatches(const QString& password, const QString& stored) {
    Parsed p;
    // Takes the count and salt from the stored text, not kPasswordIterations, so rows written with
    // another count still match.
    if (parse(stored, &p)) return sameBytes(derive(password, p.salt, p.iterations), p.digest);
    return sameBytes(password.toUtf8(), stored.toUtf8());
}

}  // namespace os
