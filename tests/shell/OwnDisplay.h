#pragma once
// An X server of the test's own (Xvfb), on a display number nobody else uses, for the program to
// run on as on a desktop: there the window system has a thread of its own, which offscreen has
// not, and xdotool can click and type as a user does.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testsupport {

class OwnDisplay {
  public:
    ~OwnDisplay() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(30000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }

    // The display's name (":N"), or empty with the reason in why.
    QString start(QString* why) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            *why = QStringLiteral("Xvfb is not installed (scripts/setup installs it)");
            return {};
        }
        // -displayfd: the server takes the first free number and writes it once it accepts
        // connections.
        server_.start(
            xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
        if (!server_.waitForStarted(30000)) {
            *why = QStringLiteral("Xvfb did not start: ") + server_.errorString();
            return {};
        }
        QByteArray out;
        while (!out.contains('\n') && server_.state() == QProcess::Running &&
               server_.waitForReadyRead(120000))
            out += server_.readAllStandardOutput();
        out += server_.readAllStandardOutput();
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (!ok) {
            *why = QStringLiteral("Xvfb named no display: ") +
                   QString::fromLocal8Bit(server_.readAllStandardError());
            return {};
        }
        return QStringLiteral(":%1").arg(number);
    }

  private:
    QProcess server_;
};

}  // namespace testsupport
