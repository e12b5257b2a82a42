/*
 * Drives the main window from outside, by menu item, toolbar button or resize, and checks what
 * follows: tabs, dialogs, message boxes, provider calls, opened addresses and saved settings. The
 * fixture puts fakes in the window registry, hooks the recorder and the URL opener, and only then
 * builds the window, so each effect lands in a list the test can read. Tabbed windows are seen
 * through the global pointers they are registered with, modal ones through a shared fake that
 * notes its registered name and the caller tags. The registry, opener and provider hooks are
 * process-wide, so TearDown puts them back for later tests.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QToolButton>

#include "common/data/SettingsRow.h"
#include "common/window/WindowRegistry.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/os/IniFile.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "shell/main/MenuTable.h"
#include "shell/main/main.h"
#include "support/TestData.h"

// Stand-ins for windows of subsystems still to come.
class TDealManagement_f : public QWidget {
    Q_OBJECT
  public:
    explicit TDealManagement_f(QWidget* parent = nullptr) : QWidget(parent) {
        ++made;
        setWindowTitle(QStringLiteral("거래처별 거래장"));
    }
    // Counts constructions over the whole run of the program, not per test, so a test that
    // compares it must set it to 0 first.
    static inline int made = 0;
    // A mark for telling instances apart: a test writes 7 into the open window, and a window that
    // reads 0 afterwards is a new one.
    int state = 0;
};
// Handed to windows::registerMdi. The tests rely on it pointing to the open window and on its
// being null again once that window has been destroyed.
TDealManagement_f* DealManagement_f = nullptr;

// Sets no window title, unlike TDealManagement_f, so the main window's caption is the bare program
// name while this one is the active tab.
class TPeriodManagement_f : public QWidget {
    Q_OBJECT
  public:
    explicit TPeriodManagement_f(QWidget* parent = nullptr) : QWidget(parent) {}
};
TPeriodManagement_f* PeriodManagement_f = nullptr;

// One modal stand-in class registered under each dialog name a test needs.
class TFakeDialog_f : public QDialog {
    Q_OBJECT
  public:
    explicit TFakeDialog_f(QWidget* parent = nullptr) : QDialog(parent) {}
};
// One pointer serves all the fake dialog names. It tells that a fake is being shown, not which
// one; for that the dialog needs the registeredAs property.
TFakeDialog_f* FakeDialog_f = nullptr;

namespace {

using testsupport::DataTest;
using testsupport::HomeTest;

// These nine names must also stand in the list that SetUp saves from. TearDown removes each of
// them from the registry, so a name added only here would lose its real window for the tests that
// follow.
const char* kFakeDialogs[] = {
    "Tcustomer_f", "Tclose_f",    "TSetting_f",          "TSmileedi_f",       "TSmileediE_f",
    "THiworks_f",  "THiworksE_f", "Tsmileedi_setting_f", "Thiworks_setting_f"};

// Which registered dialog was opened, and the caller tags at that moment.
struct Opened {
    // Copies, taken while the dialog is up: the tags are fields of the main window, and the next
    // command may overwrite them.
    QString className;
    QString frm, op_frm3;
};

class MainWindowTest : public DataTest {
    // Registrations found before the fakes took their names, held by value so that they outlive
    // the removal of the registry's own entries.
    QList<std::pair<QString, windows::Registration>> saved;

  protected:
    // The order matters: the base class prepares home and data, User.ini must exist before the
    // window reads its version from it, and the registrations are saved before the fakes replace
    // them. The window comes last, when the hooks are in place.
    void SetUp() override {
        DataTest::SetUp();
        writeFile(QStringLiteral("User.ini"), "[Setting]\r\nVer=2.5\r\n");
        // The real windows under these names come back after the test, so that later tests of
        // the same program open them.
        for (const char* n :
             {"Tcustomer_f", "Tclose_f", "TSetting_f", "TSmileedi_f", "TSmileediE_f", "THiworks_f",
              "THiworksE_f", "Tsmileedi_setting_f", "Thiworks_setting_f", "TDealManagement_f",
              "TPeriodManagement_f", "Tdm_f"})
            if (const windows::Registration* r = windows::find(QString::fromLatin1(n)))
                saved.append({QString::fromLatin1(n), *r});
        for (const char* n : kFakeDialogs)
            windows::registerModal<TFakeDialog_f>(QString::fromLatin1(n), FakeDialog_f);
        // Notes the dialog and returns at once, so no test waits for a user. The registeredAs
        // property is empty unless the test has called tagFakes; without it only the number of
        // opened dialogs means something.
        recorder.onModal = [this](QDialog* d) {
            opened.append({d->property("registeredAs").toString(), programState().frm,
                           programState().op_frm3});
            return 0;
        };
        // The opener collects the address and reports success, so no browser starts. The previous
        // opener is kept for TearDown, because this one captures the fixture and must not outlive
        // it.
        prevOpener = os::setUrlOpener([this](const QUrl& u) {
            urls.append(u);
            return true;
        });
        einvoice::setSmileEdi(&smile);
        einvoice::setHiworksBill(&hiworks);
        w = new Tmain_f;
        w->show();
    }
    void TearDown() override {
        delete w;
        for (const char* n : kFakeDialogs) windows::remove(QString::fromLatin1(n));
        windows::remove(QStringLiteral("TDealManagement_f"));
        windows::remove(QStringLiteral("TPeriodManagement_f"));
        windows::remove(QStringLiteral("Tdm_f"));
        // Has to follow the removals above: the saved entries bear the same names, and removing
        // afterwards would take the real windows away.
        for (const auto& [name, r] : saved) windows::add(name, r);
        einvoice::setSmileEdi(nullptr);
        einvoice::setHiworksBill(nullptr);
        os::setUrlOpener(prevOpener);
        DataTest::TearDown();
    }
    // The class a fake dialog stands for, found from its registration.
    QStringList openedClasses() const {
        QStringList l;
        for (const Opened& o : opened) l << o.className;
        return l;
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on without the
    // command having run. The item name in the message tells which lookup failed.
    void trigger(const char* item) {
        QAction* a = w->menuItem(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }
    // Returns a list of its own, so a loop over it may close windows without disturbing the
    // iteration.
    QList<QMdiSubWindow*> tabs() const { return w->dxTabbedMDIManager1->subWindowList(); }

    Tmain_f* w = nullptr;
    QList<Opened> opened;
    QList<QUrl> urls;
    os::UrlOpener prevOpener;
    einvoice::SmileEdiStandIn smile;
    einvoice::HiworksStandIn hiworks;
};

// The fake dialog records the name it was opened under.
void tagFakes() {
    // Registers the fakes again under the names SetUp already gave them, this time with a factory
    // that tags each dialog. Tests that compare class names call this before their first command;
    // the registration made here has to be the one in force.
    for (const char* n : kFakeDialogs) {
        const QString name = QString::fromLatin1(n);
        windows::add(name, windows::Registration{
                               windows::Kind::Modal,
                               [name](QWidget* owner) -> QWidget* {
                                   // The factory runs long after the loop has ended, so it holds
                                   // the name by value. The two functions after it let the
                                   // registry read and set FakeDialog_f, which keeps the global in
                                   // step with the dialog shown.
                                   auto* d = new TFakeDialog_f(owner);
                                   d->setProperty("registeredAs", name);
                                   return d;
                               },
                               [] { return static_cast<QWidget*>(FakeDialog_f); },
                               [](QWidget* x) { FakeDialog_f = static_cast<TFakeDialog_f*>(x); }});
    }
}

// Each axis moves by half its growth, and an exact half goes to the even neighbour. For 1019 wide
// the growth is 5, half is 2.5, which becomes 2, so 296 turns into 298; rounding halves away from
// zero would give 299. For 1011 the growth is -3, and -1.5 becomes -2, where integer division
// would give -1.
TEST(MainWindowLayout, LabelsMoveByHalfTheGrowthWithHalvesToEven) {
    struct Case {
        QSize now;
        QPoint expected;
    };
    // The same base size that the created window holds in Old_Width and Old_Height. It is not the
    // opening size: at 1024 by 738 the growth is 10 and 64, so the label already stands 5 right
    // and 32 down, as the last case shows.
    const QSize old(1014, 674);
    const QPoint design(296, 434);
    const Case cases[] = {
        {{1214, 774}, {396, 484}},  // 200 wider and 100 higher: 100 right and 50 down
        {{1014, 674}, {296, 434}}, {{1015, 675}, {296, 434}},  // 0.5 goes to 0
        {{1017, 677}, {298, 436}},                             // 1.5 goes to 2
        {{1019, 679}, {298, 436}},                             // 2.5 goes to 2
        {{1011, 671}, {294, 432}},                             // -1.5 goes to -2
        {{1013, 673}, {296, 434}},                             // -0.5 goes to 0
        {{1024, 738}, {301, 466}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tmain_f::labelPosition(design, c.now, old), c.expected)
            << c.now.width() << "x" << c.now.height();
}

// Pins the state before anyone has signed in: the rights all read Y, and the company label is only
// its prefix.
TEST_F(MainWindowTest, CreationSetsTitleSizeWorkingDateAndRights) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvan v2.5"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Quorvan v2.5"));
    EXPECT_EQ(w->size(), QSize(1024, 738));
    EXPECT_EQ(w->Old_Width, 1014);
    EXPECT_EQ(w->Old_Height, 674);
    EXPECT_TRUE(w->nowdate.isValid());
    // The program state is the main window itself seen through a base class, not a copy. Setting
    // w->frm in a test is therefore visible through programState().
    EXPECT_EQ(&programState(), static_cast<TProgramState*>(w));
    for (const QString* r :
         {&w->permission_report, &w->permission_edit, &w->permission_ins, &w->permission_view})
        EXPECT_EQ(*r, QStringLiteral("Y"));
    EXPECT_EQ(w->lab_company->text(), QStringLiteral("사업장 : "));
    EXPECT_EQ(w->format_2.format(1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(w->RedGrid.background, QColor(255, 128, 128));
    EXPECT_EQ(w->currentPrintStyle, &w->dxPrintSM1StylePort);
    EXPECT_EQ(w->dxPrintSM1StyleLand.page.orientation(), QPageLayout::Landscape);
}

TEST_F(MainWindowTest, MissingSettingsAndPicturesStillOpenTheWindow) {
    delete w;
    // Cleared because the ASSERT below may end the test before a new window exists; TearDown would
    // otherwise delete the old one a second time.
    w = nullptr;
    QFile::remove(home() + QStringLiteral("/User.ini"));
    // Secures the premise: with a picture present in the test's home, the empty image1 expected
    // below would prove nothing.
    ASSERT_FALSE(QFile::exists(Tmain_f::backgroundPicturePath()));
    w = new Tmain_f;
    w->show();
    QApplication::processEvents();
    // The version comes from Ver in User.ini, so without the file the title stops after the "v".
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvan v"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->image1->pixmap().isNull());
    // The labels keep their place by the resize rule.
    w->resize(1224, 838);
    QApplication::processEvents();
    // The position is measured after a first resize, not from the design place. From 1224 by 838
    // to 1424 by 938 the growth is 200 and 100, so the label moves 100 and 50. Both are whole even
    // steps, so rounding at the starting size cannot change the difference.
    const QPoint before = w->lab_user->pos();
    w->resize(1424, 938);
    QApplication::processEvents();
    EXPECT_EQ(w->lab_user->pos() - before, QPoint(100, 50));
}

// Compares the widgets with the tables they are described by, so a new table entry is checked
// without a change here. The literal lists of captions pin the order and wording of the tables
// themselves.
TEST_F(MainWindowTest, EveryMenuItemAndToolButtonIsThere) {
    for (const menutable::Entry& e : menutable::entries()) {
        // Entries without a name cannot be looked up by findChild and are passed over.
        if (QLatin1String(e.name).isEmpty()) continue;
        QAction* a = w->findChild<QAction*>(QString::fromLatin1(e.name));
        ASSERT_NE(a, nullptr) << e.name;
        // A separator's caption is not compared, but its presence and visibility are.
        if (e.kind != menutable::Kind::Separator) {
            EXPECT_EQ(a->text(), QString::fromUtf8(e.caption)) << e.name;
        }
        EXPECT_EQ(a->isVisible(), e.visible) << e.name;
    }
    QStringList captions;
    for (QAction* a : w->MainMenu1->actions()) captions << a->text();
    EXPECT_EQ(captions, QStringList({"기초관리", "거래/작성", "보고서", "P/G관리", "도움말"}));
    QStringList buttons;
    for (const menutable::ToolButton& b : menutable::toolButtons()) {
        QToolButton* t = w->findChild<QToolButton*>(QString::fromLatin1(b.name));
        ASSERT_NE(t, nullptr) << b.name;
        buttons << t->text();
    }
    EXPECT_EQ(buttons, QStringList({"거래처", "품목", "거래처별거래장", "기간별거래장",
                                    "금전출납장", "전자세금계산서", "세금계산서", "거래처별잔액",
                                    "장부별잔액", "품목별재고", "종료"}));
}

TEST_F(MainWindowTest, TabbedWindowOncePerClassAndFreshAfterClosing) {
    windows::registerMdi<TDealManagement_f>(DealManagement_f);
    windows::registerMdi<TPeriodManagement_f>(PeriodManagement_f);
    // Other tests in this program construct the same class, so the count starts again here.
    TDealManagement_f::made = 0;
    EXPECT_FALSE(w->IsFormCreated<TDealManagement_f>());

    trigger("MDealManagement");
    ASSERT_NE(DealManagement_f, nullptr);
    DealManagement_f->state = 7;
    trigger("MPeriodManagement");
    EXPECT_EQ(tabs().size(), 2);
    EXPECT_EQ(w->dxTabbedMDIManager1->activeSubWindow()->widget(), PeriodManagement_f);
    // The active tab is TPeriodManagement_f, which has no title, so nothing is appended to the
    // program name.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvan v2.5"));

    // The second request, here from the toolbar, brings the open window to the front.
    w->toolButton(QStringLiteral("btnDealManagement"))->click();
    EXPECT_EQ(tabs().size(), 2);
    EXPECT_EQ(TDealManagement_f::made, 1);
    EXPECT_EQ(w->dxTabbedMDIManager1->activeSubWindow()->widget(), DealManagement_f);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvan v2.5 - 거래처별 거래장"));
    EXPECT_TRUE(w->IsFormCreated("TDealManagement_f"));

    // Closing frees it; the next request makes a new window with fresh state.
    QPointer<TDealManagement_f> first = DealManagement_f;
    w->dxTabbedMDIManager1->activeSubWindow()->close();
    // Closing only schedules the deletion, which waits for an event loop that the test does not
    // run. Sending the DeferredDelete events by hand destroys the window now; without it the
    // checks below could still see the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // QPointer turns null when its object is destroyed, so this shows that the window is really
    // gone and not merely hidden.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(DealManagement_f, nullptr);
    EXPECT_EQ(tabs().size(), 1);
    trigger("MDealManagement");
    ASSERT_NE(DealManagement_f, nullptr);
    EXPECT_EQ(TDealManagement_f::made, 2);
    EXPECT_EQ(DealManagement_f->state, 0);
    EXPECT_EQ(tabs().size(), 2);
}

// A tabbed window's own 닫기 closes the window, not the tab: the tab goes with it, whichever way
// the window was closed, and the next request opens one tab again.
TEST_F(MainWindowTest, ClosingAWindowClosesItsTab) {
    // Both cases run on one main window, so each must leave it without tabs. The second window
    // stays open during the close, which shows that only the closed window's tab disappears.
    windows::registerMdi<TDealManagement_f>(DealManagement_f);
    windows::registerMdi<TPeriodManagement_f>(PeriodManagement_f);
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"the window's own 닫기", [] { DealManagement_f->close(); }},
        {"the tab's close button",
         [this] {
             for (QMdiSubWindow* sub : tabs())
                 if (sub->widget() == DealManagement_f) sub->close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trigger("MPeriodManagement");
        trigger("MDealManagement");
        ASSERT_NE(DealManagement_f, nullptr);
        ASSERT_EQ(tabs().size(), 2);
        c.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(DealManagement_f, nullptr);
        ASSERT_EQ(tabs().size(), 1);
        EXPECT_EQ(tabs()[0]->widget(), PeriodManagement_f);
        trigger("MDealManagement");
        EXPECT_EQ(tabs().size(), 2);
        // A subwindow whose content was destroyed would still count as a tab but have a null
        // widget, so the number of tabs alone is not enough.
        for (QMdiSubWindow* sub : tabs()) EXPECT_NE(sub->widget(), nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvan v2.5 - 거래처별 거래장"));
        // Empties the tab area for the next case, which again expects exactly two tabs after its
        // two commands.
        for (QMdiSubWindow* sub : tabs()) sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_TRUE(tabs().isEmpty());
    }
}

// The toolbar's pressed button is the one of the active tab, however the tab became active,
// and none is pressed over a tab no button opens or when the last tab goes.
TEST_F(MainWindowTest, TheToolbarsPressedButtonFollowsTheActiveTab) {
    windows::registerMdi<TDealManagement_f>(DealManagement_f);
    windows::registerMdi<TPeriodManagement_f>(PeriodManagement_f);
    // Returns the names of all pressed buttons, so comparing it with a list of one also fails when
    // a second button stays pressed.
    auto pressed = [this] {
        QStringList names;
        for (const menutable::ToolButton& b : menutable::toolButtons())
            if (w->toolButton(QString::fromLatin1(b.name))->isChecked())
                names << QString::fromLatin1(b.name);
        return names;
    };
    for (const menutable::ToolButton& b : menutable::toolButtons())
        EXPECT_TRUE(w->toolButton(QString::fromLatin1(b.name))->isCheckable()) << b.name;
    EXPECT_TRUE(pressed().isEmpty());

    trigger("MDealManagement");
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("btnDealManagement")});
    w->toolButton(QStringLiteral("btnPeriodManagement"))->click();
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("btnPeriodManagement")});
    // A click on the pressed button keeps it pressed: its window stays in front.
    w->toolButton(QStringLiteral("btnPeriodManagement"))->click();
    // A click flips a lone checkable button, so the second click would release it if its state
    // were not tied to the active tab.
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("btnPeriodManagement")});
    // Choosing the tab itself moves the pressed button too.
    for (QMdiSubWindow* sub : tabs())
        if (sub->widget() == DealManagement_f) w->dxTabbedMDIManager1->setActiveSubWindow(sub);
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("btnDealManagement")});
    // A button whose window is a dialog is not left pressed after it.
    w->toolButton(QStringLiteral("btnCustomer"))->click();
    EXPECT_EQ(opened.size(), 1);
    // Comparing the whole list checks two things at once: btnCustomer did not stay pressed from
    // its own click, and the active tab's button is still pressed.
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("btnDealManagement")});

    for (QMdiSubWindow* sub : tabs()) sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pressed().isEmpty());
}

TEST_F(MainWindowTest, ToolbarButtonsAndTheirMenuItemsShowTheSameThemeIcon) {
    for (const menutable::ToolButton& b : menutable::toolButtons()) {
        SCOPED_TRACE(b.name);
        QToolButton* button = w->toolButton(QString::fromLatin1(b.name));
        // Comes before the comparison of cache keys below because two empty icons would also have
        // equal keys.
        EXPECT_FALSE(button->icon().pixmap(16, 16).isNull());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        QAction* item = w->menuItem(QString::fromLatin1(b.item));
        ASSERT_NE(item, nullptr);
        // Equal cache keys mean that both icons share the same data, which is stricter than two
        // icons that look alike.
        EXPECT_EQ(item->icon().cacheKey(), button->icon().cacheKey());
    }
}

// The name is trimmed, and the id takes its place when nothing is left. A name of three spaces
// with the id boss gives boss, just as an empty name does.
TEST_F(MainWindowTest, TheUserLabelNamesTheSignedInUser) {
    struct Case {
        const char* name;
        const char* id;
        const char* label;
    };
    const Case cases[] = {
        {"김철수", "kim", "사용자 : 김철수"},
        {"", "boss", "사용자 : boss"},
        {"   ", "boss", "사용자 : boss"},
        {" 이영희 ", "lee", "사용자 : 이영희"},
    };
    for (const Case& c : cases) {
        w->showUser(QString::fromUtf8(c.name), QString::fromUtf8(c.id));
        EXPECT_EQ(w->lab_user->text(), QString::fromUtf8(c.label)) << c.id;
    }
}

// The window system appends a display name set apart from the application's name to every
// caption that does not end with it: "Quorvan v2.5 - 거래처별 거래장 — Quorvan v2.5". The title
// is the application's name, so captions show as they are set, and dialogs still take it.
TEST_F(MainWindowTest, TheCaptionNamesTheProgramOnce) {
    // Kept so that the name can be put back at the end: it belongs to the whole process, and later
    // tests compare it. The checks in between are EXPECTs, so a failure does not skip the
    // restoring.
    const QString name = QCoreApplication::applicationName();
    EXPECT_EQ(name, QStringLiteral("Quorvan v2.5"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Quorvan v2.5"));
    // A display name of its own would not follow the application's name.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    // Qt returns the application name as display name as long as none has been set. A display name
    // set separately would still show the old text here.
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(name);
}

// Whether the main window was maximized is remembered in User.ini and the next start shows it so.
TEST_F(MainWindowTest, TheMaximizedStateIsRememberedForTheNextStart) {
    struct Case {
        const char* ini;
        bool maximized;
    };
    const Case cases[] = {
        {"[Setting]\r\nVer=2.5\r\n", false},
        {"[Setting]\r\nVer=2.5\r\nMaximized=Y\r\n", true},
        {"[Setting]\r\nVer=2.5\r\nMaximized=N\r\n", false},
    };
    // Opens the file anew on each call, so it sees what has reached the disk and not a value held
    // by the window.
    auto remembered = [this] {
        return os::IniFile(home() + QStringLiteral("/User.ini"))
            .value(QStringLiteral("Setting"), QStringLiteral("Maximized"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // The state is read at the start, so each case needs a new window. The old one is deleted
        // before the file is written, so that nothing it may still save lands in the new case's
        // file.
        delete w;
        writeFile(QStringLiteral("User.ini"), c.ini);
        w = new Tmain_f;
        w->showAsLastLeft();
        QApplication::processEvents();
        EXPECT_EQ(w->isMaximized(), c.maximized);
        w->showMaximized();
        QApplication::processEvents();
        EXPECT_EQ(remembered(), QStringLiteral("Y"));
        // Minimizing must not count as leaving the maximized state. The remembered value stays Y
        // here and becomes N only with showNormal.
        w->showMinimized();
        QApplication::processEvents();
        EXPECT_EQ(remembered(), QStringLiteral("Y"));  // minimized from maximized
        w->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(remembered(), QStringLiteral("N"));
        // Saving the window state rewrites a file that also holds the version, so the other key
        // must survive it.
        EXPECT_EQ(os::IniFile(home() + QStringLiteral("/User.ini"))
                      .value(QStringLiteral("Setting"), QStringLiteral("Ver")),
                  QStringLiteral("2.5"));
    }
}

TEST_F(MainWindowTest, ModalWindowsAreMadeShownAndFreed) {
    tagFakes();
    QPointer<QDialog> seen;
    recorder.onModal = [&](QDialog* d) {
        seen = d;
        EXPECT_EQ(FakeDialog_f, d);  // the global variable holds it while it is shown
        opened.append(
            {d->property("registeredAs").toString(), programState().frm, programState().op_frm3});
        return 0;
    };
    trigger("MMyInfo");
    EXPECT_EQ(openedClasses(), QStringList{"TSetting_f"});
    // The tag tells the settings dialog what it was opened for: MMyInfo leaves "my" and MSetting
    // leaves "ki".
    EXPECT_EQ(opened.last().op_frm3, QStringLiteral("my"));
    // No posted events are sent before this check, so the dialog must already be destroyed when
    // the command returns, not just scheduled for deletion.
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(FakeDialog_f, nullptr);
    trigger("MSetting");
    EXPECT_EQ(opened.last().op_frm3, QStringLiteral("ki"));
    EXPECT_TRUE(tabs().isEmpty());

    // Freed also when the dialog's work ends in an exception.
    recorder.onModal = [&](QDialog* d) -> int {
        seen = d;
        throw std::runtime_error("failed");
    };
    // The exception travels out through the command to this line, so dialog and global pointer
    // have to be released during unwinding. Clean-up placed after the modal call would be skipped.
    EXPECT_THROW(trigger("MCustomer"), std::runtime_error);
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(FakeDialog_f, nullptr);
}

TEST_F(MainWindowTest, WindowsNotBuiltYetSaySoAndTheBuiltOnesOpen) {
    // Removing the registration makes the window unknown to the program, and the command must
    // answer with a message that bears the window's title. MReportProduct19 needs no removal; its
    // check holds only while no window is registered for it.
    windows::remove(QStringLiteral("Tcustomer_f"));
    trigger("MCustomer");
    EXPECT_EQ(recorder.last(), QStringLiteral("[거래처 관리] 창은 아직 사용할 수 없습니다."));
    trigger("MReportProduct19");
    EXPECT_EQ(recorder.last(),
              QStringLiteral("[품목 일자별 거래 구분 집계] 창은 아직 사용할 수 없습니다."));
    EXPECT_TRUE(tabs().isEmpty());

    const int before = recorder.messages.size();
    QStringList shown;
    recorder.onModal = [&](QDialog* d) {
        // These dialogs are not among the fakes, so the class name is that of the real window. The
        // unchanged message count below shows that none of the three fell back to the notice.
        shown << QString::fromLatin1(d->metaObject()->className());
        return 0;
    };
    trigger("MInfo");
    trigger("MRemotLink");
    trigger("MHiworks3");
    EXPECT_EQ(shown, QStringList({"Tinfo_f", "TRemortControl_f", "Tauto_request_call_f"}));
    EXPECT_EQ(recorder.messages.size(), before);
}

TEST_F(MainWindowTest, RightsUserKeepsTheToolbarExit) {
    tagFakes();
    w->applyMenuStates(menutable::rightsStates({"U", "Y", "Y", "Y", "Y", "N"}));
    EXPECT_FALSE(w->menuItem(QStringLiteral("MTopSetting"))->isEnabled());
    EXPECT_FALSE(w->menuItem(QStringLiteral("MTopReport"))->isEnabled());
    EXPECT_FALSE(w->toolButton(QStringLiteral("btnCustomer"))->isEnabled());
    EXPECT_FALSE(w->toolButton(QStringLiteral("btnPresentInventory"))->isEnabled());
    QToolButton* exit = w->toolButton(QStringLiteral("btnExit"));
    // An ASSERT, because click does nothing on a disabled button and the next check would then
    // fail for a less obvious reason.
    ASSERT_TRUE(exit->isEnabled());
    exit->click();
    EXPECT_EQ(openedClasses(), QStringList{"Tclose_f"});
    // A later call starts again from the design states.
    w->applyMenuStates({});
    EXPECT_TRUE(w->menuItem(QStringLiteral("MTopSetting"))->isEnabled());
    // Starting again from the design states restores hidden items too: applying an empty set of
    // states must not reveal Mdm.
    EXPECT_FALSE(w->menuItem(QStringLiteral("Mdm"))->isVisible());
}

TEST_F(MainWindowTest, WithoutProviderOnlyTheSettingsItemLeadsOn) {
    tagFakes();
    // The test sets no provider itself and depends on the test data having none in ki_connected.
    w->applyMenuStates(
        menutable::providerStates(settingsrow::text(dm, QStringLiteral("ki_connected"))));
    EXPECT_FALSE(w->menuItem(QStringLiteral("MHiworks01"))->isEnabled());
    EXPECT_FALSE(w->menuItem(QStringLiteral("MSmileEDI01"))->isEnabled());
    EXPECT_TRUE(w->menuItem(QStringLiteral("MEdiNothing"))->isVisible());
    trigger("MEdiNothing");
    // Must stop the test when nothing was opened, since the lines below index the list.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].className, QStringLiteral("TSetting_f"));
    EXPECT_EQ(opened[0].op_frm3, QStringLiteral("edi"));
}

// The commands N12 and SmileEDI1 pick their window by ki_connected, and one empty connection field
// is enough to divert them. With smile_id set and smile_pw null, N12 shows the message and then
// opens Tsmileedi_setting_f; if the box is closed instead of confirmed, nothing opens.
TEST_F(MainWindowTest, ElectronicIssueFollowsProviderAndItsSettings) {
    tagFakes();
    struct Case {
        const char* what;
        settingsrow::Assignments settings;
        const char* item;
        ui::Answer answer;  // to an information box, where one comes
        QString message;    // empty: none
        QString opens;      // empty: nothing
        QString frm, op_frm3;
    };
    const QString smileMissing = QStringLiteral(
        "SmileEDI를 이용한 전자세금계산서 발급을 선택하였으나, SmileEDI연동 정보가 설정 되어 있지 "
        "않습니다.\n\n"
        "SmileEDI연동 정보 입력창으로 이동합니다.");
    const QString hiworksMissing = QStringLiteral(
        "Hiworks를 이용한 전자세금계산서 발급을 선택하였으나, Hiworks연동 정보가 설정 되어 있지 "
        "않습니다.\n\n"
        "Hiworks연동 정보 입력창으로 이동합니다.");
    const QString noProvider = QStringLiteral(
        "전자세금계산서 연계 사업자가 선택되어 있지 않습니다.\n\n전자세금계산서 연계 사업자 선택 "
        "창으로 이동합니다.");
    const settingsrow::Assignments smileDone = {
        {"ki_connected", "SmileEDI"}, {"smile_id", "id1"}, {"smile_pw", "pw1"}};
    const settingsrow::Assignments hiworksDone = {{"ki_connected", "Hiworks"},
                                                  {"hiworks_domain", "d.co.kr"},
                                                  {"hiworks_id", "u"},
                                                  {"hiworks_no", "k"}};
    const Case cases[] = {
        {"SmileEDI, tax invoice", smileDone, "N12", ui::Answer::Yes, {}, "TSmileedi_f", "main", {}},
        {"SmileEDI, exempt invoice",
         smileDone,
         "SmileEDI1",
         ui::Answer::Yes,
         {},
         "TSmileediE_f",
         "main",
         {}},
        {"SmileEDI without password",
         {{"ki_connected", "SmileEDI"}, {"smile_id", "id1"}, {"smile_pw", QVariant()}},
         "N12",
         ui::Answer::Yes,
         smileMissing,
         "Tsmileedi_setting_f",
         {},
         {}},
        {"SmileEDI without password, box closed",
         {{"ki_connected", "SmileEDI"}, {"smile_id", QVariant()}, {"smile_pw", QVariant()}},
         "N12",
         ui::Answer::Closed,
         smileMissing,
         {},
         {},
         {}},
        {"Hiworks, exempt invoice",
         hiworksDone,
         "SmileEDI1",
         ui::Answer::Yes,
         {},
         "THiworksE_f",
         "main",
         {}},
        {"Hiworks, tax invoice", hiworksDone, "N12", ui::Answer::Yes, {}, "THiworks_f", "main", {}},
        {"Hiworks without link key",
         {{"ki_connected", "Hiworks"},
          {"hiworks_domain", "d"},
          {"hiworks_id", "u"},
          {"hiworks_no", QVariant()}},
         "N12",
         ui::Answer::Yes,
         hiworksMissing,
         "Thiworks_setting_f",
         {},
         {}},
        {"no provider",
         {{"ki_connected", QVariant()}},
         "N12",
         ui::Answer::Yes,
         noProvider,
         "TSetting_f",
         {},
         "edi"},
        {"no provider, box closed",
         {{"ki_connected", QVariant()}},
         "SmileEDI1",
         ui::Answer::Closed,
         noProvider,
         {},
         {},
         {}},
    };
    // The cases share one settings row, so each sets the columns its outcome depends on. A new
    // case that leaves one out would inherit it from the case before.
    for (const Case& c : cases) {
        settingsrow::update(dm, c.settings);
        // Overwrites the tags of the previous case, so that a leftover "main" or "edi" cannot
        // satisfy the checks below.
        w->frm = w->op_frm3 = QStringLiteral("-");
        opened.clear();
        recorder.messages.clear();
        recorder.answers = {c.answer};
        trigger(c.item);
        // Also covers the cases without a box: the messages were cleared, and last() is then
        // expected to be empty.
        EXPECT_EQ(recorder.last(), c.message) << c.what;
        if (c.opens.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(opened.size(), 1) << c.what;
        EXPECT_EQ(opened[0].className, c.opens) << c.what;
        // An empty tag in the table means that it is not checked, not that it has to be empty.
        if (!c.frm.isEmpty()) {
            EXPECT_EQ(opened[0].frm, c.frm) << c.what;
        }
        if (!c.op_frm3.isEmpty()) {
            EXPECT_EQ(opened[0].op_frm3, c.op_frm3) << c.what;
        }
    }
    // The toolbar button is the tax-invoice command.
    settingsrow::update(dm, smileDone);
    opened.clear();
    w->toolButton(QStringLiteral("btnTaxEdi"))->click();
    EXPECT_EQ(openedClasses(), QStringList{"TSmileedi_f"});
}

TEST_F(MainWindowTest, ServiceCommandsCallTheLibrariesWithTheSessionValues) {
    w->e_channel = "CH";
    w->e_compnum = "1234567890";
    w->e_userid = "user";
    w->e_passwd = "pass";
    trigger("N42");
    trigger("memu_S_SEARCH");
    trigger("N37");
    ASSERT_EQ(smile.calls.size(), 3);
    // The join command sends empty user and password although the session has both; the search
    // command below sends them.
    EXPECT_EQ(smile.calls[0].args, QList<QByteArray>({"CH", "1234567890", "", "", "MEMB_JOIN"}));
    EXPECT_EQ(smile.calls[1].args,
              QList<QByteArray>({"CH", "1234567890", "user", "pass", "DTI_S_SEARCH"}));
    EXPECT_EQ(smile.calls[2].args.last(), QByteArray("PAYINFO"));
    EXPECT_TRUE(recorder.messages.isEmpty());

    // The module update reports the library's own message when it fails, and nothing otherwise.
    smile.clear();
    // The library answers in the ANSI code page, so the reply is encoded that way and the box must
    // show it decoded. No reply is set for SmAutoUpdate, which the command takes as a failure and
    // therefore asks for the message.
    smile.replies[QStringLiteral("SmGetMessage")] =
        text::toAnsi(QStringLiteral("업데이트 서버에 연결할 수 없습니다."));
    trigger("N22");
    EXPECT_EQ(smile.functions(), QStringList({"SmAutoUpdate", "SmGetMessage"}));
    EXPECT_EQ(smile.calls[0].args, QList<QByteArray>({"CH", "1234567890"}));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(recorder.last(), QStringLiteral("업데이트 서버에 연결할 수 없습니다."));
    smile.clear();
    smile.replies[QStringLiteral("SmAutoUpdate")] = true;
    trigger("N22");
    EXPECT_EQ(smile.functions(), QStringList{"SmAutoUpdate"});
    // Still the one box from the failed update: success adds none.
    EXPECT_EQ(recorder.messages.size(), 1);

    // The Hiworks management page: only with complete settings, trimmed, key, user and domain.
    trigger("MHiworks2");
    // The connection fields are not filled in yet, so the command stops with a box, the second in
    // the list, and the library is not called.
    EXPECT_TRUE(hiworks.calls.isEmpty());
    EXPECT_EQ(recorder.messages.size(), 2);
    settingsrow::update(
        dm, {{"hiworks_domain", " 한빛.co.kr "}, {"hiworks_id", "kim "}, {"hiworks_no", " K-1"}});
    trigger("MHiworks2");
    ASSERT_EQ(hiworks.calls.size(), 1);
    EXPECT_EQ(hiworks.calls[0].function, QStringLiteral("HiworksBillAPI_WebSearch"));
    // The domain is compared as ANSI bytes, since the library takes byte strings; the Korean
    // letters would differ in UTF-8.
    EXPECT_EQ(hiworks.calls[0].args,
              QList<QByteArray>({"K-1", "kim", text::toAnsi(QStringLiteral("한빛.co.kr"))}));
}

TEST_F(MainWindowTest, WebPagesOpenInTheBrowser) {
    for (const char* item : {"MHiworks6", "N24", "MRemotReqst", "MHelp", "MHompage"}) trigger(item);
    ASSERT_EQ(urls.size(), 5);
    // A set drops duplicates, so five remaining entries prove that no two commands lead to the
    // same page.
    EXPECT_EQ(QSet<QUrl>(urls.begin(), urls.end()).size(), 5);
    for (const QUrl& u : urls)
        EXPECT_TRUE(u.isValid() && u.scheme().startsWith(QLatin1String("http")));

    urls.clear();
    // The press is sent straight to the status bar, so the test depends neither on the real mouse
    // nor on the window's place on the screen.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->StatusBar1, &press);
    ASSERT_EQ(urls.size(), 1);
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text().isEmpty());
}

TEST_F(MainWindowTest, DirectMailReplacesTheActiveWindow) {
    windows::registerMdi<TDealManagement_f>(DealManagement_f);
    windows::registerMdi<TPeriodManagement_f>(QStringLiteral("Tdm_f"), PeriodManagement_f);
    trigger("MDealManagement");
    ASSERT_EQ(tabs().size(), 1);
    // Without an active window there would be nothing to replace, and the single tab expected
    // below would prove less.
    ASSERT_NE(w->dxTabbedMDIManager1->activeSubWindow(), nullptr);
    // Calls the handler directly; the Mdm item is hidden in the design states.
    w->MdmClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(tabs().size(), 1);
    EXPECT_EQ(tabs()[0]->widget(), PeriodManagement_f);
    EXPECT_EQ(DealManagement_f, nullptr);
}

}  // namespace

#include "MainWindowTest.moc"
