#pragma once
// An entry whose save is not known to be stored (CommitOutcome.h): how to look the save up, and
// what the entry is once it turns out stored. Light enough for the drafts that windows hold.

#include <QString>
#include <functional>
#include <memory>
#include <utility>

class Tdbmdl_f;

namespace db {
class Transaction;
}

namespace data {

// Whether what a save wrote is stored, read on a transaction of its own (read committed) on a
// connection made again. It holds everything it needs by value: it may outlive the save.
using LandedCheck = std::function<bool(db::Transaction& read)>;

enum class Landed { Yes, No, Unknown };

// Why a look-up could not tell (Landed::Unknown).
enum class Untold {
    // No connection yet, or the look-up failed on the way.
    NoConnection,
    // The save's own transaction had not ended on the server within the bound: its commit may
    // still land.
    StillEnding,
    // What the save drew is gone, and its transaction had ended before the look-up saw it: it
    // may have been stored and then changed or deleted by another clerk. Only a save that could
    // leave no mark (SaveMark.h) is told so.
    ChangedSince,
    // The save's transaction is still open on its old attachment, and the account signed in
    // may not end that attachment (a server set up before the account was given that right).
    NoRight,
    // The same, on a file that lacks the procedure that ends such an attachment for the account:
    // a file the upgrade has not brought up to date.
    NotUpgraded,
};

// The clerk's sentence for an entry that stays in doubt for that reason.
QString untoldSentence(Untold why);

// Runs the look-up; Unknown when it cannot be done (still no connection), or fails; why, when
// given, then says which.
Landed lookUp(Tdbmdl_f& dm, const LandedCheck& check, Untold* why = nullptr);

// A save held in doubt: how to look it up, and what its action left to run after its commit
// (open lists told, stamps handed back), run when it turns out stored.
struct HeldSave {
    LandedCheck check;
    std::function<void()> whenStored;
};

// Asks the clerk whether an entry whose save's number the file no longer holds (ChangedSince)
// is to be stored again: true for Yes.
bool askStoreAgain();

// Runs the steps a save left for after its commit, once it is found stored; a failure of one
// costs nothing stored and is not the clerk's to act on.
void runWhenStored(const std::function<void()>& steps);

// An entry whose last save is not known to be stored. A window keeps it with the entry; the
// next save of the entry looks it up before it writes (settle()).
template <class Stored>
class InDoubt {
  public:
    bool pending() const { return bool(check_); }
    // What the save would have left the entry as, had it landed.
    const Stored& stored() const { return *stored_; }
    void hold(LandedCheck check, Stored stored, Untold why = Untold::NoConnection) {
        hold(HeldSave{std::move(check), {}}, std::move(stored), why);
    }
    void hold(HeldSave save, Stored stored, Untold why = Untold::NoConnection) {
        check_ = std::move(save.check);
        whenStored_ = std::move(save.whenStored);
        stored_ = std::make_shared<const Stored>(std::move(stored));
        why_ = why;
    }
    void clear() {
        check_ = nullptr;
        whenStored_ = nullptr;
        stored_.reset();
        why_ = Untold::NoConnection;
    }
    // Looks the held save up: Yes or No clears it, Unknown keeps it. Found stored, the steps
    // its action left for after its commit are run now. A save whose number is found gone
    // after its transaction had ended (ChangedSince) stays so at every later look-up: the file
    // does not hold it under that number, and only the clerk, who can check the list, can
    // tell a save never stored from one stored and changed since. He is asked; Yes takes it
    // as not stored, so that the entry as typed is stored again.
    Landed settle(Tdbmdl_f& dm) {
        if (!pending()) return Landed::No;
        Landed l = lookUp(dm, check_, &why_);
        if (l == Landed::Unknown && why_ == Untold::ChangedSince && askStoreAgain()) l = Landed::No;
        if (l == Landed::Unknown) return l;
        check_ = nullptr;
        std::function<void()> steps = std::move(whenStored_);
        whenStored_ = nullptr;
        if (l == Landed::Yes) runWhenStored(steps);
        return l;
    }
    // While it is pending: why the last look-up could not tell, and the clerk's sentence for it.
    Untold untold() const { return why_; }
    QString untoldSentence() const { return data::untoldSentence(why_); }

  private:
    LandedCheck check_;
    std::function<void()> whenStored_;
    std::shared_ptr<const Stored> stored_;
    Untold why_ = Untold::NoConnection;
};

}  // namespace data
