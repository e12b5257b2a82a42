// The sign-in's network search on a real display (Xvfb), clicked and typed at with xdotool as a
// user does while a source of the network takes its time: what the user did while the search ran
// acts neither then nor afterwards (a click on the notice never reaches "위치 저장" once the
// notice is gone), and the dialog is as it was, with what the search found.
//
// The test runs itself again on a display of its own: offscreen there are no window-system
// events that could queue up behind a busy dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <condition_variable>
#include <mutex>

#include "common/program/ProgramEnd.h"
#include "platform/os/IniFile.h"
#include "shell/NetworkStandIn.h"
#include "shell/OwnDisplay.h"
#include "shell/SignInFixture.h"
#include "shell/main/main.h"
#include "shell/signin/Login.h"

namespace {

// A network whose workgroup answers only when the test lets it: the search stands still there
// for as long as the test needs. A bound keeps a dialog that searched on its own thread of
// input (and so could not be clicked meanwhile) from waiting for good.
class HeldNetwork : public testsupport::NetworkStandIn {
  public:
    net::EnumHandle openEnum(const net::NetResource* container) override {
        if (container && container->location == QLatin1String("WORKGROUP")) {
            std::unique_lock<std::mutex> lock(m_);
            held_ = true;
            cv_.notify_all();
            cv_.wait_for(lock, std::chrono::seconds(90), [this] { return let_; });
        }
        return NetworkStandIn::openEnum(container);
    }
    bool held() {
        const std::lock_guard<std::mutex> lock(m_);
        return held_;
    }
    void let() {
        const std::lock_guard<std::mutex> lock(m_);
        let_ = true;
        cv_.notify_all();
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool held_ = false;
    bool let_ = false;
};

// Counts the mouse releases and key releases the application receives.
class InputSeen : public QObject {
  public:
    int mouse = 0;
    int keys = 0;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Each release reaches the window and then its widget: counted once, at the window.
        if (o->isWindowType()) {
            if (e->type() == QEvent::MouseButtonRelease) ++mouse;
            if (e->type() == QEvent::KeyRelease) ++keys;
        }
        return QObject::eventFilter(o, e);
    }
};

QString runXdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("xdotool did not finish");
    }
    return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
}

class SignInSearchOnDisplay : public testsupport::SignInDataTest {};

TEST_F(SignInSearchOnDisplay, InputDuringTheSearchActsNeitherThenNorAfterwards) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        // Here: a display of the test's own, and this test again on it.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is not installed (scripts/setup installs it)";
        testsupport::OwnDisplay x;
        QString why;
        const QString display = x.start(&why);
        ASSERT_FALSE(display.isEmpty()) << "no X display of the test's own: " << why.toStdString();
        QProcess self;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        self.setProcessEnvironment(env);
        self.setProcessChannelMode(QProcess::MergedChannels);
        const QString name =
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        self.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=SignInSearchOnDisplay.") + name});
        ASSERT_TRUE(self.waitForStarted(60000));
        const bool ended = self.waitForFinished(600000);
        if (!ended) {
            self.kill();
            self.waitForFinished();
        }
        const QString out = QString::fromLocal8Bit(self.readAll());
        ASSERT_TRUE(ended) << out.toStdString();
        EXPECT_EQ(self.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
        return;
    }

    // On the display: a server used before is the list's first item, and a click that reached
    // "위치 저장" would save it.
    os::IniFile ini(userini::iniPath());
    ini.setValue(QStringLiteral("Setting"), QStringLiteral("Servers"),
                 QStringLiteral("\\\\OLDSRV"));
    ini.save();
    HeldNetwork network;
    network.tree = {
        {QString(), {testsupport::standInGroup(QStringLiteral("WORKGROUP"))}},
        {QStringLiteral("WORKGROUP"), {testsupport::standInServer(QStringLiteral("ALPHA"))}}};
    const testsupport::ScopedNetwork installed(&network);

    Tmain_f w;
    TLogin_f login(&w);
    const QDateTime start(QDate(2024, 3, 1), QTime(9, 0, 0));
    QDateTime now = start;
    login.setClock([&now] { return now; });
    login.edt_user->setText(QStringLiteral("boss"));
    login.edt_key->setText(QStringLiteral("pw"));
    login.btn_ok->click();
    ASSERT_TRUE(login.sessionStarted());
    login.move(0, 0);
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    login.layout()->activate();

    QTest::mouseClick(login.rdo_client, Qt::LeftButton);
    ASSERT_TRUE(login.notice->isVisible());
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    // Where "위치 저장" stands, under the notice.
    const QPoint target = login.btn_datasav->mapToGlobal(login.btn_datasav->rect().center());
    ASSERT_TRUE(login.notice->geometry().contains(login.mapFromGlobal(target)));

    now = start.addMSecs(1000);
    login.ComFind_TimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return network.held(); }, 120000));
    // The dialog is back while the search runs (had the search held it, the input below would
    // be handled only after the search, on what then stands under the click).
    EXPECT_TRUE(login.notice->isVisible()) << "the search held the dialog until it ended";
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "no hourglass while the search runs";

    InputSeen seen;
    qApp->installEventFilter(&seen);
    const QString window = QString::number(login.winId());
    EXPECT_EQ(runXdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}),
              QString());
    EXPECT_EQ(runXdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                          QString::number(target.x()), QString::number(target.y()),
                          QStringLiteral("click"), QStringLiteral("1")}),
              QString());
    EXPECT_EQ(runXdotool({QStringLiteral("key"), QStringLiteral("Escape")}), QString());
    // The click and the key reached the program while the search still stood still.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.mouse >= 1 && seen.keys >= 1; }, 120000))
        << "the click and the key did not arrive while the search ran";
    network.let();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !login.searching(); }, 120000));
    // Whatever was still queued is handled now, after the search.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&seen);

    // Nothing was saved, nothing ended, and the dialog shows what the search found.
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before) << "위치 저장 acted on the click";
    EXPECT_FALSE(programend::endRequested());
    EXPECT_TRUE(login.isVisible());
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_FALSE(login.notice->isVisible());
    EXPECT_TRUE(login.rdo_client->isChecked());
    ASSERT_EQ(login.cmb_comname->count(), 2);
    EXPECT_EQ(login.cmb_comname->itemText(0), QStringLiteral("\\\\OLDSRV"));
    EXPECT_EQ(login.cmb_comname->itemText(1), QStringLiteral("\\\\ALPHA"));
    EXPECT_EQ(login.cmb_comname->currentIndex(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
