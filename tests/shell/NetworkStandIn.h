#pragma once
// A network tree in place of the machine's enumeration: what stands under each location, read in
// small batches, with every open and close counted. A location missing from the tree fails its
// open; reading throwAt throws once throwAfter of its entries were handed out.

#include <QApplication>
#include <QCursor>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/net/NetworkEnum.h"

namespace testsupport {

inline net::NetResource standInServer(const QString& name, bool container = false) {
    return {net::DisplayType::Server, net::Connectable | (container ? net::Container : 0u),
            QStringLiteral("\\\\") + name, QStringLiteral("server:") + name};
}
inline net::NetResource standInGroup(const QString& name,
                                     net::DisplayType type = net::DisplayType::Domain) {
    return {type, net::Container, name, name};
}
inline net::NetResource standInShare(const QString& name) {
    return {net::DisplayType::Share, net::Connectable, name, QStringLiteral("share:") + name};
}

class NetworkStandIn : public net::NetworkEnum {
  public:
    // Keyed by location; "" is the root.
    std::map<QString, QList<net::NetResource>> tree;
    std::optional<QString> throwAt;
    int throwAfter = 0;
    int batchSize = 2;

    int opens = 0;
    int closes = 0;
    QStringList opened;
    std::set<net::EnumHandle> open;
    // The cursor the screen showed at each open.
    QList<Qt::CursorShape> cursors;

    net::EnumHandle openEnum(const net::NetResource* container) override {
        const QString key = container ? container->location : QString();
        const QCursor* c = QApplication::overrideCursor();
        cursors << (c ? c->shape() : Qt::ArrowCursor);
        if (!tree.count(key)) return 0;
        ++opens;
        opened << key;
        const net::EnumHandle h = ++last_;
        open.insert(h);
        reading_[h] = {key, 0};
        return h;
    }

    net::EnumResult enumResource(net::EnumHandle h, QList<net::NetResource>* batch) override {
        batch->clear();
        if (!open.count(h)) return net::EnumResult::Failed;
        Reading& r = reading_[h];
        const QList<net::NetResource>& all = tree[r.key];
        qsizetype end = std::min<qsizetype>(all.size(), r.next + batchSize);
        if (r.key == throwAt) {
            if (r.next >= throwAfter) throw std::runtime_error("the network stopped answering");
            end = std::min<qsizetype>(end, throwAfter);
        }
        if (r.next >= end) return net::EnumResult::NoMoreItems;
        *batch = all.mid(r.next, end - r.next);
        r.next += batch->size();
        return net::EnumResult::Success;
    }

    void closeEnum(net::EnumHandle h) override {
        ++closes;
        open.erase(h);
    }

  private:
    struct Reading {
        QString key;
        qsizetype next = 0;
    };
    std::map<net::EnumHandle, Reading> reading_;
    net::EnumHandle last_ = 0;
};

// Installs a stand-in as the program's network for a test's lifetime.
class ScopedNetwork {
  public:
    explicit ScopedNetwork(net::NetworkEnum* e) { net::setNetworkEnum(e); }
    ~ScopedNetwork() { net::setNetworkEnum(nullptr); }
};

}  // namespace testsupport
