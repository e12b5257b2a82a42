#pragma once
// A Firebird server of the test's own, for a test that stops and starts it or reads its wire
// (the run's shared server serves other tests at the same time). Its folder is made anew by each
// start; keep the data file outside it.

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTcpServer>

class OwnServer {
  public:
    explicit OwnServer(QString dir) : dir_(std::move(dir)) {}
    ~OwnServer() { run(QStringLiteral("stop")); }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    // The server's WireCrypt setting, Enabled unless set before the first start.
    QString wireCrypt = QStringLiteral("Enabled");

    // The first start: another program may take the port between the probe and the start, so a
    // few ports are tried.
    bool startOnFreePort() {
        for (int from = 0; from < 3; ++from) {
            port_ = freePort(from);
            if (port_ > 0 && start()) return true;
        }
        return false;
    }
    // Each waits until the server answers on its port or has ended.
    bool start() { return run(QStringLiteral("start")); }
    bool stop() { return run(QStringLiteral("stop")); }
    int port() const { return port_; }
    // The data location of a file through this server.
    QString location(const QString& file, int port = 0) const {
        return QStringLiteral("127.0.0.1/%1:").arg(port ? port : port_) + file;
    }

  private:
    // A port nobody listens on now, below the range the kernel hands out to clients and above
    // the ports the test runs of the build folders give their shared servers (20000 to 24095).
    static int freePort(int skip) {
        for (int p = 24200 + int(QCoreApplication::applicationPid() % 6000) + 101 * skip; p < 32700;
             p += 7) {
            // The restore and upgrade tests start their servers on these without a probe.
            if (p == QUORVAN_TEST_FBSERVER_OWN_USER_PORT ||
                p == QUORVAN_TEST_FBSERVER_OWN_USER_PORT + 4096)
                continue;
            QTcpServer probe;
            if (probe.listen(QHostAddress::LocalHost, quint16(p))) return p;
        }
        return 0;
    }

    bool run(const QString& command) {
        if (port_ <= 0) return command == QLatin1String("stop");
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FBSERVER_WIRECRYPT"), wireCrypt);
        p.setProcessEnvironment(env);
        QStringList args{command, dir_};
        if (command == QLatin1String("start")) args << QString::number(port_);
        p.start(QStringLiteral(QUORVAN_TEST_FBSERVER_SCRIPT), args);
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString dir_;
    int port_ = 0;
};
