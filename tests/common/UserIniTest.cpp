/*
 * Checks the settings file User.ini, from its text to the database name. A data location is three
 * values, protocol, host and path, which userini reads from and saves to the file and joins into a
 * database name. The first tests check the joining alone; the file tests write real files in a
 * temporary folder and read them back as text, as raw bytes or by their permissions. A file that
 * is not in the code page can be loaded, but saving it throws and its bytes stay.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "common/program/UserIni.h"
#include "platform/text/CodePage.h"

using userini::DataLocation;

TEST(DataLocation, NameByTheRule) {
    struct Case {
        DataLocation loc;
        QString name;
    };
    // Protocol 2 joins host and path with a backslash even when the host is empty; protocol 1 uses
    // a colon, and without a host gives the path alone. The joined text is trimmed only at its
    // ends, so the blank between srv and the colon stays.
    const Case cases[] = {
        {{"2", "\\\\SRV", "c:\\data\\main.idb"}, "\\\\SRV\\c:\\data\\main.idb"},
        {{"1", "srv", "c:\\data\\main.idb"}, "srv:c:\\data\\main.idb"},
        {{"2", "", "c:\\data\\main.idb"}, "\\c:\\data\\main.idb"},
        {{"1", "", " c:\\data\\main.idb"}, " c:\\data\\main.idb"},  // no host: untrimmed
        {{"1", " srv ", "/db/x.idb "}, "srv :/db/x.idb"},           // joined, then trimmed
        {{"", "", ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(userini::databaseName(c.loc), c.name) << c.name.toStdString();
}

TEST(DataLocation, LinuxNames) {
    qputenv("QUORVAN_HOME", "/home/u/Quorvan");
    struct Case {
        DataLocation loc;
        QString name;
    };
    // Without a host the path is on this computer: the drive and Quorvan folder, in upper or lower
    // case and with either slash, give way to QUORVAN_HOME, so C:/QUORVAN/data/x.idb becomes
    // /home/u/Quorvan/data/x.idb. With a host the path is the server's and stays as typed.
    const Case cases[] = {
        {{"1", "", "c:\\Quorvan\\data\\quorvan_data.idb"}, "/home/u/Quorvan/data/quorvan_data.idb"},
        {{"1", "", "C:/QUORVAN/data/x.idb"}, "/home/u/Quorvan/data/x.idb"},
        {{"1", "", "/srv/firebird/main.idb"}, "/srv/firebird/main.idb"},
        {{"1", "127.0.0.1/3055", "/srv/main.idb"}, "127.0.0.1/3055:/srv/main.idb"},
        // Firebird on Linux reaches a Windows-network server by TCP
        {{"2", "\\\\SRV", "c:\\Quorvan\\data\\quorvan_data.idb"},
         "SRV:c:\\Quorvan\\data\\quorvan_data.idb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(userini::nativeDatabaseName(c.loc), c.name) << c.name.toStdString();
    // The variable belongs to the whole process, so later tests would see it too.
    qunsetenv("QUORVAN_HOME");
}

TEST(DataLocation, ProtocolAndPathChecked) {
    // An empty answer means the location passed; otherwise it is a message saying what is wrong.
    EXPECT_EQ(userini::checkDataLocation({"1", "", "c:\\a.idb"}), QString());
    EXPECT_EQ(userini::checkDataLocation({"2", "\\\\S", "c:\\a.idb"}), QString());
    EXPECT_TRUE(userini::checkDataLocation({"TCP", "", "c:\\a.idb"})
                    .contains(QStringLiteral("알 수 없습니다")));
    // A path of blanks counts as missing, and the message names its key.
    EXPECT_TRUE(
        userini::checkDataLocation({"1", "", "  "}).contains(QStringLiteral("Datalocation")));
}

TEST(IniFile, RoundTripKeepsCodePageBackslashesAndUnknownLines) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/User.ini");
    // The syllable 똠 is in CP949 but not in the smaller EUC-KR set, so a narrower codec would lose
    // it.
    const QString original = QStringLiteral(
        "; 설치할 때 만든 파일\r\n"
        "[Setting]\r\n"
        "Ver=7.0\r\n"
        "Name=홍길동똠\r\n"
        "\r\n"
        "[User]\r\n"
        "Protocol=2\r\n"
        "Hostname=\\\\SERVER\r\n"
        "Datalocation=c:\\Quorvan\\data\\quorvan_data.idb\r\n"
        "Other=남김\r\n");
    {
        // The block closes the file, and so flushes it, before IniFile reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text::toAnsi(original));
    }
    os::IniFile ini(path);
    ASSERT_EQ(ini.state(), os::IniFile::State::Read);
    EXPECT_EQ(ini.value("setting", "name"), QStringLiteral("홍길동똠"));  // case of names ignored
    EXPECT_EQ(ini.value("User", "Hostname"), QStringLiteral("\\\\SERVER"));
    EXPECT_EQ(ini.value("User", "Datalocation"),
              QStringLiteral("c:\\Quorvan\\data\\quorvan_data.idb"));
    EXPECT_EQ(ini.value("User", "Missing", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.value("Nowhere", "Ver"), QString());

    ini.setValue("Setting", "Name", QStringLiteral("김철수"));
    ini.setValue("Setting", "NameCheck", QStringLiteral("Y"));  // a new key goes into its section
    // A section that is not there yet is added at the end after a blank line, while NameCheck goes
    // before the blank line that ends [Setting].
    ini.setValue("Ftp_Server", "Ip", QStringLiteral("1.2.3.4"));
    ini.save();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Comparing the whole text shows that the comment, the blank lines and the unknown key Other
    // keep their places.
    EXPECT_EQ(text::fromAnsi(bytes),
              QStringLiteral("; 설치할 때 만든 파일\r\n"
                             "[Setting]\r\n"
                             "Ver=7.0\r\n"
                             "Name=김철수\r\n"
                             "NameCheck=Y\r\n"
                             "\r\n"
                             "[User]\r\n"
                             "Protocol=2\r\n"
                             "Hostname=\\\\SERVER\r\n"
                             "Datalocation=c:\\Quorvan\\data\\quorvan_data.idb\r\n"
                             "Other=남김\r\n"
                             "\r\n"
                             "[Ftp_Server]\r\n"
                             "Ip=1.2.3.4\r\n"));
    EXPECT_TRUE(bytes.contains(text::toAnsi(QStringLiteral("김철수"))));
}

TEST(IniFile, FilesThatCannotBeReadAreNeverOverwritten) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/User.ini");
    const QByteArray utf8 = QStringLiteral("[Setting]\nName=홍길동\n").toUtf8();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(utf8);
    }
    os::IniFile ini(path);
    EXPECT_EQ(ini.state(), os::IniFile::State::NotCodePage);
    EXPECT_FALSE(userini::loadProblem(ini).isEmpty());
    // The change is accepted here; it is save() that refuses, since rewriting text it could not
    // decode would destroy the name.
    ini.setValue("Setting", "Name", "x");
    EXPECT_THROW(ini.save(), std::runtime_error);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), utf8);

    os::IniFile missing(dir.path() + QStringLiteral("/none.ini"));
    EXPECT_EQ(missing.state(), os::IniFile::State::Missing);
    EXPECT_EQ(missing.value("User", "Protocol"), QString());
}

TEST(IniFile, ValueTheCodePageCannotHoldIsRefused) {
    os::IniFile ini;
    // Refused as early as setValue, so the key stays unset and no later save can write a
    // replacement character for it.
    EXPECT_THROW(ini.setValue("Setting", "Name", QStringLiteral("이름😀")), text::UnencodableText);
    EXPECT_EQ(ini.value("Setting", "Name"), QString());
}

TEST(DataLocation, SavedChoiceIsReadAtTheNextStartAndServersAreOffered) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/User.ini");
    userini::writeDefaults(path, QStringLiteral("7.0"));
    const QString fixed = QString::fromLatin1(userini::kDefaultDatalocation);
    ASSERT_TRUE(userini::saveDataLocation(path, {"2", "\\\\SRV1", fixed}));
    ASSERT_TRUE(userini::saveDataLocation(path, {"2", "\\\\SRV2", fixed}));
    os::IniFile ini(path);
    const DataLocation loc = userini::readDataLocation(ini);
    EXPECT_EQ(loc.protocol, QStringLiteral("2"));
    EXPECT_EQ(loc.hostname, QStringLiteral("\\\\SRV2"));
    EXPECT_EQ(loc.datalocation, fixed);
    // The server saved last comes first.
    EXPECT_EQ(userini::usedServers(ini), (QStringList{"\\\\SRV2", "\\\\SRV1"}));
    EXPECT_EQ(ini.value("Setting", "Ver"), QStringLiteral("7.0"));  // the rest kept

    // Stand-alone again: no host; the servers stay offered.
    ASSERT_TRUE(userini::saveDataLocation(path, {"1", "", fixed}));
    // saveDataLocation is given the path, not this object, so the object must load again to see
    // the change.
    ini.load(path);
    EXPECT_EQ(userini::readDataLocation(ini).hostname, QString());
    // The empty host is not added to the list, which still holds SRV2 and SRV1.
    EXPECT_EQ(userini::usedServers(ini).size(), 2);

    // A host the code page cannot hold, or a file that is not CP949: refused, nothing written.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Here the refusal is a false result, where setValue itself throws.
    EXPECT_FALSE(userini::saveDataLocation(path, {"2", QStringLiteral("서버😀"), fixed}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// The settings file holds the database password ("DbPassword"): every writer leaves it readable
// and writable by its owner only, a new file as well as one that was readable by everybody.
TEST(UserIniFile, EveryWriterLeavesItReadableByItsOwnerOnly) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/User.ini");
    const auto mode = [&path] { return QFile::permissions(path); };
    // Qt reports the running user's rights beside the owner's, so both pairs are needed for an
    // exact match. On Linux this is mode 0600, and the wider set below is 0644.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadUser | QFileDevice::WriteUser;
    const auto everybody = ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QString fixed = QString::fromLatin1(userini::kDefaultDatalocation);
    struct Case {
        const char* what;
        bool exists;  // the file is there before, readable by everybody
        std::function<void()> write;
    };
    const QList<Case> cases = {
        {"a new installation's file", false,
         [&] { userini::writeDefaults(path, QStringLiteral("7.0")); }},
        {"written over by a new installation", true,
         [&] { userini::writeDefaults(path, QStringLiteral("7.0")); }},
        {"the data location saved", true,
         [&] {
             // A failed ASSERT_TRUE leaves only this lambda; the permission check after write()
             // still runs.
             ASSERT_TRUE(userini::saveDataLocation(path, {"1", "", fixed}));
         }},
        {"the data location saved into a new file", false,
         [&] {
             ASSERT_TRUE(userini::saveDataLocation(path, {"1", "", fixed}));
         }},
        {"a value written back", true,
         [&] {
             // Opened inside the lambda, so it reads the file as this case has just prepared it.
             os::IniFile ini(path);
             ini.setValue("User", "DbPassword", "Abcdefgh12345678");
             userini::saveOwnerOnly(ini);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a case could inherit the narrow permissions left by the one before.
        QFile::remove(path);
        if (c.exists) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[User]\r\nDbPassword=Abcdefgh12345678\r\n");
            f.close();
            // Set outright, because the mode of a newly created file depends on the umask.
            ASSERT_TRUE(QFile::setPermissions(path, everybody));
        }
        c.write();
        EXPECT_EQ(mode(), ownerOnly);
    }

    // A file that could not be read is refused as before, neither written nor narrowed.
    QFile::remove(path);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Setting]\nName=홍길동\n").toUtf8());
    }
    ASSERT_TRUE(QFile::setPermissions(path, everybody));
    // Loading does not throw for UTF-8 text, so the refusal under test is the one at the save.
    os::IniFile utf8(path);
    utf8.setValue("Setting", "Name", "x");
    EXPECT_THROW(userini::saveOwnerOnly(utf8), std::runtime_error);
    EXPECT_EQ(mode(), everybody);
}
