#pragma once
// The one notice that deals were stored. The ledgers (거래처별 거래장, 기간별 거래장) show balances
// that any window's save moves: a deal form opened from an estimate or an order, an import, a
// batch entry, an invoice that marks its deals. Each path that stores or deletes deals says so
// here once its write has committed, and every open ledger that listens reads again.

#include <QObject>
#include <functional>

#include "common/window/RefreshableList.h"

class Tdbmdl_f;

namespace dealnotice {

// A window listens while it is open; it stops before it is destroyed.
void listen(RefreshableList* list);
void stopListening(RefreshableList* list);

// Inside a write: the listeners are told after the outermost write commits, once however often
// the action calls this, and not at all when the action rolls back. Outside a write: at once.
// A listener's failure never reaches the caller, whose data is saved.
void dealsChanged(Tdbmdl_f& dm);

// Listens for as long as it lives: a window makes one as its child, with what it does when
// deals were stored.
class Listener : public QObject, public RefreshableList {
  public:
    Listener(QObject* owner, std::function<void()> onChange);
    ~Listener() override;
    void refreshList() override;

  private:
    std::function<void()> onChange_;
};

}  // namespace dealnotice
