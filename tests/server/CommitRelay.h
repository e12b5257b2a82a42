#pragma once
// A TCP relay between the program and a Firebird server that can lose a commit on the way: it
// passes everything both ways, until a cut is asked for. Then, at the next commit a client sends
// (the Firebird wire operation op_commit, 30, a 4-byte big-endian code followed by the
// transaction's 4-byte handle, the last packet of what the client sends, since a commit waits
// for its answer), it either drops that connection before the commit reaches the server, or
// passes the commit, waits until the server's answer to it has come (so the server has
// committed) and drops the connection without passing the answer on. Later connections pass
// as before, so the program attaches again through it. The server must not encrypt the wire.

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class CommitRelay {
  public:
    enum class Cut { None, BeforeCommit, AfterCommitDone };

    // Listens on 127.0.0.1 on a port of the system's choosing and relays to serverPort there.
    explicit CommitRelay(int serverPort);
    ~CommitRelay();
    CommitRelay(const CommitRelay&) = delete;
    CommitRelay& operator=(const CommitRelay&) = delete;

    bool listening() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    // The next commit a client sends is cut so.
    void cutNextCommit(Cut how) { cut_ = how; }
    // While set, a new connection is closed at once: the program cannot attach again.
    void refuseNewConnections(bool refuse) { refuse_ = refuse; }
    // How many commits were cut; and, of those after the commit, how many answers had come.
    int cuts() const { return cuts_; }

  private:
    struct Pair {
        int client = -1, server = -1;
        bool awaitingCommitAnswer = false;  // the cut commit was passed; its answer is awaited
    };
    void run();
    void close(Pair& p);
    int serverPort_;
    int listenFd_ = -1;
    int port_ = 0;
    int wakeFd_[2] = {-1, -1};
    std::atomic<Cut> cut_{Cut::None};
    std::atomic<int> cuts_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> refuse_{false};
    std::vector<Pair> pairs_;
    std::thread thread_;
};
