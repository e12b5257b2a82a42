#pragma once
// Two users on one data file through the private test server: a fresh copy of the template per
// test, named after the test, which the server has not opened yet, and two data modules signed
// in to it as two computers would be.

#include <gtest/gtest.h>

#include <QFile>

#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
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
