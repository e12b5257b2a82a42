/*
 * Keeps window registrations in one table keyed by class name; adding a name again replaces its
 * entry.
 */
#include "shell/WindowRegistry.h"

#include <QHash>

namespace windows {

namespace {
QHash<QString, Registration>& table() {
    static QHash<QString, Registration> t;
    return t;
}
}  // namespace

void add(const QString& className, Registration r) {
    table().insert(className, std::move(r));
}

void remove(const QString& className) {
    table().remove(className);
}

// The pointer leads into the table: use it before the next add or remove.
const Registration* find(const QString& className) {
    auto it = table().constFind(className);
    return it == table().constEnd() ? nullptr : &it.value();
}

}  // namespace windows
