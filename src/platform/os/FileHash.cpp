#include "platform/os/FileHash.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace os {

namespace {

// SHA-256 through OpenSSL, which uses the processor's SHA instructions where it has them: the
// digest of a data file of a gigabyte is read twice for every checked copy, and a portable
// implementation takes several seconds for each reading.
class Sha256 {
  public:
    Sha256() : ctx_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        ok_ = ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) == 1;
    }
    void add(const char* bytes, size_t n) {
        ok_ = ok_ && EVP_DigestUpdate(ctx_.get(), bytes, n) == 1;
    }
    // Empty when the digest could not be computed.
    QByteArray result() {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (!ok_ || EVP_DigestFinal_ex(ctx_.get(), out, &n) != 1) return {};
        return QByteArray(reinterpret_cast<const char*>(out), int(n));
    }

  private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx_;
    bool ok_ = false;
};

// A file descriptor closed however the function that opened it ends.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // False when the last writes could not be completed.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

int openForReading(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // The kernel reads further ahead for a file read from start to end.
    if (fd >= 0) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

// Up to n bytes, fewer only at the end of the file; -1 on a read error.
ssize_t readFull(int fd, char* buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, buf + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += size_t(r);
    }
    return ssize_t(got);
}

bool writeFull(int fd, const char* buf, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, buf, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        buf += w;
        n -= size_t(w);
    }
    return true;
}

// Reads are made in several pieces at a time: fewer calls, and the digest works on long runs.
constexpr size_t kPiecesPerRead = 4;
constexpr size_t kReadSize = size_t(kFilePiece) * kPiecesPerRead;

// The digest of the buffers handed to it, computed on a thread of its own: the reading (and
// the writing of a copy) of one buffer goes on while the digest of the one before is taken.
// A buffer is filled again only when its digest is done.
class PipelinedSha256 {
  public:
    PipelinedSha256() {
        for (auto& b : buffers_) b = std::make_unique_for_overwrite<char[]>(kReadSize);
        worker_ = std::thread([this] { work(); });
    }
    ~PipelinedSha256() {
        {
            std::lock_guard l(m_);
            closed_ = true;
        }
        cv_.notify_all();
        worker_.join();
    }
    PipelinedSha256(const PipelinedSha256&) = delete;
    PipelinedSha256& operator=(const PipelinedSha256&) = delete;

    // The next buffer to fill, kReadSize long; waits while the digest still reads it.
    char* next() {
        std::unique_lock l(m_);
        cv_.wait(l, [this] { return submitted_ - hashed_ < kBuffers; });
        return buffers_[submitted_ % kBuffers].get();
    }
    // The buffer next() gave, holding n bytes, goes to the digest. The caller may go on
    // reading it (to write it) until it asks for the next one.
    void submit(size_t n) {
        {
            std::lock_guard l(m_);
            sizes_[submitted_ % kBuffers] = n;
            ++submitted_;
        }
        cv_.notify_all();
    }
    // The digest of everything submitted; waits for it.
    QByteArray result() {
        std::unique_lock l(m_);
        cv_.wait(l, [this] { return hashed_ == submitted_; });
        return sha_.result();
    }

  private:
    static constexpr size_t kBuffers = 3;

    void work() {
        for (;;) {
            size_t slot = 0;
            {
                std::unique_lock l(m_);
                cv_.wait(l, [this] { return closed_ || hashed_ < submitted_; });
                if (closed_) return;
                slot = hashed_ % kBuffers;
            }
            // Only this thread touches the digest until result() sees hashed_ == submitted_.
            sha_.add(buffers_[slot].get(), sizes_[slot]);
            {
                std::lock_guard l(m_);
                ++hashed_;
            }
            cv_.notify_all();
        }
    }

    std::unique_ptr<char[]> buffers_[kBuffers];
    size_t sizes_[kBuffers] = {};
    size_t submitted_ = 0, hashed_ = 0;
    bool closed_ = false;
    Sha256 sha_;
    std::mutex m_;
    std::condition_variable cv_;
    std::thread worker_;
};

// The digests of the successive parts of a file, each part taken on one of several threads:
// a checked copy compares its copy with its source part by part, so that the digest of a
// gigabyte is not bound to one processor. A part differing in one byte has another digest, as
// the whole file would. A buffer is filled again only when its part's digest is done.
class PartDigests {
  public:
    PartDigests() {
        const unsigned cores = std::thread::hardware_concurrency();
        const size_t threads = std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
        slots_.resize(threads + 2);
        for (Slot& s : slots_) s.buffer = std::make_unique_for_overwrite<char[]>(kReadSize);
        for (size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
    }
    ~PartDigests() {
        {
            std::lock_guard l(m_);
            closed_ = true;
        }
        cv_.notify_all();
        for (std::thread& t : workers_) t.join();
    }
    PartDigests(const PartDigests&) = delete;
    PartDigests& operator=(const PartDigests&) = delete;

    // The next buffer to fill, kReadSize long; waits while a digest still reads it.
    char* next() {
        std::unique_lock l(m_);
        Slot& s = slots_[submitted_ % slots_.size()];
        cv_.wait(l, [&s] { return !s.busy; });
        return s.buffer.get();
    }
    // The buffer next() gave, holding n bytes, goes to a digest as the next part. The caller may
    // go on reading it (to write it) until it asks for the next one.
    void submit(size_t n) {
        {
            std::lock_guard l(m_);
            Slot& s = slots_[submitted_ % slots_.size()];
            s.busy = true;
            s.size = n;
            s.part = submitted_++;
            digests_.resize(submitted_);
            queue_.push_back(&s);
        }
        cv_.notify_all();
    }
    // The digest of every part submitted, in order; waits for them. An empty one where the
    // digest could not be computed.
    QList<QByteArray> results() {
        std::unique_lock l(m_);
        cv_.wait(l, [this] { return queue_.empty() && working_ == 0; });
        return digests_;
    }

  private:
    struct Slot {
        std::unique_ptr<char[]> buffer;
        size_t size = 0, part = 0;
        bool busy = false;
    };

    void work() {
        for (;;) {
            Slot* s = nullptr;
            {
                std::unique_lock l(m_);
                cv_.wait(l, [this] { return closed_ || !queue_.empty(); });
                if (closed_) return;
                s = queue_.front();
                queue_.pop_front();
                ++working_;
            }
            Sha256 sha;
            sha.add(s->buffer.get(), s->size);
            const QByteArray digest = sha.result();
            {
                std::lock_guard l(m_);
                digests_[qsizetype(s->part)] = digest;
                s->busy = false;
                --working_;
            }
            cv_.notify_all();
        }
    }

    std::vector<Slot> slots_;
    std::deque<Slot*> queue_;
    QList<QByteArray> digests_;
    size_t submitted_ = 0;
    int working_ = 0;
    bool closed_ = false;
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::thread> workers_;
};

// Sends the pages of a file being written on to the disk from a thread of its own, as they are
// written, and ends with the file's fsync: the disk works while the copy goes on and while it
// is read back, and the copy never waits for the disk. A copy left whole in the page cache
// would be written out only by the final fsync, after everything else.
class Flusher {
  public:
    explicit Flusher(int fd) : fd_(fd), thread_([this] { work(); }) {}
    // Without synced() the file is given up (a stopped or failed copy): no fsync is waited for.
    ~Flusher() {
        {
            std::lock_guard l(m_);
            abandoned_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    Flusher(const Flusher&) = delete;
    Flusher& operator=(const Flusher&) = delete;

    // The file is written up to upTo.
    void written(off_t upTo) {
        {
            std::lock_guard l(m_);
            written_ = upTo;
        }
        cv_.notify_all();
    }
    // Nothing more is written: the rest goes to the disk, then the fsync.
    void finish() {
        {
            std::lock_guard l(m_);
            finished_ = true;
        }
        cv_.notify_all();
    }
    // Waits for the fsync after finish(); true when the file is on the disk.
    bool synced() {
        std::unique_lock l(m_);
        cv_.wait(l, [this] { return done_; });
        return synced_;
    }

  private:
    void work() {
        off_t sent = 0;
        for (;;) {
            off_t upTo = 0;
            {
                std::unique_lock l(m_);
                cv_.wait(l, [&] { return abandoned_ || finished_ || written_ > sent; });
                if (abandoned_) return;
                if (written_ <= sent) break;  // finished, everything sent
                upTo = written_;
            }
            ::sync_file_range(fd_, sent, upTo - sent, SYNC_FILE_RANGE_WRITE);
            sent = upTo;
        }
        {
            std::lock_guard l(m_);
            if (abandoned_) return;
        }
        const bool ok = ::fsync(fd_) == 0;
        {
            std::lock_guard l(m_);
            synced_ = ok;
            done_ = true;
        }
        cv_.notify_all();
    }

    const int fd_;
    off_t written_ = 0;
    bool finished_ = false, abandoned_ = false, done_ = false, synced_ = false;
    std::mutex m_;
    std::condition_variable cv_;
    std::thread thread_;
};

// Calls afterPiece for the pieces that bytes read so far complete, counting a last part piece
// as a whole one, as a reading piece by piece would.
class PieceCounter {
  public:
    explicit PieceCounter(const std::function<void()>& afterPiece) : afterPiece_(afterPiece) {}
    void advance(qint64 bytes) {
        done_ += bytes;
        const qint64 pieces = (done_ + kFilePiece - 1) / kFilePiece;
        while (reported_ < pieces) {
            ++reported_;
            if (afterPiece_) afterPiece_();
        }
    }

  private:
    const std::function<void()>& afterPiece_;
    qint64 done_ = 0, reported_ = 0;
};

// Reads an open file from where it stands to its end into the buffers of digests (a
// PipelinedSha256 or PartDigests); false on a read error.
template <class Digests>
bool readInto(int fd, Digests& sha, const std::function<void()>& afterPiece) {
    PieceCounter pieces(afterPiece);
    for (;;) {
        char* buf = sha.next();
        const ssize_t n = readFull(fd, buf, kReadSize);
        if (n < 0) return false;
        if (n == 0) break;
        sha.submit(size_t(n));
        pieces.advance(n);
        if (size_t(n) < kReadSize) break;
    }
    return true;
}

// The digest of an open file from where it stands to its end; empty on a read error.
QByteArray digestOf(int fd, const std::function<void()>& afterPiece) {
    PipelinedSha256 sha;
    if (!readInto(fd, sha, afterPiece)) return {};
    return sha.result();
}

// Copies in to out, which are open, handing the bytes read to digests (a PipelinedSha256 or
// PartDigests) and telling flusher how far the copy is written; false when a piece cannot be
// read or written.
template <class Digests>
bool copyInto(int in, int out, Digests& sha, Flusher& flusher,
              const std::function<void()>& afterPiece) {
    PieceCounter pieces(afterPiece);
    off_t written = 0;
    for (;;) {
        char* buf = sha.next();
        const ssize_t n = readFull(in, buf, kReadSize);
        if (n < 0) return false;
        if (n == 0) break;
        sha.submit(size_t(n));
        if (!writeFull(out, buf, size_t(n))) return false;
        written += n;
        flusher.written(written);
        pieces.advance(n);
        if (size_t(n) < kReadSize) break;
    }
    return true;
}

// Opens source and target (made or emptied, with the source's permissions) for a copy.
bool openPair(const QString& source, const QString& target, Fd& in, Fd& out) {
    in.reset(openForReading(source));
    if (!in.ok()) return false;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) return false;
    out.reset(::open(QFile::encodeName(target).constData(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!out.ok()) return false;
    ::fchmod(out.get(), st.st_mode & 07777);
    return true;
}

}  // namespace

QByteArray fileSha256(const QString& path, const std::function<void()>& afterPiece) {
    Fd f(openForReading(path));
    if (!f.ok()) return {};
    return digestOf(f.get(), afterPiece);
}

bool copyWithSha256(const QString& source, const QString& target, QByteArray* digest,
                    const std::function<void()>& afterPiece) {
    Fd in(-1), out(-1);
    if (!openPair(source, target, in, out)) return false;
    Flusher flusher(out.get());
    {
        PipelinedSha256 sha;
        if (!copyInto(in.get(), out.get(), sha, flusher, afterPiece)) return false;
        *digest = sha.result();
    }
    if (digest->isEmpty()) return false;
    // On the disk before anyone renames it into place or deletes what it stands for: a copy
    // still in the page cache is lost with the power.
    flusher.finish();
    return flusher.synced() && out.close();
}

CheckedCopy copyChecked(const QString& source, const QString& target,
                        const std::function<void()>& afterPiece,
                        const std::function<void()>& beforeCheck) {
    Fd in(-1), out(-1);
    if (!openPair(source, target, in, out)) return CheckedCopy::NotCopied;
    QList<QByteArray> want;
    Flusher flusher(out.get());
    {
        PartDigests sha;
        if (!copyInto(in.get(), out.get(), sha, flusher, afterPiece)) return CheckedCopy::NotCopied;
        want = sha.results();
    }
    if (want.contains(QByteArray())) return CheckedCopy::NotCopied;
    if (beforeCheck) beforeCheck();
    // The copy goes on to the disk while it is read back: the reading sees the pages the disk
    // receives, as it would after the fsync, and neither waits for the other.
    flusher.finish();
    Fd back(openForReading(target));
    QList<QByteArray> got;
    bool readBack = back.ok();
    if (readBack) {
        PartDigests sha;
        readBack = readInto(back.get(), sha, afterPiece);
        got = sha.results();
    }
    if (!flusher.synced() || !out.close() || !readBack || got.contains(QByteArray()))
        return CheckedCopy::NotCopied;
    // A copy cut short or grown has another number of parts.
    return got == want ? CheckedCopy::Done : CheckedCopy::Differs;
}

}  // namespace os
