#include "shell/signin/NetworkServers.h"

namespace signin {

namespace {

// Closes an open enumeration however the walk leaves it.
class OpenNetworkEnum {
  public:
    OpenNetworkEnum(net::NetworkEnum& network, net::EnumHandle h) : network_(network), h_(h) {}
    ~OpenNetworkEnum() { network_.closeEnum(h_); }
    OpenNetworkEnum(const OpenNetworkEnum&) = delete;
    OpenNetworkEnum& operator=(const OpenNetworkEnum&) = delete;

  private:
    net::NetworkEnum& network_;
    net::EnumHandle h_;
};

}  // namespace

void EnumNetworkServers(net::NetworkEnum& network, const net::NetResource* resource,
                        QStringList& list) {
    const net::EnumHandle h = network.openEnum(resource);
    if (!h) return;
    const OpenNetworkEnum open(network, h);
    QList<net::NetResource> batch;
    while (network.enumResource(h, &batch) == net::EnumResult::Success) {
        for (const net::NetResource& r : batch) {
            if (r.displayType == net::DisplayType::Server) list.append(r.remoteName);
            if (r.usage & net::Container) EnumNetworkServers(network, &r, list);
        }
    }
}

void EnumNetworkServers(const net::NetResource* resource, QStringList& list) {
    EnumNetworkServers(net::networkEnum(), resource, list);
}

void ListNetworkServers(net::NetworkEnum& network, QStringList& list) {
    EnumNetworkServers(network, nullptr, list);
}

void ListNetworkServers(QStringList& list) {
    ListNetworkServers(net::networkEnum(), list);
}

}  // namespace signin
