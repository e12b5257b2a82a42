#pragma once
// The server setup run for real: a private Firebird server of the test's own, the privileged script
// run as this user, and a data file of the shop's in the test's folder.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "companions/serversetup/ServerSetup.h"
#include "support/TestData.h"

namespace setupfixture {

// A system whose package check is given and whose "administrator" runs the program as this user.
class FakeSystem : public serversetup::System {
  public:
    bool installed = true;
    bool privileges = true;  // false: no pkexec, or the password refused
    int runs = 0;
    QString program;
    QStringList args;
    QFileDevice::Permissions workMode;
    bool packageInstalled(const QString&) override { return installed; }
    bool runPrivileged(const QString& prog, const QStringList& a, QString* output) override {
        ++runs;
        program = prog;
        args = a;
        // The folder the program prepared the script's files in, as the script finds it.
        if (const qsizetype i = a.indexOf(QStringLiteral("--db-password-file")); i >= 0)
            workMode = QFileInfo(QFileInfo(a[i + 1]).absolutePath()).permissions();
        if (!privileges) return false;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(prog, a);
        if (!p.waitForFinished(120000)) return false;
        *output = QString::fromLocal8Bit(p.readAll());
        return true;
    }
};

// A port for a private server that no other program holds now, below the kernel's range of
// outgoing ports (32768 up): a port in that range can be taken by a client socket, or answer a
// connect to itself, while the server restarts. Tried from a place of this process's own, so
// that test programs running side by side start apart.
inline int freeServerPort() {
    const int first = int(QCoreApplication::applicationPid() % 7000);
    for (int n = 0; n < 7000; ++n) {
        const int port = 25000 + (first + n) % 7000;
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (free) return port;
    }
    return 0;
}

// The steps as "id=state", in their order.
inline QString stateText(const QList<serversetup::Step>& steps) {
    QStringList t;
    for (const serversetup::Step& s : steps) {
        const char* st[] = {"waiting", "done", "failed", "skipped"};
        t << s.id + u'=' + QLatin1String(st[int(s.state)]);
    }
    return t.join(u' ');
}

class ServerSetupRun : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        port_ = freeServerPort();
        ASSERT_GT(port_, 0);
        const QString fbserver = QStringLiteral(QUORVAN_SOURCE_DIR "/scripts/fbserver");
        ASSERT_EQ(QProcess::execute(fbserver,
                                    {QStringLiteral("start"), dir_.path(), QString::number(port_)}),
                  0);
        started_ = true;
        data_ = dir_.path() + QStringLiteral("/shop/quorvan_data.idb");
        QDir().mkpath(dir_.path() + QStringLiteral("/shop"));
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), data_));
        QProcess id;
        id.start(QStringLiteral("id"), {QStringLiteral("-gn")});
        id.waitForFinished();
        group_ = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
    }
    void TearDown() override {
        if (started_)
            QProcess::execute(QStringLiteral(QUORVAN_SOURCE_DIR "/scripts/fbserver"),
                              {QStringLiteral("stop"), dir_.path()});
        HomeTest::TearDown();
    }
    serversetup::Settings settings() const {
        serversetup::Settings s;
        s.confDir = dir_.path() + QStringLiteral("/root");
        s.dataFile = data_;
        s.group = group_;
        s.port = port_;
        s.checkHost = QStringLiteral("127.0.0.1/%1").arg(port_);
        // The private server is started again the way scripts/fbserver starts it: the old one
        // gone before the new one binds the port, and the new one answering before the check,
        // however busy the machine is.
        const QString d = dir_.path();
        const QString restart = d + QStringLiteral("/restart.sh");
        QFile script(restart);
        if (script.open(QIODevice::WriteOnly))
            script.write(
                QStringLiteral(
                    "#!/bin/bash\n"
                    "old=$(cat '%1/server.pid')\n"
                    "kill $old 2>/dev/null\n"
                    "for _ in $(seq 100); do kill -0 $old 2>/dev/null || break; sleep 0.1; done\n"
                    "kill -9 $old 2>/dev/null\n"
                    "FIREBIRD='%1/root' FIREBIRD_LOCK='%1/lock' setsid '%2' </dev/null "
                    ">'%1/server.log' 2>&1 &\n"
                    "echo $! > '%1/server.pid'\n"
                    "for _ in $(seq 200); do\n"
                    "  (exec 3<>/dev/tcp/127.0.0.1/%3) 2>/dev/null && exit 0\n"
                    "  sleep 0.1\n"
                    "done\n"
                    "exit 1\n")
                    .arg(d, QStringLiteral(QUORVAN_SOURCE_DIR
                                           "/.cache/fbserver/root/usr/sbin/firebird"))
                    .arg(port_)
                    .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        s.restart = restart;
        // The administrator's password as Debian keeps it for the server it installs.
        s.adminPasswordFile = d + QStringLiteral("/SYSDBA.password");
        QFile admin(s.adminPasswordFile);
        if (admin.open(QIODevice::WriteOnly))
            admin.write(
                "# Password for firebird SYSDBA user\nISC_USER=sysdba\n"
                "ISC_PASSWORD=\"bluegrass\"\n");
        return s;
    }
    QString read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir_;
    int port_ = 0;
    bool started_ = false;
    QString data_, group_;
};

}  // namespace setupfixture
