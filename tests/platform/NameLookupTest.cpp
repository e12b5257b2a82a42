// What the sign-in finds of a computer by its name: the NetBIOS name query and what of an answer
// is taken, the SMB source's listing of a computer by what its query gave, and the lookup of a
// server's name with its addresses tried in turn.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <map>

#include "platform/net/NameLookup.h"
#include "platform/net/NetSources.h"
#include "platform/net/NetworkEnum.h"
#include "support/LoopbackListener.h"

namespace {

// The NetBIOS name query a Korean computer is found by, and what of an answer is taken: the name
// in the Korean code page, uppercased, blank-padded, with the file server's suffix, in half-bytes.
TEST(NetBiosName, TheQueryOfAKoreanNameAndTheAddressOnlyItsOwnAnswerGives) {
    const QByteArray encoded = "LLOHLJKLLNMHFAED" + QByteArray("CA").repeated(8);
    const QByteArray query = net::netbiosNameQuery(0x1234, QStringLiteral("사무실pc"));
    EXPECT_EQ(query, QByteArray("\x12\x34\x01\x10\x00\x01\x00\x00\x00\x00\x00\x00\x20", 13) +
                         encoded + QByteArray("\x00\x00\x20\x00\x01", 5));
    // Longer than a NetBIOS name can be (16 code-page bytes), or empty: no query.
    EXPECT_TRUE(net::netbiosNameQuery(1, QStringLiteral("사무실컴퓨터서버")).isEmpty());
    EXPECT_TRUE(net::netbiosNameQuery(1, QString()).isEmpty());

    // A positive answer as nmbd and Windows send it: the name in full, one address.
    const auto answer = [&](QByteArray id, QByteArray flags, QByteArray name, QByteArray type,
                            QByteArray data) {
        return id + flags + QByteArray("\x00\x00\x00\x01\x00\x00\x00\x00", 8) + name + type +
               QByteArray("\x00\x01\x00\x04\x93\xe0", 6) + char(data.size() >> 8) +
               char(data.size() & 0xFF) + data;
    };
    const QByteArray id("\x12\x34", 2), ok("\x85\x00", 2), nb("\x00\x20", 2);
    const QByteArray name = char(0x20) + encoded + char(0);
    const QByteArray address("\x00\x00\xc0\x00\x02\x01", 6);
    struct Case {
        const char* what;
        QByteArray reply;
        QString found;  // empty: none
    };
    const QList<Case> cases{
        {"its answer", answer(id, ok, name, nb, address), QStringLiteral("192.0.2.1")},
        {"two addresses: the first",
         answer(id, ok, name, nb, address + QByteArray("\x00\x00\x0a\x00\x00\x05", 6)),
         QStringLiteral("192.0.2.1")},
        {"the name by a pointer", answer(id, ok, QByteArray("\xc0\x0c", 2), nb, address),
         QStringLiteral("192.0.2.1")},
        {"another query's", answer(QByteArray("\x12\x35", 2), ok, name, nb, address), QString()},
        {"another name's",
         answer(id, ok, char(0x20) + QByteArray("EB").repeated(15) + "CA" + char(0), nb, address),
         QString()},
        {"a negative answer", answer(id, QByteArray("\x85\x03", 2), name, nb, address), QString()},
        {"a query, not an answer", answer(id, QByteArray("\x01\x10", 2), name, nb, address),
         QString()},
        {"not an address record", answer(id, ok, name, QByteArray("\x00\x21", 2), address),
         QString()},
        {"cut short", answer(id, ok, name, nb, address).chopped(3), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(net::netbiosAnswer(c.reply, 0x1234, QStringLiteral("사무실PC"))
                      .value_or(net::NameAnswer{})
                      .address,
                  c.found);
    }
}

// An answer that lists several addresses (a host-only adapter's before the network's), or one
// that cannot name a computer: the address taken is the one on the network the answer came from;
// the one that sent it only where the answer lists no address that names a computer (a proxy
// answers for a computer of another network from its own address: that computer keeps its own
// address, which does not reach it from here); loopback, broadcast and multicast addresses never.
TEST(NetBiosName, TheAddressTakenIsTheOneOnTheNetworkTheAnswerCameFrom) {
    const QByteArray encoded = "LLOHLJKLLNMHFAED" + QByteArray("CA").repeated(8);
    const auto answer = [&](const QList<quint32>& addresses) {
        QByteArray data;
        for (const quint32 a : addresses) {
            data += QByteArray("\x00\x00", 2);
            for (const int shift : {24, 16, 8, 0}) data += char((a >> shift) & 0xFF);
        }
        return QByteArray("\x12\x34\x85\x00\x00\x00\x00\x01\x00\x00\x00\x00", 12) + char(0x20) +
               encoded + char(0) + QByteArray("\x00\x20\x00\x01\x00\x04\x93\xe0", 8) +
               char(data.size() >> 8) + char(data.size() & 0xFF) + data;
    };
    const auto ip = [](int a, int b, int c, int d) {
        return quint32(a) << 24 | quint32(b) << 16 | quint32(c) << 8 | quint32(d);
    };
    const quint32 office = ip(192, 168, 1, 20), hostOnly = ip(192, 168, 56, 1);
    // This computer: on the office network and on a host-only network of its own.
    const QList<net::Ipv4Network> ours{{ip(192, 168, 1, 5), ip(255, 255, 255, 0)},
                                       {ip(192, 168, 56, 10), ip(255, 255, 255, 0)}};
    struct Case {
        const char* what;
        QList<quint32> listed;
        quint32 source;
        QString found;  // empty: none
        bool reaches = true;
    };
    const quint32 proxy = ip(192, 168, 1, 9);
    const QList<Case> cases{
        {"the host-only address first", {hostOnly, office}, office, QStringLiteral("192.168.1.20")},
        {"a proxy answering for a computer of another network",
         {ip(10, 1, 1, 5)},
         proxy,
         QStringLiteral("10.1.1.5"),
         false},
        {"only the host-only address, from the office network",
         {hostOnly},
         office,
         QStringLiteral("192.168.56.1"),
         false},
        {"no address at all: the sender", {}, office, QStringLiteral("192.168.1.20")},
        {"loopback, from the computer", {ip(127, 0, 0, 1)}, office, QStringLiteral("192.168.1.20")},
        {"the sender unknown: the first that names a computer",
         {ip(127, 0, 0, 1), ip(192, 0, 2, 1)},
         0,
         QStringLiteral("192.0.2.1")},
        {"the broadcast", {ip(255, 255, 255, 255)}, 0, QString()},
        {"a network's broadcast", {ip(192, 168, 1, 255)}, 0, QString()},
        {"multicast", {ip(224, 0, 0, 251)}, 0, QString()},
        {"loopback", {ip(127, 0, 0, 1)}, 0, QString()},
        {"loopback sent from loopback", {ip(127, 0, 0, 1)}, ip(127, 0, 0, 1), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(net::netbiosAnswer(answer(c.listed), 0x1234, QStringLiteral("사무실PC"),
                                     {c.source, ours})
                      .value_or(net::NameAnswer{}),
                  (net::NameAnswer{c.found, c.reaches}));
    }
}

// The host the sign-in looks up (bounded, on a thread of its own) before it opens a database name:
// every name of a server, none for a file of this computer or an address; and the name it opens
// then, the host replaced by the address found (its port and path kept), so that the client looks
// nothing up again on the window's thread.
TEST(NetBiosName, TheHostLookedUpBeforeADatabaseIsOpenedAndTheNameOpenedThen) {
    struct Case {
        const char* name;
        QString host;
        const char* opened;  // with the address 10.0.0.7 found
    };
    const QList<Case> cases{
        {"office-server.local:quorvan", QStringLiteral("office-server.local"), "10.0.0.7:quorvan"},
        {"사무실PC/3051:quorvan", QStringLiteral("사무실PC"), "10.0.0.7/3051:quorvan"},
        {"server:/srv/data/quorvan.idb", QStringLiteral("server"),
         "10.0.0.7:/srv/data/quorvan.idb"},
        {" server :c:\\data\\q.idb", QStringLiteral("server"), "10.0.0.7:c:\\data\\q.idb"},
        {"127.0.0.1/1:/home/q/data/x.idb", QString(), "127.0.0.1/1:/home/q/data/x.idb"},
        {"[fe80::1]/3050:quorvan", QString(), "[fe80::1]/3050:quorvan"},
        {"/home/q/Quorvan/data/quorvan.idb", QString(), "/home/q/Quorvan/data/quorvan.idb"},
        {"c:\\Quorvan\\data\\quorvan.idb", QString(), "c:\\Quorvan\\data\\quorvan.idb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(net::hostToLookUp(name), c.host);
        EXPECT_EQ(net::withHostAddress(name, QStringLiteral("10.0.0.7")),
                  QString::fromUtf8(c.opened));
        // Nothing found leaves the name as it stands.
        EXPECT_EQ(net::withHostAddress(name, QString()), name);
    }
    // An IPv6 address stands in brackets, as the client takes it.
    EXPECT_EQ(net::withHostAddress(QStringLiteral("server/3050:quorvan"),
                                   QStringLiteral("[2001:db8::5]")),
              QStringLiteral("[2001:db8::5]/3050:quorvan"));
}

// The SMB source with the browse list and the two lookups given: a computer whose NetBIOS name
// this system does not resolve is listed by the address its name query gives, so that what is
// saved from the list reaches it; one whose query gave only an address of another network (a
// proxy's answer) by its name, with that address beside it, never by the proxy.
TEST(SmbSource, ListsAComputerWhoseNameDoesNotResolveByTheAddressItsNameQueryGives) {
    const auto server = [](const QString& n) {
        return net::NetResource{net::DisplayType::Server, net::Connectable,
                                QStringLiteral("\\\\") + n, QStringLiteral("smb://") + n + u'/'};
    };
    net::SmbWays ways;
    ways.list = [&](const QString& location,
                    net::ScanClock::time_point) -> std::optional<QList<net::NetResource>> {
        if (location == QLatin1String("smb://"))
            return QList<net::NetResource>{{net::DisplayType::Domain, net::Container,
                                            QStringLiteral("WG"), QStringLiteral("smb://WG/")}};
        return QList<net::NetResource>{
            server(QStringLiteral("NAMED")), server(QStringLiteral("사무실PC")),
            server(QStringLiteral("SILENT")), server(QStringLiteral("FAR"))};
    };
    QStringList looked, queried;
    ways.resolving = [&](const QStringList& names, net::ScanClock::time_point) {
        looked = names;
        return QSet<QString>{QStringLiteral("NAMED")};
    };
    ways.nameQuery = [&](const QStringList& names, net::ScanClock::time_point) {
        queried = names;
        return QMap<QString, net::NameAnswer>{
            {QStringLiteral("사무실PC"), {QStringLiteral("192.0.2.7")}},
            {QStringLiteral("FAR"), {QStringLiteral("10.1.1.5"), false}}};
    };
    std::map<QString, QStringList> published, comments;
    net::smbTree(
        net::ScanClock::now() + std::chrono::seconds(60),
        [&](const QString& location, const QList<net::NetResource>& entries) {
            for (const net::NetResource& r : entries) {
                published[location] << r.remoteName;
                comments[location] << r.comment;
            }
        },
        ways);
    // One listed by its address goes by its NetBIOS name beside it; one listed by its name with
    // an address that does not reach it shows that address.
    EXPECT_EQ(comments[QStringLiteral("smb://WG/")],
              (QStringList{QString(), QStringLiteral("사무실PC"), QString(),
                           QStringLiteral("10.1.1.5")}));
    EXPECT_EQ(published[QStringLiteral("smb://")], QStringList{QStringLiteral("WG")});
    // Listed by the name where it resolves, else by its address, else by its name still.
    EXPECT_EQ(published[QStringLiteral("smb://WG/")],
              (QStringList{QStringLiteral("\\\\NAMED"), QStringLiteral("\\\\192.0.2.7"),
                           QStringLiteral("\\\\SILENT"), QStringLiteral("\\\\FAR")}));
    EXPECT_EQ(looked, (QStringList{QStringLiteral("NAMED"), QStringLiteral("사무실PC"),
                                   QStringLiteral("SILENT"), QStringLiteral("FAR")}));
    EXPECT_EQ(queried, (QStringList{QStringLiteral("사무실PC"), QStringLiteral("SILENT"),
                                    QStringLiteral("FAR")}));
}

}  // namespace

namespace {

// The stand-in resolver of a test: the addresses of each name from a table.
class ResolverTable {
  public:
    explicit ResolverTable(QMap<QString, QStringList> table) {
        net::setHostResolver([table](const QString& host) { return table.value(host); });
    }
    ~ResolverTable() { net::setHostResolver(nullptr); }
};

// A server computer with a wired and a wireless address (the router's names give both, the
// server listening on one): the lookup of its name tries each address in turn and takes the one
// that takes the connection; one that does not answer keeps only its share of the bound.
TEST(ServerName, EveryAddressFoundIsTriedInOrderAndTheOneThatTakesTheConnectionIsTaken) {
    const testsupport::LoopbackListener serving("127.0.0.1", 0, false);
    ASSERT_TRUE(serving.ok());
    // Nothing listens at 127.0.0.2; 127.0.0.3 drops the request unanswered.
    const testsupport::LoopbackListener silent("127.0.0.3", serving.port(), true);
    ASSERT_TRUE(silent.ok());
    const ResolverTable resolver(
        {{QStringLiteral("srvm"), {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.1")}},
         {QStringLiteral("silent-first"),
          {QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.1")}},
         {QStringLiteral("refusing"), {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.4")}},
         {QStringLiteral("silent"), {QStringLiteral("127.0.0.3")}}});
    struct Case {
        const char* host;
        std::chrono::milliseconds bound;
        net::HostLookup::State state;
        QString address;
    };
    using State = net::HostLookup::State;
    using std::chrono::milliseconds;
    const QList<Case> cases{
        {"srvm", milliseconds(60000), State::Found, QStringLiteral("127.0.0.1")},
        {"silent-first", milliseconds(4000), State::Found, QStringLiteral("127.0.0.1")},
        // Every one refused: the first, whose refusal the client tells.
        {"refusing", milliseconds(60000), State::Found, QStringLiteral("127.0.0.2")},
        // None answered by the bound: still trying, no address to open.
        {"silent", milliseconds(1000), State::Trying, QString()},
        {"unknown", milliseconds(60000), State::NotFound, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const auto deadline = net::LookupClock::now() + c.bound;
        const net::HostLookup lookup(QString::fromLatin1(c.host), serving.port(), deadline);
        // One still trying stays so: it is looked at once its bound passed.
        EXPECT_EQ(lookup.waitUntil(c.state == State::Trying ? deadline
                                                            : deadline + std::chrono::seconds(60)),
                  c.state);
        EXPECT_EQ(lookup.address(), c.address);
    }
    // A name looked up without a port is found at once, by its first address.
    const net::HostLookup named(QStringLiteral("srvm"));
    EXPECT_EQ(named.waitUntil(net::LookupClock::now() + std::chrono::seconds(60)), State::Found);
    EXPECT_EQ(named.address(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(named.addresses(),
              (QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.1")}));
    // The port a database name reaches.
    EXPECT_EQ(net::serverPort(QStringLiteral("srvm/3051:quorvan")), 3051);
    EXPECT_EQ(net::serverPort(QStringLiteral("srvm:quorvan")), 3050);
}

}  // namespace
