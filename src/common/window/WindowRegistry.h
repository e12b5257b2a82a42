#pragma once
// The windows the main menu can open, by class name. Each subsystem plugs its windows in with one
// line in its registerWindows(), which the program's main() calls: a tabbed window with
// registerMdi, a dialog with registerModal, each with the global variable that holds its one
// instance while it is open. The main window opens what is registered by the tabbed or the modal
// rule, and says plainly that a window is not available yet where nothing is registered under the
// name.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <type_traits>

namespace windows {

enum class Kind { Mdi, Modal };

struct Registration {
    Kind kind = Kind::Mdi;
    std::function<QWidget*(QWidget* owner)> create;
    std::function<QWidget*()> instance;         // the global variable
    std::function<void(QWidget*)> setInstance;  // writes it
};

// Registers (or replaces) the window of a class name.
void add(const QString& className, Registration r);
void remove(const QString& className);
const Registration* find(const QString& className);
// Every registered class name, sorted.
QStringList classNames();

// A window's global never outlives the window: its constructor sets it and its destructor empties
// it when it still names that window, however the window was made. The registry sets and empties
// it as well for what it opens, which agrees with that rule.
template <class T>
void registerMdi(const QString& className, T*& global) {
    static_assert(std::is_base_of_v<QWidget, T>);
    add(className, Registration{Kind::Mdi, [](QWidget* owner) -> QWidget* { return new T(owner); },
                                [&global]() -> QWidget* { return global; },
                                [&global](QWidget* w) { global = static_cast<T*>(w); }});
}
template <class T>
void registerMdi(T*& global) {
    registerMdi<T>(QString::fromLatin1(T::staticMetaObject.className()), global);
}

template <class T>
void registerModal(const QString& className, T*& global) {
    static_assert(std::is_base_of_v<QDialog, T>);
    add(className,
        Registration{Kind::Modal, [](QWidget* owner) -> QWidget* { return new T(owner); },
                     [&global]() -> QWidget* { return global; },
                     [&global](QWidget* w) { global = static_cast<T*>(w); }});
}
template <class T>
void registerModal(T*& global) {
    registerModal<T>(QString::fromLatin1(T::staticMetaObject.className()), global);
}

// The main window that tabbed windows and the progress window sit over; null before it exists
// and after it is gone. Lets a shared window find it without knowing its class.
void setMainWindow(QWidget* w);
QWidget* mainWindow();

}  // namespace windows
