#pragma once
// The enumeration of what this computer can see of its network, in the shape the sign-in's
// search for server computers walks: a tree of resources, each with a display type (a network,
// a workgroup or domain, a server, a share), a usage (a container can be opened in turn) and a
// remote name (\\NAME for a server). An enumeration is opened under a resource (none: the root),
// read in batches until it says there is no more, and closed.
//
// The machine's own enumeration (networkEnum() unless another is installed) puts two sources
// under the root: the SMB browse list (workgroups and domains, the computers in them) through
// libsmbclient, and the computers that announce themselves on the local network by DNS-SD,
// through the Avahi daemon. A source that is not there (no Avahi daemon, no browse master) fails
// its open. The whole of one scan, from the open of the root on, is bounded in time: an open waits
// for its source until the bound at most, and past it gives what the source had listed by then
// (the workgroups and the computers of those it had read) or fails; a source still busy at the
// bound is left on a thread of its own. A scan only reads: it announces, registers and stores
// nothing.

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

namespace net {

enum class DisplayType { Generic, Network, Domain, Server, Share };

// Bits of NetResource::usage.
enum Usage : unsigned { Connectable = 0x1, Container = 0x2 };

struct NetResource {
    DisplayType displayType = DisplayType::Generic;
    unsigned usage = 0;
    // \\NAME for a server; the name of a workgroup, a domain or a network otherwise.
    QString remoteName;
    // Where the enumeration that listed it finds it again (its own address, e.g. "smb://WG/").
    QString location;
    // For a server listed by its address: the name the computer goes by (its NetBIOS name, the
    // host it announces), which the list shows beside the address.
    QString comment;

    bool operator==(const NetResource&) const = default;
};

// An open enumeration; 0 is none.
using EnumHandle = quintptr;

enum class EnumResult { Success, NoMoreItems, Failed };

class NetworkEnum {
  public:
    virtual ~NetworkEnum() = default;
    // Opens the enumeration of the resources under container (nullptr: the root of the
    // network). 0 when it cannot be opened.
    virtual EnumHandle openEnum(const NetResource* container) = 0;
    // Replaces batch by the next entries. Success with at least one entry, NoMoreItems once all
    // were read, Failed when the source stopped answering.
    virtual EnumResult enumResource(EnumHandle handle, QList<NetResource>* batch) = 0;
    virtual void closeEnum(EnumHandle handle) = 0;
};

// Entries one read hands out at most.
inline constexpr int kEnumBatch = 64;

// How long one scan of the machine's network may take in all.
inline constexpr std::chrono::seconds kScanBound{90};

// The enumeration of this machine's network. sources: "smb", "dnssd" (both by default), in the
// order they stand under the root.
std::unique_ptr<NetworkEnum> machineNetwork(QStringList sources = {QStringLiteral("smb"),
                                                                   QStringLiteral("dnssd")},
                                            std::chrono::milliseconds bound = kScanBound);

// The enumeration the program uses: the machine's unless another was installed.
NetworkEnum& networkEnum();
// The enumeration for one search on a thread of its own: the installed one (not owned), else a
// machine's enumeration of the search's own.
std::shared_ptr<NetworkEnum> searchNetwork();
// Installs e (not owned) in place of the machine's; nullptr goes back to the machine's.
void setNetworkEnum(NetworkEnum* e);

}  // namespace net
