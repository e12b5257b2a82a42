#pragma once
// The SHA-256 of a file's bytes, read in pieces: how a copy or a download is checked.

#include <QByteArray>
#include <QString>
#include <functional>

namespace os {

// The piece a file's progress is counted in, for a digest or a copy: afterPiece below is called
// once for each piece, the last one counted whole.
constexpr qint64 kFilePiece = 1024 * 1024;

// The raw 32-byte digest; empty when the file cannot be read. afterPiece, when given, is called
// after each piece read, so that a long read can show its progress.
QByteArray fileSha256(const QString& path, const std::function<void()>& afterPiece = {});

// Copies source to target piece by piece; the digest of the bytes read comes back in *digest.
// The copy is on the disk (fsync) when it returns true. False when a file cannot be opened or a
// piece cannot be read or written (a full disk); the target is then left as far as it got, for
// the caller to remove.
bool copyWithSha256(const QString& source, const QString& target, QByteArray* digest,
                    const std::function<void()>& afterPiece = {});

enum class CheckedCopy {
    Done,       // the copy is on the disk and holds exactly the bytes read from the source
    NotCopied,  // a file could not be opened, read or written (a full disk)
    Differs,    // the copy read back does not give the digest of the source
};

// Copies source to target and checks it: the SHA-256 digests of the source's successive parts
// are taken from the same reading that feeds the copy, and once the copy is written it is read
// back for the digests of its own parts, while it goes on to the disk; every part must match.
// The parts' digests are taken on several threads: one digest of a whole gigabyte is bound to
// one processor. afterPiece is called once for each piece copied and once for each piece read
// back; beforeCheck, when given, between the two. The target is left, whatever the answer, for
// the caller to rename or remove.
CheckedCopy copyChecked(const QString& source, const QString& target,
                        const std::function<void()>& afterPiece = {},
                        const std::function<void()>& beforeCheck = {});

}  // namespace os
