#pragma once
// The save of a paper tax invoice (tex, texdetail) or exempt invoice (bil, bildetail): one write
// action that writes the header (a new one with "insert ... returning" its key), its lines, the
// marks of the deals it covers and, for a new invoice, claims its number from the month's
// counter. An edited invoice is written only as it was loaded (data::claimAsLoaded). A lock
// conflict with another user's save runs the whole action again from the draft; a failure
// leaves nothing written.

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "common/data/InDoubt.h"
#include "common/deal/InvoiceCover.h"
#include "platform/money/Decimal3.h"
#include "platform/money/Won.h"

class Tdbmdl_f;

namespace invoices {

enum class InvoiceKind { Tax, Exempt };

// One item line as the form holds it. An exempt line has no VAT.
struct InvoiceLineDraft {
    QString wol, il;  // month and day of the line as typed
    QString product, gukuk, bigo;
    money::Decimal3 su, dan;
    money::Won supply, vat;
    // A line with no text and no figure is not written.
    bool isEmpty() const;
};

struct InvoiceDraft {
    InvoiceKind kind = InvoiceKind::Tax;
    int editNo = 0;         // te_no / bi_no of the invoice edited; 0 for a new invoice
    QString stamp;          // the edited invoice as it was loaded (data::stampOf)
    QString date;           // "yyyy-mm-dd"
    QString bun1, bun2;     // the number the form shows (new invoices)
    QString yc;             // "y" 영수, "c" 청구, empty for none
    bool purchase = false;  // 매입; else 매출 (new invoices)
    QString saup;           // "NNN-NN-NNNNN" as the ten boxes give it
    QString name, captain, add1, add2, uptae, jongmok, bigo;
    // The header amounts as the form holds them; the store rounds them half to even and stores
    // the total as supply + VAT. An exempt invoice has its amount in supply.
    double supply = 0, vat = 0;
    double money = 0, moneyCheck = 0, bill = 0, uncollect = 0;
    QList<InvoiceLineDraft> lines;  // at most four; empty lines are skipped
    QList<int> deals;               // cs_no of the deals the invoice covers
    // What of those deals it covers (common/deal/InvoiceCover.h): the goods lines of the VAT
    // classes coverKinds (empty: "IOZ" for a tax invoice, "N" for an exempt one), or exactly
    // `dealLines` (ch_no) where the caller listed them; and the 할인 headers it deducts.
    QString coverKinds;
    QList<int> dealLines;
    QList<int> discounts;
    // The fields above from one value, as the picker and the forms carry it.
    void setCover(const deal::CoverRequest& c);
    // A batch row: refused when a line or 할인 of it is gone since its list was read.
    bool asListed = false;
    // What a form showed the clerk (F10, 거래 불러오기): refused alike, in the form's words.
    bool shown = false;
    // The customer the counterpart was taken from (cu_no); 0 when it was typed by hand. The
    // invoice is not saved for a customer another user has deleted meanwhile.
    int customer = 0;
    // A stored invoice as loaded: the customer's name as lists show it (the form's 거래처 box),
    // whether it covered any deal line or 할인, and what of it no longer matches what it covers
    // (invoices/InvoiceMatch.h), empty when all does. Not written by a save.
    QString customerNick;
    bool covered = false;
    QString coverNotice;
};

struct SaveResult {
    bool ok = false;
    QString message;     // why the save failed (with the lead sentence), or a notice of a success
    QString details;     // the engine's own text
    int key = 0;         // te_no / bi_no
    QString bun1, bun2;  // the number saved
    bool numberChanged = false;  // the shown number was taken: saved under the next free one
    // The edited invoice was changed or deleted by another user after it was loaded: nothing
    // was written, and it has to be loaded again.
    bool stale = false;
    QString stamp;  // the invoice as saved, for a further save of it
    // A save whose commit reply was lost, found stored after all: the clerk is told so.
    QString notice;
    // A save in doubt found stored, but the draft was changed since: nothing was written now
    // (ok is false, notice says so); key and stamp are the stored invoice's, which the next save
    // is to edit.
    bool earlierStored = false;
    // A deal line or 할인 of the draft is covered by another invoice already (another clerk
    // issued it since it was read): nothing was written.
    bool alreadyCovered = false;
    // What a save held in doubt wrote, to tell whether the draft changed since.
    std::shared_ptr<const InvoiceDraft> wrote;
};

// The same invoice as typed: every value the form writes, not the number or what is known of a
// stored invoice.
bool sameEntry(const InvoiceDraft& a, const InvoiceDraft& b);

// The byte widths the store cuts the texts to, in the Korean code page.
struct InvoiceWidths {
    static constexpr int kSaup = 15, kName = 40, kCaptain = 30, kAddress = 70, kUptae = 40,
                         kJongmok = 40, kMemo = 200, kProduct = 40, kGukuk = 30, kLineMemo = 20,
                         kDay = 2;
};

class InvoiceStore {
  public:
    explicit InvoiceStore(Tdbmdl_f& dm) : dm_(dm) {}

    // An invoice saved, new or edited, that does not match what it covers
    // (invoices/InvoiceMatch.h), or lost every deal it covered meanwhile, says so in the
    // result's notice.
    // Saves the draft; a new invoice is tied to the deal lines and 할인 headers it covers in the
    // same transaction (and their headers marked, cs_tax = 'Y'). An edit that carries a cover
    // (deal lines taken again through the picker) is tied to exactly that cover instead of what
    // it covered, which is set free; an edit that carries none keeps its ties. Refused, nothing
    // written, when another invoice covers any of them already (alreadyCovered). Refused
    // before anything is written: a date that is no valid "yyyy-mm-dd", a text the code page
    // cannot hold, an amount beyond 2^53, an edited invoice that is no longer as it was loaded
    // (changed or deleted by another user since).
    // A commit whose reply was lost is looked up (common/data/CommitOutcome.h): found stored,
    // the save succeeds with a notice; not known yet, doubt keeps it, and the next save with the
    // same doubt looks it up before it writes anything (and, found stored, writes nothing).
    SaveResult save(const InvoiceDraft& draft, data::InDoubt<SaveResult>* doubt = nullptr);

    // A stored invoice as a draft of its edit (editNo its key, its stamp, its number and 구분 as
    // stored, its lines in their stored order, the customer of the deal lines it covers);
    // nothing when there is no invoice of that key.
    std::optional<InvoiceDraft> load(InvoiceKind kind, int key);

    // "세금계산서" or "계산서", for the messages.
    static QString documentWord(InvoiceKind kind);
    // The lead sentence of a failed save of the kind.
    static QString failureLead(InvoiceKind kind);

  private:
    Tdbmdl_f& dm_;
};

// The invoice's stamp (data::stampOf) as it stands; empty when it is gone.
QString stampNow(Tdbmdl_f& dm, InvoiceKind kind, int key);
// Inside the write of a delete: the invoice must stand as stamp says, else data::StaleDelete.
void claimForDelete(Tdbmdl_f& dm, InvoiceKind kind, int key, const QString& stamp);

}  // namespace invoices
