#pragma once
// The lock the database engine takes on every data file it opens: an engine that has the file
// open (this program's, another program's, or a server's on this computer) holds it, and while
// anyone else holds it exclusively, no engine can open the file. Holding it is therefore the
// engine's exclusive access to the file, told and kept without attaching, which would write the
// file's header.

#include <QString>

namespace db {

class DataFileLock {
  public:
    enum class State {
        Held,    // no engine has the file open, and none can while this lock lives
        InUse,   // an engine has the file open: someone is attached
        NoFile,  // the file is missing or cannot be read, or the lock was given up
    };

    // Tries the lock on file at once, without waiting.
    explicit DataFileLock(const QString& file);
    ~DataFileLock();
    DataFileLock(const DataFileLock&) = delete;
    DataFileLock& operator=(const DataFileLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // Gives the lock up before the object goes.
    void release();

  private:
    int fd_ = -1;
    State state_ = State::NoFile;
};

}  // namespace db
