#pragma once
// One electronic invoice issued through its service, and what the program records of it.
//
// The number goes first: it is claimed in the month's counter (InvoiceNumbering, on the
// retrying write) before the document leaves, so that two users never send one number; the
// shown number is kept when it is still free, else the next free one is sent and the user told.
// In the same write the deals' lines of the invoice's kind are claimed for it
// (deal::CoverClaim), so that another clerk's invoice of them is refused while the send is in
// flight, and a send whose lines another invoice covers is refused before anything leaves.
// When the service does not issue the invoice the claim is dropped and the number given back,
// as long as the counter still holds it. When it does, the claim is confirmed and the deals
// marked in one write; a failure there is told with the success, never hidden behind it. Every
// outcome is told to the user in Korean through the ui message functions.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "common/deal/InvoiceCover.h"
#include "einvoice/ElectronicInvoice.h"

class Tdbmdl_f;

namespace einvoice {

class SmileEdiAgent;
class HiworksBillApi;

// The SmileEDI sign-in of the session: channel code, own number without "-", user id, password.
struct SmileEdiIssuer {
    QByteArray channel, compnum, userid, passwd;
};

// The Hiworks link settings (trimmed) and the program's partner code.
struct HiworksAccount {
    QByteArray domain, userid, linkKey, partnerNo;
};

struct IssueOutcome {
    enum class Result {
        Refused,    // nothing was sent: the document or the number could not be sent
        NotIssued,  // the service did not issue it; the number is given back
        Issued,     // issued (the marks may still have failed: marksRecorded)
    };
    Result result = Result::Refused;
    QString number;  // the issue number sent
    bool marksRecorded = false;
};

class ElectronicIssue {
  public:
    explicit ElectronicIssue(Tdbmdl_f& dm);

    // The pause before a Hiworks document is built (300 ms), taken from defaultPause() when the
    // issue is made; tests put a no-op there.
    std::function<void(int ms)> pause;
    static std::function<void(int ms)>& defaultPause();

    // `cover`: what the invoice covers (its VAT classes the invoice's kind's where it names none).
    IssueOutcome smileEdi(SmileEdiAgent& agent, const ElectronicInvoice& inv,
                          const deal::CoverRequest& cover, const SmileEdiIssuer& issuer);
    IssueOutcome hiworks(HiworksBillApi& api, const ElectronicInvoice& inv,
                         const deal::CoverRequest& cover, const HiworksAccount& account);

    // The issue number as typed, when it is one of 0001..9999.
    static bool validNumber(const QString& number);

  private:
    struct Claimed {
        QString volume, number;
        int previous = 0;
    };
    // Checks the number and claims it with the deals' lines; tells the user and gives nothing
    // when it cannot.
    std::optional<Claimed> claim(const ElectronicInvoice& inv, const deal::CoverRequest& cover);
    // Writes the invoice's document to check it, claims the number and writes the document again
    // when the claim gave another (inv then holds it). Gives nothing when the document cannot be
    // written or no number was claimed; the user is told.
    template <class Document>
    std::optional<Claimed> claimWithDocument(
        ElectronicInvoice& inv, const deal::CoverRequest& cover, Document& doc,
        const std::function<Document(const ElectronicInvoice&)>& write);
    // Drops the claim and gives the number back: the service did not issue the invoice.
    void giveBack(const Claimed& c, const deal::CoverRequest& cover, bool exempt);
    // Confirms the claim on the deals' lines of its kind and marks the deals; false (the user
    // told) when the write failed.
    bool markDeals(const deal::CoverRequest& cover, const ElectronicInvoice& inv, const Claimed& c,
                   const QString& successText);

    Tdbmdl_f& dm_;
};

}  // namespace einvoice
