#include "platform/os/ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace os {

namespace {

void terminationSignals(sigset_t* set) {
    sigemptyset(set);
    sigaddset(set, SIGTERM);
    sigaddset(set, SIGINT);
    sigaddset(set, SIGHUP);
}

// Runs in the child between fork and exec: only calls that are safe there.
void unblockInChild() {
    sigset_t set;
    terminationSignals(&set);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

ChildProcess::ChildProcess(QObject* parent) : QProcess(parent) {
    setChildProcessModifier(unblockInChild);
}

bool ChildProcess::startDetached(const QString& program, const QStringList& args) {
    // QProcess::startDetached does not run the child modifier: the child is spawned here, with
    // the mask and the actions given to the spawn itself.
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return false;
    std::vector<QByteArray> bytes;
    bytes.push_back(QFile::encodeName(path));
    for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    sigset_t mask, defaults;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    terminationSignals(&defaults);
    sigdelset(&mask, SIGTERM);
    sigdelset(&mask, SIGINT);
    sigdelset(&mask, SIGHUP);
    posix_spawnattr_setsigmask(&attr, &mask);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    // The child is this program's until it ends: a thread of its own collects its end, so that
    // it leaves nothing behind, however long it runs.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace os
