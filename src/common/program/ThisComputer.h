#pragma once
// Which host of a data location is this computer. The exit dialog, the backup dialog, the
// backup program and the upgrade all ask it, so that none of them calls this computer another.

#include <QString>

namespace thiscomputer {

// This computer's name on the network.
QString name();

// True when a data location's host names this computer: no host, "\\" and its name, its name
// (letter case ignored, as host names are), "localhost", 127.0.0.1 or ::1, each with or without
// a port ("/3050"). Trailing blanks of the computer name do not count.
bool isHost(const QString& host, const QString& computerName = name());

}  // namespace thiscomputer
