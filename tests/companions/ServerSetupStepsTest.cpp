// The setup window's step list as the script on the system's own server reports it: the
// keep-alive and the announcement are steps of their own, shown with their outcome, a failure
// included, and the setup is not told as finished when one of them failed.

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include "companions/ServerSetupRunFixture.h"
#include "companions/serversetup/ServerSetup.h"
#include "companions/serversetup/server_main.h"
#include "support/TestData.h"

namespace {

using serversetup::Step;
using setupfixture::ServerSetupRun;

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
    };
    const QList<Case> cases{
        {"the keep-alive failed, Avahi is not there",
         QStringLiteral("STEP keepalive FAIL ") + unwritable,
         QStringLiteral("STEP announce SKIP Avahi가 설치되어 있지 않습니다"),
         {QStringLiteral("응답 없는 컴퓨터의 연결을 2분 안에 끊기|실패|") + unwritable,
          QStringLiteral("네트워크에 이 서버 알리기 (Avahi)|건너뜀|Avahi가 설치되어 있지 "
                         "않습니다")},
         false},
        {"no drop-in folder, the announcement failed",
         QStringLiteral("STEP keepalive SKIP /etc/sysctl.d 폴더가 없습니다"),
         QStringLiteral("STEP announce FAIL /etc/avahi/services/quorvan.service 쓸 수 없습니다"),
         {QStringLiteral("응답 없는 컴퓨터의 연결을 2분 안에 끊기|건너뜀|/etc/sysctl.d 폴더가 "
                         "없습니다"),
          QStringLiteral("네트워크에 이 서버 알리기 (Avahi)|실패|/etc/avahi/services/"
                         "quorvan.service 쓸 수 없습니다")},
         false},
        {"both done",
         QStringLiteral("STEP keepalive OK"),
         QStringLiteral("STEP announce OK"),
         {QStringLiteral("응답 없는 컴퓨터의 연결을 2분 안에 끊기|완료|"),
          QStringLiteral("네트워크에 이 서버 알리기 (Avahi)|완료|")},
         true},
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
        // The server serves whatever the two ended in: this computer goes through it too.
        EXPECT_TRUE(recorder.last().contains(QStringLiteral("이 컴퓨터도 이제 데이터 서버를 거쳐")))
            << recorder.last().toStdString();
    }
}

}  // namespace
