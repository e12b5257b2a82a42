#include "companions/upgrade/UpgradeRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>

#include "common/data/DataAccount.h"
#include "common/data/DataFile.h"
#include "common/data/IndexStatistics.h"
#include "common/data/MonthSums.h"
#include "common/program/UserIni.h"
#include "companions/AdminCommand.h"
#include "companions/serversetup/ServerSetup.h"
#include "companions/upgrade/AdministratorsFile.h"
#include "companions/upgrade/CodeGrants.h"
#include "companions/upgrade/Migration.h"
#include "companions/upgrade/SchemaGate.h"
#include "companions/upgrade/SchemaObjects.h"
#include "companions/upgrade/SchemaSteps.h"
#include "companions/upgrade/WorkingCopy.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ForcedWrites.h"
#include "platform/db/PageCache.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/os/FileAccess.h"
#include "platform/os/FileHash.h"
#include "platform/os/IniFile.h"

namespace upgrade {

namespace {

constexpr int kFinishingSteps = 6;  // recount, month sums, statistics, grants, check, replace

void connectTo(db::Database& d, const QString& name) {
    d.databaseName = name;
    dataaccount::apply(d);
    companions::withoutFileTriggers(d);
    d.connect();
}

// The file's own objects by kind: what an upgraded file and a new one must hold alike.
QMap<QString, qint64> objectCounts(db::Database& database) {
    db::Transaction tr;
    tr.defaultDatabase = &database;
    tr.params = db::Transaction::snapshotReadParams();
    tr.startTransaction();
    QMap<QString, qint64> out;
    const struct {
        const char* kind;
        const char* sql;
    } kinds[] = {
        {"테이블",
         "select count(*) from rdb$relations where coalesce(rdb$system_flag, 0) = 0 "
         "and rdb$view_blr is null"},
        {"뷰",
         "select count(*) from rdb$relations where coalesce(rdb$system_flag, 0) = 0 and "
         "rdb$view_blr is not null"},
        {"열", "select count(*) from rdb$relation_fields where coalesce(rdb$system_flag, 0) = 0"},
        {"색인", "select count(*) from rdb$indices where coalesce(rdb$system_flag, 0) = 0"},
        {"트리거", "select count(*) from rdb$triggers where coalesce(rdb$system_flag, 0) = 0"},
        {"발생기", "select count(*) from rdb$generators where coalesce(rdb$system_flag, 0) = 0"},
        {"함수", "select count(*) from rdb$functions where coalesce(rdb$system_flag, 0) = 0"},
        {"프로시저", "select count(*) from rdb$procedures where coalesce(rdb$system_flag, 0) = 0"},
    };
    for (const auto& k : kinds)
        out[QString::fromUtf8(k.kind)] =
            db::scalar<qint64>(tr, QString::fromUtf8(k.sql)).value_or(0);
    tr.commit();
    return out;
}

// The objects of a new file made from the same scripts.
QMap<QString, qint64> newFileCounts(const QString& given) {
    QMap<QString, qint64> counts;
    onNewFile(given, [&](db::Database& d) { counts = objectCounts(d); });
    return counts;
}

bool forcedWritesOf(db::Database& database) {
    db::Transaction tr;
    tr.defaultDatabase = &database;
    tr.params = db::Transaction::snapshotReadParams();
    tr.startTransaction();
    const int on = db::scalar<int>(tr, QStringLiteral("select mon$forced_writes from "
                                                      "mon$database"))
                       .value_or(1);
    tr.commit();
    return on != 0;
}

// The shop's own database account that User.ini names, where it is another than the one the
// upgrade signs in with (the file's administrator); else empty.
QString shopAccount(const QString& signedInAs) {
    const QString user = os::IniFile(userini::iniPath())
                             .value(QStringLiteral("User"), QStringLiteral("DbUser"))
                             .trimmed();
    if (user.compare(signedInAs, Qt::CaseInsensitive) == 0 ||
        user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0)
        return {};
    return user;
}

// The check before any step: the file's code is made safe to write as its administrator (or
// refused). An older file's own tables, columns, generators and indexes are named with it: its
// upgrade ends checked against a new file, object for object, which they would fail only after
// every step had run. (A file already at 7.0 is not so checked, and keeps them.) Nothing is
// changed when anything is named.
MadeSafe firstCheck(db::Database& database, const QList<SchemaStep>& steps) {
    const QStringList additions =
        isUpgraded(database) ? QStringList() : unknownDataObjects(database, steps);
    if (additions.isEmpty()) return makeSafeForAdministrator(database, steps);
    MadeSafe refused;
    refused.foreign = foreignObjects(database, steps) + additions;
    return refused;
}

// The closing message's line naming the privileges the file brought and the run took away.
QString privilegesTakenLine(const QStringList& removed) {
    if (removed.isEmpty()) return {};
    return QStringLiteral(
               "\n\n데이터 파일에 있던 다음 매핑과 권한은 프로그램이 주는 것이 아니어서 "
               "없앴습니다: %1\n꼭 필요한 권한이면 관리자가 그 권한이 필요한 계정에만 다시 "
               "주십시오. PUBLIC이나 관리자 권한(RDB$ADMIN)으로 준 것은 업그레이드와 복원 때마다 "
               "다시 없어집니다.")
        .arg(removed.join(QStringLiteral(", ")));
}

// Runs body in a transaction of its own on database with the default parameters.
template <class F>
void inTransaction(db::Database& database, F&& body) {
    db::inOwnTransaction(database, QByteArray(), std::forward<F>(body));
}

// The file made the administrator's where another account owns it, before anything of it runs
// as the administrator; said in the log and the closing message.
void takeOwnership(db::Database& database, RunResult& r) {
    r.formerOwner = makeAdministratorsFile(database);
    if (!r.formerOwner.isEmpty())
        r.log << QStringLiteral("파일의 소유자 %1 → %2 (관리자가 백업하고 복원)")
                     .arg(r.formerOwner, database.userName);
}

// The schema's code, made again, given again the rights the scripts give it.
void giveCodeItsRights(db::Database& database, const QList<SchemaStep>& steps, QStringList& log) {
    log << QStringLiteral("코드에 준 권한: %1개").arg(grantToCode(database, steps));
}

}  // namespace

UpgradeRun::UpgradeRun(const Target& target, RunSettings settings, RunProgress* progress)
    : target_(target), settings_(std::move(settings)), progress_(progress ? progress : &silent_) {
    if (settings_.backupFolder.isEmpty())
        settings_.backupFolder = userini::home() + QStringLiteral("/backup");
    if (settings_.logFile.isEmpty())
        settings_.logFile = userini::home() + QStringLiteral("/upgrade.log");
}

QString itemlessEntriesText(qint64 rows) {
    return QStringLiteral(
               "금전출납의 수입·지출 %1건은 그 항목(계정과목)이 데이터 파일에 없어 "
               "항목 없이 옮겨졌습니다. 이전 프로그램에서 지운 항목의 내역일 수 "
               "있으니, 금전출납장에서 그 내역의 항목을 확인하십시오.")
        .arg(rows);
}

QStringList UpgradeRun::stepNames() {
    QStringList names{QStringLiteral("copy"), QStringLiteral("owner"), QStringLiteral("schema70")};
    for (const MigrationBlock& b : migrationBlocks(schemaSteps()))
        for (const MigrationStep& s : b.steps) names << s.name;
    for (const SchemaStep& s : stepsAfterMigration(schemaSteps())) names << s.name;
    names << QStringLiteral("recount") << QStringLiteral("monthsums")
          << QStringLiteral("statistics") << QStringLiteral("grants") << QStringLiteral("check")
          << QStringLiteral("replace");
    return names;
}

RunResult UpgradeRun::run() {
    RunResult r;
    QStringList& log = r.log;
    const QDateTime now = settings_.now.isValid() ? settings_.now : QDateTime::currentDateTime();
    const auto writeLog = [&] {
        QDir().mkpath(QFileInfo(settings_.logFile).absolutePath());
        QFile f(settings_.logFile);
        const bool had = f.exists();
        // The log is for whoever looks later; a log that cannot be written stops nothing.
        if (!f.open(QIODevice::Append | QIODevice::Text)) return;
        // Made by the administrator for a clerk: the clerk's, as the folder it lies in.
        if (!had) os::takeFolderOwner(settings_.logFile);
        QTextStream out(&f);
        out << QStringLiteral("---- %1 %2\n")
                   .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), target_.file);
        for (const QString& line : log) out << line << u'\n';
        out << r.message << u'\n';
        if (!r.details.isEmpty()) out << r.details << u'\n';
    };
    if (!target_.message.isEmpty()) {
        r.message = target_.message;
        writeLog();
        return r;
    }

    int done = 0;
    int max = 1;
    QString current = QStringLiteral("안전 복사본 만들기");
    const auto begin = [&](const QString& name, const QString& label) {
        current = label;
        progress_->stepStarted(label);
        progress_->step(0, 1);
        if (settings_.beforeStep) settings_.beforeStep(name);
    };
    const auto advance = [&] { progress_->overall(++done, max); };
    const StepGauge gauge = [&](int d, int m) { progress_->step(d, m); };

    // Declared before the connection, so that the connection is closed before the copy goes.
    WorkingCopy copy(target_.file);
    db::Database database;
    try {
        const QList<SchemaStep> steps = schemaSteps();
        const QList<MigrationBlock> blocks = migrationBlocks(steps);
        const QList<SchemaStep> later = stepsAfterMigration(steps);

        progress_->overall(0, max);
        begin(QStringLiteral("copy"), current);
        const int pieces = int(QFileInfo(target_.file).size() / os::kFilePiece + 1) * 2;
        int piece = 0;
        if (const QString m = copy.make([&] { progress_->step(++piece, pieces); }); !m.isEmpty()) {
            r.message = m;
            r.details = copy.details();
            log << QStringLiteral("복사본을 만들지 않음");
            writeLog();
            return r;
        }
        log << QStringLiteral("안전 복사본: %1").arg(copy.path());

        // The whole file's pages in the cache where it fits: the blocks rewrite every deal row.
        database.pageBuffers = db::fittedPageBuffers(copy.path());
        connectTo(database, copy.databaseName());
        // Everything below writes as the file's administrator: code the file brings along
        // would run so, and a privilege it brings would outlast the upgrade. Before anything
        // runs, the schema's code is made again from the scripts and what the file brings is
        // taken away; a file with code of names the schema does not know is refused.
        const MadeSafe safe = firstCheck(database, steps);
        if (!safe.foreign.isEmpty()) {
            database.close();
            copy.discard();
            r.message =
                foreignObjectsRefusal(safe.foreign, QStringLiteral("업그레이드하지 않았습니다."));
            log << QStringLiteral("스키마에 없는 코드나 권한: %1")
                       .arg(safe.foreign.join(QStringLiteral(", ")));
            writeLog();
            return r;
        }
        log << QStringLiteral("스키마의 코드 다시 만듦: %1개").arg(safe.remade);
        if (!safe.notAsMade.isEmpty())
            log << QStringLiteral("스키마와 달라 다시 만든 코드: %1")
                       .arg(safe.notAsMade.join(QStringLiteral(", ")));
        if (!safe.removed.isEmpty())
            log << QStringLiteral("파일이 가져온 권한 없앰: %1")
                       .arg(safe.removed.join(QStringLiteral(", ")));
        // A step of its own: a rewrite that fails (a full disk) says so, not the copy's step.
        begin(QStringLiteral("owner"), QStringLiteral("데이터 파일의 소유자 확인"));
        takeOwnership(database, r);
        const bool upgraded = isUpgraded(database);
        QList<SchemaStep> toRun = later;
        if (upgraded) {
            toRun = lackingSteps(database, later);
            // A file made the administrator's, one whose privileges were taken away, or one whose
            // code came out of being made again other than it went in is a new file: it takes the
            // original's place.
            if (toRun.isEmpty() && r.formerOwner.isEmpty() && safe.removed.isEmpty() &&
                safe.notAsMade.isEmpty() && !safe.changed) {
                // Nothing to do: the copy, which only answered the question, goes, and the
                // file is neither replaced nor kept again.
                database.close();
                copy.discard();
                r.outcome = RunResult::Outcome::AlreadyUpgraded;
                r.message = QString::fromUtf8(kAlreadyUpgradedText);
                writeLog();
                return r;
            }
            // Said here only when steps follow: alone, it is the run's closing message.
            log << QString::fromUtf8(kAlreadyUpgradedText);
            for (const SchemaStep& s : toRun) r.added << s.name;
            log << QStringLiteral("빠진 단계: %1").arg(r.added.join(QStringLiteral(", ")));
            max = 1 + int(toRun.size()) + kFinishingSteps;
        } else {
            int migrationSteps = 0;
            for (const MigrationBlock& b : blocks) migrationSteps += int(b.steps.size());
            max = 2 + migrationSteps + int(later.size()) + kFinishingSteps;
        }
        // The copy is rebuilt with its pages written through the system's cache: a failure
        // throws it away anyway. The file's own setting comes back before it is checked.
        const bool forcedWrites = forcedWritesOf(database);
        database.close();
        db::setForcedWrites(database.databaseName, database.userName, database.password, false);
        database.connect();
        advance();

        if (!upgraded) {
            begin(QStringLiteral("schema70"), QStringLiteral("7.0 스키마 만들기"));
            const StepOutcome o =
                runStep(database, *findStep(steps, QLatin1String(kSchema70)), gauge);
            log << QStringLiteral("블록 1: 문장 79개");
            for (int i = 0; i < o.failedAlone.size(); ++i)
                log << QStringLiteral("  %1번 문장 건너뜀: %2")
                           .arg(o.failedAlone[i])
                           .arg(o.failures[i]);
            advance();
            const QStringList switchedOff = switchOffUpdateTriggers(database);
            for (const MigrationBlock& block : blocks) {
                // Each block sees what the blocks before it committed, on a new connection.
                database.close();
                database.connect();
                db::inOwnTransaction(database, bulkWriteParams(), [&](db::Transaction& tr) {
                    for (const MigrationStep& s : block.steps) {
                        begin(s.name, s.label);
                        const qint64 n = s.run(tr, gauge);
                        log << QStringLiteral("블록 %1 %2 (%3): %4행")
                                   .arg(block.number)
                                   .arg(s.label, s.name)
                                   .arg(n);
                        advance();
                    }
                });
            }
            switchOnTriggers(database, switchedOff);
            database.close();
            database.connect();
        }

        bool monthSumsRan = false;
        bool dealTotalsRan = false;
        int unkeyed = 0;
        for (const SchemaStep& s : toRun) {
            begin(s.name, s.name);
            const StepOutcome o = runStep(database, s, gauge);
            log << QStringLiteral("%1: 문장 %2개").arg(s.name).arg(s.statements.size());
            unkeyed += int(o.unkeyed.size());
            for (const QString& u : o.unkeyed)
                log << QStringLiteral("  코드가 겹쳐 고유 키를 만들지 않음: %1").arg(u);
            if (s.name == QLatin1String(kMonthSums)) monthSumsRan = true;
            if (s.name == QLatin1String(kDealTotals)) dealTotalsRan = true;
            advance();
        }

        begin(QStringLiteral("recount"), QStringLiteral("현재 잔액과 재고 다시 계산"));
        qint64 itemless = 0;
        inTransaction(database, [&](db::Transaction& tr) {
            if (!upgraded) {
                itemless = entriesWithoutItem(tr);
                log << QStringLiteral("항목을 찾을 수 없는 수입·지출: %1행").arg(itemless);
            }
            restartEntryKeys(tr);
            const PresentValues n = recountPresentValues(tr);
            log << QStringLiteral("다시 계산: 거래처 %1, 품목 %2, 장부 %3")
                       .arg(n.customers)
                       .arg(n.products)
                       .arg(n.books);
        });
        advance();

        begin(QStringLiteral("monthsums"), QStringLiteral("월별 합계"));
        // The month sums' own step fills them from the rows; a file that had them already gets
        // them filled anew, which puts right any that were damaged, and the deal totals with
        // them unless their own step has just filled them.
        if (!monthSumsRan) fillMonthSumsInParts(database, !dealTotalsRan);
        advance();

        begin(QStringLiteral("statistics"), QStringLiteral("색인 통계"));
        log << QStringLiteral("색인 통계: %1개").arg(datafile::recomputeIndexStatistics(database));
        advance();

        begin(QStringLiteral("grants"), QStringLiteral("가게 계정의 권한"));
        giveCodeItsRights(database, steps, log);
        // The shop's own account (User.ini's, with which a server admits the program) gets on
        // what the steps added what the server setup gives it on the rest: else the saves that
        // write the new tables are refused until the setup is run again.
        if (const QString account = shopAccount(database.userName); !account.isEmpty()) {
            QString why;
            const QString grant = serversetup::grantStatement(account, &why);
            if (grant.isEmpty())
                throw db::DbError(
                    QStringLiteral("가게의 데이터베이스 계정 %1에 권한을 줄 수 없습니다: %2")
                        .arg(account, why));
            // One statement in a transaction of its own, as the script's own block is sent.
            database.executeImmediate(grant);
            log << QStringLiteral("가게 계정 %1의 권한").arg(account);
        }
        advance();

        begin(QStringLiteral("check"), QStringLiteral("업그레이드한 파일 확인"));
        database.close();
        db::setForcedWrites(database.databaseName, database.userName, database.password,
                            forcedWrites);
        database.connect();
        PresentValues wrong;
        inTransaction(database, [&](db::Transaction& tr) { wrong = presentValueMismatches(tr); });
        if (wrong.total() > 0)
            throw db::DbError(QStringLiteral("현재 잔액이나 재고가 계산과 다릅니다(거래처 %1, "
                                             "품목 %2, 장부 %3).")
                                  .arg(wrong.customers)
                                  .arg(wrong.products)
                                  .arg(wrong.books));
        if (!upgraded) {
            QMap<QString, qint64> expected = newFileCounts(settings_.newFile);
            const QMap<QString, qint64> found = objectCounts(database);
            // A table that holds a code twice stays without its code key, as the log says.
            expected[QStringLiteral("색인")] -= unkeyed;
            for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                if (found.value(it.key()) != it.value())
                    throw db::DbError(
                        QStringLiteral("업그레이드한 파일의 %1 수(%2)가 새 데이터 파일(%3)과 "
                                       "다릅니다.")
                            .arg(it.key())
                            .arg(found.value(it.key()))
                            .arg(it.value()));
        }
        advance();

        begin(QStringLiteral("replace"), QStringLiteral("업그레이드한 파일로 바꾸기"));
        database.close();
        if (const QString m = copy.putInPlace(settings_.backupFolder, now, !upgraded); !m.isEmpty())
            throw db::DbError(m);
        progress_->step(1, 1);
        advance();
        r.keptAs = copy.keptAs();
        log << QStringLiteral("원래 파일 보관: %1").arg(r.keptAs);
        r.outcome = upgraded ? RunResult::Outcome::MadeWhole : RunResult::Outcome::Upgraded;
        r.message =
            upgraded && r.added.isEmpty()
                ? QStringLiteral(
                      "이미 7.0으로 업그레이드된 데이터 파일입니다.\n원래 데이터 "
                      "파일은 %1에 보관하였습니다.")
                      .arg(r.keptAs)
            : upgraded
                ? QStringLiteral(
                      "이미 7.0으로 업그레이드된 데이터 파일에 빠져 있던 단계 %1개를 "
                      "더했습니다.\n%2\n원래 데이터 파일은 %3에 보관하였습니다.")
                      .arg(r.added.size())
                      .arg(r.added.join(u'\n'), r.keptAs)
                : QString::fromUtf8(kCompletedText) +
                      QStringLiteral("\n원래 데이터 파일은 %1에 보관하였습니다.").arg(r.keptAs) +
                      QStringLiteral("\n\n") + QString::fromUtf8(kPastDealsOfferedText);
        if (itemless > 0) r.message += QStringLiteral("\n\n") + itemlessEntriesText(itemless);
        if (!r.formerOwner.isEmpty())
            r.message += QStringLiteral("\n\n") + ownerChangedText(r.formerOwner);
        r.message += privilegesTakenLine(safe.removed);
        if (!safe.notAsMade.isEmpty())
            r.message += QStringLiteral("\n\n") + notAsMadeText(safe.notAsMade);
    } catch (const std::exception& e) {
        if (database.connected()) database.close();
        copy.discard();
        r.added.clear();
        r.formerOwner.clear();
        r.outcome = RunResult::Outcome::Failed;
        r.message = QStringLiteral(
                        "'%1' 단계에서 오류가 나서 업그레이드하지 못했습니다.\n%2\n\n"
                        "데이터 파일은 업그레이드 전 그대로입니다.")
                        .arg(current, db::userText(e));
        r.details = db::details(e);
    }
    writeLog();
    return r;
}

}  // namespace upgrade
