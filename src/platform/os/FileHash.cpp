#include "platform/os/FileHash.h"

#include <QCryptographicHash>
#include <QFile>

namespace os {

QByteArray fileSha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return h.result();
}

}  // namespace os
