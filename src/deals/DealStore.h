#pragma once
// Reading a saved deal and writing a deal back. A deal is found again as a whole by its group
// key, else as its one header. Its save is one write transaction: the old headers, the ones the
// deal was loaded from and only while they are as loaded, go (the database takes their lines and
// rows with them), the parts that have rows are written anew, each header's number read back
// from its own insert, and an estimate or purchase order the lines came from gets its lines
// marked and its conversion state set. Any failure rolls the whole save back and leaves the
// draft as it was.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "deals/DealDraft.h"

class Tdbmdl_f;

namespace deals {

struct SaveResult {
    bool ok = false;
    QString message;  // why the save failed, for the user
    // Said on success too: a save whose commit reply was lost, found stored after all.
    QString notice;
    QString details;  // the engine's own text, for the message's details
    // The deal was changed or deleted by another user after it was loaded: nothing was written,
    // and the deal has to be loaded again.
    bool stale = false;
    bool flagOnly = false;
    // A save in doubt turned out stored, but the clerk changed the deal since: nothing was
    // written now; the draft keeps the typing and its next save edits the stored deal (ok is
    // false, notice says so).
    bool earlierStored = false;
    int MaSelectNO = 0, SuSelectNO = 0, HaSelectNO = 0;
    QString maech;
    // Said after a save that is stored: the invoices whose goods the edit changed (a covered
    // line changed or removed, the deal moved to another customer or month), which no longer
    // match their goods, and how to mend each; the lines added since, which no invoice covers
    // yet; a mark the clerk cleared that an invoice keeps.
    QString coverNotice;
    bool tax = false;  // the goods header's 세금계산서 mark as stored
};

struct DeleteOutcome {
    bool deleted = false;    // a header of that number existed and is gone
    bool dissolved = false;  // its group of two was dissolved
};

struct BookRow {
    int bo_no = 0;
    QString bo_code, bo_name;
};

// The conversion state of an estimate or purchase order from its lines: "N" when none of them
// is taken into a deal, "Y" when all are, else "M". The deal save and the document's own save
// both state it by this rule.
QString conversionState(int lines, int taken);

class DealStore {
  public:
    explicit DealStore(Tdbmdl_f* dm);

    // The saved deal of header csNo: the whole group when the header has a key, else the header
    // alone. Nothing when the header no longer exists.
    std::optional<DealDraft> load(int csNo);

    // Writes the draft. A saved deal is edited only as load() read it: when another user changed
    // or deleted it since, nothing is written and the result is stale. The save meets other
    // users' saves through the retrying write, each attempt starting again from the draft. On
    // success the draft takes the header numbers, the key and the stamps of the save; on failure
    // it is left as it was and the result says why. A commit whose reply was lost is looked up
    // (common/data/CommitOutcome.h): found stored, the draft becomes the stored deal as loaded
    // and the notice says so; not known yet, the draft keeps the save in doubt, and its next
    // save looks it up before it writes anything.
    SaveResult save(DealDraft& draft);

    // The draft's save in doubt looked up (before it is saved, closed or left for a new deal).
    // Stored: the draft becomes the stored deal, or, when the clerk changed it since (changed),
    // an edit of the stored deal that keeps the typing. Not stored: the draft is as typed.
    struct Settled {
        data::Landed landed = data::Landed::No;
        bool changed = false;
    };
    Settled settleDoubt(DealDraft& draft);

    // Deletes one header, as the ledgers do; the database takes its goods lines and money rows
    // with it. A group of two that loses one member is no group any more, so the key is emptied
    // on the other header and on every line and row that carries it. One write transaction.
    // The header must stand as it was shown (stamp, from stampOf): one another user changed or
    // deleted since throws data::StaleDelete and nothing is deleted.
    // The invoices that cover lines or the 할인 of the header, named as the delete question names
    // them: given (shownInvoices), the delete is refused when they are no longer those (an
    // invoice issued or deleted since the question), and nothing is deleted. The header's ties
    // go with it.
    DeleteOutcome deleteHeader(int cs_no, const QString& stamp,
                               const std::optional<QStringList>& shownInvoices = std::nullopt);
    // The invoices that cover lines or the 할인 of header cs_no, named for the clerk.
    QStringList coveringInvoices(int cs_no);
    // The stamp of header cs_no as it stands; empty when it is gone.
    QString stampNow(int cs_no);

    // The customer's usual book; nothing when bo_no names no book.
    std::optional<BookRow> book(int boNo);
    // The mobile number of an employee, empty when there is none.
    QString employeeHand(int daNo);

    // The user's message for a deal changed or deleted meanwhile.
    static QString staleMessage();

  private:
    // The draft after a save that is stored: the deal as loaded, so that another save of the
    // same draft is an edit of it with its stamps, never a second deal.
    static void takeStored(DealDraft& draft, const DealDraft& w);
    // The draft as typed, made an edit of the stored deal w.
    static void editStored(DealDraft& draft, const DealDraft& w);
    void lockAndCheck(const DealDraft& d);
    std::vector<DealDraft::LoadedHeader> stamps(const std::vector<int>& numbers);
    void writeFlags(DealDraft& d, QString& coverNotice);
    void writeAll(DealDraft& d, QString& coverNotice);
    void markSource(const DealDraft& d);
    Tdbmdl_f* dm_;
};

}  // namespace deals
