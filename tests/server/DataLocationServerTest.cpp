// "위치 저장" on a location served by a Firebird server under its alias and a port of its own:
// what it stores is a location the next sign-in opens (the same file), and a location that
// opens nothing is refused with nothing written.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ShopAccount.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramEnd.h"
#include "common/program/UserIni.h"
#include "platform/os/IniFile.h"
#include "shell/main/main.h"
#include "shell/signin/Login.h"
#include "support/TestData.h"

namespace {

class DataLocationServerTest : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The file the server serves under the alias "quorvan".
        served = QStringLiteral(QUORVAN_TEST_FBSERVER_DIR "/data/quorvan.idb");
        QFile::remove(served);
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), served));
        QFile::setPermissions(served, QFile::ReadOwner | QFile::WriteOwner);
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        os::IniFile ini(userini::iniPath());
        ini.setValue(QStringLiteral("User"), QStringLiteral("Protocol"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"),
                     QStringLiteral(QUORVAN_TEST_FBSERVER));
        ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"),
                     QStringLiteral("quorvan"));
        ini.save();
        // The clerks sign in as the shop's own account, as the server setup leaves them.
        ASSERT_NO_FATAL_FAILURE(shopaccount::signInAsShop(home()));
        ASSERT_NO_FATAL_FAILURE(
            shopaccount::grantOn(QStringLiteral(QUORVAN_TEST_FBSERVER ":") + served));
        programend::reset();
        recorder.onModal = [](QDialog* d) {
            d->reject();
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override {
        dm.disconnectAll();
        dbmdl_f = nullptr;
        QFile::remove(served);
        programend::reset();
        HomeTest::TearDown();
    }

    // Signs in as boss, and at the confirmation step puts name (if any) into the server box and
    // presses 위치 저장. Gives whether the sign-in started its session.
    bool signInAndSave(const QString* name) {
        dbmdl_f = &dm;
        Tmain_f w;
        TLogin_f login(&w);
        login.edt_user->setText(QStringLiteral("boss"));
        login.edt_key->setText(QStringLiteral("pw"));
        login.btn_ok->click();
        const bool started = login.sessionStarted();
        if (started && name) {
            EXPECT_TRUE(login.rdo_client->isChecked()) << "a served location is network use";
            if (!name->isNull()) login.cmb_comname->setEditText(*name);
            login.btn_datasav->click();
        }
        dm.disconnectAll();
        return started;
    }

    int bossLogins() {
        dm.connectMain(userini::nativeDatabaseName(
            userini::readDataLocation(os::IniFile(userini::iniPath()))));
        const QString n =
            testsupport::allRows(
                dm.Sale_Database1,
                QStringLiteral("select count(*) from log where log_gubun = 'Login' and "
                               "log_da_code = 'boss'"))
                .value(0);
        dm.disconnectAll();
        return n.toInt();
    }

    QString served;
    Tdbmdl_f dm;
};

TEST_F(DataLocationServerTest, TheSavedLocationOpensTheSameServedFileAtTheNextSignInOrIsRefused) {
    const QString port = QStringLiteral(QUORVAN_TEST_FBSERVER).section(u'/', 1);
    struct Case {
        const char* what;
        QString typed;  // null: the box as the sign-in filled it
        QString host;   // as stored
    };
    const QList<Case> cases{
        {"the session's own location, unchanged", QString(), QStringLiteral(QUORVAN_TEST_FBSERVER)},
        {"a name as the search lists it: the port is kept", QStringLiteral("\\\\127.0.0.1"),
         QStringLiteral("\\\\127.0.0.1/") + port},
    };
    int expectedLogins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        programend::reset();
        recorder.messages.clear();
        ASSERT_TRUE(signInAndSave(&c.typed));
        ++expectedLogins;
        ASSERT_FALSE(recorder.messages.isEmpty());
        EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("데이터 접속 위치 변경에 성공")))
            << recorder.last().toStdString();
        EXPECT_TRUE(programend::endRequested());
        const userini::DataLocation loc =
            userini::readDataLocation(os::IniFile(userini::iniPath()));
        EXPECT_EQ(loc.hostname, c.host);
        EXPECT_EQ(loc.datalocation, QStringLiteral("quorvan"));
        // The next start signs in on what was stored: the same file, which holds every sign-in.
        programend::reset();
        ASSERT_TRUE(signInAndSave(nullptr)) << recorder.last().toStdString();
        ++expectedLogins;
        EXPECT_EQ(bossLogins(), expectedLogins);
    }

    // A location that opens nothing is refused, and User.ini is left as it was. (One test: the
    // served file is the alias's one, which a second test at once would replace.)
    programend::reset();
    recorder.messages.clear();
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    const QString nowhere = QStringLiteral("\\\\no-such-computer.invalid");
    ASSERT_TRUE(signInAndSave(&nowhere));
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("데이터 접속 위치 변경에 실패")))
        << recorder.last().toStdString();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("연결할 수 없어")));
    EXPECT_FALSE(programend::endRequested());
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
}

}  // namespace
