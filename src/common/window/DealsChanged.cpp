#include "common/window/DealsChanged.h"

#include <QList>
#include <memory>
#include <utility>

#include "common/data/dbmdl.h"
#include "common/window/ListRead.h"

namespace dealnotice {

namespace {

QList<RefreshableList*>& dealListeners() {
    static QList<RefreshableList*> l;
    return l;
}

// Alive while an announcement waits for its action's commit: a second call of the same action
// finds it and adds nothing. A rolled-back action drops its step and with it the token.
std::weak_ptr<bool>& pendingAnnouncement() {
    static std::weak_ptr<bool> p;
    return p;
}

void tellListeners() {
    // A listener may close (and stop listening) while the others are told.
    const QList<RefreshableList*> now = dealListeners();
    // Every listener reads again after a commit: one that cannot says the save is stored.
    const listread::AfterSave saved;
    for (RefreshableList* l : now) {
        if (!dealListeners().contains(l)) continue;
        try {
            l->refreshList();
        } catch (...) {
            // The ledger says its own read failures; the save that announced stays saved.
        }
    }
}

}  // namespace

void listen(RefreshableList* list) {
    if (list && !dealListeners().contains(list)) dealListeners().append(list);
}

void stopListening(RefreshableList* list) {
    dealListeners().removeAll(list);
}

void dealsChanged(Tdbmdl_f& dm) {
    if (dm.Work_Transaction1->writeDepth() == 0) {
        tellListeners();
        return;
    }
    if (!pendingAnnouncement().expired()) return;
    auto token = std::make_shared<bool>(true);
    pendingAnnouncement() = token;
    dm.afterCommit([token] { tellListeners(); });
}

Listener::Listener(QObject* owner, std::function<void()> onChange)
    : QObject(owner), onChange_(std::move(onChange)) {
    listen(this);
}

Listener::~Listener() {
    stopListening(this);
}

void Listener::refreshList() {
    if (onChange_) onChange_();
}

}  // namespace dealnotice
