#pragma once
// Which data file the upgrade works on: the main data file of User.ini's data location, and only
// where it lies on this computer, since the upgrade copies and replaces the file itself.

#include <QString>

#include "common/program/UserIni.h"

namespace db {
class Database;
}

namespace upgrade {

struct Target {
    QString file;          // the data file's path on this computer
    QString databaseName;  // the name a connection opens it by (through the server, if any)
    QString message;       // Korean, why it cannot be upgraded here; empty when it can
};

// The target of a data location, for this computer's name: no host, or a host naming this
// computer (its name, "\\" and its name, or the loopback address, with or without a port). A
// network share of this computer is opened as the file itself, a TCP server through the server.
Target locate(const userini::DataLocation& loc, const QString& computerName);

// The same, read from the settings file at iniPath.
Target locateFromIni(const QString& iniPath, const QString& computerName);

// True when the data file already holds the books of schema 7.0: a table whose name starts with
// "BOOKS".
bool isUpgraded(db::Database& database);

}  // namespace upgrade
