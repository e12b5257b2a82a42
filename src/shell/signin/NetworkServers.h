#pragma once
// The sign-in's search of the network for server computers: a depth-first walk of the network
// enumeration that collects the remote name (\\NAME) of every server, in the order found, neither
// sorted nor made unique.

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "common/program/UserIni.h"
#include "platform/net/NetworkEnum.h"

namespace signin {

// Appends to list the name of every server under resource (nullptr: the root of the network),
// descending into every container, but no name that the settings file could not keep as it is
// (savableServerName). A server listed by its address shows the name it goes by beside it
// ("\\\\192.0.2.7 (사무실PC)"), one listed by a name this computer does not resolve may show the
// address it was answered with ("\\\\SRV (10.1.1.5)"); listedHost gives back the host listed
// first. An enumeration that cannot be
// opened adds nothing; every enumeration opened is closed again, also when an exception leaves the
// walk (which it passes on, with what was found until then already in list).
void EnumNetworkServers(net::NetworkEnum& network, const net::NetResource* resource,
                        QStringList& list);
void EnumNetworkServers(const net::NetResource* resource, QStringList& list);

// EnumNetworkServers from the root of the network.
void ListNetworkServers(net::NetworkEnum& network, QStringList& list);
void ListNetworkServers(QStringList& list);

// The host an entry of the search's list stands for: the address of "\\\\192.0.2.7 (사무실PC)" or
// "\\\\[2001:db8::5] (nas.local)", the name of "\\\\SRV (10.1.1.5)", else the entry as it is.
QString listedHost(const QString& entry);

// A name the sign-in can store as a host in User.ini and read back unchanged: one line, in the
// code page, no blank at either end, no enclosing quotes, and no ";" (which separates the
// servers used before).
bool savableServerName(const QString& name);

// The name under which a server QuorvanServerSetup made serves the data file (its alias).
inline constexpr const char* kServedDataAlias = "quorvan";

// The location "위치 저장" stores for network use of the computer named chosen, given the
// session's location: the session's own, as it is, when chosen names its host unchanged;
// else chosen, with the session host's port where chosen gives none, and the path the session
// reaches the served data by (its alias) when it is on a server, else the alias a server
// QuorvanServerSetup made serves the data by. A path of this computer names no file on a server.
userini::DataLocation networkLocation(const QString& chosen, const userini::DataLocation& current);

// What one search found, and the text of the failure that ended it early, if any.
struct NetworkSearchResult {
    QStringList found;
    bool failed = false;
    QString failure;
};

// Runs ListNetworkServers over network on a thread of its own, which keeps network alive until
// it ends, and hands the result to done on the thread of receiver, unless receiver is gone by then.
void searchInBackground(std::shared_ptr<net::NetworkEnum> network, QObject* receiver,
                        std::function<void(const NetworkSearchResult&)> done);

}  // namespace signin
