/*
 * Maps a provider's name to the installed check of its module, and pairs a negative answer with
 * the message shown for it.
 */
#include "einvoice/ServiceModule.h"

#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/ui/MessageBox.h"

namespace einvoice {

bool moduleInstalled(const QString& provider) {
    // The names are compared exactly, letter case included; an empty or other name counts as not
    // installed.
    if (provider == u"SmileEDI") return smileEdiInstalled();
    if (provider == u"Hiworks") return hiworksBillInstalled();
    return false;
}

QString moduleMissingMessage(const QString& provider) {
    return QStringLiteral(
               "이 컴퓨터에는 %1 연동 모듈이 설치되어 있지 않습니다.\n"
               "모듈을 설치하기 전에는 %1 연동으로 전자세금계산서와 전자계산서를 "
               "발급할 수 없습니다.")
        .arg(provider);
}

bool moduleReady(const QString& provider) {
    if (moduleInstalled(provider)) return true;
    ui::information(moduleMissingMessage(provider));
    return false;
}

}  // namespace einvoice
