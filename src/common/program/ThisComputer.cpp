/*
 * Decides whether a host is this computer by comparing text alone, with no name lookup: another
 * alias or network address of this machine counts as a different host.
 */
#include "common/program/ThisComputer.h"

#include <QSysInfo>

namespace thiscomputer {

QString name() {
    return QSysInfo::machineHostName();
}

bool isHost(const QString& host, const QString& computerName) {
    // "\\PC1/3050" loses its backslashes, then its port, and is compared as "PC1".
    QString h = host.trimmed();
    if (h.isEmpty()) return true;
    while (h.startsWith(u'\\')) h.remove(0, 1);
    // "server/3050": the port says nothing of the computer.
    h = h.section(u'/', 0, 0);
    for (const char* loopback : {"localhost", "127.0.0.1", "::1"})
        if (h.compare(QLatin1String(loopback), Qt::CaseInsensitive) == 0) return true;
    const QString own = computerName.trimmed();
    // A host of backslashes alone is empty by now and must not match an own name that is empty
    // too.
    return !own.isEmpty() && h.compare(own, Qt::CaseInsensitive) == 0;
}

}  // namespace thiscomputer
