#include "common/window/MasterDeleted.h"

#include <QList>

namespace masternotice {

namespace {

QList<Listener*>& listeners() {
    static QList<Listener*> l;
    return l;
}

}  // namespace

void recordDeleted(const QString& table, int no) {
    // A listener may close (and stop listening) while the others are told.
    const QList<Listener*> now = listeners();
    for (Listener* l : now) {
        if (!listeners().contains(l)) continue;
        try {
            l->deleted(table, no);
        } catch (...) {
            // The list says its own read failures; the delete stays done.
        }
    }
}

Listener::Listener(QObject* owner, std::function<void(const QString&, int)> onDelete)
    : QObject(owner), onDelete_(std::move(onDelete)) {
    listeners().append(this);
}

Listener::~Listener() {
    listeners().removeAll(this);
}

void Listener::deleted(const QString& table, int no) {
    if (onDelete_) onDelete_(table, no);
}

}  // namespace masternotice
