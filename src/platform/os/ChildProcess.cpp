#include "platform/os/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QMap>
#include <QMutex>
#include <QStandardPaths>
#include <cerrno>
#include <optional>
#include <thread>
#include <vector>

namespace os {

namespace {

void terminationSignals(sigset_t* set) {
    sigemptyset(set);
    sigaddset(set, SIGTERM);
    sigaddset(set, SIGINT);
    sigaddset(set, SIGHUP);
}

// Marks every descriptor above standard error to close at exec. Marked rather than closed: the
// start's own report pipe (itself closed at exec) still tells the parent of an exec that failed.
// Runs in the child between fork and exec: only calls that are safe there.
void closeAtExecAboveStandardError() {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    // A kernel older than the range call: each descriptor the limit allows.
    struct rlimit limit {};
    rlim_t last = 65536;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        last = limit.rlim_cur;
    for (rlim_t fd = 3; fd < last; ++fd) ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
}

// Runs in the child between fork and exec: only calls that are safe there.
void prepareChild() {
    sigset_t set;
    terminationSignals(&set);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    closeAtExecAboveStandardError();
}

// The variables this program set for itself, each with the value it had before (none: unset).
QMutex ownLock;
QMap<QByteArray, std::optional<QByteArray>>& ownVariables() {
    static QMap<QByteArray, std::optional<QByteArray>> variables;
    return variables;
}

}  // namespace

void setOwnVariable(const char* name, const QByteArray& value) {
    QMutexLocker lock(&ownLock);
    const QByteArray key(name);
    if (!ownVariables().contains(key))
        ownVariables().insert(key, qEnvironmentVariableIsSet(name)
                                       ? std::optional<QByteArray>(qgetenv(name))
                                       : std::nullopt);
    qputenv(name, value);
}

QProcessEnvironment childEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QMutexLocker lock(&ownLock);
    for (auto it = ownVariables().cbegin(); it != ownVariables().cend(); ++it) {
        const QString name = QString::fromLocal8Bit(it.key());
        if (it.value())
            env.insert(name, QString::fromLocal8Bit(*it.value()));
        else
            env.remove(name);
    }
    return env;
}

ChildProcess::ChildProcess(QObject* parent) : QProcess(parent) {
    setChildProcessModifier(prepareChild);
    setProcessEnvironment(childEnvironment());
}

bool ChildProcess::startDetached(const QString& program, const QStringList& args) {
    // QProcess::startDetached does not run the child modifier: the child is spawned here, with
    // the mask, the actions and the descriptors given to the spawn itself.
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return false;
    std::vector<QByteArray> bytes;
    bytes.push_back(QFile::encodeName(path));
    for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> variables;
    for (const QString& v : childEnvironment().toStringList()) variables.push_back(v.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawn_file_actions_addclosefrom_np(&actions, 3) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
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
    const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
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
