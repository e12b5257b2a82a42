/*
 * Finds the program's folder, its User.ini and its default data file, turns the stored data
 * location into database names, and writes the settings file. The protocol, host and path read by
 * readDataLocation are what checkDataLocation judges and what the two name functions join. New
 * defaults and a changed location are both saved through saveOwnerOnly, which fixes the file's
 * mode before its contents are written. Nothing is cached: paths and settings are worked out again
 * at each call.
 */
#include "common/program/UserIni.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>

#include "platform/text/Particle.h"

namespace userini {

// The environment variable wins over the user's home folder. The other paths here are built on
// this one, so setting it moves them all.
QString home() {
    const QString env = qEnvironmentVariable("QUORVAN_HOME");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    return QDir::homePath() + QStringLiteral("/Quorvan");
}

QString iniPath() {
    return home() + QStringLiteral("/User.ini");
}

QString defaultDataFile() {
    return home() + QStringLiteral("/data/quorvan_data.idb");
}

QString nativePath(const QString& windowsPath) {
    QString p = windowsPath.trimmed();
    p.replace(u'\\', u'/');
    static const QString root = QStringLiteral("c:/quorvan");
    if (p.compare(root, Qt::CaseInsensitive) == 0) return home();
    // The slash after the root keeps "c:/quorvan2" from matching. "C:\Quorvan\data\x.idb" becomes
    // home() followed by "/data/x.idb", with the letter case of the rest kept.
    if (p.startsWith(root + u'/', Qt::CaseInsensitive)) return home() + p.mid(root.size());
    // Gives back the caller's own text, not p, so a path elsewhere keeps its backslashes and
    // blanks.
    return windowsPath;
}

DataLocation readDataLocation(const os::IniFile& ini) {
    return {ini.value(QStringLiteral("User"), QStringLiteral("Protocol")),
            ini.value(QStringLiteral("User"), QStringLiteral("Hostname")),
            ini.value(QStringLiteral("User"), QStringLiteral("Datalocation"))};
}

// Host "srv" and path "C:\d.idb" give "srv\C:\d.idb" with protocol 2 and "srv:C:\d.idb" with any
// other; without a host, any other protocol gives the path alone.
QString databaseName(const DataLocation& loc) {
    if (loc.protocol == QLatin1String("2"))
        return (loc.hostname + u'\\' + loc.datalocation).trimmed();
    if (!loc.hostname.isEmpty()) return (loc.hostname + u':' + loc.datalocation).trimmed();
    return loc.datalocation;
}

QString nativeDatabaseName(const DataLocation& loc) {
    if (loc.protocol == QLatin1String("2")) {
        // A share name becomes a plain host: "\\srv" and "C:\d.idb" give "srv:C:\d.idb".
        QString host = loc.hostname.trimmed();
        while (host.startsWith(u'\\')) host.remove(0, 1);
        // Only a path without a host is mapped into the home folder; a path behind a host belongs
        // to that server and is passed on unmapped.
        if (host.isEmpty()) return nativePath(loc.datalocation.trimmed());
        return host + u':' + loc.datalocation.trimmed();
    }
    if (!loc.hostname.isEmpty()) return databaseName(loc);
    return nativePath(loc.datalocation);
}

QString checkDataLocation(const DataLocation& loc) {
    const QString p = loc.protocol.trimmed();
    // An empty protocol passes, because the name functions set only "2" apart and handle it like
    // "1".
    if (!p.isEmpty() && p != QLatin1String("1") && p != QLatin1String("2"))
        return QStringLiteral(
                   "설정 파일(User.ini)의 [User] Protocol 값 %1 알 수 없습니다.\n"
                   "이 컴퓨터나 TCP 서버의 데이터는 1, 네트워크 공유 이름(\\\\서버)의 데이터는 2로 "
                   "적어 주십시오.")
            .arg(text::withParticle(u'"' + loc.protocol + u'"', text::Particle::Object));
    if (loc.datalocation.trimmed().isEmpty())
        return QStringLiteral(
            "설정 파일(User.ini)의 [User] Datalocation에 데이터 파일 위치가 없습니다.\n"
            "데이터 파일의 경로를 적어 주십시오.");
    return {};
}

namespace {

// Narrows path to its owner before write() writes it: the writer keeps the mode of the file it
// replaces and makes its new file with that mode from the start, so there is no moment in which
// the password can be read by another user. A file made here goes again when write() throws.
void writeOwnerOnly(const QString& path, const std::function<void()>& write) {
    const QByteArray name = QFile::encodeName(path);
    bool made = false;
    // O_EXCL tells a file made here from one that was already there, and only the former may be
    // removed when write() throws. The descriptor is closed at once, as the open serves just to
    // create the file with its mode. On an error other than EEXIST, write() still runs.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        made = true;
    } else if (errno == EEXIST) {
        ::chmod(name.constData(), S_IRUSR | S_IWUSR);
    }
    try {
        write();
    } catch (...) {
        if (made) QFile::remove(path);
        throw;
    }
}

}  // namespace

void saveOwnerOnly(os::IniFile& ini) {
    // A file that could not be read is refused by save() as it is, its mode untouched.
    if (ini.state() == os::IniFile::State::NotCodePage ||
        ini.state() == os::IniFile::State::Unreadable) {
        // Goes around writeOwnerOnly, which would have changed the mode before the refusal.
        ini.save();
        return;
    }
    writeOwnerOnly(ini.path(), [&ini] { ini.save(); });
}

void saveOwnerOnly(os::IniFile& ini, const QString& path) {
    writeOwnerOnly(path, [&] { ini.saveAs(path); });
}

void writeDefaults(const QString& path, const QString& version) {
    // Starts empty and reads nothing from path, so values of a file already there are not carried
    // over.
    os::IniFile ini;
    ini.setValue(QStringLiteral("Setting"), QStringLiteral("Ver"), version);
    ini.setValue(QStringLiteral("Setting"), QStringLiteral("Name"), QString());
    ini.setValue(QStringLiteral("Setting"), QStringLiteral("NameCheck"), QStringLiteral("N"));
    ini.setValue(QStringLiteral("Setting"), QStringLiteral("EDI"), QStringLiteral("N"));
    ini.setValue(QStringLiteral("User"), QStringLiteral("Protocol"), QStringLiteral("1"));
    ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"), QString());
    ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"),
                 QString::fromLatin1(kDefaultDatalocation));
    ini.setValue(QStringLiteral("Ftp_Server"), QStringLiteral("Ip"), QString());
    ini.setValue(QStringLiteral("Ftp_Server"), QStringLiteral("I_Open"), QString());
    ini.setValue(QStringLiteral("Ftp_Server"), QStringLiteral("I_Close"), QString());
    saveOwnerOnly(ini, path);
}

bool saveDataLocation(const QString& path, const DataLocation& loc) {
    os::IniFile ini(path);
    // Missing is accepted so that a first save can create the file. In the other states the
    // contents were not read, and saving would lose them.
    if (ini.state() != os::IniFile::State::Read && ini.state() != os::IniFile::State::Missing)
        return false;
    try {
        // A typed host the code page cannot hold is refused here, before anything is written.
        ini.setValue(QStringLiteral("User"), QStringLiteral("Protocol"), loc.protocol);
        ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"), loc.hostname);
        ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"), loc.datalocation);
        if (!loc.hostname.isEmpty()) {
            // Puts the latest server first without a double. With "A;B" saved and C typed,
            // usedServers already gives A, B, C, as Hostname was set above; C is taken out and put
            // in front, and "C;A;B" is stored.
            QStringList servers = usedServers(ini);
            servers.removeAll(loc.hostname);
            servers.prepend(loc.hostname);
            ini.setValue(QStringLiteral("Setting"), QStringLiteral("Servers"), servers.join(u';'));
        }
        saveOwnerOnly(ini, path);
    } catch (const std::exception&) {
        // The changed values live only in the local ini, so they are gone with it and the caller
        // learns just that the save failed.
        return false;
    }
    return true;
}

QStringList usedServers(const os::IniFile& ini) {
    QStringList out;
    const QStringList saved = ini.value(QStringLiteral("Setting"), QStringLiteral("Servers"))
                                  .split(u';', Qt::SkipEmptyParts);
    // Saved order is kept and later doubles are dropped: "A; B;A" gives A, B. The comparison heeds
    // letter case, so "a" would stay beside "A".
    for (const QString& s : saved)
        if (!s.trimmed().isEmpty() && !out.contains(s.trimmed())) out << s.trimmed();
    const QString host = ini.value(QStringLiteral("User"), QStringLiteral("Hostname")).trimmed();
    // The current host joins at the end, for a file that names a host but has no server list yet.
    if (!host.isEmpty() && !out.contains(host)) out << host;
    return out;
}

// An empty answer means the file was read. Missing brings a text too, so a caller that would
// create the file has to look at the state itself.
QString loadProblem(const os::IniFile& ini) {
    switch (ini.state()) {
        case os::IniFile::State::NotCodePage:
            return QStringLiteral(
                       "설정 파일 %1 한글 코드(CP949)로 저장되어 있지 않아 읽을 수 "
                       "없습니다.\n"
                       "메모장 등에서 ANSI(CP949)로 다시 저장한 뒤 프로그램을 시작하십시오. "
                       "파일은 바꾸지 않았습니다.")
                .arg(text::withParticle(ini.path(), text::Particle::Subject));
        case os::IniFile::State::Unreadable:
            return QStringLiteral("설정 파일 %1 열 수 없습니다. 파일의 권한을 확인하십시오.")
                .arg(text::withParticle(ini.path(), text::Particle::Object));
        case os::IniFile::State::Missing:
            return QStringLiteral("설정 파일 %1 없습니다.")
                .arg(text::withParticle(ini.path(), text::Particle::Subject));
        case os::IniFile::State::Read:
            break;
    }
    return {};
}

}  // namespace userini
