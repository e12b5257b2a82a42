#include "platform/os/OpenUrl.h"

#include <QDesktopServices>

namespace os {

namespace {
UrlOpener& opener() {
    static UrlOpener o;
    return o;
}
}  // namespace

bool openUrl(const QUrl& url) {
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

UrlOpener setUrlOpener(UrlOpener o) {
    UrlOpener prev = std::move(opener());
    opener() = std::move(o);
    return prev;
}

}  // namespace os
