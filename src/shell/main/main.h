#pragma once
// The main window: the frame every window of the program lives in. It holds the menu bar and the
// toolbar, the tabbed area of the list, ledger and report windows (at most one per class), the
// background picture with the three information labels, and the program-wide state, shared grid
// styles, number formats, print styles and save dialog that every window uses.

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QSize>

#include "common/grid/PrintStyles.h"
#include "common/program/ProgramState.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/NumberFormat.h"
#include "shell/main/MenuTable.h"

class QAction;
class QFileDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;

class Tmain_f : public QMainWindow, public TProgramState {
    Q_OBJECT
  public:
    explicit Tmain_f(QWidget* parent = nullptr);
    ~Tmain_f() override;

    // Design size of the window's client area and the labels' design places over the picture.
    static constexpr QSize kDesignSize{1014, 674};
    static constexpr int kLabelLeft = 296;
    static constexpr int kCompanyTop = 434, kTypeTop = 449, kUserTop = 463;

    // Where a label stands for the window's size: its design place moved by half the growth
    // against the size before creation, an exact half going to the even neighbour.
    static QPoint labelPosition(QPoint design, QSize now, QSize old);

    // The pictures of the installation ("image" folder in the installation folder).
    static QString backgroundPicturePath();

    // Components.
    QMenuBar* MainMenu1 = nullptr;
    QWidget* Panel1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMdiArea* dxTabbedMDIManager1 = nullptr;
    QLabel* image1 = nullptr;
    QLabel* lab_company = nullptr;
    QLabel* lab_type = nullptr;
    QLabel* lab_user = nullptr;
    QFileDialog* SaveDialog1 = nullptr;

    int Old_Height = 0;
    int Old_Width = 0;

    // Shared grid styles.
    ui::CellStyle GridStyle_I, GridStyle_M, GridStyle_O, IOStyle_O, noticeStyle_Bold, RedGrid,
        BlueGrid, RedText, BlackText, BlueText, BoldText, EdtGrid, GridStyleChecked, ZeroNo,
        GrayGrid, EditedGrid;
    // Shared number formats.
    ui::NumberFormat format_0, format_1, format_2, format_3, format_s1, format_s2, format_s3,
        format_percent;
    // The format of quantity or unit-price columns for a decimals preference of the settings row
    // (ki_sosu_su, ki_sosu_dan: "0" to "3"); anything else shows whole numbers.
    const ui::NumberFormat& decimalsFormat(const QString& decimals) const;
    // Shared print styles; every grid print starts from the current one.
    TPrintStyle dxPrintSM1StylePort, dxPrintSM1StyleLand;
    TPrintStyle* currentPrintStyle = &dxPrintSM1StylePort;

    // The menu item or toolbar button of that name.
    QAction* menuItem(const QString& name) const;
    QToolButton* toolButton(const QString& name) const;

    // Sets the menu and toolbar states of the session: the design states first, then the given
    // items disabled and hidden. The sign-in calls it once with the user's rights and the
    // electronic-invoice provider.
    void applyMenuStates(const menutable::MenuStates& states);

    // True when one of the tabbed windows is of the class (or derives from it).
    bool IsFormCreated(const char* className) const;
    template <class T>
    bool IsFormCreated() const {
        return IsFormCreated(T::staticMetaObject.className());
    }

    // Opens a registered window by its rule: a tabbed window once per class (a second request
    // brings it to the front), a dialog modally, freed afterwards. caption names the window in
    // the message shown when it is not available yet. Returns the tabbed window, else nullptr.
    QWidget* openWindow(const QString& className, const QString& caption);

    // Runs the menu item of that name, as a click on it does.
    void runItem(const QString& name);

    // Shows the business name of the settings row in the company label; the settings editor
    // calls it after a save, so that a name given after the sign-in shows at once.
    void showCompany();
    // Names the signed-in user in the user label: his name, or his identifier when he has none.
    void showUser(const QString& name, const QString& id);

    // Shared functions of every window.
    QDateTime DateBeginOfWeek(const QDateTime& d) const;
    QDateTime dateEndOfWeek(const QDateTime& d) const;
    QDateTime dateBeginOfMonth(const QDateTime& d) const;
    QDateTime dateEndOfMonth(const QDateTime& d) const;
    QDateTime dateBeginOfQuarter(const QDateTime& d) const;
    QDateTime dateEndOfQuarter(const QDateTime& d) const;
    QDateTime dateBeginOfYear(const QDateTime& d) const;
    QDateTime dateEndOfYear(const QDateTime& d) const;
    QDateTime BeginOfQuarter1(const QDateTime& d) const;
    QDateTime EndOfQuarter1(const QDateTime& d) const;
    QDateTime BeginOfQuarter2(const QDateTime& d) const;
    QDateTime EndOfQuarter2(const QDateTime& d) const;
    QDateTime BeginOfQuarter3(const QDateTime& d) const;
    QDateTime EndOfQuarter3(const QDateTime& d) const;
    QDateTime BeginOfQuarter4(const QDateTime& d) const;
    QDateTime EndOfQuarter4(const QDateTime& d) const;
    QDateTime Month3start(const QDateTime& d) const;
    QDateTime Month6start(const QDateTime& d) const;
    QDateTime Month12start(const QDateTime& d) const;
    QString Zero_Chr(const QString& A_Zero, int A_Lang) const;
    void MkDirMulti(const QString& sPath) const;
    QString SearchAndReplace(const QString& sSrc, const QString& sLookFor,
                             const QString& sReplaceWith) const;
    QString gfDelallstr(const QString& s) const;
    // The Hiworks link settings check; offers the Hiworks settings form when they are missing.
    bool UserInfo_Check();

  public slots:
    // Handlers of the items with an effect of their own.
    void N12Click();
    void SmileEDI1Click();
    void N22Click();
    void MHiworks2Click();
    void MdmClick();

    // Shows the window maximized when it was maximized as the program last left it (User.ini,
    // "Maximized" of section "Setting"), else at its size.
    void showAsLastLeft();
    static bool rememberedMaximized();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // Remembers in User.ini whether the window is maximized, each time that changes.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void FormResize();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildBackground();
    void makeSharedStyles();
    void updateCaption();
    // Presses the toolbar button whose window is the active tab, and releases the others.
    void updateToolbarChecks();
    void placeBackground();
    void openModal(const QString& className, const QString& caption);
    void notAvailable(const QString& caption);
    // Closes the tab sub when its window w goes, however the window was closed.
    void closeTabWithWindow(QMdiSubWindow* sub, QWidget* w);
    // The electronic invoice issue of N12 (tax invoice) and SmileEDI1 (exempt invoice).
    void issueElectronic(bool exempt, const QString& caption);
    void smileSitePage(const QByteArray& pageCode);

    QHash<QString, QAction*> items_;
    QHash<QString, QToolButton*> buttons_;
    QHash<QToolButton*, QString> buttonTargets_;
    QHash<QString, bool> designVisible_;
    QString appTitle_;
};

extern Tmain_f* main_f;

// The main window's landscape print style, which the user's page settings change; a standard one
// while there is no main window (a window driven on its own).
TPrintStyle& landscapePrintStyle();
