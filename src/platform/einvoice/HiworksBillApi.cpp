#include "platform/einvoice/HiworksBillApi.h"

#include "platform/text/CodePage.h"

namespace einvoice {

HiworksStandIn::HiworksStandIn() {
    fallbackText = text::toAnsi(QStringLiteral("Hiworks 연동 모듈이 설치되어 있지 않습니다."));
}

QByteArray HiworksStandIn::HiworksBillAPI_LaunchOutV2(const QByteArray& document,
                                                      const QByteArray& domain,
                                                      const QByteArray& linkKey,
                                                      const QByteArray& userid,
                                                      const QByteArray& partnerNo) {
    record("HiworksBillAPI_LaunchOutV2", {document, domain, linkKey, userid, partnerNo});
    return textReply("HiworksBillAPI_LaunchOutV2");
}

void HiworksStandIn::HiworksBillAPI_WebSearch(const QByteArray& linkKey, const QByteArray& userid,
                                              const QByteArray& domain) {
    record("HiworksBillAPI_WebSearch", {linkKey, userid, domain});
}

namespace {
HiworksStandIn& ownStandIn() {
    static HiworksStandIn api;
    return api;
}
HiworksBillApi* current = nullptr;
}  // namespace

HiworksBillApi& hiworksBill() {
    return current ? *current : ownStandIn();
}

void setHiworksBill(HiworksBillApi* api) {
    current = api;
}

}  // namespace einvoice
