// The program blocks SIGTERM, SIGINT and SIGHUP in every thread (and a start under nohup leaves
// SIGHUP ignored); a program it starts through the launcher takes them unblocked and at their
// default action, started attached or apart from it. Each child reads its own signal masks from
// /proc/self/status: a shell would clear its mask on start and hide what it was given.

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/os/ChildProcess.h"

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

}  // namespace
