#pragma once
// What every entry form does with a save held in doubt (InDoubt.h, CommitOutcome.h), in one
// place: before the entry is written again, closed, or left for a new one, the held save is
// looked up, and what it means is decided against what the clerk has on screen now:
// - stored, the entry unchanged since: the entry is the stored document; nothing is unsaved;
// - stored, the entry changed since: the typing stays, and the next save is an edit of the
//   stored document (never a second one, never the change dropped);
// - not stored: the typing is unsaved and is saved as typed;
// - still not known: nothing is written; leaving, the clerk is told it may be stored.
// The form supplies how its entry compares with what the held save stored, and how it turns
// into an edit of that; this file decides when and says it.

#include <QString>
#include <utility>

#include "common/data/CommitOutcome.h"
#include "common/data/InDoubt.h"

namespace data {

// What the look-up of a held save means for the entry on screen.
struct EntryLookUp {
    Landed landed = Landed::No;  // No also when no save was held
    bool changed = false;        // stored, but the entry was changed since that save

    bool stored() const { return landed == Landed::Yes; }
    bool storedAsTyped() const { return stored() && !changed; }
    bool storedChangedSince() const { return stored() && changed; }
    bool notKnown() const { return landed == Landed::Unknown; }
};

// Looks up the save doubt holds. sameAsTyped(stored) says whether the entry on screen is still
// what that save stored; takeStored(stored, changed) is called once it is found stored, with
// whether the entry changed since (the form then takes the stored document's numbers and
// stamps, and, changed, makes its next save an edit of it). Never throws: a look-up that fails
// is not known. Found stored or not stored, the doubt is cleared; not known, it is kept.
template <class Stored, class Same, class Take>
EntryLookUp lookUpEntry(Tdbmdl_f& dm, InDoubt<Stored>& doubt, Same&& sameAsTyped,
                        Take&& takeStored) {
    EntryLookUp r;
    if (!doubt.pending()) return r;
    try {
        r.landed = doubt.settle(dm);
    } catch (...) {
        r.landed = Landed::Unknown;
    }
    switch (r.landed) {
        case Landed::Yes: {
            const Stored stored = doubt.stored();
            doubt.clear();
            r.changed = !sameAsTyped(stored);
            takeStored(stored, r.changed);
            break;
        }
        case Landed::No:
            doubt.clear();
            break;
        case Landed::Unknown:
            break;
    }
    return r;
}

// The clerk's words for a look-up made before a save writes: found stored as typed, it is
// stored; found stored under later typing, the typing stays for the next save, which edits the
// stored document; empty otherwise.
inline QString saveNotice(const EntryLookUp& l) {
    if (l.storedAsTyped()) return savedAfterLostReply();
    if (l.storedChangedSince()) return earlierSavedAfterLostReply();
    return QString();
}

// The clerk's words for a look-up made before the entry is closed or left for a new one:
// found stored under later typing, that the typing since is not stored (the discard question
// follows); still not known, that it may be stored and is to be checked in the list; empty
// otherwise.
inline QString leavingNotice(const EntryLookUp& l) {
    if (l.storedChangedSince()) return earlierSavedAfterLostReply();
    if (l.notKnown()) return mayBeStoredAfterLostReply();
    return QString();
}

// The look-up before a save, for a save that reports by throwing: found stored under later
// typing, or still not known, nothing may be written now. The sentence the save then answers
// with (lead: the window's "<word>이/가 저장되었는지 알 수 없습니다."-style head, for not known).
inline QString notKnownSentence(const QString& word, Untold why) {
    return notKnownLead(word) + QStringLiteral("\n\n") + untoldSentence(why);
}

}  // namespace data
