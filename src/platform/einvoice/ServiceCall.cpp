#include "platform/einvoice/ServiceCall.h"

#include <QStringList>

namespace einvoice {

QStringList CallLog::functions() const {
    QStringList names;
    for (const ServiceCall& c : calls) names << c.function;
    return names;
}

void CallLog::record(const char* function, QList<QByteArray> args) {
    calls.append({QString::fromLatin1(function), std::move(args)});
}

bool CallLog::boolReply(const char* function) const {
    return replies.value(QString::fromLatin1(function), false).toBool();
}

int CallLog::intReply(const char* function) const {
    return replies.value(QString::fromLatin1(function), 0).toInt();
}

QByteArray CallLog::textReply(const char* function) const {
    return textReply(function, fallbackText);
}

// Asking contains() first lets a reply set to an empty text count as an answer instead of giving
// the fallback.
QByteArray CallLog::textReply(const char* function, const QByteArray& fallback) const {
    const QString name = QString::fromLatin1(function);
    return replies.contains(name) ? replies.value(name).toByteArray() : fallback;
}

}  // namespace einvoice
