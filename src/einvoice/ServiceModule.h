#pragma once
// Whether the module of an electronic-invoice service is installed on this computer. Without it
// nothing goes out through the service, and its own answers would blame the settings
// ("발행자정보 설정오류"). So it is said plainly where the service is chosen and at 발급, and
// nothing is asked of the missing module at sign-in.

#include <QString>

namespace einvoice {

// provider: the value of ki_connected, "SmileEDI" or "Hiworks".
bool moduleInstalled(const QString& provider);
QString moduleMissingMessage(const QString& provider);
// True when the module is installed; otherwise says so and returns false.
bool moduleReady(const QString& provider);

}  // namespace einvoice
