// A web page that no browser takes is reported with its address; a file that its program does not
// take is left to the caller to report.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/os/OpenUrl.h"
#include "platform/ui/MessageBox.h"

namespace {

struct UrlRecorder : ui::Handler {
    QStringList texts;
    ui::Answer message(ui::MessageKind, const QString& text, const QString&) override {
        texts << text;
        return ui::Answer::Ok;
    }
    int modal(QDialog* d) override { return d->result(); }
};

TEST(OpenUrl, APageNoBrowserTakesIsReportedWithItsAddress) {
    struct Case {
        QUrl url;
        bool taken;
        bool reported;
    };
    const Case cases[] = {
        {QUrl(QStringLiteral("https://www.quorvan.co.kr/help/setting/ki/")), false, true},
        {QUrl(QStringLiteral("http://example.com/a?b=1")), false, true},
        {QUrl(QStringLiteral("https://www.quorvan.co.kr/")), true, false},
        {QUrl::fromLocalFile(QStringLiteral("/tmp/목록.xlsx")), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        UrlRecorder r;
        ui::ScopedHandler h(&r);
        QList<QUrl> asked;
        const os::UrlOpener previous = os::setUrlOpener([&](const QUrl& u) {
            asked << u;
            return c.taken;
        });
        EXPECT_EQ(os::openUrl(c.url), c.taken);
        os::setUrlOpener(previous);
        EXPECT_EQ(asked, QList<QUrl>{c.url});
        ASSERT_EQ(r.texts.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_TRUE(r.texts[0].startsWith(QStringLiteral("웹 브라우저를 찾을 수 없습니다.")));
            EXPECT_TRUE(r.texts[0].contains(c.url.toString())) << r.texts[0].toStdString();
        }
    }
}

// The desktop's opener starts on a desktop without a browser too and says so only by its end: the
// user is told then, with the address, unless a browser the system names takes the page; an
// opener that ends well says nothing.
TEST(OpenUrl, ThePageTheDesktopsOpenerFailsOnIsReportedWhenItEnds) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QByteArray path = qgetenv("PATH"), browser = qgetenv("BROWSER");
    const bool hadBrowser = qEnvironmentVariableIsSet("BROWSER");
    struct Case {
        const char* what;
        const char* opener;   // the script's body
        const char* browser;  // a browser the system names, or none
        bool reported;
    };
    const Case cases[] = {
        {"no method to open it", "exit 3", nullptr, true},
        {"the action failed", "exit 4", nullptr, true},
        {"opened", "exit 0", nullptr, false},
        {"failed, a browser named takes it", "exit 4", "exit 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto script = [&](const QString& name, const char* body) {
            QFile f(bin.path() + u'/' + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("#!/bin/sh\n") + body + "\n");
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner);
        };
        script(QStringLiteral("xdg-open"), c.opener);
        QFile::remove(bin.path() + QStringLiteral("/fake-browser"));
        if (c.browser) script(QStringLiteral("fake-browser"), c.browser);
        qputenv("PATH", QFile::encodeName(bin.path()));
        qputenv("BROWSER", "fake-browser");
        UrlRecorder r;
        ui::ScopedHandler h(&r);
        const QUrl url(QStringLiteral("https://www.quorvan.co.kr/help/product.html"));
        EXPECT_TRUE(os::openUrl(url));
        // Until the opener has ended and its watch is gone.
        for (QDeadlineTimer patience(120000); !patience.hasExpired();) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!qApp->findChild<QProcess*>(QLatin1String(os::kPageOpenerName))) break;
        }
        qputenv("PATH", path);
        if (hadBrowser)
            qputenv("BROWSER", browser);
        else
            qunsetenv("BROWSER");
        EXPECT_EQ(qApp->findChild<QProcess*>(QLatin1String(os::kPageOpenerName)), nullptr);
        ASSERT_EQ(r.texts.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_TRUE(r.texts[0].startsWith(QStringLiteral("웹 브라우저를 찾을 수 없습니다.")));
            EXPECT_TRUE(r.texts[0].contains(url.toString())) << r.texts[0].toStdString();
        }
    }
}

}  // namespace
