/*
 * Turns a data location into a Target, or into a refusal held in its message, and asks a database
 * whether it already has the 7.0 tables. The checks go from settings to host to file, and the
 * first to fail decides the message. Callers must test message before using either path.
 */
#include "companions/upgrade/UpgradeTarget.h"

#include <QFileInfo>

#include "common/program/ThisComputer.h"
#include "platform/db/Database.h"
#include "platform/db/ReadQuery.h"
#include "platform/os/IniFile.h"

namespace upgrade {

Target locate(const userini::DataLocation& loc, const QString& computerName) {
    Target t;
    if (const QString p = userini::checkDataLocation(loc); !p.isEmpty()) {
        t.message = p;
        return t;
    }
    // Asked before the file is looked for: a path meant for another computer could be missing
    // here, or name an unrelated local file.
    if (!thiscomputer::isHost(loc.hostname, computerName)) {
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
    // Both names are already filled when this fails, so a non-empty file does not mean success;
    // only an empty message does. A folder at that path is refused too.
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
    // The match is case-sensitive, on the upper case in which Firebird stores unquoted names.
    read.q.setSql(
        QStringLiteral("select count(*) from rdb$relations where rdb$relation_name starting with "
                       "'BOOKS'"));
    read.q.open();
    // A count returns one row even when nothing matches, so the field can be read without testing
    // for end of data; 0 gives false.
    return read.q.field(0).asInteger() > 0;
}

}  // namespace upgrade
