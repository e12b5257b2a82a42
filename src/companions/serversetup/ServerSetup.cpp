#include "companions/serversetup/ServerSetup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
#include "companions/AdminCommand.h"
#include "companions/serversetup/ServerConfig.h"
#include "companions/upgrade/CodeGrants.h"
#include "companions/upgrade/SchemaGate.h"
#include "companions/upgrade/SchemaObjects.h"
#include "companions/upgrade/SchemaSteps.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadQuery.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/IniFile.h"
#include "platform/text/Particle.h"

// Outside any namespace, as the resource's initialiser requires.
static void initScript() {
    Q_INIT_RESOURCE(serversetup_pictures);
}

namespace serversetup {

namespace {
constexpr int kCheckPatienceMs = 15000;
constexpr char kScriptName[] = "setup-server.sh";
}  // namespace

namespace {

// The script with the program's judgement of a file's code filled in: the statement of the
// upgrade and the restore, made from the db/ scripts this program was built with, so that the
// grant step refuses what they refuse. Where the scripts cannot be read, nothing can be judged
// and the step refuses every file, saying so.
QString withSchemaCodeCheck(QString script) {
    QString sql;
    try {
        sql = upgrade::foreignCodeSql();
    } catch (const std::exception&) {
        sql = QStringLiteral("select 'SCHEMA', 'UNREADABLE' from rdb$database");
    }
    const auto fill = [&script](const QString& name, QString value) {
        value.replace(u'\'', QStringLiteral("'\\''"));
        script.replace(QStringLiteral("\n%1=''\n").arg(name),
                       QStringLiteral("\n%1='%2'\n").arg(name, value));
    };
    fill(QStringLiteral("schema_code_check"), sql);
    fill(QStringLiteral("structure_privileges"), upgrade::structurePrivilegesSql());
    fill(QStringLiteral("object_rights"), upgrade::foreignRightsSql());
    try {
        fill(QStringLiteral("schema_steps_check"), lackingStepsSql());
    } catch (const std::exception&) {
        // The scripts unreadable: the judgement below refuses every file, saying so.
    }
    // Where a new file cannot be made to compare with, a piece no file holds alike is named.
    QString pieces, made;
    try {
        pieces = upgrade::piecesSql();
        made = upgrade::madePiecesLines();
    } catch (const std::exception&) {
        pieces = QStringLiteral(
            "select cast('X' as varchar(1) character set octets), 0, cast('Y' as varchar(1) "
            "character set octets) from rdb$database");
        made = QStringLiteral("58 0 프로그램의 스키마(읽지 못함)");
    }
    fill(QStringLiteral("schema_pieces"), pieces);
    fill(QStringLiteral("schema_pieces_made"), made);
    return script;
}

}  // namespace

QString builtInScript() {
    initScript();
    QFile f(QStringLiteral(":/serversetup/setup-server.sh"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return withSchemaCodeCheck(QString::fromUtf8(f.readAll()));
}

QString scriptDigest(const QString& script) {
    return QString::fromLatin1(
        QCryptographicHash::hash(script.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString grantStatement(const QString& account, QString* error) {
    os::ChildProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QLatin1String(kShell),
            {QStringLiteral("-c"), builtInScript(), QLatin1String(kScriptName),
             QStringLiteral("--print-grants"), account});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // The script's refusal is its one line "STEP script FAIL <why>".
        const QString said = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        if (error)
            *error = said.startsWith(QStringLiteral("STEP script FAIL "))
                         ? said.mid(17)
                         : QStringLiteral("권한 문장을 만드는 스크립트를 실행하지 못했습니다.");
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A step marked otherwise than by an object (a column's length, an index gone) is not asked.
QString lackingStepsSql() {
    QStringList parts;
    for (const upgrade::SchemaStep& step : upgrade::stepsAfterMigration(upgrade::schemaSteps())) {
        const upgrade::StepMarker m = upgrade::markerOf(step);
        using K = upgrade::StepMarker::Kind;
        QString exists;
        switch (m.kind) {
            case K::Relation:
                exists =
                    QStringLiteral("select 1 from rdb$relations where rdb$relation_name = '%1'");
                break;
            case K::Index:
                exists = QStringLiteral("select 1 from rdb$indices where rdb$index_name = '%1'");
                break;
            case K::Generator:
                exists =
                    QStringLiteral("select 1 from rdb$generators where rdb$generator_name = '%1'");
                break;
            case K::Trigger:
                exists = QStringLiteral("select 1 from rdb$triggers where rdb$trigger_name = '%1'");
                break;
            case K::Function:
                exists = QStringLiteral(
                    "select 1 from rdb$functions where rdb$function_name = "
                    "'%1' and rdb$package_name is null");
                break;
            case K::Procedure:
                exists = QStringLiteral(
                    "select 1 from rdb$procedures where rdb$procedure_name = "
                    "'%1' and rdb$package_name is null");
                break;
            default:
                continue;
        }
        // The names are the scripts' own: letters, digits, _ and $.
        parts << QStringLiteral(
                     "select cast('%1' as varchar(63)) from rdb$database where not "
                     "exists (%2)")
                     .arg(step.name, exists.arg(m.name));
    }
    return parts.join(QStringLiteral(" union all "));
}

QString installCommand() {
    return QStringLiteral("sudo apt-get install %1").arg(QLatin1String(kServerPackage));
}

bool DebianSystem::packageInstalled(const QString& package) {
    os::ChildProcess p;
    p.start(QStringLiteral("dpkg-query"),
            {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), package});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return false;
    return QString::fromLocal8Bit(p.readAllStandardOutput())
        .contains(QStringLiteral("ok installed"));
}

bool DebianSystem::runPrivileged(const QString& program, const QStringList& args, QString* output) {
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty()) return false;
    os::ChildProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(pkexec, QStringList{program} + args);
    // The password dialog waits for the user; the service's restart takes seconds.
    if (!p.waitForFinished(10 * 60 * 1000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    *output = QString::fromLocal8Bit(p.readAll());
    // pkexec's own codes: 126 the password was refused or the dialog dismissed, 127 not allowed.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() != 126 && p.exitCode() != 127;
}

QList<Step> plannedSteps() {
    const auto step = [](const char* id, const QString& name) {
        Step s;
        s.id = QLatin1String(id);
        s.name = name;
        return s;
    };
    return {
        step("package", QStringLiteral("데이터베이스 서버 설치 확인")),
        step("script", QStringLiteral("관리자 권한으로 설정 스크립트 실행")),
        step("conf", QStringLiteral("다른 컴퓨터의 접속 허용")),
        step("alias", QStringLiteral("데이터 파일 이름 \"%1\" 등록").arg(QLatin1String(kAlias))),
        step("access", QStringLiteral("데이터 폴더 읽기/쓰기 권한")),
        step("firewall", QStringLiteral("방화벽 포트 열기 (ufw)")),
        step("restart", QStringLiteral("데이터베이스 서버 다시 시작")),
        step("dbuser", QStringLiteral("가게의 데이터베이스 사용자 만들기")),
        step("keepalive", QStringLiteral("응답 없는 컴퓨터의 연결을 2분 안에 끊기")),
        step("announce", QStringLiteral("네트워크에 이 서버 알리기 (Avahi)")),
        step("check", QStringLiteral("서버 접속 확인")),
    };
}

namespace {

Step* find(QList<Step>& steps, const QString& id) {
    for (Step& s : steps)
        if (s.id == id) return &s;
    return nullptr;
}

// What the script is told: values it checks and writes itself, never a configuration text.
QStringList scriptArgs(const Settings& s, const QString& passwordFile) {
    QStringList args{QStringLiteral("--conf-dir"),  s.confDir,
                     QStringLiteral("--data-file"), QFileInfo(s.dataFile).absoluteFilePath(),
                     QStringLiteral("--group"),     s.group,
                     QStringLiteral("--port"),      QString::number(s.port)};
    if (!s.restart.isEmpty()) args << QStringLiteral("--restart") << s.restart;
    if (!s.dbUser.isEmpty() && !passwordFile.isEmpty())
        args << QStringLiteral("--db-user") << s.dbUser << QStringLiteral("--db-password-file")
             << passwordFile << QStringLiteral("--admin-password-file") << s.adminPasswordFile;
    return args;
}

QString iniPathOf(const Settings& s) {
    return s.iniPath.isEmpty() ? userini::iniPath() : s.iniPath;
}

// The password the settings file already holds for the account, where it is one the script
// takes; empty otherwise.
QString keptPassword(const Settings& s) {
    const os::IniFile ini(iniPathOf(s));
    if (ini.value(QStringLiteral("User"), QStringLiteral("DbUser"))
            .trimmed()
            .compare(s.dbUser, Qt::CaseInsensitive) != 0)
        return {};
    const QString pw = ini.value(QStringLiteral("User"), QStringLiteral("DbPassword"));
    static const QRegularExpression usable(QStringLiteral("^[A-Za-z0-9]{16,64}$"));
    return usable.match(pw).hasMatch() ? pw : QString();
}

}  // namespace

QString generatePassword() {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    const int n = int(sizeof alphabet) - 1;
    QString pw;
    for (int i = 0; i < 24; ++i)
        pw += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(n)]);
    return pw;
}

QString commandLine(const Settings& s, const QString& passwordFile) {
    // The script's text itself is long: the command names it by its digest.
    QStringList parts{QStringLiteral("pkexec"), QLatin1String(kShell), QStringLiteral("-c"),
                      QStringLiteral("\"<%1, SHA-256 %2>\"")
                          .arg(QLatin1String(kScriptName), scriptDigest(s.script)),
                      QLatin1String(kScriptName)};
    for (const QString& a : scriptArgs(s, passwordFile)) parts << companions::shellWord(a);
    return parts.join(u' ');
}

void readReport(const QString& output, QList<Step>& steps) {
    for (const QString& line : output.split(u'\n')) {
        const QStringList w = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (w.size() < 3 || w[0] != QLatin1String("STEP")) continue;
        Step* s = find(steps, w[1]);
        // A step the list does not plan is shown all the same, before the check that follows
        // the script: a failure the script reports is never dropped.
        if (!s) {
            Step added;
            added.id = w[1];
            added.name = w[1];
            qsizetype at = steps.size();
            while (at > 0 && steps[at - 1].id == QLatin1String("check")) --at;
            steps.insert(at, added);
            s = &steps[at];
        }
        s->note = w.mid(3).join(u' ');
        if (w[2] == QLatin1String("OK"))
            s->state = Step::State::Done;
        else if (w[2] == QLatin1String("SKIP"))
            s->state = Step::State::Skipped;
        else
            s->state = Step::State::Failed;
    }
}

QString serverAfterFailure(const QString& output) {
    static const QRegularExpression line(QStringLiteral("^SERVER (OLD-CONF|STOPPED)\\s*$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(output);
    if (!m.hasMatch()) return {};
    if (m.captured(1) == QLatin1String("OLD-CONF"))
        return QStringLiteral(
            "바꾼 설정 파일을 원래대로 되돌리고, 데이터베이스 서버를 원래 설정으로 다시 "
            "시작했습니다. 서버는 이전처럼 동작합니다.");
    return QStringLiteral(
        "바꾼 설정 파일을 원래대로 되돌렸지만, 데이터베이스 서버를 다시 시작하지 못해 서버가 "
        "멈춰 있습니다. 관리자가 다음 명령으로 서버를 시작하십시오:\n    sudo systemctl start "
        "firebird3.0\n서버가 시작되지 않으면 'journalctl -u firebird3.0'으로 까닭을 확인하십시오.");
}

QString notDoneAfterServing(const QList<Step>& steps, const Settings& s) {
    // Only the system's own server changes system settings (the script's own rule).
    const bool systemServer = QDir::cleanPath(s.confDir) == QLatin1String(kSystemConfDir);
    QStringList out;
    for (const Step& step : steps) {
        const bool failed = step.state == Step::State::Failed;
        const QString head =
            QStringLiteral("- %1: %2%3")
                .arg(step.name, failed ? QStringLiteral("실패") : QStringLiteral("건너뜀"),
                     step.note.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(step.note));
        if (step.id == QLatin1String("keepalive") &&
            (failed || (step.state == Step::State::Skipped && systemServer)))
            out << head + QStringLiteral(
                              "\n  그대로 두면 전원이 꺼지거나 선이 빠진 컴퓨터의 연결이 시스템 "
                              "기본값대로 2시간 넘게 남아, 그 컴퓨터가 저장하던 거래처나 품목을 "
                              "다른 컴퓨터가 저장하지 못할 수 있습니다. 관리자가 터미널에서 다음 "
                              "명령으로 바로 적용할 수 있습니다(컴퓨터를 다시 시작하면 "
                              "없어집니다):\n    sudo sysctl -w net.ipv4.tcp_keepalive_time=60 "
                              "net.ipv4.tcp_keepalive_intvl=10 net.ipv4.tcp_keepalive_probes=5 "
                              "net.ipv4.tcp_retries2=8\n  다시 시작한 뒤에도 남기려면 "
                              "/etc/sysctl.d 폴더를 쓸 수 있게 한 뒤 [시작]을 다시 누르거나, 같은 "
                              "네 값을 /etc/sysctl.conf에 한 줄씩 적으십시오. 이미 더 짧게 설정된 "
                              "값은 그대로 두십시오.");
        else if (step.id == QLatin1String("announce") && failed)
            out << head +
                       QStringLiteral(
                           "\n  다른 컴퓨터의 로그온 화면 목록에 이 서버가 나오지 않으니, 2 의 "
                           "컴퓨터 이름을 직접 입력하십시오. 관리자가 /etc/avahi/services 폴더를 "
                           "쓸 수 있게 한 뒤 [시작]을 다시 누르면 이 서버를 알립니다.");
    }
    return out.join(QStringLiteral("\n"));
}

QString Setup::checkPackage() {
    if (sys_.packageInstalled(QLatin1String(kServerPackage))) return {};
    return QStringLiteral(
               "데이터베이스 서버(%1)가 설치되어 있지 않습니다.\n"
               "터미널에서 아래 명령으로 설치한 뒤 다시 [시작]을 누르십시오.\n\n%2")
        .arg(QLatin1String(kServerPackage), installCommand());
}

QList<Step> Setup::run(const std::function<bool(const QString& command)>& confirm) {
    newPassword_.clear();
    keptWithout_ = false;
    serverNote_.clear();
    ownServer_.clear();
    QList<Step> steps = plannedSteps();
    Step* package = find(steps, QStringLiteral("package"));
    if (const QString m = checkPackage(); !m.isEmpty()) {
        package->state = Step::State::Failed;
        package->note = installCommand();
        return steps;
    }
    package->state = Step::State::Done;

    Step* script = find(steps, QStringLiteral("script"));
    if (s_.script.isEmpty()) {
        script->state = Step::State::Failed;
        script->note = QStringLiteral("프로그램에 설정 스크립트가 없습니다");
        return steps;
    }
    QTemporaryDir work;
    // The account's password goes to the script in a file only this user (and root) can read,
    // never on the command line that is shown and that every process can see.
    QString passwordFile;
    QString password;
    if (!s_.dbUser.isEmpty()) {
        if (!work.isValid()) {
            find(steps, QStringLiteral("dbuser"))->state = Step::State::Failed;
            find(steps, QStringLiteral("dbuser"))->note =
                QStringLiteral("임시 폴더를 만들 수 없습니다");
            return steps;
        }
        password = keptPassword(s_);
        const bool made = password.isEmpty();
        if (made) password = generatePassword();
        passwordFile = work.path() + QStringLiteral("/db-password");
        QFile f(passwordFile);
        if (!f.open(QIODevice::WriteOnly) ||
            !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            f.write(password.toLatin1() + '\n') != password.size() + 1 || !f.flush()) {
            find(steps, QStringLiteral("dbuser"))->state = Step::State::Failed;
            find(steps, QStringLiteral("dbuser"))->note =
                QStringLiteral("암호 파일을 %1에 만들 수 없습니다").arg(work.path());
            return steps;
        }
        if (!made) password.clear();  // kept: nothing new to show
    }
    // The work folder stays its owner's alone (root reads it all the same): it holds the
    // account's password.
    if (!confirm(commandLine(s_, passwordFile))) {
        script->state = Step::State::Failed;
        script->note = QStringLiteral("사용자가 취소했습니다");
        return steps;
    }
    QString output;
    // The text shown by its digest is the text run: never a file that could change meanwhile.
    if (!sys_.runPrivileged(
            QLatin1String(kShell),
            QStringList{QStringLiteral("-c"), s_.script, QLatin1String(kScriptName)} +
                scriptArgs(s_, passwordFile),
            &output)) {
        script->state = Step::State::Failed;
        script->note =
            QStringLiteral("관리자 권한을 얻지 못했습니다 (pkexec가 없거나 암호가 거부됨)");
        return steps;
    }
    readReport(output, steps);
    serverNote_ = serverAfterFailure(output);
    // A step the script never reached did not happen: the script stops at the first failure.
    QString failed;
    for (Step& s : steps)
        if (s.state == Step::State::Failed && failed.isEmpty()) {
            failed = s.name;
            // The failed step says how the server was left.
            if (!serverNote_.isEmpty()) s.note += u' ' + serverNote_;
        }
    for (Step& s : steps)
        if (s.state == Step::State::Waiting && s.id != QLatin1String("check")) {
            s.state = Step::State::Failed;
            s.note =
                failed.isEmpty()
                    ? QStringLiteral("실행되지 않았습니다")
                    : QStringLiteral("앞 단계 '%1'에서 멈추어 실행하지 않았습니다").arg(failed);
        }
    // An account the server already had keeps its own password: a password made by this run is
    // not the account's, and is never written where the program would sign in with it.
    static const QRegularExpression keptLine(QStringLiteral("^ACCOUNT KEPT\\s*$"),
                                             QRegularExpression::MultilineOption);
    Step* dbuser = find(steps, QStringLiteral("dbuser"));
    if (!password.isEmpty() && keptLine.match(output).hasMatch()) {
        password.clear();
        keptWithout_ = true;
        // What the step took away from the file stays said; the script's own sentence on the
        // kept account gives way to the one that says what to write.
        QString said = dbuser->note;
        if (const qsizetype at = said.indexOf(QStringLiteral("이미 있는 계정 ")); at >= 0)
            said.truncate(at);
        said = said.trimmed();
        const QString kept =
            QStringLiteral(
                "데이터베이스 서버에 계정 %1 이미 있어 그 암호를 바꾸지 않았습니다. "
                "User.ini의 [User]에 DbUser와 그 계정의 DbPassword를 적으십시오")
                .arg(text::withParticle(s_.dbUser, text::Particle::Subject));
        dbuser->note = said.isEmpty() ? kept : said + u' ' + kept;
    }
    // The account the script made is the one the program signs in with from now on.
    if (dbuser->state == Step::State::Done && !password.isEmpty()) {
        try {
            os::IniFile ini(iniPathOf(s_));
            ini.setValue(QStringLiteral("User"), QStringLiteral("DbUser"), s_.dbUser);
            ini.setValue(QStringLiteral("User"), QStringLiteral("DbPassword"), password);
            userini::saveOwnerOnly(ini);
            newPassword_ = password;
        } catch (const std::exception& e) {
            dbuser->state = Step::State::Failed;
            dbuser->note = db::userText(e);
            // The account has this password now: it is shown, or no one would know it.
            newPassword_ = password;
        }
    }

    Step* check = find(steps, QStringLiteral("check"));
    // The check signs in as the settings say, the administrator where they name no account, and
    // the served file's own database triggers would run so: a file the grant step did not pass
    // (refused for its code, or not looked at) is not signed in to.
    if (dbuser->state == Step::State::Failed) {
        check->state = Step::State::Failed;
        check->note = QStringLiteral("앞 단계 '%1'에서 멈추어 실행하지 않았습니다")
                          .arg(failed.isEmpty() ? dbuser->name : failed);
        return steps;
    }
    const QString name = s_.checkHost + u':' + QLatin1String(kAlias);
    // A service that has just been restarted may take a few seconds before it takes a sign-in:
    // only a server that does not answer yet, or drops the line while starting, is asked again.
    QDeadlineTimer patience(kCheckPatienceMs);
    for (;;) {
        try {
            Tdbmdl_f dm;
            dm.connectMain(name);
            db::ReadQuery read(dm.Sale_Database1);
            read.q.addSql(QStringLiteral("select count(*) from myinfo"));
            read.q.open();
            read.q.close();
            check->state = Step::State::Done;
            check->note = name;
            pointAtOwnServer(steps);
        } catch (const db::DbError& e) {
            const bool starting = e.kind() == db::DbError::Kind::ServerUnreachable ||
                                  e.kind() == db::DbError::Kind::ConnectionLost;
            if (starting && !patience.hasExpired()) {
                QThread::msleep(500);
                continue;
            }
            check->state = Step::State::Failed;
            check->note = db::userText(e);
        } catch (const std::exception& e) {
            check->state = Step::State::Failed;
            check->note = db::userText(e);
        }
        return steps;
    }
}

userini::DataLocation Setup::ownServerLocation() const {
    // The file by its path, as this computer knows it: the backup, the upgrade and this setup
    // find it there again, and the server opens the same file by it as by its alias.
    return {QStringLiteral("1"), s_.checkHost, QFileInfo(s_.dataFile).absoluteFilePath()};
}

void Setup::pointAtOwnServer(const QList<Step>& steps) {
    // The keep-alive and the announcement come after the server serves and bear on other
    // computers only: whatever they ended in, this computer must not hold the file apart.
    const auto servingNeedsNot = [](const QString& id) {
        return id == QLatin1String("check") || id == QLatin1String("keepalive") ||
               id == QLatin1String("announce");
    };
    for (const Step& s : steps)
        if (!servingNeedsNot(s.id) && s.state != Step::State::Done &&
            s.state != Step::State::Skipped)
            return;
    // Opened with this computer's own engine, the file would be held apart from the server:
    // whichever signed in first would lock out the other. This computer goes through its server
    // too, once it signs in there with the account its settings file holds.
    const userini::DataLocation loc = ownServerLocation();
    try {
        Tdbmdl_f dm;
        dm.connectMain(userini::nativeDatabaseName(loc));
        db::ReadQuery read(dm.Sale_Database1);
        read.q.addSql(QStringLiteral("select count(*) from myinfo"));
        read.q.open();
        read.q.close();
    } catch (const std::exception&) {
        return;
    }
    if (userini::saveDataLocation(iniPathOf(s_), loc)) ownServer_ = userini::databaseName(loc);
}

}  // namespace serversetup
