#pragma once
// Opening a lookup dialog of a later subsystem by its class name: the caller has set its caller
// tag, the dialog is made through the window registry, given the caller's search text, shown
// modally and freed when it returns, also when an exception leaves the modal loop.

#include <QString>

class QWidget;

namespace lookup {

// The field a lookup searches the caller's text in: the one the shop prefers (a code or a name),
// or the name, for a box whose notice asks for part of a name.
enum class SearchField { Preferred, Name };

// A lookup dialog that starts with a search text (its edt_find).
class SearchTextInput {
  public:
    virtual ~SearchTextInput() = default;
    virtual void setSearchText(const QString& text) = 0;
    // A dialog of one search field ignores it.
    virtual void setSearchField(SearchField) {}
};

// False when no window of that class is registered.
bool run(const QString& className, QWidget* parent, const QString& searchText = QString(),
         SearchField field = SearchField::Preferred);

// A register as a picker's 신규 runs it: it opens ready for a new record (as its 등록 leaves
// it), closes once that record is saved, and tells the picker which record that was, so that a
// first book or cash-book item can be made from inside a deal or an entry without leaving it.
class NewRecordEntry {
  public:
    virtual ~NewRecordEntry() = default;
    // Asked before the window is shown: it starts with a new record in its entry panel.
    virtual void startNewRecord() = 0;
    // The number of the record saved as new; 0 when the window closed without one.
    virtual int savedNewRecord() const = 0;
};

// Runs the register of that class name for one new record and gives the number of the record
// saved, 0 when none was. A register not registered is told in Korean under its caption.
int runNewRecord(const QString& className, const QString& caption, QWidget* parent);

}  // namespace lookup
