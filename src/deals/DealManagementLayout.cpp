// The deal ledger's widgets: the customer list and panel, the period and the deal grids, the
// action bars, and their wiring.
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/code/BusinessNumberBox.h"
#include "common/code/CodeWords.h"
#include "common/code/NextCode.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/lookup/LookupRun.h"
#include "common/lookup/SearchBox.h"
#include "common/period/DateText.h"
#include "common/period/ListPeriod.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "common/window/DealsChanged.h"
#include "common/window/ListRead.h"
#include "common/window/MasterDeleted.h"
#include "deals/DealManagement.h"
#include "deals/DealManagementParts.h"
#include "deals/DealStore.h"
#include "deals/LedgerActions.h"
#include "deals/LedgerButtons.h"
#include "deals/LedgerCustomer.h"
#include "deals/LedgerOutput.h"
#include "deals/LedgerPrint.h"
#include "deals/LedgerStatements.h"
#include "deals/LedgerTitleBar.h"
#include "deals/WorkbookFile.h"
#include "masterdata/CustomerPanel.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenFile.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/TextLimit.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

using namespace dealmanagement;

namespace {

using ui::button;

// Gives the box an object name, so the window's controls can be found by name, and fills it in the
// order given, so an index in the box equals the index in the word list. An empty list is allowed
// and leaves the box empty, as for cmb_clas below.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

}  // namespace

// Creates the widgets from top to bottom, then does the wiring. The widget pointers in the class
// have no initial value, so a step may use a control only after the line that creates it:
// buildGrids() needs the three grids, and the event filters at the end need all the panel fields.
// The stores take dbmdl_f in the initialiser list, so that pointer must be set before the window
// is constructed.
TDealManagement_f::TDealManagement_f(QWidget* parent)
    : QWidget(parent),
      book_(dbmdl_f),
      store_(dbmdl_f),
      panel_(dbmdl_f, deals::ledgerCustomerTable()),
      employeeTag_(kTag, this) {
    setObjectName(QStringLiteral("DealManagement_f"));
    // The global points at the window from here on, while most of its widget pointers are still
    // unset; code called during construction must not reach through it for a control.
    DealManagement_f = this;
    // Closing the window destroys it, so it has to be created with new, and a pointer to it kept
    // elsewhere is invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Set before the title bar is made, because makeLedgerTitleBar takes its caption from
    // windowTitle().
    setWindowTitle(QStringLiteral("거래처별 거래장"));
    deal::registerOpener(kTag, this);
    deal::registerBatchOpener(kTag, this);
    postal::registerTarget(kPostalTag, this);
    // A deal stored by any window (an estimate handed over, an import, an invoice marking its
    // deals) moves the balances listed here and, for the customer shown, his ledger.
    new dealnotice::Listener(this, [this] {
        // shown_ starts false, so a notice that arrives before the window has been shown reads
        // nothing.
        if (!shown_ || ownAction_) return;
        refreshBalances();
        // With cu_no 0 no customer is chosen and there is no ledger to read; the list balances
        // above are still refreshed, since a deal may belong to any customer listed.
        if (cu_no != 0) WriteContentsToGrid();
    });
    // A customer deleted in the customer window leaves this list too: chosen here, he would
    // open deal forms for a record that is no longer stored.
    new masternotice::Listener(this, [this](const QString& table, int no) {
        // The notice names the table the number belongs to. Numbers of different tables can
        // coincide, so without this test another master record's deletion could remove a customer
        // with the same number.
        if (table == u"customer") customerDeleted(no);
    });

    // The window is two columns: v with the title bar and splitters, which takes all spare width
    // through its stretch of 1, and the button column, which keeps its own width.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* v = new QVBoxLayout;

    // Title bar.
    const deals::LedgerTitleBar bar = deals::makeLedgerTitleBar(this, windowTitle());
    auto* titleBar = bar.frame;
    auto* title = bar.layout;
    lab_title = bar.title;
    btn_myung = bar.myung;
    btn_tax = bar.tax;
    btn_print = bar.print;
    btn_excel = bar.excel;
    ac_ext = bar.close;
    // The title layout places widgets in the order they are added, so btn_excel goes in here and
    // the close button follows only after the Excel drop-down is set up.
    title->addWidget(btn_excel);
    connect(btn_excel, &QPushButton::clicked, this,
            [this] { ExcelWorkbook(deals::LedgerWorkbookKind::Detail); });
    connect(btn_print, &QPushButton::clicked, this,
            [this] { PrintLedger(LedgerPrintKind::Detail); });
    // The helper itself captures bar by reference, which is enough because it is called only
    // inside this constructor. The run functors live on in the connections, so they capture this
    // and must not capture bar or another local. The auto parameter lets each call pass a lambda
    // of its own type.
    auto printAction = [&](const char* name, const QString& caption, auto run) {
        connect(ui::menuAction(bar.printMenu, name, caption), &QAction::triggered, this, run);
    };
    printAction("ac_prt_screen", QStringLiteral("화면"), [this] { ac_prt_screenExecute(); });
    bar.printMenu->addSeparator();
    printAction("ac_prt_all", QStringLiteral("상세"),
                [this] { PrintLedger(LedgerPrintKind::Detail); });
    printAction("ac_prt_sumup", QStringLiteral("적요"),
                [this] { PrintLedger(LedgerPrintKind::Summary); });
    printAction("ac_prt_product", QStringLiteral("거래"),
                [this] { PrintLedger(LedgerPrintKind::Lines); });
    // Two levels: the exports sit in the 내보내기 submenu, while addImportMenu below receives the
    // drop-down itself.
    QMenu* excelMenu = deals::addDropDown(bar, "btn_excel_menu");
    QMenu* exportMenu = excelMenu->addMenu(QStringLiteral("내보내기"));
    auto excelAction = [&](const char* name, const QString& caption, auto run) {
        connect(ui::menuAction(exportMenu, name, caption), &QAction::triggered, this, run);
    };
    excelAction("ac_excel_screen", QStringLiteral("화면"), [this] { ac_excel_screenExecute(); });
    excelAction("ac_excel_all", QStringLiteral("상세"),
                [this] { ExcelWorkbook(deals::LedgerWorkbookKind::Detail); });
    excelAction("ac_excel_sumup", QStringLiteral("적요"),
                [this] { ExcelWorkbook(deals::LedgerWorkbookKind::Summary); });
    excelAction("ac_excel_product", QStringLiteral("거래"),
                [this] { ExcelWorkbook(deals::LedgerWorkbookKind::Lines); });
    // The imports store deals of any customer; the ledger shows them when a customer is chosen.
    deals::addImportMenu(excelMenu, this, "ac_ExcelDiscountImport", {});
    title->addWidget(ac_ext);
    // The hand-over menus get functions instead of values: customer, chosen header and panel are
    // read when a function runs, not when the menus are built, at which point cu_no is still 0.
    deals::LedgerHandOver handOver;
    handOver.caller = QStringLiteral("DealManagement");
    handOver.single = [this] { ac_myungseExecute(); };
    // Finds the chosen header by its number among the rows last read and passes on its date and
    // kind. With SelectNO 812 and shown rows 810, 811 and 812, the third row fills r.chosen. When
    // nothing is chosen, or the number is not among the shown rows, r.chosen keeps its default and
    // only the customer number is passed.
    handOver.selection = [this] {
        statement::SelectionOpenRequest r;
        r.cu_no = cu_no;
        if (selection.chosen())
            for (const deals::LedgerHeader& h : ledger_.shown)
                if (h.cs_no == selection.SelectNO) r.chosen = {h.date, h.kind};
        return r;
    };
    handOver.hasCustomer = [this] { return cu_no != 0; };
    // The customer block is taken from the panel's fields as they stand, not from the row last
    // loaded, so values typed but not yet saved go into the invoice request.
    handOver.invoiceRequest = [this] {
        const masterdata::CustomerEntry e = masterdata::customerEntryFromPanel(*this);
        // Filled by position, so this order must follow the members of deal::CustomerBlock. Two
        // text values swapped here would still compile and end up in each other's place.
        deal::CustomerBlock b{e.nick,  e.name,  e.saupcode, e.subcode, e.daepyo, e.cadd1,
                              e.cadd2, e.uptae, e.jongmok,  e.tel1,    e.tel2};
        return deals::ledgerInvoiceRequest(dbmdl_f, ledger_.shown, selection, cu_no, b);
    };
    handOver.refresh = [this] { WriteContentsToGrid(); };
    deals::addHandOverMenus(bar, this, handOver);
    v->addWidget(titleBar);

    // Upper band: the customer panel, the search bar and the customer list.
    auto* upper = new QSplitter(Qt::Horizontal, this);
    scb_customer = new QScrollArea(upper);
    scb_customer->setObjectName(QStringLiteral("scb_customer"));
    // Lets the panel follow the width of the scroll area; otherwise it would stay at its own size
    // and the fields would not widen when the splitter is dragged.
    scb_customer->setWidgetResizable(true);
    auto* panel = new QWidget(scb_customer);
    panel->setObjectName(QStringLiteral("pnl_customer"));
    auto* form = new QGridLayout(panel);
    form->setContentsMargins(4, 4, 4, 4);
    form->setVerticalSpacing(2);
    form->setHorizontalSpacing(4);
    edt_nick = ui::lineEdit(panel, "edt_nick", 40);
    med_saupcode = ui::lineEdit(panel, "med_saupcode", 0);
    // The mask takes three, two and five digits with fixed dashes, and shows _ for a place not yet
    // typed: 1234567890 appears as 123-45-67890.
    code::maskBusinessNumber(med_saupcode, QStringLiteral("000-00-00000;_"));
    edt_code = ui::lineEdit(panel, "edt_code", 20);
    chb_fill = new QCheckBox(QStringLiteral("채움"), panel);
    chb_fill->setObjectName(QStringLiteral("chb_fill"));
    chb_fill->setChecked(true);
    // Keeps the box out of the Tab order, so Tab goes on from the code without stopping here; it
    // can still be clicked with the mouse.
    chb_fill->setFocusPolicy(Qt::NoFocus);
    edt_name = ui::lineEdit(panel, "edt_name", 40);
    // The names are cut to their columns on leaving the field, with a word to the user, as in
    // the customer window: a pasted name is not cut silently at the save.
    ui::limitBytes(edt_nick, 40, QStringLiteral("거래처명"));
    ui::limitBytes(edt_name, 40, QStringLiteral("상호"));
    edt_daepyo = ui::lineEdit(panel, "edt_daepyo", 30);
    edt_cpost = ui::lineEdit(panel, "edt_cpost", 7);
    edt_cadd1 = ui::lineEdit(panel, "edt_cadd1", 70);
    edt_cadd2 = ui::lineEdit(panel, "edt_cadd2", 70);
    btn_cpostfind = new QToolButton(panel);
    btn_cpostfind->setObjectName(QStringLiteral("btn_cpostfind"));
    btn_cpostfind->setText(QStringLiteral("…"));
    btn_cpostfind->setToolTip(QStringLiteral("우편번호 찾기"));
    edt_uptae = ui::lineEdit(panel, "edt_uptae", 40);
    edt_jongmok = ui::lineEdit(panel, "edt_jongmok", 40);
    edt_subcode = ui::lineEdit(panel, "edt_subcode", 4);
    edt_tel1 = ui::lineEdit(panel, "edt_tel1", 30);
    edt_tel2 = ui::lineEdit(panel, "edt_tel2", 30);
    edt_fax = ui::lineEdit(panel, "edt_fax", 30);
    edt_cudamdang = ui::lineEdit(panel, "edt_cudamdang", 30);
    edt_handphon = ui::lineEdit(panel, "edt_handphon", 30);
    edt_email = ui::lineEdit(panel, "edt_email", 70);
    edt_memo = ui::lineEdit(panel, "edt_memo", 100);
    edt_cudamdang2 = ui::lineEdit(panel, "edt_cudamdang2", 30);
    edt_handphon2 = ui::lineEdit(panel, "edt_handphon2", 30);
    edt_email2 = ui::lineEdit(panel, "edt_email2", 70);
    cmb_gubun = combo(panel, "cmb_gubun", codewords::partnerWords());
    cmb_clas = combo(panel, "cmb_clas", {});
    edt_damdang = ui::lineEdit(panel, "edt_damdang", 30);
    btn_damdang = new QToolButton(panel);
    btn_damdang->setObjectName(QStringLiteral("btn_damdang"));
    btn_damdang->setText(QStringLiteral("…"));
    btn_damdang->setToolTip(QStringLiteral("사원 찾기"));
    cmb_tax = combo(panel, "cmb_tax", codewords::vatEntryWords());
    ced_won = new ui::MoneyBox(panel);
    ced_won->setObjectName(QStringLiteral("ced_won"));
    ced_safewon = new ui::MoneyBox(panel);
    ced_safewon->setObjectName(QStringLiteral("ced_safewon"));
    // A proper balance is a size, never a debt's side: the opening balance keeps its sign.
    ced_safewon->setMinusTaken(false);
    // Its parent is the window and no layout holds it, so without the hide() below it would be
    // drawn over the window's top left corner.
    dte_date = new ui::DateBox(this);
    dte_date->setObjectName(QStringLiteral("dte_date"));
    dte_date->hide();  // the registration date travels with the panel, unseen
    ac_cu_new = button(panel, "ac_cu_new", QStringLiteral("등록"));
    ac_cu_edt = button(panel, "ac_cu_edt", QStringLiteral("수정"));
    ac_cu_sav = button(panel, "ac_cu_sav", QStringLiteral("저장"));
    ac_cu_cnc = button(panel, "ac_cu_cnc", QStringLiteral("취소"));
    // A second name for the same button, not a second button: connecting both names to the save
    // would run it twice for one click.
    btn_cu_sav = ac_cu_sav;
    for (QPushButton* b : {ac_cu_new, ac_cu_edt, ac_cu_sav, ac_cu_cnc}) b->setToolTip(b->text());

    // Puts several widgets into one holder so that they fill a single grid cell. The number beside
    // each is its stretch: {edt_code, 1}, {chb_fill, 0} lets the code field take the spare width
    // while the check box keeps its natural size. Adding a widget to the row moves it under the
    // holder w, which itself belongs to the panel.
    auto hbox = [&](std::initializer_list<std::pair<QWidget*, int>> ws) {
        auto* w = new QWidget(panel);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        for (auto [x, stretch] : ws) h->addWidget(x, stretch);
        return w;
    };
    int r = 0;
    // Places a caption and its field on row r and then moves r on. The caption has to be added
    // first, in its own statement, because the field's r++ changes the row: the first call uses
    // cells (0,0) and (0,1) and leaves r at 1.
    auto line = [&](const QString& caption, QWidget* w) {
        form->addWidget(new QLabel(caption, panel), r, 0);
        form->addWidget(w, r++, 1);
    };
    line(QStringLiteral("*거래처"), edt_nick);
    line(QStringLiteral("사업자번호"), med_saupcode);
    line(QStringLiteral("*코드"), hbox({{edt_code, 1}, {chb_fill, 0}}));
    line(QStringLiteral("*상호"), edt_name);
    line(QStringLiteral("대표"), edt_daepyo);
    line(QStringLiteral("주소"), hbox({{edt_cpost, 1}, {btn_cpostfind, 0}}));
    // An empty caption still takes a row, so the two address lines stay under the postcode in the
    // field column.
    line(QString(), edt_cadd1);
    line(QString(), edt_cadd2);
    line(QStringLiteral("업태"), edt_uptae);
    line(QStringLiteral("종목"), edt_jongmok);
    line(QStringLiteral("종사업장번호"), edt_subcode);
    line(QStringLiteral("전화1"), edt_tel1);
    line(QStringLiteral("전화2"), edt_tel2);
    line(QStringLiteral("Fax"), edt_fax);
    line(QStringLiteral("담당1"), edt_cudamdang);
    line(QStringLiteral("휴대폰"), edt_handphon);
    line(QStringLiteral("e-mail"), edt_email);
    line(QStringLiteral("메모"), edt_memo);
    line(QStringLiteral("담당2"), edt_cudamdang2);
    line(QStringLiteral("휴대폰"), edt_handphon2);
    line(QStringLiteral("e-mail"), edt_email2);
    line(QStringLiteral("구분"), cmb_gubun);
    line(QStringLiteral("출고"), cmb_clas);
    line(QStringLiteral("담당사원"), hbox({{edt_damdang, 1}, {btn_damdang, 0}}));
    line(QStringLiteral("과세"), cmb_tax);
    line(QStringLiteral("기초액"), ced_won);
    line(QStringLiteral("적정액"), ced_safewon);
    // The 27 lines above used rows 0 to 26, so the buttons go on row 27 and span both columns. The
    // four equal stretches give them the same share of the width.
    form->addWidget(hbox({{ac_cu_new, 1}, {ac_cu_edt, 1}, {ac_cu_sav, 1}, {ac_cu_cnc, 1}}), r++, 0,
                    1, 2);
    // r is now 28, an empty row that takes the spare height; without it a tall window would spread
    // the fields apart. A line added to the form must come before this statement to keep that row
    // last.
    form->setRowStretch(r, 1);
    // The panel is handed over after its layout is complete, and the scroll area owns it from
    // here.
    scb_customer->setWidget(panel);
    scb_customer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the whole panel beside its vertical scroll bar: with no horizontal scrolling, a
    // narrower area cut the fields and buttons off on the right.
    scb_customer->setMinimumWidth(
        std::max(340, panel->minimumSizeHint().width() + 2 * scb_customer->frameWidth() +
                          scb_customer->verticalScrollBar()->sizeHint().width()));

    auto* listSide = new QWidget(upper);
    auto* lv = new QVBoxLayout(listSide);
    lv->setContentsMargins(0, 0, 0, 0);
    auto* find = new QHBoxLayout;
    lab_language = new QLabel(QStringLiteral("거래처"), listSide);
    lab_language->setObjectName(QStringLiteral("lab_language"));
    edt_find = ui::lineEdit(listSide, "edt_find", 0);
    cmb_find = combo(listSide, "cmb_find", deals::searchModeWords());
    btn_find = button(listSide, "btn_find", QStringLiteral("찾기"));
    btn_all = button(listSide, "btn_all", QStringLiteral("전체"));
    find->addWidget(lab_language);
    find->addWidget(edt_find, 1);
    find->addWidget(cmb_find);
    find->addWidget(btn_find);
    find->addWidget(btn_all);
    lv->addLayout(find);
    cuGrid1 = new ui::GridView(listSide);
    cuGrid1->setObjectName(QStringLiteral("cuGrid1"));
    lv->addWidget(cuGrid1, 1);
    // The order of these two calls sets the splitter indexes used below: 0 is the customer panel,
    // 1 the list. Spare width goes to the list, and setSizes starts the panel at its minimum
    // width.
    upper->addWidget(scb_customer);
    upper->addWidget(listSide);
    upper->setStretchFactor(1, 1);
    upper->setCollapsible(0, false);  // dragged to nothing, the panel could not come back whole
    upper->setSizes({scb_customer->minimumWidth(), 700});

    // Period bar.
    const deals::LedgerPeriodStrip periodStrip = deals::makePeriodStrip(this);
    auto* strip = periodStrip.layout;
    period = periodStrip.period;
    // Every shared shortcut refreshes the ledger after it set the dates.
    dates_ = new ListPeriod(period, [this] { WriteContentsToGrid(); });
    btn_view = periodStrip.view;

    // The ledger and the band under it.
    MaeGrid1 = new ui::GridView(this);
    MaeGrid1->setObjectName(QStringLiteral("MaeGrid1"));
    // The stack shows one page at a time. SumGrid1 is added first, which makes it the current
    // page, so the band opens on the totals; detail.build then gets the same stack for the detail
    // grids.
    band = new QStackedWidget(this);
    band->setObjectName(QStringLiteral("band"));
    SumGrid1 = new ui::GridView(band);
    SumGrid1->setObjectName(QStringLiteral("SumGrid1"));
    band->addWidget(SumGrid1);
    detail.build(this, band, QStringLiteral("DealManagement"));
    // Runs after all three grids exist and before the connections are made, because it sets the
    // column indexes that cell access relies on.
    buildGrids();

    auto* lower = new QSplitter(Qt::Vertical, this);
    lower->addWidget(MaeGrid1);
    lower->addWidget(band);
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 1);

    auto* whole = new QSplitter(Qt::Vertical, this);
    // A splitter holds widgets, not layouts, so the customer band and the period strip are wrapped
    // in this one widget. The strip then keeps its height, and the customer band, with stretch 1,
    // takes the rest of the upper part.
    auto* top = new QWidget(whole);
    auto* tv = new QVBoxLayout(top);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->addWidget(upper, 1);
    tv->addLayout(strip);
    whole->addWidget(top);
    whole->addWidget(lower);
    whole->setStretchFactor(0, 2);
    whole->setStretchFactor(1, 3);
    v->addWidget(whole, 1);
    outer->addLayout(v, 1);

    // Right-hand button column.
    auto* side = new QVBoxLayout;
    // The position i of a button is what NewDeal receives, so the order of the returned buttons
    // decides which deal a click starts. The second function receives a batch kind as a letter.
    newDealButtons = deals::addNewDealButtons(
        this, side, [this](int i) { NewDeal(i); }, [this](QChar kind) { BatchEntry(kind); });
    // These names are fixed positions in the vector. A change in the order of the new-deal actions
    // must be repeated here, or a name would refer to another deal's button; the list must hold at
    // least eight, as the index is not checked.
    ac_maechul = newDealButtons[0];
    ac_banip = newDealButtons[1];
    ac_maeip = newDealButtons[2];
    ac_banchul = newDealButtons[3];
    ac_sugum = newDealButtons[4];
    ac_suhal = newDealButtons[5];
    ac_jigup = newDealButtons[6];
    ac_jihal = newDealButtons[7];
    const deals::LedgerEditButtons edits = deals::addEditButtons(
        this, side, QStringLiteral("https://www.quorvan.co.kr/help/dealmanagement.html"));
    ac_edt = edits.edit;
    ac_del = edits.remove;
    ac_help = edits.help;
    outer->addLayout(side);

    // The four shortcuts of this window beside the shared eighteen, under them in the panel.
    QFrame* pnl = period->pnl_date;
    // Makes room for two more rows of buttons. They are 22 high at tops 178 and 202, so the first
    // ends at 200 and the second at 224, with a gap of 2 between them.
    pnl->setFixedSize(pnl->width(), pnl->height() + 50);
    auto shortcut = [&](const char* name, const QString& caption, int left, int top) {
        auto* b = new QToolButton(pnl);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        // Places are absolute because no layout arranges these buttons. With a width of 61 the
        // left column runs from 33 to 94 and the right one starts at 96. If the shared panel's own
        // shortcuts move, these positions must be changed by hand.
        b->setGeometry(left, top, 61, 22);
        return b;
    };
    btn_recent3 = shortcut("btn_recent3", QStringLiteral("최근3개월"), 33, 178);
    btn_recent6 = shortcut("btn_recent6", QStringLiteral("최근6개월"), 96, 178);
    btn_recent12 = shortcut("btn_recent12", QStringLiteral("최근1년"), 33, 202);
    btn_alldate = shortcut("btn_alldate", QStringLiteral("모두"), 96, 202);
    // The period ends on the working date, taken at midnight, and the function passed in derives
    // its start from that same date. The dates are set before usePanelDates() and the ledger is
    // read last, so the read sees the new period. The panel's button is triggered only while the
    // panel is shown.
    auto recent = [this](QDateTime (*start)(const QDateTime&)) {
        const QDateTime now = QDateTime(workingDate(), QTime(0, 0));
        period->setPeriod(start(now).date(), now.date());
        dates_->usePanelDates();
        if (period->panelShown()) period->ac_btn_date->trigger();  // closes the panel
        WriteContentsToGrid();
    };
    // [=] copies recent into the connection. That is needed because recent is a local of the
    // constructor and is gone by the time the button is clicked; the copy holds just the window
    // pointer.
    connect(btn_recent3, &QToolButton::clicked, this, [=] { recent(&datetext::Month3start); });
    connect(btn_recent6, &QToolButton::clicked, this, [=] { recent(&datetext::Month6start); });
    connect(btn_recent12, &QToolButton::clicked, this, [=] { recent(&datetext::Month12start); });
    connect(btn_alldate, &QToolButton::clicked, this, [this] {
        if (period->panelShown()) period->ac_btn_date->trigger();
        dates_->showAll();
    });

    // Goes through QWidget::close and so through closeEvent, the same way as the window frame's
    // own close button.
    connect(ac_ext, &QPushButton::clicked, this, &QWidget::close);
    connect(btn_find, &QPushButton::clicked, this, &TDealManagement_f::SearchCustomers);
    connect(edt_find, &QLineEdit::returnPressed, this, &TDealManagement_f::SearchCustomers);
    connect(btn_all, &QPushButton::clicked, this, &TDealManagement_f::ShowAllCustomers);
    // The first 조회 after a break reads on the new attachment rather than only tell of it.
    connect(btn_view, &QPushButton::clicked, this,
            [this] { listread::search([this] { WriteContentsToGrid(); }); });
    // The clicked index is dropped, so ChooseCustomer has to take the row from the grid itself;
    // its argument tells a mouse click from Enter.
    connect(cuGrid1->treeView(), &QTreeView::clicked, this,
            [this](const QModelIndex&) { ChooseCustomer(false); });
    gridcolumns::onEnter(cuGrid1, [this] { ChooseCustomer(true); });
    deals::connectHeaderList(
        MaeGrid1, this, [this](int line) { ChooseHeader(line); }, [this] { ac_edtExecute(); });
    connect(ac_edt, &QPushButton::clicked, this, &TDealManagement_f::ac_edtExecute);
    connect(ac_del, &QPushButton::clicked, this, &TDealManagement_f::ac_delExecute);
    connect(ac_cu_new, &QPushButton::clicked, this, &TDealManagement_f::ac_cu_newExecute);
    connect(ac_cu_edt, &QPushButton::clicked, this, &TDealManagement_f::ac_cu_edtExecute);
    connect(ac_cu_sav, &QPushButton::clicked, this, &TDealManagement_f::ac_cu_savExecute);
    connect(ac_cu_cnc, &QPushButton::clicked, this, &TDealManagement_f::ac_cu_cncExecute);
    connect(btn_cpostfind, &QToolButton::clicked, this, &TDealManagement_f::openPostal);
    connect(btn_damdang, &QToolButton::clicked, this, [this] { openEmployeeFind(false); });
    // editingFinished comes on Enter or when the field is left. An empty trade name then takes the
    // nickname, while one already filled stays: correcting the nickname later does not change it.
    // Text set by code does not raise this signal, so showing a stored customer copies nothing by
    // itself.
    connect(edt_nick, &QLineEdit::editingFinished, this, [this] {
        if (edt_name->text().isEmpty()) edt_name->setText(edt_nick->text());
    });
    // The list type is written out because the controls have different classes and the compiler
    // could not deduce a common one from the braces.
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmb_gubun, cmb_clas, cmb_tax, ced_won, ced_safewon,
                                         period->startdate, period->enddate})
        w->installEventFilter(this);
    // panelEdits() hands out the field pointers, so this must stay below their creation. Qt keeps
    // one entry per filter and object, so installing it again on a field already covered would not
    // deliver its events twice.
    for (QLineEdit* e : panelEdits()) e->installEventFilter(this);
    edt_damdang->installEventFilter(this);
    // A QLabel has no clicked signal, so mouse events on it can reach the window only through the
    // filter.
    lab_language->installEventFilter(this);
}

// Each column call adds a column to its grid and returns the index, which the members keep for
// later cell access; the order of the calls is therefore the order of the indexes. Code elsewhere
// should use the members and not plain numbers, so that a column can be inserted here without
// touching it. The columns of a grid are all added before applyArrangement() runs on it.
void TDealManagement_f::buildGrids() {
    using namespace gridcolumns;
    {
        ui::GridData& g = cuGrid1->data();
        cuCode = shown(g, "cuGrid1TV1code", QStringLiteral("코드"), 50);
        cuNick = shown(g, "cuGrid1TV1nick", QStringLiteral("거래처명"), 134);
        cuDaepyo = shown(g, "cuGrid1TV1daepyo", QStringLiteral("대표"), 55);
        cuTel1 = shown(g, "cuGrid1TV1tel1", QStringLiteral("전화번호"), 85);
        // Captioned as the employee in charge, although the member is called cuName; it is not the
        // trade name, for which this list has no column.
        cuName = shown(g, "cuGrid1TV1name", QStringLiteral("담당사원"), 55);
        cuTel2 = shown(g, "cuGrid1TV1tel2", QStringLiteral("전화번호2"), 85);
        cuFax = shown(g, "cuGrid1TV1fax", QStringLiteral("FAX"), 82);
        cuHandphone = shown(g, "cuGrid1TV1handphone", QStringLiteral("휴대폰"), 82);
        cuNowwon = deals::moneyColumn(g, "cuGrid1TV1nowwon", QStringLiteral("잔액"), 80,
                                      deals::wonFormat());
        cuCuno = hiddenKey(g, "cuGrid1TV1cuno");
        // Never displayed, but the style function below reads the partner kind from it, so a row
        // needs it filled to get its colour.
        cuGubun = hiddenText(g, "cuGrid1TV1gubun");
        // Chooses the style cell by cell. The balance column is decided first, so its sign wins
        // over the partner kind: -5000 is red, while 0 and 5000 are black. Other cells follow the
        // kind I, M or O, and any other text, including an empty one, returns nullptr and leaves
        // the cell without a special style.
        g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
            const ui::GridData& d = cuGrid1->data();
            if (col == cuNowwon)
                return deals::sharedStyle(d.number(row, cuNowwon) < 0
                                              ? QStringLiteral("RedText")
                                              : QStringLiteral("BlackText"));
            const QString& k = d.text(row, cuGubun);
            if (k == u"I") return deals::sharedStyle(QStringLiteral("GridStyle_I"));
            if (k == u"M") return deals::sharedStyle(QStringLiteral("GridStyle_M"));
            if (k == u"O") return deals::sharedStyle(QStringLiteral("GridStyle_O"));
            return nullptr;
        };
        cuGrid1->setShowIndicator(true);
        cuGrid1->setShowGroupByBox(false);
        cuGrid1->applyArrangement();
        layoutMenu(this, cuGrid1, kLayoutCu)->setObjectName(QStringLiteral("pupCu"));
    }
    {
        ui::GridData& g = MaeGrid1->data();
        maeMyung = shown(g, "MaeGrid1TV1myung", QStringLiteral("거래명세서"), 66);
        maeTax = shown(g, "MaeGrid1TV1tax", QStringLiteral("세금계산서"), 66);
        maeDate = shown(g, "MaeGrid1TV1date", QStringLiteral("거래일자"), 80);
        maeGubun = shown(g, "MaeGrid1TV1gubun", QStringLiteral("구분"), 55);
        maeJukyo = shown(g, "MaeGrid1TV1jukyo", QStringLiteral("적요"), 200);
        maeIpchul = deals::moneyColumn(g, "MaeGrid1TV1ipchul", QStringLiteral("거래액"), 90,
                                       deals::wonFormat());
        maeSuji = deals::moneyColumn(g, "MaeGrid1TV1suji", QStringLiteral("결제액"), 90,
                                     deals::wonFormat());
        maeSum = deals::moneyColumn(g, "MaeGrid1TV1sum", QStringLiteral("잔액"), 120,
                                    deals::wonFormat());
        maeMemo = shown(g, "MaeGrid1TV1memo", QStringLiteral("메모"), 490);
        // The hidden columns carry what a row needs besides its visible text: its number, the kind
        // code that the style function looks up, and the match text.
        maeNo = hiddenKey(g, "MaeGrid1TV1no");
        maeGbcode = hiddenText(g, "MaeGrid1TV1gbcodefirst");
        maeMatch = hiddenText(g, "MaeGrid1TV1match");
        // The balance column depends on its sign alone and is settled before the kind is looked
        // up, so a row with an unknown kind still shows a negative balance in red. For the others
        // the kind code decides: the 구분 cell takes the kind's own style, both money columns share
        // its amount style, and date, summary and memo stay plain.
        g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
            const ui::GridData& d = MaeGrid1->data();
            if (col == maeSum)
                return deals::sharedStyle(d.number(row, maeSum) < 0 ? QStringLiteral("RedText")
                                                                    : QStringLiteral("BlackText"));
            const deal::Kind* k = deal::kind(d.text(row, maeGbcode));
            // An empty or unknown code may have no kind, so this test must stay before the first
            // use of k.
            if (!k) return nullptr;
            if (col == maeGubun) return deals::sharedStyle(k->kindStyle);
            if (col == maeIpchul || col == maeSuji) return deals::sharedStyle(k->amountStyle);
            return nullptr;
        };
        MaeGrid1->setShowIndicator(true);
        MaeGrid1->setShowGroupByBox(false);
        MaeGrid1->applyArrangement();
        layoutMenu(this, MaeGrid1, kLayoutMae)->setObjectName(QStringLiteral("pupMae"));
    }
    // Takes sumBlank and sumFirst as the places to put the totals grid's column indexes; neither
    // has a value before this call.
    deals::designTotalsGrid(SumGrid1, sumBlank, sumFirst);
}
