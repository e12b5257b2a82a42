#include "shell/datatools/BackupSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <optional>

#include "common/data/IndexStatistics.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "common/program/ThisComputer.h"
#include "common/program/UserIni.h"
#include "common/progress/gauge.h"
#include "platform/db/DataFileLock.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadQuery.h"
#include "platform/os/FileHash.h"
#include "platform/os/IniFile.h"
#include "platform/text/Particle.h"

namespace backupset {

QStringList names(const QDate& day) {
    return {day.toString(QStringLiteral("yy-MM-dd")) + QStringLiteral(".bak"),
            QStringLiteral("user.ini")};
}

QString oldProgramName() {
    return QStringLiteral("quorvan.exe");
}

QString fileNamed(const QString& folder, const QString& name) {
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString& f : files)
        if (f.compare(name, Qt::CaseInsensitive) == 0) return folder + u'/' + f;
    return QString();
}

QStringList setFiles(const QString& folder, const QDate& day) {
    QStringList files;
    for (const QString& name : names(day)) {
        const QString f = fileNamed(folder, name);
        if (f.isEmpty()) return {};
        files << f;
    }
    const QString program = fileNamed(folder, oldProgramName());
    if (!program.isEmpty()) files << program;
    return files;
}

QString computerName() {
    return thiscomputer::name();
}

QString defaultFolder() {
    return userini::home() + QStringLiteral("/backup");
}

QString folderFor(const QString& kiBackup) {
    return kiBackup.trimmed().isEmpty() ? defaultFolder() : userini::nativePath(kiBackup.trimmed());
}

bool isDefaultFolder(const QString& folder) {
    return QDir::cleanPath(userini::nativePath(folder)) == QDir::cleanPath(defaultFolder());
}

Sources currentSources() {
    const TProgramState& st = programState();
    return {userini::nativePath(st.ITEM_datalocation), userini::iniPath()};
}

namespace {

qint64 pieces(const QString& file) {
    return (QFileInfo(file).size() + os::kFilePiece - 1) / os::kFilePiece;
}

}  // namespace

int copySteps(const Sources& src) {
    qint64 n = 0;
    for (const QString& f : {src.dataFile, src.iniFile}) n += 2 * pieces(f);
    return int(std::min<qint64>(n, std::numeric_limits<int>::max()));
}

namespace {

// Thrown out of a copy's piece when the user stops it.
struct Stopped {};

// The new files of a copy that is not finished; they go with the copy however it ends.
class MadeFiles {
  public:
    ~MadeFiles() { drop(); }
    void add(const QString& f) { files_ << f; }
    const QStringList& files() const { return files_; }
    void drop() {
        for (const QString& f : files_) QFile::remove(f);
        files_.clear();
    }
    void keep() { files_.clear(); }

  private:
    QStringList files_;
};

}  // namespace

Result copySet(const Sources& src, const QString& folder, const QDate& day, const Step& step,
               const Stop& stop) {
    Result r;
    const QStringList targets = names(day);
    const QStringList sources = {src.dataFile, src.iniFile};
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
        r.message = QStringLiteral("백업 위치 %1 에 쓸 수 없습니다.\n다른 위치를 선택하십시오.")
                        .arg(folder);
        return r;
    }
    const std::function<void()> piece = [&step, &stop] {
        if (step) step();
        if (stop && stop()) throw Stopped{};
    };
    MadeFiles made;
    try {
        for (int i = 0; i < sources.size(); ++i) {
            const QString tmp = folder + QStringLiteral("/.") + targets[i] + QStringLiteral(".new");
            QFile::remove(tmp);
            if (!QFile::exists(sources[i])) {
                r.message = QStringLiteral("백업할 파일 %1 없습니다.")
                                .arg(text::withParticle(sources[i], text::Particle::Subject));
                return r;
            }
            made.add(tmp);
            // The copy is read back and must hold exactly the bytes read from its source.
            // The settings file holds the database password: the set's copy is readable by its
            // owner only, whatever the mode of the file it was copied from.
            const bool secret = sources[i] == src.iniFile;
            if (os::copyChecked(sources[i], tmp, piece) != os::CheckedCopy::Done ||
                (secret &&
                 !QFile::setPermissions(tmp, QFileDevice::ReadOwner | QFileDevice::WriteOwner))) {
                r.message =
                    QStringLiteral("%1 %2에 복사하지 못했습니다.")
                        .arg(text::withParticle(sources[i], text::Particle::Object), folder);
                return r;
            }
        }
    } catch (const Stopped&) {
        r.cancelled = true;
        r.message = QStringLiteral("백업을 중지했습니다. 백업 위치의 파일은 그대로입니다.");
        return r;
    }
    // Every new file is complete: only now do they replace the old set.
    for (int i = 0; i < targets.size(); ++i) {
        const QString dst = folder + u'/' + targets[i];
        QFile::remove(dst);
        if (!QFile::rename(made.files()[i], dst)) {
            r.message = QStringLiteral("%1 만들지 못했습니다.")
                            .arg(text::withParticle(dst, text::Particle::Object));
            return r;
        }
    }
    made.keep();
    // The program file of an older set would be restored with the new data as if it were of
    // the same day.
    const QString oldProgram = fileNamed(folder, oldProgramName());
    if (!oldProgram.isEmpty()) QFile::remove(oldProgram);
    r.ok = true;
    return r;
}

Result copyCurrentSet(const QString& folder, const QDate& day) {
    const Sources src = currentSources();
    TGaugeScope progress(copySteps(src));
    // The user's input waits: a second click could start a second copy of the same set.
    return copySet(src, folder, day, [&progress] {
        progress.step();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

int otherAttachments(Tdbmdl_f* dm) {
    if (!dm->Sale_Database1->connected()) return 0;
    return otherAttachments(*dm->Sale_Database1);
}

int otherAttachments(db::Database& database) {
    try {
        // The monitoring tables keep their first picture for the whole transaction: ask in a
        // transaction of its own, so the answer is of this moment.
        db::ReadQuery read(&database);
        read.q.addSql(QStringLiteral("select count(*) from mon$attachments"));
        read.q.addSql(QStringLiteral(
            "where mon$attachment_id <> current_connection and mon$system_flag = 0"));
        read.q.open();
        return read.q.field(0).asInteger();
    } catch (const std::exception&) {
        return -1;
    }
}

Result backupConnected(Tdbmdl_f* dm, const QString& folder, const QDate& day) {
    Result r;
    const int others = otherAttachments(dm);
    if (others != 0) {
        r.message =
            others > 0 ? QStringLiteral(
                             "다른 사용자가 데이터에 접속해 있어 백업할 수 없습니다.\n"
                             "다른 컴퓨터의 프로그램을 모두 종료한 뒤 다시 백업하십시오.")
                       : QStringLiteral("데이터의 접속 상태를 확인할 수 없어 백업하지 않았습니다.");
        return r;
    }
    // A failure leaves the old figures, which is no reason to go without the backup.
    datafile::refreshIndexStatistics(dm);
    const QString name = dm->Sale_Database1->databaseName;
    // A file copied while attached may hold half-written pages: detach for the copy, and keep
    // the engine's lock on the file meanwhile, so that no one attaches and writes into it.
    dm->disconnectAll();
    const QString dataFile = currentSources().dataFile;
    std::optional<db::DataFileLock> lock;
    if (QFileInfo::exists(dataFile)) lock.emplace(dataFile);
    if (lock && lock->state() == db::DataFileLock::State::InUse)
        r.message = QStringLiteral(
            "다른 사용자가 데이터를 사용 중이라 백업하지 않았습니다.\n"
            "다른 컴퓨터의 프로그램을 모두 종료한 뒤 다시 백업하십시오.");
    else
        r = copyCurrentSet(folder, day);
    lock.reset();
    try {
        dm->connectMain(name);
        settingsrow::reopen(dm);
    } catch (const std::exception& e) {
        r.ok = false;
        r.message += QStringLiteral("\n데이터에 다시 연결하지 못했습니다: %1").arg(db::userText(e));
    }
    return r;
}

}  // namespace backupset
