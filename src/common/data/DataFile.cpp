#include "common/data/DataFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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

const char kMainFile[] = "quorvan_data.idb";
const char kDigestFile[] = "schema.sha1";

struct AddressBook {
    const char* file;
    const char* script;
};
constexpr AddressBook kAddressBooks[] = {{"post.idb", ":/db/address/post.sql"},
                                         {"sZipCode.idb", ":/db/address/zipcode.sql"}};

// The digest of every script the program carries, names and text: prepared files made from
// other scripts than the program's own are not used.
QByteArray scriptsDigest() {
    static QByteArray digest;
    if (!digest.isEmpty()) return digest;
    QStringList scripts = schemaScripts();
    for (const AddressBook& b : kAddressBooks) scripts << QString::fromLatin1(b.script);
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString& script : scripts) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly)) return {};
        h.addData(script.toUtf8());
        h.addData(QByteArrayView("\0", 1));
        h.addData(f.readAll());
        h.addData(QByteArrayView("\0", 1));
    }
    digest = h.result().toHex();
    return digest;
}

QString& preparedFolderOverride() {
    static QString folder;
    return folder;
}

// Copies the prepared file of that name to path, under a temporary name beside it renamed when
// complete. False, with nothing left behind, where there is no usable prepared file.
bool copyPrepared(const char* file, const QString& path) {
    const QString folder = preparedFolder();
    if (folder.isEmpty() || scriptsDigest().isEmpty()) return false;
    QFile stamp(folder + u'/' + QLatin1String(kDigestFile));
    if (!stamp.open(QIODevice::ReadOnly) || stamp.readAll().trimmed() != scriptsDigest())
        return false;
    const QString source = folder + u'/' + QLatin1String(file);
    if (!QFileInfo(source).isFile()) return false;
    const QFileInfo fi(path);
    QDir().mkpath(fi.absolutePath());
    const QString tmp =
        fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".new");
    QFile::remove(tmp);
    // The installed copy may be read-only; the shop's data file is not.
    if (!QFile::copy(source, tmp) ||
        !QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner) ||
        QFileInfo(tmp).size() != QFileInfo(source).size() || QFile::exists(path) ||
        !QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

}  // namespace

QString preparedFolder() {
    if (!preparedFolderOverride().isEmpty()) return preparedFolderOverride();
    if (!QCoreApplication::instance()) return {};
    return QCoreApplication::applicationDirPath() + QStringLiteral("/prepared");
}

void setPreparedFolder(const QString& folder) {
    preparedFolderOverride() = folder;
}

void makePreparedFiles(const QString& folder) {
    QDir().mkpath(folder);
    // The digest goes last and only after every file is complete: a folder left half-made by a
    // failure is not used.
    QFile::remove(folder + u'/' + QLatin1String(kDigestFile));
    const QString main = folder + u'/' + QLatin1String(kMainFile);
    QFile::remove(main);
    createFromScripts(main, schemaScripts());
    for (const AddressBook& b : kAddressBooks) {
        const QString path = folder + u'/' + QLatin1String(b.file);
        QFile::remove(path);
        createFromScripts(path, {QString::fromLatin1(b.script)});
    }
    QFile stamp(folder + u'/' + QLatin1String(kDigestFile));
    if (!stamp.open(QIODevice::WriteOnly) || stamp.write(scriptsDigest() + '\n') < 0 ||
        !stamp.flush())
        throw db::DbError(QStringLiteral("%1 파일을 쓸 수 없습니다.").arg(stamp.fileName()));
}

void createNew(const QString& path) {
    createFromScripts(path, schemaScripts());
}

void ensureAddressDatabases() {
    schemaScripts();  // registers the compiled-in scripts
    for (const AddressBook& b : kAddressBooks) {
        const QString path =
            userini::home() + QStringLiteral("/data/") + QString::fromLatin1(b.file);
        if (QFileInfo::exists(path)) continue;
        if (copyPrepared(b.file, path)) continue;
        // No prepared file (a program run from elsewhere than beside it, or prepared from
        // other scripts): the scripts make it, more slowly.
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
        // Only a first start, which has just written User.ini, makes the installation's own data
        // file. A settings file that names a file which is not there (another file of the user's,
        // or the installation's own after a restore or a move) is reported: a new, empty file in
        // its place would hide where the shop's data went, and the next save would go into it.
        if (!r.createdIni || QFileInfo(name).absoluteFilePath() !=
                                 QFileInfo(userini::defaultDataFile()).absoluteFilePath()) {
            r.message = QStringLiteral(
                            "데이터 파일을 찾을 수 없습니다.\n%1\n\n설정 파일(User.ini)의 [User] "
                            "Datalocation을 확인하십시오.")
                            .arg(name);
            r.ok = !strict;
            return r;
        }
        try {
            // The prepared file where there is one, else the scripts (see copyPrepared).
            if (!copyPrepared(kMainFile, name)) createNew(name);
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
