#pragma once
// Finding the computer behind a name, bounded in time: the system's host lookup (files, DNS, and
// mDNS through the Avahi daemon for a ".local" name) run on a thread of its own, and the NetBIOS
// name query of a Windows network (a broadcast on UDP port 137), which the host lookup of this
// system does not make.
//
// A host lookup can hang far longer than anybody waits (a stopped Avahi daemon holds a ".local"
// name for over a minute): it holds only its own thread, which ends by itself, and whoever waits
// for it leaves it at a bound of its own.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace net {

using LookupClock = std::chrono::steady_clock;

// How long the sign-in waits for the host lookup of its server's name.
inline constexpr std::chrono::seconds kHostLookupBound{15};

// One host lookup, started at construction on a thread of its own.
class HostLookup {
  public:
    // Trying: addresses were found, and a connection is being tried at them.
    enum class State { Pending, Trying, Found, NotFound };
    explicit HostLookup(const QString& host);
    // A server's name: looked up, then a connection to port tried at each address found, in
    // order, each until it is taken or refused or its share of the time left before deadline
    // passed (a computer with a wired and a wireless address serves on one of them). Found once
    // one took it, or once every one refused it; still Trying at deadline where one did not
    // answer in time and none took it.
    HostLookup(const QString& host, int port, LookupClock::time_point deadline);
    // Where the lookup stands now.
    State state() const;
    // The address found, in the form a database name takes it as its host (an IPv6 address in
    // brackets); the name itself where an address cannot stand there. Of a server's name, the
    // first address that took the connection, else the first found. Empty until Found.
    QString address() const;
    // Every address found, in order (empty while Pending).
    QStringList addresses() const;
    // Waits until the lookup ended (Found or NotFound) or deadline passed; gives where it stands
    // then.
    State waitUntil(LookupClock::time_point deadline) const;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// The addresses the system's host lookup finds for host, in its order, the IPv4 ones first, each
// as HostLookup::address() gives it; empty where none is found (waits as long as it takes).
QStringList systemAddresses(const QString& host);
// Replaces the lookup every HostLookup makes (a test's: the addresses found, none for none);
// nullptr goes back to the system's.
void setHostResolver(std::function<QStringList(const QString&)> resolves);

// The host a database name ("host:path", "host/port:path", "[v6]/port:path") reaches, without
// its port; empty for a file of this computer and for a host given as an address, which needs
// no lookup.
QString hostToLookUp(const QString& databaseName);
// The TCP port of the server a database name reaches: its own ("host/3051:path", or a service
// name), else the Firebird server's (3050).
int serverPort(const QString& databaseName);
// databaseName with the host hostToLookUp() finds in it replaced by address (its port and path
// kept), so that whoever opens it needs no lookup of its own; as it stands where it names no
// host to look up or address is empty.
QString withHostAddress(const QString& databaseName, const QString& address);

// Of names, those the host lookup finds an address for by deadline, each looked up side by side.
QSet<QString> namesResolving(const QStringList& names, LookupClock::time_point deadline);

// The NetBIOS name query (broadcast, for the name's file server, suffix 0x20) of name with the
// transaction id given; empty where name cannot be a NetBIOS name (over 15 bytes in the Korean
// code page, which the names of a Korean Windows network are written in, or empty).
QByteArray netbiosNameQuery(quint16 id, const QString& name);
// An IPv4 network of this computer: one of its addresses and that address's mask, in host order.
struct Ipv4Network {
    quint32 address = 0;
    quint32 mask = 0;
};

// Where an answer came from: the address that sent it (host order; 0 where not known) and the
// IPv4 networks of this computer.
struct AnswerOrigin {
    quint32 source = 0;
    QList<Ipv4Network> networks;
};

// Whether address (host order) can name a computer: not 0.0.0.0, not loopback (127/8), not
// multicast (224/4) nor the reserved block above it (with the broadcast 255.255.255.255), and not
// the broadcast address of one of networks.
bool usableHostAddress(quint32 address, const QList<Ipv4Network>& networks = {});

// What a NetBIOS name query found of a name: an IPv4 address (dotted), and whether it reaches the
// computer from here. One that does not is the name's own address on a network this computer is
// not on (a WINS proxy answers for a computer of another network): the computer is then listed by
// its name, with that address beside it, never by the proxy that sent the answer.
struct NameAnswer {
    QString address;
    bool reaches = true;
    bool operator==(const NameAnswer&) const = default;
};

// What reply, a positive answer to the query with id made for name, gives; none for any other
// packet. An answer may list several addresses (a computer with a host-only adapter lists that
// one too): of those that can name a computer, the one on the network of this computer the answer
// came from; where it lists none that can, the address that sent it; where it lists only others,
// the first of them, which does not reach. Where the sender is not known, the first that can.
std::optional<NameAnswer> netbiosAnswer(const QByteArray& reply, quint16 id, const QString& name,
                                        const AnswerOrigin& origin = {});
// What each of names answers its NetBIOS name query with, asked by broadcast on every IPv4
// network of this computer, by deadline and within a few seconds at most.
QMap<QString, NameAnswer> netbiosAddresses(const QStringList& names,
                                           LookupClock::time_point deadline);

}  // namespace net
