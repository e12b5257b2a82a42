// The search for server computers as a walk of the network's tree: what it lists, in which
// order, and that it closes every enumeration it opened however it ends.

#include <gtest/gtest.h>

#include "shell/NetworkStandIn.h"
#include "shell/signin/NetworkServers.h"
#include "support/TestData.h"

namespace {

using testsupport::NetworkStandIn;
using testsupport::standInGroup;
using testsupport::standInServer;
using testsupport::standInShare;

TEST(NetworkServers, WalkListsEveryServerDepthFirstAndClosesWhatItOpened) {
    using Tree = std::map<QString, QList<net::NetResource>>;
    struct Case {
        const char* what;
        Tree tree;
        QStringList before;
        QStringList expected;
        int opens;
    };
    const QList<Case> cases{
        {"an empty network", Tree{{QString(), {}}}, {}, {}, 1},
        {"no network at all: the root does not open", Tree{}, {}, {}, 0},
        {"nested containers, read in several batches, in order",
         Tree{{QString(),
               {standInGroup(QStringLiteral("SMB"), net::DisplayType::Network),
                standInGroup(QStringLiteral("DNS-SD"), net::DisplayType::Network)}},
              {QStringLiteral("SMB"),
               {standInGroup(QStringLiteral("WORKGROUP")), standInServer(QStringLiteral("S1")),
                standInGroup(QStringLiteral("OFFICE"))}},
              {QStringLiteral("WORKGROUP"),
               {standInServer(QStringLiteral("A")), standInServer(QStringLiteral("B")),
                standInServer(QStringLiteral("C"))}},
              {QStringLiteral("OFFICE"), {standInServer(QStringLiteral("D"))}},
              {QStringLiteral("DNS-SD"), {standInServer(QStringLiteral("e.local"))}}},
         {},
         {QStringLiteral("\\\\A"), QStringLiteral("\\\\B"), QStringLiteral("\\\\C"),
          QStringLiteral("\\\\S1"), QStringLiteral("\\\\D"), QStringLiteral("\\\\e.local")},
         5},
        {"a container that does not open is passed over",
         Tree{{QString(),
               {standInGroup(QStringLiteral("GONE")), standInServer(QStringLiteral("X")),
                standInGroup(QStringLiteral("HERE"))}},
              {QStringLiteral("HERE"), {standInServer(QStringLiteral("Y"))}}},
         {},
         {QStringLiteral("\\\\X"), QStringLiteral("\\\\Y")},
         2},
        {"a server that is also a container: listed, then what is in it; shares are no servers",
         Tree{{QString(),
               {standInServer(QStringLiteral("S"), true), standInServer(QStringLiteral("U"))}},
              {QStringLiteral("server:S"),
               {standInShare(QStringLiteral("data")), standInServer(QStringLiteral("T"))}}},
         {},
         {QStringLiteral("\\\\S"), QStringLiteral("\\\\T"), QStringLiteral("\\\\U")},
         2},
        {"appended to what the list held, neither sorted nor made unique",
         Tree{{QString(), {standInGroup(QStringLiteral("W1")), standInGroup(QStringLiteral("W2"))}},
              {QStringLiteral("W1"),
               {standInServer(QStringLiteral("Z")), standInServer(QStringLiteral("M"))}},
              {QStringLiteral("W2"), {standInServer(QStringLiteral("Z"))}}},
         {QStringLiteral("\\\\OLD")},
         {QStringLiteral("\\\\OLD"), QStringLiteral("\\\\Z"), QStringLiteral("\\\\M"),
          QStringLiteral("\\\\Z")},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkStandIn network;
        network.tree = c.tree;
        QStringList list = c.before;
        signin::ListNetworkServers(network, list);
        EXPECT_EQ(list, c.expected);
        EXPECT_EQ(network.opens, c.opens);
        EXPECT_EQ(network.closes, network.opens);
        EXPECT_TRUE(network.open.empty()) << "an enumeration left open";
    }
}

TEST(NetworkServers, AFailureInTheMiddleClosesEveryEnumerationAndKeepsWhatWasFound) {
    NetworkStandIn network;
    network.tree = {
        {QString(), {standInGroup(QStringLiteral("W1")), standInGroup(QStringLiteral("W2"))}},
        {QStringLiteral("W1"),
         {standInServer(QStringLiteral("A")), standInServer(QStringLiteral("B")),
          standInServer(QStringLiteral("C"))}},
        {QStringLiteral("W2"), {standInServer(QStringLiteral("D"))}}};
    network.throwAt = QStringLiteral("W1");
    network.throwAfter = 2;
    QStringList list;
    EXPECT_THROW(signin::ListNetworkServers(network, list), std::runtime_error);
    EXPECT_EQ(list, (QStringList{QStringLiteral("\\\\A"), QStringLiteral("\\\\B")}));
    EXPECT_EQ(network.opens, 2);
    EXPECT_EQ(network.closes, 2);
    EXPECT_TRUE(network.open.empty());
}

}  // namespace
