// A desktop log-out, a shut-down or Ctrl+C sends SIGTERM, SIGHUP or SIGINT to the program. It
// must end as 종료 ends it, whatever window is open: the "Logout" row written, the data file
// closed, no question left waiting.

#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <memory>

#include "common/data/dbmdl.h"
#include "shell/OwnDisplay.h"
#include "support/TestData.h"

namespace {

const QString kProgram = QStringLiteral(QUORVAN_TEST_BINARY_DIR "/quorvan");

// Sends the signal and waits for the end; a program that stays is killed and reported.
void signalAndWait(QProcess& program, int sig) {
    ::kill(pid_t(program.processId()), sig);
    const bool ended = program.waitForFinished(120000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the signal left the program running";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

class TerminationTest : public testsupport::HomeTest, public ::testing::WithParamInterface<int> {};

TEST_P(TerminationTest, SignalEndsTheProgramWhileTheSignInDialogIsOpen) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVAN_HOME"), home());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted(60000));

    // The first start makes the data file, then shows the sign-in dialog and waits there.
    for (int i = 0; i < 600 && !QFileInfo::exists(dataFile()); ++i) QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(dataFile()));
    EXPECT_FALSE(program.waitForFinished(1500)) << "the program ended before the dialog";

    signalAndWait(program, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

// Where the signal finds the program: at the first question after the sign-in (the session has
// begun, the main window is not shown yet), or in the main window after the questions.
enum class Stage { Question, MainWindow };

struct DisplayCase {
    Stage stage;
    int signal;
    // The way the program is told to take the signals in place of the signal descriptor
    // (QUORVAN_TEST_SIGNALS: "thread" or "timer"), or null for the descriptor itself.
    const char* fallback = nullptr;
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
    if (c.fallback) *os << c.fallback << ' ';
    *os << (c.stage == Stage::Question ? "question" : "main window") << " signal " << c.signal;
}

class DisplayTerminationTest : public testsupport::HomeTest,
                               public ::testing::WithParamInterface<DisplayCase> {
  protected:
    // Runs xdotool on the display and gives its output; empty when it failed or took two minutes.
    QString xdotool(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    // The program's visible windows whose title starts with the program's name: its message
    // boxes and, once signed in, its main window.
    QStringList programWindows() {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), QStringLiteral("^Quorvan v")})
            .split(u'\n', Qt::SkipEmptyParts);
    }

    int width(const QString& window) {
        const QString shell =
            xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        for (const QString& line : shell.split(u'\n'))
            if (line.startsWith(QLatin1String("WIDTH="))) return line.mid(6).toInt();
        return 0;
    }

    QString display_;
};

TEST_P(DisplayTerminationTest, SignalEndsTheSessionAsTheExitCommandDoes) {
    // Offscreen there is no keyboard to sign in with, so the test needs a display of its own and
    // xdotool to type on it; scripts/setup installs both, and without them the test fails rather
    // than pass unseen.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is not installed (scripts/setup installs it): nothing can type into the "
           "program on the test's display";
    testsupport::OwnDisplay x;
    QString why;
    display_ = x.start(&why);
    ASSERT_FALSE(display_.isEmpty()) << "no X display of the test's own: " << why.toStdString();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVAN_HOME"), home());
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QUORVAN_TEST_SIGNALS"));
    if (GetParam().fallback)
        env.insert(QStringLiteral("QUORVAN_TEST_SIGNALS"),
                   QString::fromLatin1(GetParam().fallback));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted(60000));

    // The first start makes the data file and asks for the identifier and password, which make
    // the first user the administrator; 들어가기 takes the confirmation step.
    // xdotool gives up a search, printing nothing, when a window it walks goes away meanwhile
    // (the program makes and drops windows as it starts): it is asked again, for two minutes at
    // most, while the program runs.
    QString login;
    QElapsedTimer searching;
    searching.start();
    while (login.isEmpty() && program.state() == QProcess::Running &&
           searching.elapsed() < 120000) {
        login = xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                         QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         QStringLiteral("^로그인$")})
                    .section(u'\n', 0, 0);
        if (login.isEmpty()) QThread::msleep(200);
    }
    ASSERT_FALSE(login.isEmpty()) << "no sign-in dialog on the display";
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), login});
    xdotool({QStringLiteral("type"), QStringLiteral("tester")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    xdotool({QStringLiteral("type"), QStringLiteral("secret7")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    xdotool({QStringLiteral("key"), QStringLiteral("space")});

    // The administrator of a new data file is asked about the company's details: a message box,
    // small beside the main window that follows the questions.
    const int mainWidth = 900;
    QSet<QString> answered;
    bool reached = false;
    for (int i = 0; i < 1200 && !reached && program.state() == QProcess::Running; ++i) {
        for (const QString& w : programWindows()) {
            if (width(w) >= mainWidth) {
                reached = GetParam().stage == Stage::MainWindow;
                continue;
            }
            if (GetParam().stage == Stage::Question) {
                reached = true;
                break;
            }
            if (answered.contains(w)) continue;
            answered.insert(w);
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), w});
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        }
        if (!reached) QThread::msleep(100);
    }
    ASSERT_TRUE(reached) << "the sign-in did not get as far as the "
                         << (GetParam().stage == Stage::Question ? "first question"
                                                                 : "main window");

    signalAndWait(program, GetParam().signal);

    // The session's rows, as 종료 leaves them: its sign-in and its exit.
    auto dm = std::make_unique<Tdbmdl_f>();
    dm->connectMain(dataFile());
    QStringList rows =
        testsupport::allRows(dm->Sale_Database1, QStringLiteral("select trim(log_gubun) from log"));
    dm->disconnectAll();
    rows.sort();
    EXPECT_EQ(rows, QStringList({QStringLiteral("Login"), QStringLiteral("Logout")}));
}

INSTANTIATE_TEST_SUITE_P(Desktop, DisplayTerminationTest,
                         ::testing::Values(DisplayCase{Stage::Question, SIGTERM},
                                           DisplayCase{Stage::MainWindow, SIGTERM},
                                           DisplayCase{Stage::MainWindow, SIGHUP}));

// Without the signal descriptor the session must end the same way, from the first question as
// from the main window. By then the database engine has put its own handler on SIGTERM and SIGINT
// (at the first attachment): were the signal to reach it, it would shut the connection down and
// the "Logout" row could not be written. And a signal that interrupts a system call of the main
// thread leaves EINTR in errno, on which the engine, opening its shared files at the detach,
// retries for ever: the program hangs (holding the engine's lock on its shared files, which
// every other program using the engine then waits for).
INSTANTIATE_TEST_SUITE_P(WithoutTheDescriptor, DisplayTerminationTest,
                         ::testing::Values(DisplayCase{Stage::Question, SIGTERM, "thread"},
                                           DisplayCase{Stage::Question, SIGINT, "thread"},
                                           DisplayCase{Stage::Question, SIGHUP, "thread"},
                                           DisplayCase{Stage::MainWindow, SIGTERM, "thread"},
                                           DisplayCase{Stage::MainWindow, SIGINT, "thread"},
                                           DisplayCase{Stage::MainWindow, SIGHUP, "thread"},
                                           DisplayCase{Stage::Question, SIGTERM, "timer"},
                                           DisplayCase{Stage::Question, SIGINT, "timer"},
                                           DisplayCase{Stage::Question, SIGHUP, "timer"},
                                           DisplayCase{Stage::MainWindow, SIGTERM, "timer"},
                                           DisplayCase{Stage::MainWindow, SIGINT, "timer"},
                                           DisplayCase{Stage::MainWindow, SIGHUP, "timer"}));

}  // namespace
