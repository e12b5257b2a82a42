/*
 * Takes an exclusive flock without waiting, on a descriptor that stays open for as long as the
 * lock is to last.
 */
#include "platform/db/DataFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace db {

DataFileLock::DataFileLock(const QString& file) {
    fd_ = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    int r;
    do {
        r = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r == 0) {
        state_ = State::Held;
        return;
    }
    // release() turns only Held into NoFile, so InUse survives the closing of the descriptor.
    state_ = State::InUse;
    release();
}

DataFileLock::~DataFileLock() {
    release();
}

void DataFileLock::release() {
    // Closing the descriptor gives its lock up.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (state_ == State::Held) state_ = State::NoFile;
}

}  // namespace db
