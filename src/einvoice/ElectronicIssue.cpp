/*
 * Issues an invoice through SmileEDI or Hiworks and keeps its number and the deals it covers in
 * step with the outcome. Both paths write the document first, then claim a number together with
 * the deals' lines, and write the document again if the number changed. After sending, an accepted
 * invoice has its claim confirmed and a refused one gives number and lines back. When an exception
 * leaves the outcome unknown, the claim stays, since a free number could lead to the same invoice
 * being sent twice.
 */
#include "einvoice/ElectronicIssue.h"

#include <QThread>
#include <algorithm>

#include "common/data/dbmdl.h"
#include "common/deal/InvoiceCover.h"
#include "einvoice/HiworksDocument.h"
#include "einvoice/IssueTexts.h"
#include "einvoice/SmileEdiDocument.h"
#include "invoices/InvoiceNumbering.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"

namespace einvoice {

namespace {

using invoices::InvoiceNumbering;

// Drops everything but ASCII digits, so "123-45-67890" becomes "1234567890".
QString digitsOf(const QByteArray& s) {
    QString d;
    for (char c : s)
        if (c >= '0' && c <= '9') d += QLatin1Char(c);
    return d;
}

}  // namespace

std::function<void(int ms)>& ElectronicIssue::defaultPause() {
    // One function shared by the whole program and returned by reference, so a caller can replace
    // the wait before it constructs an ElectronicIssue, which takes its pause from here.
    static std::function<void(int ms)> p = [](int ms) { QThread::msleep(ulong(ms)); };
    return p;
}

ElectronicIssue::ElectronicIssue(Tdbmdl_f& dm) : pause(defaultPause()), dm_(dm) {}

bool ElectronicIssue::validNumber(const QString& number) {
    // Compared with '0' to '9' by hand because QChar::isDigit also accepts the digits of other
    // scripts. "0001" passes; "1", "12a4" and "0000" do not.
    const QString t = number.trimmed();
    if (t.size() != 4) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return t != QStringLiteral("0000");
}

namespace {

// What the invoice covers, its VAT classes the invoice's kind's where the request names none.
deal::CoverRequest coverOf(deal::CoverRequest r, bool exempt) {
    // Claiming, confirming and dropping all go through this function, so they name the same VAT
    // classes. If one of them used the bare request, it could address other lines than the claim
    // did.
    if (r.vatKinds.isEmpty()) r.vatKinds = exempt ? QStringLiteral("N") : QStringLiteral("IOZ");
    return r;
}

}  // namespace

std::optional<ElectronicIssue::Claimed> ElectronicIssue::claim(const ElectronicInvoice& inv,
                                                               const deal::CoverRequest& cover) {
    // The volume comes from the invoice date, not from the one on the form, so a date changed
    // after the number was shown still leads to the right month.
    const QString volume = InvoiceNumbering::volumeOf(inv.date);
    if (volume.isEmpty()) {
        ui::information(QStringLiteral("작성일자가 올바르지 않습니다. 작성일자를 입력하시오."));
        return std::nullopt;
    }
    if (!validNumber(inv.bun2)) {
        ui::information(
            QStringLiteral("일련번호는 0001부터 9999까지의 네 자리 숫자여야 합니다. "
                           "일련번호를 고친 뒤 다시 발급하시오."));
        return std::nullopt;
    }
    // A number shown for another month is no claim on the invoice date's month.
    const QString shown = inv.bun1.trimmed() == volume ? inv.bun2.trimmed() : QString();
    Claimed c;
    c.volume = volume;
    try {
        dm_.retryingWrite([&] {
            // The deals' lines held for this send, their headers locked before the counter as
            // every save takes them; committed with the number.
            deal::CoverClaim held(dm_, coverOf(cover, inv.exempt));
            // The counter as the claim found it under its lock: read before the lock, another
            // user's claim committed meanwhile would be handed back along with this one.
            const invoices::Claim claim = InvoiceNumbering(dm_).claim(volume, shown);
            c.number = claim.number;
            // The counter's earlier state is kept because giveBack needs it to undo this claim.
            c.previous = claim.previous;
            // The lines are linked to volume and number, so this can run only once the number is
            // known. The same pair identifies the owner in markDeals and giveBack.
            held.link(deal::CoverOwner::electronic(volume, c.number));
        });
    } catch (const deal::AlreadyCovered&) {
        ui::information(deal::AlreadyCovered::message());
        return std::nullopt;
    } catch (const deal::ChangedSince& e) {
        // Nothing claimed, nothing sent: the form shows what is no longer the deal's.
        ui::information(e.text());
        return std::nullopt;
    } catch (const invoices::NumberingError& e) {
        ui::information(e.message());
        return std::nullopt;
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("일련번호를 정하지 못해 발급하지 않았습니다."), e),
                  db::details(e));
        return std::nullopt;
    }
    return c;
}

template <class Document>
std::optional<ElectronicIssue::Claimed> ElectronicIssue::claimWithDocument(
    ElectronicInvoice& inv, const deal::CoverRequest& cover, Document& doc,
    const std::function<Document(const ElectronicInvoice&)>& write) {
    try {
        // Written before the claim, so an invoice that cannot be sent is refused before a number
        // is used or a line is held.
        doc = write(inv);
    } catch (const DocumentError& e) {
        ui::information(e.message());
        return std::nullopt;
    }
    std::optional<Claimed> claimed = claim(inv, cover);
    if (!claimed) return std::nullopt;
    // If 0005 was shown and 0006 claimed, the document just written carries the wrong number. inv
    // is updated and written again, and the caller sees the new number in inv too.
    if (claimed->number != inv.bun2.trimmed() || claimed->volume != inv.bun1.trimmed()) {
        inv.bun1 = claimed->volume;
        inv.bun2 = claimed->number;
        doc = write(inv);
    }
    return claimed;
}

void ElectronicIssue::giveBack(const Claimed& c, const deal::CoverRequest& cover, bool exempt) {
    try {
        // Releasing the lines and returning the number belong in one write, so that neither is
        // done without the other.
        dm_.retryingWrite([&] {
            deal::dropClaim(dm_, deal::CoverOwner::electronic(c.volume, c.number),
                            coverOf(cover, exempt));
            InvoiceNumbering(dm_).giveBack(c.volume, c.number, c.previous);
        });
    } catch (const std::exception& e) {
        // The number stays used, a gap in the month's numbers; the lines stay held by it.
        ui::error(QStringLiteral("%1(%2-%3)는 발급되지 않았으나 그 거래에서 발급 표시를 지우지 "
                                 "못했습니다. 거래의 계산서 발행 여부를 확인하십시오.")
                      .arg(invoiceWord(exempt), c.volume, c.number),
                  db::details(e));
    }
}

bool ElectronicIssue::markDeals(const deal::CoverRequest& cover, const ElectronicInvoice& inv,
                                const Claimed& c, const QString& successText) {
    // False is returned only when the write failed. Lines that changed while the invoice was under
    // way bring up a notice but still count as recorded.
    bool asClaimed = true;
    try {
        // The invoice stands at the service: its claim on the lines stands with it.
        dm_.retryingWrite([&] {
            asClaimed = deal::confirmClaim(dm_, deal::CoverOwner::electronic(c.volume, c.number),
                                           coverOf(cover, inv.exempt));
        });
    } catch (const std::exception& e) {
        // The success text leads the error message because the callers skip their own success
        // message when this returns false.
        ui::error(successText + QStringLiteral("\n\n그러나 이 계산서가 다루는 거래에 발행 표시를 "
                                               "기록하지 못했습니다. 거래의 계산서 발행 여부를 "
                                               "확인하시오."),
                  db::details(e));
        return false;
    }
    if (!asClaimed) ui::information(dealChangedInFlight(inv.exempt, c.volume, c.number));
    return true;
}

IssueOutcome ElectronicIssue::smileEdi(SmileEdiAgent& agent, const ElectronicInvoice& given,
                                       const deal::CoverRequest& cover,
                                       const SmileEdiIssuer& issuer) {
    IssueOutcome out;
    // The copy takes on the claimed number while given keeps the shown one; comparing the two
    // later tells whether the user must hear of a change.
    ElectronicInvoice inv = given;
    const QString compnum = text::fromAnsi(issuer.compnum);
    const QString userid = text::fromAnsi(issuer.userid);
    SmileEdiDocument doc;
    const std::optional<Claimed> claimed = claimWithDocument<SmileEdiDocument>(
        inv, cover, doc,
        [&](const ElectronicInvoice& i) { return smileEdiDocument(i, compnum, userid); });
    // No number was claimed and the user has been told why, so the outcome goes back in its
    // initial state.
    if (!claimed) return out;
    out.number = claimed->number;
    out.result = IssueOutcome::Result::NotIssued;

    bool sent = false, failedAfterSend = false;
    QString success;
    try {
        // Closes the session on every way out of the block, an exception included. It is created
        // only after SmSetUserInfo succeeds; the failing branch closes by itself.
        struct Close {
            SmileEdiAgent& a;
            ~Close() { a.SmCloseTax(); }
        };
        if (!agent.SmSetUserInfo(issuer.channel, issuer.compnum, issuer.userid, issuer.passwd)) {
            agent.SmCloseTax();
            ui::information(QStringLiteral("발행자정보 설정오류"));
        } else {
            Close close{agent};
            if (!agent.SmInitTax(1)) {
                ui::information(QStringLiteral("초기화실패:") +
                                text::fromAnsi(agent.SmGetMessage()));
            } else {
                agent.SmAddTax(doc.text, {}, {}, {});
                // From here on a failure leaves unknown whether the service took the invoice.
                sent = true;
                if (!agent.SmSendTax(doc.direction, 0)) {
                    // A refusal is a definite answer, so an exception after this point no longer
                    // counts as an unknown outcome and the number can be given back.
                    sent = false;
                    ui::information(QStringLiteral("실패 : ") +
                                    text::fromAnsi(agent.SmGetMessage()));
                } else {
                    // Volume and number run together as the serial, "2405" and "0007" giving
                    // "24050007".
                    const QByteArray serial = text::toAnsi((inv.bun1 + inv.bun2).trimmed());
                    const QByteArray counter =
                        digitsOf(text::toAnsi(inv.counter.number)).toLatin1();
                    // In a sale the issuer is the supplier; in a purchase the two numbers change
                    // places.
                    const bool sale = inv.trade == Trade::Sale;
                    const QByteArray supplier = sale ? issuer.compnum : counter;
                    const QByteArray recipient = sale ? counter : issuer.compnum;
                    const QByteArray state =
                        agent.SmTaxState(serial, supplier, recipient).trimmed();
                    const QString stateMsg =
                        text::fromAnsi(agent.SmTaxStateMsg(serial, supplier, recipient));
                    // An empty state, X or E counts as not issued even though SmSendTax succeeded.
                    // No exception is involved, so the claim is given back below.
                    if (state.isEmpty() || state == "X" || state == "E") {
                        ui::information(QStringLiteral("오류 : %1건\n\n%2")
                                            .arg(agent.SmGetErrCount())
                                            .arg(stateMsg));
                    } else {
                        out.result = IssueOutcome::Result::Issued;
                        success = invoiceWord(inv.exempt) +
                                  QStringLiteral(" 전송에 성공하였습니다.\n성공 건수 : %1")
                                      .arg(agent.SmGetOkCount());
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        // True only if the exception came between sending and a confirmed state. One thrown before
        // the send leaves it false, and the number is returned.
        failedAfterSend = sent && out.result != IssueOutcome::Result::Issued;
        ui::error(QStringLiteral("전송 Exception:") + exceptionText(e), db::details(e));
    }
    if (out.result == IssueOutcome::Result::Issued) {
        if (claimed->number != given.bun2.trimmed())
            success += u'\n' + InvoiceNumbering::takenMessage(
                                   given.bun1.trimmed() + u'-' + given.bun2.trimmed(),
                                   claimed->volume + u'-' + claimed->number);
        out.marksRecorded = markDeals(cover, inv, *claimed, success);
        if (out.marksRecorded) ui::information(success);
        return out;
    }
    // Sent but then failed in the exchange: whether it was issued is not known, so the number
    // stays used rather than risk sending it twice.
    if (!failedAfterSend) giveBack(*claimed, cover, inv.exempt);
    return out;
}

IssueOutcome ElectronicIssue::hiworks(HiworksBillApi& api, const ElectronicInvoice& given,
                                      const deal::CoverRequest& cover,
                                      const HiworksAccount& account) {
    IssueOutcome out;
    ElectronicInvoice inv = given;
    // The test is needed because calling an empty std::function throws.
    if (pause) pause(300);
    QByteArray doc;
    const std::optional<Claimed> claimed =
        claimWithDocument<QByteArray>(inv, cover, doc, &hiworksDocument);
    if (!claimed) return out;
    out.number = claimed->number;
    out.result = IssueOutcome::Result::NotIssued;
    QString reply;
    try {
        reply = text::fromAnsi(api.HiworksBillAPI_LaunchOutV2(doc, account.domain, account.linkKey,
                                                              account.userid, account.partnerNo));
    } catch (const std::exception& e) {
        // Whether the service registered it is not known: the number stays used.
        ui::error(invoiceWord(inv.exempt) +
                      QStringLiteral(" 전송 중 오류가 생겼습니다. 하이웍스에서 "
                                     "발급 여부를 확인하시오.\n") +
                      exceptionText(e),
                  db::details(e));
        // The result stays NotIssued, but without giveBack: number and lines remain claimed until
        // someone has looked at the service.
        return out;
    }
    if (!hiworksAccepted(reply)) {
        ui::information(invoiceWord(inv.exempt) +
                        QStringLiteral(" 전송에 실패하였습니다.\n\n실패 message : ") + reply);
        // Here the service has answered and refused, so the number can be used again.
        giveBack(*claimed, cover, inv.exempt);
        return out;
    }
    out.result = IssueOutcome::Result::Issued;
    QString success = invoiceWord(inv.exempt) + QStringLiteral(" 전송에 성공하였습니다.");
    // Compared with the number the user saw, so the message names both whenever another user's
    // claim or a changed month led to a new one.
    if (claimed->number != given.bun2.trimmed())
        success += u'\n' + InvoiceNumbering::takenMessage(
                               given.bun1.trimmed() + u'-' + given.bun2.trimmed(),
                               claimed->volume + u'-' + claimed->number);
    out.marksRecorded = markDeals(cover, inv, *claimed, success);
    // The success itself is the notice form's (shown by the issue form); a changed number is
    // told here.
    if (out.marksRecorded && claimed->number != given.bun2.trimmed()) ui::information(success);
    return out;
}

}  // namespace einvoice
