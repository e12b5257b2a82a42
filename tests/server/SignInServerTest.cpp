// Sign-in and backup of two copies of the program sharing one data file through the private
// Firebird server of the test run.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>

#include "ShopAccount.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "platform/net/NameLookup.h"
#include "platform/os/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "shell/datatools/BackupSet.h"
#include "shell/main/main.h"
#include "shell/signin/Login.h"
#include "support/LoopbackListener.h"
#include "support/TestData.h"

namespace {

// The user's settings name the server "srvm", which the lookup resolves to 127.0.0.2 (where the
// private server does not listen) before 127.0.0.1, for as long as the object lives.
struct TwoAddresses {
    explicit TwoAddresses(const QString& port) {
        os::IniFile ini(userini::iniPath());
        ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"),
                     QStringLiteral("srvm/") + port);
        ini.save();
        net::setHostResolver([](const QString& host) {
            return host == QLatin1String("srvm")
                       ? QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.1")}
                       : QStringList();
        });
    }
    ~TwoAddresses() { net::setHostResolver(nullptr); }
    TwoAddresses(const TwoAddresses&) = delete;
    TwoAddresses& operator=(const TwoAddresses&) = delete;
};

class SignInServerTest : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        path =
            QStringLiteral(QUORVAN_TEST_FBSERVER_DIR) + QStringLiteral("/data/") +
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            QStringLiteral(".idb");
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        // A client's User.ini: the server as host, the path as the server sees it.
        os::IniFile ini(userini::iniPath());
        ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"),
                     QStringLiteral(QUORVAN_TEST_FBSERVER));
        ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"), path);
        ini.save();
        // The clerks sign in as the shop's own account, as the server setup leaves them.
        ASSERT_NO_FATAL_FAILURE(shopaccount::signInAsShop(home()));
        ASSERT_NO_FATAL_FAILURE(
            shopaccount::grantOn(QStringLiteral(QUORVAN_TEST_FBSERVER ":") + path));
        programend::reset();
        recorder.onModal = [](QDialog* d) {
            d->reject();
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override {
        a.disconnectAll();
        b.disconnectAll();
        dbmdl_f = nullptr;
        QFile::remove(path);
        programend::reset();
        HomeTest::TearDown();
    }

    // Signs in on the data module dm, as one copy of the program does.
    bool signIn(Tdbmdl_f& dm, const QString& id, const QString& pw) {
        dbmdl_f = &dm;
        Tmain_f w;
        TLogin_f login(&w);
        login.edt_user->setText(id);
        login.edt_key->setText(pw);
        login.btn_ok->click();
        return login.sessionStarted();
    }

    static int logins(Tdbmdl_f& dm, const QString& who) {
        dm.Calc_Query1->setSql(QStringLiteral(
            "select count(*) from log where log_gubun = 'Login' and log_da_code = :who"));
        dm.Calc_Query1->bind(QStringLiteral("who"), who);
        dm.Calc_Query1->open();
        return dm.Calc_Query1->field(0).asInteger();
    }

    QString path;
    Tdbmdl_f a, b;
};

TEST_F(SignInServerTest, TwoSignInsAtOnceEachWriteTheirLoginRow) {
    ASSERT_TRUE(signIn(a, QStringLiteral("boss"), QStringLiteral("pw")));
    // The second copy signs in while the first stays attached; a second administrator row
    // would be a fault: the identifier is new, so it waits for approval.
    EXPECT_FALSE(signIn(b, QStringLiteral("kim"), QStringLiteral("k")));
    EXPECT_TRUE(programend::endRequested());
    programend::reset();
    ASSERT_TRUE(signIn(b, QStringLiteral("boss"), QStringLiteral("pw")));
    EXPECT_TRUE(a.Sale_Database1->connected());
    EXPECT_TRUE(b.Sale_Database1->connected());
    a.List_Transaction1->commitRetaining();
    EXPECT_EQ(logins(a, QStringLiteral("boss")), 2);
    EXPECT_EQ(logins(a, QStringLiteral("kim")), 1);
}

TEST_F(SignInServerTest, BackupRefusedWhileAnotherUserIsAttached) {
    ASSERT_TRUE(signIn(a, QStringLiteral("boss"), QStringLiteral("pw")));
    ASSERT_TRUE(signIn(b, QStringLiteral("boss"), QStringLiteral("pw")));
    EXPECT_GE(backupset::otherAttachments(&a), 1);
    const QString folder = home() + QStringLiteral("/backup");
    const backupset::Result r = backupset::backupConnected(&a, folder, QDate(2026, 3, 5));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("다른 사용자가 데이터에 접속해 있어")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/26-03-05.bak")));
    EXPECT_TRUE(a.Sale_Database1->connected());
    // Alone on the file, the same backup is made and the session goes on.
    b.disconnectAll();
    programState().ITEM_datalocation = path;  // the file lies on this computer, beside the server
    const backupset::Result alone = backupset::backupConnected(&a, folder, QDate(2026, 3, 5));
    EXPECT_TRUE(alone.ok) << alone.message.toStdString();
    EXPECT_TRUE(a.Sale_Database1->connected());
}

// A server computer with a wired and a wireless address in the router's names, the server
// listening on the second (the private server is bound to 127.0.0.1 alone; nothing listens at
// 127.0.0.2): the sign-in tries each address the lookup found, in order, and signs in at the one
// the server answers on.
TEST_F(SignInServerTest, AServerNameWithTwoAddressesSignsInAtTheOneTheServerAnswersOn) {
    const QString port = QStringLiteral(QUORVAN_TEST_FBSERVER).section(u'/', 1);
    const TwoAddresses resolver(port);
    ASSERT_TRUE(signIn(a, QStringLiteral("boss"), QStringLiteral("pw")));
    EXPECT_EQ(a.Sale_Database1->databaseName, QStringLiteral("127.0.0.1/%1:%2").arg(port, path));
    a.List_Transaction1->commitRetaining();
    EXPECT_EQ(logins(a, QStringLiteral("boss")), 1);
}

// The server's name gives first an address where nothing answers (a computer whose wireless
// address is off the air: the try waits its share of the bound), then the one the server
// listens on. A clerk who typed at once presses 확인 while the first address is still tried,
// with the mouse or the keyboard: the press is shown taken, and once the server answered at the
// second address the sign-in goes on to it and closes, with no second press.
TEST_F(SignInServerTest, AConfirmationPressedWhileTheAddressIsTriedIsTakenOnceSignedIn) {
    const QString port = QStringLiteral(QUORVAN_TEST_FBSERVER).section(u'/', 1);
    const testsupport::LoopbackListener silent("127.0.0.2", port.toInt(), true);
    ASSERT_TRUE(silent.ok());
    const TwoAddresses resolver(port);
    const struct {
        const char* how;
        std::function<void(QPushButton*)> press;
    } presses[] = {
        {"a click", [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
        {"Enter", [](QPushButton* b) { QTest::keyClick(b, Qt::Key_Return); }},
        {"Space", [](QPushButton* b) { QTest::keyClick(b, Qt::Key_Space); }},
    };
    for (const auto& c : presses) {
        SCOPED_TRACE(c.how);
        Tdbmdl_f dm;
        dbmdl_f = &dm;
        Tmain_f w;
        TLogin_f login(&w);
        login.setHostLookupBound(std::chrono::seconds(4));
        login.show();
        login.edt_user->setText(QStringLiteral("boss"));
        login.edt_key->setText(QStringLiteral("pw"));
        login.cb_user->setChecked(true);
        recorder.answers = {ui::Answer::No, ui::Answer::No};  // the first-run questions
        bool whileTried = false, shownTaken = false;
        QTimer::singleShot(0, &login, [&] {
            whileTried = login.lookingUp() && login.btn_enter->isVisible();
            c.press(login.btn_enter);
            shownTaken = login.btn_enter->isDown();
        });
        login.btn_ok->click();
        EXPECT_TRUE(whileTried);
        EXPECT_TRUE(shownTaken);
        EXPECT_TRUE(login.sessionStarted());
        EXPECT_EQ(login.result(), int(QDialog::Accepted));
        EXPECT_FALSE(login.isVisible());
        EXPECT_FALSE(login.btn_enter->isDown());
        EXPECT_FALSE(programend::endRequested());
        EXPECT_EQ(dm.Sale_Database1->databaseName,
                  QStringLiteral("127.0.0.1/%1:%2").arg(port, path));
        // What 확인 does, done: the identifier remembered.
        EXPECT_EQ(os::IniFile(userini::iniPath())
                      .value(QStringLiteral("Setting"), QStringLiteral("Name")),
                  QStringLiteral("boss"));
        os::IniFile forget(userini::iniPath());
        forget.setValue(QStringLiteral("Setting"), QStringLiteral("Name"), QString());
        forget.save();
        dm.disconnectAll();
        dbmdl_f = nullptr;
    }
}

}  // namespace
