#pragma once
// Two users on one data file through the private test server: a fresh copy of the template per
// test, named after the test, which the server has not opened yet, and two data modules signed
// in to it as two computers would be.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
#include "platform/db/Rows.h"
#include "platform/ui/MessageBox.h"
#include "support/TestData.h"

class TwoUsersOnServer : public ::testing::Test {
  protected:
    void SetUp() override {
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
        ASSERT_NO_THROW(a.connectMain(name));
        ASSERT_NO_THROW(b.connectMain(name));
    }
    void TearDown() override {
        a.disconnectAll();
        b.disconnectAll();
        QFile::remove(path);
    }

    QString path, name;
    Tdbmdl_f a, b;
};

// The same with a home folder of the test's own, the messages both users are told recorded, and
// what the first user reads and writes on the way.
class TwoUsersWithHome : public TwoUsersOnServer {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        oldHome_ = qgetenv("QUORVAN_HOME");
        qputenv("QUORVAN_HOME", home_.path().toLocal8Bit());
        TwoUsersOnServer::SetUp();
    }
    void TearDown() override {
        dbmdl_f = nullptr;
        TwoUsersOnServer::TearDown();
        if (oldHome_.isEmpty())
            qunsetenv("QUORVAN_HOME");
        else
            qputenv("QUORVAN_HOME", oldHome_);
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
    QTemporaryDir home_;
    QByteArray oldHome_;
};
