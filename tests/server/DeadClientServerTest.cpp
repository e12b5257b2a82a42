// A clerk's computer that goes silent without a word (power lost, cable pulled) must not hold its
// transaction open on the server, and the other clerks off its rows, for hours. The server sets
// keep-alive on its clients' sockets; the server setup writes the system's timing for it in a
// drop-in of its own and applies it.
//
// Measured for real: a private server in a network namespace of its own, a client in another one
// reaching it over a virtual link, and the client's end of the link set down, so that no reset
// and no other packet reaches the server. The namespaces have their own keep-alive settings: the
// setup's function is applied in the server's (and read back there), then the wait is shortened
// so that the test does not wait the setup's two minutes; the bound the test waits is generous.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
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

    QTemporaryDir dir_;
    QString server_, client_, clientLink_, data_;
    bool made_ = false, started_ = false;
    QProcess holder_;
};

TEST_F(DeadClientServerTest, TheServerEndsTheTransactionOfAClientWhoseLinkWentSilent) {
    // The setup's keep-alive drop-in, written and applied as the setup does, in the server's
    // namespace: two minutes at most (60 s silent, then 5 probes 10 s apart).
    const QString block = keepAliveBlock();
    ASSERT_FALSE(block.isEmpty()) << "the script's keep-alive block is gone";
    QTemporaryDir dropins;
    ASSERT_TRUE(dropins.isValid());
    QString said;
    ASSERT_EQ(sh(QStringLiteral("ip netns exec %1 sh -c \"$BLOCK\nkeep_alive_timing '%2'\"")
                     .arg(server_, dropins.path())
                     .prepend(QStringLiteral("export BLOCK='%1'; ")
                                  .arg(QString(block).replace(QStringLiteral("'"),
                                                              QStringLiteral("'\\''")))),
                 &said),
              0)
        << said.toStdString();
    EXPECT_EQ(said, QStringLiteral("STEP keepalive OK"));
    QFile dropin(dropins.path() + QStringLiteral("/60-quorvan-keepalive.conf"));
    ASSERT_TRUE(dropin.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(dropin.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("\nnet.ipv4.tcp_keepalive_time = 60\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("\nnet.ipv4.tcp_keepalive_intvl = 10\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("\nnet.ipv4.tcp_keepalive_probes = 5\n")));
    QString applied;
    sh(QStringLiteral("ip netns exec %1 sh -c 'cd /proc/sys/net/ipv4 && cat tcp_keepalive_time "
                      "tcp_keepalive_intvl tcp_keepalive_probes'")
           .arg(server_),
       &applied);
    EXPECT_EQ(applied.simplified(), QStringLiteral("60 10 5"));

    // The same timing, shortened for the test.
    ASSERT_EQ(sh(QStringLiteral("ip netns exec %1 sysctl -q -w net.ipv4.tcp_keepalive_time=2 "
                                "net.ipv4.tcp_keepalive_intvl=1 net.ipv4.tcp_keepalive_probes=2")
                     .arg(server_)),
              0);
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

    // The clerk changes the row and leaves the transaction open; then the link goes silent.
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
    // Another clerk is held off the row meanwhile.
    const QString second = QStringLiteral(
        "set transaction no wait; update held set k = 3 where k = 1; "
        "select 'second ' || count(*) from held where k = 3; commit;");
    EXPECT_FALSE(isql(server_, shopaccount::kUser, shopaccount::kPassword, second)
                     .contains(QStringLiteral("second 1")));

    ASSERT_EQ(sh(QStringLiteral("ip -n %1 link set %2 down").arg(client_, clientLink_)), 0);
    // Up to a minute and a half: the server gives the link up after a few seconds here.
    QString attached;
    for (int i = 0; i < 90 && (attached = clerksAttached()) != QStringLiteral("0"); ++i)
        QThread::sleep(1);
    EXPECT_EQ(attached, QStringLiteral("0"));
    // The client is still there and never said a word: the server gave it up on its own.
    EXPECT_EQ(holder_.state(), QProcess::Running);
    // The other clerk changes the row now.
    EXPECT_TRUE(isql(server_, shopaccount::kUser, shopaccount::kPassword, second)
                    .contains(QStringLiteral("second 1")));
}
