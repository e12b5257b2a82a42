#include "companions/upgrade/WorkingCopy.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "common/data/DataAccount.h"
#include "companions/AdminCommand.h"
#include "platform/db/DataFileLock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadQuery.h"
#include "platform/os/FileAccess.h"
#include "platform/os/FileHash.h"
#include "platform/text/Particle.h"

namespace upgrade {

namespace {

// A file of an older engine's on-disk structure opens only after a backup and restore by that
// engine's server.
bool olderStructure(const db::DbError& e) {
    const auto& c = e.gdsCodes();
    return std::find(c.begin(), c.end(), long(isc_wrong_ods)) != c.end();
}

// A rename that replaces the target, as one step of the file system.
bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The refusal where the copy cannot take the original's owner, group and mode.
QString accessRefusal(const os::FileAccess& access) {
    return os::accessRefusal(access, QStringLiteral("업그레이드할 안전 복사본"),
                             companions::asAdministrator()) +
           QStringLiteral("\n업그레이드하지 않았습니다. 데이터 파일은 그대로입니다.");
}

}  // namespace

int otherAttachments(const QString& databaseName) {
    db::Database d;
    d.databaseName = databaseName;
    dataaccount::apply(d);
    companions::withoutFileTriggers(d);
    d.connect();
    db::ReadQuery read(&d);
    read.q.addSql(QStringLiteral("select count(*) from mon$attachments"));
    read.q.addSql(
        QStringLiteral("where mon$attachment_id <> current_connection and mon$system_flag = 0"));
    read.q.open();
    return read.q.field(0).asInteger();
}

WorkingCopy::WorkingCopy(const QString& original)
    : original_(QFileInfo(original).absoluteFilePath()) {
    const QFileInfo fi(original_);
    copy_ = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".upgrade");
}

WorkingCopy::~WorkingCopy() {
    discard();
}

QString WorkingCopy::make(const std::function<void()>& afterPiece) {
    details_.clear();
    if (!QFileInfo::exists(original_))
        return QStringLiteral("데이터 파일을 찾을 수 없습니다.\n%1").arg(original_);
    // The engine locks every data file it opens, and this lock is taken the same way: a file
    // someone is attached to cannot be locked, and while the lock is held no one can attach to
    // the original and write what the copy would then lose. Told without attaching, which would
    // write the file's header.
    lock_.emplace(original_);
    if (lock_->state() == db::DataFileLock::State::NoFile) {
        unlock();
        return QStringLiteral(
                   "데이터 파일을 열 수 없어 업그레이드하지 않았습니다.\n%1\n\n"
                   "파일의 읽기 권한을 확인하십시오.")
            .arg(original_);
    }
    if (lock_->state() == db::DataFileLock::State::InUse) {
        unlock();
        return QStringLiteral(
            "다른 사용자가 데이터에 접속해 있어 업그레이드할 수 없습니다.\n"
            "모든 컴퓨터의 프로그램을 종료한 뒤 다시 시작하십시오.");
    }
    // Told before the copy, which takes minutes on a large file, and given after it.
    if (const os::FileAccess access = os::accessGivable(original_); !access.done) {
        unlock();
        return accessRefusal(access);
    }
    // A copy an interrupted run left behind is not this one.
    QFile::remove(copy_);
    made_ = true;
    QByteArray read;
    if (!os::copyWithSha256(original_, copy_, &read, afterPiece) ||
        os::fileSha256(copy_, afterPiece) != read) {
        discard();
        return QStringLiteral(
                   "데이터 파일의 안전 복사본을 만들지 못해 업그레이드하지 않았습니다.\n%1\n\n"
                   "디스크의 빈 공간과 쓰기 권한을 확인하십시오.")
            .arg(QFileInfo(copy_).absolutePath());
    }
    // The copy is opened by whoever opens the original (a server running as its own user
    // reaches it through its owner, group and mode), and later takes its place: it gets all
    // three, or the upgrade stops here.
    if (const os::FileAccess access = os::giveAccessOf(copy_, original_); !access.done) {
        discard();
        return accessRefusal(access);
    }
    // The copy tells what the file is, without touching the original.
    try {
        db::Database d;
        d.databaseName = databaseName();
        dataaccount::apply(d);
        companions::withoutFileTriggers(d);
        d.connect();
        d.close();
    } catch (const db::DbError& e) {
        discard();
        details_ = e.details();
        if (olderStructure(e))
            return QStringLiteral(
                "데이터 파일이 이전 데이터베이스 서버의 형식이라 열 수 없습니다.\n"
                "먼저 이전 서버에서 백업과 복원으로 데이터 파일을 변환한 뒤 다시 "
                "시작하십시오.");
        if (e.kind() == db::DbError::Kind::NotADatabase)
            return QStringLiteral("%1 데이터 파일이 아닙니다.\n업그레이드하지 않았습니다.")
                .arg(text::withParticle(original_, text::Particle::Topic));
        return QStringLiteral("데이터 파일을 열 수 없어 업그레이드하지 않았습니다.\n%1\n\n%2")
            .arg(original_, e.userText());
    }
    return {};
}

void WorkingCopy::unlock() {
    lock_.reset();
}

QString WorkingCopy::putInPlace(const QString& backupFolder, const QDateTime& now, bool olderFile) {
    keptAs_.clear();
    if (!made_ || !QFileInfo::exists(copy_))
        return QStringLiteral("업그레이드한 복사본이 없습니다.");
    const bool hadFolder = QFileInfo(backupFolder).isDir();
    if (!QDir().mkpath(backupFolder))
        return QStringLiteral("백업 폴더 %1 만들 수 없습니다.")
            .arg(text::withParticle(backupFolder, text::Particle::Object));
    // Made by the administrator for a clerk: the clerk's, as the folder it lies in.
    if (!hadFolder) os::takeFolderOwner(backupFolder);
    QString kept = backupFolder + u'/' + QLatin1String(kFirstBackupName);
    // The first backup is the file as the older program left it: never written over.
    if (!olderFile || QFileInfo::exists(kept))
        kept = backupFolder + QStringLiteral("/BackupVer6-") +
               now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".bak");
    if (QFileInfo::exists(kept))
        return QStringLiteral("백업 파일 %1 이미 있습니다.")
            .arg(text::withParticle(kept, text::Particle::Subject));
    // The original moves aside whole; where the folder lies on another disk it is copied and
    // checked instead, and stays until the copy has taken its place.
    bool moved = QFile::rename(original_, kept);
    if (!moved) {
        const QString tmp = kept + QStringLiteral(".new");
        QByteArray read;
        // The kept copy, as the original it keeps: its owner, group and mode.
        if (!os::copyWithSha256(original_, tmp, &read) || os::fileSha256(tmp) != read ||
            !os::giveAccessOf(tmp, original_).done || !QFile::rename(tmp, kept)) {
            QFile::remove(tmp);
            return QStringLiteral(
                       "원래 데이터 파일을 %1에 보관하지 못했습니다.\n업그레이드한 "
                       "내용은 저장되지 않았습니다.")
                .arg(backupFolder);
        }
    }
    if (!replaceFile(copy_, original_)) {
        if (moved)
            replaceFile(kept, original_);
        else
            QFile::remove(kept);
        return QStringLiteral(
                   "업그레이드한 데이터 파일을 %1 자리에 둘 수 없습니다.\n원래 데이터 "
                   "파일은 그대로입니다.")
            .arg(original_);
    }
    made_ = false;
    keptAs_ = kept;
    unlock();
    return {};
}

void WorkingCopy::discard() {
    if (made_) QFile::remove(copy_);
    made_ = false;
    unlock();
}

}  // namespace upgrade
