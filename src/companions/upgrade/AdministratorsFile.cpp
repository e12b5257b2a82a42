#include "companions/upgrade/AdministratorsFile.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "common/data/DataAccount.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/EngineBackup.h"
#include "platform/db/ForcedWrites.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/os/FileAccess.h"

namespace upgrade {

namespace {

// The folder of a rewrite's files; it goes, with what it holds, however the rewrite ends.
struct RewriteScratch {
    QString folder;
    ~RewriteScratch() {
        if (!folder.isEmpty()) QDir(folder).removeRecursively();
    }
};

// The owner sentence says what to do; the engine's own text goes to the details, and its
// general "try again later" sentence is left out.
class OwnerNotChanged : public db::DbError {
  public:
    OwnerNotChanged(const QString& why, const db::DbError& cause)
        : db::DbError(cause.fromEngine() ? cause.message() : why, cause.gdsCodes(),
                      cause.kind()) {
        sentence_ = why;
    }
};

}  // namespace

QString rewriteFolder(const QString& file) {
    const QFileInfo fi(file);
    // Not "/..name": the engine reads a name that begins with two dots as the folder above.
    const QString folder = fi.absolutePath() + QStringLiteral("/.owner-") + fi.fileName();
    // What a killed run left: this folder, and the files an earlier build wrote beside the file.
    QDir(folder).removeRecursively();
    QFile::remove(folder);
    QFile::remove(file + QStringLiteral(".owner.fbk"));
    QFile::remove(file + QStringLiteral(".owner"));
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 || ::chmod(path.constData(), 0700) != 0) return {};
    return folder;
}

QString fileOwner(db::Database& database) {
    return db::inOwnTransaction(
        database, db::Transaction::snapshotReadParams(), [&](db::Transaction& tr) {
            return db::scalar<QString>(tr, QStringLiteral("select trim(mon$owner) from "
                                                          "mon$database"))
                .value_or(QString())
                .trimmed();
        });
}

QString makeAdministratorsFile(db::Database& database) {
    const QString owner = fileOwner(database);
    if (owner.compare(database.userName, Qt::CaseInsensitive) == 0) return {};
    const QString file = database.databaseName;
    const QString why =
        QStringLiteral(
            "데이터 파일의 소유자가 관리자가 아닌 %1 계정이라 관리자의 파일로 바꾸려 "
            "했지만 바꾸지 못했습니다. 파일 크기의 두 배가 넘는 디스크의 빈 공간과 데이터 "
            "폴더의 쓰기 권한을 확인한 뒤 다시 시도하십시오.")
            .arg(owner);
    // Only a file of this computer is written anew here: a server's file is its own business.
    if (dataaccount::hasHost(file)) throw db::DbError(why);
    const bool forcedWrites = db::inOwnTransaction(
        database, db::Transaction::snapshotReadParams(), [&](db::Transaction& tr) {
            return db::scalar<int>(tr, QStringLiteral("select mon$forced_writes from "
                                                      "mon$database"))
                       .value_or(1) != 0;
        });
    database.close();
    // The backup and the new file hold every row of the shop's data: they are written in a
    // folder of the run's own, which no one else may enter, whatever modes the engine gives
    // them. The new file takes the data file's owner, group and mode before it leaves it.
    const RewriteScratch scratch{rewriteFolder(file)};
    if (scratch.folder.isEmpty()) throw db::DbError(why);
    const QString backup = scratch.folder + QStringLiteral("/backup.fbk");
    const QString fresh = scratch.folder + QStringLiteral("/new.idb");
    try {
        db::backupAndRestore(file, backup, fresh, database.userName, database.password);
        db::setForcedWrites(fresh, database.userName, database.password, forcedWrites);
    } catch (const db::DbError& e) {
        throw OwnerNotChanged(why, e);
    }
    // Whoever opens the file (a server running as its own user) opens the new one alike.
    if (!os::giveAccessOf(fresh, file).done ||
        std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(file).constData()) != 0)
        throw db::DbError(why);
    database.connect();
    if (fileOwner(database).compare(database.userName, Qt::CaseInsensitive) != 0) {
        database.close();
        throw db::DbError(why);
    }
    return owner;
}

QString ownerChangedText(const QString& formerOwner) {
    return QStringLiteral(
               "데이터 파일의 소유자가 관리자가 아닌 %1 계정이었습니다. 소유자는 서버에서 모든 "
               "접속을 보고 끊으며 파일의 구조를 바꿀 수 있으므로, 관리자가 백업하고 복원하여 "
               "관리자의 파일로 바꾸었습니다.")
        .arg(formerOwner);
}

}  // namespace upgrade
