#include "platform/einvoice/SmileEdiAgent.h"

#include "platform/text/CodePage.h"

namespace einvoice {

SmileEdiStandIn::SmileEdiStandIn() {
    fallbackText = text::toAnsi(QStringLiteral("SmileEDI 연동 모듈이 설치되어 있지 않습니다."));
}

bool SmileEdiStandIn::SmSetUserInfo(const QByteArray& channel, const QByteArray& compnum,
                                    const QByteArray& userid, const QByteArray& passwd) {
    record("SmSetUserInfo", {channel, compnum, userid, passwd});
    return boolReply("SmSetUserInfo");
}

bool SmileEdiStandIn::SmInitTax(int mode) {
    record("SmInitTax", {QByteArray::number(mode)});
    return boolReply("SmInitTax");
}

void SmileEdiStandIn::SmAddTax(const QByteArray& tags, const QByteArray& extra1,
                               const QByteArray& extra2, const QByteArray& extra3) {
    record("SmAddTax", {tags, extra1, extra2, extra3});
}

bool SmileEdiStandIn::SmSendTax(const QByteArray& direction, int flag) {
    record("SmSendTax", {direction, QByteArray::number(flag)});
    return boolReply("SmSendTax");
}

QByteArray SmileEdiStandIn::SmTaxState(const QByteArray& serial, const QByteArray& supplier,
                                       const QByteArray& recipient) {
    record("SmTaxState", {serial, supplier, recipient});
    return replies.value(QStringLiteral("SmTaxState")).toByteArray();
}

QByteArray SmileEdiStandIn::SmTaxStateMsg(const QByteArray& serial, const QByteArray& supplier,
                                          const QByteArray& recipient) {
    record("SmTaxStateMsg", {serial, supplier, recipient});
    return textReply("SmTaxStateMsg");
}

int SmileEdiStandIn::SmGetErrCount() {
    record("SmGetErrCount");
    return intReply("SmGetErrCount");
}

int SmileEdiStandIn::SmGetOkCount() {
    record("SmGetOkCount");
    return intReply("SmGetOkCount");
}

QByteArray SmileEdiStandIn::SmGetMessage() {
    record("SmGetMessage");
    return textReply("SmGetMessage");
}

void SmileEdiStandIn::SmCloseTax() {
    record("SmCloseTax");
}

bool SmileEdiStandIn::SmViewCert(const QByteArray& compnum) {
    record("SmViewCert", {compnum});
    return boolReply("SmViewCert");
}

void SmileEdiStandIn::SmEdiSiteOpen(const QByteArray& channel, const QByteArray& compnum,
                                    const QByteArray& userid, const QByteArray& passwd,
                                    const QByteArray& pageCode) {
    record("SmEdiSiteOpen", {channel, compnum, userid, passwd, pageCode});
}

bool SmileEdiStandIn::SmIsMember(const QByteArray& channel, const QByteArray& compnum) {
    record("SmIsMember", {channel, compnum});
    return boolReply("SmIsMember");
}

bool SmileEdiStandIn::SmIsUser(const QByteArray& channel, const QByteArray& compnum,
                               const QByteArray& userid, const QByteArray& passwd) {
    record("SmIsUser", {channel, compnum, userid, passwd});
    return boolReply("SmIsUser");
}

QByteArray SmileEdiStandIn::SmGetCertExpirationDate(const QByteArray& compnum) {
    record("SmGetCertExpirationDate", {compnum});
    return replies.value(QStringLiteral("SmGetCertExpirationDate")).toByteArray();
}

bool SmileEdiStandIn::SmAutoUpdate(const QByteArray& channel, const QByteArray& compnum) {
    record("SmAutoUpdate", {channel, compnum});
    return boolReply("SmAutoUpdate");
}

bool SmileEdiStandIn::SmAutoUpdateH(const QByteArray& channel, const QByteArray& compnum) {
    record("SmAutoUpdateH", {channel, compnum});
    return boolReply("SmAutoUpdateH");
}

namespace {
SmileEdiStandIn& ownStandIn() {
    static SmileEdiStandIn agent;
    return agent;
}
SmileEdiAgent* current = nullptr;
}  // namespace

SmileEdiAgent& smileEdi() {
    return current ? *current : ownStandIn();
}

void setSmileEdi(SmileEdiAgent* agent) {
    current = agent;
}

}  // namespace einvoice
