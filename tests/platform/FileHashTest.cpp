// The file digest that checks every copied data file: the published SHA-256 values, and files
// that span several pieces, read and copied.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "platform/os/FileHash.h"

namespace {

TEST(FileHash, KnownDigestsAndPieces) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray spanning(2 * os::kFilePiece + 7, '\0');
    for (qsizetype i = 0; i < spanning.size(); ++i) spanning[i] = char(i * 31 % 253);
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray hex;  // empty: the reference implementation's digest
        int pieces;
    };
    const Case cases[] = {
        {"empty", QByteArray(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         0},
        {"abc", QByteArray("abc"),
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", 1},
        {"one piece exactly", QByteArray(os::kFilePiece, 'a'), QByteArray(), 1},
        {"three pieces", spanning, QByteArray(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString src = dir.path() + QStringLiteral("/src");
        const QString dst = dir.path() + QStringLiteral("/dst");
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const QByteArray want = c.hex.isEmpty()
                                    ? QCryptographicHash::hash(c.bytes, QCryptographicHash::Sha256)
                                    : QByteArray::fromHex(c.hex);
        int pieces = 0;
        EXPECT_EQ(os::fileSha256(src, [&] { ++pieces; }), want);
        EXPECT_EQ(pieces, c.pieces);
        QByteArray copied;
        ASSERT_TRUE(os::copyWithSha256(src, dst, &copied));
        EXPECT_EQ(copied, want);
        EXPECT_EQ(os::fileSha256(dst), want);
    }
    EXPECT_TRUE(os::fileSha256(dir.path() + QStringLiteral("/none")).isEmpty());
}

}  // namespace
