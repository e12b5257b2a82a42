// The setup's step report and its window: each step with its outcome as the script reports it (the
// keep-alive and the announcement among them, a failure included), the refusals that change
// nothing, and the window as the shop's clerk uses it.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "common/program/UserIni.h"
#include "companions/ServerSetupRunFixture.h"
#include "companions/serversetup/ServerSetup.h"
#include "companions/serversetup/server_main.h"
#include "platform/os/IniFile.h"
#include "platform/os/OpenUrl.h"
#include "shell/datatools/BackupSet.h"
#include "support/TestData.h"

namespace {

using serversetup::Step;
using setupfixture::FakeSystem;
using setupfixture::ServerSetupRun;
using setupfixture::stateText;

// The real script, run as this user on the test's private server; its last lines then say what
// the system's own server says where /etc/sysctl.d cannot be written and Avahi is not installed.
class SystemsOwnServer : public setupfixture::FakeSystem {
  public:
    QString keepalive, announce;
    bool runPrivileged(const QString& prog, const QStringList& a, QString* output) override {
        if (!FakeSystem::runPrivileged(prog, a, output)) return false;
        QStringList lines = output->split(u'\n');
        for (QString& line : lines) {
            if (line.startsWith(QStringLiteral("STEP keepalive "))) line = keepalive;
            if (line.startsWith(QStringLiteral("STEP announce "))) line = announce;
        }
        *output = lines.join(u'\n');
        return true;
    }
};

// Each step's name, outcome and note, as the window lists them.
QStringList listed(const QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        out << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
    }
    return out;
}

TEST_F(ServerSetupRun, TheWindowShowsTheKeepAliveAndTheAnnouncementWithTheirOutcome) {
    const QString unwritable =
        QStringLiteral("/etc/sysctl.d/60-quorvan-keepalive.conf 쓸 수 없습니다");
    struct Case {
        const char* what;
        QString keepalive, announce;
        QStringList rows;  // the two steps' rows
        bool finished;     // told as finished
        QStringList said;  // else what the closing message says of the step that did not
    };
    const QList<Case> cases{
        {"the keep-alive failed, Avahi is not there",
         QStringLiteral("STEP keepalive FAIL ") + unwritable,
         QStringLiteral("STEP announce SKIP Avahi가 설치되어 있지 않습니다"),
         {QStringLiteral("응답 없는 컴퓨터의 연결을 2분 안에 끊기|실패|") + unwritable,
          QStringLiteral("네트워크에 이 서버 알리기 (Avahi)|건너뜀|Avahi가 설치되어 있지 "
                         "않습니다")},
         false,
         {QStringLiteral("- 응답 없는 컴퓨터의 연결을 2분 안에 끊기: 실패 (") + unwritable,
          QStringLiteral("2시간"),
          QStringLiteral("sudo sysctl -w net.ipv4.tcp_keepalive_time=60 "
                         "net.ipv4.tcp_keepalive_intvl=10 net.ipv4.tcp_keepalive_probes=5 "
                         "net.ipv4.tcp_retries2=8"),
          QStringLiteral("/etc/sysctl.conf")}},
        {"no drop-in folder, the announcement failed",
         QStringLiteral("STEP keepalive SKIP /etc/sysctl.d 폴더가 없습니다"),
         QStringLiteral("STEP announce FAIL /etc/avahi/services/quorvan.service 쓸 수 없습니다"),
         {QStringLiteral("응답 없는 컴퓨터의 연결을 2분 안에 끊기|건너뜀|/etc/sysctl.d 폴더가 "
                         "없습니다"),
          QStringLiteral("네트워크에 이 서버 알리기 (Avahi)|실패|/etc/avahi/services/"
                         "quorvan.service 쓸 수 없습니다")},
         false,
         {QStringLiteral("- 네트워크에 이 서버 알리기 (Avahi): 실패"),
          QStringLiteral("컴퓨터 이름을 직접 입력하십시오")}},
        {"both done",
         QStringLiteral("STEP keepalive OK"),
         QStringLiteral("STEP announce OK"),
         {QStringLiteral("응답 없는 컴퓨터의 연결을 2분 안에 끊기|완료|"),
          QStringLiteral("네트워크에 이 서버 알리기 (Avahi)|완료|")},
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        SystemsOwnServer sys;
        sys.keepalive = c.keepalive;
        sys.announce = c.announce;
        Tserver_main_f w;
        w.system = &sys;
        w.settings = settings();
        w.dataFileProblem.clear();
        w.show();
        w.btn_download->click();
        const QStringList rows = listed(w.lst_steps);
        ASSERT_EQ(rows.size(), 11) << rows.join(u'\n').toStdString();
        // After the account, before the check that follows the script.
        EXPECT_EQ(rows.mid(8, 2), c.rows);
        EXPECT_EQ(rows.last(),
                  QStringLiteral("서버 접속 확인|완료|%1:quorvan").arg(w.settings.checkHost));
        ASSERT_FALSE(recorder.messages.isEmpty());
        EXPECT_EQ(recorder.last().startsWith(QStringLiteral("서버 구성을 마쳤습니다")), c.finished)
            << recorder.last().toStdString();
        // Where one of them did not do its work, the server serves all the same: said so, with
        // the step and what the administrator can do, never as a setup that did not finish.
        if (!c.finished) {
            EXPECT_TRUE(recorder.last().startsWith(
                QStringLiteral("이 컴퓨터가 서버가 되어 다른 컴퓨터에 데이터를 제공합니다.")))
                << recorder.last().toStdString();
            EXPECT_FALSE(recorder.last().contains(QStringLiteral("마치지 못했습니다. 실패한 단계")))
                << recorder.last().toStdString();
        }
        for (const QString& words : c.said)
            EXPECT_TRUE(recorder.last().contains(words)) << words.toStdString() << "\n"
                                                         << recorder.last().toStdString();
        // The server serves whatever the two ended in: this computer goes through it too.
        EXPECT_TRUE(recorder.last().contains(QStringLiteral("이 컴퓨터도 이제 데이터 서버를 거쳐")))
            << recorder.last().toStdString();
    }
}

// What the setup says of the keep-alive and the announcement once the server serves: a failure of
// either, and a keep-alive skipped on the system's own server (the two-hour default stays), are
// told with what to do; a keep-alive skipped on a server of another configuration folder (whose
// system settings the setup never changes) and an announcement skipped without Avahi are not.
TEST(ServerSetupReport, TheStepsAfterServingThatDidNotDoTheirWork) {
    const struct {
        const char* what;
        const char* conf;
        const char* report;
        QStringList said;  // empty: nothing to say
    } cases[] = {
        {"keep-alive skipped on the system's server",
         "/etc/firebird/3.0/",
         "STEP keepalive SKIP /etc/sysctl.d 폴더가 없습니다\nSTEP announce OK",
         {QStringLiteral("- 응답 없는 컴퓨터의 연결을 2분 안에 끊기: 건너뜀 (/etc/sysctl.d 폴더가 "
                         "없습니다)"),
          QStringLiteral("sudo sysctl -w")}},
        {"keep-alive failed on the system's server",
         "/etc/firebird/3.0",
         "STEP keepalive FAIL /etc/sysctl.d/60-quorvan-keepalive.conf 설정을 적용하지 못했습니다"
         "\nSTEP announce SKIP Avahi가 설치되어 있지 않습니다",
         {QStringLiteral("- 응답 없는 컴퓨터의 연결을 2분 안에 끊기: 실패"),
          QStringLiteral("sudo sysctl -w")}},
        {"keep-alive skipped on another server",
         "/srv/fb/root",
         "STEP keepalive SKIP 시스템의 서버가 아니라(/srv/fb/root) 시스템 설정을 바꾸지 "
         "않았습니다\nSTEP announce SKIP 시스템의 서버가 아니라(/srv/fb/root) 알리지 않았습니다",
         {}},
        {"both done", "/etc/firebird/3.0", "STEP keepalive OK\nSTEP announce OK", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<Step> steps = serversetup::plannedSteps();
        serversetup::readReport(QString::fromUtf8(c.report), steps);
        serversetup::Settings s;
        s.confDir = QString::fromUtf8(c.conf);
        const QString text = serversetup::notDoneAfterServing(steps, s);
        EXPECT_EQ(text.isEmpty(), c.said.isEmpty()) << text.toStdString();
        for (const QString& words : c.said) EXPECT_TRUE(text.contains(words)) << text.toStdString();
    }
}

TEST(ServerSetupReport, EveryStepReports) {
    QList<Step> steps = serversetup::plannedSteps();
    serversetup::readReport(QStringLiteral("noise\nSTEP script OK\nSTEP conf OK\nSTEP alias FAIL "
                                           "cannot write /etc/x\nSTEP firewall SKIP ufw not "
                                           "active\nSTEP unknown OK\n"),
                            steps);
    // A step the list does not plan is shown before the check, never dropped.
    EXPECT_EQ(stateText(steps), QStringLiteral("package=waiting script=done conf=done alias=failed "
                                               "access=waiting firewall=skipped restart=waiting "
                                               "dbuser=waiting keepalive=waiting "
                                               "announce=waiting unknown=done check=waiting"));
    EXPECT_EQ(steps[3].note, QStringLiteral("cannot write /etc/x"));

    // How the script left the server after a failure, told in Korean.
    EXPECT_TRUE(serversetup::serverAfterFailure(QStringLiteral("STEP restart FAIL x\nSERVER "
                                                               "OLD-CONF\n"))
                    .contains(QStringLiteral("원래 설정으로 다시 시작했습니다")));
    EXPECT_TRUE(serversetup::serverAfterFailure(QStringLiteral("STEP restart FAIL x\nSERVER "
                                                               "STOPPED\n"))
                    .contains(QStringLiteral("sudo systemctl start firebird3.0")));
    EXPECT_EQ(serversetup::serverAfterFailure(QStringLiteral("STEP restart OK\n")), QString());
}

// Without the server package, without the administrator's password, or refused by the user at the
// command line shown: the step says so and nothing is changed.
TEST_F(ServerSetupRun, RefusalsChangeNothing) {
    const QString root = dir_.path() + QStringLiteral("/root");
    const QString fbBefore = read(root + QStringLiteral("/firebird.conf"));
    struct Case {
        const char* what;
        bool installed, privileges, confirmed;
        const char* states;
        int runs;
    };
    const Case cases[] = {
        {"no package", false, true, true,
         "package=failed script=waiting conf=waiting alias=waiting access=waiting "
         "firewall=waiting restart=waiting dbuser=waiting keepalive=waiting announce=waiting "
         "check=waiting",
         0},
        {"no pkexec or password refused", true, false, true,
         "package=done script=failed conf=waiting alias=waiting access=waiting "
         "firewall=waiting restart=waiting dbuser=waiting keepalive=waiting announce=waiting "
         "check=waiting",
         1},
        {"not confirmed", true, true, false,
         "package=done script=failed conf=waiting alias=waiting access=waiting "
         "firewall=waiting restart=waiting dbuser=waiting keepalive=waiting announce=waiting "
         "check=waiting",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystem sys;
        sys.installed = c.installed;
        sys.privileges = c.privileges;
        serversetup::Setup setup(sys, settings());
        int asked = 0;
        const QList<Step> steps = setup.run([&](const QString&) {
            ++asked;
            return c.confirmed;
        });
        EXPECT_EQ(stateText(steps), QLatin1String(c.states));
        EXPECT_EQ(sys.runs, c.runs);
        EXPECT_EQ(asked, c.installed ? 1 : 0);
        EXPECT_FALSE(steps[c.installed ? 1 : 0].note.isEmpty());
        EXPECT_EQ(read(root + QStringLiteral("/firebird.conf")), fbBefore);
    }
    FakeSystem none;
    none.installed = false;
    EXPECT_TRUE(serversetup::Setup(none, settings())
                    .checkPackage()
                    .contains(QStringLiteral("sudo apt-get install firebird3.0-server")));
}

// The window as the shop's clerk uses it: the name to remember, 시작 with the command shown
// first, the step report, the help, the support page, and Esc.
TEST_F(ServerSetupRun, TheWindowRunsTheSetupAndReportsEachStep) {
    FakeSystem sys;
    Tserver_main_f w;
    w.system = &sys;
    w.settings = settings();
    w.dataFileProblem.clear();
    w.show();
    QString name = backupset::computerName();
    EXPECT_EQ(w.edt_com_name->text(), name.trimmed());
    EXPECT_TRUE(w.lab_com_name->text().contains(QStringLiteral("이 컴퓨터 -> ") + name.trimmed()));
    EXPECT_EQ(w.lst_steps->topLevelItemCount(), 11);

    w.btn_download->click();
    ASSERT_GE(recorder.messages.size(), 2);
    // The command is shown, and asked about, before anything runs as the administrator.
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Confirmation);
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("pkexec ")));
    // The server will listen on every address of this computer: said before it is agreed to.
    EXPECT_TRUE(recorder.messages[0].text.contains(
        QStringLiteral("모든 네트워크 주소에서 포트 %1의 접속을 받습니다").arg(w.settings.port)))
        << recorder.messages[0].text.toStdString();
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("서버 구성을 마쳤습니다")))
        << recorder.last().toStdString();
    // This computer goes through its own server from now on, and is told so.
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("이 컴퓨터도 이제 데이터 서버를 거쳐")))
        << recorder.last().toStdString();
    QStringList results;
    for (int i = 0; i < w.lst_steps->topLevelItemCount(); ++i)
        results << w.lst_steps->topLevelItem(i)->text(1);
    // A configuration folder of the test's own: no system setting is changed, and the list
    // says so.
    EXPECT_EQ(results, (QStringList{"완료", "완료", "완료", "완료", "완료", "건너뜀", "완료",
                                    "완료", "건너뜀", "건너뜀", "완료"}));
    // The new account's password is shown this once.
    EXPECT_TRUE(
        recorder.last().contains(QStringLiteral("DbPassword=") +
                                 os::IniFile(userini::iniPath())
                                     .value(QStringLiteral("User"), QStringLiteral("DbPassword"))))
        << recorder.last().toStdString();
    EXPECT_EQ(w.cxProgressBar1->value(), w.cxProgressBar1->maximum());
    EXPECT_TRUE(w.btn_download->isEnabled());
    // A picture to look at, written only when asked for.
    if (const QString shots = qEnvironmentVariable("QUORVAN_SETUP_SHOTS"); !shots.isEmpty())
        EXPECT_TRUE(w.grab().save(shots + QStringLiteral("/server-setup-done.png")));

    // Without the package: the install command, and nothing else runs.
    FakeSystem none;
    none.installed = false;
    w.system = &none;
    recorder.messages.clear();
    w.btn_download->click();
    EXPECT_TRUE(
        recorder.last().contains(QStringLiteral("sudo apt-get install firebird3.0-server")));
    EXPECT_EQ(none.runs, 0);
    EXPECT_EQ(w.lst_steps->topLevelItem(0)->text(1), QStringLiteral("실패"));

    int helps = 0;
    recorder.onModal = [&](QDialog* d) {
        auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("쿼르반 서버 구성 마법사 설명"));
        EXPECT_TRUE(memo && memo->toPlainText().contains(QStringLiteral("netsh")));
        EXPECT_TRUE(memo && memo->toPlainText().contains(QStringLiteral("컴퓨터 이름")));
        ++helps;
        d->reject();
        return 0;
    };
    w.btn_help->click();
    EXPECT_EQ(helps, 1);
    QList<QUrl> opened;
    const os::UrlOpener old = os::setUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    w.btn_remort->click();
    os::setUrlOpener(old);
    EXPECT_EQ(opened.size(), 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
