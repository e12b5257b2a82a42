/*
 * Checks the shell's small windows against what a user sees and does: the save dialog, the about
 * box, the progress pie, the two web page windows, and the pages opened in the desktop's browser.
 * The fixtures supply a home folder and a recorder; a test reads the messages from the recorder,
 * or answers a dialog through its onModal hook. The page tests also swap the process-wide URL
 * opener, so a request for the browser lands in a list. Each test sets up its files, settings or
 * hooks first and then makes the window, because several of the checked values depend on what was
 * there at that moment.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QWheelEvent>

#include "common/data/SettingsRow.h"
#include "common/program/MakerPages.h"
#include "common/progress/gauge.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/FileDialogs.h"
#include "platform/web/WebBrowser.h"
#include "shell/datatools/close.h"
#include "shell/main/ProgramStart.h"
#include "shell/main/RemortControl.h"
#include "shell/main/auto_request_call.h"
#include "shell/main/info.h"
#include "shell/main/main.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;
using testsupport::HomeTest;

class SaveFolderTest : public HomeTest {};

// A session's first save dialog opens in the installation folder, not in a documents folder of
// the desktop's; the next one where the clerk saved last.
TEST_F(SaveFolderTest, TheFirstSaveDialogOpensInTheShopsHomeThenWhereTheClerkSaved) {
    openSavesAtShopHome();
    QStringList opened;
    const QString elsewhere = home() + QStringLiteral("/내보내기");
    QDir().mkpath(elsewhere);
    // Plays the clerk for each dialog: note the folder it opened in, pick a file in the other
    // folder, accept. Anything other than a file dialog is rejected, so it adds nothing to the
    // list.
    recorder.onModal = [&](QDialog* d) {
        auto* f = qobject_cast<QFileDialog*>(d);
        if (!f) return int(QDialog::Rejected);
        // Read before selectFile, which moves the dialog to the folder of the absolute path it is
        // given.
        opened << f->directory().absolutePath();
        f->selectFile(elsewhere + QStringLiteral("/목록.xlsx"));
        return int(QDialog::Accepted);
    };
    // Two rounds are needed: the first shows the starting folder, the second that the folder
    // accepted in the first is remembered.
    for (int i = 0; i < 2; ++i)
        ui::chooseSaveFile(nullptr, QStringLiteral("저장"), QStringLiteral("목록.xlsx"),
                           QStringLiteral("Excel 통합 문서 (*.xlsx)"), QStringLiteral("xlsx"));
    EXPECT_EQ(opened, (QStringList{QDir(home()).absolutePath(), elsewhere}));
}

TEST(AboutBox, MemoryFiguresInWholeKilobytes) {
    struct Case {
        quint64 bytes;
        QString text;
    };
    // 511 and 512 bytes lie on either side of half a kilobyte: the first rounds down to 0 and so
    // gives no text, the second rounds up to 1. 999 and 1000 kilobytes fix where the thousands
    // separator begins. The last case, 2^34 bytes, does not fit in 32 bits.
    const Case cases[] = {
        {0, ""},  // the format writes nothing for zero
        {511, ""},
        {512, "1"},
        {1024, "1"},
        {999 * 1024, "999"},
        {1000 * 1024, "1,000"},
        {1234567ull * 1024, "1,234,567"},
        {16ull * 1024 * 1024 * 1024, "16,777,216"},
    };
    for (const Case& c : cases) EXPECT_EQ(aboutbox::kilobytes(c.bytes), c.text) << c.bytes;

    // The load counts what is not available: (16,000,000 - 4,000,000) / 16,000,000 = 75 %. Taking
    // MemFree instead would give about 94 %, so this text also proves that MemAvailable is
    // preferred.
    const aboutbox::MemoryStatus m = aboutbox::parseMeminfo(
        "MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:    4000000 kB\n");
    EXPECT_EQ(m.totalBytes, 16000000ull * 1024);
    EXPECT_EQ(m.availableBytes, 4000000ull * 1024);
    EXPECT_EQ(m.loadPercent, 75);
    EXPECT_EQ(aboutbox::totalMemoryText(m),
              QStringLiteral("Window에서 사용가능한 총 메모리 : 16,000,000 KB"));
    // A status left at its defaults has zero bytes free, hence the gap between the two spaces
    // before KB.
    EXPECT_EQ(aboutbox::freeMemoryText({}), QStringLiteral("현재 사용가능한 메모리 :  KB"));
    EXPECT_EQ(aboutbox::memoryLoadText(m), QStringLiteral("메모리 사용율 : 75 %"));
    // Without MemAvailable the free memory stands in; an empty text gives zeros, not a division by
    // zero.
    EXPECT_EQ(aboutbox::parseMeminfo("MemTotal: 1000 kB\nMemFree: 100 kB\n").loadPercent, 90);
    EXPECT_EQ(aboutbox::parseMeminfo("").loadPercent, 0);
}

class AboutBoxTest : public DataTest {};

TEST_F(AboutBoxTest, OpensWithOrWithoutItsPicture) {
    // Written before the box is made, since Label4 is expected to show this name.
    settingsrow::update(dm, {{"my_name", QStringLiteral("한빛상사")}});
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvan v7.0"));
    // The first half means nothing if a picture is already there.
    ASSERT_FALSE(QFile::exists(Tinfo_f::picturePath()));
    {
        Tinfo_f box;
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Quorvan v7.0"));
        EXPECT_EQ(box.Label8->text(), QStringLiteral("Quorvan v7.0"));
        EXPECT_EQ(box.Label4->text(), QStringLiteral("한빛상사"));
        EXPECT_TRUE(
            box.Label6->text().startsWith(QStringLiteral("Window에서 사용가능한 총 메모리 : ")));
        EXPECT_TRUE(box.lab_ip->text().startsWith(QStringLiteral("현재 사용자 IP : ")));
        EXPECT_TRUE(box.Image1->pixmap().isNull());
        EXPECT_EQ(box.btn_ok->text(), QStringLiteral("확인[^X]"));
        // A missing picture leaves the image empty and is not reported to the user.
        EXPECT_TRUE(recorder.messages.isEmpty());
    }
    QImage picture(128, 256, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // QImage::save does not create folders, so without this the save below would fail.
    QDir().mkpath(home() + QStringLiteral("/image"));
    ASSERT_TRUE(picture.save(Tinfo_f::picturePath(), "JPG"));
    Tinfo_f box;
    EXPECT_EQ(box.Image1->pixmap().size(), QSize(128, 256));
}

// Ten steps against a maximum of 9: the first gives 1/9, cut to 11 %, the ninth 100 %, and the
// tenth changes nothing.
TEST(ProgressWindow, PieStopsFullAtTheMaximum) {
    Tgauge_f gauge;
    gauge.Gauge1->setMaxValue(9);
    std::vector<int> percents;
    for (int i = 0; i < 10; ++i) {
        gauge.Gauge1->AddProgress();
        percents.push_back(gauge.Gauge1->PercentDone());
    }
    EXPECT_EQ(gauge.Gauge1->Progress(), 9);
    EXPECT_EQ(percents[0], 11);
    EXPECT_EQ(percents[8], 100);
    EXPECT_EQ(percents[9], 100);
    EXPECT_EQ(gauge.size(), QSize(120, 120));
    // The region runs from -1 to 121 both ways, so it reaches past every edge of the 120 x 120
    // window.
    EXPECT_EQ(gauge.rgn.boundingRect(), QRect(-1, -1, 123, 123));
    Tgauge_f empty;
    EXPECT_EQ(empty.Gauge1->PercentDone(), 0);
    // A maximum of 0 must give 0 %, not a division by zero.
    empty.Gauge1->setMaxValue(0);
    empty.Gauge1->AddProgress();
    EXPECT_EQ(empty.Gauge1->PercentDone(), 0);
}

// Records the addresses meant for the desktop's browser and reports success without opening
// anything. The opener outlives the test and the lambda holds this fixture, so TearDown must put
// the earlier one back.
class ServicePageTest : public HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        prev = os::setUrlOpener([this](const QUrl& u) {
            urls << u;
            return true;
        });
    }
    void TearDown() override {
        os::setUrlOpener(prev);
        HomeTest::TearDown();
    }
    QList<QUrl> urls;
    os::UrlOpener prev;
};

// The sign-up window as the user sees it at 1366 x 768: the page at the left filling what the
// guide leaves, the grey guide 680 wide with the delivered picture at its left edge, the
// splitter resizing both, one wheel notch three lines, Esc closing it.
TEST_F(ServicePageTest, SignUpWindowShowsThePageBesideTheGuide) {
    Tauto_request_call_f w;
    w.show();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // The test screen is smaller than a real one.
    w.setWindowState(Qt::WindowNoState);
    w.resize(1366, 768);
    // Lets the pending resize and layout events run; the widths read below depend on them.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QApplication::applicationDisplayName());
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_TRUE(urls.isEmpty());  // shown inside, not in the desktop's browser
    EXPECT_EQ(w.WebBrowser1->page(), makerpages::hiworksSignUp());
    EXPECT_EQ(w.cxSplitter1->widget(0), w.WebBrowser1);
    EXPECT_TRUE(w.cxSplitter1->widget(1)->isAncestorOf(w.ScrollBox1));
    EXPECT_EQ(w.ScrollBox1->width(), 680);
    EXPECT_EQ(w.ScrollBox1->widget(), w.Image1);
    EXPECT_EQ(w.Image1->pos().x(), 0);
    EXPECT_EQ(w.Image1->size(), QSize(660, 2500));
    EXPECT_EQ(w.Image1->pixmap().size(), QSize(660, 2500));
    EXPECT_EQ(QApplication::focusWidget(), w.ScrollBox1);
    for (const char* name : {"lab_header", "lab_footer"}) {
        auto* l = w.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(l, nullptr) << name;
        EXPECT_TRUE(l->isVisible());
        // heightForWidth is the height the wrapped text needs at the label's present width.
        EXPECT_GE(l->height(), l->heightForWidth(l->width())) << name;  // nothing cut off
    }

    const QList<int> before = w.cxSplitter1->sizes();
    // The sum stays the same, so the splitter has nothing to redistribute and the guide goes from
    // 680 to 480.
    w.cxSplitter1->setSizes({before[0] + 200, before[1] - 200});
    EXPECT_EQ(w.WebBrowser1->width(), before[0] + 200);
    EXPECT_EQ(w.ScrollBox1->width(), 480);

    QScrollBar* bar = w.ScrollBox1->verticalScrollBar();
    // One notch is an angle of 120; at three lines of 10 it moves the bar by 30, from 100 to 130,
    // and the opposite notch brings it back.
    bar->setSingleStep(10);
    bar->setValue(100);
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.ScrollBox1->viewport(), &down);
    EXPECT_EQ(bar->value(), 130);
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.ScrollBox1->viewport(), &up);
    EXPECT_EQ(bar->value(), 100);

    // Sent to the scroll box, which holds the focus, so Escape has to work from there too.
    QTest::keyClick(w.ScrollBox1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());

    // Without its guide picture the window still opens, and says which file it could not read.
    const QStringList images = QDir::searchPaths(QStringLiteral("image"));
    // The search path belongs to the whole process. It is restored before the first ASSERT, which
    // could otherwise leave the test early and take the pictures away from later tests.
    QDir::setSearchPaths(QStringLiteral("image"), {home()});
    Tauto_request_call_f missing;
    missing.FormShow();
    QDir::setSearchPaths(QStringLiteral("image"), images);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("image/hiworks_help01.jpg")));
    EXPECT_FALSE(recorder.messages[0].details.isEmpty());
}

// The remote-support window: 1018 x 639 centred on the main window, its caption, the page
// filling it.
TEST_F(ServicePageTest, RemoteSupportWindowIsFilledByThePage) {
    QWidget main;
    main.setGeometry(40, 30, 1366, 740);
    main.show();
    TRemortControl_f w(&main);
    w.show();
    EXPECT_EQ(w.size(), QSize(1018, 639));
    // Halving the sizes in whole pixels can shift the centre by one pixel each way.
    EXPECT_LE((w.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("원격 지원 연결"));
    EXPECT_EQ(w.WebBrowser1->geometry(), w.rect());
    EXPECT_EQ(w.WebBrowser1->page(), makerpages::remoteSupport());
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// Without a browser every page the shell opens says so, with its address, instead of nothing.
TEST_F(ServicePageTest, WithoutABrowserEveryPageSaysSo) {
    // Still records the address but reports failure. TearDown restores the opener saved in SetUp,
    // so this one needs no saving.
    os::setUrlOpener([this](const QUrl& u) {
        urls << u;
        return false;
    });
    Tmain_f main;
    // Sends a single event rather than a full click, because the status bar is tried with the
    // press and the link label with the release.
    auto click = [](QWidget* w, QEvent::Type type) {
        QMouseEvent e(type, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        QUrl page;
    };
    const Case cases[] = {
        {"menu 홈페이지", [&] { main.runItem(QStringLiteral("MHompage")); }, makerpages::home()},
        {"menu 도움말", [&] { main.runItem(QStringLiteral("MHelp")); }, makerpages::help()},
        {"status bar", [&] { click(main.StatusBar1, QEvent::MouseButtonPress); },
         makerpages::remoteSupport()},
        {"exit dialog's question link",
         [&] {
             Tclose_f w(&main);
             click(w.Label1, QEvent::MouseButtonRelease);
         },
         QUrl(makerpages::home().toString() + QStringLiteral("qna/"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are emptied for each case, so the counts below belong to that case alone: one
        // attempt and one message.
        urls.clear();
        recorder.messages.clear();
        c.open();
        EXPECT_EQ(urls, QList<QUrl>{c.page});
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("웹 브라우저를 찾을 수 없습니다.")));
        EXPECT_TRUE(recorder.last().contains(c.page.toString())) << recorder.last().toStdString();
    }
}

}  // namespace
