#pragma once
// The customer panel of the customer ledger as a small customer form: "저장" inserts the panel as
// a new customer after "등록" and updates the shown customer after "수정". Either needs both the
// entry and the edit right. The code of a new customer is checked against the stored codes in the
// same write transaction as the insert, and the new number is the one the insert returns. Texts
// are cut to their columns in code-page bytes; text the code page cannot hold is refused. A
// refused or failed save writes nothing and says why; the panel keeps what was typed.

#include <QString>
#include <functional>

#include "common/entry/MasterEntry.h"
#include "masterdata/CustomerStore.h"

namespace deals {

// cu_iporsu: "i" a new customer, "s" the shown one, empty neither.
struct LedgerCustomerSave {
    QString iporsu;
    int cu_no = 0;  // the shown customer, for "s"
    masterdata::CustomerEntry entry;
    // Shows the customer as now stored, when the user asks for it after a refused edit.
    std::function<void()> reload;
};

struct LedgerCustomerResult {
    masterentry::Outcome outcome = masterentry::Outcome::NotEntering;
    int cu_no = 0;  // the saved customer: the new number after an insert
};

// Runs the save through the panel's entry controller (which shows every refusal).
LedgerCustomerResult saveLedgerCustomer(masterentry::MasterEntry& panel,
                                        const masterdata::CustomerStore& store,
                                        const LedgerCustomerSave& in);

QString requiredMessage();

// A customer as stored, in the entry's fields.
masterdata::CustomerEntry storedEntry(const customerlookup::Row& row);
// The entry to write for an edit: every field the clerk left as the panel showed it takes the
// stored value, so that a box that cannot show a value whole (the business number's mask, a
// list without the stored letter) never writes what it showed over the customer's own.
masterdata::CustomerEntry keepUntouched(const masterdata::CustomerEntry& typed,
                                        const masterdata::CustomerEntry& shown,
                                        const masterdata::CustomerEntry& stored);

// The customer table as the panel writes it: every column of the customer window but the
// settlement book, which the panel keeps as stored.
const data::MasterTable& ledgerCustomerTable();

}  // namespace deals
