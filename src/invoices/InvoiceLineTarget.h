#pragma once
// The contract of the deal-line picker with the paper invoice forms: the lines it carries in,
// with their totals and the deals they come from. The forms register under "Tax" and "TaxE"
// while they are shown.

#include <QList>
#include <QString>

#include "common/deal/InvoiceCover.h"
#include "common/lookup/LookupTargets.h"
#include "invoices/InvoiceModel.h"

namespace invoices {

// The VAT kinds a form takes lines of: 일반 takes I and O, 영세율 Z, the exempt forms N.
enum class PickVatClass { Taxable, ZeroRated, Exempt };

struct InvoiceLinePick {
    QList<TakenLine> lines;         // at most four, or one summary line, as se_bring made them
    money::Won supply, vat, total;  // the totals the form takes as they stand
    // What the invoice then covers (replaces the form's): exactly the ticked lines (ch_no), and
    // their deals.
    deal::CoverRequest cover;
    // One summary line dated with the invoice (a form that keeps its own month box writes only
    // the day of it).
    bool summary = false;
};

class InvoiceLineTarget {
  public:
    virtual ~InvoiceLineTarget() = default;
    // The customer and side the picker offers lines for.
    virtual int pickCustomer() const = 0;
    virtual bool pickPurchase() const = 0;
    // The VAT kinds offered: the form's 일반/영세율 choice, or exempt for an exempt form.
    virtual PickVatClass pickVatClass() const = 0;
    // The counterpart's name as the form shows it, and the invoice date ("yyyy-mm-dd") a summary
    // line is dated with.
    virtual QString pickCustomerName() const = 0;
    virtual QString pickInvoiceDate() const = 0;
    // The stored invoice the form edits, whose own lines the picker offers again beside the free
    // ones; none for a new invoice.
    virtual deal::CoverOwner pickOwnInvoice() const { return {}; }
    // Writes the lines, the totals and what they cover into the form.
    virtual void applyInvoiceLines(const InvoiceLinePick& pick) = 0;
};

namespace invoicelinelookup {
inline void registerTarget(const QString& tag, InvoiceLineTarget* t) {
    lookup::Targets<InvoiceLineTarget>::add(tag, t);
}
inline void unregisterTarget(const QString& tag, InvoiceLineTarget* t) {
    lookup::Targets<InvoiceLineTarget>::remove(tag, t);
}
inline InvoiceLineTarget* target(const QString& tag) {
    return lookup::Targets<InvoiceLineTarget>::find(tag);
}
}  // namespace invoicelinelookup

}  // namespace invoices
