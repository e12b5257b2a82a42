#include "common/program/ProgramEnd.h"

#include <QApplication>
#include <QWidget>
#include <atomic>

namespace programend {

namespace {
bool requested = false;
// Read by long jobs on their own threads, which stop at their next safe point once it is set.
std::atomic<bool> bySignal{false};
}  // namespace

void endProgram() {
    requested = true;
    // exit, not quit: quit waits for the main loop, and a modal dialog's loop would go on.
    // exit ends every running loop and keeps a new one from starting.
    QCoreApplication::exit(0);
}

bool endRequested() {
    return requested;
}

void endOnSignal() {
    bySignal = true;
    // Hidden, not closed or rejected: a form's close guard would ask about its typing, and
    // nobody is there to answer. A bounded walk, in case a window would not go.
    for (int i = 0; i < 64; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        modal->hide();
    }
    endProgram();
}

bool endedBySignal() {
    return bySignal;
}

void reset() {
    requested = false;
    bySignal = false;
}

}  // namespace programend
