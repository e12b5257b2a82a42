// The network choice of the sign-in's confirmation step: the notice, the one-second wait, the
// search on the first tick of the second second, and the save of a server found, driven through
// the dialog's own controls against a stand-in network.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "common/data/dbmdl.h"
#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "platform/net/NameLookup.h"
#include "platform/os/IniFile.h"
#include "shell/NetworkStandIn.h"
#include "shell/SignInFixture.h"
#include "shell/main/main.h"
#include "shell/signin/Login.h"
#include "shell/signin/remote.h"
#include "support/LoopbackListener.h"
#include "support/TestData.h"

namespace {

using testsupport::NetworkStandIn;
using testsupport::standInGroup;
using testsupport::standInServer;

class SignInNetworkTest : public testsupport::SignInDataTest {
  public:
    void SetUp() override {
        SignInDataTest::SetUp();
        network.tree = {
            {QString(), {standInGroup(QStringLiteral("WORKGROUP"))}},
            {QStringLiteral("WORKGROUP"),
             {standInServer(QStringLiteral("ALPHA")), standInServer(QStringLiteral("BETA"))}}};
    }
    // Signed in (the first identifier becomes the administrator) and at the confirmation step,
    // on the screen, with the clock at start.
    void toConfirmation(TLogin_f& login) {
        login.setClock([this] { return now; });
        login.edt_user->setText(QStringLiteral("boss"));
        login.edt_key->setText(QStringLiteral("pw"));
        login.btn_ok->click();
        ASSERT_TRUE(login.sessionStarted());
        login.show();
        login.layout()->activate();
    }
    // A tick of the timer at the time given, and the search it started (on a thread of its
    // own) to its end.
    void tickAt(TLogin_f& login, int msAfterStart) {
        now = start.addMSecs(msAfterStart);
        login.ComFind_TimerTimer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !login.searching(); }, 120000))
            << "the search did not end";
    }
    static QStringList items(const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }

    const QDateTime start{QDate(2024, 3, 1), QTime(9, 0, 0)};
    QDateTime now = start;
    NetworkStandIn network;
    testsupport::ScopedNetwork installed{&network};
};

TEST_F(SignInNetworkTest, NetworkUseShowsTheNoticeAndSearchesOnceOnTheFirstTickOfTheSecondSecond) {
    Tmain_f w;
    TLogin_f login(&w);
    toConfirmation(login);
    ASSERT_TRUE(login.rdo_server->isChecked());
    EXPECT_TRUE(login.cmb_comname->isHidden());
    EXPECT_TRUE(login.notice->isHidden());
    EXPECT_FALSE(login.ComFind_Timer->isActive());
    EXPECT_FALSE(login.edt_time->geometry().intersects(login.rect())) << "edt_time is seen";

    login.cmb_comname->setEditText(QStringLiteral("typed before"));
    QTest::mouseClick(login.rdo_client, Qt::LeftButton);
    ASSERT_TRUE(login.rdo_client->isChecked());
    EXPECT_FALSE(login.cmb_comname->isHidden());
    EXPECT_EQ(login.cmb_comname->currentText(), QString());
    EXPECT_TRUE(login.notice->isVisible());
    EXPECT_EQ(login.notice->toPlainText().split(u'\n'), signin::scanNoticeLines());
    EXPECT_EQ(login.notice->toPlainText(),
              QStringLiteral("\n잠시만 기다리십시오.\n\n\n네트워크에서 연결 가능한 컴퓨터들을 "
                             "찾아옵니다.\n작업이 완료되면 리스트에서 연결할 데이터가 있는 컴퓨터 "
                             "이름을 선택\n하시고, [위치저장]버튼을 클릭하십시오.\n\n\n[참고]\n이 "
                             "작업은 최소 1~2분 가량 시간이 소요되며 작업이 완료되었을때 이 "
                             "\n화면은 사라집니다."));
    // Over the panels of the step, in front of them.
    for (QWidget* panel : {login.pnl_database, login.pnl_enter}) {
        const QRect r(panel->mapTo(&login, QPoint(0, 0)), panel->size());
        EXPECT_TRUE(login.notice->geometry().contains(r)) << panel->objectName().toStdString();
    }
    EXPECT_EQ(login.children().last(), login.notice) << "the notice is not in front";
    EXPECT_EQ(login.edt_time->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(login.StartTime, start);
    EXPECT_TRUE(login.ComFind_Timer->isActive());
    EXPECT_EQ(login.ComFind_Timer->interval(), 1000);
    EXPECT_EQ(network.opens, 0);

    struct Tick {
        int ms;
        const char* shown;
        int opens;  // of the whole walk (root and workgroup)
        bool waiting;
    };
    for (const Tick& t : {Tick{999, "00:00:00", 0, true}, Tick{1000, "00:00:01", 2, false}}) {
        SCOPED_TRACE(t.ms);
        tickAt(login, t.ms);
        EXPECT_EQ(login.edt_time->text(), QString::fromLatin1(t.shown));
        EXPECT_EQ(network.opens, t.opens);
        EXPECT_EQ(login.ComFind_Timer->isActive(), t.waiting);
        EXPECT_EQ(login.notice->isVisible(), t.waiting);
    }
    EXPECT_EQ(network.cursors, (QList<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass stayed";
    EXPECT_EQ(network.closes, network.opens);
    EXPECT_EQ(items(login.cmb_comname),
              (QStringList{QStringLiteral("\\\\ALPHA"), QStringLiteral("\\\\BETA")}));
    EXPECT_EQ(login.cmb_comname->currentIndex(), 0);
    EXPECT_EQ(login.cmb_comname->currentText(), QStringLiteral("\\\\ALPHA"));
    EXPECT_TRUE(recorder.messages.isEmpty());

    // Stand-alone use hides the box; network use again searches again and appends.
    QTest::mouseClick(login.rdo_server, Qt::LeftButton);
    EXPECT_TRUE(login.cmb_comname->isHidden());
    now = start.addSecs(60);
    QTest::mouseClick(login.rdo_client, Qt::LeftButton);
    EXPECT_FALSE(login.cmb_comname->isHidden());
    EXPECT_EQ(login.cmb_comname->currentText(), QString());
    tickAt(login, 61000);
    EXPECT_EQ(network.opens, 4);
    EXPECT_EQ(items(login.cmb_comname),
              (QStringList{QStringLiteral("\\\\ALPHA"), QStringLiteral("\\\\BETA"),
                           QStringLiteral("\\\\ALPHA"), QStringLiteral("\\\\BETA")}));
}

TEST_F(SignInNetworkTest, AFirstTickHeldBackPastTheSecondSecondSearchesOnceAndSelectsTheFirstItem) {
    // A server used before is the list's first item.
    os::IniFile ini(userini::iniPath());
    ini.setValue(QStringLiteral("Setting"), QStringLiteral("Servers"), QStringLiteral("\\\\OLD"));
    ini.save();
    Tmain_f w;
    TLogin_f login(&w);
    toConfirmation(login);
    QTest::mouseClick(login.rdo_client, Qt::LeftButton);
    EXPECT_EQ(login.cmb_comname->currentText(), QString());
    tickAt(login, 2300);
    EXPECT_EQ(login.edt_time->text(), QStringLiteral("00:00:02"));
    EXPECT_EQ(network.opens, 2);
    EXPECT_EQ(network.closes, network.opens);
    EXPECT_FALSE(login.ComFind_Timer->isActive());
    EXPECT_FALSE(login.notice->isVisible()) << "the notice stayed over the panels";
    EXPECT_EQ(items(login.cmb_comname),
              (QStringList{QStringLiteral("\\\\OLD"), QStringLiteral("\\\\ALPHA"),
                           QStringLiteral("\\\\BETA")}));
    EXPECT_EQ(login.cmb_comname->currentIndex(), 0);
    EXPECT_EQ(login.cmb_comname->currentText(), QStringLiteral("\\\\OLD"));
}

TEST_F(SignInNetworkTest, TheKeyboardChangesTheChoiceWithoutActing) {
    Tmain_f w;
    TLogin_f login(&w);
    toConfirmation(login);
    QTest::keyClick(login.rdo_client, Qt::Key_Space);
    ASSERT_TRUE(login.rdo_client->isChecked());
    EXPECT_TRUE(login.cmb_comname->isHidden());
    EXPECT_TRUE(login.notice->isHidden());
    EXPECT_FALSE(login.ComFind_Timer->isActive());

    QTest::mouseClick(login.rdo_client, Qt::LeftButton);
    tickAt(login, 1000);
    QTest::keyClick(login.rdo_server, Qt::Key_Space);
    ASSERT_TRUE(login.rdo_server->isChecked());
    EXPECT_FALSE(login.cmb_comname->isHidden());
    EXPECT_EQ(network.opens, 2);
}

TEST_F(SignInNetworkTest, AServerFoundThatOpensNothingIsNotSavedAndTheSearchWritesNothing) {
    Tmain_f w;
    TLogin_f login(&w);
    toConfirmation(login);
    QTest::mouseClick(login.rdo_client, Qt::LeftButton);
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    tickAt(login, 1500);
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before) << "the search wrote the settings";
    // BETA is no computer: its data cannot be opened, and "변경에 성공" would be a lie.
    login.cmb_comname->setCurrentIndex(1);
    login.btn_datasav->click();
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("데이터 접속 위치 변경에 실패")))
        << recorder.last().toStdString();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("\\\\BETA\\quorvan")))
        << recorder.last().toStdString();
    EXPECT_FALSE(programend::endRequested());
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
}

TEST_F(SignInNetworkTest, ANameThatWouldBreakTheSettingsFileIsNeitherListedNorSaved) {
    // Names a network could hand out: each line of User.ini is one key, and a value is read
    // back trimmed and without enclosing quotes, so none of these would come back as it went.
    network.tree[QStringLiteral("WORKGROUP")] = {standInServer(QStringLiteral("A\rDatalocation=")),
                                                 standInServer(QStringLiteral("B\n[User]")),
                                                 standInServer(QStringLiteral("C") + QChar(u'\0')),
                                                 standInServer(QStringLiteral("TRAILING ")),
                                                 standInServer(QStringLiteral("SEMI;COLON")),
                                                 standInServer(QStringLiteral("사무실PC")),
                                                 standInServer(QStringLiteral("o'brien-pc.local"))};
    Tmain_f w;
    TLogin_f login(&w);
    toConfirmation(login);
    QTest::mouseClick(login.rdo_client, Qt::LeftButton);
    tickAt(login, 1000);
    EXPECT_EQ(items(login.cmb_comname), (QStringList{QStringLiteral("\\\\사무실PC"),
                                                     QStringLiteral("\\\\o'brien-pc.local")}));

    // Typed into the box, a line break is refused in Korean and nothing is written.
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    for (const QString& typed :
         {QStringLiteral("\\\\A\rDatalocation="), QStringLiteral("\\\\A\nB")}) {
        recorder.messages.clear();
        login.cmb_comname->setEditText(typed);
        login.btn_datasav->click();
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_TRUE(recorder.last().contains(QStringLiteral("제어 문자")))
            << recorder.last().toStdString();
        EXPECT_FALSE(programend::endRequested());
        EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
    }
}

TEST_F(SignInNetworkTest, ASearchThatFailsSaysSoKeepsWhatItFoundAndGivesTheDialogBack) {
    network.tree[QStringLiteral("WORKGROUP")] << standInServer(QStringLiteral("GAMMA"));
    network.throwAt = QStringLiteral("WORKGROUP");
    network.throwAfter = 1;
    Tmain_f w;
    TLogin_f login(&w);
    toConfirmation(login);
    QTest::mouseClick(login.rdo_client, Qt::LeftButton);
    tickAt(login, 1000);
    EXPECT_EQ(items(login.cmb_comname), QStringList{QStringLiteral("\\\\ALPHA")});
    EXPECT_EQ(login.cmb_comname->currentText(), QStringLiteral("\\\\ALPHA"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(login.notice->isVisible());
    EXPECT_FALSE(login.ComFind_Timer->isActive());
    EXPECT_EQ(network.closes, network.opens);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("네트워크에서 컴퓨터를 찾는 중 오류가 발생했습니다."));
    EXPECT_EQ(recorder.messages[0].details, QStringLiteral("the network stopped answering"));
}

TEST_F(SignInNetworkTest, LeavingTheDialogWhileTheSearchWaitsCallsTheSearchOff) {
    // Escape, the title bar's close and 종료, each with the notice up and the second not over.
    const std::vector<std::pair<const char*, std::function<void(TLogin_f&)>>> ways = {
        {"Escape", [](TLogin_f& l) { QTest::keyClick(&l, Qt::Key_Escape); }},
        {"close", [](TLogin_f& l) { l.close(); }},
        {"종료", [](TLogin_f& l) { l.btn_extClick(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        programend::reset();
        network.opens = 0;
        Tmain_f w;
        TLogin_f login(&w);
        toConfirmation(login);
        QTest::mouseClick(login.rdo_client, Qt::LeftButton);
        ASSERT_TRUE(login.notice->isVisible());
        leave(login);
        EXPECT_FALSE(login.isVisible());
        EXPECT_TRUE(programend::endRequested());
        EXPECT_FALSE(login.ComFind_Timer->isActive()) << "the timer ticks on a closed dialog";
        // A tick already on its way searches nothing and leaves the list as it was.
        const QStringList before = items(login.cmb_comname);
        tickAt(login, 1500);
        EXPECT_EQ(network.opens, 0);
        EXPECT_EQ(items(login.cmb_comname), before);
        EXPECT_FALSE(login.ComFind_Timer->isActive());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(recorder.messages.isEmpty());
    }
    programend::reset();
}

}  // namespace

namespace {

TEST_F(SignInNetworkTest, AnIdentifierWithALineBreakIsSignedInButNotRemembered) {
    // Remembered as it stands, the identifier's second line would become a key of its own.
    Tmain_f w;
    TLogin_f login(&w);
    login.setClock([this] { return now; });
    login.edt_user->setText(QStringLiteral("boss\rNameCheck=Y"));
    login.edt_key->setText(QStringLiteral("pw"));
    login.cb_user->setChecked(true);
    login.btn_ok->click();
    ASSERT_TRUE(login.sessionStarted());
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    recorder.answers = {ui::Answer::No, ui::Answer::No};  // the first-run questions
    login.btn_enter->click();
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("제어 문자")))
        << recorder.messages[0].text.toStdString();
}

// A host lookup that hangs (a stopped Avahi daemon holding a ".local" name) until the test lets it
// go, installed for a test's lifetime. What it was asked is kept.
class HungResolver {
  public:
    HungResolver() {
        net::setHostResolver([state = state_](const QString& host) {
            std::unique_lock<std::mutex> lock(state->m);
            state->asked << host;
            state->cv.wait(lock, [&] { return state->released; });
            return QStringList();
        });
    }
    ~HungResolver() {
        net::setHostResolver(nullptr);
        const std::lock_guard<std::mutex> lock(state_->m);
        state_->released = true;
        state_->cv.notify_all();
    }
    QStringList asked() const {
        const std::lock_guard<std::mutex> lock(state_->m);
        return state_->asked;
    }

  private:
    struct State {
        std::mutex m;
        std::condition_variable cv;
        bool released = false;
        QStringList asked;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

TEST_F(SignInNetworkTest, AServerNameWhoseLookupHangsHoldsNeitherTheDialogNorTheClerk) {
    // The server is a ".local" name; its lookup never ends while the test runs.
    os::IniFile ini(userini::iniPath());
    ini.setValue(QStringLiteral("User"), QStringLiteral("Protocol"), QStringLiteral("2"));
    ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"),
                 QStringLiteral("\\\\office-server.local"));
    ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"), QStringLiteral("quorvan"));
    ini.save();
    int failures = 0;
    QString told;
    recorder.onModal = [&](QDialog* d) {
        if (auto* r = qobject_cast<Tremote_f*>(d)) {
            ++failures;
            told = r->Memo1->toPlainText();
        }
        d->reject();
        return int(QDialog::Rejected);
    };
    const HungResolver resolver;
    Tmain_f w;
    TLogin_f login(&w);
    login.show();
    login.edt_user->setText(QStringLiteral("boss"));
    login.edt_key->setText(QStringLiteral("pw"));

    // 로그인: while the name is looked up the dialog takes events (the hourglass shown), refuses
    // what is typed, and Esc calls the lookup off: not signed in, nothing told, the program not
    // ended.
    bool sawWait = false;
    QString typedMeanwhile;
    QTimer::singleShot(0, &login, [&] {
        sawWait = login.lookingUp() && QApplication::overrideCursor() &&
                  QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::keyClicks(login.edt_key, QStringLiteral("x"));
        typedMeanwhile = login.edt_key->text();
        QTest::keyClick(&login, Qt::Key_Escape);
    });
    login.btn_ok->click();
    EXPECT_TRUE(sawWait);
    EXPECT_EQ(typedMeanwhile, QStringLiteral("pw"));
    EXPECT_FALSE(login.lookingUp());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !resolver.asked().isEmpty(); }, 60000));
    EXPECT_EQ(resolver.asked(), QStringList{QStringLiteral("office-server.local")});
    EXPECT_FALSE(login.sessionStarted());
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_FALSE(programend::endRequested());
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // 위치 저장 on such a name: Esc stores nothing and tells nothing.
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    login.rdo_client->setChecked(true);
    login.cmb_comname->setEditText(QStringLiteral("\\\\other-server.local"));
    QTimer::singleShot(0, &login, [&] { QTest::keyClick(&login, Qt::Key_Escape); });
    login.btn_datasav->click();
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_FALSE(programend::endRequested());

    // Past its bound the lookup is left: the sign-in says in Korean that the name was not
    // found in time, and 위치 저장 stores nothing.
    login.setHostLookupBound(std::chrono::milliseconds(0));
    login.btn_enter->click();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(
        told.contains(QStringLiteral("office-server.local의 주소를 0초 안에 찾지 못했습니다")))
        << told.toStdString();
    // What to check is about the name, not the viruses and data files of a failed open.
    EXPECT_TRUE(told.contains(Tremote_f::nameChecklist().first())) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("바이러스"))) << told.toStdString();
    EXPECT_FALSE(login.sessionStarted());
    login.btn_datasav->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("연결할 수 없어 저장하지 않았습니다")))
        << recorder.last().toStdString();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("other-server.local의 주소를")))
        << recorder.last().toStdString();
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return resolver.asked().size() == 4; }, 60000))
        << resolver.asked().join(u' ').toStdString();
}

// A host lookup that answers at once from a table (an address, or nothing, as a name server that
// never answers ends in a failure), installed for a test's lifetime. What it was asked is kept.
class TableResolver {
  public:
    explicit TableResolver(QMap<QString, QStringList> table) {
        net::setHostResolver([state = state_, table](const QString& host) {
            const std::lock_guard<std::mutex> lock(state->m);
            state->asked << host;
            return table.value(host);
        });
    }
    ~TableResolver() { net::setHostResolver(nullptr); }
    QStringList asked() const {
        const std::lock_guard<std::mutex> lock(state_->m);
        return state_->asked;
    }

  private:
    struct State {
        std::mutex m;
        QStringList asked;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The data location of User.ini: a server at host, a data file's name on it.
void writeServerLocation(const QString& protocol, const QString& host) {
    os::IniFile ini(userini::iniPath());
    ini.setValue(QStringLiteral("User"), QStringLiteral("Protocol"), protocol);
    ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"), host);
    ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"), QStringLiteral("quorvan"));
    ini.save();
}

// The window's thread never looks a name up: where the lookup on its own thread found nothing,
// the sign-in says so at once, with what to check about a name, instead of handing the name to
// the client, which would look it up again on the window's thread (and hold it as long) and then
// answer with the general checklist of viruses and data files. Where it found an address, the
// data is opened at that address.
TEST_F(SignInNetworkTest, TheWindowsThreadOpensTheDataAtTheAddressFoundAndNeverLooksUpAName) {
    const TableResolver resolver(
        {{QStringLiteral("reachable.invalid"), {QStringLiteral("127.0.0.1")}}});
    QStringList told;
    recorder.onModal = [&](QDialog* d) {
        if (auto* r = qobject_cast<Tremote_f*>(d)) told << r->Memo1->toPlainText();
        d->reject();
        return int(QDialog::Rejected);
    };
    Tmain_f w;
    TLogin_f login(&w);
    login.show();
    login.edt_user->setText(QStringLiteral("boss"));
    login.edt_key->setText(QStringLiteral("pw"));

    // No address for the name.
    writeServerLocation(QStringLiteral("2"), QStringLiteral("\\\\office-server.local"));
    login.btn_ok->click();
    EXPECT_FALSE(login.sessionStarted());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("office-server.local의 주소를 찾지 못했습니다")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(Tremote_f::nameChecklist().first())) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(QStringLiteral("바이러스"))) << told[0].toStdString();
    EXPECT_NE(dbmdl_f->Sale_Database1->databaseName, QStringLiteral("office-server.local:quorvan"))
        << "the client was handed the name to look up again";
    EXPECT_EQ(resolver.asked(), QStringList{QStringLiteral("office-server.local")});
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_FALSE(programend::endRequested());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // An address found: the client is handed the address, with the port and the path (nothing
    // listens on port 1, so the connection itself is refused and told as the general failure).
    writeServerLocation(QStringLiteral("1"), QStringLiteral("reachable.invalid/1"));
    login.btn_ok->click();
    EXPECT_FALSE(login.sessionStarted());
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(dbmdl_f->Sale_Database1->databaseName, QStringLiteral("127.0.0.1/1:quorvan"));
    EXPECT_EQ(resolver.asked(), (QStringList{QStringLiteral("office-server.local"),
                                             QStringLiteral("reachable.invalid")}));

    // 위치 저장 on a name without an address stores nothing and says why.
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    login.rdo_client->setChecked(true);
    login.cmb_comname->setEditText(QStringLiteral("\\\\other-server.local"));
    login.btn_datasav->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(
        recorder.last().contains(QStringLiteral("other-server.local의 주소를 찾지 못했습니다")))
        << recorder.last().toStdString();
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
    EXPECT_FALSE(programend::endRequested());
}

// A server's name whose addresses were found but none of which answers within the bound (the
// server computer is off, or off the network): told at once in Korean, with the addresses, and
// with the general list of what to check, the name being right.
TEST_F(SignInNetworkTest, AServerWhoseAddressesDoNotAnswerIsToldWithinTheBound) {
    const testsupport::LoopbackListener silent("127.0.0.3", 0, true);
    ASSERT_TRUE(silent.ok());
    const TableResolver resolver({{QStringLiteral("srvm"), {QStringLiteral("127.0.0.3")}}});
    QStringList told;
    recorder.onModal = [&](QDialog* d) {
        if (auto* r = qobject_cast<Tremote_f*>(d)) told << r->Memo1->toPlainText();
        d->reject();
        return int(QDialog::Rejected);
    };
    writeServerLocation(QStringLiteral("2"), QStringLiteral("srvm/%1").arg(silent.port()));
    Tmain_f w;
    TLogin_f login(&w);
    login.show();
    login.setHostLookupBound(std::chrono::milliseconds(1000));
    login.edt_user->setText(QStringLiteral("boss"));
    login.edt_key->setText(QStringLiteral("pw"));
    login.btn_ok->click();
    EXPECT_FALSE(login.sessionStarted());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral(
        "srvm의 주소(127.0.0.3)에서 1초 안에 데이터베이스 서버가 응답하지 않았습니다")))
        << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(Tremote_f::nameChecklist().first())) << told[0].toStdString();
    EXPECT_NE(dbmdl_f->Sale_Database1->databaseName,
              QStringLiteral("127.0.0.3/%1:quorvan").arg(silent.port()))
        << "the client was handed an address that does not answer";
    EXPECT_FALSE(programend::endRequested());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// 확인 pressed while the server's only address is still tried, which then does not answer: the
// failure is told once, and the press goes with it; the dialog stays at its step, not signed in,
// the button no longer shown down.
TEST_F(SignInNetworkTest,
       AConfirmationPressedWhileAnAddressThatNeverAnswersIsTriedGoesWithTheFailure) {
    const testsupport::LoopbackListener silent("127.0.0.3", 0, true);
    ASSERT_TRUE(silent.ok());
    const TableResolver resolver({{QStringLiteral("srvm"), {QStringLiteral("127.0.0.3")}}});
    int failures = 0;
    recorder.onModal = [&](QDialog* d) {
        if (qobject_cast<Tremote_f*>(d)) ++failures;
        d->reject();
        return int(QDialog::Rejected);
    };
    writeServerLocation(QStringLiteral("2"), QStringLiteral("srvm/%1").arg(silent.port()));
    Tmain_f w;
    TLogin_f login(&w);
    login.show();
    login.setHostLookupBound(std::chrono::milliseconds(1000));
    login.edt_user->setText(QStringLiteral("boss"));
    login.edt_key->setText(QStringLiteral("pw"));
    bool whileTried = false;
    QTimer::singleShot(0, &login, [&] {
        whileTried = login.lookingUp();
        QTest::mouseClick(login.btn_enter, Qt::LeftButton);
    });
    login.btn_ok->click();
    EXPECT_TRUE(whileTried);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(login.sessionStarted());
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(login.result(), int(QDialog::Rejected));
    EXPECT_FALSE(login.btn_enter->isDown());
    EXPECT_FALSE(programend::endRequested());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

}  // namespace
