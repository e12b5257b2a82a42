#pragma once
// Opening a lookup dialog of a later subsystem by its class name: the caller has set its caller
// tag, the dialog is made through the window registry, given the caller's search text, shown
// modally and freed when it returns, also when an exception leaves the modal loop.

#include <QString>

class QWidget;

namespace lookup {

// A lookup dialog that starts with a search text (its edt_find).
class SearchTextInput {
  public:
    virtual ~SearchTextInput() = default;
    virtual void setSearchText(const QString& text) = 0;
};

// False when no window of that class is registered.
bool run(const QString& className, QWidget* parent, const QString& searchText = QString());

}  // namespace lookup
