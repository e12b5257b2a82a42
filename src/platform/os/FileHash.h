#pragma once
// The SHA-256 of a file's bytes, read in pieces: how a copy or a download is checked.

#include <QByteArray>
#include <QString>
#include <functional>

namespace os {

// The piece a file is read in, for a digest or a copy.
constexpr qint64 kFilePiece = 1024 * 1024;

// The raw 32-byte digest; empty when the file cannot be read. afterPiece, when given, is called
// after each piece read, so that a long read can show its progress.
QByteArray fileSha256(const QString& path, const std::function<void()>& afterPiece = {});

// Copies source to target piece by piece; the digest of the bytes read comes back in *digest.
// False when a file cannot be opened or a piece cannot be read or written (a full disk); the
// target is then left as far as it got, for the caller to remove.
bool copyWithSha256(const QString& source, const QString& target, QByteArray* digest,
                    const std::function<void()>& afterPiece = {});

}  // namespace os
