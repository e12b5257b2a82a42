#pragma once
// A TCP port listening at a loopback address, bound for a test's lifetime, for the tries of a
// server's addresses. full: its queue of connections not yet taken already holds one, so that
// the system drops the next one's request unanswered, as a computer off the network would.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

class LoopbackListener {
  public:
    LoopbackListener(const char* address, int port, bool full) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<unsigned short>(port));
        ::inet_pton(AF_INET, address, &a.sin_addr);
        // A full one takes one connection into its queue; another queue holds what the tests make.
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
              ::listen(fd_, full ? 0 : 64) == 0;
        socklen_t size = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
        if (ok_ && full) {
            filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ok_ = ::connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        }
    }
    ~LoopbackListener() {
        if (filler_ >= 0) ::close(filler_);
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    bool ok() const { return ok_; }
    int port() const { return port_; }

  private:
    int fd_ = -1, filler_ = -1, port_ = 0;
    bool ok_ = false;
};

}  // namespace testsupport
