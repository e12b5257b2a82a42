#pragma once
// The settings file "User.ini" in the installation folder and the data-location rule that
// turns its section "User" into the name of the main data file.

#include <QString>
#include <QStringList>

#include "platform/os/IniFile.h"

namespace userini {

// The installation folder: $QUORVAN_HOME, else ~/Quorvan. Windows-era paths under
// "C:\Quorvan" map below it.
QString home();
QString iniPath();          // <home>/User.ini
QString defaultDataFile();  // <home>/data/quorvan_data.idb

// The data file path every new installation and the "위치 저장" choice store.
inline const char* kDefaultDatalocation = "c:\\Quorvan\\data\\quorvan_data.idb";

// A path of the Windows era under "c:\Quorvan" made a path below home(); other paths are kept.
QString nativePath(const QString& windowsPath);

// The data location of a session, as read from section "User".
struct DataLocation {
    QString protocol;      // ITEM_protocol
    QString hostname;      // ITEM_hostname
    QString datalocation;  // ITEM_datalocation
};

DataLocation readDataLocation(const os::IniFile& ini);

// The database name by the data-location rule: protocol "2" joins host, "\" and path; another
// protocol with a host joins host, ":" and path (both trimmed); no host gives the path as it is.
QString databaseName(const DataLocation& loc);

// The name this machine's Firebird client opens. Firebird on Linux has no Windows-network
// access, so "\\SERVER\path" is reached as the TCP server SERVER; a local path under
// "c:\Quorvan" maps below the installation folder.
QString nativeDatabaseName(const DataLocation& loc);

// A Korean message when the location cannot be used as it stands, else empty.
QString checkDataLocation(const DataLocation& loc);

// Settings files are written readable and writable by their owner only: they may hold the
// database password ("DbPassword"). An existing file is narrowed before it is written, a missing
// one made with that mode; a file made here is removed again when the write fails.
// Writes ini back to its own file; refuses, as os::IniFile::save does, a file it could not read.
void saveOwnerOnly(os::IniFile& ini);
// Writes ini to path, as os::IniFile::saveAs does.
void saveOwnerOnly(os::IniFile& ini, const QString& path);

// Writes a new settings file with the values of a fresh installation.
void writeDefaults(const QString& path, const QString& version);

// Stores the data location of the next start in section "User", and a network host also in
// the list of servers offered next time. False when the file could not be written.
bool saveDataLocation(const QString& path, const DataLocation& loc);

// The servers used before (section "Setting", key "Servers"), then the current host; no repeats.
QStringList usedServers(const os::IniFile& ini);

// The Korean message for a settings file that could not be read, empty when it was read.
QString loadProblem(const os::IniFile& ini);

}  // namespace userini
