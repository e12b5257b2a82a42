#include "platform/net/NetworkEnum.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/net/NetSources.h"

namespace net {

namespace {

const QString kNetEnumSmbTop = QStringLiteral("smb://");
const QString kNetEnumDnssdTop = QStringLiteral("dnssd:");

// One source's listing, running on a thread of its own: the entries under each of its locations
// that it read so far, and whether it ended. A source that is still busy at the scan's bound (a
// listing that waits on a network that does not answer, a daemon that hangs) is left to end by
// itself: its thread holds only this, shared with the scan; what it had handed over by the bound
// stands, and what it lists later is dropped.
struct Pending {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::map<QString, QList<NetResource>> listed;
};

std::shared_ptr<Pending> startListing(const NetSource& source, ScanClock::time_point deadline) {
    const auto pending = std::make_shared<Pending>();
    std::thread([pending, list = source.list, deadline] {
        const Publish publish = [pending](const QString& location,
                                          const QList<NetResource>& entries) {
            const std::lock_guard<std::mutex> lock(pending->m);
            pending->listed.emplace(location, entries);
            pending->cv.notify_all();
        };
        try {
            list(deadline, publish);
        } catch (...) {
            // A source that throws lists no more than it had handed over.
        }
        const std::lock_guard<std::mutex> lock(pending->m);
        pending->done = true;
        pending->cv.notify_all();
    }).detach();
    return pending;
}

void dnssdTree(ScanClock::time_point deadline, const Publish& publish) {
    if (std::optional<QList<NetResource>> computers = dnssdComputers(deadline))
        publish(kNetEnumDnssdTop, *computers);
}

class SourcesNetwork : public NetworkEnum {
  public:
    SourcesNetwork(QList<NetSource> sources, std::chrono::milliseconds bound)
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
                for (const NetSource& s : sources_) {
                    entries << s.top;
                    listings_[s.top.location] = startListing(s, deadline_);
                }
            }
        } else {
            if (!(container->usage & Container)) return 0;
            const QString& loc = container->location;
            std::shared_ptr<Pending> listing;
            for (const auto& [top, p] : listings_)
                if (loc.startsWith(top)) listing = p;
            if (!listing) return 0;
            // Waits for the location until the bound at most; what a source had listed by then
            // is still handed out after it.
            Pending& p = *listing;
            std::unique_lock<std::mutex> lock(p.m);
            p.cv.wait_until(lock, deadline_, [&] { return p.done || p.listed.count(loc) > 0; });
            const auto under = p.listed.find(loc);
            if (under == p.listed.end()) return 0;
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
    QList<NetSource> sources_;
    std::chrono::milliseconds bound_;
    ScanClock::time_point deadline_{};
    std::map<EnumHandle, Open> open_;
    // The listing of each source of the current scan, by its top location.
    std::map<QString, std::shared_ptr<Pending>> listings_;
    EnumHandle last_ = 0;
};

NetworkEnum* installedNetworkEnum = nullptr;

}  // namespace

std::unique_ptr<NetworkEnum> sourcesNetwork(QList<NetSource> sources,
                                            std::chrono::milliseconds bound) {
    return std::make_unique<SourcesNetwork>(std::move(sources), bound);
}

std::unique_ptr<NetworkEnum> machineNetwork(QStringList sources, std::chrono::milliseconds bound) {
    QList<NetSource> own;
    for (const QString& s : sources) {
        if (s == QLatin1String("smb"))
            own << NetSource{
                {DisplayType::Network, Container, QStringLiteral("SMB"), kNetEnumSmbTop},
                [](ScanClock::time_point d, const Publish& p) { smbTree(d, p); }};
        else if (s == QLatin1String("dnssd"))
            own << NetSource{
                {DisplayType::Network, Container, QStringLiteral("DNS-SD"), kNetEnumDnssdTop},
                dnssdTree};
    }
    return sourcesNetwork(std::move(own), bound);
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
