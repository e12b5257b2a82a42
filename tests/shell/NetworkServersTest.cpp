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
        // Keyed by location, with the empty string as root. A server that is also a container is
        // found under "server:" and its name, as standInServer writes it.
        Tree tree;
        QStringList before;
        QStringList expected;
        // Counts only opens that succeeded: where GONE has no entry in the tree, the root and HERE
        // make 2.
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
        {"a server listed by its address shows the name it goes by beside it",
         Tree{{QString(),
               {{net::DisplayType::Server, net::Connectable, QStringLiteral("\\\\192.0.2.7"),
                 QStringLiteral("smb://사무실PC/"), QStringLiteral("사무실PC")},
                {net::DisplayType::Server, net::Connectable, QStringLiteral("\\\\[2001:db8::5]"),
                 QStringLiteral("dnssd:[2001:db8::5]"), QStringLiteral("经理电脑.local")},
                standInServer(QStringLiteral("NAMED"))}}},
         {},
         {QStringLiteral("\\\\192.0.2.7 (사무실PC)"),
          QStringLiteral("\\\\[2001:db8::5] (经理电脑.local)"), QStringLiteral("\\\\NAMED")},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkStandIn network;
        network.tree = c.tree;
        // The walk adds to this list in place, so names put in beforehand must still lead it
        // afterwards.
        QStringList list = c.before;
        signin::ListNetworkServers(network, list);
        EXPECT_EQ(list, c.expected);
        EXPECT_EQ(network.opens, c.opens);
        EXPECT_EQ(network.closes, network.opens);
        // The counts alone could agree if one handle were closed twice and another not at all; the
        // set of open handles shows that.
        EXPECT_TRUE(network.open.empty()) << "an enumeration left open";
    }
}

// The exception has to reach the caller, but only after the handles of W1 and of the root above it
// were closed.
TEST(NetworkServers, AFailureInTheMiddleClosesEveryEnumerationAndKeepsWhatWasFound) {
    NetworkStandIn network;
    network.tree = {
        {QString(), {standInGroup(QStringLiteral("W1")), standInGroup(QStringLiteral("W2"))}},
        {QStringLiteral("W1"),
         {standInServer(QStringLiteral("A")), standInServer(QStringLiteral("B")),
          standInServer(QStringLiteral("C"))}},
        {QStringLiteral("W2"), {standInServer(QStringLiteral("D"))}}};
    network.throwAt = QStringLiteral("W1");
    // With batches of two, the first read of W1 hands out A and B and the second one throws, so C
    // is never delivered.
    network.throwAfter = 2;
    QStringList list;
    EXPECT_THROW(signin::ListNetworkServers(network, list), std::runtime_error);
    // Servers go into the list as their batch arrives, not at the end of the walk, so A and B
    // survive the exception.
    EXPECT_EQ(list, (QStringList{QStringLiteral("\\\\A"), QStringLiteral("\\\\B")}));
    // The root and W1; the walk ends before it gets to W2.
    EXPECT_EQ(network.opens, 2);
    EXPECT_EQ(network.closes, 2);
    EXPECT_TRUE(network.open.empty());
}

}  // namespace

namespace {

// Follows a choice from the server list through networkLocation to the three saved fields, and for
// two choices on to the name the client opens.
TEST(NetworkServers, TheNetworkLocationSavedReachesTheServedData) {
    using userini::DataLocation;
    // The result depends on both inputs: chosen is the text of the list or as typed, current the
    // session's location, which supplies what the choice leaves out.
    struct Case {
        const char* what;
        QString chosen;
        DataLocation current;
        DataLocation saved;
    };
    // An empty hostname marks the stand-alone session. It has no port to pass on, and its file
    // path is not carried to another computer: the alias takes its place.
    const DataLocation standAlone{QStringLiteral("1"), QString(),
                                  QStringLiteral("c:\\Quorvan\\data\\quorvan_data.idb")};
    // Here the hostname holds host and port together, and datalocation is an alias instead of a
    // file path.
    const DataLocation served{QStringLiteral("1"), QStringLiteral("127.0.0.1/3075"),
                              QStringLiteral("quorvan")};
    // A new computer gets protocol "2" and keeps its leading backslashes. The session's port is
    // added only if the choice has none: SRV.local becomes SRV.local/3075, while SRV/3050 stays.
    // Blanks around the choice are dropped. Text in brackets after a name is cut off only where
    // one of the two parts is an address; the address is kept if it stands first, the name if the
    // address is in the brackets. So "SRV (2)" stays whole, since 2 is no address.
    const QList<Case> cases{
        {"the session's host unchanged: its location as it is", QStringLiteral("127.0.0.1/3075"),
         served, served},
        {"the same host written as a network name", QStringLiteral("\\\\127.0.0.1/3075"), served,
         served},
        {"another computer: the session's port and path",
         QStringLiteral("\\\\SRV.local"),
         served,
         {QStringLiteral("2"), QStringLiteral("\\\\SRV.local/3075"), QStringLiteral("quorvan")}},
        {"another computer with a port of its own",
         QStringLiteral("\\\\SRV/3050"),
         served,
         {QStringLiteral("2"), QStringLiteral("\\\\SRV/3050"), QStringLiteral("quorvan")}},
        {"from stand-alone: the alias the server setup gives the data",
         QStringLiteral(" \\\\사무실PC "),
         standAlone,
         {QStringLiteral("2"), QStringLiteral("\\\\사무실PC"), QStringLiteral("quorvan")}},
        {"an address listed with its name: the address",
         QStringLiteral("\\\\192.0.2.7 (사무실PC)"),
         served,
         {QStringLiteral("2"), QStringLiteral("\\\\192.0.2.7/3075"), QStringLiteral("quorvan")}},
        {"an IPv6 address listed with its name: the address in its brackets",
         QStringLiteral("\\\\[2001:db8::5] (经理电脑.local)"),
         standAlone,
         {QStringLiteral("2"), QStringLiteral("\\\\[2001:db8::5]"), QStringLiteral("quorvan")}},
        {"a name that only looks labelled is kept whole",
         QStringLiteral("\\\\SRV (2층)"),
         standAlone,
         {QStringLiteral("2"), QStringLiteral("\\\\SRV (2층)"), QStringLiteral("quorvan")}},
        {"a number beside a name is no address: kept whole",
         QStringLiteral("\\\\SRV (2)"),
         standAlone,
         {QStringLiteral("2"), QStringLiteral("\\\\SRV (2)"), QStringLiteral("quorvan")}},
        {"a name listed with an address of another network: the name",
         QStringLiteral("\\\\FAR (10.1.1.5)"),
         standAlone,
         {QStringLiteral("2"), QStringLiteral("\\\\FAR"), QStringLiteral("quorvan")}},
        {"a server reached by a path of its own keeps that path",
         QStringLiteral("\\\\NEW"),
         {QStringLiteral("2"), QStringLiteral("\\\\OLD"), QStringLiteral("/srv/data/q.idb")},
         {QStringLiteral("2"), QStringLiteral("\\\\NEW"), QStringLiteral("/srv/data/q.idb")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DataLocation got = signin::networkLocation(c.chosen, c.current);
        // The fields are compared one by one, so a failure tells which of them is wrong.
        EXPECT_EQ(got.protocol, c.saved.protocol);
        EXPECT_EQ(got.hostname, c.saved.hostname);
        EXPECT_EQ(got.datalocation, c.saved.datalocation);
    }
    // The name the client opens: the host without the network name's backslashes, the port,
    // the alias.
    EXPECT_EQ(userini::nativeDatabaseName(
                  signin::networkLocation(QStringLiteral("\\\\SRV.local"), served)),
              QStringLiteral("SRV.local/3075:quorvan"));
    // The square brackets must stay in the native name: they keep the colons of the IPv6 address
    // apart from the colon before the alias.
    EXPECT_EQ(userini::nativeDatabaseName(signin::networkLocation(
                  QStringLiteral("\\\\[2001:db8::5] (经理电脑.local)"), served)),
              QStringLiteral("[2001:db8::5]/3075:quorvan"));
}

}  // namespace
