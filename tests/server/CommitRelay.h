#pragma once
// A TCP relay between the program and a Firebird server that can lose a commit on the way: it
// passes everything both ways, until a cut is asked for. Then, at the next commit a client sends
// (the Firebird wire operation op_commit, 30, a 4-byte big-endian code followed by the
// transaction's 4-byte handle, the last packet of what the client sends, since a commit waits
// for its answer), it cuts that connection one of three ways:
// - BeforeCommit: the client's side is dropped before the commit reaches the server. The
//   server's side stays open and idle, as after a broken link the server has not noticed yet:
//   the transaction stays open there until it is ended.
// - AfterCommitDone: the commit is passed, the server's answer awaited (the server has then
//   committed), and the connection dropped without passing the answer on.
// - CommitPassedLate: the client's side is dropped at once, and the commit is held, the server's
//   side left open: it reaches the server only once the client has started to look the save up,
//   at the next commit another connection sends. That commit is passed on only after the server
//   has answered the held one (or dropped its side), so that the held commit has ended first; a
//   look-up that read before that commit ended then read too early.
// It can also cut a connection at any send (cutSend): the k-th packet a client sends from then on,
// whatever it holds, is dropped with the client's side, the server's side left open and idle as
// for BeforeCommit: a link broken at a statement of a save before its commit, the transaction
// and the rows it took held on the server.
// Later connections pass as before, so the program attaches again through it. The server must
// not encrypt the wire.

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

class CommitRelay {
  public:
    enum class Cut { None, BeforeCommit, AfterCommitDone, CommitPassedLate };

    // Listens on 127.0.0.1 on a port of the system's choosing and relays to serverPort there.
    explicit CommitRelay(int serverPort);
    ~CommitRelay();
    CommitRelay(const CommitRelay&) = delete;
    CommitRelay& operator=(const CommitRelay&) = delete;

    bool listening() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    // The next commit a client sends is cut so.
    void cutNextCommit(Cut how) { cut_ = how; }
    // The k-th packet any client sends from now on is cut so (0: none).
    void cutSend(int k) { sendsToCut_ = k; }
    // While set, a new connection is closed at once: the program cannot attach again.
    void refuseNewConnections(bool refuse) { refuse_ = refuse; }
    // How many commits were cut; of those after the commit, how many answers had come; of
    // those passed late, how many were passed.
    int cuts() const { return cuts_; }
    // Whether a commit cut CommitPassedLate was passed to the server.
    bool heldCommitPassed() const { return heldPassed_; }

  private:
    struct Pair {
        int client = -1, server = -1;
        bool awaitingCommitAnswer = false;  // the cut commit was passed; its answer is awaited
        std::vector<unsigned char> held;    // a commit passed late, not passed yet
        bool released = false;              // the held commit was passed; its answer is awaited
        std::vector<unsigned char> paused;  // a commit that waits for the held one's answer
    };
    void run();
    static void closeClient(Pair& p);
    static void close(Pair& p);
    // Passes the commit that waits for the held one's answer.
    void resume();
    int serverPort_;
    int listenFd_ = -1;
    int port_ = 0;
    int wakeFd_[2] = {-1, -1};
    std::atomic<Cut> cut_{Cut::None};
    std::atomic<int> cuts_{0};
    std::atomic<int> sendsToCut_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> refuse_{false};
    std::atomic<bool> heldPassed_{false};
    std::vector<Pair> pairs_;
    std::chrono::steady_clock::time_point releasedAt_;
    std::thread thread_;
};
