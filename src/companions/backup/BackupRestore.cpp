#include "companions/backup/BackupRestore.h"

#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

#include "common/data/DataAccount.h"
#include "common/data/IndexStatistics.h"
#include "common/program/ThisComputer.h"
#include "common/program/UserIni.h"
#include "companions/AdminCommand.h"
#include "companions/serversetup/ServerSetup.h"
#include "companions/upgrade/AdministratorsFile.h"
#include "companions/upgrade/CodeGrants.h"
#include "companions/upgrade/SchemaObjects.h"
#include "companions/upgrade/SchemaSteps.h"
#include "platform/db/DataFileLock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadQuery.h"
#include "platform/os/FileAccess.h"
#include "platform/os/FileHash.h"
#include "platform/os/IniFile.h"
#include "platform/text/Particle.h"
#include "platform/ui/NumberFormat.h"

namespace backuptool {

QList<SetRow> listSets(const QString& folder) {
    QList<SetRow> rows;
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) return rows;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi = it.nextFileInfo();
        // Our own unfinished copies start with a dot; they are no set.
        if (fi.fileName().startsWith(u'.')) continue;
        if (!fi.fileName().endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive)) continue;
        rows.append({fi.fileName(), fi.absoluteFilePath(), fi.size()});
    }
    std::sort(rows.begin(), rows.end(),
              [](const SetRow& a, const SetRow& b) { return a.path < b.path; });
    return rows;
}

QString sizeText(qint64 bytes) {
    return ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0).format(bytes, 0);
}

Location localDataFile(const QString& iniPath, const QString& computerName) {
    const os::IniFile ini(iniPath);
    if (const QString problem = userini::loadProblem(ini); !problem.isEmpty()) return {{}, problem};
    const userini::DataLocation loc = userini::readDataLocation(ini);
    if (!thiscomputer::isHost(loc.hostname, computerName))
        return {{},
                QStringLiteral("데이터가 다른 컴퓨터(%1)에 있습니다.\n데이터가 있는 컴퓨터에서 "
                               "백업/복원하십시오.")
                    .arg(loc.hostname.trimmed())};
    const QString path = loc.datalocation.trimmed().isEmpty()
                             ? userini::defaultDataFile()
                             : userini::nativePath(loc.datalocation.trimmed());
    return {path, {}};
}

QString defaultRestoreFolder(const QString& iniPath, const QString& computerName) {
    const Location loc = localDataFile(iniPath, computerName);
    if (!loc.dataFile.isEmpty()) return QFileInfo(loc.dataFile).absolutePath();
    return QFileInfo(userini::defaultDataFile()).absolutePath();
}

QString keptName(const QString& file, const QDateTime& now) {
    const QFileInfo fi(file);
    const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    return fi.absolutePath() + u'/' + fi.completeBaseName() + QStringLiteral(".before-restore-") +
           now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + suffix;
}

namespace {

// The refusal while anyone is attached, of the work named ("복원", "백업").
QString inUseText(const QString& work) {
    return QStringLiteral(
               "다른 사용자가 데이터를 사용 중이라 %1하지 않았습니다.\n"
               "모든 컴퓨터의 쿼르반 프로그램과 데이터 서버의 접속을 끝낸 뒤 다시 시도하십시오.")
        .arg(work);
}

// The refusal where the engine's lock on an existing data file cannot be had, else empty.
QString lockRefusal(const db::DataFileLock& lock, const QString& dataFile, const QString& work) {
    switch (lock.state()) {
        case db::DataFileLock::State::Held:
            return {};
        case db::DataFileLock::State::InUse:
            return inUseText(work);
        case db::DataFileLock::State::NoFile:
            break;
    }
    return QStringLiteral(
               "데이터 파일 %1 읽을 수 없어 %2하지 않았습니다.\n파일의 권한을 확인하십시오.")
        .arg(text::withParticle(dataFile, text::Particle::Object), work);
}

// Attaches database to dataFile alone for the backup: empty when no one else is attached, else
// the Korean refusal. A plain connection with the engine's own cache: the program's data module
// would size a cache for the whole file that these few statements never fill, and setting it up and
// giving it back costs more than they do.
QString attachAlone(db::Database& database, const QString& dataFile, QString* details) {
    const QString work = QStringLiteral("백업");
    const QString notDone = QStringLiteral("\n백업하지 않았습니다.");
    try {
        database.databaseName = dataFile;
        dataaccount::apply(database);
        companions::withoutFileTriggers(database);
        database.connect();
    } catch (const db::DbError& e) {
        if (details) *details = e.details();
        // Another program, or a server, has the file open: someone is connected, nothing is
        // wrong with the file.
        if (e.kind() == db::DbError::Kind::InUse) return inUseText(work);
        return QStringLiteral("데이터 파일 %1 열 수 없습니다.\n%2")
                   .arg(text::withParticle(dataFile, text::Particle::Object), e.userText()) +
               notDone;
    }
    const int others = backupset::otherAttachments(database);
    if (others > 0) return inUseText(work);
    if (others < 0) return QStringLiteral("데이터의 접속 상태를 확인할 수 없습니다.") + notDone;
    return {};
}

}  // namespace

Outcome backup(const backupset::Sources& src, const QString& folder, const QDate& day,
               const backupset::Step& step, const backupset::Stop& stop) {
    Outcome o;
    if (!QFileInfo::exists(src.dataFile)) {
        o.message = QStringLiteral("백업할 데이터 파일 %1 없습니다.")
                        .arg(text::withParticle(src.dataFile, text::Particle::Subject));
        return o;
    }
    {
        db::Database database;
        if (const QString refusal = attachAlone(database, src.dataFile, &o.details);
            !refusal.isEmpty()) {
            o.message = refusal;
            return o;
        }
        try {
            datafile::recomputeIndexStatistics(database);
        } catch (const std::exception&) {
            // A failure leaves the old figures, which is no reason to go without the backup.
        }
    }
    // No one attaches while the file is copied: a copy of a file being written could hold half
    // of a save.
    const db::DataFileLock lock(src.dataFile);
    if (QString refusal = lockRefusal(lock, src.dataFile, QStringLiteral("백업"));
        !refusal.isEmpty()) {
        o.message = refusal;
        return o;
    }
    const backupset::Result r = backupset::copySet(src, folder, day, step, stop);
    o.ok = r.ok;
    o.cancelled = r.cancelled;
    o.message = r.ok ? QStringLiteral("백업완료... 정상적으로 백업되었습니다.\n%1")
                           .arg(QDir::toNativeSeparators(folder))
                     : r.message;
    if (r.ok && !r.warning.isEmpty()) o.message += QStringLiteral("\n\n") + r.warning;
    return o;
}

namespace {

// Thrown out of a copy's piece when the user stops it.
struct Stopped {};

// The temporary files of a restore; they go however it ends, unless put in place.
class Temporaries {
  public:
    ~Temporaries() {
        for (const QString& f : files_) QFile::remove(f);
    }
    void add(const QString& f) { files_ << f; }
    void keep(const QString& f) { files_.removeAll(f); }

  private:
    QStringList files_;
};

// False for a data file cut short: the engine grows its files by whole pages, of the size its
// header gives. A file whose header is no data file's is left to the attachment to judge.
bool wholePages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return true;
    const QByteArray head = f.read(18);
    if (head.size() < 18) return true;
    const int pageSize = quint8(head[16]) | (quint8(head[17]) << 8);
    if (pageSize < 1024 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return true;
    return f.size() % pageSize == 0;
}

// A rename that replaces the target, as one step of the file system.
bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Keeps file under kept as well, without a moment in which file is missing: a second name for
// the same file, else (a file system without such names) a rename.
bool keepAside(const QString& file, const QString& kept) {
    if (QFileInfo::exists(kept)) return false;
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(kept).constData()) == 0)
        return true;
    return QFile::rename(file, kept);
}

// Undoes keepAside after the file's place was taken or left empty.
void putBack(const QString& kept, const QString& file) {
    replaceFile(kept, file);
}

qint64 pieces(const QString& file) {
    return (QFileInfo(file).size() + os::kFilePiece - 1) / os::kFilePiece;
}

// The refusal where the restored file cannot take the owner, group and mode of the one it
// replaces.
QString restoreAccessRefusal(const os::FileAccess& access) {
    return os::accessRefusal(access, QStringLiteral("복원한 데이터 파일"),
                             companions::asAdministrator()) +
           QStringLiteral("\n복원하지 않았습니다. 현재 데이터는 그대로입니다.");
}

// The shop's own database account the settings file names (the account the program signs in to
// a server with), where it is another than the administrator's; else empty.
QString shopAccount(const os::IniFile& ini) {
    const QString user = ini.value(QStringLiteral("User"), QStringLiteral("DbUser")).trimmed();
    if (user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0) return {};
    return user;
}

// Where a settings file sends the program for its data, as the sign-in reads it.
QString dataPlace(const userini::DataLocation& loc) {
    return userini::nativeDatabaseName(loc).trimmed();
}

// Where the program looks for its data once a set is restored: the set's settings file takes the
// place of current's, unless this computer reaches its data through a server (its server lines
// are then kept, keepServerLines).
userini::DataLocation placeAfterRestore(const userini::DataLocation& current,
                                        const QString& setIni) {
    if (setIni.isEmpty() || !current.hostname.trimmed().isEmpty()) return current;
    const os::IniFile set(setIni);
    if (set.state() != os::IniFile::State::Read) return current;
    return userini::readDataLocation(set);
}

// The file of this computer that a data location opens, by its full path; empty where it names
// no such file (another computer, or a server's alias).
QString fileOfThisComputer(const userini::DataLocation& loc) {
    if (!thiscomputer::isHost(loc.hostname, backupset::computerName())) return {};
    const QString where = loc.datalocation.trimmed();
    const QString path = where.isEmpty() ? userini::defaultDataFile() : userini::nativePath(where);
    if (!QFileInfo(path).isAbsolute()) return {};
    return QDir::cleanPath(path);
}

// Whether two folders are one, also by another way of writing it (a link, "..").
bool sameFolder(const QString& a, const QString& b) {
    const auto real = [](const QString& f) {
        const QString canonical = QFileInfo(f).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(f).absoluteFilePath()) : canonical;
    };
    return real(a) == real(b);
}

// The lines of section "User" that take this computer to its data server and sign it in there.
const char* const kServerLines[] = {"Protocol", "Hostname", "Datalocation", "DbUser", "DbPassword"};

enum class KeptLines { Same, Kept, Failed };

// Gives the settings file at path (a set's, about to take the place of current's file) the server
// lines of current. Same where it had them already; Failed where it cannot be read or written as
// the program writes its settings. setPlace: where the file sent this computer before.
KeptLines keepServerLines(const os::IniFile& current, const QString& path, QString* setPlace) {
    os::IniFile set(path);
    if (set.state() != os::IniFile::State::Read) return KeptLines::Failed;
    *setPlace = dataPlace(userini::readDataLocation(set));
    const QString section = QStringLiteral("User");
    bool changed = false;
    try {
        for (const char* key : kServerLines) {
            const QString k = QString::fromLatin1(key);
            if (!current.contains(section, k) && !set.contains(section, k)) continue;
            const QString value = current.value(section, k);
            if (set.contains(section, k) && set.value(section, k) == value) continue;
            set.setValue(section, k, value);
            changed = true;
        }
        if (changed) userini::saveOwnerOnly(set);
    } catch (const std::exception&) {
        return KeptLines::Failed;
    }
    return changed ? KeptLines::Kept : KeptLines::Same;
}

// The copy of a set, its code made again: made the administrator's where another account owns it
// (*formerOwner, that account), and its code given the rights the scripts give it. Returns the
// refusal where it cannot be made the administrator's; throws db::DbError where a grant fails.
QString takeOwnershipAndGrant(db::Database& copy, QString* formerOwner, QString* details) {
    try {
        *formerOwner = upgrade::makeAdministratorsFile(copy);
    } catch (const db::DbError& e) {
        *details = e.details();
        return e.userText() + QStringLiteral("\n복원하지 않았습니다. 현재 데이터는 그대로입니다.");
    }
    upgrade::grantToCode(copy, upgrade::schemaSteps());
    return {};
}

// The sentence that closes a restore whose set lacks steps of this program's schema (a set made
// before them): the program would refuse work on the file until the upgrade adds them. Empty
// when the set has them all, or when they cannot be read (the program then says what it misses
// where it meets it).
QString lackingStepsSentence(db::Database& d) {
    QStringList names;
    try {
        for (const upgrade::SchemaStep& s :
             upgrade::lackingSteps(d, upgrade::stepsAfterMigration(upgrade::schemaSteps())))
            names << s.name;
    } catch (const std::exception&) {
        return {};
    }
    if (names.isEmpty()) return {};
    return QStringLiteral(
               "복원한 데이터 파일은 이 프로그램보다 앞선 때의 것이라 데이터 파일의 단계 %1개"
               "(%2)가 빠져 있습니다. 프로그램을 쓰기 전에 데이터 파일 업그레이드"
               "(QuorvanUpgrade)를 실행하여 빠진 단계를 더하십시오.")
        .arg(names.size())
        .arg(names.join(QStringLiteral(", ")));
}

}  // namespace

Restore::Restore(const QString& bakPath, const QString& targetFolder, const QString& iniPath)
    : bak_(bakPath.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(bakPath).absoluteFilePath())),
      target_(targetFolder.trimmed()),
      ini_(iniPath) {}

int Restore::steps() const {
    qint64 n = 2 * pieces(bak_);
    if (!bak_.isEmpty()) {
        const QString setIni =
            backupset::fileNamed(QFileInfo(bak_).absolutePath(), QStringLiteral("user.ini"));
        if (!setIni.isEmpty()) n += 2 * pieces(setIni);
    }
    return int(std::min<qint64>(n, std::numeric_limits<int>::max()));
}

Outcome Restore::run(const QDateTime& now, const backupset::Step& step,
                     const backupset::Stop& stop) {
    Outcome o;
    if (bak_.isEmpty()) {
        o.message = QStringLiteral("복원할 데이터를 목록에서 선택하십시오.");
        return o;
    }
    const QFileInfo bakInfo(bak_);
    if (!bakInfo.isFile()) {
        o.message = QStringLiteral("복원할 파일 %1 찾을 수 없습니다.")
                        .arg(text::withParticle(bak_, text::Particle::Object));
        return o;
    }
    if (target_.isEmpty() || !QDir().mkpath(target_) || !QFileInfo(target_).isWritable()) {
        o.message = QStringLiteral("복원할 위치 %1에 쓸 수 없습니다.\n다른 위치를 선택하십시오.")
                        .arg(target_);
        return o;
    }
    const QString setIni = backupset::fileNamed(bakInfo.absolutePath(), QStringLiteral("user.ini"));
    // The settings this computer runs on now: the shop's account, which a server admits to the
    // data file only with the rights the server setup gave it on the file replaced, and the data
    // location, which the set's settings file may move.
    const os::IniFile current(ini_);
    const QString account = shopAccount(current);
    const userini::DataLocation currentPlace = userini::readDataLocation(current);
    // The file written is the one the program opens after the restore: a file of another name
    // written beside it would be told restored while the program goes on with the old data.
    const QString opened = fileOfThisComputer(placeAfterRestore(currentPlace, setIni));
    const QString dataFile =
        opened.isEmpty() ? QDir(target_).absoluteFilePath(QLatin1String(kDataFileName)) : opened;
    if (!opened.isEmpty() && !sameFolder(QFileInfo(opened).absolutePath(), target_)) {
        o.message =
            QStringLiteral(
                "프로그램은 설정 파일(User.ini)의 Datalocation에 적힌 데이터 파일 %1 "
                "엽니다. 선택한 복원 위치 %2에 복원하면 프로그램이 열지 않는 %3에 쓰게 "
                "되므로 복원하지 않았습니다.\n복원할 위치를 %4 고르십시오. 현재 "
                "데이터는 그대로입니다.")
                .arg(text::withParticle(opened, text::Particle::Object), target_,
                     QDir(target_).absoluteFilePath(QFileInfo(opened).fileName()),
                     text::withParticle(QFileInfo(opened).absolutePath(), text::Particle::Toward));
        return o;
    }
    const QString work = QStringLiteral("복원");
    // Refused while anyone is attached to the data file it replaces: told by the engine's own
    // lock, which any engine that has the file open holds (this computer's programs, or its
    // server for the clients it serves), and which a damaged file does not change.
    if (QFileInfo::exists(dataFile)) {
        const db::DataFileLock lock(dataFile);
        if (QString refusal = lockRefusal(lock, dataFile, work); !refusal.isEmpty()) {
            o.message = refusal;
            return o;
        }
        // Told before the copy, which takes minutes on a large file, and given after it.
        if (const os::FileAccess access = os::accessGivable(dataFile); !access.done) {
            o.message = restoreAccessRefusal(access);
            return o;
        }
    }
    if (!wholePages(bak_)) {
        o.message = QStringLiteral(
                        "%1 잘렸거나 손상된 파일이라 복원하지 않았습니다.\n현재 데이터는 "
                        "그대로입니다.")
                        .arg(text::withParticle(bak_, text::Particle::Topic));
        return o;
    }
    const QString program =
        backupset::fileNamed(bakInfo.absolutePath(), backupset::oldProgramName());

    const std::function<void()> piece = [&step, &stop] {
        if (step) step();
        if (stop && stop()) throw Stopped{};
    };
    Temporaries temps;
    // A copy that holds exactly the bytes read from its source, else the message naming it.
    auto copyChecked = [&](const QString& from, const QString& to) -> QString {
        QFile::remove(to);
        temps.add(to);
        const os::CheckedCopy copied = os::copyChecked(from, to, piece, [&] {
            if (afterCopy) afterCopy(to);
        });
        if (copied == os::CheckedCopy::NotCopied)
            return QStringLiteral(
                       "%1 %2에 복사하지 못했습니다.\n디스크의 빈 공간과 쓰기 권한을 "
                       "확인하십시오.")
                .arg(text::withParticle(from, text::Particle::Object),
                     QFileInfo(to).absolutePath());
        if (copied == os::CheckedCopy::Differs)
            return QStringLiteral(
                       "%1의 복사본이 원본과 다릅니다.\n디스크를 확인한 뒤 다시 "
                       "시도하십시오.")
                .arg(from);
        return {};
    };

    bool serverKept = false;
    QString setPlace;
    QStringList privilegesTaken;
    QStringList remade;
    QString formerOwner;
    QString lacking;
    const QString tmpData = QFileInfo(dataFile).absolutePath() + QStringLiteral("/.") +
                            QFileInfo(dataFile).fileName() + QStringLiteral(".restore");
    const QString tmpIni = QFileInfo(ini_).absolutePath() + QStringLiteral("/.") +
                           QFileInfo(ini_).fileName() + QStringLiteral(".restore");
    try {
        if (QString m = copyChecked(bak_, tmpData); !m.isEmpty()) {
            o.message = m + QStringLiteral("\n현재 데이터는 그대로입니다.");
            return o;
        }
        // The copy must open as a main data file before it replaces one.
        bool granting = false;
        try {
            db::Database d;
            d.databaseName = tmpData;
            companions::withoutFileTriggers(d);
            d.connect();
            // What follows reads and writes the copy as its administrator: code the set brings
            // along would run so, and a privilege it brings would be served. Before anything
            // runs, the schema's code is made again from the scripts and what the set brings is
            // taken away; a copy with code of names the schema does not know is refused.
            const upgrade::MadeSafe safe = upgrade::makeSafeForAdministrator(d);
            if (!safe.foreign.isEmpty()) {
                o.message = upgrade::foreignObjectsRefusal(
                    safe.foreign,
                    QStringLiteral("복원하지 않았습니다. 현재 데이터는 그대로입니다."),
                    QStringLiteral(
                        "이 객체들이 없는 다른 백업을 고르거나, 컨설턴트나 다른 프로그램이 더한 "
                        "것이라면 백업한 데이터 파일에서 관리자가 지운 뒤 다시 백업하여 "
                        "복원하십시오. 누가 더했는지 모르는 객체라면 프로그램을 공급한 곳에 "
                        "문의하십시오."));
                return o;
            }
            privilegesTaken = safe.removed;
            remade = safe.notAsMade;
            if (const QString m = takeOwnershipAndGrant(d, &formerOwner, &o.details);
                !m.isEmpty()) {
                o.message = m;
                return o;
            }
            db::ReadQuery read(&d);
            read.q.addSql(QStringLiteral("select count(*) from myinfo"));
            read.q.open();
            read.q.close();
            lacking = lackingStepsSentence(d);
            // A set made before the server setup gives the shop's account no right on the file:
            // every sign-in through the server would be refused. The copy gets what the setup
            // gives it (the statement of the setup's own script), before it takes the place of
            // the file it replaces; where it cannot, nothing is swapped.
            granting = !account.isEmpty();
            if (granting) {
                QString why;
                const QString grant = serversetup::grantStatement(account, &why);
                if (grant.isEmpty()) throw db::DbError(why);
                d.executeImmediate(grant);
            }
        } catch (const db::DbError& e) {
            if (granting) {
                o.details = e.details();
                o.message = QStringLiteral(
                                "가게의 데이터베이스 계정 %1의 권한을 복원한 데이터 파일에 줄 수 "
                                "없어 복원하지 않았습니다. 현재 데이터는 그대로입니다.\n%2\n\n"
                                "관리자가 서버 구성 마법사(QuorvanServerSetup)를 다시 실행하면 "
                                "계정의 권한이 주어집니다.")
                                .arg(account, e.userText());
                return o;
            }
            o.details = e.details();
            o.message =
                QStringLiteral("%1 쿼르반 데이터 파일로 열 수 없어 복원하지 않았습니다.\n%2")
                    .arg(text::withParticle(bak_, text::Particle::Object), e.userText());
            return o;
        }
        if (!setIni.isEmpty()) {
            QString m = copyChecked(setIni, tmpIni);
            // A computer that reaches its data through a server (the server computer itself,
            // after the server setup) stays on it: the set may come from before the setup and
            // would open the file with this computer's own engine, locking every clerk out.
            if (m.isEmpty() && !currentPlace.hostname.trimmed().isEmpty()) {
                switch (keepServerLines(current, tmpIni, &setPlace)) {
                    case KeptLines::Same:
                        break;
                    case KeptLines::Kept:
                        serverKept = true;
                        break;
                    case KeptLines::Failed:
                        m = QStringLiteral(
                                "백업의 설정 파일 %1 읽거나 고쳐 쓸 수 없어 이 컴퓨터의 데이터 "
                                "서버 설정을 지킬 수 없으므로 복원하지 않았습니다.")
                                .arg(text::withParticle(setIni, text::Particle::Object));
                        break;
                }
            }
            // The settings file holds the database password: the copy, made with the mode of the
            // set's file, is narrowed to its owner before it takes its place.
            // Run by the administrator for a clerk (sudo with the clerk's QUORVAN_HOME), the
            // copy takes the owner of the folder it lies in: the clerk's settings stay his.
            if (m.isEmpty() &&
                (!QFile::setPermissions(tmpIni, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
                 !os::takeFolderOwner(tmpIni)))
                m = QStringLiteral("설정 파일 %1 읽기 권한을 바꾸지 못했습니다.")
                        .arg(text::withParticle(tmpIni, text::Particle::Object));
            if (!m.isEmpty()) {
                o.message = m + QStringLiteral("\n현재 데이터는 그대로입니다.");
                return o;
            }
        }
    } catch (const Stopped&) {
        o.cancelled = true;
        o.message = QStringLiteral("복원을 중지했습니다. 현재 데이터는 그대로입니다.");
        return o;
    }

    // The copy took a while: someone may have signed in meanwhile. From here to the swap the
    // engine's lock is held, so that no one can attach to the file before it is moved aside and
    // go on writing into the kept file.
    const bool hadData = QFileInfo::exists(dataFile);
    db::DataFileLock lock(hadData ? dataFile : QString());
    if (hadData) {
        if (QString refusal = lockRefusal(lock, dataFile, work); !refusal.isEmpty()) {
            o.message = refusal;
            return o;
        }
    }
    // The new file takes the owner, group and mode of the file it replaces before the files change
    // places: a server running as its own user opens the data file through them, and a file of
    // the restoring user's group would lock every other computer out. Where not all three can be
    // given, nothing changes.
    if (hadData) {
        if (const os::FileAccess access = os::giveAccessOf(tmpData, dataFile); !access.done) {
            o.message = restoreAccessRefusal(access);
            return o;
        }
    }
    // Everything is copied and checked: now the files change places, the current ones kept.
    QString keptData;
    if (hadData) {
        keptData = keptName(dataFile, now);
        if (!keepAside(dataFile, keptData)) {
            o.message = QStringLiteral("현재 데이터 파일 %1 보관하지 못해 복원하지 않았습니다.")
                            .arg(text::withParticle(dataFile, text::Particle::Object));
            return o;
        }
    }
    if (!replaceFile(tmpData, dataFile)) {
        if (hadData) putBack(keptData, dataFile);
        o.message = QStringLiteral(
                        "복원한 데이터 파일을 %1 자리에 둘 수 없습니다.\n현재 데이터는 "
                        "그대로입니다.")
                        .arg(dataFile);
        return o;
    }
    temps.keep(tmpData);
    QString keptIni;
    if (!setIni.isEmpty()) {
        const bool hadIni = QFileInfo::exists(ini_);
        if (hadIni) keptIni = keptName(ini_, now);
        const bool iniKept = hadIni && keepAside(ini_, keptIni);
        if ((hadIni && !iniKept) || !replaceFile(tmpIni, ini_)) {
            // The data file goes back too: a set is restored whole or not at all.
            if (iniKept) putBack(keptIni, ini_);
            if (hadData)
                putBack(keptData, dataFile);
            else
                QFile::remove(dataFile);
            o.message = QStringLiteral(
                            "설정 파일 %1 바꾸지 못해 복원하지 않았습니다.\n현재 "
                            "데이터는 그대로입니다.")
                            .arg(text::withParticle(ini_, text::Particle::Object));
            return o;
        }
        temps.keep(tmpIni);
    }
    lock.release();

    o.ok = true;
    o.keptData = keptData;
    o.keptIni = keptIni;
    // The set's settings file would have sent this computer elsewhere than the server it uses:
    // its server lines were kept, and that is said.
    const QString keptServer =
        serverKept
            ? QStringLiteral(
                  "백업의 설정 파일(user.ini)은 이 컴퓨터가 쓰던 데이터 서버(%1)가 아닌 %2의 "
                  "데이터를 엽니다. 이 컴퓨터의 서버 설정(Protocol, Hostname, Datalocation, "
                  "DbUser, DbPassword)은 그대로 두었으므로 이 컴퓨터는 계속 서버의 데이터를 "
                  "씁니다.")
                  .arg(dataPlace(currentPlace),
                       setPlace.isEmpty() ? QStringLiteral("(위치 없음)") : setPlace)
            : QString();
    QStringList lines;
    // A computer whose data is on a server (a clerk's) goes on with the server's data: the file
    // written here is a copy beside it that the program does not open, and is headed so.
    const bool besideServer =
        opened.isEmpty() && !currentPlace.hostname.trimmed().isEmpty() &&
        !thiscomputer::isHost(currentPlace.hostname, backupset::computerName());
    if (besideServer)
        lines << QStringLiteral(
                     "복원완료... 백업의 데이터 파일을 이 컴퓨터의 %1에 복사해 두었습니다.\n이 "
                     "컴퓨터의 쿼르반은 데이터 서버(%2)의 데이터를 쓰므로 이 파일을 열지 "
                     "않습니다. 서버의 데이터를 복원하려면 서버 컴퓨터에서 복원하십시오.")
                     .arg(dataFile, dataPlace(currentPlace));
    else
        lines << (setIni.isEmpty()
                      ? QStringLiteral(
                            "복원완료... 데이터 파일을 복원했습니다.\n백업 위치에 설정 파일"
                            "(user.ini)이 없어 설정은 그대로입니다.")
                  : keptServer.isEmpty()
                      ? QStringLiteral("복원완료... 정상적으로 복원 되었습니다.")
                      : QStringLiteral("복원완료... 데이터 파일과 설정 파일을 복원했습니다."));
    if (!account.isEmpty())
        lines << QStringLiteral(
                     "가게의 데이터베이스 계정 %1에 복원한 데이터 파일의 권한을 "
                     "주었습니다.")
                     .arg(account);
    // A data location this program cannot follow to a file (a server's alias, another
    // computer's path): the file written is named, to be checked against it.
    if (opened.isEmpty() && !besideServer)
        lines << QStringLiteral(
                     "복원한 데이터 파일은 %1입니다. 설정 파일(User.ini)의 데이터 위치(%2)가 이 "
                     "파일인지 확인하십시오.")
                     .arg(dataFile, dataPlace(placeAfterRestore(currentPlace, setIni)));
    if (!formerOwner.isEmpty()) lines << upgrade::ownerChangedText(formerOwner);
    if (!privilegesTaken.isEmpty())
        lines << QStringLiteral(
                     "백업의 데이터 파일에 있던, 프로그램이 주지 않는 매핑과 권한을 없앴습니다: %1")
                     .arg(privilegesTaken.join(QStringLiteral(", ")));
    if (!remade.isEmpty()) lines << upgrade::notAsMadeText(remade);
    if (!keptData.isEmpty())
        lines << QStringLiteral("복원 전의 데이터는 %1에 보관했습니다.").arg(keptData);
    if (!program.isEmpty())
        lines << QStringLiteral(
            "백업에 들어 있는 프로그램 파일(quorvan.exe)은 이 컴퓨터에서 쓰지 않으므로 "
            "복원하지 않았습니다.");
    if (!keptServer.isEmpty()) lines << QString() << keptServer;
    if (!lacking.isEmpty()) lines << QString() << lacking;
    o.message = lines.join(u'\n');
    return o;
}

}  // namespace backuptool
