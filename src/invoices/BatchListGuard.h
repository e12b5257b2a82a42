#pragma once
// The questions a batch window asks before its list goes while cells of rows not yet issued
// were typed over: a new 조회, or a change of the filter the list was read with. A period set
// in one step changes both dates, two changes in one event: the guard asks once and keeps its
// answer for the rest of the event.

class QObject;

namespace invoices {

class BatchListGuard {
  public:
    // Whether a changed filter may empty the list; false: the window shows the list's own filter
    // again.
    bool mayDropForFilter(QObject* context, bool typedOver);
    // Whether 조회 may read the list anew.
    static bool mayReadAgain(bool typedOver);

  private:
    bool keeping_ = false;  // a change of filter was refused in this event
};

}  // namespace invoices
