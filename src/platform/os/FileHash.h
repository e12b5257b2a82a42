#pragma once
// The SHA-256 of a file's bytes, read in pieces: how a copy or a download is checked.

#include <QByteArray>
#include <QString>

namespace os {

// The raw 32-byte digest; empty when the file cannot be read.
QByteArray fileSha256(const QString& path);

}  // namespace os
