#pragma once
// The bill library of the Hiworks electronic-invoice service, as the program calls it. Texts go
// in and come out in the Korean code page. Until the service itself is linked in, the program
// talks to a stand-in that records each call and answers what it is told.

#include <QByteArray>
#include <QStringList>

#include "platform/einvoice/ServiceCall.h"

namespace einvoice {

class HiworksBillApi {
  public:
    virtual ~HiworksBillApi() = default;
    // Registers an invoice document; the reply counts as success when it holds "0000".
    virtual QByteArray HiworksBillAPI_LaunchOutV2(const QByteArray& document,
                                                  const QByteArray& domain,
                                                  const QByteArray& linkKey,
                                                  const QByteArray& userid,
                                                  const QByteArray& partnerNo) = 0;
    // Shows the service's invoice management page.
    virtual void HiworksBillAPI_WebSearch(const QByteArray& linkKey, const QByteArray& userid,
                                          const QByteArray& domain) = 0;
};

// Why the service would refuse a HiworksBillData document, empty when it takes it: the
// declaration, XML that parses, the root and the elements it knows in their order, and bytes
// valid in the Korean code page.
QString hiworksDocumentProblem(const QByteArray& document);

// The values the service reads from a HiworksBillData document: the text of every element of
// that name, in document order, its references and CDATA sections resolved. Empty for a
// document that does not parse.
QStringList hiworksElementTexts(const QByteArray& document, const QString& name);

// Records every call; answers from replies (see CallLog). A document the service would refuse
// gets a refusal (never holding "0000") whatever reply is set.
class HiworksStandIn : public HiworksBillApi, public CallLog {
  public:
    HiworksStandIn();
    QByteArray HiworksBillAPI_LaunchOutV2(const QByteArray& document, const QByteArray& domain,
                                          const QByteArray& linkKey, const QByteArray& userid,
                                          const QByteArray& partnerNo) override;
    void HiworksBillAPI_WebSearch(const QByteArray& linkKey, const QByteArray& userid,
                                  const QByteArray& domain) override;
};

HiworksBillApi& hiworksBill();
// Puts another library in place (nullptr: the program's own stand-in again).
void setHiworksBill(HiworksBillApi* api);
// False while the program talks to its own stand-in: the bill module is not on this computer.
bool hiworksBillInstalled();

}  // namespace einvoice
