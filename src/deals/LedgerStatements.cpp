/*
 * Finds the header that a statement or an invoice is made for and carries the job out.
 * printChosenStatement and ledgerInvoiceRequest both take their header from statementTarget, so
 * both work on the same deal for the same choice. Headers are searched in the loaded list; the
 * customer block is read with a query and the goods lines through CustomerLedger. A finished print
 * also changes the loaded list, which is why that list is passed in writable.
 */
#include "deals/LedgerStatements.h"

#include <algorithm>
#include <cmath>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/StatementPrinter.h"
#include "common/program/ProgramState.h"
#include "platform/db/Rows.h"
#include "platform/ui/MessageBox.h"

namespace deals {

namespace {
// statementTarget looks for these kinds within a group, and ledgerInvoiceRequest hands over lines
// for them alone.
bool goods(QChar k) {
    return k == u'A' || k == u'B' || k == u'C' || k == u'D';
}
}  // namespace

int statementTarget(const std::vector<LedgerHeader>& loaded, const LedgerSelection& chosen) {
    if (!chosen.chosen()) return 0;
    // If settlement 12 is chosen and goods header 10 shares its group key, the result is 10; with
    // no goods header of that group loaded it is 12. The first match in list order wins. An empty
    // key skips the search, because headers without a group would otherwise match each other.
    if (!chosen.csmatch.isEmpty())
        for (const LedgerHeader& h : loaded)
            if (h.maech == chosen.csmatch && goods(h.kind)) return h.cs_no;
    return chosen.SelectNO;
}

RefusalBox refusal(LedgerAction action, const TProgramState& st) {
    // Only the exact text "N" refuses; any other value, an empty one included, lets the action
    // through.
    if (st.permission_ins != u"N") return RefusalBox::None;
    return action == LedgerAction::SingleStatement || action == LedgerAction::SelectionStatement
               ? RefusalBox::Error
               : RefusalBox::Information;
}

QString noRightMessage() {
    return QStringLiteral("입력 권한이 없습니다.");
}

QString noHeaderChosenMessage() {
    return QStringLiteral(
        "거래 LIST에서 출력할 거래를 먼저 선택(클릭)하시고 거래명세서를 출력하시오.");
}

bool printChosenStatement(std::vector<LedgerHeader>& loaded, const LedgerSelection& chosen,
                          const QString& caller, QWidget* parent) {
    // The right is asked before the choice, so a user without it gets that message even when
    // nothing is chosen.
    if (refusal(LedgerAction::SingleStatement, programState()) != RefusalBox::None) {
        ui::error(noRightMessage());
        return false;
    }
    const int target = statementTarget(loaded, chosen);
    if (target == 0) {
        ui::error(noHeaderChosenMessage());
        return false;
    }
    const QString failed = QStringLiteral("거래명세서 출력을 완료하지 못했습니다.");
    statement::StatementResult res;
    try {
        statement::StatementRequest r;
        r.header = target;
        r.caller = caller;
        r.preview = statement::previewPreferred();
        r.mark = {target};
        res = statement::printStatement(r, parent);
    } catch (const std::exception& e) {
        ui::error(failed, db::details(e));
        return false;
    }
    using S = statement::StatementResult::Status;
    switch (res.status) {
        case S::Failed:
            ui::error(
                res.message.isEmpty() ? failed : failed + QStringLiteral("\n\n") + res.message,
                res.details);
            return false;
        // The statement went out but its mark failed: the result is true, yet the function leaves
        // before the loaded header is shown as marked.
        case S::Unmarked:
            ui::error(res.message, res.details);
            return true;
        case S::None:  // the setting asks for the mark alone: marked, nothing printed
        case S::Done:
            break;
    }
    for (LedgerHeader& h : loaded)
        if (h.cs_no == target) h.myung = true;
    return true;
}

deal::CustomerBlock customerBlockOf(Tdbmdl_f* dm, int cuNo) {
    deal::CustomerBlock b;
    // Number 0 means no customer and gives the empty block without a query.
    if (cuNo == 0) return b;
    const std::optional<db::Row> r = db::firstRow(
        *dm->List_Transaction1,
        QStringLiteral("select cu_nick, cu_name, cu_saupcode, cu_subcode, cu_daepyo, cu_cadd1, "
                       "cu_cadd2, cu_uptae, cu_jongmok, cu_tel1, cu_tel2 from customer "
                       "where cu_no = :no"),
        {{QStringLiteral("no"), cuNo}});
    if (!r) return b;
    // The block is filled by position, so this order must stay that of the members of
    // CustomerBlock.
    b = {r->text("cu_nick").trimmed(),     r->text("cu_name").trimmed(),
         r->text("cu_saupcode").trimmed(), r->text("cu_subcode").trimmed(),
         r->text("cu_daepyo").trimmed(),   r->text("cu_cadd1").trimmed(),
         r->text("cu_cadd2").trimmed(),    r->text("cu_uptae").trimmed(),
         r->text("cu_jongmok").trimmed(),  r->text("cu_tel1").trimmed(),
         r->text("cu_tel2").trimmed()};
    return b;
}

invoice::InvoiceOpenRequest ledgerInvoiceRequest(Tdbmdl_f* dm,
                                                 const std::vector<LedgerHeader>& loaded,
                                                 const LedgerSelection& chosen, int cuNo,
                                                 const deal::CustomerBlock& customer) {
    invoice::InvoiceOpenRequest r;
    r.cu_no = cuNo;
    r.customer = customer;
    const int target = statementTarget(loaded, chosen);
    const auto h = std::find_if(loaded.begin(), loaded.end(),
                                [&](const LedgerHeader& x) { return x.cs_no == target; });
    // A target that is not among the loaded headers leaves a request with the customer alone.
    if (h == loaded.end()) return r;
    r.date = h->date;
    // B and C are purchases; every other kind, money deals included, counts as sales.
    r.side = h->kind == u'B' || h->kind == u'C' ? invoice::Side::Purchase : invoice::Side::Sales;
    // A header that is not goods passes on its date and side, but no number, kind or lines.
    if (!goods(h->kind)) return r;
    r.goodsKind = QString(h->kind);
    r.cs_no = h->cs_no;
    for (const LedgerGoodsLine& g : CustomerLedger(dm).goodsLines(h->cs_no))
        r.lines << invoice::invoiceLineOf(g.vatKind, g.pummyung, g.gukuk, g.su, g.dan, g.gum, g.vat,
                                          g.sum);
    return r;
}

}  // namespace deals
