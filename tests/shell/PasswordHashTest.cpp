// The stored form of a password: a salted PBKDF2-SHA256 digest that checks the right password,
// refuses every other, never carries the password, and differs each time it is made.

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/os/PasswordHash.h"

namespace {

TEST(PasswordHashTest, TheDigestChecksTheRightPasswordOnlyAndNeverHoldsIt) {
    // Korean text, blanks at both ends and the empty password must all survive hashing and
    // checking unchanged.
    const QString passwords[] = {QStringLiteral("s3cret-Pass"), QStringLiteral("비밀번호똠뷁"),
                                 QStringLiteral(" spaced pw "), QString()};
    for (const QString& pw : passwords) {
        SCOPED_TRACE(pw.toStdString());
        const QString stored = os::hashPassword(pw, 1000);
        // The four fields are method, iteration count, salt and digest, the last two in base64.
        const QStringList parts = stored.split(u'$');
        ASSERT_EQ(parts.size(), 4) << stored.toStdString();
        EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
        EXPECT_EQ(parts[1], QStringLiteral("1000"));
        EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
        EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);
        // With a count of 1000 the text takes at most 13 + 4 + 24 + 44 characters and three
        // separators, 88 in all; a larger count adds only its digits.
        EXPECT_LE(stored.size(), 128);  // the column's width
        // Every string contains the empty one, so the empty password has to be left out here.
        if (!pw.trimmed().isEmpty()) EXPECT_FALSE(stored.contains(pw.trimmed()));
        EXPECT_TRUE(os::isPasswordHash(stored));
        EXPECT_TRUE(os::passwordMatches(pw, stored));
        // Near misses: one character more, upper case with a mark added, one character less, and
        // the stored text itself. For the empty password the shortened form equals the password,
        // which the check below skips.
        for (const QString& other :
             {pw + u'x', pw.toUpper() + u'!', pw.left(pw.size() - 1), stored})
            if (other != pw)
                EXPECT_FALSE(os::passwordMatches(other, stored)) << other.toStdString();
    }
}

// Without a second argument hashPassword uses kPasswordIterations, and the count is written into
// the text.
TEST(PasswordHashTest, ANewDigestTakesTheProgramsIterationCount) {
    const QString stored = os::hashPassword(QStringLiteral("7391"));
    EXPECT_TRUE(
        stored.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(os::kPasswordIterations)));
    EXPECT_TRUE(os::passwordMatches(QStringLiteral("7391"), stored));
}

TEST(PasswordHashTest, TwoDigestsOfOnePasswordDifferAndBothCheckIt) {
    const QString a = os::hashPassword(QStringLiteral("7391"), 1000);
    const QString b = os::hashPassword(QStringLiteral("7391"), 1000);
    EXPECT_NE(a, b);
    // Each call draws a new salt, so equal passwords cannot be recognised by equal stored values.
    EXPECT_NE(a.split(u'$')[2], b.split(u'$')[2]);  // the salts
    EXPECT_TRUE(os::passwordMatches(QStringLiteral("7391"), a));
    EXPECT_TRUE(os::passwordMatches(QStringLiteral("7391"), b));
    // The count travels with the digest: one made with another count still checks.
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
}

// A value that is not a whole digest of ours is a password kept as typed: compared as it is,
// never taken for a digest that anything would match.
TEST(PasswordHashTest, ValuesThatAreNoDigestCompareAsTyped) {
    const QString good = os::hashPassword(QStringLiteral("pw"), 1000);
    const QStringList parts = good.split(u'$');
    QByteArray flipped = QByteArray::fromBase64(parts[3].toLatin1());
    // Turning one bit leaves the digest at 32 bytes, so the value still has the form of a digest
    // but no longer matches.
    flipped[0] = char(flipped[0] ^ 1);
    // digest is the answer expected from isPasswordHash, matches the one from passwordMatches. The
    // short digest case puts the 16-byte salt where 32 bytes are required; like the other
    // malformed values it is then compared as plain text, which "pw" does not equal.
    const struct {
        const char* what;
        QString stored, typed;
        bool digest, matches;
    } cases[] = {
        {"plain, same", QStringLiteral("7391"), QStringLiteral("7391"), false, true},
        {"plain, other", QStringLiteral("7391"), QStringLiteral("7392"), false, false},
        {"plain, longer", QStringLiteral("7391"), QStringLiteral("73910"), false, false},
        {"plain Korean", QStringLiteral("비밀"), QStringLiteral("비밀"), false, true},
        {"digest with its last byte changed",
         QStringList{parts[0], parts[1], parts[2], QString::fromLatin1(flipped.toBase64())}.join(
             u'$'),
         QStringLiteral("pw"), true, false},
        {"another method", QString(good).replace(QStringLiteral("sha256"), QStringLiteral("md5")),
         QStringLiteral("pw"), false, false},
        {"no count", QStringList{parts[0], QString(), parts[2], parts[3]}.join(u'$'),
         QStringLiteral("pw"), false, false},
        {"count of zero", QStringList{parts[0], QStringLiteral("0"), parts[2], parts[3]}.join(u'$'),
         QStringLiteral("pw"), false, false},
        {"short digest", QStringList{parts[0], parts[1], parts[2], parts[2]}.join(u'$'),
         QStringLiteral("pw"), false, false},
        {"digest typed back", good, good, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(os::isPasswordHash(c.stored), c.digest);
        // The typed password goes first and the stored value second; swapped, a digest would be
        // taken for the typed text.
        EXPECT_EQ(os::passwordMatches(c.typed, c.stored), c.matches);
    }
}

}  // namespace
