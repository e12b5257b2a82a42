#pragma once
// The rows and the save of the batch entries: one collection or payment (E, F) or one discount
// (G, H) for many customers at once. Every active customer is a row of the grid; a row whose
// amount is typed is ticked, and each ticked row becomes a deal header of its own with one money
// row, all of them in one write transaction. The forms TPayment_f and TDiscount_f show the grid.

#include <QChar>
#include <QString>
#include <functional>
#include <vector>

#include "common/data/EntryInDoubt.h"
#include "platform/ui/GridData.h"

class Tdbmdl_f;

namespace deals {

class BatchMoneyEntry {
  public:
    // kind: E or F (a book per row) or G or H (a discount kind per row). The columns are added
    // to `grid`, the grid the form shows, which outlives the entry.
    BatchMoneyEntry(Tdbmdl_f* dm, QChar kind, ui::GridData& grid);

    QChar kind() const { return kind_; }
    bool isDiscount() const { return discount_; }
    ui::GridData& grid() { return grid_; }
    const ui::GridData& grid() const { return grid_; }

    // Column numbers of the grid (-1 where the kind has no such column).
    int cChoice = -1, cCucode = -1, cCunick = -1, cDate = -1, cDacode = -1, cDaname = -1;
    int cBocode = -1, cBoname = -1, cJong = -1, cSum = -1, cMemo = -1;
    int cCuno = -1, cDano = -1, cBono = -1;

    // Refills the employee (and book) pick lists and lists every active customer, ordered by
    // the setting ki_orderby ("코드순", "제품순"), dated `today` ("yyyy-mm-dd").
    void load(const QString& orderby, const QString& today);

    bool isTicked(int row) const;
    void setTicked(int row, bool on);

    // The first ticked row (in data order) that cannot be saved, with the reason; row -1 when
    // every ticked row can be saved.
    struct Problem {
        int row = -1;
        QString message;
    };
    Problem check() const;

    // Writes every ticked row, or nothing. A refusal or a failure leaves the rows as they were.
    struct Result {
        bool saved = false;
        int count = 0;     // headers written
        int SelectNO = 0;  // cs_no of the header written last
        int problemRow = -1;
        QString message;  // why nothing was written
        QString details;  // the engine's own text, for the message's details
        // A save whose commit reply was lost, found stored after all: the clerk is told so.
        QString notice;
        // A save in doubt found stored, but the rows were changed since: nothing was written
        // now (saved is false, notice says so); the next save replaces what it stored.
        bool earlierStored = false;
        std::vector<int> headers;  // cs_no of every header written
    };
    // A commit whose reply was lost is looked up (common/data/CommitOutcome.h); one not known
    // yet is looked up first by the next save (lookUpDoubt, with unchanged), which writes
    // nothing when it was stored: as the rows stand (unchanged() true, or no unchanged given),
    // the save is done; changed since, the next save replaces the headers it stored.
    Result save(const std::function<bool()>& unchanged = {});
    // A save not known to be stored is held; before the form closes it is looked up.
    bool inDoubt() const { return doubt_.pending(); }
    data::EntryLookUp lookUpDoubt(const std::function<bool()>& unchanged);

  private:
    void edited(int row);

    Tdbmdl_f* dm_;
    QChar kind_;
    bool discount_;
    ui::GridData& grid_;
    std::vector<QVariant> amounts_;  // the amount each row had after its last edit
    data::InDoubt<Result> doubt_;
    // The headers a save in doubt stored before the rows were changed: the next save deletes
    // them in its own write, so that the rows as they stand take their place.
    std::vector<int> replacing_;
};

}  // namespace deals
