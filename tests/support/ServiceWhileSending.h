#pragma once
// The electronic-invoice service of the tests that race a send: while the document is on its way,
// `meanwhile` runs (another clerk's F10, deal edit or batch); then the service answers `reply`.

#include <QByteArray>
#include <functional>

#include "platform/einvoice/HiworksBillApi.h"

namespace testsupport {

class ServiceWhileSending : public einvoice::HiworksStandIn {
  public:
    QByteArray HiworksBillAPI_LaunchOutV2(const QByteArray& document, const QByteArray& domain,
                                          const QByteArray& linkKey, const QByteArray& userid,
                                          const QByteArray& partnerNo) override {
        HiworksStandIn::HiworksBillAPI_LaunchOutV2(document, domain, linkKey, userid, partnerNo);
        if (meanwhile) meanwhile();
        return reply;
    }
    std::function<void()> meanwhile;
    QByteArray reply;
};

}  // namespace testsupport
