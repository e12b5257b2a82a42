/*
 * Runs the main window: a table-driven menu and toolbar, a tabbed area for the program's windows,
 * and styles, formats and print settings kept as shared members. A menu or toolbar click arrives
 * in runItem, which opens a web page, calls a special handler or passes the table entry's target
 * to openWindow. That looks the class up in the window registry and either runs a modal dialog or
 * shows a tab, reusing one that is already open. Tab changes feed back into the window caption and
 * the pressed state of the toolbar buttons.
 */
#include "shell/main/main.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <exception>
#include <memory>

#include "common/data/SettingValue.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridExcelExport.h"
#include "common/period/DateText.h"
#include "common/program/MakerPages.h"
#include "common/program/ProviderBranch.h"
#include "common/program/UserInfoCheck.h"
#include "common/program/UserIni.h"
#include "common/window/WindowRegistry.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/os/IniFile.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WidgetsLook.h"
#include "shell/datatools/back.h"

Tmain_f* main_f = nullptr;

namespace {

// Nanum Gothic stands for the Windows 굴림 of the design; Tahoma has no Korean in it anyway.
const QString kGulim = QStringLiteral("NanumGothic");
const QString kTahoma = QStringLiteral("DejaVu Sans");

ui::CellStyle cellStyle(const char* name, QColor background, QColor text = QColor(),
                        const QString& family = QString(), int pixels = 0, bool bold = false) {
    return ui::CellStyle{QString::fromLatin1(name), background, text, family, pixels, bold};
}

QString setting(const char* column) {
    return settingOrEmpty(QString::fromLatin1(column));
}

// Integer halving with an exact half going to the even neighbour.
int halfToEven(int d) {
    // Division in C++ cuts towards zero, so negative values are turned round to get the floor: -3
    // gives -2, not -1.
    const int floorHalf = d >= 0 ? d / 2 : -((-d + 1) / 2);
    if (d % 2 == 0) return floorHalf;
    // Only odd values reach this line. 3 has floor 1, which is odd, and becomes 2; 5 has floor 2
    // and stays 2; -1 has floor -1 and becomes 0.
    return floorHalf % 2 == 0 ? floorHalf : floorHalf + 1;
}

// The theme icon of a menu item; its toolbar button shows the same.
const char* itemIconName(const QString& item) {
    static const QHash<QString, const char*> icons = {
        {QStringLiteral("MEmployee"), "user-identity"},
        {QStringLiteral("MBooks"), "folder-documents"},
        {QStringLiteral("MCustomer"), "system-users"},
        {QStringLiteral("MProduct"), "package"},
        {QStringLiteral("MSetting"), "configure"},
        {QStringLiteral("MMyInfo"), "go-home"},
        {QStringLiteral("MExit"), "application-exit"},
        {QStringLiteral("MDealManagement"), "view-list-details"},
        {QStringLiteral("MPeriodManagement"), "view-calendar-list"},
        {QStringLiteral("MExpenseManagement"), "wallet-open"},
        {QStringLiteral("N12"), "mail-send"},
        {QStringLiteral("MTaxManagement"), "x-office-document"},
        {QStringLiteral("MPresentBalance"), "view-bank"},
        {QStringLiteral("MBooksBalance"), "view-financial-list"},
        {QStringLiteral("MPresentInventory"), "office-chart-bar"},
        {QStringLiteral("MDailyTrialBalance"), "view-calendar"},
        {QStringLiteral("MBackup"), "document-save-all"},
        {QStringLiteral("MHelp"), "help-contents"},
        {QStringLiteral("MInfo"), "help-about"},
    };
    // Items without an entry yield a null pointer, which both the menu and the toolbar builder
    // test before asking for an icon.
    return icons.value(item, nullptr);
}

}  // namespace

Tmain_f::Tmain_f(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("main_f"));
    main_f = this;
    setProgramState(this);
    windows::setMainWindow(this);
    QFont f(kGulim);
    f.setPixelSize(12);
    setFont(f);
    resize(kDesignSize);

    dxTabbedMDIManager1 = new QMdiArea(this);
    dxTabbedMDIManager1->setObjectName(QStringLiteral("dxTabbedMDIManager1"));
    dxTabbedMDIManager1->setViewMode(QMdiArea::TabbedView);
    dxTabbedMDIManager1->setTabsClosable(true);
    dxTabbedMDIManager1->setTabsMovable(true);
    dxTabbedMDIManager1->setDocumentMode(true);
    setCentralWidget(dxTabbedMDIManager1);
    // The signal also comes with no window when the last tab goes; both slots read the active tab
    // themselves and cope with there being none.
    connect(dxTabbedMDIManager1, &QMdiArea::subWindowActivated, this, &Tmain_f::updateCaption);
    connect(dxTabbedMDIManager1, &QMdiArea::subWindowActivated, this,
            &Tmain_f::updateToolbarChecks);

    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildBackground();
    makeSharedStyles();

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    // Every grid export asks for its file name in this one dialog.
    gridexport::setSaveDialogProvider([this] { return SaveDialog1; });

    // Runs after all the builders, because it looks up a status bar panel and positions the
    // background labels.
    FormCreate();
}

Tmain_f::~Tmain_f() {
    // The tabbed windows go after this part of the window; they must not call back into it.
    disconnect(dxTabbedMDIManager1, nullptr, this, nullptr);
    dxTabbedMDIManager1->viewport()->removeEventFilter(this);
    StatusBar1->removeEventFilter(this);
    if (main_f == this) main_f = nullptr;
    setProgramState(nullptr);
    // The provider captured this window, so it has to be withdrawn before the window is gone.
    gridexport::setSaveDialogProvider({});
}

QString Tmain_f::backgroundPicturePath() {
    return userini::home() + QStringLiteral("/image/quorvan_main.jpg");
}

void Tmain_f::FormCreate() {
    const os::IniFile ini(userini::iniPath());
    appTitle_ =
        QStringLiteral("Quorvan v") + ini.value(QStringLiteral("Setting"), QStringLiteral("Ver"));
    ui::setProgramTitle(appTitle_);
    setWindowTitle(appTitle_);

    // Taken before the resize below: labelPosition measures growth from this starting size, and
    // recording the new size instead would shift all three background labels.
    Old_Height = height();
    Old_Width = width();
    move(0, 0);
    resize(1024, 738);

    nowdate = QDateTime::currentDateTime();
    permission_report = permission_edit = permission_ins = permission_view = QStringLiteral("Y");

    if (auto* panel0 = StatusBar1->findChild<QLabel*>(QStringLiteral("StatusPanel0")))
        panel0->setText(makerpages::homeAddress());
    // The sign-in dialog runs here once it exists; until then the session starts with every
    // right given.
    FormResize();
}

void Tmain_f::buildMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QHash<QString, QMenu*> menus;
    for (const menutable::Entry& e : menutable::entries()) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromUtf8(e.caption);
        // Menus are found by name among those already built, so a parent has to come earlier in
        // the table than its children. A menu without a known parent lands on the menu bar, while
        // separators and items must have one.
        QMenu* parentMenu = menus.value(QString::fromLatin1(e.parent));
        QAction* action = nullptr;
        switch (e.kind) {
            case menutable::Kind::Menu: {
                QMenu* m = parentMenu ? parentMenu->addMenu(caption) : MainMenu1->addMenu(caption);
                m->setObjectName(name);
                menus.insert(name, m);
                action = m->menuAction();
                break;
            }
            case menutable::Kind::Separator:
                action = parentMenu->addSeparator();
                break;
            case menutable::Kind::Item:
                action = parentMenu->addAction(caption);
                // The name is captured by value because the action fires long after this loop's
                // variable is gone.
                connect(action, &QAction::triggered, this, [this, name] { runItem(name); });
                break;
        }
        // The service test console sends invoices with a fixed identity: only a developer, who
        // starts the program with --developer, is offered it.
        const bool visible =
            e.visible || (name == u"tax1" &&
                          QCoreApplication::arguments().contains(QStringLiteral("--developer")));
        action->setVisible(visible);
        if (const char* icon = itemIconName(name)) action->setIcon(ui::themeIcon(icon));
        // Entries without a name keep the visibility set above but are not recorded, so
        // applyMenuStates never touches them.
        if (name.isEmpty()) continue;
        action->setObjectName(name);
        items_.insert(name, action);
        // Remembers what the design shows, so that a later change of rights cannot reveal an item
        // that was meant to stay hidden.
        designVisible_.insert(name, visible);
    }
}

void Tmain_f::buildToolbar() {
    auto* bar = new QToolBar(this);
    Panel1 = bar;
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    // Together with the suppressed context menu this stops the user from hiding the toolbar, as
    // Qt's standard menu would allow.
    bar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    for (const menutable::ToolButton& b : menutable::toolButtons()) {
        auto* button = new QToolButton(bar);
        const QString name = QString::fromLatin1(b.name);
        button->setObjectName(name);
        button->setText(QString::fromUtf8(b.caption));
        button->setAutoRaise(true);
        const QString item = QString::fromLatin1(b.item);
        const char* icon = itemIconName(item);
        button->setIcon(icon ? ui::themeIcon(icon) : QIcon());
        button->setIconSize(QSize(22, 22));
        // The caption under its icon: beside it the eleven buttons no longer fit 1024 pixels and
        // 종료 went behind the toolbar's overflow arrow.
        button->setToolButtonStyle(button->icon().isNull() ? Qt::ToolButtonTextOnly
                                                           : Qt::ToolButtonTextUnderIcon);
        // Pressed while its window is the active tab; a click only asks for the window.
        button->setCheckable(true);
        // Only windows that open as tabs are recorded. A button for a modal dialog or a web page
        // has no target and therefore never stays pressed.
        if (const menutable::Entry* e = menutable::find(item); e && e->target && !e->modal)
            buttonTargets_.insert(button, QString::fromLatin1(e->target));
        // A checkable button flips its own state on every click, so the state is worked out again
        // afterwards from the tab that is really active.
        connect(button, &QToolButton::clicked, this, [this, item] {
            runItem(item);
            updateToolbarChecks();
        });
        bar->addWidget(button);
        buttons_.insert(name, button);
    }
    addToolBar(Qt::TopToolBarArea, bar);
}

void Tmain_f::buildStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setCursor(Qt::PointingHandCursor);
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        auto* panel = new QLabel(StatusBar1);
        // FormCreate finds the first panel by the name StatusPanel0, so the naming pattern must
        // not change alone.
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(i == 0 ? 300 : 150);
        panel->setFrameShape(QFrame::StyledPanel);
        StatusBar1->addWidget(panel);
    }
    StatusBar1->installEventFilter(this);
}

void Tmain_f::buildBackground() {
    QWidget* vp = dxTabbedMDIManager1->viewport();
    vp->installEventFilter(this);
    dxTabbedMDIManager1->setBackground(QColor(24, 42, 74));
    // The picture is created before the labels and with the same parent, so the labels are stacked
    // above it.
    image1 = new QLabel(vp);
    image1->setObjectName(QStringLiteral("image1"));
    image1->setAlignment(Qt::AlignCenter);
    const QPixmap picture(backgroundPicturePath());
    // Without the picture the frame keeps its plain background.
    if (!picture.isNull()) {
        image1->setPixmap(picture);
        // placeBackground centres by the label's size, which therefore has to match the picture.
        image1->resize(picture.size());
    } else {
        image1->hide();
    }
    QFont f(kGulim);
    f.setPixelSize(12);
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, vp);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        l->setFixedSize(560, 15);
        return l;
    };
    lab_company = label("lab_company", QStringLiteral("사업장 : "));
    lab_type = label("lab_type", QStringLiteral("로그인 유형 : 최고 관리자"));
    lab_user = label("lab_user", QStringLiteral("사용자 : 모든 사용자"));
}

void Tmain_f::makeSharedStyles() {
    const QColor black(Qt::black), red(Qt::red), blue(Qt::blue), white(Qt::white);
    GridStyle_I = cellStyle("GridStyle_I", QColor(242, 242, 242));
    GridStyle_M = cellStyle("GridStyle_M", QColor(255, 255, 225));
    GridStyle_O = cellStyle("GridStyle_O", white);
    IOStyle_O = cellStyle("IOStyle_O", QColor(), red);
    noticeStyle_Bold = cellStyle("noticeStyle_Bold", QColor(), red, kGulim, 12, true);
    RedGrid = cellStyle("RedGrid", QColor(255, 128, 128), black, kGulim, 12);
    BlueGrid = cellStyle("BlueGrid", QColor(0, 174, 240), black, kGulim, 12);
    RedText = cellStyle("RedText", QColor(), red, kGulim, 12);
    BlackText = cellStyle("BlackText", QColor(), black, kGulim, 12);
    BlueText = cellStyle("BlueText", QColor(), blue);
    BoldText = cellStyle("BoldText", QColor(), black, kTahoma, 12, true);
    EdtGrid = cellStyle("EdtGrid", QColor(255, 251, 240));
    GridStyleChecked = cellStyle("GridStyleChecked", QColor(224, 235, 248));
    // Takes the button colour as it is when the window is built; a later palette change does not
    // reach this style.
    ZeroNo = cellStyle("ZeroNo", QApplication::palette().color(QPalette::Button));
    GrayGrid = cellStyle("GrayGrid", QColor(128, 128, 128));
    EditedGrid = cellStyle("EditedGrid", white);

    format_0 = ui::NumberFormat::fixed(QStringLiteral("format_0"), 0);
    format_1 = ui::NumberFormat::fixed(QStringLiteral("format_1"), 1);
    format_2 = ui::NumberFormat::fixed(QStringLiteral("format_2"), 2);
    format_3 = ui::NumberFormat::fixed(QStringLiteral("format_3"), 3);
    format_s1 = ui::NumberFormat::upTo(QStringLiteral("format_s1"), 1);
    format_s2 = ui::NumberFormat::upTo(QStringLiteral("format_s2"), 2);
    format_s3 = ui::NumberFormat::upTo(QStringLiteral("format_s3"), 3);
    format_percent = ui::NumberFormat::percentFormat(QStringLiteral("format_percent"));

    dxPrintSM1StylePort =
        TPrintStyle::standard(QStringLiteral("dxPrintSM1StylePort"), QPageLayout::Portrait, kGulim);
    dxPrintSM1StyleLand = TPrintStyle::standard(QStringLiteral("dxPrintSM1StyleLand"),
                                                QPageLayout::Landscape, kGulim);
    // Points at a member of this window, so it is valid only as long as the window exists.
    // Portrait is the style in force at the start.
    currentPrintStyle = &dxPrintSM1StylePort;
}

QPoint Tmain_f::labelPosition(QPoint design, QSize now, QSize old) {
    // Moves a design position by half the growth of the window. From 1000 x 600 to 1100 x 700, the
    // point (40, 50) goes to (90, 100); growth by 3 pixels moves it by 2.
    return QPoint(halfToEven(now.width() - old.width()) + design.x(),
                  halfToEven(now.height() - old.height()) + design.y());
}

void Tmain_f::FormResize() {
    // A resize can arrive before the labels have been built.
    if (!lab_company) return;
    // The design places count from the top of the client area under the menu bar; the labels
    // live on the tabbed area, which starts lower.
    const QPoint origin =
        dxTabbedMDIManager1->viewport()->mapTo(this, QPoint(0, 0)) - QPoint(0, MainMenu1->height());
    // The sizes are those of the whole window, while origin converts the result to the tabbed
    // area. If that area starts at y 90 under a menu bar 24 high, origin is 66, and a computed y
    // of 300 becomes 234.
    const QSize now = size(), old(Old_Width, Old_Height);
    lab_company->move(labelPosition({kLabelLeft, kCompanyTop}, now, old) - origin);
    lab_type->move(labelPosition({kLabelLeft, kTypeTop}, now, old) - origin);
    lab_user->move(labelPosition({kLabelLeft, kUserTop}, now, old) - origin);
}

void Tmain_f::placeBackground() {
    const QSize area = dxTabbedMDIManager1->viewport()->size();
    // A picture larger than the area gets a negative offset, so it is cut about equally on
    // opposite sides.
    image1->move((area.width() - image1->width()) / 2, (area.height() - image1->height()) / 2);
}

void Tmain_f::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool Tmain_f::eventFilter(QObject* watched, QEvent* event) {
    // A press anywhere on the status bar opens the remote-support page, and returning true ends
    // its handling there.
    if (watched == StatusBar1 && event->type() == QEvent::MouseButtonPress) {
        os::openUrl(makerpages::remoteSupport());
        return true;
    }
    // The tabbed area can change size without the main window doing so, for instance when the tab
    // bar appears, so the picture and labels are placed again here. The event still goes on to its
    // normal handling.
    if (dxTabbedMDIManager1 && watched == dxTabbedMDIManager1->viewport() &&
        event->type() == QEvent::Resize) {
        placeBackground();
        FormResize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tmain_f::showCompany() {
    lab_company->setText(QStringLiteral("사업장 : ") + setting("my_name"));
}

void Tmain_f::showUser(const QString& name, const QString& id) {
    // A name of blanks only counts as missing, and the trimmed id takes its place.
    const QString shown = name.trimmed().isEmpty() ? id.trimmed() : name.trimmed();
    lab_user->setText(QStringLiteral("사용자 : ") + shown);
}

void Tmain_f::updateToolbarChecks() {
    QMdiSubWindow* sub = dxTabbedMDIManager1->activeSubWindow();
    QWidget* active = sub ? sub->widget() : nullptr;
    for (QToolButton* button : std::as_const(buttons_)) {
        const QString target = buttonTargets_.value(button);
        // Held in a variable so that the characters passed to inherits() stay alive during the
        // call.
        const QByteArray cls = target.toLatin1();
        // The match is by class name, so a button is pressed when the active tab's widget is of
        // its target class or derived from it. With no active tab all buttons are released.
        button->setChecked(active && !target.isEmpty() && active->inherits(cls.constData()));
    }
}

void Tmain_f::updateCaption() {
    QMdiSubWindow* sub = dxTabbedMDIManager1->activeSubWindow();
    const QString child = sub && sub->widget() ? sub->widget()->windowTitle() : QString();
    // With a tab titled "A" the caption reads as the program title, " - " and "A"; without a
    // titled tab the program title stands alone.
    setWindowTitle(child.isEmpty() ? appTitle_ : appTitle_ + QStringLiteral(" - ") + child);
}

QAction* Tmain_f::menuItem(const QString& name) const {
    // An unknown name gives a null pointer, which the caller has to expect.
    return items_.value(name);
}

QToolButton* Tmain_f::toolButton(const QString& name) const {
    return buttons_.value(name);
}

void Tmain_f::applyMenuStates(const menutable::MenuStates& states) {
    // Every named item is set afresh from the given states, so nothing from an earlier call
    // lingers: an item missing from both lists is enabled again and regains its design visibility.
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
        it.value()->setEnabled(!states.disabled.contains(it.key()));
        it.value()->setVisible(designVisible_.value(it.key()) && !states.hidden.contains(it.key()));
    }
    // Buttons are looked up by their own names, not by those of their menu items, so the states
    // must list a button separately to affect it.
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
        it.value()->setEnabled(!states.disabled.contains(it.key()));
        it.value()->setVisible(!states.hidden.contains(it.key()));
    }
}

bool Tmain_f::IsFormCreated(const char* className) const {
    // Searches the tabs themselves and not the global variables; derived classes count as well,
    // and modal dialogs are not seen.
    for (QMdiSubWindow* sub : dxTabbedMDIManager1->subWindowList())
        if (sub->widget() && sub->widget()->inherits(className)) return true;
    return false;
}

void Tmain_f::notAvailable(const QString& caption) {
    ui::information(QStringLiteral("[%1] 창은 아직 사용할 수 없습니다.").arg(caption.trimmed()));
}

bool Tmain_f::rememberedMaximized() {
    const os::IniFile ini(userini::iniPath());
    // Anything but an exact "Y", a missing entry included, means the normal size.
    return ini.value(QStringLiteral("Setting"), QStringLiteral("Maximized")) == QLatin1String("Y");
}

void Tmain_f::showAsLastLeft() {
    if (rememberedMaximized())
        showMaximized();
    else
        show();
}

void Tmain_f::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimising is not recorded, so the choice between maximised and normal survives it.
    if (event->type() != QEvent::WindowStateChange || isMinimized()) return;
    const bool maximized = isMaximized();
    // Avoids a needless write, for example at start, when showAsLastLeft has just maximised the
    // window because the file says so.
    if (maximized == rememberedMaximized()) return;
    os::IniFile ini(userini::iniPath());
    // A settings file the program cannot read is not written over for a window's state.
    if (ini.state() != os::IniFile::State::Read) return;
    ini.setValue(QStringLiteral("Setting"), QStringLiteral("Maximized"),
                 maximized ? QStringLiteral("Y") : QStringLiteral("N"));
    try {
        userini::saveOwnerOnly(ini);
    } catch (const std::exception&) {
        // Only the window's state is lost; the next start opens it at its size.
    }
}

void Tmain_f::closeTabWithWindow(QMdiSubWindow* sub, QWidget* w) {
    // A window's own 닫기 closes the window, not its tab: without this the tab stayed behind,
    // empty, under the window's name, and the next request added a second one. Queued on the
    // tab, so that a tab already on its way out is left alone.
    connect(
        w, &QObject::destroyed, sub, [sub] { sub->close(); }, Qt::QueuedConnection);
}

QWidget* Tmain_f::openWindow(const QString& className, const QString& caption) {
    const windows::Registration* reg = windows::find(className);
    if (!reg) {
        notAvailable(caption);
        return nullptr;
    }
    // This call returns only after the dialog has closed. The null result is the same as for an
    // unregistered window, so callers cannot tell the two apart.
    if (reg->kind == windows::Kind::Modal) {
        openModal(className, caption);
        return nullptr;
    }
    const QByteArray cls = className.toLatin1();
    // Only one tab per class is opened this way; a further request skips creation and brings the
    // present one forward.
    if (!IsFormCreated(cls.constData())) {
        QWidget* w = reg->create(this);
        reg->setInstance(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // The global variable is emptied when its window goes, so the next request makes anew.
        connect(w, &QObject::destroyed, this,
                [instance = reg->instance, set = reg->setInstance, w] {
                    // The widget is already being destroyed, so its address is only compared and
                    // never used. The comparison keeps a newer window's variable from being
                    // emptied.
                    if (instance() == w) set(nullptr);
                });
        QMdiSubWindow* sub = dxTabbedMDIManager1->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        closeTabWithWindow(sub, w);
    }
    // Read again after the creation step, so new and existing windows share the path below. If the
    // variable is empty, the tab is found by its class instead.
    QWidget* w = reg->instance();
    QMdiSubWindow* target = nullptr;
    for (QMdiSubWindow* sub : dxTabbedMDIManager1->subWindowList()) {
        if (!sub->widget()) continue;
        if (sub->widget() == w || (!w && sub->widget()->inherits(cls.constData()))) {
            target = sub;
            break;
        }
    }
    if (!target) return nullptr;
    // The tab and the widget inside it can be hidden independently, so both are shown before the
    // tab is activated.
    target->show();
    target->widget()->show();
    dxTabbedMDIManager1->setActiveSubWindow(target);
    return target->widget();
}

void Tmain_f::openModal(const QString& className, const QString& caption) {
    const windows::Registration* reg = windows::find(className);
    if (!reg) {
        notAvailable(caption);
        return;
    }
    const auto instance = reg->instance;
    const auto set = reg->setInstance;
    // The pointer owns the dialog although the main window is its Qt parent; deleting a child
    // detaches it from the parent, so it is not deleted twice.
    std::unique_ptr<QWidget> w(reg->create(this));
    // A registered window that is no dialog cannot run modally; it is reported as unavailable and
    // freed on return.
    auto* dialog = qobject_cast<QDialog*>(w.get());
    if (!dialog) {
        notAvailable(caption);
        return;
    }
    set(dialog);
    // Freed, and its variable emptied, also when an exception leaves the modal loop.
    struct Clear {
        std::function<QWidget*()> instance;
        std::function<void(QWidget*)> set;
        QWidget* w;
        ~Clear() {
            if (instance() == w) set(nullptr);
        }
    } clear{instance, set, dialog};
    // On leaving, locals are destroyed in reverse order: the guard empties the variable first,
    // while the dialog still exists, and then the dialog is deleted.
    ui::runModal(dialog);
}

void Tmain_f::runItem(const QString& name) {
    // The addresses are collected once, at the first call, and kept for the rest of the run.
    static const QHash<QString, QUrl> pages = {
        {QStringLiteral("MHiworks6"), makerpages::hiworksGuide()},
        {QStringLiteral("N24"), makerpages::smileEdiGuide()},
        {QStringLiteral("MRemotReqst"), makerpages::remoteRequest()},
        {QStringLiteral("MHelp"), makerpages::help()},
        {QStringLiteral("MHompage"), makerpages::home()},
    };
    if (pages.contains(name)) {
        os::openUrl(pages.value(name));
        return;
    }
    // These names are tested before the table lookup, so a target given for them in the table has
    // no effect here.
    if (name == QLatin1String("N12")) return N12Click();
    if (name == QLatin1String("SmileEDI1")) return SmileEDI1Click();
    if (name == QLatin1String("N22")) return N22Click();
    if (name == QLatin1String("MHiworks2")) return MHiworks2Click();
    if (name == QLatin1String("Mdm")) return MdmClick();
    // The backup is refused before its dialog when the data lies on another computer.
    if (name == QLatin1String("MBackup")) return Tback_f::openFromMenu(this);
    const menutable::Entry* e = menutable::find(name);
    if (!e) return;
    // A site page takes precedence over a target when an entry has both.
    if (e->sitePage) return smileSitePage(QByteArray(e->sitePage));
    if (!e->target) return;
    const QString target = QString::fromLatin1(e->target);
    // Until the exit dialog exists, its command closes the main window, which ends the program.
    if (target == QLatin1String("Tclose_f") && !windows::find(target)) {
        close();
        return;
    }
    // Set before the window is created, so the values are in place while it is being built. An
    // entry that gives none leaves the value of the previous call standing.
    if (e->frm) frm = QString::fromLatin1(e->frm);
    if (e->opFrm3) op_frm3 = QString::fromLatin1(e->opFrm3);
    openWindow(target, QString::fromUtf8(e->caption));
}

void Tmain_f::N12Click() {
    issueElectronic(false, QStringLiteral("[SmileEDI] 세금계산서 건별발행"));
}

void Tmain_f::SmileEDI1Click() {
    issueElectronic(true, QStringLiteral("[SmileEDI] 계산서 건별발행"));
}

void Tmain_f::issueElectronic(bool exempt, const QString& caption) {
    // The main menu shows the tax invoice's texts for both kinds.
    provider::issueElectronic(dbmdl_f, exempt, provider::taxTexts(),
                              {[this, &caption](const QString& className) {
                                   frm = QStringLiteral("main");
                                   openWindow(className, caption);
                               },
                               [this](const QString& className) {
                                   if (className == QLatin1String("Tsmileedi_setting_f"))
                                       openWindow(className,
                                                  QStringLiteral("[SmileEDI] 사용 설정"));
                                   else if (className == QLatin1String("Thiworks_setting_f"))
                                       openWindow(className, QStringLiteral("[Hiworks] 연동 설정"));
                                   else
                                       openWindow(className, QStringLiteral("환경설정"));
                               }});
}

void Tmain_f::smileSitePage(const QByteArray& pageCode) {
    // The sign-up page is opened with an empty user id and password; the other pages receive the
    // stored ones.
    const bool join = pageCode == "MEMB_JOIN";
    einvoice::smileEdi().SmEdiSiteOpen(e_channel, e_compnum, join ? QByteArray() : e_userid,
                                       join ? QByteArray() : e_passwd, pageCode);
}

void Tmain_f::N22Click() {
    einvoice::SmileEdiAgent& agent = einvoice::smileEdi();
    // Success is silent; on failure the agent's own message is converted from its ANSI encoding
    // and shown.
    if (!agent.SmAutoUpdate(e_channel, e_compnum)) ui::error(text::fromAnsi(agent.SmGetMessage()));
}

void Tmain_f::MHiworks2Click() {
    // The search is not started unless the account check succeeds.
    if (!UserInfo_Check()) return;
    einvoice::hiworksBill().HiworksBillAPI_WebSearch(
        text::toAnsi(setting("hiworks_no").trimmed()),
        text::toAnsi(setting("hiworks_id").trimmed()),
        text::toAnsi(setting("hiworks_domain").trimmed()));
}

bool Tmain_f::UserInfo_Check() {
    // The order matters: the data module may be null, and only an existing one can be asked about
    // its connection.
    if (!dbmdl_f || !dbmdl_f->Sale_Database1->connected()) return false;
    // The leading :: selects the global function; the member of the same name would hide it. The
    // callback offers the settings window.
    return ::UserInfo_Check(dbmdl_f, [this] {
        openWindow(QStringLiteral("Thiworks_setting_f"), QStringLiteral("[Hiworks] 연동 설정"));
    });
}

void Tmain_f::MdmClick() {
    const windows::Registration* reg = windows::find(QStringLiteral("Tdm_f"));
    if (!reg) {
        notAvailable(QStringLiteral("우편 발송"));
        return;
    }
    // Unlike openWindow, this closes the active tab first and always builds a new window instead
    // of looking for an open one.
    if (QMdiSubWindow* active = dxTabbedMDIManager1->activeSubWindow()) active->close();
    QWidget* w = reg->create(this);
    reg->setInstance(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    connect(w, &QObject::destroyed, this, [instance = reg->instance, set = reg->setInstance, w] {
        // A closed tab is deleted later, from the event loop, so a previous window can disappear
        // after its successor was registered; the comparison keeps the successor's variable
        // intact.
        if (instance() == w) set(nullptr);
    });
    QMdiSubWindow* sub = dxTabbedMDIManager1->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    closeTabWithWindow(sub, w);
    sub->showMaximized();
    dxTabbedMDIManager1->setActiveSubWindow(sub);
}

QDateTime Tmain_f::DateBeginOfWeek(const QDateTime& d) const {
    // This and the date and text members below only forward to datetext, where the calculation is
    // done; they use no state of the window, so a change of rule belongs there.
    return datetext::DateBeginOfWeek(d);
}
QDateTime Tmain_f::dateEndOfWeek(const QDateTime& d) const {
    return datetext::dateEndOfWeek(d);
}
QDateTime Tmain_f::dateBeginOfMonth(const QDateTime& d) const {
    return datetext::dateBeginOfMonth(d);
}
QDateTime Tmain_f::dateEndOfMonth(const QDateTime& d) const {
    return datetext::dateEndOfMonth(d);
}
QDateTime Tmain_f::dateBeginOfQuarter(const QDateTime& d) const {
    return datetext::dateBeginOfQuarter(d);
}
QDateTime Tmain_f::dateEndOfQuarter(const QDateTime& d) const {
    return datetext::dateEndOfQuarter(d);
}
QDateTime Tmain_f::dateBeginOfYear(const QDateTime& d) const {
    return datetext::dateBeginOfYear(d);
}
QDateTime Tmain_f::dateEndOfYear(const QDateTime& d) const {
    return datetext::dateEndOfYear(d);
}
QDateTime Tmain_f::BeginOfQuarter1(const QDateTime& d) const {
    return datetext::BeginOfQuarter1(d);
}
QDateTime Tmain_f::EndOfQuarter1(const QDateTime& d) const {
    return datetext::EndOfQuarter1(d);
}
QDateTime Tmain_f::BeginOfQuarter2(const QDateTime& d) const {
    return datetext::BeginOfQuarter2(d);
}
QDateTime Tmain_f::EndOfQuarter2(const QDateTime& d) const {
    return datetext::EndOfQuarter2(d);
}
QDateTime Tmain_f::BeginOfQuarter3(const QDateTime& d) const {
    return datetext::BeginOfQuarter3(d);
}
QDateTime Tmain_f::EndOfQuarter3(const QDateTime& d) const {
    return datetext::EndOfQuarter3(d);
}
QDateTime Tmain_f::BeginOfQuarter4(const QDateTime& d) const {
    return datetext::BeginOfQuarter4(d);
}
QDateTime Tmain_f::EndOfQuarter4(const QDateTime& d) const {
    return datetext::EndOfQuarter4(d);
}
QDateTime Tmain_f::Month3start(const QDateTime& d) const {
    return datetext::Month3start(d);
}
QDateTime Tmain_f::Month6start(const QDateTime& d) const {
    return datetext::Month6start(d);
}
QDateTime Tmain_f::Month12start(const QDateTime& d) const {
    return datetext::Month12start(d);
}
QString Tmain_f::Zero_Chr(const QString& A_Zero, int A_Lang) const {
    return datetext::Zero_Chr(A_Zero, A_Lang);
}
void Tmain_f::MkDirMulti(const QString& sPath) const {
    datetext::MkDirMulti(sPath);
}
QString Tmain_f::SearchAndReplace(const QString& sSrc, const QString& sLookFor,
                                  const QString& sReplaceWith) const {
    return datetext::SearchAndReplace(sSrc, sLookFor, sReplaceWith);
}
QString Tmain_f::gfDelallstr(const QString& s) const {
    return datetext::gfDelallstr(s);
}

const ui::NumberFormat& Tmain_f::decimalsFormat(const QString& decimals) const {
    // Blanks are ignored, so " 2 " selects two decimals. Empty text, "0" and anything outside 1 to
    // 3 fall through to no decimals. The result refers to a member and must not outlive the
    // window.
    const QString d = decimals.trimmed();
    if (d == QLatin1String("1")) return format_1;
    if (d == QLatin1String("2")) return format_2;
    if (d == QLatin1String("3")) return format_3;
    return format_0;
}

TPrintStyle& landscapePrintStyle() {
    // While the main window exists, callers share its style and see each other's changes. Without
    // it they get a separate static copy, so changes made to one are not carried to the other, and
    // a reference obtained here should not be kept across the window's lifetime.
    if (main_f) return main_f->dxPrintSM1StyleLand;
    static TPrintStyle own =
        TPrintStyle::standard(QStringLiteral("dxPrintSM1StyleLand"), QPageLayout::Landscape,
                              QStringLiteral("NanumGothic"));
    return own;
}
