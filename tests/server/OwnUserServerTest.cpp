// The restore and the upgrade as a clerk of the shop runs them: not as root, on a data file that a
// Firebird server running as a user of its own serves, the file the clerk's and of the server's
// group, 0660, as the server setup leaves it. A clerk who is not in the server's group cannot give
// a new file that group: he is refused with nothing changed, and told what the administrator
// runs. In the group, he restores and upgrades, and the server opens the file afterwards. Root's
// upgrade gives its working copy the file's owner, group and mode too.
//
// The test makes its two system users when they are missing (the CI machine runs the tests as
// root), starts a private server as the one, and runs the companions' code as the other in a
// program of its own (companion_as_user).

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "common/program/UserIni.h"
#include "companions/OlderFile.h"
#include "companions/backup/BackupRestore.h"
#include "companions/serversetup/ServerSetup.h"
#include "companions/upgrade/UpgradeRun.h"
#include "companions/upgrade/UpgradeTarget.h"
#include "platform/db/Database.h"
#include "platform/os/FileHash.h"
#include "platform/os/IniFile.h"
#include "support/TestData.h"

namespace {

constexpr char kServerUser[] = "quorvan-fbsrv";
constexpr char kClerk[] = "quorvan-clerk";

// A system user with a group of its name, made where missing; another test program may make it
// at the same moment.
void ensureUser(const char* name) {
    if (::getpwnam(name)) return;
    QProcess::execute(QStringLiteral("useradd"),
                      {QStringLiteral("--system"), QStringLiteral("--user-group"),
                       QStringLiteral("--no-create-home"), QStringLiteral("--home-dir"),
                       QStringLiteral("/nonexistent"), QStringLiteral("--shell"),
                       QStringLiteral("/usr/sbin/nologin"), QLatin1String(name)});
}

struct Ids {
    uid_t uid = 0;
    gid_t gid = 0;
};

Ids idsOf(const char* name) {
    const passwd* p = ::getpwnam(name);
    return p ? Ids{p->pw_uid, p->pw_gid} : Ids{};
}

// What tells a file apart and what gives access to it.
struct FileState {
    ino_t inode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    unsigned mode = 0;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return {};
    return {st.st_ino, st.st_uid, st.st_gid, unsigned(st.st_mode & 07777)};
}

void PrintTo(const FileState& s, std::ostream* os) {
    *os << "inode " << s.inode << ", " << s.uid << ':' << s.gid << ' ' << std::oct << s.mode;
}

// What the program run as the clerk said.
struct Said {
    int code = -1;
    QString text;
};

class OwnUserServerTest : public testsupport::HomeTest {
  protected:
    // band: which of the ports kept for these tests, so that the tests run side by side, each
    // with its server.
    explicit OwnUserServerTest(int band) : band_(band) {}
    void SetUp() override {
        HomeTest::SetUp();
        ASSERT_EQ(::geteuid(), 0u) << "the test makes system users and runs as them: run as root";
        ensureUser(kClerk);
        clerk = idsOf(kClerk);
        ASSERT_NE(clerk.uid, 0u);
        ASSERT_TRUE(base.isValid());
        // Every user passes the test's folder, as every user passes a home's parent.
        ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
        serverDir = base.path() + QStringLiteral("/server");
        port = QUORVAN_TEST_FBSERVER_OWN_USER_PORT + 4096 * band_;
        ASSERT_EQ(QProcess::execute(QStringLiteral(QUORVAN_SOURCE_DIR "/scripts/fbserver"),
                                    {QStringLiteral("start"), serverDir, QString::number(port),
                                     QStringLiteral("--user"), QLatin1String(kServerUser)}),
                  0);
        started = true;
        server = idsOf(kServerUser);
        ASSERT_NE(server.uid, 0u);

        shop = base.path() + QStringLiteral("/shop");
        clerkHome = base.path() + QStringLiteral("/home");
        for (const QString& d : {shop, clerkHome, base.path() + QStringLiteral("/sets")}) {
            QDir().mkpath(d);
            ASSERT_EQ(::chown(QFile::encodeName(d).constData(), clerk.uid, clerk.gid), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(clerkHome).constData(), 0700), 0);
        dataFile = shop + u'/' + QLatin1String(backuptool::kDataFileName);
        // The program the clerk runs, where he can run it: the build folder may lie in a folder
        // only root passes.
        helper = base.path() + QStringLiteral("/companion_as_user");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVAN_TEST_COMPANION_AS_USER), helper));
        ASSERT_EQ(::chmod(QFile::encodeName(helper).constData(), 0755), 0);
        // The new data file the upgrade compares with, readable by the clerk.
        newFile = base.path() + QStringLiteral("/new.idb");
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), newFile));
        ASSERT_EQ(::chmod(QFile::encodeName(newFile).constData(), 0644), 0);
    }
    void TearDown() override {
        if (started)
            QProcess::execute(QStringLiteral(QUORVAN_SOURCE_DIR "/scripts/fbserver"),
                              {QStringLiteral("stop"), serverDir});
        HomeTest::TearDown();
    }

    // Gives file to the clerk and the server's group, 0660: as the server setup leaves it.
    void asTheSetupLeavesIt(const QString& file) {
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), clerk.uid, server.gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0660), 0);
    }

    // Runs companion_as_user as the clerk, in the server's group or not.
    Said asClerk(bool inServerGroup, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVAN_HOME"), clerkHome);
        env.insert(QStringLiteral("HOME"), clerkHome);
        // The embedded engine's lock folder of this process is root's.
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(clerkHome);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral("setpriv"),
                QStringList{QStringLiteral("--reuid=%1").arg(clerk.uid),
                            QStringLiteral("--regid=%1").arg(clerk.gid),
                            inServerGroup ? QStringLiteral("--groups=%1").arg(server.gid)
                                          : QStringLiteral("--clear-groups"),
                            QStringLiteral("--"), helper} +
                    args);
        if (!p.waitForFinished(600000)) return {-1, QStringLiteral("timed out")};
        return {p.exitCode(), QString::fromUtf8(p.readAll())};
    }

    // Runs the one command "sudo env ..." that a refusal names, as the administrator runs it
    // (the test runs as root), with args after it; that command must name this user's
    // installation folder and the program he ran.
    Said asTold(const QString& refusal, const QStringList& args) {
        const QStringList named = refusal.split(u'\n').filter(QStringLiteral("sudo env "));
        if (named.size() != 1) return {-1, QStringLiteral("no one command named: ") + refusal};
        QStringList words = named[0].trimmed().split(u' ', Qt::SkipEmptyParts);
        const QStringList expected = {QStringLiteral("sudo"), QStringLiteral("env"),
                                      QStringLiteral("QUORVAN_HOME=") + clerkHome, helper};
        if (words != expected) return {-1, QStringLiteral("another command: ") + named[0]};
        words.removeFirst();
        QProcess administrator;
        administrator.setProcessChannelMode(QProcess::MergedChannels);
        administrator.setStandardInputFile(QProcess::nullDevice());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUORVAN_HOME"));
        administrator.setProcessEnvironment(env);
        administrator.start(words.takeFirst(), words + args);
        if (!administrator.waitForFinished(600000)) return {-1, QStringLiteral("timed out")};
        return {administrator.exitCode(), QString::fromUtf8(administrator.readAll())};
    }

    // The server's answer to a statement on the data file, or the engine's text; signed in as
    // the administrator, or as the account given.
    QString served(const QString& sql, const QString& user = QStringLiteral("SYSDBA"),
                   const QString& password = QStringLiteral("bluegrass")) {
        try {
            db::Database d;
            d.databaseName = QStringLiteral("127.0.0.1/%1:").arg(port) + dataFile;
            d.userName = user;
            d.password = password;
            d.connect();
            const QString out = testsupport::firstRow(&d, sql).join(u'|');
            d.close();
            return out;
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }

    QStringList shopFiles() const {
        return QDir(shop).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir base;
    QString serverDir, shop, clerkHome, dataFile, newFile, helper;
    int port = 0;
    bool started = false;
    Ids clerk, server;

  private:
    int band_;
};

class ClerkRestoreTest : public OwnUserServerTest {
  protected:
    ClerkRestoreTest() : OwnUserServerTest(0) {}
};

class ClerkUpgradeTest : public OwnUserServerTest {
  protected:
    ClerkUpgradeTest() : OwnUserServerTest(1) {}
};

TEST_F(ClerkRestoreTest, OnlyWhereTheServerStillOpensTheFile) {
    ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), dataFile));
    asTheSetupLeavesIt(dataFile);
    ASSERT_EQ(served(QStringLiteral("select count(*) from myinfo")), QStringLiteral("1"));
    // The set holds a file the shop can tell apart.
    const QString bak = base.path() + QStringLiteral("/sets/26-03-05.bak");
    ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), bak));
    {
        db::Database d;
        d.databaseName = bak;
        d.userName = QStringLiteral("SYSDBA");
        d.connect();
        d.executeImmediate(QStringLiteral("update myinfo set my_name = '백업한 상호'"));
        // Nor its procedure the right to end a lost save's attachment.
        d.executeImmediate(QStringLiteral(
            "revoke delete on mon$attachments from procedure end_writer_attachment"));
        d.close();
    }
    asTheSetupLeavesIt(bak);
    // The set was made before the server setup: its settings file opens the data on this
    // computer, and its file gives the shop's account no right.
    const QString sets = base.path() + QStringLiteral("/sets");
    userini::writeDefaults(sets + QStringLiteral("/user.ini"), QStringLiteral("7.0"));
    ASSERT_EQ(::chown(QFile::encodeName(sets + QStringLiteral("/user.ini")).constData(), clerk.uid,
                      clerk.gid),
              0);
    // As the server setup leaves the shop: its account, granted its rights on the served file,
    // and the clerk's settings naming the server and the account.
    const QString shopUser = QStringLiteral("SHOPCLERK"),
                  shopPassword = QStringLiteral("Shop1234Shop1234");
    {
        db::Database admin;
        admin.databaseName = QStringLiteral("127.0.0.1/%1:").arg(port) + dataFile;
        admin.userName = QStringLiteral("SYSDBA");
        admin.password = QStringLiteral("bluegrass");
        admin.connect();
        admin.executeImmediate(QStringLiteral("create user %1 password '%2' using plugin Srp")
                                   .arg(shopUser, shopPassword));
        QString why;
        const QString grant = serversetup::grantStatement(shopUser, &why);
        ASSERT_FALSE(grant.isEmpty()) << why.toStdString();
        admin.executeImmediate(grant);
        admin.close();
    }
    ASSERT_EQ(served(QStringLiteral("select count(*) from myinfo"), shopUser, shopPassword),
              QStringLiteral("1"));
    const QString clerkIni = clerkHome + QStringLiteral("/User.ini");
    {
        userini::writeDefaults(clerkIni, QStringLiteral("7.0"));
        os::IniFile ini(clerkIni);
        ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"),
                     QStringLiteral("127.0.0.1/%1").arg(port));
        ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"), dataFile);
        ini.setValue(QStringLiteral("User"), QStringLiteral("DbUser"), shopUser);
        ini.setValue(QStringLiteral("User"), QStringLiteral("DbPassword"), shopPassword);
        userini::saveOwnerOnly(ini);
        ASSERT_EQ(::chown(QFile::encodeName(clerkIni).constData(), clerk.uid, clerk.gid), 0);
    }
    const QStringList args = {QStringLiteral("restore"), bak, shop, clerkIni};

    // Not in the server's group: refused, every file as it was, and the administrator's command
    // named.
    const FileState before = stateOf(dataFile);
    const QByteArray bytes = os::fileSha256(dataFile).toHex();
    const Said refused = asClerk(false, args);
    EXPECT_EQ(refused.code, 1) << refused.text.toStdString();
    EXPECT_TRUE(refused.text.startsWith(QStringLiteral("refused\n"))) << refused.text.toStdString();
    EXPECT_TRUE(refused.text.contains(QStringLiteral("sudo usermod -a -G %1 %2")
                                          .arg(QLatin1String(kServerUser), QLatin1String(kClerk))))
        << refused.text.toStdString();
    EXPECT_TRUE(refused.text.contains(QStringLiteral("복원하지 않았습니다")))
        << refused.text.toStdString();
    EXPECT_FALSE(refused.text.contains(QStringLiteral("정상적으로"))) << refused.text.toStdString();
    EXPECT_EQ(stateOf(dataFile), before);
    EXPECT_EQ(os::fileSha256(dataFile).toHex(), bytes);
    EXPECT_EQ(shopFiles(), QStringList{QLatin1String(backuptool::kDataFileName)});
    EXPECT_NE(served(QStringLiteral("select my_name from myinfo")), QStringLiteral("백업한 상호"));

    // In the group: restored, with the replaced file's owner, group and mode, and the server
    // opens it, to the shop's account too, which the set's file did not know. The set's
    // settings file would take this computer off its server: said, and not as "정상적으로".
    const Said done = asClerk(true, args);
    ASSERT_EQ(done.code, 0) << done.text.toStdString();
    const FileState after = stateOf(dataFile);
    EXPECT_NE(after.inode, before.inode);
    EXPECT_EQ(after.uid, clerk.uid);
    EXPECT_EQ(after.gid, server.gid);
    EXPECT_EQ(after.mode, 0660u);
    EXPECT_EQ(served(QStringLiteral("select my_name from myinfo")), QStringLiteral("백업한 상호"));
    EXPECT_EQ(served(QStringLiteral("select my_name from myinfo"), shopUser, shopPassword),
              QStringLiteral("백업한 상호"));
    // The account runs the end of a lost save's attachment, which holds its right again.
    EXPECT_EQ(served(QStringLiteral("select listed from end_writer_attachment(0, 0, null)"), shopUser,
                     shopPassword),
              QStringLiteral("0"));
    EXPECT_EQ(served(QStringLiteral("select count(*) from rdb$user_privileges where rdb$user = "
                                    "'END_WRITER_ATTACHMENT' and rdb$privilege = 'D' and "
                                    "rdb$relation_name = 'MON$ATTACHMENTS'")),
              QStringLiteral("1"));
    EXPECT_TRUE(done.text.contains(
        QStringLiteral("이 컴퓨터가 쓰던 데이터 서버(127.0.0.1/%1:%2)").arg(port).arg(dataFile)))
        << done.text.toStdString();
    EXPECT_FALSE(done.text.contains(QStringLiteral("정상적으로"))) << done.text.toStdString();
    // This computer stays on its server: the lines that take it there are kept, and said so.
    EXPECT_TRUE(done.text.contains(QStringLiteral("그대로 두었으므로 이 컴퓨터는 계속 서버의")))
        << done.text.toStdString();
    {
        const os::IniFile kept(clerkIni);
        EXPECT_EQ(kept.value(QStringLiteral("User"), QStringLiteral("Hostname")),
                  QStringLiteral("127.0.0.1/%1").arg(port));
        EXPECT_EQ(kept.value(QStringLiteral("User"), QStringLiteral("Datalocation")), dataFile);
        EXPECT_EQ(kept.value(QStringLiteral("User"), QStringLiteral("DbUser")), shopUser);
        EXPECT_EQ(kept.value(QStringLiteral("User"), QStringLiteral("DbPassword")), shopPassword);
    }

    // A data file of the server's own user: no one but root gives a new file that owner, so the
    // clerk, even in the group, is refused and told to run it as the administrator.
    ASSERT_EQ(::chown(QFile::encodeName(dataFile).constData(), server.uid, server.gid), 0);
    const FileState serversOwn = stateOf(dataFile);
    const QStringList filesBefore = shopFiles();
    const Said notOwner = asClerk(true, args);
    EXPECT_EQ(notOwner.code, 1) << notOwner.text.toStdString();
    EXPECT_TRUE(
        notOwner.text.contains(QStringLiteral("소유자(%1)").arg(QLatin1String(kServerUser))))
        << notOwner.text.toStdString();
    EXPECT_EQ(stateOf(dataFile), serversOwn);
    EXPECT_EQ(shopFiles(), filesBefore);

    // The command it names, run as the administrator runs it: the program works on the clerk's
    // settings (not root's), and the settings file it writes stays the clerk's.
    // The kept files of the restore before are the shop's to clear.
    for (const QString& d : {shop, clerkHome})
        for (const QString& f :
             QDir(d).entryList({QStringLiteral("*before-restore*")}, QDir::Files))
            QFile::remove(d + u'/' + f);
    const Said told = asTold(notOwner.text, {QStringLiteral("restore"), bak, shop});
    ASSERT_EQ(told.code, 0) << told.text.toStdString();
    EXPECT_EQ(stateOf(dataFile).uid, server.uid);
    EXPECT_EQ(stateOf(clerkIni).uid, clerk.uid);
    EXPECT_EQ(stateOf(clerkIni).gid, clerk.gid);
    EXPECT_EQ(stateOf(clerkIni).mode, 0600u);
    EXPECT_EQ(
        QDir(clerkHome).entryList({QStringLiteral("User.before-restore-*")}, QDir::Files).size(),
        1);
}

TEST_F(ClerkUpgradeTest, ByAClerkOrByRootLeavesAFileTheServerOpens) {
    const QString host = QStringLiteral("127.0.0.1/%1").arg(port);
    const QStringList args = {QStringLiteral("upgrade"), dataFile, host, newFile};
    oldfile::make(dataFile);
    asTheSetupLeavesIt(dataFile);

    // Not in the server's group: the working copy cannot take the file's group; nothing
    // changes, and the message says so rather than blame the data file.
    const FileState before = stateOf(dataFile);
    const QByteArray bytes = os::fileSha256(dataFile).toHex();
    const Said refused = asClerk(false, args);
    EXPECT_EQ(refused.code, 1) << refused.text.toStdString();
    EXPECT_TRUE(refused.text.contains(QStringLiteral("sudo usermod -a -G %1 %2")
                                          .arg(QLatin1String(kServerUser), QLatin1String(kClerk))))
        << refused.text.toStdString();
    EXPECT_FALSE(refused.text.contains(QStringLiteral("찾을 수 없거나")))
        << refused.text.toStdString();
    EXPECT_EQ(stateOf(dataFile), before);
    EXPECT_EQ(os::fileSha256(dataFile).toHex(), bytes);
    EXPECT_EQ(shopFiles(), QStringList{QLatin1String(backuptool::kDataFileName)});

    // In the group: upgraded, and the server opens the upgraded file.
    const Said done = asClerk(true, args);
    ASSERT_EQ(done.code, 0) << done.text.toStdString();
    FileState after = stateOf(dataFile);
    EXPECT_NE(after.inode, before.inode);
    EXPECT_EQ(after.uid, clerk.uid);
    EXPECT_EQ(after.gid, server.gid);
    EXPECT_EQ(after.mode, 0660u);
    EXPECT_EQ(served(QStringLiteral("select count(*), sum(bo_prbalance) from books")),
              QStringLiteral("10|159100"));

    // Root, as the administrator may run it: the working copy, made by root, takes the clerk's
    // file's owner, group and mode all the same.
    QFile::remove(dataFile);
    oldfile::make(dataFile);
    asTheSetupLeavesIt(dataFile);
    const upgrade::Target t =
        upgrade::locate({QStringLiteral("1"), host, dataFile}, QStringLiteral("SHOP"));
    ASSERT_EQ(t.message, QString());
    upgrade::RunSettings s;
    s.newFile = newFile;
    const upgrade::RunResult r = upgrade::UpgradeRun(t, s).run();
    ASSERT_EQ(r.outcome, upgrade::RunResult::Outcome::Upgraded)
        << r.message.toStdString() << r.details.toStdString();
    after = stateOf(dataFile);
    EXPECT_EQ(after.uid, clerk.uid);
    EXPECT_EQ(after.gid, server.gid);
    EXPECT_EQ(after.mode, 0660u);
    EXPECT_EQ(served(QStringLiteral("select count(*), sum(bo_prbalance) from books")),
              QStringLiteral("10|159100"));

    // A data file of the server's own user: the clerk is refused and told what the administrator
    // runs. Run as told, it upgrades with the clerk's installation folder, and the folder and the
    // log it makes there are the clerk's.
    QFile::remove(dataFile);
    oldfile::make(dataFile);
    asTheSetupLeavesIt(dataFile);
    ASSERT_EQ(::chown(QFile::encodeName(dataFile).constData(), server.uid, server.gid), 0);
    const Said notOwner = asClerk(true, args);
    EXPECT_EQ(notOwner.code, 1) << notOwner.text.toStdString();
    QDir(clerkHome + QStringLiteral("/backup")).removeRecursively();
    QFile::remove(clerkHome + QStringLiteral("/upgrade.log"));
    const Said told = asTold(notOwner.text, args);
    ASSERT_EQ(told.code, 0) << told.text.toStdString();
    EXPECT_EQ(stateOf(dataFile).uid, server.uid);
    for (const char* made : {"/backup", "/upgrade.log"}) {
        SCOPED_TRACE(made);
        EXPECT_EQ(stateOf(clerkHome + QLatin1String(made)).uid, clerk.uid);
        EXPECT_EQ(stateOf(clerkHome + QLatin1String(made)).gid, clerk.gid);
    }
    EXPECT_EQ(served(QStringLiteral("select count(*), sum(bo_prbalance) from books")),
              QStringLiteral("10|159100"));
}

}  // namespace
