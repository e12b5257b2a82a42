#pragma once
// Two users on one data file through the private test server: a fresh copy of the template per
// test, named after the test, which the server has not opened yet, and two data modules signed
// in to it as two clerks' computers would be, as the shop's own account (ShopAccount.h), given
// its rights on the copy as the server setup gives them. The test's home folder holds the
// User.ini that names the account: a data module the test connects later signs in with it too.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ShopAccount.h"
#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
#include "platform/db/Rows.h"
#include "platform/ui/MessageBox.h"
#include "schema/DealTotalsCheck.h"
#include "support/TestData.h"

class TwoUsersOnServer : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        oldHome_ = qgetenv("QUORVAN_HOME");
        qputenv("QUORVAN_HOME", home_.path().toLocal8Bit());
        homeSet_ = true;
        ASSERT_NO_FATAL_FAILURE(shopaccount::signInAsShop(home_.path()));
        path =
            QStringLiteral(QUORVAN_TEST_FBSERVER_DIR) + QStringLiteral("/data/") +
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            QStringLiteral(".idb");
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // The data location of User.ini on a client: a host and the path as the server sees it.
        const userini::DataLocation loc{QStringLiteral("1"), QStringLiteral(QUORVAN_TEST_FBSERVER),
                                        path};
        name = userini::nativeDatabaseName(loc);
        ASSERT_NO_FATAL_FAILURE(shopaccount::grantOn(name));
        ASSERT_NO_THROW(a.connectMain(name));
        ASSERT_NO_THROW(b.connectMain(name));
        ASSERT_EQ(a.Sale_Database1->userName, shopaccount::kUser);
    }
    void TearDown() override {
        a.disconnectAll();
        b.disconnectAll();
        // Whatever the clerks did, the file's kept sums equal the headers they left.
        if (!name.isEmpty())
            dealtotalscheck::expectTotalsMatchHeadersAt(name, shopaccount::kUser,
                                                        shopaccount::kPassword,
                                                        QStringLiteral("the test's clerks"));
        QFile::remove(path);
        if (!homeSet_) return;
        if (oldHome_.isEmpty())
            qunsetenv("QUORVAN_HOME");
        else
            qputenv("QUORVAN_HOME", oldHome_);
    }
    // Runs sql on the file as the server's administrator (what no clerk may do: a change of
    // the file's structure); empty when done, else the engine's text.
    QString asAdministrator(const QString& sql) const {
        return shopaccount::asAdministrator(name, sql);
    }

    QString path, name;
    Tdbmdl_f a, b;
    QTemporaryDir home_;

  private:
    QByteArray oldHome_;
    bool homeSet_ = false;
};

// The same with the messages both users are told recorded, and what the first user reads and
// writes on the way.
class TwoUsersWithHome : public TwoUsersOnServer {
  protected:
    void TearDown() override {
        dbmdl_f = nullptr;
        TwoUsersOnServer::TearDown();
    }

    // What the file holds now, read by user a.
    QString now(const QString& sql, int no = 0) {
        a.List_Transaction1->commit();
        a.List_Transaction1->startTransaction();
        return db::scalar<QString>(*a.List_Transaction1, sql, {{QStringLiteral("no"), no}})
            .value_or(QStringLiteral("(없음)"))
            .trimmed();
    }
    // A row user a inserts; its key.
    int insert(const QString& sql) {
        int no = 0;
        a.write(
            [&] { no = int(db::insertReturning(*a.Work_Transaction1, sql).field(0).asInt64()); });
        return no;
    }

    testsupport::MessageRecorder recorder;
    ui::ScopedHandler handler{&recorder};
};
