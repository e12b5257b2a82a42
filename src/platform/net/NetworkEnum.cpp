#include "platform/net/NetworkEnum.h"

#include <map>

#include "platform/net/NetSources.h"

namespace net {

namespace {

const QString kNetEnumSmbTop = QStringLiteral("smb://");
const QString kNetEnumDnssdTop = QStringLiteral("dnssd:");

class MachineNetwork : public NetworkEnum {
  public:
    MachineNetwork(QStringList sources, std::chrono::milliseconds bound)
        : sources_(std::move(sources)), bound_(bound) {}

    EnumHandle openEnum(const NetResource* container) override {
        QList<NetResource> entries;
        if (!container) {
            // A scan starts at the root; its bound runs from here.
            deadline_ = ScanClock::now() + bound_;
            for (const QString& s : sources_) {
                if (s == QLatin1String("smb"))
                    entries << NetResource{DisplayType::Network, Container, QStringLiteral("SMB"),
                                           kNetEnumSmbTop};
                else if (s == QLatin1String("dnssd"))
                    entries << NetResource{DisplayType::Network, Container,
                                           QStringLiteral("DNS-SD"), kNetEnumDnssdTop};
            }
        } else {
            if (!(container->usage & Container) || ScanClock::now() >= deadline_) return 0;
            std::optional<QList<NetResource>> listed;
            if (container->location.startsWith(kNetEnumSmbTop) &&
                sources_.contains(QStringLiteral("smb")))
                listed = smbList(container->location, deadline_);
            else if (container->location == kNetEnumDnssdTop &&
                     sources_.contains(QStringLiteral("dnssd")))
                listed = dnssdComputers(deadline_);
            if (!listed) return 0;
            entries = std::move(*listed);
        }
        const EnumHandle h = ++last_;
        open_[h] = Open{std::move(entries), 0};
        return h;
    }

    EnumResult enumResource(EnumHandle handle, QList<NetResource>* batch) override {
        batch->clear();
        const auto it = open_.find(handle);
        if (it == open_.end()) return EnumResult::Failed;
        Open& o = it->second;
        // Past the bound the scan ends: what was not yet handed out is left.
        if (ScanClock::now() >= deadline_) return EnumResult::NoMoreItems;
        if (o.next >= o.entries.size()) return EnumResult::NoMoreItems;
        *batch = o.entries.mid(o.next, kEnumBatch);
        o.next += batch->size();
        return EnumResult::Success;
    }

    void closeEnum(EnumHandle handle) override { open_.erase(handle); }

  private:
    struct Open {
        QList<NetResource> entries;
        qsizetype next = 0;
    };
    QStringList sources_;
    std::chrono::milliseconds bound_;
    ScanClock::time_point deadline_{};
    std::map<EnumHandle, Open> open_;
    EnumHandle last_ = 0;
};

NetworkEnum* installedNetworkEnum = nullptr;

}  // namespace

std::unique_ptr<NetworkEnum> machineNetwork(QStringList sources, std::chrono::milliseconds bound) {
    return std::make_unique<MachineNetwork>(std::move(sources), bound);
}

NetworkEnum& networkEnum() {
    if (installedNetworkEnum) return *installedNetworkEnum;
    static const std::unique_ptr<NetworkEnum> machine = machineNetwork();
    return *machine;
}

void setNetworkEnum(NetworkEnum* e) {
    installedNetworkEnum = e;
}

}  // namespace net
