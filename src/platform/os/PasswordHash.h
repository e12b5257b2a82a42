#pragma once
// Passwords kept as salted, slow digests: PBKDF2 with HMAC-SHA256 over a random salt, written in
// a form that names its method and iteration count ("pbkdf2-sha256$<iterations>$<salt>$<digest>",
// salt and digest in base64), so that a later count can be chosen without breaking older rows.

#include <QString>

namespace os {

// The iteration count of a new digest: slow enough to make guessing costly, fast enough that a
// sign-in stays well under a second.
inline constexpr int kPasswordIterations = 120000;

// The stored form of password with a fresh random salt; two calls never give the same text.
QString hashPassword(const QString& password, int iterations = kPasswordIterations);

// True when stored is a digest this unit wrote (whatever its count), false for anything else,
// such as a password kept as typed by an older program.
bool isPasswordHash(const QString& stored);

// True when password matches stored. stored is a digest of this unit, or else a password kept as
// typed; either is compared in time that does not depend on where the texts differ.
bool passwordMatches(const QString& password, const QString& stored);

}  // namespace os
