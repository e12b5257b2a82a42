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

const data::MasterTable& ledgerCustomerTable() {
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
    if (!workrights::mayInsert()) {
        r.outcome = masterentry::Outcome::NoRight;
        return r;
    }
    if (!workrights::mayEdit()) {
        r.outcome = masterentry::Outcome::NoRight;
        return r;
    }
    const bool isNew = in.iporsu == u"i";
    const bool isEdit = in.iporsu == u"s" && in.cu_no != 0;
    const masterdata::CustomerEntry& e = in.entry;

    masterentry::SaveSteps s;
    s.requiredFilled = !e.code.isEmpty() && !e.name.isEmpty() && !e.nick.isEmpty();
    s.requiredMessage = requiredMessage();
    s.texts = e.texts();
    s.duplicateMessage = masterdata::duplicateMessage();
    s.reload = in.reload;
    int saved = 0;
    if (isNew) {
        // The code as it is stored, cut to its column.
        const QString code = e.cut().code;
        s.duplicate = [&store, code] { return store.codeTaken(code); };
        s.write = [&] { saved = store.insert(e); };
    } else if (isEdit) {
        s.write = [&] {
            // The panel has no settlement book: the customer keeps the one it has, read under
            // his lock, which a delete of the book takes before it lets the customer go.
            masterdata::CustomerEntry kept = e;
            kept.bo_no = int(db::scalar<qint64>(*dbmdl_f->Work_Transaction1,
                                                QStringLiteral("select cu_bo_no from customer "
                                                               "where cu_no = :no"),
                                                {{QStringLiteral("no"), in.cu_no}})
                                 .value_or(0));
            store.update(in.cu_no, kept);
            saved = in.cu_no;
        };
    }
    panel.setMode(isNew    ? masterentry::Mode::New
                  : isEdit ? masterentry::Mode::Editing
                           : masterentry::Mode::Idle);
    r.outcome = panel.save(s);
    if (r.outcome == masterentry::Outcome::Saved) r.cu_no = saved;
    return r;
}

}  // namespace deals
