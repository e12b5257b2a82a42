/*
 * Passes bytes between local clients and a server on the same machine, and breaks a connection at
 * the point a test asked for. One background thread, started by the constructor, accepts, polls
 * and forwards, and it alone touches the pairs until the destructor has joined it; other threads
 * reach it through atomics and a wake pipe. A commit held back on one pair is let go when another
 * pair sends a commit, and that second commit is parked until the server has reacted to the first.
 */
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

// Widening each byte before the shift keeps a high first byte from overflowing a signed int. Bytes
// 00 00 00 1E give 30.
uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// What a client sent ends with a commit: the code, then a handle of the connection's own
// numbering (small), at a 4-byte boundary from the start of the packets.
bool endsWithCommit(const unsigned char* data, size_t n) {
    // The shortest match is 8 bytes: 00 00 00 1E 00 00 00 05 is code 30 with handle 5. The length
    // test also keeps the reads below from starting before the buffer.
    if (n < 8 || n % 4 != 0) return false;
    return bigEndian(data + n - 8) == kOpCommit && bigEndian(data + n - 4) < 0x10000;
}

// Loops because send may take fewer bytes than offered. MSG_NOSIGNAL turns a closed peer into a
// false result instead of a SIGPIPE that would end the test process.
bool sendAll(int fd, const unsigned char* data, size_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        data += w;
        n -= size_t(w);
    }
    return true;
}

// Returns a connected socket that the caller must close, or -1 with nothing left open.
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

// On failure listenFd_ is -1 and no thread runs, which is what listening() reports. Port 0 lets
// the system choose, so getsockname has to read the real port back before port_ is set.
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
    // Set before the wake byte is written, so the thread finds it true when poll returns; without
    // the byte an idle poll would block forever.
    stop_ = true;
    if (wakeFd_[1] >= 0) {
        const char c = 0;
        (void)!::write(wakeFd_[1], &c, 1);
    }
    // Joined before the pairs and descriptors are closed, since the thread uses them without a
    // lock.
    if (thread_.joinable()) thread_.join();
    for (Pair& p : pairs_) close(p);
    for (int fd : {listenFd_, wakeFd_[0], wakeFd_[1]})
        if (fd >= 0) ::close(fd);
}

void CommitRelay::closeClient(Pair& p) {
    if (p.client < 0) return;
    ::shutdown(p.client, SHUT_RDWR);
    ::close(p.client);
    // poll skips negative descriptors, so -1 takes this side out of the loop while the server's
    // side can stay open.
    p.client = -1;
}

void CommitRelay::close(Pair& p) {
    closeClient(p);
    if (p.server >= 0) {
        ::shutdown(p.server, SHUT_RDWR);
        ::close(p.server);
        p.server = -1;
    }
    p.paused.clear();
}

void CommitRelay::resume() {
    for (Pair& p : pairs_) {
        if (p.paused.empty()) continue;
        const std::vector<unsigned char> data = std::move(p.paused);
        // A moved-from vector has no promised content, and an empty paused is what lets run() read
        // this client again.
        p.paused.clear();
        if (!sendAll(p.server, data.data(), data.size())) close(p);
    }
}

void CommitRelay::run() {
    using Clock = std::chrono::steady_clock;
    std::vector<unsigned char> buf(1 << 16);
    while (!stop_) {
        // Slots 0 and 1 are the listener and the pipe; pair i has its client at 2 + 2i and its
        // server at 3 + 2i, so pair 1 uses 4 and 5.
        std::vector<pollfd> fds{{listenFd_, POLLIN, 0}, {wakeFd_[0], POLLIN, 0}};
        bool waiting = false;
        for (const Pair& p : pairs_) {
            // A connection whose commit waits for the held one's answer sends nothing meanwhile.
            fds.push_back({p.paused.empty() ? p.client : -1, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
            waiting = waiting || !p.paused.empty();
        }
        // Pairs accepted below have no slot in fds yet, so this round's loop must stop at the old
        // count.
        const size_t polled = pairs_.size();
        // With a commit parked, poll wakes every 200 ms so that the time limit below is checked
        // even when no traffic comes.
        if (::poll(fds.data(), fds.size(), waiting ? 200 : -1) < 0) continue;
        if (stop_) break;
        // A held commit whose answer never comes holds the other connection for a while only.
        if (waiting && Clock::now() - releasedAt_ > std::chrono::seconds(30)) resume();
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
                    Pair p;
                    p.client = c;
                    p.server = s;
                    pairs_.push_back(std::move(p));
                }
            }
        }
        for (size_t i = 0; i < polled; ++i) {
            Pair& p = pairs_[i];
            const short fromClient = fds[2 + 2 * i].revents, fromServer = fds[3 + 2 * i].revents;
            // The descriptor is tested again because resume(), run for an earlier pair, may have
            // closed this one after the poll.
            if (p.client >= 0 && (fromClient & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.client, buf.data(), buf.size(), 0);
                if (n <= 0) {
                    close(p);
                    continue;
                }
                // The send a cut at any send waits for.
                if (sendsToCut_ > 0 && sendsToCut_.fetch_sub(1) == 1) {
                    // fetch_sub returns the old value: after cutSend(3) three reads see 3, 2 and
                    // 1, and the third is dropped.
                    ++cuts_;
                    closeClient(p);
                    continue;
                }
                const bool commit = endsWithCommit(buf.data(), size_t(n));
                if (cut_ != Cut::None && commit) {
                    // Taking the request and clearing it in one step makes it apply to a single
                    // commit.
                    const Cut how = cut_.exchange(Cut::None);
                    if (how == Cut::BeforeCommit || how == Cut::CommitPassedLate) {
                        ++cuts_;
                        if (how == Cut::CommitPassedLate) p.held.assign(buf.data(), buf.data() + n);
                        closeClient(p);
                        continue;
                    }
                    // The commit itself still goes out through the send below; the flag makes the
                    // server's next bytes end the pair.
                    p.awaitingCommitAnswer = true;
                } else if (commit) {
                    // Another connection's commit: a commit held until now goes first, and
                    // this one waits until the server has answered it.
                    for (Pair& h : pairs_) {
                        if (h.held.empty() || h.released || h.server < 0) continue;
                        if (sendAll(h.server, h.held.data(), h.held.size())) {
                            h.released = true;
                            heldPassed_ = true;
                            // Copied because buf is shared by all pairs and the next recv
                            // overwrites it.
                            p.paused.assign(buf.data(), buf.data() + n);
                            releasedAt_ = Clock::now();
                        } else {
                            close(h);
                        }
                        break;
                    }
                    // If the held commit could not be sent, nothing was parked and this commit
                    // goes on at once.
                    if (!p.paused.empty()) continue;
                }
                if (!sendAll(p.server, buf.data(), size_t(n))) {
                    close(p);
                    continue;
                }
            }
            if (p.server >= 0 && (fromServer & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.server, buf.data(), buf.size(), 0);
                if (p.client < 0) {
                    // A side left open: what the server says goes nowhere. The answer to a
                    // commit passed late (or the server ending the connection) ends the wait.
                    if (n <= 0 || p.released) {
                        const bool answered = p.released;
                        close(p);
                        // resume() may close pairs but never erases them, so p and the loop's
                        // indexes stay valid.
                        if (answered) resume();
                    }
                    continue;
                }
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
        // Erased only after the loop, as removal would shift pairs away from their poll slots. A
        // pair with just its server side open is kept.
        pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                    [](const Pair& p) { return p.client < 0 && p.server < 0; }),
                     pairs_.end());
    }
}
