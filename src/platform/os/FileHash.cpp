#include "platform/os/FileHash.h"

#include <QCryptographicHash>
#include <QFile>

namespace os {

QByteArray fileSha256(const QString& path, const std::function<void()>& afterPiece) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    while (!f.atEnd()) {
        const QByteArray piece = f.read(kFilePiece);
        if (piece.isEmpty()) return {};  // a read error before the end
        h.addData(piece);
        if (afterPiece) afterPiece();
    }
    return h.result();
}

bool copyWithSha256(const QString& source, const QString& target, QByteArray* digest,
                    const std::function<void()>& afterPiece) {
    QFile in(source), out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QCryptographicHash h(QCryptographicHash::Sha256);
    while (!in.atEnd()) {
        const QByteArray piece = in.read(kFilePiece);
        if (piece.isEmpty() || out.write(piece) != piece.size()) return false;
        h.addData(piece);
        if (afterPiece) afterPiece();
    }
    out.close();
    if (out.error() != QFileDevice::NoError) return false;
    out.setPermissions(in.permissions());
    *digest = h.result();
    return true;
}

}  // namespace os
