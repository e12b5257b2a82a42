#pragma once
// Every program this one starts is started here. The program blocks SIGTERM, SIGINT and SIGHUP in
// all its threads and takes them in its main loop; a child inherits a blocked mask, and ignored
// signals stay ignored across exec, so a child started directly (pkexec, dpkg-query, a browser)
// would go on blocking them: it could not be stopped, nor end with the desktop session. A child
// started here takes the three signals unblocked and at their default action.
//
// Nor does a child inherit what this program holds open: the embedded engine's data file, its
// lock-table and monitor files, pipes. A browser or a spreadsheet program that goes on running
// would otherwise hold the engine's lock on the data file after this program has let it go, and
// the next start, the backup and the upgrade would find the file in use. A child gets standard
// input, output and error alone, and the environment this program was started with: the
// variables it set for itself (the engine's lock folder) are its own.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace os {

// A QProcess whose children start with the three signals unblocked and at their default action,
// with no descriptor of this program above standard error, and without the variables this
// program set for itself.
class ChildProcess : public QProcess {
  public:
    explicit ChildProcess(QObject* parent = nullptr);

    // Starts program with args apart from this program: it goes on when this one ends (a browser,
    // the program of a file), in a session of its own, as above. program is a path or a name
    // looked up in PATH. False when it could not be started.
    static bool startDetached(const QString& program, const QStringList& args);
};

// Sets a variable of this program's environment for this program alone (the engine reads it
// here): a child gets the value the variable had before, or none where it had none.
void setOwnVariable(const char* name, const QByteArray& value);

// The environment a child gets: this program's, with every variable set through setOwnVariable
// as it was before.
QProcessEnvironment childEnvironment();

}  // namespace os
