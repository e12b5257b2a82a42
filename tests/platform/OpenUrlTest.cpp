// A web page that no browser takes is reported with its address; a file that its program does not
// take is left to the caller to report.

#include <gtest/gtest.h>

#include <QDialog>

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

}  // namespace
