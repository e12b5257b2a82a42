// The program blocks SIGTERM, SIGINT and SIGHUP in every thread (and a start under nohup leaves
// SIGHUP ignored); a program it starts through the launcher takes them unblocked and at their
// default action, started attached or apart from it. Each child reads its own signal masks from
// /proc/self/status: a shell would clear its mask on start and hide what it was given.
// Nor does a child hold what the program holds open (the embedded engine's data file, pipes), nor
// get the variables the program set for itself: each is read from /proc while the child runs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "platform/db/Database.h"
#include "platform/os/ChildProcess.h"
#include "support/HeldAttachment.h"
#include "support/TestData.h"

namespace {

constexpr quint64 kTermination =
    (1ull << (SIGHUP - 1)) | (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));

// The termination signals among a mask of a /proc status text ("SigBlk:\t0000000000004003").
quint64 termination(const QByteArray& status, const char* key) {
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().toULongLong(nullptr, 16) & kTermination;
    ADD_FAILURE() << "no " << key << " in " << status.constData();
    return kTermination;
}

// This thread as the program's threads run: the three signals blocked, SIGHUP ignored.
class AsTheProgramRuns {
  public:
    AsTheProgramRuns() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGHUP);
        pthread_sigmask(SIG_BLOCK, &set, &old_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGHUP, &ignore, &oldHup_);
    }
    ~AsTheProgramRuns() {
        sigaction(SIGHUP, &oldHup_, nullptr);
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }

  private:
    sigset_t old_;
    struct sigaction oldHup_ {};
};

TEST(ChildProcess, AChildTakesTheTerminationSignalsUnblockedAndAtTheirDefault) {
    const AsTheProgramRuns blocked;
    // What a child started directly inherits: the test's premise.
    QProcess direct;
    direct.start(QStringLiteral("cat"), {QStringLiteral("/proc/self/status")});
    ASSERT_TRUE(direct.waitForFinished(60000));
    const QByteArray inherited = direct.readAllStandardOutput();
    EXPECT_EQ(termination(inherited, "SigBlk:"), kTermination);
    EXPECT_NE(termination(inherited, "SigIgn:"), 0u);

    os::ChildProcess child;
    child.start(QStringLiteral("cat"), {QStringLiteral("/proc/self/status")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray status = child.readAllStandardOutput();
    EXPECT_EQ(termination(status, "SigBlk:"), 0u) << status.constData();
    EXPECT_EQ(termination(status, "SigIgn:"), 0u) << status.constData();

    // Apart from this program (a browser): the child copies its own status to a file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.path() + QStringLiteral("/status");
    ASSERT_TRUE(os::ChildProcess::startDetached(QStringLiteral("cp"),
                                                {QStringLiteral("/proc/self/status"), copy}));
    QByteArray detached;
    // Done once the copy holds the masks' last line.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile f(copy);
            detached = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            return detached.contains("\nSigCgt:");
        },
        120000));
    EXPECT_EQ(termination(detached, "SigBlk:"), 0u) << detached.constData();
    EXPECT_EQ(termination(detached, "SigIgn:"), 0u) << detached.constData();

    EXPECT_FALSE(os::ChildProcess::startDetached(QStringLiteral("no-such-program-here"), {}));
}

// Whether the test program was started with the engine's lock folder given (before anything of it
// ran: the first connection sets it otherwise).
const bool lockFolderGiven = qEnvironmentVariableIsSet("FIREBIRD_LOCK");

// The descriptors above standard error a running process holds, each with what it names.
QStringList heldAboveStandardError(qint64 pid) {
    QStringList held;
    const QString dir = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd :
         QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fd.toInt() > 2)
            held << fd + QStringLiteral(" -> ") + QFileInfo(dir + u'/' + fd).symLinkTarget();
    return held;
}

// The environment of a running process, one variable a line.
QStringList environmentOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("unreadable")};
    QStringList out;
    for (const QByteArray& v : f.readAll().split('\0'))
        if (!v.isEmpty()) out << QString::fromLocal8Bit(v);
    return out;
}

bool hasVariable(const QStringList& env, const QString& name) {
    return std::any_of(env.begin(), env.end(),
                       [&](const QString& v) { return v.startsWith(name + u'='); });
}

// A child started apart from the test: a shell that writes its process number to a file and then
// waits for a sleep it started. Once the file is there the shell opens nothing more, and its
// descriptors are what it was given. It and its sleep are killed when this goes.
class DetachedSleeper {
  public:
    explicit DetachedSleeper(const QString& folder) : pidFile_(folder + QStringLiteral("/pid")) {
        started_ = os::ChildProcess::startDetached(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("echo $$ > \"$0.part\" && mv \"$0.part\" \"$0\" && sleep 3600"),
             pidFile_});
        // Waits for the child's own word, never for a time.
        if (started_)
            QTest::qWaitFor(
                [&] {
                    QFile f(pidFile_);
                    pid_ = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
                    return pid_ > 0;
                },
                120000);
    }
    ~DetachedSleeper() {
        // The shell leads a session and a process group of its own.
        if (pid_ > 0) ::kill(-pid_t(pid_), SIGKILL);
    }
    qint64 pid() const { return pid_; }

  private:
    QString pidFile_;
    bool started_ = false;
    qint64 pid_ = 0;
};

TEST(ChildProcess, AChildHoldsNoDescriptorAboveStandardErrorNorTheProgramsOwnVariables) {
    // What the program holds as the engine holds its files: opened without closing at exec.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray heldFile = QFile::encodeName(dir.path() + QStringLiteral("/held"));
    const int file = ::open(heldFile.constData(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(file, 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // A variable the program sets for itself, and one it changed from the value it was given.
    qunsetenv("QUORVAN_OWN_CHECK");
    os::setOwnVariable("QUORVAN_OWN_CHECK", "set-here");
    qputenv("QUORVAN_GIVEN_CHECK", "given");
    os::setOwnVariable("QUORVAN_GIVEN_CHECK", "changed-here");
    // The engine's lock folder, which the first connection sets.
    {
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        const QString path = data.path() + QStringLiteral("/d.idb");
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), path));
        db::Database d;
        d.databaseName = path;
        d.connect();
        d.close();
    }
    ASSERT_TRUE(qEnvironmentVariableIsSet("FIREBIRD_LOCK"));

    const auto check = [&](qint64 pid) {
        EXPECT_EQ(heldAboveStandardError(pid), QStringList());
        const QStringList env = environmentOf(pid);
        EXPECT_FALSE(hasVariable(env, QStringLiteral("QUORVAN_OWN_CHECK")));
        EXPECT_TRUE(env.contains(QStringLiteral("QUORVAN_GIVEN_CHECK=given")))
            << env.join(u' ').toStdString();
        EXPECT_EQ(hasVariable(env, QStringLiteral("FIREBIRD_LOCK")), lockFolderGiven);
        EXPECT_TRUE(hasVariable(env, QStringLiteral("PATH")));
    };
    {
        SCOPED_TRACE("attached");
        // A shell that says it is there and then waits for a line that never comes.
        os::ChildProcess child;
        child.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"), QStringLiteral("echo ready; read x")});
        ASSERT_TRUE(child.waitForStarted(60000));
        QByteArray said;
        while (!said.contains("ready") && child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
        ASSERT_TRUE(said.contains("ready"));
        check(child.processId());
        child.kill();
        child.waitForFinished(60000);
    }
    {
        SCOPED_TRACE("apart");
        const DetachedSleeper child(dir.path());
        ASSERT_GT(child.pid(), 0);
        check(child.pid());
    }
    // An attached start that fails is still told, though every descriptor goes at exec.
    os::ChildProcess missing;
    missing.start(QStringLiteral("/no/such/program"), {});
    EXPECT_FALSE(missing.waitForStarted(60000));
    EXPECT_EQ(missing.error(), QProcess::FailedToStart);

    ::close(file);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    qunsetenv("QUORVAN_GIVEN_CHECK");
}

TEST(ChildProcess, TheDataFileIsFreeForAnotherProgramWhileAChildStillRuns) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/quorvan_data.idb");
    ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.databaseName = path;
    d.connect();
    // A browser or the spreadsheet program of an exported workbook, started while the file is
    // open and still running after the program let it go.
    const DetachedSleeper child(dir.path());
    ASSERT_GT(child.pid(), 0);
    d.close();
    testsupport::HeldAttachment other(path);
    EXPECT_TRUE(other.attached()) << other.output().toStdString();
}

}  // namespace
