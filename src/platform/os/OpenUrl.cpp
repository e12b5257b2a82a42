#include "platform/os/OpenUrl.h"

#include <QDesktopServices>

#include "platform/ui/MessageBox.h"

namespace os {

namespace {
UrlOpener& urlOpener() {
    static UrlOpener o;
    return o;
}

QString noBrowserMessage(const QUrl& url) {
    return QStringLiteral(
               "웹 브라우저를 찾을 수 없습니다.\n웹 브라우저를 설치하거나, 아래 주소를 웹 "
               "브라우저에 직접 입력하십시오.\n\n%1")
        .arg(url.toString());
}
}  // namespace

bool openUrl(const QUrl& url) {
    const bool opened = urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
    // A local file is opened by the program of its kind, and its caller says what went wrong.
    if (!opened && !url.isLocalFile()) ui::information(noBrowserMessage(url));
    return opened;
}

UrlOpener setUrlOpener(UrlOpener o) {
    UrlOpener prev = std::move(urlOpener());
    urlOpener() = std::move(o);
    return prev;
}

}  // namespace os
