#pragma once
// Message boxes recorded as a real one behaves on a desktop: while it is open, a window of its
// own is the active window and holds the focus, so the field that was being typed in loses the
// focus (for another window) and gets it back when the box closes. A field that acts on losing
// the focus must not say its message a second time then.

#include <QApplication>
#include <QWidget>

#include "support/TestData.h"

namespace testsupport {

class FocusTakingRecorder : public MessageRecorder {
  public:
    ui::Answer message(ui::MessageKind kind, const QString& text, const QString& details) override {
        QWidget* before = QApplication::activeWindow();
        QWidget box;
        box.setFocusPolicy(Qt::StrongFocus);
        box.show();
        QApplication::setActiveWindow(&box);
        box.setFocus();
        QApplication::processEvents();
        const ui::Answer answer = MessageRecorder::message(kind, text, details);
        box.hide();
        if (before) QApplication::setActiveWindow(before);
        QApplication::processEvents();
        return answer;
    }
};

}  // namespace testsupport
