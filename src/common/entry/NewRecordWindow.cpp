/*
 * Starts entry of a new record once the window is showing, whether the request came before or
 * after the first show, and accepts the window when that record is saved.
 */
#include "common/entry/NewRecordWindow.h"

namespace masterentry {

void NewRecordWindow::startNewRecord() {
    startNew_ = true;
    savedNew_ = 0;
    if (shown_) ac_newExecute();
}

void NewRecordWindow::showEvent(QShowEvent* e) {
    const bool first = !shown_;
    MasterWindow::showEvent(e);
    if (first && startNew_) ac_newExecute();
}

void NewRecordWindow::handBackNew(bool isNew, int newNo) {
    if (!startNew_ || !isNew) return;
    savedNew_ = newNo;
    accept();
}

}  // namespace masterentry
