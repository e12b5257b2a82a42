#pragma once
// The two sources of the machine's network enumeration. Each lists what stands under one of its
// own locations before deadline, or gives nothing when the source cannot be reached; neither
// announces, registers or stores anything.

#include <QList>
#include <QMap>
#include <QSet>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/net/NameLookup.h"
#include "platform/net/NetworkEnum.h"

namespace net {

using ScanClock = std::chrono::steady_clock;

// What a source hands over as it reads: the entries under one of its locations, each location
// once, as soon as it was read, so that a source still busy at the scan's bound leaves what it
// had read by then.
using Publish = std::function<void(const QString& location, const QList<NetResource>& entries)>;

// One source of an enumeration: its entry under the root (a container whose location every
// location of the source starts with) and its listing, which runs on a thread of its own from the
// open of the root on, until the deadline.
struct NetSource {
    NetResource top;
    std::function<void(ScanClock::time_point deadline, const Publish& publish)> list;
};

// An enumeration of sources, bounded as the machine's is (see NetworkEnum.h).
std::unique_ptr<NetworkEnum> sourcesNetwork(QList<NetSource> sources,
                                            std::chrono::milliseconds bound);

// The SMB browse list through libsmbclient: "smb://" lists the workgroups and domains
// (containers), "smb://WORKGROUP/" the computers in one (servers, \\NAME).
std::optional<QList<NetResource>> smbList(const QString& location, ScanClock::time_point deadline);

// How the SMB source reads the browse list and makes the names of its computers ones that reach
// them; the machine's ways unless a test gives others.
struct SmbWays {
    std::function<std::optional<QList<NetResource>>(const QString&, ScanClock::time_point)> list =
        smbList;
    // The names the host lookup of this system finds by the deadline.
    std::function<QSet<QString>(const QStringList&, ScanClock::time_point)> resolving =
        namesResolving;
    // What each name's NetBIOS name query gives by the deadline.
    std::function<QMap<QString, NameAnswer>(const QStringList&, ScanClock::time_point)> nameQuery =
        netbiosAddresses;
};

// The whole SMB browse list, handed to publish as it is read: the workgroups and domains first
// ("smb://"), then the computers of each in turn. A computer is listed by its NetBIOS name where
// the host lookup finds that name, else by the address its NetBIOS name query gives (which the
// database client reaches), with the name as its comment, else by its name still (with the
// address the query gave as its comment, where that one does not reach it).
void smbTree(ScanClock::time_point deadline, const Publish& publish, const SmbWays& ways = {});

// The computers announcing a service of a computer on the local network (DNS-SD through the Avahi
// daemon on the system bus), each once, as dnssdListed lists them, in order of what they are
// listed by.
std::optional<QList<NetResource>> dnssdComputers(ScanClock::time_point deadline);

// A computer as the resolves of the services it announced found it: the host it names (escaped,
// as avahi hands it out) and every address given for it (text, without brackets).
struct DnsSdHost {
    QString escaped;
    QStringList addresses;
};

// How the sign-in lists a computer of DNS-SD, as a server, or not at all where the database client
// cannot reach it. By the host it announces (\\name.local, unescaped) where that name can be
// passed on (dnssdReachableName), the settings file can keep it (the Korean code page) and the
// computer has an IPv4 address (the host lookup of this system finds a ".local" name by its IPv4
// address only); else by an IPv4 address that can name a computer (usableHostAddress), else by an
// IPv6 address in the brackets the client takes ("\\[2001:db8::5]"), one that reaches past the
// link, where this computer has such an address of its own (ipv6Reaches). One listed by its address
// has the name it announces as its comment.
std::optional<NetResource> dnssdListed(const DnsSdHost& host, bool ipv6Reaches);

// Whether this computer has an IPv6 address that reaches past its own link (neither loopback nor
// link-local) on an interface that is up.
bool hasWideIpv6();

// A domain name as avahi hands it out (escaped: "\\DDD", "\\.", "\\\\") made the name as the
// computer announces it ("사무실서버.local", "o'brien-pc.local"); empty when it is not well formed.
QString dnssdUnescape(const QString& escaped);
// Whether the sign-in can pass the host (escaped as avahi hands it out) on to the database
// client by its name as the computer announces it.
bool dnssdReachableName(const QString& escaped);

// The service types that a computer (rather than a printer or a television) announces: Avahi's
// and macOS's workstation, Samba's and Windows' file sharing and Samba's device information,
// the secure shell of a Linux server.
QStringList dnssdComputerTypes();

}  // namespace net
