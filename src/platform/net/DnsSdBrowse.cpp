#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/domain.h>
#include <avahi-common/error.h>
#include <avahi-common/simple-watch.h>

#include <QByteArray>
#include <QMap>
#include <algorithm>

#include "platform/net/NetSources.h"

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
    // Each host once, by the name it is listed by: its own, or its address (see dnssdResolved).
    QMap<QString, QString> hosts;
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

namespace {

void dnssdResolved(AvahiServiceResolver* r, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                   const char*, const char*, const char*, const char* hostName,
                   const AvahiAddress* address, uint16_t, AvahiStringList*, AvahiLookupResultFlags,
                   void* data) {
    auto* scan = static_cast<DnsSdScan*>(data);
    if (event == AVAHI_RESOLVER_FOUND && hostName) {
        // The host the service names (not the service's own name, which is a title): the
        // computer as it announces itself. A host name the sign-in could not pass on is named
        // by its address, which reaches it.
        const QString escaped = QString::fromUtf8(hostName);
        const QString host = dnssdUnescape(escaped);
        if (dnssdReachableName(escaped)) {
            scan->hosts.insert(host, host);
        } else if (address) {
            char text[AVAHI_ADDRESS_STR_MAX];
            if (avahi_address_snprint(text, sizeof text, address))
                scan->hosts.insert(QString::fromLatin1(text), QString::fromLatin1(text));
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
    // QMap: in order of name.
    QList<NetResource> out;
    for (const QString& h : scan.hosts.keys())
        out << NetResource{DisplayType::Server, Connectable, QStringLiteral("\\\\") + h,
                           QStringLiteral("dnssd:") + h};
    return out;
}

}  // namespace net
