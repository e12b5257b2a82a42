// A desktop log-out or Ctrl+C sends SIGTERM or SIGINT to the program. It must end, with its data
// file closed, whatever window is open; the sign-in dialog is the one a fresh start shows.

#include <gtest/gtest.h>
#include <signal.h>

#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "support/TestData.h"

namespace {

class TerminationTest : public testsupport::HomeTest, public ::testing::WithParamInterface<int> {};

TEST_P(TerminationTest, SignalEndsTheProgramWhileTheSignInDialogIsOpen) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVAN_HOME"), home());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUORVAN_TEST_BINARY_DIR "/quorvan"), {});
    ASSERT_TRUE(program.waitForStarted(60000));

    // The first start makes the data file, then shows the sign-in dialog and waits there.
    for (int i = 0; i < 600 && !QFileInfo::exists(dataFile()); ++i) QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(dataFile()));
    EXPECT_FALSE(program.waitForFinished(1500)) << "the program ended before the dialog";

    ::kill(pid_t(program.processId()), GetParam());
    // Long enough for a busy machine; a program that ignores the signal never ends.
    const bool ended = program.waitForFinished(120000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the signal was ignored";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
