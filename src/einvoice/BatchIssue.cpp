/*
 * Takes each eligible row of a batch through four stages: a trial build of its document, a
 * committed claim of number and deal lines, the transmission, and the settling of the claim. run
 * walks the rows and hands each to send, which calls the other methods in that order. The
 * transmission reports a RowResult and whether the number counts as spent; together they decide if
 * the claim is confirmed, given back or left standing. The claimed number travels in inv.bun1 and
 * inv.bun2, which the later steps read.
 */
#include "einvoice/BatchIssue.h"

#include <algorithm>

#include "common/data/dbmdl.h"
#include "common/deal/InvoiceCover.h"
#include "einvoice/FormRules.h"
#include "einvoice/HiworksDocument.h"
#include "einvoice/IssueTexts.h"
#include "einvoice/SmileEdiDocument.h"
#include "invoices/InvoiceNumbering.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"
#include "platform/ui/MessageBox.h"

namespace einvoice {

namespace {

using invoices::InvoiceNumbering;

QString who(const BatchElectronicRow& row) {
    return row.inv.counter.name.trimmed();
}

}  // namespace

// agent and api stay null, which selects the program's own libraries. The caller fills issuer or
// account before send, since nothing here loads them.
BatchElectronicRun::BatchElectronicRun(Tdbmdl_f& dm, BatchService service)
    : pause(ElectronicIssue::defaultPause()), dm_(dm), service_(service) {}

namespace {

// Claiming, confirming and dropping all take their request from here, so the three describe the
// same lines. It works on a copy and leaves row.cover as listed.
deal::CoverRequest coverOf(const BatchElectronicRow& row) {
    deal::CoverRequest r = row.cover;
    // Without kinds from the listing, the invoice's own kind decides: "N" when exempt, otherwise
    // "IOZ". inv.exempt must therefore not change between the claim and its confirmation or
    // removal.
    if (r.vatKinds.isEmpty())
        r.vatKinds = row.inv.exempt ? QStringLiteral("N") : QStringLiteral("IOZ");
    return r;
}

}  // namespace

// The three outputs mean something only when this returns true. previous is what the numbering
// reported with the claim, and giveBack needs it to return the number. A failure is shown here and
// ends as false, so the caller has nothing to undo.
bool BatchElectronicRun::claim(const BatchElectronicRow& row, QString& volume, QString& number,
                               int& previous) {
    // The volume is the year and month of the row's own date, not of today: a row dated in March
    // 2024 gets "2403".
    volume = InvoiceNumbering::volumeOf(row.inv.date);
    try {
        // number and previous are assigned inside the write, so if the block is run again they
        // hold the values of the last pass.
        dm_.retryingWrite([&] {
            // The row's lines are held for this send before its number is claimed (the headers
            // before the counter, as every save takes them), and both are committed together.
            deal::CoverClaim cover(dm_, coverOf(row));
            const invoices::Claim c = InvoiceNumbering(dm_).claim(volume, QString());
            number = c.number;
            previous = c.previous;
            cover.link(deal::CoverOwner::electronic(volume, number));
        });
    } catch (const deal::AlreadyCovered&) {
        ui::information(who(row) + QStringLiteral(": ") + deal::AlreadyCovered::message());
        return false;
    } catch (const deal::ChangedSince&) {
        ui::information(who(row) + QStringLiteral(": ") + deal::ChangedSince::message());
        return false;
    } catch (const invoices::NumberingError& e) {
        ui::information(who(row) + QStringLiteral(": ") + e.message());
        return false;
    } catch (const std::exception& e) {
        ui::error(db::userText(who(row) + QStringLiteral(": 일련번호를 정하지 못해 발급하지 "
                                                         "않았습니다."),
                               e),
                  db::details(e));
        return false;
    }
    return true;
}

// The claim is dropped and the number returned in one write, so neither can happen without the
// other. A failure is shown but not passed on: the row keeps the result its transmission had.
void BatchElectronicRun::giveBack(const BatchElectronicRow& row, const QString& volume,
                                  const QString& number, int previous) {
    try {
        dm_.retryingWrite([&] {
            deal::dropClaim(dm_, deal::CoverOwner::electronic(volume, number), coverOf(row));
            InvoiceNumbering(dm_).giveBack(volume, number, previous);
        });
    } catch (const std::exception& e) {
        // The number stays used, a gap in the month's numbers; the lines stay held by it.
        ui::error(who(row) + QStringLiteral(": %1(%2-%3)는 발급되지 않았으나 그 거래에서 발급 "
                                            "표시를 지우지 못했습니다. 거래의 계산서 발행 여부를 "
                                            "확인하십시오.")
                                 .arg(invoiceWord(row.inv.exempt), volume, number),
                  db::details(e));
    }
}

// False means the write itself failed, with the details in failure. The owner is built from
// inv.bun1 and inv.bun2, so send must have stored the claimed number there first.
bool BatchElectronicRun::markDeals(const BatchElectronicRow& row, QString& failure) {
    bool asClaimed = true;
    try {
        // The invoice stands at the service: its claim on the row's lines stands with it.
        dm_.retryingWrite([&] {
            asClaimed = deal::confirmClaim(
                dm_, deal::CoverOwner::electronic(row.inv.bun1, row.inv.bun2), coverOf(row));
        });
    } catch (const std::exception& e) {
        failure = db::details(e);
        return false;
    }
    // A deal changed during the sending is no failure: the invoice is issued and the write went
    // through, so the user is told and the result stays true.
    if (!asClaimed)
        ui::information(who(row) + QStringLiteral(": ") +
                        dealChangedInFlight(row.inv.exempt, row.inv.bun1, row.inv.bun2));
    return true;
}

// Issued and Refused change the marks of the row; Unchanged leaves them as they were, so an
// earlier "실패" survives a later attempt that never reached a verdict.
BatchElectronicRun::RowResult BatchElectronicRun::send(BatchElectronicRow& row) {
    BatchInvoice& inv = row.inv;
    if (!inv.date.isValid()) {
        ui::information(who(row) + QStringLiteral(": 작성일자가 올바르지 않아 %1 발급하지 "
                                                  "않았습니다. 작성일자를 고친 뒤 다시 "
                                                  "발급하시오.")
                                       .arg(text::withParticle(invoiceWord(inv.exempt),
                                                               text::Particle::Object)));
        return RowResult::Unchanged;
    }
    // What cannot be sent is refused before a number is taken for it.
    try {
        // The document needs a number even for this trial, so it gets the first of the month. The
        // built document is discarded; what counts is whether a DocumentError comes. If one does,
        // "0001" stays in bun2, but issued() looks at mark2 and the row remains eligible.
        inv.bun1 = InvoiceNumbering::volumeOf(inv.date);
        inv.bun2 = QStringLiteral("0001");
        if (service_ == BatchService::SmileEdi)
            smileEdiBatchDocument(inv, text::fromAnsi(issuer.compnum),
                                  text::fromAnsi(issuer.userid));
        else
            hiworksBatchDocument(inv);
    } catch (const DocumentError& e) {
        ui::information(who(row) + QStringLiteral(": ") + e.message());
        return RowResult::Unchanged;
    }
    QString volume, number;
    int previous = 0;
    if (!claim(row, volume, number, previous)) return RowResult::Unchanged;
    // The claimed number must be in inv before the service method runs, because that method builds
    // the document anew from inv.
    inv.bun1 = volume;
    inv.bun2 = number;
    bool numberSpent = false;
    const RowResult r = service_ == BatchService::SmileEdi
                            ? smileEdi(row, volume, number, numberSpent)
                            : hiworks(row, volume, number, numberSpent);
    if (r == RowResult::Issued) {
        QString failure;
        const bool marked = markDeals(row, failure);
        // The marks are set even if markDeals failed: a filled mark2 makes the row ineligible, so
        // the next run cannot issue it a second time.
        row.mark1 = volume;
        row.mark2 = number;
        if (!marked)
            ui::error(
                who(row) + QStringLiteral(": %1(%2-%3)는 발급되었으나 거래에 발행 표시를 기록하지 "
                                          "못했습니다. 거래의 계산서 발행 여부를 확인하시오.")
                               .arg(invoiceWord(inv.exempt), volume, number),
                failure);
        return r;
    }
    // An unspent number goes back after a refusal and also after a failure before the sending. A
    // spent one keeps its claim, because the service may hold an invoice under it.
    if (!numberSpent) giveBack(row, volume, number, previous);
    if (r == RowResult::Refused) row.mark1 = QStringLiteral("실패");
    return r;
}

// The calls must keep their order: sign in, initialise, add, send, then ask for the state. A
// successful SmSendTax is not yet an issue; the state queried afterwards decides.
BatchElectronicRun::RowResult BatchElectronicRun::smileEdi(BatchElectronicRow& row, const QString&,
                                                           const QString&, bool& numberSpent) {
    // The local reference hides the member of the same name, hence the explicit this.
    SmileEdiAgent& agent = this->agent ? *this->agent : einvoice::smileEdi();
    const SmileEdiDocument doc = smileEdiBatchDocument(row.inv, text::fromAnsi(issuer.compnum),
                                                       text::fromAnsi(issuer.userid));
    const QByteArray counter = digitsOf(row.inv.counter.number).toLatin1();
    bool sent = false;
    RowResult result = RowResult::Unchanged;
    try {
        // The destructor closes the session on each way out of the try block, early returns and
        // exceptions included. Messages are read before the return, while the session is still
        // open.
        struct Close {
            SmileEdiAgent& a;
            ~Close() { a.SmCloseTax(); }
        } close{agent};
        if (!agent.SmSetUserInfo(issuer.channel, issuer.compnum, issuer.userid, issuer.passwd)) {
            ui::information(QStringLiteral("발급자정보 설정오류"));
            return result;
        }
        if (!agent.SmInitTax(1)) {
            ui::information(QStringLiteral("초기화실패:") + text::fromAnsi(agent.SmGetMessage()));
            return result;
        }
        agent.SmAddTax(doc.text, {}, {}, {});
        // From here on a failure leaves unknown whether the service took the invoice.
        sent = true;
        // A plain false is a definite answer, so sent is taken back and the number can be reused.
        // The result stays Unchanged, and the row is not marked "실패".
        if (!agent.SmSendTax(doc.direction, 0)) {
            sent = false;
            ui::information(QStringLiteral("실패 : ") + text::fromAnsi(agent.SmGetMessage()));
            return result;
        }
        // The invoice is looked up by volume and number run together: "2403" and "0007" give
        // "24030007".
        const QByteArray serial = text::toAnsi((row.inv.bun1 + row.inv.bun2).trimmed());
        // In a sale the own business is the supplier; in a purchase the counterparty is, so the
        // two numbers change places.
        const bool sale = row.inv.trade == Trade::Sale;
        const QByteArray supplier = sale ? issuer.compnum : counter;
        const QByteArray recipient = sale ? counter : issuer.compnum;
        const QByteArray state = agent.SmTaxState(serial, supplier, recipient).trimmed();
        const QString stateMsg = text::fromAnsi(agent.SmTaxStateMsg(serial, supplier, recipient));
        // An empty state, "X" or "E" counts as refused, and any other state as issued.
        if (state.isEmpty() || state == "X" || state == "E") {
            ui::information(
                QStringLiteral("오류 : %1건\n\n%2").arg(agent.SmGetErrCount()).arg(stateMsg));
            return result = RowResult::Refused;
        }
        return result = RowResult::Issued;
    } catch (const std::exception& e) {
        // An exception up to and including SmAddTax leaves sent false and the number goes back;
        // one from SmSendTax or the state queries keeps it used.
        numberSpent = sent;
        ui::error(QStringLiteral("전송 Exception:") + exceptionText(e), db::details(e));
    }
    return result;
}

// One call both sends the invoice and brings the verdict, so there is no separate state query. An
// empty pause function skips the wait.
BatchElectronicRun::RowResult BatchElectronicRun::hiworks(BatchElectronicRow& row, const QString&,
                                                          const QString&, bool& numberSpent) {
    if (pause) pause(300);
    const QByteArray doc = hiworksBatchDocument(row.inv);
    QString reply;
    try {
        reply = text::fromAnsi((api ? *api : hiworksBill())
                                   .HiworksBillAPI_LaunchOutV2(doc, account.domain, account.linkKey,
                                                               account.userid, account.partnerNo));
    } catch (const std::exception& e) {
        // Whether the service registered it is not known: the number stays used.
        numberSpent = true;
        ui::error(who(row) + QStringLiteral(": ") + invoiceWord(row.inv.exempt) +
                      QStringLiteral(" 전송 중 오류가 생겼습니다. 하이웍스에서 발급 여부를 "
                                     "확인하시오.\n") +
                      exceptionText(e),
                  db::details(e));
        return RowResult::Unchanged;
    }
    // A reply that is not accepted is a definite refusal, unlike the exception above: numberSpent
    // stays false and send returns the number.
    if (!hiworksAccepted(reply)) {
        ui::information(QStringLiteral("전자세금계산서 전송에 실패하였습니다.\n\n실패 message : ") +
                        reply);
        return RowResult::Refused;
    }
    return RowResult::Issued;
}

// rowDone receives the position in rows, with skipped rows counted: if rows 0 and 2 are eligible,
// it gets 0 and 2. Unchanged rows enter neither count. The callbacks must not add or remove rows,
// since the loop works on the caller's vector.
BatchSendResult BatchElectronicRun::run(std::vector<BatchElectronicRow>& rows,
                                        const std::function<bool()>& stop,
                                        const std::function<void(int)>& rowDone) {
    BatchSendResult result;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!rows[size_t(i)].eligible()) continue;
        if (stop && stop()) {
            result.stopped = true;
            break;
        }
        const RowResult r = send(rows[size_t(i)]);
        if (r == RowResult::Issued) ++result.issued;
        if (r == RowResult::Refused) ++result.refused;
        if (rowDone) rowDone(i);
    }
    return result;
}

}  // namespace einvoice
