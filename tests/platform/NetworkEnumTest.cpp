// The machine's network enumeration against a real source: a private Avahi daemon, on a private
// system bus and in a network of its own, announcing made-up computers (and a printer, which is
// no computer). A source that is not there fails its open; a scan past its bound opens nothing.

#include <arpa/inet.h>
#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/address.h>
#include <avahi-common/simple-watch.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/net/NameLookup.h"
#include "platform/net/NetSources.h"
#include "platform/net/NetworkEnum.h"

namespace {

const QString kSambaRoot = QStringLiteral(QUORVAN_SOURCE_DIR "/.cache/samba/root");
const QString kAvahiDaemon =
    QStringLiteral(QUORVAN_SOURCE_DIR "/.cache/avahi/root/usr/sbin/avahi-daemon");

bool writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Stops daemons started for a test: asked first, then made to.
void stopDaemons(std::initializer_list<QProcess*> daemons) {
    for (QProcess* p : daemons) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        if (!p->waitForFinished(30000)) p->kill();
        p->waitForFinished(30000);
    }
}

// Sets an environment variable for a scope.
// (libdbus reads the system bus's address once per process: each test that starts a bus of its
// own runs in a process of its own, as ctest runs them.)
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A client of the private daemon that announces computers for as long as it lives.
class Announcer {
  public:
    struct Service {
        const char* host;
        const char* address;
        const char* name;
        const char* type;
    };

    ~Announcer() {
        if (client_) avahi_client_free(client_);
        if (poll_) avahi_simple_poll_free(poll_);
    }

    // Connects, waiting (bounded) for the daemon to come onto the bus.
    bool connect(QString* why) {
        for (QDeadlineTimer patience(60000); !patience.hasExpired(); QThread::msleep(20)) {
            int error = 0;
            client_ = avahi_client_new(avahi_simple_poll_get(poll_), AvahiClientFlags(0), nullptr,
                                       nullptr, &error);
            if (client_ && avahi_client_get_state(client_) == AVAHI_CLIENT_S_RUNNING) return true;
            if (client_) {
                avahi_client_free(client_);
                client_ = nullptr;
            }
        }
        *why = QStringLiteral("the private Avahi daemon did not come up");
        return false;
    }

    // Publishes the services with their hosts' addresses and waits until they are announced.
    bool announce(const QList<Service>& services, QString* why) {
        group_ = avahi_entry_group_new(client_, &Announcer::groupState, this);
        if (!group_) return false;
        QStringList hosts;
        for (const Service& s : services) {
            if (!hosts.contains(QString::fromLatin1(s.host))) {
                hosts << QString::fromLatin1(s.host);
                AvahiAddress a;
                avahi_address_parse(s.address, AVAHI_PROTO_INET, &a);
                if (avahi_entry_group_add_address(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                  AvahiPublishFlags(0), s.host, &a) < 0) {
                    *why = QStringLiteral("the address of %1 was refused").arg(s.host);
                    return false;
                }
            }
            if (avahi_entry_group_add_service(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                              AvahiPublishFlags(0), s.name, s.type, nullptr, s.host,
                                              9, nullptr) < 0) {
                *why = QStringLiteral("the service %1 was refused").arg(s.name);
                return false;
            }
        }
        if (avahi_entry_group_commit(group_) < 0) return false;
        for (QDeadlineTimer patience(60000); !patience.hasExpired();) {
            avahi_simple_poll_iterate(poll_, 100);
            if (state_ == AVAHI_ENTRY_GROUP_ESTABLISHED) return true;
            if (state_ == AVAHI_ENTRY_GROUP_COLLISION || state_ == AVAHI_ENTRY_GROUP_FAILURE) break;
        }
        *why = QStringLiteral("the announcement was not established");
        return false;
    }

  private:
    static void groupState(AvahiEntryGroup*, AvahiEntryGroupState state, void* self) {
        static_cast<Announcer*>(self)->state_ = state;
    }
    AvahiSimplePoll* poll_ = avahi_simple_poll_new();
    AvahiClient* client_ = nullptr;
    AvahiEntryGroup* group_ = nullptr;
    AvahiEntryGroupState state_ = AVAHI_ENTRY_GROUP_UNCOMMITED;
};

// A system bus and an Avahi daemon of the test's own. The daemon runs in a network and a mount
// namespace of its own: it announces nothing on this machine's network, and its runtime folder
// and its user are private to it.
class PrivateAvahi {
  public:
    PrivateAvahi() = default;
    // A daemon whose services folder (/etc/avahi/services, for it alone) is services.
    explicit PrivateAvahi(QString services) : services_(std::move(services)) {}

    bool start(QString* why) {
        if (!dir_.isValid()) return false;
        const QString d = dir_.path();
        bus_ = d + QStringLiteral("/bus");
        writeText(d + QStringLiteral("/bus.conf"),
                  QStringLiteral(
                      "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                      "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                      "<busconfig><type>system</type><listen>unix:path=%1</listen>"
                      "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                      "<allow own=\"*\"/><allow send_destination=\"*\"/>"
                      "<allow receive_sender=\"*\"/></policy></busconfig>\n")
                      .arg(bus_)
                      .toUtf8());
        writeText(d + QStringLiteral("/avahi-daemon.conf"),
                  "[server]\nhost-name=quorvan-test-daemon\nuse-ipv4=yes\nuse-ipv6=no\n"
                  "enable-dbus=yes\nratelimit-burst=1000\n[wide-area]\nenable-wide-area=no\n"
                  "[publish]\npublish-hinfo=no\npublish-workstation=no\n");
        // The daemon looks up its user even when it keeps root's rights.
        QFile passwd(QStringLiteral("/etc/passwd")), group(QStringLiteral("/etc/group"));
        if (!passwd.open(QIODevice::ReadOnly) || !group.open(QIODevice::ReadOnly)) return false;
        writeText(d + QStringLiteral("/passwd"),
                  passwd.readAll() + "avahi:x:0:0:avahi:/nonexistent:/usr/sbin/nologin\n");
        writeText(d + QStringLiteral("/group"), group.readAll() + "avahi:x:0:\n");

        bus_daemon_.start(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--nofork"),
                           QStringLiteral("--config-file=") + d + QStringLiteral("/bus.conf")});
        if (!bus_daemon_.waitForStarted()) {
            *why = QStringLiteral("dbus-daemon did not start");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address());
        avahi_.setProcessEnvironment(env);
        avahi_.setProcessChannelMode(QProcess::MergedChannels);
        // Its services folder: /etc seen through an overlay whose changes stay in a tmpfs of
        // the daemon's namespace, with the test's folder bound onto /etc/avahi/services.
        const QString services =
            services_.isEmpty() ? QString()
                                : QStringLiteral(
                                      "mkdir '%1/ov'; mount -t tmpfs none '%1/ov'; "
                                      "mkdir '%1/ov/u' '%1/ov/w'; mount -t overlay overlay -o "
                                      "lowerdir=/etc,upperdir='%1/ov/u',workdir='%1/ov/w' /etc; "
                                      "mkdir -p /etc/avahi/services; "
                                      "mount --bind '%2' /etc/avahi/services; ")
                                      .arg(d, services_);
        const QString script = QStringLiteral(
                                   "set -e; mount -t tmpfs none /run; %3"
                                   "mount --bind '%1/passwd' /etc/passwd; "
                                   "mount --bind '%1/group' /etc/group; ip link set lo up; "
                                   "exec '%2' -f '%1/avahi-daemon.conf' --no-drop-root "
                                   "--no-chroot --no-rlimits --no-proc-title")
                                   .arg(d, kAvahiDaemon, services);
        avahi_.start(
            QStringLiteral("unshare"),
            {QStringLiteral("--mount"), QStringLiteral("--net"), QStringLiteral("--propagation"),
             QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"), script});
        if (!avahi_.waitForStarted()) {
            *why = QStringLiteral("unshare did not start");
            return false;
        }
        return true;
    }
    QString output() { return QString::fromLocal8Bit(avahi_.readAll()); }
    QByteArray address() const { return "unix:path=" + QFile::encodeName(bus_); }
    // The daemon itself (unshare and sh exec it).
    pid_t daemonPid() const { return pid_t(avahi_.processId()); }

    ~PrivateAvahi() { stopDaemons({&avahi_, &bus_daemon_}); }

  private:
    QString services_;
    QTemporaryDir dir_;
    QString bus_;
    QProcess bus_daemon_;
    QProcess avahi_;
};

// What the enumeration lists under its root, and under each container there.
struct Listing {
    QList<net::NetResource> top;
    QList<QList<net::NetResource>> under;  // one per entry of top
    QList<bool> opened;
};

QList<net::NetResource> readAll(net::NetworkEnum& e, net::EnumHandle h) {
    QList<net::NetResource> all, batch;
    while (e.enumResource(h, &batch) == net::EnumResult::Success) all << batch;
    e.closeEnum(h);
    return all;
}

Listing list(net::NetworkEnum& e) {
    Listing out;
    const net::EnumHandle root = e.openEnum(nullptr);
    if (!root) return out;
    out.top = readAll(e, root);
    for (const net::NetResource& r : out.top) {
        const net::EnumHandle h = e.openEnum(&r);
        out.opened << (h != 0);
        out.under << (h ? readAll(e, h) : QList<net::NetResource>());
    }
    return out;
}

TEST(MachineNetwork, FindsTheComputersADaemonAnnouncesAndNoOtherDevice) {
    if (geteuid() != 0) GTEST_SKIP() << "the private Avahi daemon needs root for its namespaces";
    ASSERT_TRUE(QFile::exists(kAvahiDaemon)) << "scripts/setup unpacks the Avahi daemon";
    PrivateAvahi avahi;
    QString why;
    ASSERT_TRUE(avahi.start(&why)) << why.toStdString();
    const ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", avahi.address());
    Announcer announcer;
    ASSERT_TRUE(announcer.connect(&why)) << why.toStdString() << avahi.output().toStdString();
    ASSERT_TRUE(announcer.announce(
        {{"quorvan-office.local", "192.0.2.10", "사무실 PC", "_workstation._tcp"},
         {"quorvan-office.local", "192.0.2.10", "사무실 PC 공유", "_smb._tcp"},
         {"quorvan-nas.local", "192.0.2.11", "NAS", "_smb._tcp"},
         {"quorvan-printer.local", "192.0.2.12", "Printer", "_ipp._tcp"},
         // Names avahi hands out escaped: a Hangul host, an apostrophe, a blank (which the
         // database client cannot be given: listed by its address).
         {"사무실서버.local", "192.0.2.13", "사무실 서버", "_workstation._tcp"},
         {"o'brien-pc.local", "192.0.2.14", "O'Brien", "_smb._tcp"},
         {"my office.local", "192.0.2.15", "My office", "_ssh._tcp"},
         // The Firebird server QuorvanServerSetup announces.
         {"quorvan-server.local", "192.0.2.16", "Quorvan quorvan-server", "_gds_db._tcp"}},
        &why))
        << why.toStdString() << avahi.output().toStdString();

    const std::unique_ptr<net::NetworkEnum> network =
        net::machineNetwork({QStringLiteral("dnssd")});
    const Listing l = list(*network);
    ASSERT_EQ(l.top.size(), 1);
    EXPECT_EQ(l.top[0].displayType, net::DisplayType::Network);
    EXPECT_TRUE(l.top[0].usage & net::Container);
    ASSERT_TRUE(l.opened[0]);
    QStringList names;
    for (const net::NetResource& r : l.under[0]) {
        EXPECT_EQ(r.displayType, net::DisplayType::Server);
        EXPECT_FALSE(r.usage & net::Container);
        names << r.remoteName;
    }
    // Once each, by the host they announce, in order of name; the printer is left out.
    EXPECT_EQ(
        names,
        (QStringList{
            QStringLiteral("\\\\192.0.2.15"), QStringLiteral("\\\\o'brien-pc.local"),
            QStringLiteral("\\\\quorvan-nas.local"), QStringLiteral("\\\\quorvan-office.local"),
            QStringLiteral("\\\\quorvan-server.local"), QStringLiteral("\\\\사무실서버.local")}))
        << avahi.output().toStdString();
}

TEST(MachineNetwork, FindsTheComputerTheServerSetupAnnounces) {
    if (geteuid() != 0) GTEST_SKIP() << "the private Avahi daemon needs root for its namespaces";
    ASSERT_TRUE(QFile::exists(kAvahiDaemon)) << "scripts/setup unpacks the Avahi daemon";
    // The server setup script's own function that announces the server, run as the script runs
    // it, on the daemon's services folder (the rest of the script sets up a Firebird server).
    QFile script(QStringLiteral(QUORVAN_SOURCE_DIR "/src/companions/serversetup/setup-server.sh"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("# --- announce:"));
    const qsizetype to = text.indexOf(QStringLiteral("# --- end announce ---"));
    ASSERT_TRUE(from >= 0 && to > from) << "the script's announce block is gone";
    QTemporaryDir services;
    QProcess sh;
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start(QStringLiteral("sh"),
             {QStringLiteral("-c"),
              text.mid(from, to - from) + QStringLiteral("\nannounce_server \"$1\" \"$2\"\n"),
              QStringLiteral("sh"), services.path(), QStringLiteral("3075")});
    ASSERT_TRUE(sh.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(sh.readAll()).trimmed(), QStringLiteral("STEP announce OK"));
    ASSERT_TRUE(QFile::exists(services.path() + QStringLiteral("/quorvan.service")));

    PrivateAvahi avahi(services.path());
    QString why;
    ASSERT_TRUE(avahi.start(&why)) << why.toStdString();
    const ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", avahi.address());
    {
        Announcer up;
        ASSERT_TRUE(up.connect(&why)) << why.toStdString() << avahi.output().toStdString();
    }
    // This process searches as another computer's sign-in does; the daemon announces the
    // service once its host name is settled, so the search is asked again until then.
    const QString self = QStringLiteral("\\\\quorvan-test-daemon.local");
    QStringList names;
    for (QDeadlineTimer patience(120000); !names.contains(self) && !patience.hasExpired();) {
        names.clear();
        const std::unique_ptr<net::NetworkEnum> network =
            net::machineNetwork({QStringLiteral("dnssd")}, std::chrono::seconds(30));
        const Listing l = list(*network);
        for (const QList<net::NetResource>& under : l.under)
            for (const net::NetResource& r : under) names << r.remoteName;
    }
    EXPECT_EQ(names, QStringList{self}) << avahi.output().toStdString();
}

TEST(MachineNetwork, DnsSdNamesAreListedAsAnnouncedAndOnlyByANameThatReaches) {
    struct Case {
        const char* escaped;
        QString name;
        bool reaches;
    };
    const QList<Case> cases{
        {"\\236\\130\\172\\235\\172\\180\\236\\139\\164\\236\\132\\156\\235\\178\\132.local",
         QStringLiteral("사무실서버.local"), true},
        {"o\\039brien-pc.local", QStringLiteral("o'brien-pc.local"), true},
        {"say\\034hi.local", QStringLiteral("say\"hi.local"), true},
        {"back\\\\slash.local", QStringLiteral("back\\slash.local"), false},
        {"my\\032office.local", QStringLiteral("my office.local"), false},
        {"a\\058b.local", QStringLiteral("a:b.local"), false},
        {"plain-host.local.", QStringLiteral("plain-host.local"), true},
        // A dot inside a label reads like two labels: no name reaches it.
        {"a\\.b.local", QStringLiteral("a.b.local"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(net::dnssdUnescape(QString::fromLatin1(c.escaped)), c.name);
        EXPECT_EQ(net::dnssdReachableName(QString::fromLatin1(c.escaped)), c.reaches);
    }
    EXPECT_TRUE(net::dnssdComputerTypes().contains(QStringLiteral("_gds_db._tcp")));
}

// How a computer of DNS-SD is listed: by the name it announces where the client and the settings
// file can take it and this system's lookup finds it (by IPv4), else by an address that reaches
// it with the name beside it, else not at all.
TEST(MachineNetwork, DnsSdComputersAreListedOnlyWhereTheClientReachesThem) {
    // 经理电脑.local, as avahi hands it out.
    const QString chinese =
        QStringLiteral("\\231\\187\\143\\231\\144\\134\\231\\148\\181\\232\\132\\145.local");
    struct Case {
        const char* what;
        QString escaped;
        QStringList addresses;
        bool ipv6Reaches;
        QString listed;  // empty: not listed
        QString comment;
    };
    const QList<Case> cases{
        {"a name that reaches",
         QStringLiteral("nas.local"),
         {QStringLiteral("192.0.2.11")},
         false,
         QStringLiteral("\\\\nas.local"),
         QString()},
        {"a name outside the Korean code page: by its address",
         chinese,
         {QStringLiteral("fe80::1"), QStringLiteral("192.0.2.12")},
         false,
         QStringLiteral("\\\\192.0.2.12"),
         QStringLiteral("经理电脑.local")},
        {"a name with a blank: by its address",
         QStringLiteral("my\\032office.local"),
         {QStringLiteral("192.0.2.15")},
         false,
         QStringLiteral("\\\\192.0.2.15"),
         QStringLiteral("my office.local")},
        {"only IPv6, the name not found by this system's lookup: by the address in brackets",
         QStringLiteral("v6only.local"),
         {QStringLiteral("fe80::5"), QStringLiteral("2001:db8::5")},
         true,
         QStringLiteral("\\\\[2001:db8::5]"),
         QStringLiteral("v6only.local")},
        {"only IPv6, and this computer has no IPv6 that reaches it",
         QStringLiteral("v6only.local"),
         {QStringLiteral("2001:db8::5")},
         false,
         QString(),
         QString()},
        {"only a link-local IPv6",
         QStringLiteral("v6only.local"),
         {QStringLiteral("fe80::5")},
         true,
         QString(),
         QString()},
        {"a name outside the code page with only loopback and multicast",
         chinese,
         {QStringLiteral("127.0.0.1"), QStringLiteral("224.0.0.251"), QStringLiteral("::1")},
         true,
         QString(),
         QString()},
        {"no address at all", QStringLiteral("nas.local"), {}, true, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<net::NetResource> r =
            net::dnssdListed({c.escaped, c.addresses}, c.ipv6Reaches);
        EXPECT_EQ(r ? r->remoteName : QString(), c.listed);
        EXPECT_EQ(r ? r->comment : QString(), c.comment);
        if (r) EXPECT_EQ(r->displayType, net::DisplayType::Server);
    }
}

TEST(MachineNetwork, ASourceThatIsNotThereFailsItsOpenAndAScanPastItsBoundOpensNothing) {
    QTemporaryDir dir;
    const ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS",
                        "unix:path=" + QFile::encodeName(dir.path()) + "/no-bus");
    struct Case {
        const char* what;
        std::chrono::milliseconds bound;
        QList<bool> opened;  // per source under the root
    };
    for (const Case& c : {Case{"no daemon on the bus: the root lists the source, which fails",
                               std::chrono::seconds(60),
                               {false}},
                          Case{"a bound already spent: the root opens and reads nothing",
                               std::chrono::milliseconds(0),
                               {}}}) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<net::NetworkEnum> network =
            net::machineNetwork({QStringLiteral("dnssd")}, c.bound);
        const Listing l = list(*network);
        EXPECT_EQ(l.opened, c.opened);
        EXPECT_EQ(l.top.size(), c.opened.size());
    }
    // Nor does a container open once the bound is spent.
    const std::unique_ptr<net::NetworkEnum> spent =
        net::machineNetwork({QStringLiteral("dnssd")}, std::chrono::milliseconds(0));
    const net::EnumHandle root = spent->openEnum(nullptr);
    ASSERT_NE(root, 0u);
    spent->closeEnum(root);
    const net::NetResource dnssd{net::DisplayType::Network, net::Container,
                                 QStringLiteral("DNS-SD"), QStringLiteral("dnssd:")};
    EXPECT_EQ(spent->openEnum(&dnssd), 0u);
}

// A Samba of the test's own, its nmbd the browse master of a workgroup of its own, in a network
// and a mount namespace of their own (a network of two linked interfaces, which nmbd needs for
// its broadcasts): nothing is announced on this machine's network.
class PrivateSamba {
  public:
    static constexpr const char* kWorkgroup = "QUORVANWG";
    static constexpr const char* kServer = "QUORVAN-NAS";

    // The computer's NetBIOS name, written in the Korean code page as a Korean Windows computer
    // writes it.
    explicit PrivateSamba(QString server = QString::fromLatin1(kServer))
        : server_(std::move(server)) {}
    const QString& server() const { return server_; }

    bool start(QString* why) {
        if (!dir_.isValid()) return false;
        const QString d = dir_.path();
        for (const char* sub : {"lock", "state", "cache", "private", "pid", "ncalrpc", "log"})
            QDir(d).mkpath(QString::fromLatin1(sub));
        // smbd reads the browse list as the guest it serves.
        for (const QString& p : {d, d + QStringLiteral("/cache")})
            QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::ExeOther);
        writeText(d + QStringLiteral("/smb.conf"),
                  QStringLiteral(
                      "[global]\nworkgroup = %2\nnetbios name = %3\nserver string = NAS\n"
                      "dos charset = CP949\nunix charset = UTF-8\n"
                      "interfaces = q0\nbind interfaces only = yes\nlocal master = yes\n"
                      "preferred master = yes\ndomain master = yes\nos level = 255\n"
                      "server min protocol = NT1\nserver role = standalone server\n"
                      "map to guest = bad user\nrestrict anonymous = 0\ndisable spoolss = yes\n"
                      "load printers = no\nprinting = bsd\nprintcap name = /dev/null\n"
                      "multicast dns register = no\n"
                      "lock directory = %1/lock\nstate directory = %1/state\n"
                      "cache directory = %1/cache\nprivate dir = %1/private\n"
                      "pid directory = %1/pid\nncalrpc dir = %1/ncalrpc\n"
                      "passdb backend = tdbsam:%1/private/passdb.tdb\n")
                      .arg(d, QString::fromLatin1(kWorkgroup), server_)
                      .toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_LIBRARY_PATH"),
                   kSambaRoot + QStringLiteral("/usr/lib/x86_64-linux-gnu/samba"));
        // Each in a process group of its own (no --no-process-group): smbd ends its whole group
        // when it stops.
        const QStringList daemonArgs{QStringLiteral("-F"), QStringLiteral("--debug-stdout"),
                                     QStringLiteral("-d"), QStringLiteral("1"),
                                     QStringLiteral("-l"), d + QStringLiteral("/log"),
                                     QStringLiteral("-s"), d + QStringLiteral("/smb.conf")};
        nmbd_.setProcessEnvironment(env);
        nmbd_.setProcessChannelMode(QProcess::MergedChannels);
        const QString script = QStringLiteral(
            "set -e; mount -t tmpfs none /run; mkdir -p /run/samba; ip link set lo up; "
            "ip link add q0 type veth peer name q1; "
            "ip addr add 192.0.2.1/24 brd 192.0.2.255 dev q0; ip link set q1 up; "
            "ip link set q0 up; exec \"$@\"");
        nmbd_.start(
            QStringLiteral("unshare"),
            QStringList{QStringLiteral("--mount"), QStringLiteral("--net"),
                        QStringLiteral("--propagation"), QStringLiteral("private"),
                        QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                        kSambaRoot + QStringLiteral("/usr/sbin/nmbd")} +
                daemonArgs);
        if (!nmbd_.waitForStarted()) {
            *why = QStringLiteral("unshare did not start");
            return false;
        }
        // smbd, which serves the browse list nmbd gathers, joins nmbd's namespaces once nmbd's
        // network is set up (its interface is up).
        for (QDeadlineTimer patience(60000); !patience.hasExpired(); QThread::msleep(20)) {
            if (nmbd_.state() != QProcess::Running) break;
            QProcess ip;
            ip.start(QStringLiteral("nsenter"),
                     {QStringLiteral("--net=") + ns(QStringLiteral("net")), QStringLiteral("ip"),
                      QStringLiteral("-o"), QStringLiteral("addr"), QStringLiteral("show"),
                      QStringLiteral("dev"), QStringLiteral("q0")});
            ip.waitForFinished(30000);
            if (ip.readAll().contains("192.0.2.1/")) {
                smbd_.setProcessEnvironment(env);
                smbd_.setProcessChannelMode(QProcess::MergedChannels);
                smbd_.start(QStringLiteral("nsenter"),
                            QStringList{QStringLiteral("--net=") + ns(QStringLiteral("net")),
                                        QStringLiteral("--mount=") + ns(QStringLiteral("mnt")),
                                        kSambaRoot + QStringLiteral("/usr/sbin/smbd")} +
                                daemonArgs);
                return smbd_.waitForStarted();
            }
        }
        *why = QStringLiteral("nmbd's network did not come up: ") + output();
        return false;
    }
    // Waits (bounded) until nmbd has won its workgroup's election and answers as its browse
    // master, which its log says, and has written the browse list that smbd serves.
    bool becameMaster(QDeadlineTimer patience) {
        const auto ready = [this] {
            QFile list(dir_.path() + QStringLiteral("/cache/browse.dat"));
            const QByteArray l = list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray();
            return log_.contains("is now a local master browser") && l.contains(kWorkgroup) &&
                   l.contains(server_.toUtf8());
        };
        while (!ready() && !patience.hasExpired() && nmbd_.state() == QProcess::Running) {
            nmbd_.waitForReadyRead(100);
            log_ += nmbd_.readAll();
        }
        return ready();
    }
    QString ns(const QString& kind) const {
        return QStringLiteral("/proc/%1/ns/%2").arg(nmbd_.processId()).arg(kind);
    }
    QString output() {
        log_ += nmbd_.readAll();
        return QString::fromLocal8Bit(log_ + smbd_.readAll()).right(4000);
    }

    ~PrivateSamba() { stopDaemons({&smbd_, &nmbd_}); }

  private:
    QString server_;
    QTemporaryDir dir_;
    QProcess nmbd_;
    QProcess smbd_;
    QByteArray log_;
};

// Every resource of the tree, depth first, as "display type:remote name".
void walk(net::NetworkEnum& e, const net::NetResource* under, QStringList* out) {
    const net::EnumHandle h = e.openEnum(under);
    if (!h) return;
    for (const net::NetResource& r : readAll(e, h)) {
        *out << QStringLiteral("%1:%2").arg(int(r.displayType)).arg(r.remoteName);
        if (r.usage & net::Container) walk(e, &r, out);
    }
}

// What Samba's own folders (and the user's cache folder, where a user's libsmbclient keeps its
// name cache) hold: every file below them with its size and time of change, and which of them
// exist at all.
QStringList sambaFolders() {
    QStringList out;
    QStringList roots{QStringLiteral("/run/samba"),
                      QStringLiteral("/var/run/samba"),
                      QStringLiteral("/var/cache/samba"),
                      QStringLiteral("/var/lib/samba"),
                      QStringLiteral("/var/lock/samba"),
                      QDir::homePath() + QStringLiteral("/.smb"),
                      QDir::homePath() + QStringLiteral("/.cache/samba")};
    if (qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
        roots << qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/samba");
    for (const QString& root : roots) {
        out << root + (QFileInfo::exists(root) ? QStringLiteral(" exists") : QStringLiteral(" -"));
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            out << QStringLiteral("%1 %2 %3")
                       .arg(f.filePath())
                       .arg(f.size())
                       .arg(f.lastModified().toMSecsSinceEpoch());
        }
    }
    return out;
}

// A latch a source's thread waits at until the test opens it, and says when it got there.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool reached = false;
    bool open = false;
    void arriveAndWait() {
        std::unique_lock<std::mutex> lock(m);
        reached = true;
        cv.notify_all();
        cv.wait(lock, [&] { return open; });
    }
    bool waitReached() {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::minutes(2), [&] { return reached; });
    }
    void release() {
        const std::lock_guard<std::mutex> lock(m);
        open = true;
        cv.notify_all();
    }
};

TEST(SmbSource, AtTheBoundHandsOutTheWorkgroupsItHadReadAndLeavesTheRest) {
    // The second workgroup's listing hangs past the bound; the first was read before it.
    const auto gate = std::make_shared<Gate>();
    net::SmbWays ways;
    ways.list = [gate](const QString& location,
                       net::ScanClock::time_point) -> std::optional<QList<net::NetResource>> {
        const auto group = [](const char* n) {
            return net::NetResource{net::DisplayType::Domain, net::Container,
                                    QString::fromLatin1(n),
                                    QStringLiteral("smb://%1/").arg(QString::fromLatin1(n))};
        };
        if (location == QLatin1String("smb://"))
            return QList<net::NetResource>{group("ONE"), group("TWO")};
        if (location == QLatin1String("smb://TWO/")) gate->arriveAndWait();
        return QList<net::NetResource>{{net::DisplayType::Server, net::Connectable,
                                        QStringLiteral("\\\\IN-") + location.mid(6).chopped(1),
                                        QString()}};
    };
    ways.resolving = [](const QStringList& names, net::ScanClock::time_point) {
        return QSet<QString>(names.begin(), names.end());
    };
    ways.nameQuery = [](const QStringList&, net::ScanClock::time_point) {
        return QMap<QString, net::NameAnswer>();
    };
    const std::unique_ptr<net::NetworkEnum> network =
        net::sourcesNetwork({{{net::DisplayType::Network, net::Container, QStringLiteral("SMB"),
                               QStringLiteral("smb://")},
                              [ways](net::ScanClock::time_point d, const net::Publish& p) {
                                  net::smbTree(d, p, ways);
                              }}},
                            std::chrono::milliseconds(300));
    const net::EnumHandle root = network->openEnum(nullptr);
    ASSERT_NE(root, 0u);
    const QList<net::NetResource> top = readAll(*network, root);
    ASSERT_TRUE(gate->waitReached());
    QStringList found;
    for (const net::NetResource& r : top) walk(*network, &r, &found);
    gate->release();
    EXPECT_EQ(found, (QStringList{QStringLiteral("2:ONE"), QStringLiteral("3:\\\\IN-ONE"),
                                  QStringLiteral("2:TWO")}));
}

// The temp folder of a child that ends, and whether the search's Samba folder should still be
// in it once everything the program's end destroys is gone.
QByteArray exitTempFolder;
bool exitFolderKept = false;

// Runs after the program's own objects are destroyed (registered before any of them is made):
// exits 0 when the search's folder, with its settings, is there as expected.
void checkSmbFolderAtExit() {
    const QStringList made = QDir(QString::fromLocal8Bit(exitTempFolder))
                                 .entryList({QStringLiteral("quorvan-smb-*")}, QDir::Dirs);
    const bool kept =
        made.size() == 1 && QFile::exists(QString::fromLocal8Bit(exitTempFolder) + u'/' + made[0] +
                                          QStringLiteral("/smb.conf"));
    const bool gone = made.isEmpty();
    ::_exit(exitFolderKept ? (kept ? 0 : 1) : (gone ? 0 : 1));
}

bool loopbackUp() {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq r{};
    std::strcpy(r.ifr_name, "lo");
    const bool up = s >= 0 && ::ioctl(s, SIOCGIFFLAGS, &r) == 0 &&
                    (r.ifr_flags |= IFF_UP, ::ioctl(s, SIOCSIFFLAGS, &r) == 0);
    if (s >= 0) ::close(s);
    return up;
}

// A child's run: a listing of the SMB source, inside the library (inside) or ended, when the
// program ends.
[[noreturn]] void endWithAListing(const QByteArray& tempFolder, bool inside) {
    exitTempFolder = tempFolder;
    exitFolderKept = inside;
    std::atexit(checkSmbFolderAtExit);
    if (::unshare(CLONE_NEWNET) != 0 || !loopbackUp()) ::_exit(2);
    qputenv("TMPDIR", exitTempFolder);
    // An SMB server on this computer that takes a connection and never answers; with none, the
    // listing is refused at once.
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(445);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (inside && (::bind(server, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
                   ::listen(server, 4) != 0))
        ::_exit(3);
    std::thread listing([] {
        net::smbList(QStringLiteral("smb://127.0.0.1/"),
                     net::ScanClock::now() + std::chrono::minutes(2));
    });
    if (inside) {
        // Taken: the listing is inside the library, and stays there.
        pollfd p{server, POLLIN, 0};
        if (::poll(&p, 1, 120000) != 1 || ::accept(server, nullptr, nullptr) < 0) ::_exit(4);
        listing.detach();
    } else {
        listing.join();
    }
    std::exit(0);
}

// A listing still inside libsmbclient when the program ends (a server that took its connection
// and never answers) keeps the lock, the settings and the folder it uses; a program that ends
// with no listing inside leaves no folder behind.
TEST(SmbSource, WhatAListingLeftInsideTheLibraryUsesOutlivesTheEndOfTheProgram) {
    if (geteuid() != 0) GTEST_SKIP() << "the private network needs root";
    // Each child a process of its own, started afresh: the library's shared state is made in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "a listing inside" : "none inside");
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        EXPECT_EXIT(endWithAListing(QFile::encodeName(temp.path()), inside),
                    ::testing::ExitedWithCode(0), "");
    }
}

TEST(MachineNetwork, FindsAKoreanComputerOfTheSmbBrowseListPastAHungDaemonAndWritesNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "the private Samba needs root for its namespaces";
    ASSERT_TRUE(QFile::exists(kSambaRoot + QStringLiteral("/usr/sbin/nmbd")))
        << "scripts/setup unpacks Samba";
    ASSERT_TRUE(QFile::exists(kAvahiDaemon)) << "scripts/setup unpacks the Avahi daemon";
    // libsmbclient, run as root, keeps its name cache in Samba's run folder where that folder
    // exists (a machine with Samba installed): it exists for the test, which removes it again
    // where it made it.
    struct RunFolder {
        QString path = QStringLiteral("/run/samba");
        bool made = false;
        RunFolder() { made = !QFileInfo::exists(path) && QDir().mkpath(path); }
        ~RunFolder() {
            if (made) QDir(path).removeRecursively();
        }
    } runFolder;
    const QStringList foldersBefore = sambaFolders();
    // A browse master whose name is Korean, in the code page a Korean Windows computer uses.
    PrivateSamba samba(QStringLiteral("사무실PC"));
    QString why;
    ASSERT_TRUE(samba.start(&why)) << why.toStdString();
    // An Avahi daemon that hangs: on the bus, and stopped, so that every call to it waits.
    PrivateAvahi avahi;
    ASSERT_TRUE(avahi.start(&why)) << why.toStdString();
    const ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", avahi.address());
    {
        Announcer up;
        ASSERT_TRUE(up.connect(&why)) << why.toStdString() << avahi.output().toStdString();
    }
    ASSERT_EQ(::kill(avahi.daemonPid(), SIGSTOP), 0);
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{avahi.daemonPid()};

    // nmbd serves the list once it has won its workgroup's election (some twenty seconds).
    ASSERT_TRUE(samba.becameMaster(QDeadlineTimer(240000)))
        << "nmbd did not become the browse master: " << samba.output().toStdString();
    // The search runs in the daemons' network, on a thread of its own (a network namespace is a
    // thread's). The hung source stands first: it is left at the bound, and the browse list,
    // read meanwhile, is still listed. Its computer's NetBIOS name resolves nowhere here: it is
    // listed by the address its name query gives, which the database client reaches.
    const QStringList expected{QStringLiteral("1:DNS-SD"), QStringLiteral("1:SMB"),
                               QStringLiteral("2:") + QString::fromLatin1(PrivateSamba::kWorkgroup),
                               QStringLiteral("3:\\\\192.0.2.1")};
    QStringList found;
    QString problem;
    std::thread search([&] {
        const int fd = ::open(QFile::encodeName(samba.ns(QStringLiteral("net"))).constData(),
                              O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::setns(fd, CLONE_NEWNET) != 0) {
            problem = QStringLiteral("could not enter the daemons' network");
            return;
        }
        ::close(fd);
        for (QDeadlineTimer patience(240000); found != expected && !patience.hasExpired();) {
            found.clear();
            // A bound shorter than the bus's own wait for a daemon that does not answer.
            const std::unique_ptr<net::NetworkEnum> network = net::machineNetwork(
                {QStringLiteral("dnssd"), QStringLiteral("smb")}, std::chrono::seconds(15));
            walk(*network, nullptr, &found);
        }
    });
    search.join();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(found, expected) << samba.output().toStdString();
    // Samba's name cache and locks went into the search's own temp folder, not Samba's folders
    // nor the user's cache folder.
    EXPECT_EQ(sambaFolders(), foldersBefore);
}

}  // namespace
