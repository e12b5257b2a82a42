#include "common/window/DealsChanged.h"

#include <QList>
#include <utility>

#include "common/data/dbmdl.h"
#include "common/window/ListRead.h"

namespace dealnotice {

namespace {

QList<RefreshableList*>& dealListeners() {
    static QList<RefreshableList*> l;
    return l;
}

// The key of the announcement: one per action, however many parts of it announce. A commit
// whose reply is lost keeps its steps until it is looked up; they hold no claim on later actions.
const char kAnnouncement = 0;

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
    dm.Work_Transaction1->afterCommit([] { tellListeners(); }, &kAnnouncement);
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
