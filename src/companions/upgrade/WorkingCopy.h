#pragma once
// The upgrade works on a copy of the data file beside it: the original stays as it was until
// the whole upgrade has succeeded on the copy, and only then does the copy take its place. Any
// failure before that deletes the copy and leaves the original byte for byte as it was: nothing
// attaches to it, and no one can while the copy exists.

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "platform/db/DataFileLock.h"

namespace upgrade {

// The name the first upgrade keeps the original under, in the backup folder.
inline constexpr char kFirstBackupName[] = "BackupVer6.bak";

class WorkingCopy {
  public:
    // original: the data file's path on this computer.
    explicit WorkingCopy(const QString& original);
    // A copy that was not put in place is deleted.
    ~WorkingCopy();
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    // Makes the copy and checks it against the bytes read from the original. Refused while any
    // connection is attached to the original, and where the copy cannot be opened as a data
    // file. From then until the copy is put in place or discarded, the original cannot be
    // attached to. Empty when the copy is ready, else the Korean message (engine text, if any,
    // in details()).
    QString make(const std::function<void()>& afterPiece = {});

    // The copy's path, and its name for a connection: the copy itself, opened by this
    // computer's engine whatever serves the original. The upgrade changes the file's structure,
    // which only the file's administrator may: the shop's own account, with which a server
    // admits this program, may not, and the server's administrator's password is root's.
    QString path() const { return copy_; }
    QString databaseName() const { return copy_; }

    // Puts the copy in place of the original, the original kept in backupFolder as
    // "BackupVer6.bak" where that is absent, else under a name of the moment ("BackupVer6-
    // yyyyMMdd-HHmmss.bak"). Nothing may be attached to either file. Empty when done, else the
    // Korean message, the original then in its place as it was.
    // olderFile false: the original is a file already at 7.0, which never takes the first
    // backup's name, kept for the file as the older program left it.
    QString putInPlace(const QString& backupFolder, const QDateTime& now, bool olderFile = true);

    // Deletes the copy.
    void discard();

    // Where putInPlace kept the original.
    QString keptAs() const { return keptAs_; }
    QString details() const { return details_; }

  private:
    void unlock();

    QString original_, copy_, keptAs_, details_;
    bool made_ = false;
    // The engine's lock on the original, held from the copy until it is replaced.
    std::optional<db::DataFileLock> lock_;
};

// The attachments to a database other than the asking one; throws db::DbError where it cannot
// be opened.
int otherAttachments(const QString& databaseName);

}  // namespace upgrade
