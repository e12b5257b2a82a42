// A server host that takes the connection but never answers (a machine half up, a firewall that
// swallows the packets) must not hold the sign-in for minutes.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/data/dbmdl.h"
#include "platform/db/DbError.h"
#include "support/TestData.h"

namespace {

// A listening socket that nobody serves: the connection is made and then nothing is said.
class SilentServer {
  public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

class ConnectTimeoutTest : public testsupport::HomeTest {};

TEST_F(ConnectTimeoutTest, ASilentServerEndsInAnErrorNotAWait) {
    SilentServer server;
    ASSERT_GT(server.port(), 0);
    Tdbmdl_f dm;
    dm.connectTimeoutSeconds = 2;
    try {
        dm.connectMain(QStringLiteral("127.0.0.1/%1:/srv/quorvan_data.idb").arg(server.port()));
        ADD_FAILURE() << "connected to a server that never answered";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.koreanSentence().isEmpty()) << e.message().toStdString();
    }
    EXPECT_FALSE(dm.Sale_Database1->connected());
}

}  // namespace
