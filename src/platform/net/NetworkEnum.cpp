#include "platform/net/NetworkEnum.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/net/NetSources.h"

namespace net {

namespace {

const QString kNetEnumSmbTop = QStringLiteral("smb://");
const QString kNetEnumDnssdTop = QStringLiteral("dnssd:");

// What a source listed: the entries under each of its locations that it read.
using Listed = std::optional<std::map<QString, QList<NetResource>>>;

// One source's listing, running on a thread of its own. A source that is still busy at the
// scan's bound (a listing that waits on a network that does not answer, a daemon that hangs) is
// left to end by itself: its thread holds only this, shared with the scan, and what it lists
// later is dropped.
struct Pending {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    Listed result;
};

std::shared_ptr<Pending> startListing(std::function<Listed()> list) {
    const auto pending = std::make_shared<Pending>();
    std::thread([pending, list = std::move(list)] {
        Listed r;
        try {
            r = list();
        } catch (...) {
            // A source that throws lists nothing.
        }
        const std::lock_guard<std::mutex> lock(pending->m);
        pending->result = std::move(r);
        pending->done = true;
        pending->cv.notify_all();
    }).detach();
    return pending;
}

// The whole SMB browse list: the workgroups and domains, and the computers in each.
Listed smbTree(ScanClock::time_point deadline) {
    std::optional<QList<NetResource>> top = smbList(kNetEnumSmbTop, deadline);
    if (!top) return std::nullopt;
    std::map<QString, QList<NetResource>> tree;
    for (const NetResource& r : *top)
        if (r.usage & Container)
            if (std::optional<QList<NetResource>> under = smbList(r.location, deadline))
                tree[r.location] = std::move(*under);
    tree[kNetEnumSmbTop] = std::move(*top);
    return tree;
}

Listed dnssdTree(ScanClock::time_point deadline) {
    std::optional<QList<NetResource>> computers = dnssdComputers(deadline);
    if (!computers) return std::nullopt;
    return std::map<QString, QList<NetResource>>{{kNetEnumDnssdTop, std::move(*computers)}};
}

class MachineNetwork : public NetworkEnum {
  public:
    MachineNetwork(QStringList sources, std::chrono::milliseconds bound)
        : sources_(std::move(sources)), bound_(bound) {}

    EnumHandle openEnum(const NetResource* container) override {
        QList<NetResource> entries;
        if (!container) {
            // A scan starts at the root; its bound runs from here. Every source starts listing
            // now, side by side, each on a thread of its own: one that takes the whole bound
            // does not leave the others without time.
            deadline_ = ScanClock::now() + bound_;
            listings_.clear();
            if (bound_.count() > 0) {
                for (const QString& s : sources_) {
                    if (s == QLatin1String("smb")) {
                        entries << NetResource{DisplayType::Network, Container,
                                               QStringLiteral("SMB"), kNetEnumSmbTop};
                        const ScanClock::time_point d = deadline_;
                        listings_[kNetEnumSmbTop] = startListing([d] { return smbTree(d); });
                    } else if (s == QLatin1String("dnssd")) {
                        entries << NetResource{DisplayType::Network, Container,
                                               QStringLiteral("DNS-SD"), kNetEnumDnssdTop};
                        const ScanClock::time_point d = deadline_;
                        listings_[kNetEnumDnssdTop] = startListing([d] { return dnssdTree(d); });
                    }
                }
            }
        } else {
            if (!(container->usage & Container)) return 0;
            const QString& loc = container->location;
            const QString source = loc.startsWith(kNetEnumSmbTop) ? kNetEnumSmbTop : loc;
            const auto it = listings_.find(source);
            if (it == listings_.end()) return 0;
            // Waits for the source until the bound at most; what a source had listed by then
            // is still handed out after it.
            Pending& p = *it->second;
            std::unique_lock<std::mutex> lock(p.m);
            if (!p.cv.wait_until(lock, deadline_, [&] { return p.done; })) return 0;
            if (!p.result) return 0;
            const auto under = p.result->find(loc);
            if (under == p.result->end()) return 0;
            entries = under->second;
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
    // The listing of each source of the current scan, by its top location.
    std::map<QString, std::shared_ptr<Pending>> listings_;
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

std::shared_ptr<NetworkEnum> searchNetwork() {
    if (installedNetworkEnum)
        return std::shared_ptr<NetworkEnum>(installedNetworkEnum, [](NetworkEnum*) {});
    return machineNetwork();
}

void setNetworkEnum(NetworkEnum* e) {
    installedNetworkEnum = e;
}

}  // namespace net
