#pragma once
// A master window that a picker's 신규 may open for one new record (the books and the cash-book
// items): then it starts 등록 at its first show and, once the new record is saved, closes and
// hands the record's number back to the picker.

#include "common/entry/MasterWindow.h"
#include "common/lookup/LookupRun.h"

namespace masterentry {

class NewRecordWindow : public MasterWindow, public lookup::NewRecordEntry {
    Q_OBJECT
  public:
    void startNewRecord() override;
    int savedNewRecord() const override { return savedNew_; }

  protected:
    using MasterWindow::MasterWindow;
    void showEvent(QShowEvent* e) override;
    // After a save: the new record `newNo` a picker opened the window for closes it.
    void handBackNew(bool isNew, int newNo);

  private:
    bool startNew_ = false;
    int savedNew_ = 0;
};

}  // namespace masterentry
