/*
 * Chooses at each call between a page's real address and one shared replacement, so a change shows
 * at the next page asked for.
 */
#include "common/program/MakerPages.h"

namespace makerpages {

namespace {

// Made at the first call, so it can be used even during static initialization.
QUrl& pointedAt() {
    static QUrl page;
    return page;
}

QUrl shown(const char* address) {
    return pointedAt().isEmpty() ? QUrl(QString::fromLatin1(address)) : pointedAt();
}

}  // namespace

QUrl remoteSupport() {
    return shown("https://www.quorvan.co.kr/remote/");
}

QUrl hiworksSignUp() {
    return shown("https://www.quorvan.co.kr/hiworks/request/");
}

QUrl hiworksHome() {
    return shown("https://www.hiworks.com/");
}

void pointShownPagesAt(const QUrl& page) {
    pointedAt() = page;
}

}  // namespace makerpages
