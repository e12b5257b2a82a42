// The settings file keeps one key to a line: a value that would break a line is refused before
// anything changes, and a value that is written reads back as it was.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/os/IniFile.h"

namespace {

// Checks which values the settings class takes, through real files in temporary directories. One
// test feeds it control characters and compares the file byte for byte before and after a save,
// with this helper reading the raw bytes. The other asks a static predicate whether a value
// survives the file, then proves each yes by saving it and loading it again.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty array, which differs from the non-empty content
    // the first test compares with.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(IniFileValue, AControlCharacterIsRefusedAndTheFileStaysAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/User.ini");
    {
        // The inner block destroys the QFile, which flushes and closes it before the bytes are
        // read back.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "[Setting]\r\nVer=7.0\r\n\r\n[User]\r\nProtocol=1\r\nHostname=\r\n"
            "Datalocation=c:\\Quorvan\\data\\quorvan_data.idb\r\n");
    }
    const QByteArray before = bytesOf(path);
    struct Case {
        const char* what;
        QString value;
    };
    // Written raw, the CR LF value would end the Hostname line at \\A and add Protocol=2 to a
    // section that already holds Protocol=1.
    const QList<Case> cases{
        {"carriage return and a key after it", QStringLiteral("\\\\A\rDatalocation=")},
        {"line feed and a section after it", QStringLiteral("\\\\A\n[User]")},
        {"CR LF", QStringLiteral("\\\\A\r\nProtocol=2")},
        {"NUL", QStringLiteral("\\\\A") + QChar(u'\0') + QStringLiteral("B")},
        {"tab", QStringLiteral("\\\\A\tB")},
        {"escape", QStringLiteral("\\\\A\x1B[0m")},
        {"unit separator", QStringLiteral("\\\\A\x1F")},
        {"DEL", QStringLiteral("\\\\A\x7F")},
        {"only a line feed", QStringLiteral("\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        os::IniFile ini(path);
        EXPECT_FALSE(os::IniFile::readsBack(c.value));
        EXPECT_GE(os::IniFile::controlCharacter(c.value), 0);
        try {
            ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"), c.value);
            // Records the failure without leaving the test, so the checks below still show whether
            // the object or the file changed.
            ADD_FAILURE() << "the value was taken";
        } catch (const os::ValueRefused& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("제어 문자")));
        }
        // What the object holds is unchanged: a save of it writes the file as it was.
        EXPECT_EQ(ini.value(QStringLiteral("User"), QStringLiteral("Hostname")), QString());
        ini.save();
        EXPECT_EQ(bytesOf(path), before);
    }
    // A key or a section with a line break is refused too.
    os::IniFile ini(path);
    // The value "v" is harmless here, so the refusal can come only from the section name, and
    // below only from the key.
    EXPECT_THROW(ini.setValue(QStringLiteral("User\n"), QStringLiteral("K"), QStringLiteral("v")),
                 os::ValueRefused);
    EXPECT_THROW(ini.setValue(QStringLiteral("User"), QStringLiteral("K\r"), QStringLiteral("v")),
                 os::ValueRefused);
}

TEST(IniFileValue, WhatIsWrittenReadsBackAsItWasOrIsNotOfferedAsSuch) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/User.ini");
    struct Case {
        QString value;
        bool readsBack;
    };
    // Blanks and quotes count only at the ends: a space or quote inside a value survives.
    const QList<Case> cases{
        {QStringLiteral("\\\\사무실PC"), true},
        {QStringLiteral("\\\\o'brien-pc.local"), true},
        {QStringLiteral("\\\\say\"hi.local"), true},
        {QStringLiteral("\\\\back\\slash.local"), true},
        {QStringLiteral("\\\\my office.local"), true},
        {QStringLiteral(" \\\\LEADING"), false},
        {QStringLiteral("\\\\TRAILING "), false},
        {QStringLiteral("\"\\\\QUOTED\""), false},
        {QStringLiteral("'\\\\QUOTED'"), false},
        {QStringLiteral("\\\\이모지😀"), false},  // not in the code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(os::IniFile::readsBack(c.value), c.readsBack);
        if (!c.readsBack) continue;
        // The first accepted case starts with no file, so its save has to create one; later cases
        // overwrite the same key.
        os::IniFile ini(path);
        ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"), c.value);
        ini.save();
        // A second object loads the path, so the value compared comes from the disk and not from
        // the memory of the one that wrote it.
        EXPECT_EQ(os::IniFile(path).value(QStringLiteral("User"), QStringLiteral("Hostname")),
                  c.value);
    }
}

}  // namespace
