// The browser control of the service windows: a local page shown by the engine inside the
// window, an unreachable page left to the engine's own error page without a message, and, where
// the engine cannot start, the address as a link for the desktop's browser with the reason.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWebEngineView>

#include "platform/os/OpenUrl.h"
#include "platform/ui/MessageBox.h"
#include "platform/web/WebBrowser.h"
#include "support/TestData.h"

namespace {

TEST(WebBrowser, TheEngineShowsALocalPageAndItsOwnErrorPage) {
    ASSERT_EQ(web::engineProblem(), QString());
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/안내.html");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>가입 안내</title></head>"
                           "<body>쿼르반</body></html>")
                .toUtf8());
    f.close();
    testsupport::MessageRecorder r;
    ui::ScopedHandler h(&r);

    web::Browser b;
    b.resize(800, 600);
    b.show();
    b.navigate(QUrl::fromLocalFile(path));
    ASSERT_NE(b.view(), nullptr);
    EXPECT_EQ(b.linkBox(), nullptr);
    QSignalSpy loaded(b.view(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_TRUE(loaded.at(0).at(0).toBool());
    EXPECT_EQ(b.view()->title(), QStringLiteral("가입 안내"));
    EXPECT_EQ(b.view()->url(), QUrl::fromLocalFile(path));

    // A page that cannot be reached is the engine's business: no message, no link.
    b.navigate(QUrl::fromLocalFile(dir.path() + QStringLiteral("/없는 페이지.html")));
    loaded.clear();
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_FALSE(loaded.at(0).at(0).toBool());
    EXPECT_NE(b.view(), nullptr);
    EXPECT_EQ(b.problem(), QString());
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST(WebBrowser, WhereTheEngineCannotStartTheAddressIsALink) {
    // The engine's resources looked for where there are none.
    QTemporaryDir empty;
    const QByteArray old = qgetenv("QTWEBENGINE_RESOURCES_PATH");
    qputenv("QTWEBENGINE_RESOURCES_PATH", empty.path().toLocal8Bit());
    const QString why = web::engineProblem();
    EXPECT_TRUE(why.contains(QStringLiteral("qtwebengine_resources.pak"))) << why.toStdString();

    QList<QUrl> opened;
    const os::UrlOpener previous = os::setUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    web::Browser b;
    const QUrl page(QStringLiteral("https://www.quorvan.co.kr/remote/"));
    b.navigate(page);
    EXPECT_EQ(b.view(), nullptr);
    ASSERT_NE(b.linkBox(), nullptr);
    EXPECT_EQ(b.problem(), why);
    const QString shown = b.linkBox()->toPlainText();
    EXPECT_TRUE(shown.contains(why));
    EXPECT_TRUE(shown.contains(page.toString()));
    EXPECT_TRUE(opened.isEmpty());  // nothing opens before the user asks
    emit b.linkBox()->anchorClicked(page);
    EXPECT_EQ(opened, QList<QUrl>{page});

    // The next page replaces the link.
    const QUrl next(QStringLiteral("https://www.hiworks.com/"));
    b.navigate(next);
    EXPECT_TRUE(b.linkBox()->toPlainText().contains(next.toString()));
    EXPECT_FALSE(b.linkBox()->toPlainText().contains(page.toString()));

    os::setUrlOpener(previous);
    if (old.isNull())
        qunsetenv("QTWEBENGINE_RESOURCES_PATH");
    else
        qputenv("QTWEBENGINE_RESOURCES_PATH", old);
}

// The engine's own switches (as root, the one that turns its sandbox off) are the engine's alone:
// once it has started, a child process of the program inherits the variable as the program
// itself was given it, never with the program's additions.
TEST(WebBrowser, NoChildProcessInheritsTheEnginesSwitches) {
    ASSERT_EQ(web::engineProblem(), QString());
    // The variable as this process was started with it, whatever was set since.
    QFile environ(QStringLiteral("/proc/self/environ"));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    QByteArray given;
    for (const QByteArray& entry : environ.readAll().split('\0'))
        if (entry.startsWith("QTWEBENGINE_CHROMIUM_FLAGS=")) given = entry.mid(27);

    web::Browser b;
    b.navigate(QUrl(QStringLiteral("about:blank")));
    ASSERT_NE(b.view(), nullptr);
    QProcess child;
    child.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("printf %s \"$QTWEBENGINE_CHROMIUM_FLAGS\"")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.readAllStandardOutput(), given);
}

}  // namespace
