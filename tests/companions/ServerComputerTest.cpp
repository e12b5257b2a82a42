// The server computer after the server setup: it signs in through its own server beside the other
// clerks, the data file's own triggers never run as the server's administrator, and a computer the
// server refuses is told what to copy from the server computer.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/data/dbmdl.h"
#include "common/program/ProgramEnd.h"
#include "common/program/ThisComputer.h"
#include "common/program/UserIni.h"
#include "companions/ServerSetupRunFixture.h"
#include "companions/serversetup/ServerSetup.h"
#include "platform/db/Database.h"
#include "platform/os/IniFile.h"
#include "shell/main/main.h"
#include "shell/signin/Login.h"
#include "shell/signin/remote.h"
#include "support/TestData.h"

namespace {

using serversetup::Step;
using setupfixture::FakeSystem;
using setupfixture::ServerSetupRun;

// After the setup the server computer opens the data through its own server, beside a clerk who
// reaches it by its alias: opened with its own engine it would lock the clerk out, or be locked out
// by him. Its settings keep the file's path, where the backup and the upgrade find it. A computer
// the server refuses, without the shop's account in its settings, is told which two lines to copy.
TEST_F(ServerSetupRun, TheServerComputerSignsInThroughItsOwnServerBesideAnotherClerk) {
    FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    const QList<Step> steps = setup.run([](const QString&) { return true; });
    ASSERT_EQ(steps.last().state, Step::State::Done) << steps.last().note.toStdString();
    const QString host = QStringLiteral("127.0.0.1/%1").arg(port_);
    const userini::DataLocation loc = userini::readDataLocation(os::IniFile(userini::iniPath()));
    EXPECT_EQ(loc.hostname, host);
    EXPECT_EQ(loc.datalocation, data_);
    EXPECT_EQ(setup.ownServer(), host + u':' + data_);
    EXPECT_TRUE(thiscomputer::isHost(loc.hostname));
    EXPECT_EQ(userini::checkDataLocation(loc), QString());

    for (const bool serverComputerFirst : {true, false}) {
        SCOPED_TRACE(serverComputerFirst ? "server computer first" : "clerk first");
        Tdbmdl_f here, clerk;
        const auto signIn = [&](Tdbmdl_f& dm, const QString& name) {
            dm.connectMain(name);
            return testsupport::firstRow(dm.Sale_Database1,
                                         QStringLiteral("select count(*) from myinfo"))
                .value(0);
        };
        const QString ownName = userini::nativeDatabaseName(loc);
        const QString clerksName = host + QStringLiteral(":quorvan");
        QString first, second;
        EXPECT_NO_THROW(first = signIn(serverComputerFirst ? here : clerk,
                                       serverComputerFirst ? ownName : clerksName));
        EXPECT_NO_THROW(second = signIn(serverComputerFirst ? clerk : here,
                                        serverComputerFirst ? clerksName : ownName));
        EXPECT_EQ(first, QStringLiteral("1"));
        EXPECT_EQ(second, QStringLiteral("1"));
        here.disconnectAll();
        clerk.disconnectAll();
    }

    // Another computer, without the shop's account: the server's administrator has a password
    // of his own, so the installation's default account is refused.
    {
        db::Database admin;
        admin.databaseName = host + u':' + data_;
        admin.password = QStringLiteral("bluegrass");
        admin.noDatabaseTriggers = true;
        admin.connect();
        admin.executeImmediate(QStringLiteral("alter user SYSDBA password 'Other1234'"));
        admin.close();
    }
    userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
    userini::saveDataLocation(userini::iniPath(),
                              {QStringLiteral("2"), host, QStringLiteral("quorvan")});
    programend::reset();
    QStringList memos;
    recorder.onModal = [&](QDialog* d) {
        if (auto* r = qobject_cast<Tremote_f*>(d)) memos << r->Memo1->toPlainText();
        d->reject();
        return int(QDialog::Rejected);
    };
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    {
        Tmain_f w;
        TLogin_f login(&w);
        login.edt_user->setText(QStringLiteral("boss"));
        login.edt_key->setText(QStringLiteral("pw"));
        login.btn_ok->click();
        EXPECT_FALSE(login.sessionStarted());
    }
    dbmdl_f = nullptr;
    programend::reset();
    ASSERT_EQ(memos.size(), 1);
    const QString memo = memos.first();
    EXPECT_TRUE(memo.contains(QStringLiteral("DbUser=")) &&
                memo.contains(QStringLiteral("DbPassword=")))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("User.ini [User]"))) << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("서버 컴퓨터의"))) << memo.toStdString();
}

// The data file is the desktop user's: a trigger he put into it that runs on connect would run as
// the server's administrator when the setup makes the shop's account. None runs: it would have
// made an administrator account of its own and left a row behind.
TEST_F(ServerSetupRun, TheDataFilesOwnTriggersNeverRunAsTheServersAdministrator) {
    {
        db::Database own;
        own.databaseName = data_;
        own.connect();
        own.executeImmediate(QStringLiteral("create table visits (who varchar(63))"));
        own.executeImmediate(QStringLiteral(
            "create trigger sneak on connect as begin "
            "if (current_user = 'SYSDBA') then begin "
            "insert into visits values (current_user); "
            "begin execute statement 'create user SNEAK password ''Sneak1234'' grant admin role'; "
            "when any do begin end end "
            "end end"));
        own.close();
    }
    FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    const QList<Step> steps = setup.run([](const QString&) { return true; });
    // The grant step refuses a file carrying code the schema does not make, naming it.
    ASSERT_EQ(steps[7].id, QStringLiteral("dbuser"));
    EXPECT_EQ(steps[7].state, Step::State::Failed);
    EXPECT_TRUE(steps[7].note.contains(QStringLiteral("트리거 SNEAK")))
        << steps[7].note.toStdString();

    db::Database admin;
    admin.databaseName = QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(data_);
    admin.password = QStringLiteral("bluegrass");
    admin.noDatabaseTriggers = true;
    admin.connect();
    EXPECT_EQ(testsupport::firstRow(&admin, QStringLiteral("select count(*) from visits")).value(0),
              QStringLiteral("0"));
    EXPECT_EQ(testsupport::firstRow(&admin, QStringLiteral("select count(*) from sec$users where "
                                                           "sec$user_name = 'SNEAK'"))
                  .value(0),
              QStringLiteral("0"));
    admin.close();
}

}  // namespace
