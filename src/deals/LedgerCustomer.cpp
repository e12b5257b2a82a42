/*
 * Turns the ledger's customer panel into an insert or an update and hands the steps to the panel's
 * entry controller, which runs them and shows refusals. storedEntry and keepUntouched prepare the
 * entry for an edit, so that values the clerk did not touch go back as stored. saveLedgerCustomer
 * then picks the steps by iporsu and reports the outcome with the customer's number. Writing goes
 * through the CustomerStore passed in, but the settlement book is read directly in the work
 * transaction.
 */
#include "deals/LedgerCustomer.h"

#include "common/data/dbmdl.h"
#include "common/rights/WorkRights.h"
#include "platform/db/Rows.h"
#include "platform/ui/MessageBox.h"

namespace deals {

QString requiredMessage() {
    return QStringLiteral(
        "입력해야 할 곳이 모두 입력되지 않았습니다.\n [*] 가 있는 곳은 모두 입력하여야 합니다.");
}

namespace {
using Entry = masterdata::CustomerEntry;
// The text fields keepUntouched compares. A field in neither this table nor kAmounts, such as
// da_no or bo_no, keeps the typed entry's value there.
constexpr QString Entry::*kTexts[] = {
    &Entry::code,     &Entry::nick,  &Entry::name,       &Entry::daepyo,    &Entry::saupcode,
    &Entry::subcode,  &Entry::uptae, &Entry::jongmok,    &Entry::cpost,     &Entry::cadd1,
    &Entry::cadd2,    &Entry::tel1,  &Entry::tel2,       &Entry::fax,       &Entry::cudamdang,
    &Entry::handphon, &Entry::email, &Entry::cudamdang2, &Entry::handphon2, &Entry::email2,
    &Entry::clas,     &Entry::tax,   &Entry::gubun,      &Entry::date,      &Entry::memo};
constexpr double Entry::*kAmounts[] = {&Entry::won, &Entry::safewon};
}  // namespace

// A field by field copy without any formatting, which gives keepUntouched the exact stored values
// to put back.
masterdata::CustomerEntry storedEntry(const customerlookup::Row& r) {
    Entry e;
    e.code = r.cu_code;
    e.nick = r.cu_nick;
    e.name = r.cu_name;
    e.daepyo = r.cu_daepyo;
    e.saupcode = r.cu_saupcode;
    e.subcode = r.cu_subcode;
    e.uptae = r.cu_uptae;
    e.jongmok = r.cu_jongmok;
    e.cpost = r.cu_cpost;
    e.cadd1 = r.cu_cadd1;
    e.cadd2 = r.cu_cadd2;
    e.tel1 = r.cu_tel1;
    e.tel2 = r.cu_tel2;
    e.fax = r.cu_fax;
    e.cudamdang = r.cu_cudamdang;
    e.handphon = r.cu_handphon;
    e.email = r.cu_email;
    e.cudamdang2 = r.cu_cudamdang2;
    e.handphon2 = r.cu_handphon2;
    e.email2 = r.cu_email2;
    e.clas = r.cu_class;
    e.tax = r.cu_tax;
    e.gubun = r.cu_gubun;
    e.won = r.cu_won;
    e.safewon = r.cu_safewon;
    e.date = r.cu_date;
    e.memo = r.cu_memo;
    e.da_no = r.cu_da_no;
    e.bo_no = r.cu_bo_no;
    return e;
}

masterdata::CustomerEntry keepUntouched(const Entry& typed, const Entry& shown,
                                        const Entry& stored) {
    Entry e = typed;
    // Untouched means equal to what was shown, so text changed and then typed back also takes the
    // stored value. With stored "X", shown "" and typed "", the result is "X"; typed "Y" stays
    // "Y".
    for (QString Entry::*f : kTexts)
        if (typed.*f == shown.*f) e.*f = stored.*f;
    // The comparison is exact, so shown and typed must be read from the boxes in the same way. If
    // 1234.56 is stored and both read 1235, then 1234.56 is written back.
    for (double Entry::*f : kAmounts)
        if (typed.*f == shown.*f) e.*f = stored.*f;
    return e;
}

const data::MasterTable& ledgerCustomerTable() {
    // Built at the first call and kept, so the returned reference stays valid and later calls do
    // no work.
    static const data::MasterTable t = [] {
        const data::MasterTable& all = masterdata::customerTable();
        QStringList written;
        for (const data::MasterColumn& c : all.columns)
            if (c.column != u"cu_bo_no") written << c.column;
        return all.only(written);
    }();
    return t;
}

LedgerCustomerResult saveLedgerCustomer(masterentry::MasterEntry& panel,
                                        const masterdata::CustomerStore& store,
                                        const LedgerCustomerSave& in) {
    LedgerCustomerResult r;
    // Both rights are asked before the mode is looked at; a refusal here leaves the panel's mode
    // alone and cu_no at 0.
    if (!workrights::mayInsert()) {
        r.outcome = masterentry::Outcome::NoRight;
        return r;
    }
    if (!workrights::mayEdit()) {
        r.outcome = masterentry::Outcome::NoRight;
        return r;
    }
    const bool isNew = in.iporsu == u"i";
    // An edit without a customer number counts as neither case: no write step is set and the panel
    // goes to Idle.
    const bool isEdit = in.iporsu == u"s" && in.cu_no != 0;
    const masterdata::CustomerEntry& e = in.entry;

    masterentry::SaveSteps s;
    s.requiredFilled = !e.code.isEmpty() && !e.name.isEmpty() && !e.nick.isEmpty();
    s.requiredMessage = requiredMessage();
    s.texts = e.texts();
    s.duplicateMessage = masterdata::duplicateMessage();
    s.reload = in.reload;
    // The write steps fill this by reference, which holds because panel.save has returned before
    // the function ends.
    int saved = 0;
    if (isNew) {
        // The code as it is stored, cut to its column.
        const QString code = e.cut().code;
        // The typed text could hide a clash: if the column held 4 characters, "ABCDE" would be
        // stored as "ABCD" and meet an existing "ABCD".
        s.duplicate = [&store, code] { return store.codeTaken(code); };
        s.write = [&] { saved = store.insert(e); };
    } else if (isEdit) {
        s.write = [&] {
            // The panel has no settlement book: the customer keeps the one it has, read under
            // his lock, which a delete of the book takes before it lets the customer go.
            masterdata::CustomerEntry kept = e;
            // A missing row or an empty column gives 0. The book is read inside the write step,
            // not earlier, so a change made while the panel was open is not overwritten.
            kept.bo_no = int(db::scalar<qint64>(*dbmdl_f->Work_Transaction1,
                                                QStringLiteral("select cu_bo_no from customer "
                                                               "where cu_no = :no"),
                                                {{QStringLiteral("no"), in.cu_no}})
                                 .value_or(0));
            store.update(in.cu_no, kept);
            saved = in.cu_no;
        };
    }
    // Set from iporsu at each save, whatever mode the panel was left in.
    panel.setMode(isNew    ? masterentry::Mode::New
                  : isEdit ? masterentry::Mode::Editing
                           : masterentry::Mode::Idle);
    r.outcome = panel.save(s);
    // The number is passed on only after a successful save; an insert may have filled saved before
    // a later step failed.
    if (r.outcome == masterentry::Outcome::Saved) r.cu_no = saved;
    return r;
}

}  // namespace deals
