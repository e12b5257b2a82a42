#pragma once
// Reading a stored estimate or purchase order and writing one back. A save decides from the
// draft and the header as it was opened what the document needs:
//
//   new, no lines                      nothing
//   new, lines                         insert
//   stored, no lines                   delete the header (the database takes its lines)
//   stored, a line saved or deleted    delete and insert anew under a new number, each kept
//                                      line carrying its state and deal date as stored
//   stored, lines untouched            update the header when one compared value changed,
//                                      the lines taking its date; else nothing
//
// all in one write transaction; any failure rolls the whole save back and leaves the draft as
// it was. A stored document is written (updated, replaced or deleted) only as it was loaded or
// last stored by this draft: after another user's change or delete the save is refused
// (data::claimAsLoaded).

#include <QString>
#include <optional>

#include "common/data/EntryInDoubt.h"
#include "estimates/EstimateDraft.h"

class Tdbmdl_f;

namespace data {
struct DocumentTables;
}

namespace estimates {

struct SaveResult {
    enum class Action { Nothing, Insert, Update, Delete, Replace };
    bool ok = false;
    Action action = Action::Nothing;
    QString message;  // why the save failed, for the user
    QString details;  // the engine's own text, for the message's details
    // Said on success too: a save whose commit reply was lost, found stored after all.
    QString notice;
    // A save in doubt turned out stored, but the document was changed since: nothing was
    // written now (ok false, notice says so); the draft keeps the typing and its next save
    // writes it in the stored document's place.
    bool earlierStored = false;
    // The stored document was changed or deleted by another user after it was loaded: nothing
    // was written, and it has to be loaded again.
    bool stale = false;
};

class EstimateStore {
  public:
    EstimateStore(Tdbmdl_f* dm, DocKind kind);

    // The stored document of that number with its stamp and its lines in order; nothing when it
    // no longer exists.
    std::optional<EstimateDraft> load(int no);

    // The action the decision table gives for the draft and the header as it was opened.
    static SaveResult::Action decide(const EstimateDraft& draft, const EstimateHeader& previous);

    // Writes the draft. On success the draft takes the number, the stamp, the line numbers and
    // the carried line states of what was stored, and its lines count as unchanged; a draft
    // whose document was deleted has number 0. On failure the draft is left as it was and the
    // result says why. A commit whose reply was lost is looked up (common/data/CommitOutcome.h):
    // found stored, the draft is the stored document and the notice says so; not known yet, the
    // draft keeps the save in doubt, and its next save looks it up before it writes anything.
    SaveResult save(EstimateDraft& draft, const EstimateHeader& previous);
    // Looks up a save of the draft held in doubt (common/data/EntryInDoubt.h): found stored,
    // the draft is the stored document, with the typing since kept over it when it changed.
    data::EntryLookUp settleDoubt(EstimateDraft& draft);

    // Deletes the header of that number; the database takes its lines with it. Only the
    // document as it was shown (stamp, from stampNow): one another user changed or deleted
    // since throws data::StaleDelete and nothing is deleted.
    bool remove(int no, const QString& stamp);
    // The stamp of document `no` as it stands; empty when it is gone.
    QString stampNow(int no) const;

    // "견적서" or "발주서", for the messages.
    QString documentWord() const;

  private:
    const data::DocumentTables& tables() const;
    QString sql(QString text) const;
    void insert(EstimateDraft& d);
    Tdbmdl_f* dm_;
    DocKind kind_;
};

}  // namespace estimates
