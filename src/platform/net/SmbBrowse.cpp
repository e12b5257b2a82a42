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

// libsmbclient keeps its configuration, its character tables and its name cache for the whole
// process: one listing at a time.
std::mutex smbBrowseMutex;

// The search's own Samba folders and configuration, made once and removed when the program ends.
// Samba would otherwise keep its name cache (gencache.tdb) and its locks in the user's cache
// folder or in its own run folder; a search writes nothing outside a temp folder of its own.
// The NetBIOS names of a Korean Windows network are in the Korean code page (CP949), which
// Samba reads as CP850 unless told.
QString smbBrowseConfig() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quorvan-smb-XXXXXX"));
    static const QString conf = [] {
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
    }();
    return conf;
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

    const std::lock_guard<std::mutex> lock(smbBrowseMutex);
    // Another listing may have held the library past this one's time.
    const auto leftNow = duration_cast<milliseconds>(deadline - ScanClock::now());
    if (leftNow.count() <= 0) return std::nullopt;
    const QString conf = smbBrowseConfig();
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

}  // namespace net
