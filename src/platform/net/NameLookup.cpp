#include "platform/net/NameLookup.h"

#include <arpa/inet.h>
#include <errno.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/text/CodePage.h"

namespace net {

namespace {

std::mutex hostResolverMutex;
std::function<QStringList(const QString&)> hostResolverInstalled;

QStringList hostResolve(const QString& host) {
    std::function<QStringList(const QString&)> r;
    {
        const std::lock_guard<std::mutex> lock(hostResolverMutex);
        r = hostResolverInstalled;
    }
    QStringList found = r ? r(host) : systemAddresses(host);
    found.removeAll(QString());
    found.removeDuplicates();
    return found;
}

enum class Reach { Taken, Refused, NoAnswer };

// Whether a connection to port at address (as HostLookup::address() gives it) is taken, refused,
// or not answered by until. A name (where no address could stand) is left to the client.
Reach tryConnection(const QString& address, int port, LookupClock::time_point until) {
    using namespace std::chrono;
    QString bare = address;
    if (bare.startsWith(u'[') && bare.endsWith(u']')) bare = bare.mid(1).chopped(1);
    const QByteArray text = bare.toLatin1();
    sockaddr_storage to{};
    socklen_t length = 0;
    auto* in = reinterpret_cast<sockaddr_in*>(&to);
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&to);
    if (::inet_pton(AF_INET, text.constData(), &in->sin_addr) == 1) {
        in->sin_family = AF_INET;
        in->sin_port = htons(quint16(port));
        length = sizeof *in;
    } else if (::inet_pton(AF_INET6, text.constData(), &in6->sin6_addr) == 1) {
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(quint16(port));
        length = sizeof *in6;
    } else {
        return Reach::Taken;
    }
    const int fd = ::socket(to.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Reach::Refused;
    Reach reach = Reach::Refused;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), length) == 0) {
        reach = Reach::Taken;
    } else if (errno == EINPROGRESS) {
        reach = Reach::NoAnswer;
        for (;;) {
            const auto left = duration_cast<milliseconds>(until - LookupClock::now()).count();
            if (left <= 0) break;
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, int(std::min<long long>(left, 1000)));
            if (ready < 0 && errno != EINTR) {
                reach = Reach::Refused;
                break;
            }
            if (ready <= 0) continue;
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
            reach = error == 0 ? Reach::Taken : Reach::Refused;
            break;
        }
    }
    ::close(fd);
    return reach;
}

// "host:path", "host/port:path": the host in capture 1, with a host of more than one letter
// ("c:\..." is a drive of this computer); an IPv6 address stands in brackets, which hold colons
// of their own.
const QRegularExpression& serverPrefix() {
    static const QRegularExpression server(
        QStringLiteral("^\\s*(\\[[^\\]]*\\]|[^:/\\\\\\[]{2,})(/[^:]*)?:"));
    return server;
}

}  // namespace

// Shared by the caller and the lookup's thread: the thread may outlive the caller's wait.
struct HostLookup::Shared {
    mutable std::mutex m;
    mutable std::condition_variable cv;
    State state = State::Pending;
    QString address;
    QStringList addresses;

    void set(State s, const QString& a) {
        const std::lock_guard<std::mutex> lock(m);
        state = s;
        address = a;
        cv.notify_all();
    }
};

HostLookup::HostLookup(const QString& host) : HostLookup(host, 0, LookupClock::time_point()) {}

HostLookup::HostLookup(const QString& host, int port, LookupClock::time_point deadline)
    : shared_(std::make_shared<Shared>()) {
    std::thread([shared = shared_, host, port, deadline] {
        QStringList found;
        try {
            found = hostResolve(host);
        } catch (...) {
            // A lookup that throws found nothing.
        }
        {
            const std::lock_guard<std::mutex> lock(shared->m);
            shared->addresses = found;
        }
        if (found.isEmpty()) {
            shared->set(State::NotFound, {});
            return;
        }
        if (port <= 0) {
            shared->set(State::Found, found.first());
            return;
        }
        shared->set(State::Trying, {});
        // Each in turn, with an equal share of the time left: one that never answers (an
        // adapter that is off the network) leaves time for those after it.
        bool unanswered = false;
        for (qsizetype i = 0; i < found.size(); ++i) {
            const LookupClock::time_point now = LookupClock::now();
            if (now >= deadline) {
                unanswered = true;
                break;
            }
            const Reach r =
                tryConnection(found[i], port, now + (deadline - now) / (found.size() - i));
            if (r == Reach::Taken) {
                shared->set(State::Found, found[i]);
                return;
            }
            if (r == Reach::NoAnswer) unanswered = true;
        }
        // Every one refused: the client is handed the first and tells its own refusal. One that
        // did not answer in time leaves the lookup Trying: whoever waits tells that.
        if (!unanswered) shared->set(State::Found, found.first());
    }).detach();
}

HostLookup::State HostLookup::state() const {
    const std::lock_guard<std::mutex> lock(shared_->m);
    return shared_->state;
}

QString HostLookup::address() const {
    const std::lock_guard<std::mutex> lock(shared_->m);
    return shared_->address;
}

QStringList HostLookup::addresses() const {
    const std::lock_guard<std::mutex> lock(shared_->m);
    return shared_->addresses;
}

HostLookup::State HostLookup::waitUntil(LookupClock::time_point deadline) const {
    std::unique_lock<std::mutex> lock(shared_->m);
    shared_->cv.wait_until(lock, deadline, [&] {
        return shared_->state == State::Found || shared_->state == State::NotFound;
    });
    return shared_->state;
}

QStringList systemAddresses(const QString& host) {
    const QByteArray name = host.toUtf8();
    if (name.isEmpty()) return {};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(name.constData(), nullptr, &hints, &found);
    if (rc != 0) {
        if (found) ::freeaddrinfo(found);
        return {};
    }
    // The IPv4 addresses first, as a shop's network gives them; an IPv6 one in brackets, the
    // form a database name takes it in. A link-local IPv6 address needs its interface, which a
    // database name cannot carry: the name stands then, and the client finds it again.
    QStringList v4, v6;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        if (a->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
                v4 << QString::fromLatin1(text);
        } else if (a->ai_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
            if (in6->sin6_scope_id == 0 &&
                ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text))
                v6 << u'[' + QString::fromLatin1(text) + u']';
        }
    }
    ::freeaddrinfo(found);
    QStringList out = v4 + v6;
    out.removeDuplicates();
    if (out.isEmpty()) out << host;
    return out;
}

void setHostResolver(std::function<QStringList(const QString&)> resolves) {
    const std::lock_guard<std::mutex> lock(hostResolverMutex);
    hostResolverInstalled = std::move(resolves);
}

QString hostToLookUp(const QString& databaseName) {
    const QRegularExpressionMatch m = serverPrefix().match(databaseName);
    if (!m.hasMatch()) return {};
    QString host = m.captured(1).trimmed();
    if (host.startsWith(u'[')) return {};
    if (QHostAddress().setAddress(host)) return {};
    return host;
}

int serverPort(const QString& databaseName) {
    constexpr int firebird = 3050;
    const QRegularExpressionMatch m = serverPrefix().match(databaseName);
    if (!m.hasMatch() || m.capturedLength(2) < 2) return firebird;
    const QString given = m.captured(2).mid(1).trimmed();
    bool number = false;
    const int port = given.toInt(&number);
    if (number) return port > 0 && port < 65536 ? port : firebird;
    const servent* service = ::getservbyname(given.toLatin1().constData(), "tcp");
    return service ? int(ntohs(quint16(service->s_port))) : firebird;
}

QString withHostAddress(const QString& databaseName, const QString& address) {
    if (address.isEmpty() || hostToLookUp(databaseName).isEmpty()) return databaseName;
    const QRegularExpressionMatch m = serverPrefix().match(databaseName);
    return address + databaseName.mid(m.capturedEnd(1));
}

QSet<QString> namesResolving(const QStringList& names, LookupClock::time_point deadline) {
    std::vector<std::pair<QString, HostLookup>> lookups;
    lookups.reserve(size_t(names.size()));
    for (const QString& n : names) lookups.emplace_back(n, HostLookup(n));
    QSet<QString> out;
    for (const auto& [name, lookup] : lookups)
        if (lookup.waitUntil(deadline) == HostLookup::State::Found) out.insert(name);
    return out;
}

namespace {

// A NetBIOS name as it stands in a packet: the 16 bytes (the name, uppercased, padded with blanks
// to 15, and the suffix) split into half-bytes, each written as a letter from 'A'.
QByteArray netbiosEncodedName(const QString& name, char suffix) {
    QString upper = name;
    // Only the Latin letters have a case here; a Hangul syllable's second byte in the code page
    // may look like a lowercase letter and must stay as it is, so the text is uppercased before
    // it is encoded.
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
    if (!text::firstUnencodable(upper).isEmpty()) return {};
    QByteArray raw = text::toAnsi(upper);
    if (raw.isEmpty() || raw.size() > 15) return {};
    raw = raw.leftJustified(15, ' ');
    raw += suffix;
    QByteArray out;
    out.reserve(32);
    for (const char b : raw) {
        const auto u = static_cast<unsigned char>(b);
        out += char('A' + (u >> 4));
        out += char('A' + (u & 0x0F));
    }
    return out;
}

quint16 netbiosWord(const QByteArray& p, qsizetype at) {
    return quint16((quint8(p[at]) << 8) | quint8(p[at + 1]));
}

// Where the name that starts at `at` ends (its labels, or a pointer to them elsewhere); the
// first label, when it is one, in label. -1 where the packet ends first.
qsizetype netbiosSkipName(const QByteArray& p, qsizetype at, QByteArray* label) {
    bool first = true;
    while (at < p.size()) {
        const auto len = quint8(p[at]);
        if ((len & 0xC0) == 0xC0) return at + 2 <= p.size() ? at + 2 : -1;
        if (len == 0) return at + 1;
        if (at + 1 + len > p.size()) return -1;
        if (first && label) *label = p.mid(at + 1, len);
        first = false;
        at += 1 + len;
    }
    return -1;
}

}  // namespace

QByteArray netbiosNameQuery(quint16 id, const QString& name) {
    const QByteArray encoded = netbiosEncodedName(name, 0x20);
    if (encoded.isEmpty()) return {};
    QByteArray p;
    p += char(id >> 8);
    p += char(id & 0xFF);
    // A standard query, recursion desired, broadcast.
    p += char(0x01);
    p += char(0x10);
    p += QByteArray("\x00\x01\x00\x00\x00\x00\x00\x00", 8);
    p += char(32);
    p += encoded;
    p += char(0);
    // Of the name's addresses (NB), in the Internet class.
    p += QByteArray("\x00\x20\x00\x01", 4);
    return p;
}

bool usableHostAddress(quint32 a, const QList<Ipv4Network>& networks) {
    if (a == 0) return false;
    if ((a >> 24) == 127) return false;
    // 224/4 is multicast, 240/4 reserved, with the limited broadcast at its top.
    if ((a >> 28) >= 0xE) return false;
    for (const Ipv4Network& n : networks)
        if (n.mask != 0xFFFFFFFFu && n.mask != 0 && a == ((n.address & n.mask) | ~n.mask))
            return false;
    return true;
}

namespace {
QString dottedAddress(quint32 a) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(a >> 24)
        .arg((a >> 16) & 0xFF)
        .arg((a >> 8) & 0xFF)
        .arg(a & 0xFF);
}
}  // namespace

std::optional<NameAnswer> netbiosAnswer(const QByteArray& reply, quint16 id, const QString& name,
                                        const AnswerOrigin& origin) {
    if (reply.size() < 12 || netbiosWord(reply, 0) != id) return std::nullopt;
    const quint16 flags = netbiosWord(reply, 2);
    // A response to a query, positive.
    if (!(flags & 0x8000) || ((flags >> 11) & 0xF) != 0 || (flags & 0xF) != 0) return std::nullopt;
    const quint16 questions = netbiosWord(reply, 4);
    if (netbiosWord(reply, 6) == 0) return std::nullopt;
    qsizetype at = 12;
    for (int q = 0; q < questions; ++q) {
        at = netbiosSkipName(reply, at, nullptr);
        if (at < 0 || at + 4 > reply.size()) return std::nullopt;
        at += 4;
    }
    QByteArray label;
    at = netbiosSkipName(reply, at, &label);
    if (at < 0 || at + 10 > reply.size()) return std::nullopt;
    // The answer names the name asked for, when it names it in full.
    if (!label.isEmpty() && label.toUpper() != netbiosEncodedName(name, 0x20)) return std::nullopt;
    const quint16 type = netbiosWord(reply, at);
    const quint16 length = netbiosWord(reply, at + 8);
    at += 10;
    if (type != 0x0020 || at + length > reply.size()) return std::nullopt;
    // Each entry: two bytes of flags, then the address.
    QList<quint32> usable;
    for (qsizetype e = at; e + 6 <= at + length; e += 6) {
        const auto* b = reinterpret_cast<const unsigned char*>(reply.constData() + e + 2);
        const quint32 a =
            (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
        if (usableHostAddress(a, origin.networks)) usable << a;
    }
    if (origin.source != 0) {
        for (const Ipv4Network& n : origin.networks) {
            if (n.mask == 0 || (origin.source & n.mask) != (n.address & n.mask)) continue;
            for (const quint32 a : usable)
                if ((a & n.mask) == (n.address & n.mask)) return NameAnswer{dottedAddress(a)};
        }
        // The sender is the computer only where the answer names no other address: a proxy
        // answers for a computer of another network from an address of its own.
        if (!usable.isEmpty()) return NameAnswer{dottedAddress(usable.first()), false};
        if (usableHostAddress(origin.source, origin.networks))
            return NameAnswer{dottedAddress(origin.source)};
    }
    if (usable.isEmpty()) return std::nullopt;
    return NameAnswer{dottedAddress(usable.first())};
}

QMap<QString, NameAnswer> netbiosAddresses(const QStringList& names,
                                           LookupClock::time_point deadline) {
    using namespace std::chrono;
    QMap<QString, NameAnswer> out;
    if (names.isEmpty()) return out;
    // A computer on the network answers within milliseconds: a few rounds over a second or two
    // catch a broadcast or an answer that was lost.
    const LookupClock::time_point end = std::min(deadline, LookupClock::now() + seconds(2));
    std::vector<sockaddr_in> targets;
    AnswerOrigin origin;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return out;
    for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_BROADCAST) ||
            (i->ifa_flags & IFF_LOOPBACK) || !i->ifa_broadaddr)
            continue;
        if (i->ifa_netmask)
            origin.networks << Ipv4Network{
                ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr),
                ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr)};
        sockaddr_in to = *reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
        to.sin_port = htons(137);
        targets.push_back(to);
    }
    ::freeifaddrs(interfaces);
    if (targets.empty()) return out;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return out;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // The queries, each with an id of its own.
    const auto base = quint16(QRandomGenerator::global()->bounded(1, 0x8000));
    std::vector<std::pair<QString, QByteArray>> queries;
    for (const QString& n : names) {
        const QByteArray q = netbiosNameQuery(quint16(base + queries.size()), n);
        if (!q.isEmpty()) queries.emplace_back(n, q);
    }
    const auto send = [&] {
        for (const auto& [n, q] : queries) {
            if (out.contains(n)) continue;
            for (const sockaddr_in& to : targets)
                ::sendto(fd, q.constData(), size_t(q.size()), 0,
                         reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
    };
    LookupClock::time_point nextRound = LookupClock::now();
    while (qsizetype(out.size()) < qsizetype(queries.size())) {
        const LookupClock::time_point now = LookupClock::now();
        if (now >= end) break;
        if (now >= nextRound) {
            send();
            nextRound = now + milliseconds(500);
        }
        const auto wait = duration_cast<milliseconds>(std::min(end, nextRound) - now);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(std::max<milliseconds::rep>(wait.count(), 1))) <= 0) continue;
        char buffer[1500];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, 0,
                                       reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got <= 0) continue;
        origin.source = from.sin_family == AF_INET ? ntohl(from.sin_addr.s_addr) : 0;
        const QByteArray reply(buffer, got);
        if (reply.size() < 12) continue;
        const quint16 id = netbiosWord(reply, 0);
        const qsizetype index = qsizetype(quint16(id - base));
        if (index >= qsizetype(queries.size())) continue;
        const QString& n = queries[size_t(index)].first;
        if (out.contains(n)) continue;
        if (const std::optional<NameAnswer> a = netbiosAnswer(reply, id, n, origin))
            out.insert(n, *a);
    }
    ::close(fd);
    return out;
}

}  // namespace net
