#pragma once
// The entry panel of a master list (employees, customers, products, product groups, cash-book
// items): its modes, which of 등록 / 수정 / 저장 / 삭제 each mode offers, and the save. A save
// runs in one order: required fields, the user's right, the text the code page must hold, then
// in one write transaction the claim of an edited record as it was loaded, the duplicate check,
// the window's own rules and the write, all run again whole when they meet another user's lock;
// a record another user changed or deleted meanwhile is refused, never run again. A code the
// database's unique key refuses is the duplicate message, as the check's would be. A refused or
// failed save writes nothing, says why in Korean, and leaves the mode and every typed value as they
// were. A delete claims the record as loaded the same way before it deletes. The controller knows
// no widget; the window applies the button states.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "common/data/RowAsLoaded.h"

class Tdbmdl_f;

class QWidget;

namespace ui {
class GridView;
}

namespace masterentry {

enum class Mode { Idle, Selected, New, Editing };

struct Buttons {
    bool add, edit, save, del;
    bool operator==(const Buttons&) const = default;
};
// idle: 등록; row shown: 등록 수정 삭제; new: 등록 저장; editing: 수정 저장 삭제.
Buttons buttons(Mode mode);
// Enables the form's 등록, 수정, 저장 and 삭제 buttons as the mode says.
void enableButtons(const Buttons& b, QWidget* add, QWidget* edit, QWidget* save, QWidget* del);

// What a list that was re-read or filtered does with the panel, so that the list and the panel
// never show two records: the panel's record is focused when the list holds it; a record shown
// only in the panel is cleared away; what the user is typing (new or editing) is kept.
enum class Follow { Nothing, FocusRecord, ClearPanel, KeepEntering };
// recordInList: the panel's record's row in the new list, -1 when it is not listed (or the
// panel holds none).
Follow afterListRead(Mode mode, int recordInList);
// Applies the rule: focus(recordInList) or clearPanel() as it says. Returns the list row that
// now shows the panel's record (selLine when unchanged, -1 when no row does).
int followList(Mode mode, int recordInList, int selLine, const std::function<void(int)>& focus,
               const std::function<void()>& clearPanel);

// The delete question that names the record: "'서울농산' 거래처를 삭제하시겠습니까?".
// nounWithParticle: the master's noun with its object particle ("거래처를", "품목을").
QString deleteQuestion(const QString& name, const QString& nounWithParticle);

// Thrown by a check inside the save's transaction: the message is shown after the rollback.
class Refusal : public std::runtime_error {
  public:
    explicit Refusal(const QString& message);
    const QString& message() const { return message_; }

  private:
    QString message_;
};

struct SaveSteps {
    bool requiredFilled = true;
    QString requiredMessage;
    QStringList texts;  // typed texts that must be storable in the code page
    // In the write transaction, before the write: true when the code is taken.
    std::function<bool()> duplicate;
    QString duplicateMessage;
    // In the write transaction after the duplicate check: may throw Refusal.
    std::function<void()> rules;
    std::function<void()> write;
    // An edit refused because another user changed the record since it was loaded: the
    // refusal offers to show the record as now stored, and this shows it (none: the refusal
    // only tells).
    std::function<void()> reload;
};

// Steps with the master windows' messages for a required field left empty and a code taken.
SaveSteps codeSaveSteps(bool requiredFilled, const QStringList& texts);

enum class Outcome {
    Saved,
    NotEntering,
    Missing,
    NoRight,
    Unencodable,
    Duplicate,
    Refused,
    Failed,
    Changed  // another user changed or deleted the edited record since it was loaded
};

class MasterEntry {
  public:
    // The master table whose rows the panel edits: an edit or a delete then runs only while the
    // columns the panel writes stand as they were loaded (see RowAsLoaded.h). Every panel has
    // one: a panel without it would put back another user's change unsaid.
    MasterEntry(Tdbmdl_f* dm, const data::MasterTable& table) : dm_(dm), table_(&table) {}

    Mode mode() const { return mode_; }
    void setMode(Mode m) { mode_ = m; }
    Buttons buttons() const { return masterentry::buttons(mode_); }
    bool entering() const { return mode_ == Mode::New || mode_ == Mode::Editing; }

    const data::MasterTable& table() const { return *table_; }
    // Reads record `no`'s written columns as stored, before the form shows it; false when it is
    // not stored.
    bool load(int no);
    void forget() { loaded_ = data::RowAsLoaded(); }
    const data::RowAsLoaded& loaded() const { return loaded_; }

    // Runs the save in the order above. On Saved the mode becomes Idle; on every other
    // outcome it stays. The message of a refusal has been shown when it returns.
    Outcome save(const SaveSteps& steps);
    // Deletes the loaded record: in one write (run again whole on another user's lock), the
    // claim of the record as loaded, then `write`, which may throw Refusal. Saved when the
    // write ran; Changed when another user changed the record (nothing deleted) or deleted it
    // (`loaded()` is then forgotten); Refused or Failed otherwise. Every outcome but Saved has
    // been told when it returns. The mode stays as it was.
    Outcome remove(const std::function<void()>& write);
    // Moves the loaded record between the in-use and the no-longer-in-use lists: in one write
    // (run again whole on another user's lock), the claim of the record as loaded with its
    // `column` still holding `from` (the state the user was asked about), then `write`. The
    // outcomes are remove()'s; every one but Saved has been told when it returns.
    Outcome moveInOut(const data::MasterColumn& column, const QString& from,
                      const std::function<void()>& write);
    // What the last refused or failed save or delete said.
    const QString& message() const { return message_; }
    // True when the last Changed outcome was another user's delete.
    bool goneMeanwhile() const { return gone_; }

  private:
    Outcome refuse(Outcome o, const QString& message, bool error = false,
                   const QString& details = QString());
    // remove() and moveInOut(): the claim of `asLoaded` under table t, then write. `failed`
    // starts the message of a failure.
    Outcome claimed(const data::MasterTable& t, const data::RowAsLoaded& asLoaded, data::Work work,
                    const std::function<void()>& write, const QString& failed);
    Tdbmdl_f* dm_;
    const data::MasterTable* table_;
    Mode mode_ = Mode::Idle;
    QString message_;
    bool gone_ = false;
    data::RowAsLoaded loaded_;
};

// Keeps a master window's list and its entry panel on one record: the list's current row,
// however it moves (a click, the arrow keys, a search, a re-read, a sort or a filter of the
// grid), is the record the panel shows. Moving the current row away from unsaved work asks the
// close guard's question first; No puts the current row back. No row is current while the panel
// is empty or holds a new entry; the window then offers no command that needs a record.
class ListBinding : public QObject {
  public:
    struct Panel {
        // The key (in the list's key column) of the record the panel holds; 0 for none.
        std::function<int()> key;
        std::function<bool()> unsaved;
        // Shows the record of a list row in the panel, read-only, as the row's own record.
        std::function<void(int record)> show;
        // Empties the panel and leaves it idle.
        std::function<void()> clear;
    };
    ListBinding(ui::GridView* grid, int keyColumn, const MasterEntry& entry, Panel panel,
                QObject* parent);

    // The shown list row of the panel's record; -1 when the panel holds none or the list hides
    // it.
    int panelRow() const;
    // The row the user chose (a click of the window's own): made current, and the panel follows
    // it now.
    void choose(int record);
    // The panel follows the current row now, asking first when that drops typed work.
    void settle();
    // After the window read its list again: the panel's record stays current when listed (and,
    // shown read-only, is shown again as now stored); a record the list no longer shows leaves
    // the panel, an edit of it only when the user says so; a new entry stays. Returns the
    // panel's record's row (-1 when not listed).
    int listRead();
    // Before the window replaces its list: when typed work on the panel's record is open and the
    // new rows leave that record out (`listed` tells, by key), asks the close guard's question
    // while the old list still stands. No: false, and the window keeps its list. Yes: the panel
    // is emptied, so that the new list asks nothing more.
    bool mayReplace(const std::function<bool(int key)>& listed);
    // No row current: the panel is being emptied, or holds a new entry.
    void leave();
    // Makes the panel's record's row current without asking (after a save added or rewrote
    // it). False when the list does not show the record: no row is current, and the panel is
    // emptied once the window's own handling is done.
    bool showPanelRow();

  private:
    int keyOf(int record) const;
    void focus(int record);
    void markCurrent();
    void schedule();

    ui::GridView* grid_;
    int keyColumn_;
    const MasterEntry& entry_;
    Panel panel_;
    bool settling_ = false;
    bool pending_ = false;
};

}  // namespace masterentry
