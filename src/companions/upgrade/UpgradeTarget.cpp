#include "companions/upgrade/UpgradeTarget.h"

#include <QFileInfo>

#include "platform/db/Database.h"
#include "platform/db/ReadQuery.h"
#include "platform/os/IniFile.h"
#include "shell/datatools/BackupSet.h"

namespace upgrade {

namespace {

// A host of a server on this computer: its name as the network share names it, or as a TCP host
// (with a port, "name/3050"), or the loopback address.
bool hostIsThisComputer(const QString& hostname, const QString& computerName) {
    const QString host = hostname.trimmed();
    if (!backupset::dataOnOtherComputer(host, computerName)) return true;
    QString name = host;
    while (name.startsWith(u'\\')) name.remove(0, 1);
    name = name.section(u'/', 0, 0);
    for (const char* loopback : {"localhost", "127.0.0.1", "::1"})
        if (name.compare(QLatin1String(loopback), Qt::CaseInsensitive) == 0) return true;
    return !computerName.trimmed().isEmpty() &&
           name.compare(computerName.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

Target locate(const userini::DataLocation& loc, const QString& computerName) {
    Target t;
    if (const QString p = userini::checkDataLocation(loc); !p.isEmpty()) {
        t.message = p;
        return t;
    }
    if (!loc.hostname.trimmed().isEmpty() && !hostIsThisComputer(loc.hostname, computerName)) {
        t.message = QStringLiteral(
                        "데이터 파일이 다른 컴퓨터(%1)에 있습니다.\n"
                        "업그레이드는 데이터 파일이 있는 컴퓨터에서 실행하십시오.")
                        .arg(loc.hostname.trimmed());
        return t;
    }
    t.file = userini::nativePath(loc.datalocation.trimmed());
    // A share of this computer names a folder of its own: the file is opened where it lies.
    t.databaseName =
        loc.protocol.trimmed() == QLatin1String("2") ? t.file : userini::nativeDatabaseName(loc);
    if (!QFileInfo(t.file).isFile())
        t.message = QStringLiteral(
                        "데이터 파일을 찾을 수 없습니다.\n%1\n\n설정 파일(User.ini)의 [User] "
                        "Datalocation을 확인하십시오.")
                        .arg(t.file);
    return t;
}

Target locateFromIni(const QString& iniPath, const QString& computerName) {
    const os::IniFile ini(iniPath);
    if (ini.state() == os::IniFile::State::Missing) {
        Target t;
        t.message = QStringLiteral(
                        "설정 파일(User.ini)이 없습니다.\n%1\n\n프로그램을 설치한 폴더에서 "
                        "실행하십시오.")
                        .arg(iniPath);
        return t;
    }
    if (const QString p = userini::loadProblem(ini); !p.isEmpty()) {
        Target t;
        t.message = p;
        return t;
    }
    return locate(userini::readDataLocation(ini), computerName);
}

bool isUpgraded(db::Database& database) {
    db::ReadQuery read(&database);
    read.q.setSql(
        QStringLiteral("select count(*) from rdb$relations where rdb$relation_name starting with "
                       "'BOOKS'"));
    read.q.open();
    return read.q.field(0).asInteger() > 0;
}

}  // namespace upgrade
