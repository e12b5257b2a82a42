// The service settings forms on a real data file: the service chosen or none (NULL), the values
// cut to 50 code-page bytes at a character boundary, the row read again after a save, the
// question to end the program, and the Hiworks notice that needs complete settings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>

#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/program/MakerPages.h"
#include "common/program/ProgramEnd.h"
#include "common/window/WindowRegistry.h"
#include "einvoice/ServiceSettings.h"
#include "einvoice/WindowList.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/text/CodePage.h"
#include "platform/web/WebBrowser.h"
#include "support/TestData.h"

namespace {

class ServiceSettingsTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // The request to end the program is shared between tests. Without this reset, the Yes
        // answered in one test would still be seen where another expects no request.
        programend::reset();
        einvoice::registerWindows();
        einvoice::setHiworksBill(&hiworks);
        einvoice::setSmileEdi(&smile);
    }
    void TearDown() override {
        programend::reset();
        // The installed pointers refer to members of this fixture, so they are taken back before
        // the fixture is destroyed.
        einvoice::setHiworksBill(nullptr);
        einvoice::setSmileEdi(nullptr);
        for (const char* n : {"TSmileedi_f", "TSmileediE_f", "THiworks_f", "THiworksE_f",
                              "Tsmileedi_setting_f", "Thiworks_setting_f", "Thiwork_ok_f"})
            windows::remove(QString::fromLatin1(n));
        DataTest::TearDown();
    }
    // Reads the column straight from the table, not through the settings the program already
    // holds. NULL comes back as the text <NULL>, which keeps it apart from an empty string. The
    // column name is pasted into the SQL, so pass a plain column name only.
    QString stored(const char* column) {
        return scalar(QStringLiteral("select coalesce(%1, '<NULL>') from myinfo")
                          .arg(QString::fromLatin1(column)));
    }
    einvoice::HiworksStandIn hiworks;
    einvoice::SmileEdiStandIn smile;
};

TEST_F(ServiceSettingsTest, SavingChoosesTheServiceOrNoneAndCutsEachValue) {
    // The odd length is deliberate: one byte for the letter and two for each of 25 syllables. A
    // cut at 50 bytes would split the last syllable, so 24 syllables must remain, 49 bytes in all.
    const QString longId = QStringLiteral("a") + QString(25, QChar(u'가'));  // 51 bytes
    // An unticked box stores NULL whichever service was chosen before. In the second row the
    // SmileEDI box is already clear when the form opens, yet saving it still removes the Hiworks
    // choice.
    const struct {
        const char* name;
        bool smileForm, ticked;
        QString before;  // ki_connected before
        QString connected;
    } cases[] = {
        {"SmileEDI ticked", true, true, "Hiworks", "SmileEDI"},
        {"SmileEDI cleared while Hiworks is chosen", true, false, "Hiworks", "<NULL>"},
        {"Hiworks ticked", false, true, "SmileEDI", "Hiworks"},
        {"Hiworks cleared", false, false, "Hiworks", "<NULL>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the form is built, because the box is checked against this value right
        // after construction.
        settingsrow::update(dm, {{"ki_connected", c.before}});
        recorder.messages.clear();
        // Answers the question to end the program, so the save is tested without an end request.
        recorder.answers = {ui::Answer::No};
        if (c.smileForm) {
            Tsmileedi_setting_f f;
            EXPECT_EQ(f.cbx_smileedi->isChecked(), c.before == u"SmileEDI");
            f.cbx_smileedi->setChecked(c.ticked);
            f.smile_id->setText(longId);
            f.smile_pw->setText(QStringLiteral("비번"));
            f.btn_ext->click();
            EXPECT_EQ(stored("smile_id"), QStringLiteral("a") + QString(24, QChar(u'가')));
            EXPECT_EQ(stored("smile_pw"), QStringLiteral("비번"));
        } else {
            Thiworks_setting_f f;
            EXPECT_EQ(f.cbx_hiworks->isChecked(), c.before == u"Hiworks");
            f.cbx_hiworks->setChecked(c.ticked);
            f.hiworks_domain->setText(QStringLiteral("x.co.kr"));
            f.hiworks_id->setText(longId);
            // Sixty one-byte letters are cut to exactly 50, while the mixed text in the ID above
            // stops at 49 bytes.
            f.hiworks_no->setText(QString(60, QChar(u'k')));
            f.btn_ext2->click();
            EXPECT_EQ(stored("hiworks_domain"), "x.co.kr");
            EXPECT_EQ(stored("hiworks_id"), QStringLiteral("a") + QString(24, QChar(u'가')));
            EXPECT_EQ(stored("hiworks_no"), QString(50, QChar(u'k')));
        }
        EXPECT_EQ(stored("ki_connected"), c.connected);
        // Read again at once: the rest of the program sees the choice without a restart.
        EXPECT_EQ(settingOrEmpty("ki_connected"), c.connected == u"<NULL>" ? "" : c.connected);
        // The question has to be the last message, and the No given above must leave the program
        // running.
        EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Confirmation);
        EXPECT_FALSE(programend::endRequested());
    }
}

// The Hiworks form as the user sees it: the service's page at the left, the grey guide 680 wide
// behind the splitter with its explanation line over the delivered picture, three lines a notch.
TEST_F(ServiceSettingsTest, TheHiworksFormShowsTheServicePageBesideItsGuide) {
    Thiworks_setting_f f;
    f.show();
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    f.setWindowState(Qt::WindowNoState);  // the test screen is smaller than a real one
    f.resize(1366, 768);
    // Lets the resize and the layout take effect; the sizes and positions below would otherwise be
    // read too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.WebBrowser1->page(), makerpages::hiworksHome());
    EXPECT_EQ(f.cxSplitter1->widget(0), f.WebBrowser1);
    EXPECT_EQ(f.cxSplitter1->widget(1), f.ScrollBox1);
    EXPECT_EQ(f.ScrollBox1->width(), 680);
    EXPECT_EQ(QApplication::focusWidget(), f.ScrollBox1);
    EXPECT_TRUE(f.lab_explain->text().startsWith(QStringLiteral("[화면설명] 상단 => Hiworks와의")));
    // The label must be at least as tall as its wrapped text needs at its present width, or the
    // last lines would be hidden.
    EXPECT_GE(f.lab_explain->height(), f.lab_explain->heightForWidth(f.lab_explain->width()));
    EXPECT_EQ(f.Image1->x(), 0);
    EXPECT_GT(f.Image1->y(), f.lab_explain->geometry().bottom());
    EXPECT_EQ(f.Image1->size(), QSize(660, 2950));
    // Label and pixmap having the same size means the picture is shown one to one, neither scaled
    // nor cropped.
    EXPECT_EQ(f.Image1->pixmap().size(), QSize(660, 2950));
    EXPECT_TRUE(recorder.messages.isEmpty());

    QScrollBar* bar = f.ScrollBox1->verticalScrollBar();
    // A fixed step makes the result predictable: one notch of -120 moves three lines of 10, so the
    // bar goes from 100 to 130.
    bar->setSingleStep(10);
    bar->setValue(100);
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the viewport, because that is the widget of a scroll area that receives wheel
    // events.
    QApplication::sendEvent(f.ScrollBox1->viewport(), &down);
    EXPECT_EQ(bar->value(), 130);

    const QList<int> before = f.cxSplitter1->sizes();
    // Moves 100 pixels from the page to the guide, 680 to 780. The guide's opening width is
    // therefore not a fixed one, and the splitter can still change it.
    f.cxSplitter1->setSizes({before[0] - 100, before[1] + 100});
    EXPECT_EQ(f.ScrollBox1->width(), 780);
}

// The SmileEDI settings form and the Hiworks notice carry the picture the build made for each,
// whole and under their buttons.
TEST_F(ServiceSettingsTest, TheSmileEdiFormAndTheHiworksNoticeShowTheirPicturesUnderTheButtons) {
    // Both forms live until the end of the test because the table below keeps pointers to their
    // widgets.
    Tsmileedi_setting_f settings;
    Thiwork_ok_f notice;
    struct Form {
        QDialog* form;
        QLabel* picture;
        QList<QWidget*> above;
    };
    const Form forms[] = {
        {&settings,
         settings.Image1,
         {settings.btn_smileedi_how, settings.btn_smileedi_join, settings.btn_ext}},
        {&notice, notice.Image1, {notice.btn_urlOpen, notice.btn_ext}}};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.form->objectName().toStdString());
        f.form->show();
        QCoreApplication::processEvents();
        ASSERT_NE(f.picture, nullptr);
        const QPixmap picture = f.picture->pixmap();
        ASSERT_FALSE(picture.isNull()) << "no picture";
        EXPECT_GE(picture.width(), 300);
        EXPECT_GE(picture.height(), 150);
        // Picture and buttons are both converted to form coordinates, so they can be compared
        // whatever their parent widgets are.
        const QRect at(f.picture->mapTo(f.form, QPoint(0, 0)), f.picture->size());
        EXPECT_GE(at.width(), picture.width()) << "the picture is cut";
        EXPECT_GE(at.height(), picture.height()) << "the picture is cut";
        EXPECT_TRUE(f.form->rect().contains(at)) << "the picture runs out of the form";
        // The mapped point lies just under the button. For a button at y 10 with height 30 it is
        // 40, so the picture must start at 41 or lower, leaving a gap of at least one pixel.
        for (QWidget* b : f.above)
            EXPECT_GT(at.top(), b->mapTo(f.form, QPoint(0, b->height())).y())
                << b->objectName().toStdString();
        f.form->hide();
    }
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(ServiceSettingsTest, YesEndsTheProgramAndRefusedTextIsNotSaved) {
    Tsmileedi_setting_f f;
    f.show();
    f.cbx_smileedi->setChecked(true);
    f.smile_id->setText(QStringLiteral("id€"));
    f.btn_ext->click();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("SmileEDI ID")));
    // The refusal of the ID holds back the whole save: the ticked service is not stored either.
    EXPECT_EQ(stored("ki_connected"), "<NULL>");
    // Esc with the unsaved change asks; No keeps the form.
    recorder.answers = {ui::Answer::No};
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    f.smile_id->setText(QStringLiteral("id"));
    recorder.answers = {ui::Answer::Yes};
    // With acceptable text and a Yes, one click stores the choice, requests the end of the program
    // and closes the form.
    f.btn_ext->click();
    EXPECT_EQ(stored("ki_connected"), "SmileEDI");
    EXPECT_TRUE(programend::endRequested());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(ServiceSettingsTest, TheHiworksNoticeOpensTheManagementPageOnlyWithCompleteSettings) {
    // The key is left out to make the settings incomplete, and the spaces around the domain are
    // there for the trimming checked at the end.
    settingsrow::update(dm, {{"hiworks_domain", " example.com "}, {"hiworks_id", "me"}});
    QStringList modals;
    // Records which dialog opens and closes it at once, as nobody is there to answer it.
    recorder.onModal = [&](QDialog* d) {
        modals << d->metaObject()->className();
        d->reject();
        return 0;
    };
    {
        Thiwork_ok_f notice;
        notice.show();
        notice.btn_urlOpen->click();
        // With the key missing the service is not called. The settings form opens instead, and the
        // notice stays open behind it.
        EXPECT_TRUE(hiworks.calls.isEmpty());
        EXPECT_TRUE(notice.isVisible());
        EXPECT_EQ(modals, QStringList{"Thiworks_setting_f"});
    }
    // Adds only the missing key; the domain and ID written earlier stay in the row.
    settingsrow::update(dm, {{"hiworks_no", "KEY"}});
    Thiwork_ok_f notice;
    notice.show();
    notice.btn_urlOpen->click();
    // Stops the test if the call was not made, since the next line reads the first entry of the
    // list.
    ASSERT_EQ(hiworks.functions(), QStringList{"HiworksBillAPI_WebSearch"});
    // The arguments go in the order key, ID, domain, and the domain arrives without its
    // surrounding spaces.
    EXPECT_EQ(hiworks.calls[0].args, (QList<QByteArray>{"KEY", "me", "example.com"}));
    EXPECT_FALSE(notice.isVisible());
}

// Choosing a service whose module is not on this computer (the program's own stand-in) is told
// at once, naming the module; the choice is still the user's. With the module nothing is said.
TEST_F(ServiceSettingsTest, ChoosingAServiceWithoutItsModuleSaysSoOnce) {
    // Starts with no service chosen, so the first click on a box ticks it. Neither form is saved
    // below, so this holds for both rounds.
    settingsrow::update(dm, {{"ki_connected", QString()}});
    // The marker %1 stands twice in the text, and a single arg() call fills both places.
    const QString missing = QStringLiteral(
        "이 컴퓨터에는 %1 연동 모듈이 설치되어 있지 않습니다.\n모듈을 설치하기 전에는 %1 연동으로 "
        "전자세금계산서와 전자계산서를 발급할 수 없습니다.");
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "missing");
        einvoice::setSmileEdi(installed ? &smile : nullptr);
        einvoice::setHiworksBill(installed ? &hiworks : nullptr);
        {
            recorder.messages.clear();
            Tsmileedi_setting_f f;
            f.cbx_smileedi->click();
            // The message does not undo the tick, even when the module is missing.
            EXPECT_TRUE(f.cbx_smileedi->isChecked());
            EXPECT_EQ(recorder.messages.size(), installed ? 0 : 1);
            if (!installed) EXPECT_EQ(recorder.last(), missing.arg("SmileEDI"));
            f.cbx_smileedi->click();  // cleared: nothing to say
            EXPECT_EQ(recorder.messages.size(), installed ? 0 : 1);
        }
        {
            // Cleared again so that the count belongs to the Hiworks form alone.
            recorder.messages.clear();
            Thiworks_setting_f f;
            f.cbx_hiworks->click();
            EXPECT_EQ(recorder.messages.size(), installed ? 0 : 1);
            if (!installed) EXPECT_EQ(recorder.last(), missing.arg("Hiworks"));
        }
    }
}

// 인증서 만료일 shows the module's date; without the module, the sentence that says it is not
// installed stands where the date would be.
TEST_F(ServiceSettingsTest, TheCertificateExpiryShowsTheDateOrThatTheModuleIsMissing) {
    const struct {
        bool installed;
        const char* reply;  // nullptr: the module gives none
        const char* shown;
    } cases[] = {
        {false, nullptr, "인증서 만료일 : SmileEDI 연동 모듈이 설치되어 있지 않습니다."},
        {true, "2027-12-31", "인증서 만료일 : 2027-12-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Removes the reply of the previous case, so each case sees only what it sets itself.
        smile.replies.clear();
        if (c.reply) smile.replies[QStringLiteral("SmGetCertExpirationDate")] = QByteArray(c.reply);
        einvoice::setSmileEdi(c.installed ? &smile : nullptr);
        recorder.messages.clear();
        Tsmileedi_setting_f f;
        f.lab_EndCert->click();
        // Exactly one message is required in both cases: a missing module changes the text after
        // the same heading and adds no second message.
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.last(), QString::fromUtf8(c.shown));
    }
}

}  // namespace
