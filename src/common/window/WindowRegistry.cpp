/*
 * Keeps registrations in a hash by class name and the main window in a guarded pointer that turns
 * null when the window is destroyed. Both are function-local statics, built at first use.
 */
#include "common/window/WindowRegistry.h"

#include <QHash>

namespace windows {

namespace {
QPointer<QWidget>& theMainWindow() {
    static QPointer<QWidget> w;
    return w;
}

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

void setMainWindow(QWidget* w) {
    theMainWindow() = w;
}

QWidget* mainWindow() {
    return theMainWindow().data();
}

// The result points into the table, so do not hold it across add or remove.
const Registration* find(const QString& className) {
    auto it = table().constFind(className);
    return it == table().constEnd() ? nullptr : &it.value();
}

QStringList classNames() {
    QStringList names = table().keys();
    names.sort();
    return names;
}

}  // namespace windows
