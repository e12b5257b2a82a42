#include "common/data/DataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/data/DataAccount.h"
#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Script.h"
#include "platform/text/Particle.h"

// The schema is compiled into the program; a resource in a static library must be registered.
static void initSchemaResource() {
    Q_INIT_RESOURCE(schema);
}

namespace datafile {

QStringList schemaScripts() {
    static const bool registered = (initSchemaResource(), true);
    Q_UNUSED(registered);
    QStringList out;
    const QDir dir(QStringLiteral(":/db"));
    for (const QString& n : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << dir.filePath(n);
    return out;
}

namespace {

// Makes a database file from scripts, under a temporary name beside it, renamed only when
// complete: a failure leaves no half-made file.
void createFromScripts(const QString& path, const QStringList& scripts) {
    const QFileInfo fi(path);
    QDir().mkpath(fi.absolutePath());
    const QString tmp =
        fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".new");
    QFile::remove(tmp);
    if (scripts.isEmpty())
        throw db::DbError(QStringLiteral("프로그램에 데이터 파일의 스키마가 없습니다."));
    try {
        const dataaccount::Account account = dataaccount::accountFor(tmp);
        db::Database::create(tmp, account.user, account.password);
        db::Database d;
        d.databaseName = tmp;
        dataaccount::apply(d);
        d.connect();
        for (const QString& script : scripts) {
            QFile f(script);
            if (!f.open(QIODevice::ReadOnly))
                throw db::DbError(QStringLiteral("스키마 파일 %1 읽을 수 없습니다.")
                                      .arg(text::withParticle(script, text::Particle::Object)));
            db::runScript(d, QString::fromUtf8(f.readAll()));
        }
        d.close();
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    if (QFile::exists(path) || !QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        throw db::DbError(QStringLiteral("새 데이터 파일을 %1 에 둘 수 없습니다.").arg(path));
    }
}

}  // namespace

void createNew(const QString& path) {
    createFromScripts(path, schemaScripts());
}

void ensureAddressDatabases() {
    schemaScripts();  // registers the compiled-in scripts
    const struct {
        const char* file;
        const char* script;
    } books[] = {{"post.idb", ":/db/address/post.sql"},
                 {"sZipCode.idb", ":/db/address/zipcode.sql"}};
    for (const auto& b : books) {
        const QString path =
            userini::home() + QStringLiteral("/data/") + QString::fromLatin1(b.file);
        if (QFileInfo::exists(path)) continue;
        try {
            createFromScripts(path, {QString::fromLatin1(b.script)});
        } catch (const db::DbError&) {
            // The postal-code lookup tells the user when an address database is missing.
        }
    }
}

namespace {

// The first-start work. strict: a location that cannot be used is reported here rather than
// left to the connection.
StartResult prepare(const QString& version, bool strict, QString* nameOut) {
    StartResult r;
    QDir().mkpath(userini::home());
    const QString iniPath = userini::iniPath();
    os::IniFile ini(iniPath);
    if (ini.state() == os::IniFile::State::Missing) {
        try {
            userini::writeDefaults(iniPath, version);
        } catch (const std::exception& e) {
            r.message = db::userText(e);
            r.details = db::details(e);
            return r;
        }
        r.createdIni = true;
        ini.load(iniPath);
    }
    if (const QString p = userini::loadProblem(ini); !p.isEmpty()) {
        r.message = p;
        return r;
    }
    ensureAddressDatabases();
    const userini::DataLocation loc = userini::readDataLocation(ini);
    if (const QString p = userini::checkDataLocation(loc); !p.isEmpty()) {
        r.message = p;
        r.ok = !strict;
        return r;
    }
    const QString name = userini::nativeDatabaseName(loc);
    *nameOut = name;
    const bool local = loc.hostname.trimmed().isEmpty();
    if (local && !QFileInfo::exists(name)) {
        // Only the installation's own data file is made anew; a location that names another
        // file is the user's and is reported, not created.
        if (QFileInfo(name).absoluteFilePath() !=
            QFileInfo(userini::defaultDataFile()).absoluteFilePath()) {
            r.message = QStringLiteral(
                            "데이터 파일을 찾을 수 없습니다.\n%1\n\n설정 파일(User.ini)의 [User] "
                            "Datalocation을 확인하십시오.")
                            .arg(name);
            r.ok = !strict;
            return r;
        }
        try {
            createNew(name);
            r.createdData = true;
        } catch (const db::DbError& e) {
            r.message = QStringLiteral("새 데이터 파일을 만들 수 없습니다.\n%1\n\n%2")
                            .arg(name, e.userText());
            r.details = e.details();
            return r;
        }
    }
    r.ok = true;
    return r;
}

}  // namespace

StartResult prepareMainData(const QString& version) {
    QString name;
    return prepare(version, false, &name);
}

StartResult openMainData(Tdbmdl_f* dm, const QString& version) {
    QString name;
    StartResult r = prepare(version, true, &name);
    if (!r.ok) return r;
    r.ok = false;
    try {
        dm->connectMain(name);
    } catch (const db::DbError& e) {
        dm->disconnectAll();
        r.message = QStringLiteral(
                        "데이터 파일에 연결할 수 없습니다.\n%1\n\n데이터 파일이 맞는지, 다른 "
                        "프로그램이 쓰고 있지 않은지 확인하십시오.\n\n(%2)")
                        .arg(name, e.userText());
        r.details = e.details();
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace datafile
