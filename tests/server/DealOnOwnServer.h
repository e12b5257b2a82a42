#pragma once
// The deal fixture's data file served by a Firebird server of the test's own (OwnServer.h), with
// the deal form's opener the deal management window, faked. The program signs in as the shop's
// own account (ShopAccount.h), given its rights on the file as the server setup gives them.

#include <gtest/gtest.h>

#include <memory>

#include "OwnServer.h"
#include "ShopAccount.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/program/ProgramState.h"
#include "deals/DealFixture.h"
#include "schema/DealTotalsCheck.h"

class DealOnOwnServer : public dealtest::DealTest {
  protected:
    struct FakeOpener : deal::DealOpener {
        int refreshed = 0;
        void WriteContentsToGrid() override { ++refreshed; }
    };

    void SetUp() override {
        DealTest::SetUp();
        if (HasFatalFailure()) return;
        programState().op_frm = QStringLiteral("DealManagement");
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        deal::registerOpener(QStringLiteral("DealManagement"), &opener);
        // The file the fixture made goes to the server from here on.
        dm->disconnectAll();
        ownServer = std::make_unique<OwnServer>(home() + QStringLiteral("/fbserver"));
        ownServer->wireCrypt = wireCrypt;
        ASSERT_TRUE(ownServer->startOnFreePort());
        ASSERT_NO_FATAL_FAILURE(shopaccount::grantOn(ownServer->location(dataFile())));
        ASSERT_NO_FATAL_FAILURE(shopaccount::signInAsShop(home()));
        const int port = portToConnect();
        ASSERT_GT(port, 0);
        ASSERT_NO_THROW(dm->connectMain(ownServer->location(dataFile(), port)));
        ASSERT_EQ(dm->Sale_Database1->userName, shopaccount::kUser);
    }
    void TearDown() override {
        deal::unregisterOpener(QStringLiteral("DealManagement"), &opener);
        if (dm) dm->disconnectAll();
        // Whatever the program did, the file's kept sums equal the headers it left.
        if (ownServer && ownServer->port() > 0)
            dealtotalscheck::expectTotalsMatchHeadersAt(ownServer->location(dataFile()),
                                                        shopaccount::kUser, shopaccount::kPassword,
                                                        QStringLiteral("the test's saves"));
        ownServer.reset();
        DealTest::TearDown();
    }

    // The port the program connects to: the server's own unless a test puts something between.
    virtual int portToConnect() { return ownServer->port(); }

    QString wireCrypt = QStringLiteral("Enabled");  // the server's, set before SetUp
    std::unique_ptr<OwnServer> ownServer;
    FakeOpener opener;
};
