#pragma once
// The agent library of the SmileEDI electronic-invoice service, as the program calls it. Texts go
// in and come out in the Korean code page; "issuer" is the channel code, the own business number,
// the user identifier and the password of the session. Until the service itself is linked in, the
// program talks to a stand-in that records each call and answers what it is told (by default:
// every question false and a message that the service is not connected).

#include <QByteArray>

#include "platform/einvoice/ServiceCall.h"

namespace einvoice {

class SmileEdiAgent {
  public:
    virtual ~SmileEdiAgent() = default;

    virtual bool SmSetUserInfo(const QByteArray& channel, const QByteArray& compnum,
                               const QByteArray& userid, const QByteArray& passwd) = 0;
    virtual bool SmInitTax(int mode) = 0;
    virtual void SmAddTax(const QByteArray& tags, const QByteArray& extra1,
                          const QByteArray& extra2, const QByteArray& extra3) = 0;
    // direction "N" or "R".
    virtual bool SmSendTax(const QByteArray& direction, int flag) = 0;
    // "X", "E" or empty: not issued.
    virtual QByteArray SmTaxState(const QByteArray& serial, const QByteArray& supplier,
                                  const QByteArray& recipient) = 0;
    virtual QByteArray SmTaxStateMsg(const QByteArray& serial, const QByteArray& supplier,
                                     const QByteArray& recipient) = 0;
    virtual int SmGetErrCount() = 0;
    virtual int SmGetOkCount() = 0;
    // The text of the last failure.
    virtual QByteArray SmGetMessage() = 0;
    virtual void SmCloseTax() = 0;
    virtual bool SmViewCert(const QByteArray& compnum) = 0;
    // Shows a page of the service ("MEMB_JOIN", "DTI_S_SEARCH", "TAX_CONF", ...).
    virtual void SmEdiSiteOpen(const QByteArray& channel, const QByteArray& compnum,
                               const QByteArray& userid, const QByteArray& passwd,
                               const QByteArray& pageCode) = 0;
    virtual bool SmIsMember(const QByteArray& channel, const QByteArray& compnum) = 0;
    virtual bool SmIsUser(const QByteArray& channel, const QByteArray& compnum,
                          const QByteArray& userid, const QByteArray& passwd) = 0;
    virtual QByteArray SmGetCertExpirationDate(const QByteArray& compnum) = 0;
    // Updates the agent module: from the menu, and once per session start.
    virtual bool SmAutoUpdate(const QByteArray& channel, const QByteArray& compnum) = 0;
    virtual bool SmAutoUpdateH(const QByteArray& channel, const QByteArray& compnum) = 0;

    // Only the service test console calls these. A key document names an issued invoice by its
    // serial and the two registration numbers; the operations on the added keys take the
    // direction code.
    virtual void SmAddRow(const QByteArray& keyDocument) = 0;
    virtual bool SmGetTaxStateAll(const QByteArray& direction) = 0;
    virtual bool SmSendMail(const QByteArray& direction) = 0;
    virtual bool SmTaxCancel(const QByteArray& direction) = 0;
    virtual bool SmTaxNtsSend(const QByteArray& direction) = 0;
    // Rows fetched by the last state query or search.
    virtual int SmGetTotCount() = 0;
    // The state texts of one invoice by its keys: `function` is the library's name of the
    // field's function ("SmTaxStateDate", "SmTaxNtsCode", ...).
    virtual QByteArray SmTaxText(const char* function, const QByteArray& serial,
                                 const QByteArray& supplier, const QByteArray& recipient) = 0;
    // The same texts of a fetched row, counted from 1 ("SmTaxSerialnumIdx", ...).
    virtual QByteArray SmTaxTextIdx(const char* function, int row) = 0;
    virtual bool SmGetTaxSearch(const QByteArray& direction, const QByteArray& first,
                                const QByteArray& last, int flag) = 0;
    virtual QByteArray SmGetTaxValueIdx(int row, const QByteArray& field) = 0;
    virtual int SmGetDelayAmt(const QByteArray& channel, const QByteArray& compnum) = 0;
    virtual QByteArray SmGetNtsSendMode(const QByteArray& channel, const QByteArray& compnum) = 0;
};

// Why the agent would refuse a tax invoice tag text, empty when it takes it: the frame, element
// names it knows in an order it allows (a sale's or a purchase's), CR LF only after Pubtype and
// Doctype, and bytes valid in the Korean code page.
QString smileEdiTagProblem(const QByteArray& tags);

// Records every call; answers from replies (see CallLog). A tag text handed to SmAddTax that the
// agent would refuse makes the next SmSendTax fail, SmGetMessage then telling why.
class SmileEdiStandIn : public SmileEdiAgent, public CallLog {
  public:
    SmileEdiStandIn();

    bool SmSetUserInfo(const QByteArray& channel, const QByteArray& compnum,
                       const QByteArray& userid, const QByteArray& passwd) override;
    bool SmInitTax(int mode) override;
    void SmAddTax(const QByteArray& tags, const QByteArray& extra1, const QByteArray& extra2,
                  const QByteArray& extra3) override;
    bool SmSendTax(const QByteArray& direction, int flag) override;
    QByteArray SmTaxState(const QByteArray& serial, const QByteArray& supplier,
                          const QByteArray& recipient) override;
    QByteArray SmTaxStateMsg(const QByteArray& serial, const QByteArray& supplier,
                             const QByteArray& recipient) override;
    int SmGetErrCount() override;
    int SmGetOkCount() override;
    QByteArray SmGetMessage() override;
    void SmCloseTax() override;
    bool SmViewCert(const QByteArray& compnum) override;
    void SmEdiSiteOpen(const QByteArray& channel, const QByteArray& compnum,
                       const QByteArray& userid, const QByteArray& passwd,
                       const QByteArray& pageCode) override;
    bool SmIsMember(const QByteArray& channel, const QByteArray& compnum) override;
    bool SmIsUser(const QByteArray& channel, const QByteArray& compnum, const QByteArray& userid,
                  const QByteArray& passwd) override;
    QByteArray SmGetCertExpirationDate(const QByteArray& compnum) override;
    bool SmAutoUpdate(const QByteArray& channel, const QByteArray& compnum) override;
    bool SmAutoUpdateH(const QByteArray& channel, const QByteArray& compnum) override;
    void SmAddRow(const QByteArray& keyDocument) override;
    bool SmGetTaxStateAll(const QByteArray& direction) override;
    bool SmSendMail(const QByteArray& direction) override;
    bool SmTaxCancel(const QByteArray& direction) override;
    bool SmTaxNtsSend(const QByteArray& direction) override;
    int SmGetTotCount() override;
    // Answers replies[function], else "function:serial" so that a log shows what was asked.
    QByteArray SmTaxText(const char* function, const QByteArray& serial, const QByteArray& supplier,
                         const QByteArray& recipient) override;
    // Answers replies[function], else "function:row".
    QByteArray SmTaxTextIdx(const char* function, int row) override;
    bool SmGetTaxSearch(const QByteArray& direction, const QByteArray& first,
                        const QByteArray& last, int flag) override;
    // Answers "field:row".
    QByteArray SmGetTaxValueIdx(int row, const QByteArray& field) override;
    int SmGetDelayAmt(const QByteArray& channel, const QByteArray& compnum) override;
    QByteArray SmGetNtsSendMode(const QByteArray& channel, const QByteArray& compnum) override;

  private:
    QByteArray refusal_;
};

// The agent the program calls.
SmileEdiAgent& smileEdi();
// Puts another agent in place (nullptr: the program's own stand-in again).
void setSmileEdi(SmileEdiAgent* agent);
// False while the program talks to its own stand-in: the agent module is not on this computer.
bool smileEdiInstalled();

}  // namespace einvoice
