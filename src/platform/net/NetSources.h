#pragma once
// The two sources of the machine's network enumeration. Each lists what stands under one of its
// own locations before deadline, or gives nothing when the source cannot be reached; neither
// announces, registers or stores anything.

#include <QList>
#include <chrono>
#include <optional>

#include "platform/net/NetworkEnum.h"

namespace net {

using ScanClock = std::chrono::steady_clock;

// The SMB browse list through libsmbclient: "smb://" lists the workgroups and domains
// (containers), "smb://WORKGROUP/" the computers in one (servers, \\NAME).
std::optional<QList<NetResource>> smbList(const QString& location, ScanClock::time_point deadline);

// The computers announcing a service of a computer on the local network (DNS-SD through the Avahi
// daemon on the system bus), each once, as servers named by the host they announce
// (\\name.local, unescaped), or by its address where that name cannot be passed on, in order
// of name.
std::optional<QList<NetResource>> dnssdComputers(ScanClock::time_point deadline);

// A domain name as avahi hands it out (escaped: "\\DDD", "\\.", "\\\\") made the name as the
// computer announces it ("사무실서버.local", "o'brien-pc.local"); empty when it is not well formed.
QString dnssdUnescape(const QString& escaped);
// Whether the sign-in can pass the host (escaped as avahi hands it out) on to the database
// client by its name as the computer announces it.
bool dnssdReachableName(const QString& escaped);

// The service types that a computer (rather than a printer or a television) announces: Avahi's
// and macOS's workstation, Samba's and Windows' file sharing and Samba's device information,
// the secure shell of a Linux server.
QStringList dnssdComputerTypes();

}  // namespace net
