// A clerk's computer that goes silent without a word (power lost, cable pulled) must not hold its
// transaction open on the server, and the other clerks off its rows, for hours. The server sets
// keep-alive on its clients' sockets; the server setup writes the system's timing for it in a
// drop-in of its own and applies it.
//
// Measured for real: a private server in a network namespace of its own, a client in another one
// reaching it over a virtual link, and the client's end of the link set down, so that no reset
// and no other packet reaches the server. The namespaces have their own keep-alive settings: the
// setup's function is applied in the server's (and read back there). For an idle link the wait is
// then shortened so that the test does not wait the setup's two minutes, and the bound the test
// waits is generous; for a link that went silent with the server's answer on its way the setup's
// own timing stands, and the bound is the two minutes it promises.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "ShopAccount.h"
#include "support/TestData.h"

namespace {

// Runs a shell command line; its exit code, and what it printed in *out.
int sh(const QString& command, QString* out = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (out) *out = QString::fromLocal8Bit(p.readAll()).trimmed();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The server setup script's own keep-alive function, as the script defines it.
QString keepAliveBlock() {
    QFile script(QStringLiteral(QUORVAN_SOURCE_DIR "/src/companions/serversetup/setup-server.sh"));
    if (!script.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(script.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("# --- keepalive:"));
    const qsizetype to = text.indexOf(QStringLiteral("# --- end keepalive ---"));
    return from >= 0 && to > from ? text.mid(from, to - from) : QString();
}

}  // namespace

class DeadClientServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "network namespaces need root";
        if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
            GTEST_SKIP() << "no ip command (iproute2)";
        ASSERT_TRUE(dir_.isValid());
        const QString id = QString::number(QCoreApplication::applicationPid());
        server_ = QStringLiteral("qvsrv") + id;
        client_ = QStringLiteral("qvcli") + id;
        const QString vs = QStringLiteral("qvs") + id, vc = QStringLiteral("qvc") + id;
        ASSERT_EQ(sh(QStringLiteral("ip netns add %1 && ip netns add %2").arg(server_, client_)),
                  0);
        made_ = true;
        QString out;
        ASSERT_EQ(sh(QStringLiteral("set -e\n"
                                    "ip link add %3 type veth peer name %4\n"
                                    "ip link set %3 netns %1\n"
                                    "ip link set %4 netns %2\n"
                                    "ip -n %1 addr add 10.77.0.1/24 dev %3\n"
                                    "ip -n %2 addr add 10.77.0.2/24 dev %4\n"
                                    "ip -n %1 link set lo up\n"
                                    "ip -n %2 link set lo up\n"
                                    "ip -n %1 link set %3 up\n"
                                    "ip -n %2 link set %4 up\n")
                         .arg(server_, client_, vs, vc),
                     &out),
                  0)
            << out.toStdString();
        clientLink_ = vc;
        serverLink_ = vs;
        data_ = dir_.path() + QStringLiteral("/shop.idb");
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), data_));
        QFile::setPermissions(data_, QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override {
        if (holder_.state() != QProcess::NotRunning) {
            holder_.kill();
            holder_.waitForFinished();
        }
        if (started_)
            sh(QStringLiteral("ip netns exec %1 '%2' stop '%3'")
                   .arg(server_, QStringLiteral(QUORVAN_TEST_FBSERVER_SCRIPT), serverDir()));
        // The link goes with its namespaces.
        if (made_) sh(QStringLiteral("ip netns del %1; ip netns del %2").arg(server_, client_));
    }

    QString serverDir() const { return dir_.path() + QStringLiteral("/fbserver"); }
    QString location() const { return QStringLiteral("10.77.0.1/3050:") + data_; }
    // Runs isql in a namespace as user on the data file, with the statements on its input.
    QString isql(const QString& ns, const QString& user, const QString& password,
                 const QString& sql) {
        QString out;
        sh(QStringLiteral("printf '%s\\n' \"$SQL\" | FIREBIRD='%1/root' ip netns exec %2 "
                          "isql-fb -q -user %3 -password %4 '%5'")
               .arg(serverDir(), ns, user, password, location())
               .prepend(
                   QStringLiteral("SQL='%1'; ")
                       .arg(QString(sql).replace(QStringLiteral("'"), QStringLiteral("'\\''")))),
           &out);
        return out.simplified();
    }
    // How many attachments of the shop's account the server lists.
    QString clerksAttached() {
        return isql(server_, shopaccount::kAdmin, shopaccount::kAdminPassword,
                    QStringLiteral("set heading off; select count(*) from mon$attachments "
                                   "where mon$user = '%1';")
                        .arg(shopaccount::kUser));
    }

    // The setup script's own keep-alive function run in namespace ns on the drop-in folder dir,
    // as the setup runs it; what it said.
    QString keepAliveIn(const QString& ns, const QString& dir) {
        const QString block = keepAliveBlock();
        if (block.isEmpty()) return QStringLiteral("the script's keep-alive block is gone");
        QString said;
        sh(QStringLiteral("ip netns exec %1 sh -c \"$BLOCK\nkeep_alive_timing '%2'\"")
               .arg(ns, dir)
               .prepend(
                   QStringLiteral("export BLOCK='%1'; ")
                       .arg(QString(block).replace(QStringLiteral("'"), QStringLiteral("'\\''")))),
           &said);
        return said;
    }
    // The timing of namespace ns in force: keep-alive time, interval, probes, and retries.
    QString timingIn(const QString& ns) {
        QString applied;
        sh(QStringLiteral("ip netns exec %1 sh -c 'cd /proc/sys/net/ipv4 && cat "
                          "tcp_keepalive_time tcp_keepalive_intvl tcp_keepalive_probes "
                          "tcp_retries2'")
               .arg(ns),
           &applied);
        return applied.simplified();
    }
    // Starts the private server in its namespace, with a table the clerk's transaction holds a
    // row of, and the clerk (isql in the client's namespace) changing that row and keeping the
    // transaction open.
    void startServerAndHoldARow() {
        QString out;
        ASSERT_EQ(sh(QStringLiteral("FBSERVER_BIND=10.77.0.1 ip netns exec %1 '%2' start '%3' 3050")
                         .arg(server_, QStringLiteral(QUORVAN_TEST_FBSERVER_SCRIPT), serverDir()),
                     &out),
                  0)
            << out.toStdString();
        started_ = true;
        ASSERT_EQ(isql(server_, shopaccount::kAdmin, shopaccount::kAdminPassword,
                       QStringLiteral("create table held (k integer not null primary key); "
                                      "insert into held values (1); commit; grant all on held to "
                                      "user %1; commit;")
                           .arg(shopaccount::kUser)),
                  QString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), serverDir() + QStringLiteral("/root"));
        holder_.setProcessEnvironment(env);
        holder_.setProcessChannelMode(QProcess::MergedChannels);
        holder_.start(
            QStringLiteral("ip"),
            {QStringLiteral("netns"), QStringLiteral("exec"), client_, QStringLiteral("isql-fb"),
             QStringLiteral("-q"), QStringLiteral("-user"), shopaccount::kUser,
             QStringLiteral("-password"), shopaccount::kPassword, location()});
        ASSERT_TRUE(holder_.waitForStarted());
        holder_.write(
            "set transaction;\nupdate held set k = 2 where k = 1;\n"
            "select 'changed' from rdb$database;\n");
        QByteArray held;
        for (int i = 0; i < 600 && !held.contains("changed"); ++i) {
            holder_.waitForReadyRead(100);
            held += holder_.readAll();
        }
        ASSERT_TRUE(held.contains("changed")) << held.toStdString();
        ASSERT_EQ(clerksAttached(), QStringLiteral("1"));
    }
    // Another clerk's change of the held row, and whether it was stored.
    bool secondClerkChanges() {
        return isql(server_, shopaccount::kUser, shopaccount::kPassword,
                    QStringLiteral("set transaction no wait; update held set k = 3 where k = 1; "
                                   "select 'second ' || count(*) from held where k = 3; commit;"))
            .contains(QStringLiteral("second 1"));
    }

    QTemporaryDir dir_;
    QString server_, client_, clientLink_, serverLink_, data_;
    bool made_ = false, started_ = false;
    QProcess holder_;
};

TEST_F(DeadClientServerTest, TheServerEndsTheTransactionOfAClientWhoseLinkWentSilent) {
    // The setup's keep-alive drop-in, written and applied as the setup does, in the server's
    // namespace: two minutes at most (60 s silent, then 5 probes 10 s apart).
    QTemporaryDir dropins;
    ASSERT_TRUE(dropins.isValid());
    EXPECT_EQ(keepAliveIn(server_, dropins.path()), QStringLiteral("STEP keepalive OK"));
    QFile dropin(dropins.path() + QStringLiteral("/60-quorvan-keepalive.conf"));
    ASSERT_TRUE(dropin.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(dropin.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("\nnet.ipv4.tcp_keepalive_time = 60\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("\nnet.ipv4.tcp_keepalive_intvl = 10\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("\nnet.ipv4.tcp_keepalive_probes = 5\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("\nnet.ipv4.tcp_retries2 = 8\n")));
    EXPECT_EQ(timingIn(server_), QStringLiteral("60 10 5 8"));

    // The same timing, shortened for the test.
    ASSERT_EQ(sh(QStringLiteral("ip netns exec %1 sysctl -q -w net.ipv4.tcp_keepalive_time=2 "
                                "net.ipv4.tcp_keepalive_intvl=1 net.ipv4.tcp_keepalive_probes=2")
                     .arg(server_)),
              0);
    ASSERT_NO_FATAL_FAILURE(startServerAndHoldARow());
    // Another clerk is held off the row meanwhile.
    EXPECT_FALSE(secondClerkChanges());

    ASSERT_EQ(sh(QStringLiteral("ip -n %1 link set %2 down").arg(client_, clientLink_)), 0);
    // Up to a minute and a half: the server gives the link up after a few seconds here.
    QString attached;
    for (int i = 0; i < 90 && (attached = clerksAttached()) != QStringLiteral("0"); ++i)
        QThread::sleep(1);
    EXPECT_EQ(attached, QStringLiteral("0"));
    // The client is still there and never said a word: the server gave it up on its own.
    EXPECT_EQ(holder_.state(), QProcess::Running);
    // The other clerk changes the row now.
    EXPECT_TRUE(secondClerkChanges());
}

// The clerk's computer loses its power while the server's answer is on its way: keep-alive does
// not count while something waits for its acknowledgement, and the server sends its answer again
// as often as the system's tcp_retries2 says (a quarter of an hour by default). With the setup's
// own timing, unshortened, the server gives the clerk up, and the rows he held, within two
// minutes of the silence.
TEST_F(DeadClientServerTest, AClientThatWentSilentWithTheAnswerOnItsWayIsGivenUpWithinTwoMinutes) {
    QTemporaryDir dropins;
    ASSERT_TRUE(dropins.isValid());
    EXPECT_EQ(keepAliveIn(server_, dropins.path()), QStringLiteral("STEP keepalive OK"));
    ASSERT_NO_FATAL_FAILURE(startServerAndHoldARow());

    // From here on nothing the server sends reaches the clerk's computer (its link address is
    // replaced by one no interface has), while what the clerk sends still reaches the server.
    ASSERT_EQ(sh(QStringLiteral("ip -n %1 neigh replace 10.77.0.2 lladdr 02:00:00:00:00:77 dev %2 "
                                "nud permanent")
                     .arg(server_, serverLink_)),
              0);
    const QDeadlineTimer twoMinutes(120000);
    holder_.write("select 'answered' from rdb$database;\n");
    ASSERT_TRUE(holder_.waitForBytesWritten(30000));
    // The question reached the server, and its answer is sent again: it is on its way.
    const auto answerOnItsWay = [](const QString& sockets) {
        const qsizetype at = sockets.indexOf(QStringLiteral(" 10.77.0.2:"));
        return at >= 0 && sockets.indexOf(QStringLiteral("retrans:"), at) >= 0;
    };
    QString sockets;
    for (int i = 0; i < 300 && !answerOnItsWay(sockets); ++i) {
        QThread::msleep(100);
        sh(QStringLiteral("ip netns exec %1 ss -tin").arg(server_), &sockets);
    }
    ASSERT_TRUE(answerOnItsWay(sockets)) << sockets.toStdString();
    // Then the clerk's computer goes silent altogether.
    ASSERT_EQ(sh(QStringLiteral("ip -n %1 link set %2 down").arg(client_, clientLink_)), 0);
    QString attached;
    while ((attached = clerksAttached()) != QStringLiteral("0") && !twoMinutes.hasExpired())
        QThread::sleep(1);
    EXPECT_EQ(attached, QStringLiteral("0")) << "the dead clerk still holds his rows";
    holder_.waitForReadyRead(0);
    EXPECT_FALSE(holder_.readAll().contains("answered")) << "the answer was not lost";
    EXPECT_TRUE(secondClerkChanges());
}

// The drop-in never raises a value this computer already has lower (the administrator's own,
// for the whole machine): each value is the smaller of the setup's and the one in force.
TEST_F(DeadClientServerTest, TheKeepAliveNeverRaisesAValueTheSystemHasLower) {
    struct Case {
        const char* what;
        const char* before;  // time, interval, probes, retries in force
        const char* after;
        const char* kept;  // what the step says it kept, empty: nothing
    };
    const Case cases[] = {
        {"the system's defaults", "7200 75 9 15", "60 10 5 8", ""},
        {"a shorter time and fewer retries", "30 75 9 5", "30 10 5 5",
         "net.ipv4.tcp_keepalive_time = 30, net.ipv4.tcp_retries2 = 5"},
        {"a shorter interval and fewer probes", "7200 3 2 15", "60 3 2 8",
         "net.ipv4.tcp_keepalive_intvl = 3, net.ipv4.tcp_keepalive_probes = 2"},
        {"the setup's own, from an earlier run", "60 10 5 8", "60 10 5 8", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList v = QString::fromLatin1(c.before).split(u' ');
        ASSERT_EQ(sh(QStringLiteral("ip netns exec %1 sysctl -q -w net.ipv4.tcp_keepalive_time=%2 "
                                    "net.ipv4.tcp_keepalive_intvl=%3 "
                                    "net.ipv4.tcp_keepalive_probes=%4 net.ipv4.tcp_retries2=%5")
                         .arg(server_, v[0], v[1], v[2], v[3])),
                  0);
        QTemporaryDir dropins;
        ASSERT_TRUE(dropins.isValid());
        const QString kept = QString::fromUtf8(c.kept);
        EXPECT_EQ(keepAliveIn(server_, dropins.path()),
                  kept.isEmpty()
                      ? QStringLiteral("STEP keepalive OK")
                      : QStringLiteral("STEP keepalive OK 이미 더 짧게 설정된 값은 그대로 "
                                       "두었습니다: ") +
                            kept);
        EXPECT_EQ(timingIn(server_), QString::fromLatin1(c.after));
        // At the next start the system reads the drop-in: it holds the same values.
        QFile dropin(dropins.path() + QStringLiteral("/60-quorvan-keepalive.conf"));
        ASSERT_TRUE(dropin.open(QIODevice::ReadOnly));
        QStringList written;
        for (const QString& line : QString::fromUtf8(dropin.readAll()).split(u'\n'))
            if (line.startsWith(QStringLiteral("net.ipv4.")))
                written << line.section(u'=', 1).trimmed();
        EXPECT_EQ(written.join(u' '), QString::fromLatin1(c.after));
    }
}
