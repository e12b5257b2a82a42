#pragma once
// Every program this one starts is started here. The program blocks SIGTERM, SIGINT and SIGHUP in
// all its threads and takes them in its main loop; a child inherits a blocked mask, and ignored
// signals stay ignored across exec, so a child started directly (pkexec, dpkg-query, a browser)
// would go on blocking them: it could not be stopped, nor end with the desktop session. A child
// started here takes the three signals unblocked and at their default action.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace os {

// A QProcess whose children start with the three signals unblocked and at their default action.
class ChildProcess : public QProcess {
  public:
    explicit ChildProcess(QObject* parent = nullptr);

    // Starts program with args apart from this program: it goes on when this one ends (a browser,
    // the program of a file), in a session of its own, with the three signals as above. program
    // is a path or a name looked up in PATH. False when it could not be started.
    static bool startDetached(const QString& program, const QStringList& args);
};

}  // namespace os
