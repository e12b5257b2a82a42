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

}  // namespace os
