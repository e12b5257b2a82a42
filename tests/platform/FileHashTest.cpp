// The file digest that checks every copied data file: the published SHA-256 values, and files
// that span several pieces, read and copied.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "platform/os/FileHash.h"

namespace {

TEST(FileHash, KnownDigestsAndPieces) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray spanning(2 * os::kFilePiece + 7, '\0');
    for (qsizetype i = 0; i < spanning.size(); ++i) spanning[i] = char(i * 31 % 253);
    // More than the few pieces read at once, so that buffers are filled again.
    QByteArray several(9 * os::kFilePiece + 3, '\0');
    for (qsizetype i = 0; i < several.size(); ++i) several[i] = char(i * 17 % 251);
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
        {"several reads and a tail", several, QByteArray(), 10},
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

QByteArray patterned(qint64 size) {
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 4093) % 251);
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A checked copy holds its source's bytes and permissions whatever the size, around the pieces
// read at once and the parts compared; its steps are one per piece copied, then one per piece
// read back, with the hook before the check in between.
TEST(CheckedCopy, CopiesAnySizeWithItsSteps) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 piece = os::kFilePiece;
    struct Case {
        qint64 size;
        int pieces;
    };
    const Case cases[] = {{0, 0},
                          {1, 1},
                          {piece, 1},
                          {4 * piece, 4},
                          {4 * piece + 1, 5},
                          {8 * piece, 8},
                          {23 * piece + 77, 24}};
    const QString src = dir.path() + QStringLiteral("/src");
    const QString dst = dir.path() + QStringLiteral("/dst");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray bytes = patterned(c.size);
        writeFile(src, bytes);
        QFile::setPermissions(
            src, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        writeFile(dst, QByteArray("an older, longer file in the way of the copy"));
        int steps = 0, stepsAtCheck = -1;
        EXPECT_EQ(os::copyChecked(
                      src, dst, [&] { ++steps; }, [&] { stepsAtCheck = steps; }),
                  os::CheckedCopy::Done);
        EXPECT_EQ(stepsAtCheck, c.pieces);
        EXPECT_EQ(steps, 2 * c.pieces);
        EXPECT_TRUE(readFile(dst) == bytes);
        EXPECT_EQ(QFile::permissions(dst), QFile::permissions(src));
    }
}

// A copy whose bytes are not its source's when read back is told apart from one that could not
// be made at all; a copy that differs anywhere, or is shorter or longer, is refused.
TEST(CheckedCopy, ACopyThatDiffersOrCannotBeMadeIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 piece = os::kFilePiece;
    const QString src = dir.path() + QStringLiteral("/src");
    const QString dst = dir.path() + QStringLiteral("/dst");
    const qint64 size = 9 * piece + 5;
    writeFile(src, patterned(size));
    struct Case {
        const char* what;
        std::function<void(QFile&)> spoil;
    };
    const auto byteAt = [](qint64 at) {
        return [at](QFile& f) {
            f.seek(at);
            char c = 0;
            f.peek(&c, 1);
            f.write(QByteArray(1, char(c ^ 1)));
        };
    };
    const Case cases[] = {
        {"first byte", byteAt(0)},
        {"a byte in a later part", byteAt(6 * piece + 3)},
        {"last byte", byteAt(size - 1)},
        {"one byte short", [&](QFile& f) { f.resize(size - 1); }},
        {"a part short", [&](QFile& f) { f.resize(4 * piece); }},
        {"one byte more", [&](QFile& f) { f.resize(size + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(os::copyChecked(src, dst, {},
                                  [&] {
                                      QFile f(dst);
                                      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                                      c.spoil(f);
                                  }),
                  os::CheckedCopy::Differs);
    }
    EXPECT_EQ(os::copyChecked(dir.path() + QStringLiteral("/none"), dst),
              os::CheckedCopy::NotCopied);
    EXPECT_EQ(os::copyChecked(src, dir.path() + QStringLiteral("/no/such/folder/dst")),
              os::CheckedCopy::NotCopied);
}

// A copy stopped from its step, while copying or while reading back, ends at once with the
// exception, whatever the threads that read, digest and write were doing; the next copy works.
TEST(CheckedCopy, AStepThatThrowsEndsTheCopy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString src = dir.path() + QStringLiteral("/src");
    const QString dst = dir.path() + QStringLiteral("/dst");
    writeFile(src, patterned(13 * os::kFilePiece + 9));
    // 14 pieces copied, then 14 read back.
    for (const int at : {1, 4, 5, 13, 14, 15, 20, 28}) {
        SCOPED_TRACE(at);
        int steps = 0;
        EXPECT_THROW(os::copyChecked(src, dst,
                                     [&] {
                                         if (++steps == at) throw std::runtime_error("stopped");
                                     }),
                     std::runtime_error);
        EXPECT_EQ(steps, at);
        // The plain copy has only the 14 steps of its copying.
        int plainSteps = 0;
        QByteArray digest;
        EXPECT_THROW(os::copyWithSha256(src, dst, &digest,
                                        [&] {
                                            if (++plainSteps == (at - 1) % 14 + 1)
                                                throw std::runtime_error("stopped");
                                        }),
                     std::runtime_error);
    }
    EXPECT_EQ(os::copyChecked(src, dst), os::CheckedCopy::Done);
    EXPECT_TRUE(readFile(dst) == readFile(src));
}

}  // namespace
