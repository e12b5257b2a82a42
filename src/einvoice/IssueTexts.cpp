#include "einvoice/IssueTexts.h"

#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"

namespace einvoice {

QString invoiceWord(bool exempt) {
    return exempt ? QStringLiteral("전자계산서") : QStringLiteral("전자세금계산서");
}

QString exceptionText(const std::exception& e) {
    if (auto* d = dynamic_cast<const db::DbError*>(&e)) return d->userText();
    if (auto* u = dynamic_cast<const text::UnencodableText*>(&e)) return u->message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace einvoice
