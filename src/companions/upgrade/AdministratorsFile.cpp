#include "companions/upgrade/AdministratorsFile.h"

#include <QFile>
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

// The temporary files of a rewrite; they go however it ends.
struct RewriteScratch {
    QStringList files;
    ~RewriteScratch() {
        for (const QString& f : files) QFile::remove(f);
    }
};

}  // namespace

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
    RewriteScratch scratch;
    const QString backup = file + QStringLiteral(".owner.fbk");
    const QString fresh = file + QStringLiteral(".owner");
    scratch.files << backup << fresh;
    for (const QString& f : scratch.files) QFile::remove(f);
    try {
        db::backupAndRestore(file, backup, fresh, database.userName, database.password);
        db::setForcedWrites(fresh, database.userName, database.password, forcedWrites);
    } catch (const db::DbError& e) {
        // What was not done, then what the engine said of it.
        throw db::DbError(why + QStringLiteral("\n\n") + e.userText());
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
