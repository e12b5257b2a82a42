#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/domain.h>
#include <avahi-common/error.h>
#include <avahi-common/simple-watch.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <algorithm>

#include "platform/net/NetSources.h"
#include "platform/text/CodePage.h"

namespace net {

QStringList dnssdComputerTypes() {
    return {QStringLiteral("_workstation._tcp"), QStringLiteral("_smb._tcp"),
            QStringLiteral("_device-info._tcp"), QStringLiteral("_ssh._tcp"),
            QStringLiteral("_sftp-ssh._tcp"),    QStringLiteral("_gds_db._tcp")};
}

namespace {

// One browse: the browsers of every type, the resolvers of the services they found, and the
// hosts those named.
struct DnsSdScan {
    AvahiClient* client = nullptr;
    int browsersDone = 0;
    int resolving = 0;
    bool failed = false;
    // Each host once, by its name as avahi hands it out, with every address its services gave.
    QMap<QString, QStringList> hosts;
};

}  // namespace

namespace {
// The labels of a domain name as avahi hands it out, in its escaped text form: "\." for a dot and
// "\\" for a backslash inside a label, "\DDD" (decimal) for every other byte that is not a
// letter, a digit, "-" or "_" (so each byte of a Hangul name). The labels are UTF-8. None when
// the name is not well formed.
std::optional<QStringList> dnssdLabels(const QString& escaped) {
    const QByteArray in = escaped.toUtf8();
    const char* p = in.constData();
    QStringList labels;
    while (*p) {
        char label[AVAHI_LABEL_MAX];
        if (!avahi_unescape_label(&p, label, sizeof label)) return std::nullopt;
        labels << QString::fromUtf8(label);
    }
    return labels;
}
}  // namespace

QString dnssdUnescape(const QString& escaped) {
    const std::optional<QStringList> labels = dnssdLabels(escaped);
    return labels ? labels->join(u'.') : QString();
}

bool dnssdReachableName(const QString& escaped) {
    // The sign-in hands the host to the database client as "host:path" (or "host/port:path"),
    // which a blank, a colon, a slash or a backslash would cut in the wrong place; a dot inside a
    // label would be taken for the end of the label.
    const std::optional<QStringList> labels = dnssdLabels(escaped);
    if (!labels || labels->isEmpty()) return false;
    for (const QString& label : *labels) {
        if (label.isEmpty() || label.contains(u'.')) return false;
        for (const QChar c : label)
            if (c.isSpace() || c == u':' || c == u'/' || c == u'\\' || c.unicode() < 0x20 ||
                c.unicode() == 0x7F)
                return false;
    }
    return true;
}

std::optional<NetResource> dnssdListed(const DnsSdHost& host, bool ipv6Reaches) {
    QString ipv4, ipv6;
    bool hasIpv4 = false;
    for (const QString& text : host.addresses) {
        const QHostAddress a(text);
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            hasIpv4 = true;
            if (ipv4.isEmpty() && usableHostAddress(a.toIPv4Address())) ipv4 = a.toString();
        } else if (a.protocol() == QAbstractSocket::IPv6Protocol) {
            bool mapped = false;
            a.toIPv4Address(&mapped);
            // A link-local address names the computer only through an interface of this one,
            // which the client's "host:path" cannot say; a site-local one is deprecated.
            if (ipv6.isEmpty() && !mapped && !a.isNull() && !a.isLoopback() && !a.isLinkLocal() &&
                !a.isMulticast() && !a.isSiteLocal() && a.scopeId().isEmpty())
                ipv6 = a.toString();
        }
    }
    const QString name = dnssdUnescape(host.escaped);
    const auto server = [&](const QString& listedAs, const QString& comment) {
        return NetResource{DisplayType::Server, Connectable, QStringLiteral("\\\\") + listedAs,
                           QStringLiteral("dnssd:") + listedAs, comment};
    };
    if (!name.isEmpty() && dnssdReachableName(host.escaped) &&
        text::firstUnencodable(name).isEmpty() && hasIpv4)
        return server(name, QString());
    if (!ipv4.isEmpty()) return server(ipv4, name);
    if (!ipv6.isEmpty() && ipv6Reaches) return server(u'[' + ipv6 + u']', name);
    return std::nullopt;
}

bool hasWideIpv6() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return false;
    bool wide = false;
    for (ifaddrs* i = interfaces; i && !wide; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET6) continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        const QHostAddress a(i->ifa_addr);
        wide = !a.isLoopback() && !a.isLinkLocal() && !a.isMulticast() && !a.isSiteLocal();
    }
    ::freeifaddrs(interfaces);
    return wide;
}

namespace {

void dnssdResolved(AvahiServiceResolver* r, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                   const char*, const char*, const char*, const char* hostName,
                   const AvahiAddress* address, uint16_t, AvahiStringList*, AvahiLookupResultFlags,
                   void* data) {
    auto* scan = static_cast<DnsSdScan*>(data);
    if (event == AVAHI_RESOLVER_FOUND && hostName) {
        // The host the service names (not the service's own name, which is a title): the
        // computer as it announces itself, and the address this service gave for it (a computer
        // announces each service over IPv4 and IPv6 alike: its addresses gather).
        QStringList& addresses = scan->hosts[QString::fromUtf8(hostName)];
        char text[AVAHI_ADDRESS_STR_MAX];
        if (address && avahi_address_snprint(text, sizeof text, address)) {
            const QString a = QString::fromLatin1(text);
            if (!addresses.contains(a)) addresses << a;
        }
    }
    --scan->resolving;
    avahi_service_resolver_free(r);
}

void dnssdBrowsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                  AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                  AvahiLookupResultFlags, void* data) {
    auto* scan = static_cast<DnsSdScan*>(data);
    switch (event) {
        case AVAHI_BROWSER_NEW:
            // The host's name is wanted, and its address for a name that cannot be passed on.
            if (avahi_service_resolver_new(
                    scan->client, interface, protocol, name, type, domain, AVAHI_PROTO_UNSPEC,
                    AvahiLookupFlags(AVAHI_LOOKUP_NO_TXT), dnssdResolved, scan))
                ++scan->resolving;
            break;
        case AVAHI_BROWSER_ALL_FOR_NOW:
        case AVAHI_BROWSER_FAILURE:
            ++scan->browsersDone;
            break;
        case AVAHI_BROWSER_REMOVE:
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
            break;
    }
}

void dnssdClientState(AvahiClient*, AvahiClientState state, void* data) {
    if (state == AVAHI_CLIENT_FAILURE) static_cast<DnsSdScan*>(data)->failed = true;
}

struct DnsSdPoll {
    AvahiSimplePoll* poll = avahi_simple_poll_new();
    AvahiClient* client = nullptr;
    ~DnsSdPoll() {
        // Freeing the client frees its browsers and resolvers.
        if (client) avahi_client_free(client);
        if (poll) avahi_simple_poll_free(poll);
    }
};

}  // namespace

std::optional<QList<NetResource>> dnssdComputers(ScanClock::time_point deadline) {
    using namespace std::chrono;
    DnsSdPoll p;
    if (!p.poll) return std::nullopt;
    DnsSdScan scan;
    int error = 0;
    // Without a daemon on the system bus this fails at once: the source is not there.
    p.client = avahi_client_new(avahi_simple_poll_get(p.poll), AvahiClientFlags(0),
                                dnssdClientState, &scan, &error);
    if (!p.client) return std::nullopt;
    scan.client = p.client;
    const QStringList types = dnssdComputerTypes();
    int browsers = 0;
    for (const QString& t : types) {
        const QByteArray type = t.toUtf8();
        if (avahi_service_browser_new(p.client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                      type.constData(), nullptr, AvahiLookupFlags(0), dnssdBrowsed,
                                      &scan))
            ++browsers;
    }
    if (browsers == 0) return std::nullopt;
    // Until every browser has said all it knows for now and every service was resolved, or the
    // scan's time is up; a resolver that gets no answer ends by itself after a few seconds.
    while (!scan.failed && (scan.browsersDone < browsers || scan.resolving > 0)) {
        const auto left = duration_cast<milliseconds>(deadline - ScanClock::now());
        if (left.count() <= 0) break;
        if (avahi_simple_poll_iterate(p.poll,
                                      int(std::min<milliseconds::rep>(left.count(), 200))) != 0)
            break;
    }
    if (scan.failed && scan.hosts.isEmpty()) return std::nullopt;
    const bool ipv6Reaches = hasWideIpv6();
    // QMap: in order of what each is listed by; a computer under two names (a renamed one still
    // in the daemon's cache) that both come to one address is listed once.
    QMap<QString, NetResource> listed;
    for (auto h = scan.hosts.cbegin(); h != scan.hosts.cend(); ++h)
        if (std::optional<NetResource> r = dnssdListed({h.key(), h.value()}, ipv6Reaches))
            listed.insert(r->remoteName, *r);
    return listed.values();
}

}  // namespace net
