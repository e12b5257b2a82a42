#include "CommitRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t kOpCommit = 30;

uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// What a client sent ends with a commit: the code, then a handle of the connection's own
// numbering (small), at a 4-byte boundary from the start of the packets.
bool endsWithCommit(const unsigned char* data, size_t n) {
    if (n < 8 || n % 4 != 0) return false;
    return bigEndian(data + n - 8) == kOpCommit && bigEndian(data + n - 4) < 0x10000;
}

bool sendAll(int fd, const unsigned char* data, size_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        data += w;
        n -= size_t(w);
    }
    return true;
}

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

}  // namespace

CommitRelay::CommitRelay(int serverPort) : serverPort_(serverPort) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        ::pipe(wakeFd_) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
}

CommitRelay::~CommitRelay() {
    stop_ = true;
    if (wakeFd_[1] >= 0) {
        const char c = 0;
        (void)!::write(wakeFd_[1], &c, 1);
    }
    if (thread_.joinable()) thread_.join();
    for (Pair& p : pairs_) close(p);
    for (int fd : {listenFd_, wakeFd_[0], wakeFd_[1]})
        if (fd >= 0) ::close(fd);
}

void CommitRelay::close(Pair& p) {
    for (int* fd : {&p.client, &p.server})
        if (*fd >= 0) {
            ::shutdown(*fd, SHUT_RDWR);
            ::close(*fd);
            *fd = -1;
        }
}

void CommitRelay::run() {
    std::vector<unsigned char> buf(1 << 16);
    while (!stop_) {
        std::vector<pollfd> fds{{listenFd_, POLLIN, 0}, {wakeFd_[0], POLLIN, 0}};
        for (const Pair& p : pairs_) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        if (stop_) break;
        if (fds[0].revents & POLLIN) {
            const int c = ::accept(listenFd_, nullptr, nullptr);
            if (c >= 0 && refuse_) {
                ::close(c);
            } else if (c >= 0) {
                const int s = connectTo(serverPort_);
                if (s < 0) {
                    ::close(c);
                } else {
                    const int one = 1;
                    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    pairs_.push_back({c, s, false});
                }
            }
        }
        for (size_t i = 0; i < pairs_.size(); ++i) {
            Pair& p = pairs_[i];
            const short fromClient = fds[2 + 2 * i].revents, fromServer = fds[3 + 2 * i].revents;
            if (p.client >= 0 && (fromClient & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.client, buf.data(), buf.size(), 0);
                if (n <= 0) {
                    close(p);
                    continue;
                }
                if (cut_ != Cut::None && endsWithCommit(buf.data(), size_t(n))) {
                    const Cut how = cut_.exchange(Cut::None);
                    if (how == Cut::BeforeCommit) {
                        ++cuts_;
                        close(p);
                        continue;
                    }
                    p.awaitingCommitAnswer = true;
                }
                if (!sendAll(p.server, buf.data(), size_t(n))) {
                    close(p);
                    continue;
                }
            }
            if (p.server >= 0 && (fromServer & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.server, buf.data(), buf.size(), 0);
                if (n <= 0 || p.awaitingCommitAnswer) {
                    // The answer to the cut commit has come: the server has committed. It
                    // never reaches the client.
                    if (n > 0) ++cuts_;
                    close(p);
                    continue;
                }
                if (!sendAll(p.client, buf.data(), size_t(n))) close(p);
            }
        }
        pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                    [](const Pair& p) { return p.client < 0; }),
                     pairs_.end());
    }
}
