#include "platform/os/FileHash.h"

#include <openssl/evp.h>

#include <unistd.h>

#include <QFile>
#include <memory>

namespace os {

namespace {

// SHA-256 through OpenSSL, which uses the processor's SHA instructions where it has them: the
// digest of a data file of a gigabyte is read twice for every checked copy, and a portable
// implementation takes several seconds for each reading.
class Sha256 {
  public:
    Sha256() : ctx_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        ok_ = ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) == 1;
    }
    void add(const QByteArray& piece) {
        ok_ = ok_ && EVP_DigestUpdate(ctx_.get(), piece.constData(), size_t(piece.size())) == 1;
    }
    // Empty when the digest could not be computed.
    QByteArray result() {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (!ok_ || EVP_DigestFinal_ex(ctx_.get(), out, &n) != 1) return {};
        return QByteArray(reinterpret_cast<const char*>(out), int(n));
    }

  private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx_;
    bool ok_ = false;
};

}  // namespace

QByteArray fileSha256(const QString& path, const std::function<void()>& afterPiece) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    Sha256 h;
    while (!f.atEnd()) {
        const QByteArray piece = f.read(kFilePiece);
        if (piece.isEmpty()) return {};  // a read error before the end
        h.add(piece);
        if (afterPiece) afterPiece();
    }
    return h.result();
}

bool copyWithSha256(const QString& source, const QString& target, QByteArray* digest,
                    const std::function<void()>& afterPiece) {
    QFile in(source), out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Sha256 h;
    while (!in.atEnd()) {
        const QByteArray piece = in.read(kFilePiece);
        if (piece.isEmpty() || out.write(piece) != piece.size()) return false;
        h.add(piece);
        if (afterPiece) afterPiece();
    }
    // On the disk before anyone renames it into place or deletes what it stands for: a copy
    // still in the page cache is lost with the power.
    if (!out.flush() || ::fsync(out.handle()) != 0) return false;
    out.close();
    if (out.error() != QFileDevice::NoError) return false;
    out.setPermissions(in.permissions());
    *digest = h.result();
    return !digest->isEmpty();
}

}  // namespace os
