#include "platform/os/OpenUrl.h"

#include <QStringList>

#include "platform/os/ChildProcess.h"
#include "platform/ui/MessageBox.h"

namespace os {

namespace {
UrlOpener& urlOpener() {
    static UrlOpener o;
    return o;
}

// The desktop's own opener, else (a page, where xdg-open is missing) a browser the system names.
// Started through the program's launcher, never by QDesktopServices, whose children would keep
// the termination signals blocked.
bool openWithDesktop(const QUrl& url) {
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    if (ChildProcess::startDetached(QStringLiteral("xdg-open"), {target})) return true;
    if (url.isLocalFile()) return false;
    QStringList browsers = qEnvironmentVariable("BROWSER").split(u':', Qt::SkipEmptyParts);
    browsers << QStringLiteral("sensible-browser") << QStringLiteral("x-www-browser")
             << QStringLiteral("firefox") << QStringLiteral("chromium")
             << QStringLiteral("google-chrome");
    for (const QString& b : browsers) {
        // $BROWSER may hold "%s" where the address goes.
        QStringList words = b.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        const QString program = words.takeFirst();
        bool placed = false;
        for (QString& w : words)
            if (w.contains(QStringLiteral("%s"))) {
                w.replace(QStringLiteral("%s"), target);
                placed = true;
            }
        if (!placed) words << target;
        if (ChildProcess::startDetached(program, words)) return true;
    }
    return false;
}

QString noBrowserMessage(const QUrl& url) {
    return QStringLiteral(
               "웹 브라우저를 찾을 수 없습니다.\n웹 브라우저를 설치하거나, 아래 주소를 웹 "
               "브라우저에 직접 입력하십시오.\n\n%1")
        .arg(url.toString());
}
}  // namespace

bool openUrl(const QUrl& url) {
    const bool opened = urlOpener() ? urlOpener()(url) : openWithDesktop(url);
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
