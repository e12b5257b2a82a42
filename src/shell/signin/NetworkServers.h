#pragma once
// The sign-in's search of the network for server computers: a depth-first walk of the network
// enumeration that collects the remote name (\\NAME) of every server, in the order found, neither
// sorted nor made unique.

#include <QStringList>

#include "platform/net/NetworkEnum.h"

namespace signin {

// Appends to list the name of every server under resource (nullptr: the root of the network),
// descending into every container. An enumeration that cannot be opened adds nothing; every
// enumeration opened is closed again, also when an exception leaves the walk (which it passes
// on, with what was found until then already in list).
void EnumNetworkServers(net::NetworkEnum& network, const net::NetResource* resource,
                        QStringList& list);
void EnumNetworkServers(const net::NetResource* resource, QStringList& list);

// EnumNetworkServers from the root of the network.
void ListNetworkServers(net::NetworkEnum& network, QStringList& list);
void ListNetworkServers(QStringList& list);

}  // namespace signin
