#include "shell/signin/NetworkServers.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>
#include <exception>
#include <thread>

#include "platform/os/IniFile.h"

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
            if (r.displayType == net::DisplayType::Server && savableServerName(r.remoteName))
                list.append(r.comment.isEmpty()
                                ? r.remoteName
                                : QStringLiteral("%1 (%2)").arg(r.remoteName, r.comment));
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

namespace {
// "/3050" at the end of a Firebird host name ("server/3050"), or empty.
QString hostPort(const QString& host) {
    static const QRegularExpression port(QStringLiteral("/(\\d+)$"));
    const QRegularExpressionMatch m = port.match(host.trimmed());
    return m.hasMatch() ? m.captured(0) : QString();
}
// A host as the client reaches it: without the leading backslashes of a Windows-network name.
QString bareHost(const QString& host) {
    QString h = host.trimmed();
    while (h.startsWith(u'\\')) h.remove(0, 1);
    return h;
}
}  // namespace

QString listedHost(const QString& entry) {
    static const QRegularExpression labelled(
        QStringLiteral("^\\s*(\\\\*)(\\S+)\\s+\\((.*)\\)\\s*$"));
    const QRegularExpressionMatch m = labelled.match(entry);
    if (!m.hasMatch()) return entry;
    const auto isAddress = [](QString a) {
        if (a.startsWith(u'[') && a.endsWith(u']')) a = a.mid(1).chopped(1);
        return QHostAddress().setAddress(a);
    };
    // Either side is an address the search gave, never a name's own words: beside a name, only
    // an address written in full ("SRV (2)" is a name).
    static const QRegularExpression full(QStringLiteral("^(\\d+\\.\\d+\\.\\d+\\.\\d+|.*:.*)$"));
    const QString label = m.captured(3).trimmed();
    if (!isAddress(m.captured(2)) && !(full.match(label).hasMatch() && isAddress(label)))
        return entry;
    return m.captured(1) + m.captured(2);
}

userini::DataLocation networkLocation(const QString& chosen, const userini::DataLocation& current) {
    const QString name = listedHost(chosen).trimmed();
    const bool onServer = !current.hostname.trimmed().isEmpty();
    if (onServer && bareHost(name).compare(bareHost(current.hostname), Qt::CaseInsensitive) == 0)
        return current;
    userini::DataLocation loc;
    loc.protocol = QStringLiteral("2");
    loc.hostname = name;
    if (hostPort(name).isEmpty()) loc.hostname += hostPort(current.hostname);
    loc.datalocation = onServer && !current.datalocation.trimmed().isEmpty()
                           ? current.datalocation
                           : QString::fromLatin1(kServedDataAlias);
    return loc;
}

bool savableServerName(const QString& name) {
    return !name.isEmpty() && !name.contains(u';') && os::IniFile::readsBack(name);
}

void searchInBackground(std::shared_ptr<net::NetworkEnum> network, QObject* receiver,
                        std::function<void(const NetworkSearchResult&)> done) {
    QPointer<QObject> target(receiver);
    std::thread([network = std::move(network), target = std::move(target),
                 done = std::move(done)]() mutable {
        NetworkSearchResult r;
        try {
            ListNetworkServers(*network, r.found);
        } catch (const std::exception& e) {
            r.failed = true;
            r.failure = QString::fromUtf8(e.what());
        } catch (...) {
            r.failed = true;
        }
        // The network is let go here, on this thread: a source left busy past its bound keeps
        // only what it shares with this search, never the dialog.
        network.reset();
        // Handed over on the application's thread, where the dialog is asked whether it is still
        // there.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [target = std::move(target), done = std::move(done), r = std::move(r)] {
                    if (target) done(r);
                },
                Qt::QueuedConnection);
    }).detach();
}

}  // namespace signin
