#include <libsmbclient.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <mutex>

#include "platform/net/NetSources.h"

namespace net {

namespace {

// The browse list is read as a guest: a scan asks nobody for a password.
void smbBrowseGuest(SMBCCTX*, const char*, const char*, char* workgroup, int workgroupLen,
                    char* user, int userLen, char* password, int passwordLen) {
    if (userLen > 0) user[0] = '\0';
    if (passwordLen > 0) password[0] = '\0';
    (void)workgroup;
    (void)workgroupLen;
}

// What every listing shares: the lock that lets one listing at a time into libsmbclient (which
// keeps its configuration, its character tables and its name cache for the whole process), and
// the search's own Samba folders and configuration. Samba would otherwise keep its name cache
// (gencache.tdb) and its locks in the user's cache folder or in its own run folder; a search
// writes nothing outside a temp folder of its own. The NetBIOS names of a Korean Windows network
// are in the Korean code page (CP949), which Samba reads as CP850 unless told.
//
// Made once and never destroyed: a listing left busy past the scan's bound may still be inside
// the library while the program ends, holding the lock and reading the configuration and its
// folders. The folders go when the program ends unless a listing is inside then.
struct SmbBrowseShared {
    std::mutex lock;
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/quorvan-smb-XXXXXX")};
    QString conf;
};

QString smbBrowseWriteConfig(const QTemporaryDir& dir) {
    if (!dir.isValid()) return QString();
    const QString d = dir.path();
    for (const char* sub : {"cache", "lock", "state", "private", "pid", "ncalrpc"})
        if (!QDir(d).mkpath(QString::fromLatin1(sub))) return QString();
    const QString path = d + QStringLiteral("/smb.conf");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    const QByteArray text = QStringLiteral(
                                "[global]\n"
                                "dos charset = CP949\n"
                                "unix charset = UTF-8\n"
                                "cache directory = %1/cache\n"
                                "lock directory = %1/lock\n"
                                "state directory = %1/state\n"
                                "private dir = %1/private\n"
                                "pid directory = %1/pid\n"
                                "ncalrpc dir = %1/ncalrpc\n"
                                "log file = /dev/null\n"
                                "max log size = 0\n")
                                .arg(d)
                                .toUtf8();
    if (f.write(text) != text.size() || !f.flush()) return QString();
    return path;
}

SmbBrowseShared& smbBrowseShared() {
    static SmbBrowseShared* const shared = [] {
        auto* s = new SmbBrowseShared;
        s->dir.setAutoRemove(false);
        s->conf = smbBrowseWriteConfig(s->dir);
        return s;
    }();
    // At the program's end: the folders go unless a listing is inside the library; the lock is
    // kept, so that none enters after.
    struct SmbBrowseCleanup {
        ~SmbBrowseCleanup() {
            if (shared->lock.try_lock()) shared->dir.remove();
        }
    };
    static SmbBrowseCleanup cleanup;
    (void)cleanup;
    return *shared;
}

// A computer's NetBIOS name, as its remote name (\\NAME) holds it.
QString smbComputerName(const QString& remoteName) {
    QString n = remoteName;
    while (n.startsWith(u'\\')) n.remove(0, 1);
    return n;
}

struct SmbBrowseContext {
    SMBCCTX* ctx = nullptr;
    ~SmbBrowseContext() {
        if (ctx) smbc_free_context(ctx, 1);
    }
};

}  // namespace

std::optional<QList<NetResource>> smbList(const QString& location, ScanClock::time_point deadline) {
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline - ScanClock::now());
    if (left.count() <= 0) return std::nullopt;

    SmbBrowseShared& shared = smbBrowseShared();
    const std::lock_guard<std::mutex> lock(shared.lock);
    // Another listing may have held the library past this one's time.
    const auto leftNow = duration_cast<milliseconds>(deadline - ScanClock::now());
    if (leftNow.count() <= 0) return std::nullopt;
    const QString& conf = shared.conf;
    // Without folders of its own the listing would write into Samba's: it is not made.
    if (conf.isEmpty()) return std::nullopt;

    SmbBrowseContext c;
    c.ctx = smbc_new_context();
    if (!c.ctx) return std::nullopt;
    smbc_setDebug(c.ctx, 0);
    if (smbc_setConfiguration(c.ctx, QFile::encodeName(conf).constData()) != 0) return std::nullopt;
    // One listing may wait on a few things in turn (the master's name, a connection on port
    // 445, then on 139): each wait is held to a third of what is left of the scan, so that even
    // a network that answers nothing ends the listing within it.
    smbc_setTimeout(c.ctx, int(std::clamp<milliseconds::rep>(leftNow.count() / 3, 1, 20000)));
    smbc_setFunctionAuthDataWithContext(c.ctx, smbBrowseGuest);
    smbc_setOptionUseKerberos(c.ctx, false);
    smbc_setOptionFallbackAfterKerberos(c.ctx, false);
    smbc_setOptionNoAutoAnonymousLogin(c.ctx, false);
    // The browse list (the workgroups, the computers in one) is served over SMB1 only: a
    // connection that settled on a later dialect lists nothing.
    smbc_setOptionProtocols(c.ctx, "NT1", "NT1");
    if (!smbc_init_context(c.ctx)) {
        smbc_free_context(c.ctx, 0);
        c.ctx = nullptr;
        return std::nullopt;
    }

    const QByteArray url = location.toUtf8();
    SMBCFILE* dir = smbc_getFunctionOpendir(c.ctx)(c.ctx, url.constData());
    if (!dir) return std::nullopt;
    QList<NetResource> out;
    const bool top = location == QLatin1String("smb://");
    while (ScanClock::now() < deadline) {
        const smbc_dirent* e = smbc_getFunctionReaddir(c.ctx)(c.ctx, dir);
        if (!e) break;
        // name is declared as a one-character array: as an array Qt would read that one only.
        const QString name = QString::fromUtf8(static_cast<const char*>(e->name));
        if (name.isEmpty()) continue;
        if (top && e->smbc_type == SMBC_WORKGROUP)
            out << NetResource{DisplayType::Domain, Container, name,
                               QStringLiteral("smb://") + name + u'/'};
        else if (!top && e->smbc_type == SMBC_SERVER)
            // A computer is where the search ends: its shares hold no other computer.
            out << NetResource{DisplayType::Server, Connectable, QStringLiteral("\\\\") + name,
                               QStringLiteral("smb://") + name + u'/'};
    }
    smbc_getFunctionClosedir(c.ctx)(c.ctx, dir);
    return out;
}

void smbTree(ScanClock::time_point deadline, const Publish& publish, const SmbWays& ways) {
    using namespace std::chrono;
    const std::optional<QList<NetResource>> top = ways.list(QStringLiteral("smb://"), deadline);
    if (!top) return;
    publish(QStringLiteral("smb://"), *top);
    for (const NetResource& group : *top) {
        if (!(group.usage & Container)) continue;
        std::optional<QList<NetResource>> computers = ways.list(group.location, deadline);
        if (!computers) continue;
        // The database client reaches a computer by a name of the host lookup: one whose NetBIOS
        // name it does not find (this system asks no NetBIOS name service) is listed by the
        // address that name's query gives, which reaches it. A name a slow resolver holds for
        // seconds counts as one it does not find.
        QStringList names;
        for (const NetResource& r : *computers)
            if (r.displayType == DisplayType::Server) names << smbComputerName(r.remoteName);
        const QSet<QString> resolving =
            ways.resolving(names, std::min(deadline, ScanClock::now() + seconds(5)));
        QStringList unresolved;
        for (const QString& n : names)
            if (!resolving.contains(n)) unresolved << n;
        const QMap<QString, NameAnswer> addresses = unresolved.isEmpty()
                                                        ? QMap<QString, NameAnswer>()
                                                        : ways.nameQuery(unresolved, deadline);
        for (NetResource& r : *computers) {
            if (r.displayType != DisplayType::Server) continue;
            const QString name = smbComputerName(r.remoteName);
            const auto a = addresses.constFind(name);
            if (a == addresses.constEnd()) continue;
            if (a->reaches) {
                r.remoteName = QStringLiteral("\\\\") + a->address;
                r.comment = name;
            } else {
                // An address of another network: the name is all this computer has of it.
                r.comment = a->address;
            }
        }
        publish(group.location, *computers);
    }
}

}  // namespace net
