#pragma once
// The one set of message boxes and the one modal runner of the program. Tests install a handler
// that records every message and answers it, and that fills and closes each modal dialog, so
// nothing waits for a person.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace ui {

enum class MessageKind { Information, InformationYes, Confirmation, Error };

// The answers a box can give.
enum class Answer { Ok, Yes, No, Closed };

void information(const QString& text, const QString& details = QString());
// An information box with a single Yes button: true when the user pressed it.
bool informationYes(const QString& text);
// Yes and No; true for Yes.
bool confirm(const QString& text);
// An error: text is the Korean sentence the user reads; details (the engine's own text, say) go
// to the box's detail section, shown on request, never in place of the sentence.
void error(const QString& text, const QString& details = QString());

// Shows a dialog modally and returns its result code.
int runModal(QDialog* dialog);

// Receives every message box and modal dialog while installed.
class Handler {
  public:
    virtual ~Handler() = default;
    // details: the text of the box's detail section, empty when it has none.
    virtual Answer message(MessageKind kind, const QString& text, const QString& details) = 0;
    // Fills and closes the dialog (accept() or reject()); returns the result code.
    virtual int modal(QDialog* dialog) = 0;
};

// Installs a handler for its lifetime (the previous one comes back afterwards).
class ScopedHandler {
  public:
    explicit ScopedHandler(Handler* h);
    ~ScopedHandler();
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

  private:
    Handler* prev_;
};

}  // namespace ui
