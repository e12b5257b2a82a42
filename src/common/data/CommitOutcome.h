#pragma once
// A save whose commit reply was lost. The server may have committed it before the link broke, may
// still be committing it, or may never have received the commit: the write is "not known".
// Before anything else is written, the program attaches again and looks up what the save wrote
// (the keys of its new rows are known before the commit; a rewrite of a stored document by the
// stamp the save left it with), then tells the clerk which it was. What the rows say counts only
// once the save's own transaction has ended on the server: the look-up ends the save's old
// attachment and waits, a bounded time, until that transaction is gone. "Not stored" is said only
// when the look-up saw that transaction end itself, or, for a save that left its mark
// (SaveMark.h), once that transaction has ended and the mark is not there: the mark tells a
// rollback from a save stored and changed since by another clerk. Without a mark, a key gone that
// was drawn by a transaction ended earlier may be such a save. Where the look-up cannot tell, the
// entry stays "not known" and its next save looks it up first, so that it is never stored twice.
//
// Each save supplies its look-up (LostReplyLookUp); the retrying write runs it.

#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "common/data/InDoubt.h"
#include "common/data/dbmdl.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteScope.h"

namespace data {

// The clerk's words after the look-up, each a whole sentence after the window's lead.
QString savedAfterLostReply();
QString notSavedAfterLostReply();
// The save in doubt is found stored, but the clerk has changed the entry since: the entry keeps
// what was typed, and its next 저장 is an edit of the stored document.
QString earlierSavedAfterLostReply();
// An entry closed (or left for a new one) while its save is still not known to be stored.
QString mayBeStoredAfterLostReply();
// Says mayBeStoredAfterLostReply() in an information box.
void tellMayBeStored();

// The look-up found that the write did not land: nothing of it is stored, the entry as typed
// can be saved again.
class CommitNotStored : public db::DbError {
  public:
    explicit CommitNotStored(const db::DbError& cause);
};

// The look-up could not tell: the entry stays in doubt. Its sentence says why.
class CommitNotKnown : public db::CommitOutcomeUnknown {
  public:
    CommitNotKnown(const db::DbError& cause, Untold why);
    Untold why() const { return why_; }

  private:
    Untold why_;
};

// The head of a window's message for a save that is not known to be stored: "<word>이/가
// 저장되었는지 알 수 없습니다.", never "저장하지 못했습니다".
QString notKnownLead(const QString& word);
// The head of a window's message for a save that did not store: "<word>을/를 저장하지
// 못했습니다.".
QString notStoredLead(const QString& word);

// A check that first makes sure the transaction writer (the save's own, on its old attachment)
// has ended on the server: it ends that attachment when its transaction is still open, and waits
// up to seconds until the transaction is gone (StillEnding past that); then the save's mark,
// where it left one, decides: there, stored; not there, not stored. Without a mark check decides;
// where it finds nothing and the transaction had ended before it was looked at, it may have been
// stored and changed since (ChangedSince). A check that throws is "not known". key: the one
// noted for the writer's attachment (WriterKey.h), without which it is not ended (NoRight).
LandedCheck afterWriterEnded(const db::WriterId& writer, int seconds, LandedCheck check,
                             std::optional<qint64> mark = std::nullopt, const QString& key = {});

// Ends the old attachment of a write whose link broke after it sent something, before the
// commit's reply, where the server still holds its transaction writer open (the dead side of the
// link, until the server notices): as the look-up does, only when that transaction is still
// open on that attachment, and waits up to seconds until it is gone. Throws what the attempt
// met; a lost link is a db::DbError that breaks the connection. key: as afterWriterEnded's.
void endBrokenWrite(db::Database& d, const db::WriterId& writer, const QString& key,
                    int seconds);

// The look-up of a save that wrote rows under keys it knew before the commit: stored when the
// row of `table` whose column `key` holds `no` is there (names of the schema, never typed text).
LandedCheck rowStored(const QString& table, const QString& key, qint64 no);

// For a save that reports failures by throwing: looks the save doubt holds up before anything
// is written. What the entry is when it was stored (doubt cleared); nothing when it was not, or
// when nothing is held; CommitOutcomeUnknown when it still cannot be told.
template <class Stored>
std::optional<Stored> storedBefore(Tdbmdl_f& dm, InDoubt<Stored>* doubt) {
    if (!doubt) return std::nullopt;
    switch (doubt->settle(dm)) {
        case Landed::Yes: {
            Stored stored = doubt->stored();
            doubt->clear();
            return stored;
        }
        case Landed::Unknown:
            throw CommitNotKnown(db::DbError(QString(), db::DbError::Kind::ConnectionLost),
                                 doubt->untold());
        case Landed::No:
            doubt->clear();
            break;
    }
    return std::nullopt;
}

// Before an entry whose save is in doubt is closed (or left for a new one): the save is looked
// up. Where that still cannot be told, the clerk is told that the entry may already be stored
// and is to be checked in the list before it is typed again. What the look-up answered (No when
// nothing was held); the doubt is kept only while not known.
template <class Stored>
Landed settleBeforeLeaving(Tdbmdl_f& dm, InDoubt<Stored>& doubt) {
    if (!doubt.pending()) return Landed::No;
    Landed l = Landed::Unknown;
    try {
        l = doubt.settle(dm);
    } catch (...) {
    }
    if (l == Landed::Unknown) tellMayBeStored();
    return l;
}

// How a save finds out whether its write landed when the commit reply is lost. Made before the
// save's dm.retryingWrite() and kept until it returns: a commit whose reply was lost is then
// looked up with the check makeCheck() gives (called then, after the action's last attempt,
// with what that attempt drew), run once the attempt's own transaction has ended on the server
// (afterWriterEnded): found stored, retryingWrite() returns as if the reply had come, and
// landed() says so; not stored, it throws CommitNotStored; when the look-up cannot tell,
// onUnknown(HeldSave) lets the window keep the entry in doubt (its after-commit steps run when
// it turns out stored) and a CommitNotKnown (a CommitOutcomeUnknown saying why) goes on.
class LostReplyLookUp {
  public:
    template <class MakeCheck, class OnUnknown>
    LostReplyLookUp(Tdbmdl_f& dm, MakeCheck makeCheck, OnUnknown onUnknown)
        : dm_(dm), previous_(std::move(dm.lostReply_)) {
        dm.lostReply_ = [this, makeCheck = std::move(makeCheck),
                         onUnknown = std::move(onUnknown)](const db::CommitOutcomeUnknown& e) {
            LandedCheck check = afterWriterEnded(dm_.lastWriter_, dm_.writerEndSeconds,
                                                 makeCheck(), dm_.lastMark_, dm_.lastKey_);
            Untold why = Untold::NoConnection;
            switch (lookUp(dm_, check, &why)) {
                case Landed::Yes:
                    landed_ = true;
                    // What the action left for after its commit is done as after any commit.
                    db::runAfterCommit(e.afterCommit());
                    return;
                case Landed::No:
                    throw CommitNotStored(e);
                case Landed::Unknown:
                    break;
            }
            onUnknown(HeldSave{std::move(check),
                               [steps = e.afterCommit()] { db::runAfterCommit(steps); }});
            throw CommitNotKnown(e, why);
        };
    }
    ~LostReplyLookUp() { dm_.lostReply_ = std::move(previous_); }
    LostReplyLookUp(const LostReplyLookUp&) = delete;
    LostReplyLookUp& operator=(const LostReplyLookUp&) = delete;

    // The commit's reply was lost and the write was found stored.
    bool landed() const { return landed_; }

  private:
    Tdbmdl_f& dm_;
    std::function<void(const db::CommitOutcomeUnknown&)> previous_;
    mutable bool landed_ = false;  // set by the retrying write, while the save holds it const
};

}  // namespace data
