// The server setup: its edits of the server's configuration texts, its step report, and the
// privileged script run for real against a private Firebird server (no root needed), after
// which the data layer signs in over TCP by the alias.

#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "common/data/DataFile.h"
#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
#include "companions/AdminCommand.h"
#include "companions/OlderFile.h"
#include "companions/ServerSetupRunFixture.h"
#include "companions/serversetup/ComputerName.h"
#include "companions/serversetup/ServerSetup.h"
#include "companions/serversetup/server_main.h"
#include "companions/upgrade/CodeGrants.h"
#include "companions/upgrade/SchemaGate.h"
#include "companions/upgrade/SchemaObjects.h"
#include "companions/upgrade/SchemaSteps.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/os/IniFile.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/Particle.h"
#include "shell/datatools/BackupSet.h"
#include "support/TestData.h"

namespace {

using serversetup::Step;
using setupfixture::FakeSystem;
using setupfixture::ServerSetupRun;
using setupfixture::stateText;
using ServerWindowTest = testsupport::HomeTest;

// The value a configuration text gives key (the last line in force, compared without regard to
// case), empty when none does.
QString confValue(const QString& text, const QString& key) {
    const QRegularExpression sets(
        QStringLiteral("^\\s*%1\\s*=").arg(QRegularExpression::escape(key)),
        QRegularExpression::CaseInsensitiveOption);
    QString value;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (sets.match(line).hasMatch()) value = line.mid(line.indexOf(u'=') + 1).trimmed();
    }
    return value;
}

TEST(ServerComputerName, OnlyALatinNameIsTaken) {
    const struct {
        QString name;
        const char* refusal;  // a part of the message, empty when the name is taken
    } cases[] = {
        {QStringLiteral("SHOP-SERVER"), ""},
        {QStringLiteral("pc2"), ""},
        {QString(63, u'a'), ""},
        {QString(), "입력하십시오"},
        {QStringLiteral("서버"), "영문자, 숫자와 '-' 만"},
        {QStringLiteral("shop 1"), "영문자, 숫자와 '-' 만"},
        {QStringLiteral("shop_1"), "영문자, 숫자와 '-' 만"},
        {QStringLiteral("séverine"), "영문자, 숫자와 '-' 만"},
        {QString(64, u'a'), "63자"},
        {QStringLiteral("-pc"), "'-' 로 시작하거나"},
        {QStringLiteral("pc-"), "'-' 로 시작하거나"},
        {QStringLiteral("2024"), "영문자가 하나 이상"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString problem = serversetup::computerNameProblem(c.name);
        if (*c.refusal)
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.refusal))) << problem.toStdString();
        else
            EXPECT_EQ(problem, QString());
    }
}

// The second and third steps of the window: the name, renamed only to a Latin name through the
// administrator's command shown first, a rename the system did not take reported as failed, and
// the sign-in dialog's picture under the instruction with the name and its particle.
TEST_F(ServerWindowTest, RenamesThisComputerAndShowsWhereToChooseIt) {
    struct RecordingSystem : serversetup::System {
        QStringList run;
        bool packageInstalled(const QString&) override { return true; }
        bool runPrivileged(const QString& program, const QStringList& args,
                           QString* output) override {
            run = QStringList{program} + args;
            *output = QStringLiteral("Could not set hostname");
            return true;
        }
    } sys;
    Tserver_main_f w;
    w.system = &sys;
    w.renameProgram = QStringLiteral("/usr/bin/hostnamectl");
    w.show();
    const QString name = backupset::computerName().trimmed();
    EXPECT_EQ(w.edt_com_name->text(), name);
    EXPECT_TRUE(w.lab_com_name->text().startsWith(QStringLiteral(
        "네트워크에 연결된 다른 컴퓨터로 이동하여 쿼르반을 실행시켜 로그온한 뒤\n")));
    EXPECT_TRUE(w.lab_com_name->text().contains(
        QStringLiteral("이 컴퓨터 -> ") + text::withParticle(name + u']', text::Particle::Object) +
        QStringLiteral(" 선택")));
    EXPECT_EQ(w.btn_OpenComputerName->text(), QStringLiteral("이 컴퓨터 이름 바꾸기"));
    // The picture made from the sign-in dialog, with its red marks, whole in its group.
    const QImage picture = w.Image1->pixmap().toImage();
    EXPECT_EQ(picture.size(), QSize(500, 200));
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == QColor(0xe0, 0x2a, 0x2a)) ++red;
    EXPECT_GT(red, 200);
    EXPECT_TRUE(w.Image1->parentWidget()->rect().contains(w.Image1->geometry()));
    EXPECT_TRUE(w.rect().contains(QRect(w.Image1->mapTo(&w, QPoint(0, 0)), w.Image1->size())));

    QString typed;
    bool cancel = false;
    recorder.onModal = [&](QDialog* d) {
        auto* ask = qobject_cast<QInputDialog*>(d);
        EXPECT_NE(ask, nullptr);
        if (!ask || cancel) return int(QDialog::Rejected);
        EXPECT_EQ(ask->textValue(), name);  // the present name to start from
        ask->setTextValue(typed);
        return int(QDialog::Accepted);
    };
    const struct {
        const char* what;
        QString typed;
        bool cancel;
        QList<ui::Answer> answers;
        QStringList run;
        const char* message;  // the start of the last message, empty for none
    } cases[] = {
        {"cancelled", QStringLiteral("SHOP"), true, {}, {}, ""},
        {"Korean name", QStringLiteral("가게서버"), false, {}, {}, "컴퓨터 이름에는 영문자"},
        {"command refused",
         QStringLiteral("SHOP-SERVER"),
         false,
         {ui::Answer::No},
         {},
         "아래 명령을"},
        {"not taken by the system",
         QStringLiteral(" SHOP-SERVER "),
         false,
         {ui::Answer::Yes},
         {QStringLiteral("/usr/bin/hostnamectl"), QStringLiteral("set-hostname"),
          QStringLiteral("SHOP-SERVER")},
         "컴퓨터 이름을 바꾸지 못했습니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        typed = c.typed;
        cancel = c.cancel;
        recorder.messages.clear();
        recorder.answers = c.answers;
        sys.run.clear();
        w.btn_OpenComputerName->click();
        EXPECT_EQ(sys.run, c.run);
        if (*c.message)
            EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8(c.message)))
                << recorder.last().toStdString();
        else
            EXPECT_TRUE(recorder.messages.isEmpty());
        EXPECT_EQ(w.edt_com_name->text(), name);
    }
    // The command was shown, whole, before it ran.
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Confirmation);
    EXPECT_TRUE(recorder.messages[0].text.contains(
        QStringLiteral("pkexec /usr/bin/hostnamectl set-hostname SHOP-SERVER")));
    EXPECT_EQ(recorder.messages[1].details, QStringLiteral("Could not set hostname"));

    // A system without the renaming program says where to rename it instead.
    w.renameProgram.clear();
    recorder.messages.clear();
    sys.run.clear();
    w.btn_OpenComputerName->click();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("hostnamectl")));
    EXPECT_TRUE(sys.run.isEmpty());
}

// What runs as the administrator is the script built into the program, handed to the shell as
// text: no file beside the program, which a user might change after it was shown, is run. The
// command shown names the script by its digest.
TEST(ServerSetupScript, TheScriptRunAsTheAdministratorIsTheOneBuiltIn) {
    QFile source(QStringLiteral(QUORVAN_SOURCE_DIR "/src/companions/serversetup/setup-server.sh"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray text = source.readAll();
    QTemporaryDir conf;
    for (const char* f : {"/firebird.conf", "/databases.conf"}) {
        QFile c(conf.path() + QLatin1String(f));
        ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    }
    serversetup::Settings s;
    s.confDir = conf.path();
    s.dataFile = conf.path() + QStringLiteral("/quorvan_data.idb");
    // The lines the program fills in: its judgement of a data file's code and its reading of
    // the privileges on the structure, the statements the upgrade and the restore run, and the
    // schema's pieces with a new file's fingerprints of them, made from the db/ scripts built
    // into it.
    QByteArray builtIn = text;
    const QList<std::pair<QByteArray, QString>> lines{
        {"schema_code_check", upgrade::foreignCodeSql()},
        {"structure_privileges", upgrade::structurePrivilegesSql()},
        {"object_rights", upgrade::foreignRightsSql()},
        {"schema_steps_check", serversetup::lackingStepsSql()},
        {"schema_pieces", upgrade::piecesSql()},
        {"schema_pieces_made", upgrade::madePiecesLines()}};
    for (const auto& [name, value] : lines) {
        const QByteArray empty = '\n' + name + "=''\n";
        ASSERT_TRUE(text.contains(empty)) << name.constData();
        QString filled = value;
        filled.replace(u'\'', QStringLiteral("'\\''"));
        builtIn.replace(empty, '\n' + name + "='" + filled.toUtf8() + "'\n");
    }
    EXPECT_EQ(s.script.toUtf8(), builtIn);
    FakeSystem sys;
    sys.privileges = false;  // recorded, not run
    QString shown;
    serversetup::Setup(sys, s).run([&](const QString& command) {
        shown = command;
        return true;
    });
    ASSERT_EQ(sys.runs, 1);
    EXPECT_EQ(sys.program, QStringLiteral("/bin/sh"));
    ASSERT_GE(sys.args.size(), 3);
    EXPECT_EQ(sys.args[0], QStringLiteral("-c"));
    EXPECT_EQ(sys.args[1].toUtf8(), builtIn);
    EXPECT_EQ(sys.args[2], QStringLiteral("setup-server.sh"));
    // The script is handed values it checks, never a configuration text to install.
    const QStringList options = {
        "--conf-dir",         "--data-file",          "--group", "--port", "--restart", "--db-user",
        "--db-password-file", "--admin-password-file"};
    for (const QString& a : sys.args.mid(3)) {
        if (a.startsWith(QStringLiteral("--"))) {
            EXPECT_TRUE(options.contains(a)) << a.toStdString();
        }
    }
    EXPECT_TRUE(shown.startsWith(QStringLiteral("pkexec /bin/sh -c ")));
    EXPECT_TRUE(shown.contains(
        QString::fromLatin1(QCryptographicHash::hash(builtIn, QCryptographicHash::Sha256).toHex())))
        << shown.toStdString();
}

// The privileged script itself, run as this user on a folder of its own (no server, no root):
// what it touches and what it refuses to run.
class SetupScript : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* f : {"conf", "shop", "outside"}) QDir().mkpath(path(f));
        write("conf/firebird.conf", "ServerMode = Super\n");
        write("conf/databases.conf", "# aliases\n");
        write("shop/quorvan_data.idb", "data");
        write("outside/secret", "not the server's");
        QProcess id;
        id.start(QStringLiteral("id"), {QStringLiteral("-gn")});
        id.waitForFinished();
        group_ = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
    }
    QString path(const char* rel) const { return dir_.path() + u'/' + QLatin1String(rel); }
    void write(const char* rel, const QByteArray& bytes) {
        QFile f(path(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList args() const {
        return {QStringLiteral("--conf-dir"),  path("conf"),
                QStringLiteral("--data-file"), path("shop/quorvan_data.idb"),
                QStringLiteral("--group"),     group_,
                QStringLiteral("--restart"),   QStringLiteral("/bin/true")};
    }
    // Runs the script with args; its exit code and what it printed.
    std::pair<int, QString> run(const QStringList& a) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral("sh"),
                QStringList{QStringLiteral(QUORVAN_SOURCE_DIR
                                           "/src/companions/serversetup/setup-server.sh")} +
                    a);
        if (!p.waitForFinished(60000)) return {-1, QStringLiteral("timed out")};
        return {p.exitCode(), QString::fromLocal8Bit(p.readAll())};
    }
    // What the group and the others may do with a file.
    static QFileDevice::Permissions mode(const QString& file) {
        return QFileInfo(file).permissions() &
               (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    }

    QTemporaryDir dir_;
    QString group_;
};

// Links planted among the data files, by name or by a second name of another file, are never
// followed: the file they name keeps its permissions. The data files of the data file's owner
// that are files of their own get the group's read and write; another user's data file beside
// them and the folder itself are left as they are.
TEST_F(SetupScript, OnlyRegularDataFilesWithoutOtherNamesAreGivenToTheGroup) {
    const QString secret = path("outside/secret");
    QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner);
    write("outside/hard", "another");
    QFile::setPermissions(path("outside/hard"), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::link(secret, path("shop/shadow.idb")));
    ASSERT_EQ(::link(QFile::encodeName(path("outside/hard")).constData(),
                     QFile::encodeName(path("shop/hard.idb")).constData()),
              0);
    write("shop/old.idb", "older data");
    write("shop/theirs.idb", "another user's");
    for (const char* f : {"shop/quorvan_data.idb", "shop/old.idb", "shop/theirs.idb"})
        QFile::setPermissions(path(f), QFile::ReadOwner | QFile::WriteOwner);
    // As root (the script's own case) the file beside the data file is another user's.
    const bool root = ::geteuid() == 0;
    if (root) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::chown(QFile::encodeName(path("shop/theirs.idb")).constData(), nobody->pw_uid,
                          gid_t(-1)),
                  0);
    }
    QFile::setPermissions(path("shop"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup);

    const auto [code, out] = run(args());
    EXPECT_EQ(code, 0) << out.toStdString();
    for (const char* step :
         {"script OK", "conf OK", "alias OK", "access OK", "restart OK", "dbuser SKIP"})
        EXPECT_TRUE(out.contains(QStringLiteral("STEP ") + QLatin1String(step)))
            << out.toStdString();
    const auto rw = QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    EXPECT_EQ(mode(path("shop/quorvan_data.idb")), rw);
    EXPECT_EQ(mode(path("shop/old.idb")), rw);
    EXPECT_EQ(mode(secret), QFileDevice::Permissions());
    EXPECT_EQ(mode(path("outside/hard")), QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(path("shop/shadow.idb")).isSymLink());
    EXPECT_EQ(mode(path("shop/theirs.idb")),
              root ? QFileDevice::Permissions() : QFileDevice::Permissions(rw));
    EXPECT_EQ(mode(path("shop")),
              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    QFile conf(path("conf/firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_EQ(conf.readAll(), QByteArray("ServerMode = Super\nRemoteServicePort = 3050\n"));

    // A data file that is itself a link, or has a second name, is refused.
    for (const bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic ? "symbolic link" : "second name");
        QFile::remove(path("shop/quorvan_data.idb"));
        if (symbolic)
            ASSERT_TRUE(QFile::link(secret, path("shop/quorvan_data.idb")));
        else
            ASSERT_EQ(::link(QFile::encodeName(path("outside/hard")).constData(),
                             QFile::encodeName(path("shop/quorvan_data.idb")).constData()),
                      0);
        const auto [c, o] = run(args());
        EXPECT_TRUE(o.contains(QStringLiteral("STEP access FAIL"))) << o.toStdString();
        EXPECT_EQ(mode(secret), QFileDevice::Permissions());
        EXPECT_EQ(mode(path("outside/hard")), QFileDevice::Permissions());
    }
}

// A data folder that others may change (written by all, or sticky, as /tmp is), or whose owner is
// neither root nor the data file's owner, and a data file reached through a link in any folder
// of its path, are refused: no file's mode or group changes, not the folder's, and the
// configuration files the run had replaced are put back as they were.
TEST_F(SetupScript, ASharedFolderOrAPathThroughALinkIsRefusedWithNothingChanged) {
    QDir().mkpath(path("outside/real"));
    write("outside/real/quorvan_data.idb", "data behind a link");
    ASSERT_TRUE(QFile::link(path("outside"), path("via")));
    ASSERT_TRUE(QFile::link(path("outside/real"), path("linked")));
    write("shop/theirs.idb", "another user's");
    const bool root = ::geteuid() == 0;
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const uid_t nobodyUid = nobody->pw_uid;
    const auto modeOf = [](const QString& f) {
        struct stat st {};
        return ::lstat(QFile::encodeName(f).constData(), &st) == 0
                   ? QStringLiteral("%1 %2:%3")
                         .arg(QString::number(st.st_mode & 07777, 8))
                         .arg(st.st_uid)
                         .arg(st.st_gid)
                   : QStringLiteral("missing");
    };
    const auto folderMode = [&](mode_t m) {
        return [this, m] { ASSERT_EQ(::chmod(QFile::encodeName(path("shop")).constData(), m), 0); };
    };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString dataFile;
        const char* says;
    };
    QList<Case> cases = {
        {"sticky folder that everyone writes, as /tmp", folderMode(01777),
         path("shop/quorvan_data.idb"), "다른 사용자도 쓸 수 있어"},
        {"folder that everyone writes", folderMode(0757), path("shop/quorvan_data.idb"),
         "다른 사용자도 쓸 수 있어"},
        {"sticky folder", folderMode(01755), path("shop/quorvan_data.idb"),
         "다른 사용자도 쓸 수 있어"},
        {"link in a middle folder", folderMode(0755),
         dir_.path() + QStringLiteral("/via/real/quorvan_data.idb"), "링크"},
        {"the data folder is a link", folderMode(0755),
         dir_.path() + QStringLiteral("/linked/quorvan_data.idb"), "링크"},
    };
    if (root) {
        // The file owner's own group may write his folder; another group may not.
        const group* other = ::getgrnam("daemon");
        ASSERT_NE(other, nullptr);
        const gid_t otherGid = other->gr_gid;
        cases.append(
            {"folder another group may write",
             [&, otherGid] {
                 ASSERT_EQ(::chmod(QFile::encodeName(path("shop")).constData(), 0775), 0);
                 ASSERT_EQ(
                     ::chown(QFile::encodeName(path("shop")).constData(), uid_t(-1), otherGid), 0);
             },
             path("shop/quorvan_data.idb"), "그룹이 아닌 그룹(daemon)도 쓸 수 있어"});
    }
    if (root)
        cases.append(
            {"folder of another user",
             [&] {
                 ASSERT_EQ(::chmod(QFile::encodeName(path("shop")).constData(), 0755), 0);
                 ASSERT_EQ(
                     ::chown(QFile::encodeName(path("shop")).constData(), nobodyUid, gid_t(-1)), 0);
             },
             path("shop/quorvan_data.idb"), "소유자가 root도 데이터 파일의 소유자도"});
    const QStringList watched = {
        path("shop"),         path("shop/quorvan_data.idb"),         path("shop/theirs.idb"),
        path("outside/real"), path("outside/real/quorvan_data.idb"), path("conf")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        QStringList before;
        for (const QString& f : watched) before << modeOf(f);
        QStringList a = args();
        a[a.indexOf(QStringLiteral("--data-file")) + 1] = c.dataFile;
        const auto [code, out] = run(a);
        EXPECT_NE(code, 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("STEP access FAIL"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.says))) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("STEP restart"))) << out.toStdString();
        QStringList after;
        for (const QString& f : watched) after << modeOf(f);
        EXPECT_EQ(after, before);
        // The configuration as it was: the same files, with the same text.
        QFile conf(path("conf/firebird.conf"));
        ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
        EXPECT_EQ(conf.readAll(), QByteArray("ServerMode = Super\n"));
        QFile dbs(path("conf/databases.conf"));
        ASSERT_TRUE(dbs.open(QIODevice::ReadOnly));
        EXPECT_EQ(dbs.readAll(), QByteArray("# aliases\n"));
        QStringList confAfter = QDir(path("conf")).entryList(QDir::Files | QDir::Hidden);
        // The first run keeps the package's own files once, as every run has.
        confAfter.removeAll(QStringLiteral("firebird.conf.before-quorvan"));
        confAfter.removeAll(QStringLiteral("databases.conf.before-quorvan"));
        EXPECT_EQ(confAfter,
                  (QStringList{QStringLiteral("databases.conf"), QStringLiteral("firebird.conf")}));
        if (root) ASSERT_EQ(::chown(QFile::encodeName(path("shop")).constData(), 0, 0), 0);
    }
}

// The steps run in order and the first that fails stops the script: the server is not restarted
// on a configuration half made, the configuration files the run replaced are put back, and the
// failed step's own line says which it was.
TEST_F(SetupScript, AFailedStepStopsTheScriptBeforeTheServerIsRestarted) {
    const QString restarted = path("restarted");
    write("restart.sh", "#!/bin/sh\ntouch '" + restarted.toUtf8() + "'\n");
    QFile::setPermissions(path("restart.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* failed;
    };
    const QList<Case> cases = {
        {"the server's configuration cannot be replaced",
         [&] {
             QFile::remove(path("conf/firebird.conf"));
             ASSERT_TRUE(QFile::link(path("outside/secret"), path("conf/firebird.conf")));
         },
         "conf"},
        {"the alias cannot be registered",
         [&] {
             QFile::remove(path("conf/databases.conf"));
             ASSERT_TRUE(QFile::link(path("outside/secret"), path("conf/databases.conf")));
         },
         "alias"},
        {"the data file is missing", [&] { QFile::remove(path("shop/quorvan_data.idb")); },
         "access"},
    };
    QStringList a = args();
    a[a.indexOf(QStringLiteral("--restart")) + 1] = path("restart.sh");
    const QStringList later = {"conf", "alias", "access", "firewall", "restart", "dbuser"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const auto text = [&](const char* f) {
            QFile file(path(f));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
        };
        const QByteArray fbBefore = text("conf/firebird.conf"),
                         dbsBefore = text("conf/databases.conf");
        const auto [code, out] = run(a);
        EXPECT_NE(code, 0) << out.toStdString();
        // What the run replaced before it stopped is put back.
        EXPECT_EQ(text("conf/firebird.conf"), fbBefore);
        EXPECT_EQ(text("conf/databases.conf"), dbsBefore);
        EXPECT_FALSE(QFile::exists(path("conf/firebird.conf.quorvan-undo")));
        EXPECT_TRUE(out.contains(QStringLiteral("STEP %1 FAIL ").arg(QLatin1String(c.failed))))
            << out.toStdString();
        for (qsizetype i = later.indexOf(QLatin1String(c.failed)) + 1; i < later.size(); ++i)
            EXPECT_FALSE(out.contains(QStringLiteral("STEP ") + later[i])) << out.toStdString();
        EXPECT_FALSE(QFile::exists(restarted));
        // Mended for the next case.
        for (const char* f : {"conf/firebird.conf", "conf/databases.conf"})
            if (QFileInfo(path(f)).isSymLink()) {
                QFile::remove(path(f));
                write(f, "# mended\n");
            }
        if (!QFile::exists(path("shop/quorvan_data.idb"))) write("shop/quorvan_data.idb", "data");
    }

    // A failure after the restart (the shop's account cannot be made): the configuration is put
    // back and the server started again on it.
    const QString log = path("restarts");
    write("count.sh", "#!/bin/sh\necho restarted >> '" + log.toUtf8() + "'\n");
    QFile::setPermissions(path("count.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write("pw-good", "Abcdefgh12345678Abcdefgh\n");
    write("conf/firebird.conf", "ServerMode = Super\n");
    write("conf/databases.conf", "# aliases\n");
    QStringList b = args();
    b[b.indexOf(QStringLiteral("--restart")) + 1] = path("count.sh");
    b << QStringLiteral("--db-user") << QStringLiteral("QUORVAN")
      << QStringLiteral("--db-password-file") << path("pw-good")
      << QStringLiteral("--admin-password-file") << path("no-such-file");
    const auto [code, out] = run(b);
    EXPECT_NE(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("STEP restart OK"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("STEP dbuser FAIL"))) << out.toStdString();
    QFile fb(path("conf/firebird.conf")), dbs(path("conf/databases.conf")), restarts(log);
    ASSERT_TRUE(fb.open(QIODevice::ReadOnly) && dbs.open(QIODevice::ReadOnly) &&
                restarts.open(QIODevice::ReadOnly));
    EXPECT_EQ(fb.readAll(), QByteArray("ServerMode = Super\n"));
    EXPECT_EQ(dbs.readAll(), QByteArray("# aliases\n"));
    EXPECT_EQ(restarts.readAll(), QByteArray("restarted\nrestarted\n"));
    EXPECT_FALSE(QFile::exists(path("conf/firebird.conf.quorvan-undo")));
    EXPECT_EQ(code, 3) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\nSERVER OLD-CONF"))) << out.toStdString();
}

// A restart that fails leaves no server stopped that it could start: the configuration this run
// replaced is put back and the server started again on it, and the script says so (exit code 3,
// "SERVER OLD-CONF"). Where the server does not start on the old configuration either, it says
// that the server is stopped (exit code 4, "SERVER STOPPED").
TEST_F(SetupScript, AFailedRestartStartsTheServerAgainOnTheConfigurationItHad) {
    const QString log = path("restarts");
    // Starts only on a configuration without the new port line, as a server would refuse a
    // configuration it cannot use; "always" never starts.
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always ? "never starts" : "starts on the old configuration");
        QFile::remove(log);
        write("restart.sh", "#!/bin/sh\nn=$(grep -c RemoteServicePort '" +
                                path("conf/firebird.conf").toUtf8() + "')\necho $n >> '" +
                                log.toUtf8() + "'\n" + (always ? "exit 1\n" : "[ \"$n\" = 0 ]\n"));
        QFile::setPermissions(path("restart.sh"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QStringList a = args();
        a[a.indexOf(QStringLiteral("--restart")) + 1] = path("restart.sh");
        const auto [code, out] = run(a);
        EXPECT_EQ(code, always ? 4 : 3) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("STEP restart FAIL"))) << out.toStdString();
        EXPECT_TRUE(out.contains(always ? QStringLiteral("\nSERVER STOPPED")
                                        : QStringLiteral("\nSERVER OLD-CONF")))
            << out.toStdString();
        QFile fb(path("conf/firebird.conf")), dbs(path("conf/databases.conf")), restarts(log);
        ASSERT_TRUE(fb.open(QIODevice::ReadOnly) && dbs.open(QIODevice::ReadOnly) &&
                    restarts.open(QIODevice::ReadOnly));
        EXPECT_EQ(fb.readAll(), QByteArray("ServerMode = Super\n"));
        EXPECT_EQ(dbs.readAll(), QByteArray("# aliases\n"));
        // Tried on the new configuration, then again on the old one.
        EXPECT_EQ(restarts.readAll(), QByteArray("1\n0\n"));
        EXPECT_FALSE(QFile::exists(path("conf/firebird.conf.quorvan-undo")));
    }
}

// The script takes no configuration text from its caller: a file handed to it, a link to a file
// only root may read, is refused before anything changes. It edits the server's own files in
// place, setting only its own lines from its checked arguments (an alias of the same name that
// named another file is replaced; every other line stays, as do the files' owner, group and
// mode), and refuses to read a file or folder that another user could have written, and a data
// file path that would write more than the one line.
TEST_F(SetupScript, OnlyItsOwnLinesGoIntoTheServersOwnFiles) {
    const QString secret = path("outside/secret");
    QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::link(secret, path("handed.conf")));
    const QByteArray fbBefore = "ServerMode = Super\nSecurityDatabase = /var/lib/security3.fdb\n";
    const QByteArray dbsBefore =
        "security.db = $(dir_secDb)/security3.fdb\n{\n\tRemoteAccess = false\n}\n"
        "quorvan = $(dir_secDb)/security3.fdb\n";
    write("conf/firebird.conf", fbBefore);
    write("conf/databases.conf", dbsBefore);
    QFile::setPermissions(path("conf/databases.conf"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto text = [&](const char* f) {
        QFile file(path(f));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    };
    const auto unchanged = [&] {
        EXPECT_EQ(text("conf/firebird.conf"), fbBefore);
        EXPECT_EQ(text("conf/databases.conf"), dbsBefore);
        EXPECT_FALSE(text("conf/firebird.conf").contains("not the server's"));
    };

    // A configuration file handed in, as the earlier command line did: refused as it stands.
    for (const char* option : {"--firebird-conf", "--databases-conf"}) {
        SCOPED_TRACE(option);
        const auto [code, out] = run(args() << QLatin1String(option) << path("handed.conf"));
        EXPECT_EQ(code, 2) << out.toStdString();
        unchanged();
    }
    // A data file whose path would add lines of its own, or change what the line means.
    for (const QString& file : {path("shop/x.idb\nSecurityDatabase = /tmp/mine.fdb\n#.idb"),
                                path("shop/$(dir_secDb)/security3.idb"), path("shop/a#b.idb")}) {
        SCOPED_TRACE(file.toStdString());
        QStringList a = args();
        a[a.indexOf(QStringLiteral("--data-file")) + 1] = file;
        const auto [code, out] = run(a);
        EXPECT_EQ(code, 2) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("쓸 수 없는 글자"))) << out.toStdString();
        unchanged();
    }
    // A configuration folder or file that others may write is not read.
    const auto setMode = [&](const char* f, QFileDevice::Permissions m) {
        return [this, f, m] { ASSERT_TRUE(QFile::setPermissions(path(f), m)); };
    };
    const auto rwx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const struct {
        const char* what;
        std::function<void()> spoil, mend;
    } writable[] = {
        {"folder others may write", setMode("conf", rwx | QFile::WriteOther), setMode("conf", rwx)},
        {"folder its group may write", setMode("conf", rwx | QFile::WriteGroup),
         setMode("conf", rwx)},
        {"file others may write",
         setMode("conf/firebird.conf",
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther),
         setMode("conf/firebird.conf", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther)},
    };
    for (const auto& c : writable) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const auto [code, out] = run(args());
        EXPECT_EQ(code, 1) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("STEP conf FAIL"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("관리자가 아닌 사용자도 바꿀 수 있는")))
            << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("STEP restart"))) << out.toStdString();
        c.mend();
        unchanged();
    }

    // Done: only the port, the listening address and the alias change; the rest, and the files'
    // modes, stay.
    const auto [code, out] = run(args());
    ASSERT_EQ(code, 0) << out.toStdString();
    EXPECT_EQ(text("conf/firebird.conf"), fbBefore + "RemoteServicePort = 3050\n");
    EXPECT_EQ(text("conf/databases.conf"),
              "security.db = $(dir_secDb)/security3.fdb\n{\n\tRemoteAccess = false\n}\n"
              "quorvan = " +
                  path("shop/quorvan_data.idb").toUtf8() + "\n");
    EXPECT_EQ(mode(path("conf/databases.conf")), QFileDevice::ReadGroup);
}

// The lines the script sets, on the texts a server may have: the rest of each text stays as it
// was, comments and line ends included, and a text edited again is the same text.
TEST_F(SetupScript, EditsOnlyItsOwnLines) {
    const QByteArray file = path("shop/quorvan_data.idb").toUtf8();
    const struct {
        const char* what;
        const char* conf;  // "conf/firebird.conf" or "conf/databases.conf"
        QByteArray before, after;
    } cases[] = {
        {"as the package ships it", "conf/firebird.conf",
         "# RemoteServicePort\n#RemoteServicePort = 3050\n#RemoteBindAddress =\n"
         "RemoteBindAddress = localhost\nServerMode = Super\n",
         "# RemoteServicePort\n#RemoteServicePort = 3050\nRemoteServicePort = 3050\n"
         "#RemoteBindAddress =\n#RemoteBindAddress = localhost\nServerMode = Super\n"},
        {"set to another port, key in another case", "conf/firebird.conf",
         "remoteserviceport=3051\nRemoteBindAddress=127.0.0.1\n",
         "RemoteServicePort = 3050\n#RemoteBindAddress=127.0.0.1\n"},
        {"repeated keys", "conf/firebird.conf",
         "RemoteServicePort = 1\nX = 1\nRemoteServicePort = 2\n",
         "RemoteServicePort = 3050\nX = 1\n#RemoteServicePort = 2\n"},
        {"no default line, no final line end", "conf/firebird.conf", "ServerMode = Super",
         "ServerMode = Super\nRemoteServicePort = 3050"},
        {"empty", "conf/firebird.conf", "", "RemoteServicePort = 3050\n"},
        {"Windows line ends and unknown lines kept", "conf/firebird.conf",
         "Unknown thing = {a b}\r\n  # note\r\nRemoteBindAddress = 0.0.0.0\r\n",
         "Unknown thing = {a b}\r\n  # note\r\n#RemoteBindAddress = 0.0.0.0\r\n"
         "RemoteServicePort = 3050\r\n"},
        {"alias as the package ships it", "conf/databases.conf",
         "# aliases\nsecurity.db = $(dir_secDb)/security3.fdb\n{\n\tRemoteAccess = false\n}\n",
         "# aliases\nsecurity.db = $(dir_secDb)/security3.fdb\n{\n\tRemoteAccess = false\n}\n"
         "quorvan = " +
             file + "\n"},
        {"an older alias and a look-alike", "conf/databases.conf",
         "quorvan_old = /x.idb\nQuorvan=/old/place.idb\nquorvan = /older.idb\n",
         "quorvan_old = /x.idb\nquorvan = " + file + "\n#quorvan = /older.idb\n"},
        {"commented alias stays a comment", "conf/databases.conf", "#quorvan = /x.idb\n",
         "#quorvan = /x.idb\nquorvan = " + file + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("conf/firebird.conf", "ServerMode = Super\n");
        write("conf/databases.conf", "# aliases\n");
        write(c.conf, c.before);
        for (int round = 0; round < 2; ++round) {
            const auto [code, out] = run(args());
            ASSERT_EQ(code, 0) << out.toStdString();
            QFile f(path(c.conf));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.after) << "round " << round;
        }
    }
}

// Every argument is checked before anything changes: a value that would run shell text, a
// relative path, a bad port, group or account name, an unknown or incomplete option. The script
// stops with its refusal and the configuration stays as it was.
TEST_F(SetupScript, ArgumentsThatCouldRunAnythingElseAreRefusedBeforeAnyChange) {
    const QString planted = path("planted");
    write("pw-good", "Abcdefgh12345678Abcdefgh\n");
    write("pw-bad", "abc'; drop user sysdba; --xxxxxxxx\n");
    write("pw-short", "short\n");
    const auto with = [&](const QString& option, const QString& value) {
        QStringList a = args();
        const int i = int(a.indexOf(option));
        if (i >= 0)
            a[i + 1] = value;
        else
            a << option << value;
        return a;
    };
    const auto dbUser = [&](const QString& name, const char* pw) {
        return args() + QStringList{QStringLiteral("--db-user"), name,
                                    QStringLiteral("--db-password-file"), path(pw)};
    };
    struct Case {
        const char* what;
        QStringList args;
    };
    const QList<Case> cases = {
        {"shell text as the restart",
         with(QStringLiteral("--restart"), QStringLiteral("touch ") + planted)},
        {"restart with its arguments",
         with(QStringLiteral("--restart"), QStringLiteral("/usr/bin/touch ") + planted)},
        {"relative restart", with(QStringLiteral("--restart"), QStringLiteral("true"))},
        {"restart that is no program", with(QStringLiteral("--restart"), path("conf"))},
        {"port with text", with(QStringLiteral("--port"), QStringLiteral("3050; touch x"))},
        {"port out of range", with(QStringLiteral("--port"), QStringLiteral("70000"))},
        {"group with a space", with(QStringLiteral("--group"), QStringLiteral("a b"))},
        {"group like an option", with(QStringLiteral("--group"), QStringLiteral("-R"))},
        {"relative data file", with(QStringLiteral("--data-file"), QStringLiteral("shop/q.idb"))},
        {"data file that is no data file",
         with(QStringLiteral("--data-file"), QStringLiteral("/etc/shadow"))},
        {"relative configuration folder",
         with(QStringLiteral("--conf-dir"), QStringLiteral("conf"))},
        {"unknown option", args() + QStringList{QStringLiteral("--exec"), QStringLiteral("x")}},
        {"option without its value", args() + QStringList{QStringLiteral("--port")}},
        {"account name with a quote", dbUser(QStringLiteral("shop'x"), "pw-good")},
        {"account name of the administrator", dbUser(QStringLiteral("sysdba"), "pw-good")},
        {"password with SQL", dbUser(QStringLiteral("QUORVAN"), "pw-bad")},
        {"password too short", dbUser(QStringLiteral("QUORVAN"), "pw-short")},
        {"password file missing", dbUser(QStringLiteral("QUORVAN"), "pw-none")},
    };
    const QByteArray conf = "ServerMode = Super\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [code, out] = run(c.args);
        EXPECT_EQ(code, 2) << out.toStdString();
        EXPECT_TRUE(out.startsWith(QStringLiteral("STEP script FAIL "))) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("STEP conf"))) << out.toStdString();
        EXPECT_FALSE(QFile::exists(planted));
        QFile f(path("conf/firebird.conf"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), conf);
    }
}

// The whole setup on a private server: every step done (the firewall skipped without ufw), and
// the data layer signs in over TCP by "host:quorvan" with the installation's account. Run again
// it changes nothing more.
TEST_F(ServerSetupRun, MakesAPrivateServerServeTheDataFile) {
    FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    QString shown;
    const QList<Step> steps = setup.run([&](const QString& command) {
        shown = command;
        return true;
    });
    EXPECT_EQ(stateText(steps), QStringLiteral("package=done script=done conf=done alias=done "
                                               "access=done firewall=skipped restart=done "
                                               "dbuser=done keepalive=skipped announce=skipped "
                                               "check=done"))
        << [&] {
               QString notes;
               for (const Step& s : steps) notes += s.id + u':' + s.note + u'\n';
               return notes.toStdString();
           }();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("pkexec "))) << shown.toStdString();
    // The path as the shell reads it back: the test folder's name holds the program's title,
    // which may hold a blank after another window has set it.
    EXPECT_TRUE(shown.contains(QStringLiteral("--data-file ") + companions::shellWord(data_)))
        << shown.toStdString();
    const QString root = dir_.path() + QStringLiteral("/root");
    const QString fb = read(root + QStringLiteral("/firebird.conf"));
    EXPECT_EQ(confValue(fb, QStringLiteral("RemoteServicePort")), QString::number(port_));
    EXPECT_EQ(confValue(fb, QStringLiteral("RemoteBindAddress")), QString());
    EXPECT_EQ(confValue(fb, QStringLiteral("SecurityDatabase")),
              root + QStringLiteral("/security3.fdb"));
    EXPECT_EQ(confValue(read(root + QStringLiteral("/databases.conf")), QStringLiteral("quorvan")),
              data_);
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/firebird.conf.before-quorvan")));

    // The shop's own account: its password never on the command line shown, and written to the
    // settings file the program reads, with which the check above signed in.
    const QString password = setup.newPassword();
    EXPECT_EQ(password.size(), 24);
    EXPECT_FALSE(shown.contains(password));
    const os::IniFile ini(userini::iniPath());
    EXPECT_EQ(ini.value(QStringLiteral("User"), QStringLiteral("DbUser")),
              QStringLiteral("QUORVAN"));
    EXPECT_EQ(ini.value(QStringLiteral("User"), QStringLiteral("DbPassword")), password);
    // The folder the program wrote the script's files in (the account's password among them)
    // stays its owner's alone.
    EXPECT_EQ(
        sys.workMode & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Readable by its owner only: it holds the password.
    EXPECT_EQ(
        QFile::permissions(userini::iniPath()) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                  QFileDevice::ReadOther | QFileDevice::WriteOther),
        QFileDevice::Permissions());

    // The main program's data layer, by the name the other computers use, with that account:
    // it reads and writes through the tables' triggers and draws numbers, and it cannot change
    // the file's structure.
    Tdbmdl_f dm;
    dm.connectMain(QStringLiteral("127.0.0.1/%1:quorvan").arg(port_));
    EXPECT_TRUE(dm.Sale_Database1->connected());
    EXPECT_EQ(dm.Sale_Database1->userName, QStringLiteral("QUORVAN"));
    db::Transaction tr;
    tr.defaultDatabase = dm.Sale_Database1;
    EXPECT_NO_THROW({
        db::exec(tr, QStringLiteral("insert into customer (cu_code, cu_name, cu_gubun, cu_class, "
                                    "cu_won, cu_nowwon, cu_inout) values ('A1', '상회', '1', "
                                    "'1', 100, 100, '1')"));
        db::exec(tr, QStringLiteral("update customer set cu_name = '가게' where cu_code = 'A1'"));
        db::exec(tr, QStringLiteral("delete from customer where cu_code = 'A1'"));
        tr.commit();
    });
    EXPECT_THROW(
        dm.Sale_Database1->executeImmediate(QStringLiteral("create table intruder (x int)")),
        db::DbError);
    EXPECT_THROW(dm.Sale_Database1->executeImmediate(QStringLiteral("drop table customer")),
                 db::DbError);
    dm.disconnectAll();

    // Run again, the account keeps its password: the other computers' settings stay right.
    const QString fbOnce = fb;
    const QList<Step> again = setup.run([](const QString&) { return true; });
    EXPECT_EQ(again.last().state, Step::State::Done) << [&] {
        QString notes;
        for (const Step& s : again) notes += s.id + u':' + s.note + u'\n';
        return notes.toStdString();
    }();
    EXPECT_EQ(read(root + QStringLiteral("/firebird.conf")), fbOnce);
    EXPECT_EQ(setup.newPassword(), QString());
    EXPECT_EQ(
        os::IniFile(userini::iniPath()).value(QStringLiteral("User"), QStringLiteral("DbPassword")),
        password);
}

// A genuine file that the previous release last upgraded lacks the steps since (the writers'
// keys and after): its code is that release's, which the grant step cannot judge as this one's.
// It is sent to the upgrade first, not told it holds code that could run as the administrator.
TEST_F(ServerSetupRun, AFileOfThePreviousReleaseIsSentToTheUpgradeFirst) {
    QStringList since;
    for (const upgrade::SchemaStep& st : upgrade::schemaSteps())
        if (st.name.left(2).toInt() >= 40) since << st.name;
    ASSERT_FALSE(since.isEmpty());
    QFile::remove(data_);
    ASSERT_NO_THROW(oldfile::makeWithoutSteps(data_, since, {}));

    FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    const QList<Step> steps = setup.run([](const QString&) { return true; });
    ASSERT_EQ(steps[7].id, QStringLiteral("dbuser"));
    EXPECT_EQ(steps[7].state, Step::State::Failed);
    EXPECT_TRUE(steps[7].note.contains(QStringLiteral("QuorvanUpgrade")))
        << steps[7].note.toStdString();
    EXPECT_TRUE(steps[7].note.contains(since.first())) << steps[7].note.toStdString();
    EXPECT_FALSE(steps[7].note.contains(QStringLiteral("서버의 관리자 권한으로 실행될 수 있는")))
        << steps[7].note.toStdString();
}

// A server that already has an account of the shop's name keeps it with its password (the other
// computers may sign in with it): the run makes no new password, writes none into the settings
// file, and says so. The account gets what the program does with the file and no more: no
// REFERENCES, no change of any counter's definition, no use of a counter the program does not
// draw from (those an earlier setup gave are taken back); a counter is still drawn back to 0 as
// the data's initialisation does.
TEST_F(ServerSetupRun, AnExistingAccountIsKeptAndGetsOnlyTheNamedRights) {
    const QString kept = QStringLiteral("Kept1234Kept1234Kept1234");
    db::Database admin;
    admin.databaseName = QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(data_);
    admin.password = QStringLiteral("bluegrass");
    admin.connect();
    admin.executeImmediate(
        QStringLiteral("create user QUORVAN password '%1' using plugin Srp").arg(kept));
    admin.executeImmediate(QStringLiteral("create sequence GE_NOT_OURS"));
    // What an earlier setup gave the account, taken back by this one.
    admin.executeImmediate(QStringLiteral("grant references on customer to user QUORVAN"));
    admin.executeImmediate(QStringLiteral("grant alter any sequence to user QUORVAN"));
    admin.executeImmediate(QStringLiteral("grant usage on sequence GE_NOT_OURS to user QUORVAN"));
    // Names that hold a double quote are quoted whole, the quote doubled.
    admin.executeImmediate(QStringLiteral("create table \"odd\"\"name\" (x integer)"));
    admin.executeImmediate(QStringLiteral("create sequence \"GE\"\"ODD\""));
    // A file whose procedure lost its right to end a lost save's attachment gets it again.
    admin.executeImmediate(
        QStringLiteral("revoke delete on mon$attachments from procedure end_writer_attachment"));
    // A role with the writers' keys, granted to the account: taken, and named beside the kept
    // account.
    admin.executeImmediate(QStringLiteral("create role QV_KEYS"));
    admin.executeImmediate(QStringLiteral("grant all on writer_key to role QV_KEYS"));
    admin.executeImmediate(QStringLiteral("grant QV_KEYS to user QUORVAN"));
    admin.close();

    FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    const QList<Step> steps = setup.run([](const QString&) { return true; });
    const QString notes = [&] {
        QString n;
        for (const Step& st : steps) n += st.id + u':' + st.note + u'\n';
        return n;
    }();
    ASSERT_EQ(steps[7].id, QStringLiteral("dbuser"));
    EXPECT_EQ(steps[7].state, Step::State::Done) << notes.toStdString();
    EXPECT_TRUE(steps[7].note.contains(QStringLiteral("이미 있어 그 암호를 바꾸지 않았습니다")))
        << notes.toStdString();
    // What was taken away is still said.
    for (const char* taken :
         {"ALTER ANY SEQUENCE → QUORVAN", "ROLE QV_KEYS → QUORVAN", "WRITER_KEY → ROLE QV_KEYS"})
        EXPECT_TRUE(steps[7].note.contains(QString::fromUtf8(taken))) << notes.toStdString();
    EXPECT_TRUE(setup.accountKeptWithoutPassword());
    EXPECT_EQ(setup.newPassword(), QString());
    EXPECT_FALSE(os::IniFile(userini::iniPath())
                     .contains(QStringLiteral("User"), QStringLiteral("DbPassword")));

    // The account signs in with the password it had.
    os::IniFile ini(userini::iniPath());
    ini.setValue(QStringLiteral("User"), QStringLiteral("DbUser"), QStringLiteral("QUORVAN"));
    ini.setValue(QStringLiteral("User"), QStringLiteral("DbPassword"), kept);
    userini::saveOwnerOnly(ini, userini::iniPath());
    Tdbmdl_f dm;
    ASSERT_NO_THROW(dm.connectMain(QStringLiteral("127.0.0.1/%1:quorvan").arg(port_)));
    EXPECT_EQ(dm.Sale_Database1->userName, QStringLiteral("QUORVAN"));
    const auto draws = [&](const char* sql) {
        try {
            db::ReadQuery read(dm.Sale_Database1);
            read.q.setSql(QLatin1String(sql));
            read.q.open();
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    };
    EXPECT_TRUE(draws("select gen_id(ge_customer, 1) from rdb$database"));
    EXPECT_TRUE(draws("select gen_id(ge_sugum_skey, 1) from rdb$database"));
    EXPECT_TRUE(draws("select gen_id(ge_customer, -gen_id(ge_customer, 0)) from rdb$database"));
    EXPECT_FALSE(draws("select gen_id(ge_not_ours, 1) from rdb$database"));
    EXPECT_TRUE(draws("select count(*) from \"odd\"\"name\""));
    EXPECT_FALSE(draws("select gen_id(\"GE\"\"ODD\", 1) from rdb$database"));
    // It runs the procedure that ends a lost save's attachment (a pair that is not open ends
    // nothing), and may not end an attachment itself.
    EXPECT_TRUE(draws("select listed from end_writer_attachment(current_connection + 1000, 1)"));
    EXPECT_THROW(dm.Sale_Database1->executeImmediate(
                     QStringLiteral("delete from mon$attachments where mon$attachment_id = 0")),
                 db::DbError);
    EXPECT_THROW(dm.Sale_Database1->executeImmediate(
                     QStringLiteral("alter sequence ge_customer restart with 100")),
                 db::DbError);
    dm.disconnectAll();

    admin.connect();
    EXPECT_EQ(testsupport::firstRow(&admin, QStringLiteral("select count(*) from "
                                                           "rdb$user_privileges where rdb$user = "
                                                           "'QUORVAN' and rdb$privilege = 'R'"))
                  .value(0),
              QStringLiteral("0"));
    EXPECT_EQ(testsupport::firstRow(&admin, QStringLiteral("select count(*) from "
                                                           "rdb$user_privileges where rdb$user = "
                                                           "'END_WRITER_ATTACHMENT' and "
                                                           "rdb$privilege = 'D' and "
                                                           "rdb$relation_name = 'MON$ATTACHMENTS'"))
                  .value(0),
              QStringLiteral("1"));
    admin.close();
}

}  // namespace
