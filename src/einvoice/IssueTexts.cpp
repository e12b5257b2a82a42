/*
 * Words the messages about issuing: the invoice's name is picked in one place and reused inside
 * the warning, and an exception is turned into text according to its type.
 */
#include "einvoice/IssueTexts.h"

#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"

namespace einvoice {

QString invoiceWord(bool exempt) {
    return exempt ? QStringLiteral("전자계산서") : QStringLiteral("전자세금계산서");
}

QString dealChangedInFlight(bool exempt, const QString& volume, const QString& number) {
    return QStringLiteral(
               "%1 %2-%3: 전송하는 동안 이 계산서가 다루는 거래가 고쳐지거나 "
               "삭제되었습니다. 발급된 계산서가 거래와 맞는지 확인하고, 맞지 않으면 "
               "수정 %4 발행하십시오.")
        .arg(invoiceWord(exempt), volume, number,
             text::withParticle(invoiceWord(exempt), text::Particle::Object));
}

QString exceptionText(const std::exception& e) {
    // The two known types carry their own QString text, so they are tried before what(), which is
    // read in the system's local encoding.
    if (auto* d = dynamic_cast<const db::DbError*>(&e)) return d->userText();
    if (auto* u = dynamic_cast<const text::UnencodableText*>(&e)) return u->message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace einvoice
