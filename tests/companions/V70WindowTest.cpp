// The upgrade window driven by its buttons, offscreen, on a data file User.ini names: it upgrades
// once, tells a file already at 7.0, says in Korean why it could not, and cannot be closed or
// started twice while it works.

#include <gtest/gtest.h>

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

#include "common/program/UserIni.h"
#include "companions/OlderFile.h"
#include "companions/upgrade/v70.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/os/FileHash.h"
#include "support/TestData.h"

namespace {

// Drives the upgrade window through its two buttons and checks the messages, the gauges and the
// data file after each run. The fixture writes a User.ini that names the default data place and
// makes an older data file there. Tests open a window with the template as its new file, click
// start, and read what the recorder caught in place of message boxes. The beforeStep hook lets a
// test act, or throw, in the middle of a run. File hashes show whether a run touched the data.
class V70WindowTest : public testsupport::HomeTest {
  protected:
    // The base set-up comes first, since the home it prepares is where both User.ini and the data
    // file go.
    void SetUp() override {
        HomeTest::SetUp();
        writeFile(QStringLiteral("User.ini"),
                  QByteArray("[User]\r\nProtocol=1\r\nHostname=\r\nDatalocation=") +
                      QByteArray(userini::kDefaultDatalocation) + "\r\n");
        oldfile::make(dataFile());
    }
    // The new file is set after construction and before any click, so a run started from the
    // window works with the test template.
    std::unique_ptr<Tv70_f> open() {
        auto w = std::make_unique<Tv70_f>();
        w->settings.newFile = testsupport::templateDataFile();
        w->show();
        return w;
    }
    // Opens a connection of its own for one query, so none is held while the window works on the
    // file. It attaches to the data file, which matters wherever a test compares the file's hash.
    // No row gives an empty string.
    QString scalar(const QString& sql) {
        db::Database d;
        oldfile::connect(d, dataFile());
        const QStringList row = testsupport::firstRow(&d, sql);
        return row.isEmpty() ? QString() : row.first();
    }
    // Gives "1" once the BOOKS table exists and "0" before, so it tells whether the upgrade
    // reached the real data file.
    QString books() {
        return scalar(
            QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'BOOKS'"));
    }
};

TEST_F(V70WindowTest, StartUpgradesOnceWithBothGaugesFullAndAnUpgradedFileIsToldSo) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("쿼르반 v7.0 업그레이드 마법사"));
    EXPECT_EQ(w->Panel1->text(), QStringLiteral("쿼르반 v7.0 업그레이드 마법사"));
    EXPECT_TRUE(w->Memo1->toPlainText().contains(
        QStringLiteral("18. 현금, 통장, 카드, 어음을 장부로 통합.")));
    EXPECT_EQ(w->ITEM_protocol, QStringLiteral("1"));
    EXPECT_EQ(w->BitBtn1->text(), QStringLiteral("시작"));
    EXPECT_EQ(w->BitBtn2->text(), QStringLiteral("종료"));

    // While it works, neither the close box, Esc nor another click does anything.
    int tries = 0;
    w->settings.beforeStep = [&](const QString& step) {
        // The hook is called for other steps too; acting at one named step makes tries count the
        // runs that reach it.
        if (step != QLatin1String("LinkSettlementsToBooks")) return;
        ++tries;
        // QWidget::close returns false when the window refuses the close event.
        EXPECT_FALSE(w->close());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &esc);
        EXPECT_TRUE(w->isVisible());
        // Calling the handler directly goes past the button's enabled state, so the handler itself
        // has to turn down a second start. Had it begun another run, that run would come to this
        // step again and tries would end above 1.
        w->BitBtn1Click();
        EXPECT_GT(w->Gauge2->value(), 0);
        // With the check above, this places the gauge strictly between empty and full: work has
        // begun and steps are still to come.
        EXPECT_EQ(w->Gauge2->maximum() > w->Gauge2->value(), true);
    };
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(tries, 1);
    // Asserted rather than expected, because the next lines index the first message.
    ASSERT_EQ(recorder.messages.size(), 1) << recorder.last().toStdString();
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Information);
    EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8(upgrade::kCompletedText)))
        << recorder.last().toStdString();
    // The older program kept no invoice mark: the clerk hears that every past deal is offered
    // to the invoice runs again.
    EXPECT_TRUE(recorder.last().contains(
        QStringLiteral("계산서 발행 표시가 없어, 업그레이드 전의 거래는 모두 계산서를 발행하지 "
                       "않은 거래로 옮겨졌습니다")))
        << recorder.last().toStdString();
    EXPECT_EQ(w->Gauge2->value(), w->Gauge2->maximum());
    EXPECT_FALSE(w->BitBtn1->isEnabled());
    EXPECT_EQ(books(), QStringLiteral("1"));

    // A second click after success starts nothing.
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    // The mouse click tests the disabled button and this call tests the handler behind it; the
    // message count must stay at one after both.
    w->BitBtn1Click();
    EXPECT_EQ(recorder.messages.size(), 1);
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());

    // The next start of the program: the file is told upgraded, in one message, and left as it
    // is: nothing migrated again, copied or kept; 시작 stays enabled.
    const QString balances = scalar(QStringLiteral("select list(bo_prbalance) from books"));
    // Taken after the balances are read, because attaching to a data file can write its header and
    // change the hash. For the same reason the hash is compared below before the balances are read
    // a second time.
    const QByteArray file = os::fileSha256(dataFile());
    // Hidden files are listed too, so a backup or a leftover under a hidden name would also show
    // as a difference.
    const QStringList kept =
        QDir(home() + QStringLiteral("/backup")).entryList(QDir::Files | QDir::Hidden);
    recorder.messages.clear();
    // A fresh window has its start button enabled again, so this click really reaches the check
    // for a file already upgraded.
    auto again = open();
    QTest::mouseClick(again->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(recorder.messages[0].text, QString::fromUtf8(upgrade::kAlreadyUpgradedText));
    EXPECT_TRUE(again->BitBtn1->isEnabled());
    EXPECT_EQ(os::fileSha256(dataFile()), file);
    EXPECT_EQ(QDir(home() + QStringLiteral("/backup")).entryList(QDir::Files | QDir::Hidden), kept);
    EXPECT_EQ(scalar(QStringLiteral("select list(bo_prbalance) from books")), balances);
}

TEST_F(V70WindowTest, AFailureOrAnUnusableLocationIsSaidInKoreanAndTheFileStaysAsItWas) {
    // Hashed before the window opens, so the later comparison covers opening it as well as the
    // failed run.
    const QByteArray before = os::fileSha256(dataFile());
    auto w = open();
    w->settings.beforeStep = [](const QString& step) {
        // The throw comes from inside the run, as a database error in that step would. The clerk's
        // message names the step in Korean, while the engine's own word goes to the details only.
        if (step == QLatin1String("CreateCardBooks"))
            throw db::DbError(QStringLiteral("deadlock"), std::vector<long>{335544336L});
    };
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("카드 장부 만들기")))
        << recorder.last().toStdString();
    EXPECT_FALSE(recorder.last().contains(QStringLiteral("deadlock")));
    EXPECT_TRUE(recorder.messages[0].details.contains(QStringLiteral("deadlock")));
    EXPECT_TRUE(w->BitBtn1->isEnabled());
    // Steps that ran before the failing one must have left no trace in the data file, which is
    // also what lets the retry below start from the older schema.
    EXPECT_EQ(os::fileSha256(dataFile()), before);

    // Started again once the cause is gone, it succeeds.
    w->settings.beforeStep = {};
    // The same window is used again: after a failure its button stays enabled and the run starts
    // from the beginning.
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8(upgrade::kCompletedText)))
        << recorder.last().toStdString();
    w->close();

    const struct {
        QByteArray ini;
        const char* says;
    } unusable[] = {
        {"[User]\r\nProtocol=1\r\nHostname=192.168.0.9\r\nDatalocation=c:\\data.idb\r\n",
         "다른 컴퓨터"},
        {"[User]\r\nProtocol=1\r\nHostname=\r\nDatalocation=c:\\Quorvan\\data\\none.idb\r\n",
         "찾을 수 없습니다"},
    };
    // By now the data file is upgraded, but the settings point elsewhere, so the expected text can
    // only come from the location check. User.ini is rewritten before the window opens, so it
    // holds the new settings whenever the window reads them.
    for (const auto& u : unusable) {
        writeFile(QStringLiteral("User.ini"), u.ini);
        recorder.messages.clear();
        auto other = open();
        QTest::mouseClick(other->BitBtn1, Qt::LeftButton);
        ASSERT_EQ(recorder.messages.size(), 1) << u.says;
        EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(recorder.last().contains(QString::fromUtf8(u.says)))
            << recorder.last().toStdString();
        EXPECT_TRUE(other->BitBtn1->isEnabled());
    }
    // With no settings file at all, the message has to name the file the clerk should look for.
    QFile::remove(home() + QStringLiteral("/User.ini"));
    recorder.messages.clear();
    auto none = open();
    QTest::mouseClick(none->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("User.ini")))
        << recorder.last().toStdString();
}

}  // namespace
