// Where the signal descriptor cannot be made (a process out of descriptors, a kernel without
// it), SIGTERM, SIGINT and SIGHUP must not stay blocked and unread: the program takes them on a
// thread of its own, or, without one, on a timer of its main loop, and ends as the descriptor
// would have it end. The program is told to do without them by QUORVAN_TEST_SIGNALS.

#include <gtest/gtest.h>
#include <signal.h>

#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "support/TestData.h"

namespace {

const QString kQuorvanProgram = QStringLiteral(QUORVAN_TEST_BINARY_DIR "/quorvan");

struct FallbackCase {
    const char* fallback;  // the way taken in place of the descriptor
    int signal;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.fallback << " signal " << c.signal;
}

class SignalFallbackTest : public testsupport::HomeTest,
                           public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(SignalFallbackTest, TheSignalEndsTheProgramWithoutTheDescriptor) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVAN_HOME"), home());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVAN_TEST_SIGNALS"), QString::fromLatin1(GetParam().fallback));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(kQuorvanProgram, {});
    ASSERT_TRUE(program.waitForStarted(60000));

    // The first start makes the data file, then shows the sign-in dialog and waits there; the
    // signals are taken from before the file is made.
    for (int i = 0; i < 600 && !QFileInfo::exists(dataFile()); ++i) QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(dataFile()));

    ::kill(pid_t(program.processId()), GetParam().signal);
    const bool ended = program.waitForFinished(120000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the signal stayed unread and left the program running";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "killed by the signal";
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fallbacks, SignalFallbackTest,
    ::testing::Values(FallbackCase{"thread", SIGTERM}, FallbackCase{"thread", SIGINT},
                      FallbackCase{"thread", SIGHUP}, FallbackCase{"timer", SIGTERM},
                      FallbackCase{"timer", SIGINT}, FallbackCase{"timer", SIGHUP}));

}  // namespace
