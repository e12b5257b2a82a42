#include "platform/os/OpenUrl.h"

#include <QCoreApplication>
#include <QStringList>

#include "platform/os/ChildProcess.h"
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

// A browser the system names, for a page the desktop's opener did not take.
bool openWithBrowser(const QUrl& url) {
    const QString target = url.toString(QUrl::FullyEncoded);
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

// The desktop's own opener, else (a page, where xdg-open is missing or fails) a browser the
// system names. Started through the program's launcher, never by QDesktopServices, whose children
// would keep the termination signals blocked.
//
// xdg-open starts on a desktop without any browser too, and only its end says that it found
// none: for a page it is watched from the event loop (it may run as long as the browser it
// started), and a failure is told then, after the browsers the system names were tried.
bool openWithDesktop(const QUrl& url) {
    if (url.isLocalFile())
        return ChildProcess::startDetached(QStringLiteral("xdg-open"), {url.toLocalFile()});
    const QString target = url.toString(QUrl::FullyEncoded);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        if (ChildProcess::startDetached(QStringLiteral("xdg-open"), {target})) return true;
        return openWithBrowser(url);
    }
    auto* opener = new ChildProcess(app);
    opener->setObjectName(QLatin1String(kPageOpenerName));
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, url](int code, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (status == QProcess::NormalExit && code == 0) return;
                         if (!openWithBrowser(url)) ui::information(noBrowserMessage(url));
                     });
    opener->start(QStringLiteral("xdg-open"), {target});
    if (!opener->waitForStarted()) {
        delete opener;
        return openWithBrowser(url);
    }
    return true;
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
