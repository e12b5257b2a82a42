#include "deals/DealManagement.h"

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
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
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
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TDealManagement_f* DealManagement_f = nullptr;

using customerlookup::Row;

namespace {

const QString kTag = QStringLiteral("DealManagement");
const QString kPostalTag = QStringLiteral("5");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const double kEmpty = std::numeric_limits<double>::quiet_NaN();

// The layout files of the five grids.
const QString kLayoutCu = QStringLiteral("DealManagementcu");
const QString kLayoutMae = QStringLiteral("DealManagementmae");
const QString kLayoutM = QStringLiteral("DealManagementm");
const QString kLayoutS = QStringLiteral("DealManagements");
const QString kLayoutH = QStringLiteral("DealManagementh");

using ui::button;

QLineEdit* edit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

}  // namespace

TDealManagement_f::TDealManagement_f(QWidget* parent)
    : QWidget(parent), book_(dbmdl_f), store_(dbmdl_f), panel_(dbmdl_f), employeeTag_(kTag, this) {
    setObjectName(QStringLiteral("DealManagement_f"));
    DealManagement_f = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("거래처별 거래장"));
    deal::registerOpener(kTag, this);
    deal::registerBatchOpener(kTag, this);
    postal::registerTarget(kPostalTag, this);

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
    title->addWidget(btn_excel);
    connect(btn_excel, &QPushButton::clicked, this,
            [this] { ExcelWorkbook(deals::LedgerWorkbookKind::Detail); });
    connect(btn_print, &QPushButton::clicked, this,
            [this] { PrintLedger(LedgerPrintKind::Detail); });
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
    deals::LedgerHandOver handOver;
    handOver.caller = QStringLiteral("DealManagement");
    handOver.single = [this] { ac_myungseExecute(); };
    handOver.selection = [this] {
        statement::SelectionOpenRequest r;
        r.cu_no = cu_no;
        if (selection.chosen())
            for (const deals::LedgerHeader& h : ledger_.shown)
                if (h.cs_no == selection.SelectNO) r.chosen = {h.date, h.kind};
        return r;
    };
    handOver.hasCustomer = [this] { return cu_no != 0; };
    handOver.invoiceRequest = [this] {
        const masterdata::CustomerEntry e = masterdata::customerEntryFromPanel(*this);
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
    scb_customer->setWidgetResizable(true);
    auto* panel = new QWidget(scb_customer);
    panel->setObjectName(QStringLiteral("pnl_customer"));
    auto* form = new QGridLayout(panel);
    form->setContentsMargins(4, 4, 4, 4);
    form->setVerticalSpacing(2);
    form->setHorizontalSpacing(4);
    edt_nick = edit(panel, "edt_nick", 40);
    med_saupcode = edit(panel, "med_saupcode", 0);
    med_saupcode->setInputMask(QStringLiteral("000-00-00000;_"));
    edt_code = edit(panel, "edt_code", 20);
    chb_fill = new QCheckBox(QStringLiteral("채움"), panel);
    chb_fill->setObjectName(QStringLiteral("chb_fill"));
    chb_fill->setChecked(true);
    chb_fill->setFocusPolicy(Qt::NoFocus);
    edt_name = edit(panel, "edt_name", 40);
    edt_daepyo = edit(panel, "edt_daepyo", 30);
    edt_cpost = edit(panel, "edt_cpost", 7);
    edt_cadd1 = edit(panel, "edt_cadd1", 70);
    edt_cadd2 = edit(panel, "edt_cadd2", 70);
    btn_cpostfind = new QToolButton(panel);
    btn_cpostfind->setObjectName(QStringLiteral("btn_cpostfind"));
    btn_cpostfind->setText(QStringLiteral("…"));
    btn_cpostfind->setToolTip(QStringLiteral("우편번호 찾기"));
    edt_uptae = edit(panel, "edt_uptae", 40);
    edt_jongmok = edit(panel, "edt_jongmok", 40);
    edt_subcode = edit(panel, "edt_subcode", 4);
    edt_tel1 = edit(panel, "edt_tel1", 30);
    edt_tel2 = edit(panel, "edt_tel2", 30);
    edt_fax = edit(panel, "edt_fax", 30);
    edt_cudamdang = edit(panel, "edt_cudamdang", 30);
    edt_handphon = edit(panel, "edt_handphon", 30);
    edt_email = edit(panel, "edt_email", 70);
    edt_memo = edit(panel, "edt_memo", 100);
    edt_cudamdang2 = edit(panel, "edt_cudamdang2", 30);
    edt_handphon2 = edit(panel, "edt_handphon2", 30);
    edt_email2 = edit(panel, "edt_email2", 70);
    cmb_gubun = combo(panel, "cmb_gubun", codewords::partnerWords());
    cmb_clas = combo(panel, "cmb_clas", {});
    edt_damdang = edit(panel, "edt_damdang", 30);
    btn_damdang = new QToolButton(panel);
    btn_damdang->setObjectName(QStringLiteral("btn_damdang"));
    btn_damdang->setText(QStringLiteral("…"));
    btn_damdang->setToolTip(QStringLiteral("사원 찾기"));
    cmb_tax = combo(panel, "cmb_tax", codewords::vatEntryWords());
    ced_won = new ui::MoneyBox(panel);
    ced_won->setObjectName(QStringLiteral("ced_won"));
    ced_safewon = new ui::MoneyBox(panel);
    ced_safewon->setObjectName(QStringLiteral("ced_safewon"));
    dte_date = new ui::DateBox(this);
    dte_date->setObjectName(QStringLiteral("dte_date"));
    dte_date->hide();  // the registration date travels with the panel, unseen
    ac_cu_new = button(panel, "ac_cu_new", QStringLiteral("등록"));
    ac_cu_edt = button(panel, "ac_cu_edt", QStringLiteral("수정"));
    ac_cu_sav = button(panel, "ac_cu_sav", QStringLiteral("저장"));
    ac_cu_cnc = button(panel, "ac_cu_cnc", QStringLiteral("취소"));
    btn_cu_sav = ac_cu_sav;
    for (QPushButton* b : {ac_cu_new, ac_cu_edt, ac_cu_sav, ac_cu_cnc}) b->setToolTip(b->text());

    auto hbox = [&](std::initializer_list<std::pair<QWidget*, int>> ws) {
        auto* w = new QWidget(panel);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        for (auto [x, stretch] : ws) h->addWidget(x, stretch);
        return w;
    };
    int r = 0;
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
    form->addWidget(hbox({{ac_cu_new, 1}, {ac_cu_edt, 1}, {ac_cu_sav, 1}, {ac_cu_cnc, 1}}), r++, 0,
                    1, 2);
    form->setRowStretch(r, 1);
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
    edt_find = edit(listSide, "edt_find", 0);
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
    upper->addWidget(scb_customer);
    upper->addWidget(listSide);
    upper->setStretchFactor(1, 1);
    upper->setCollapsible(0, false);  // dragged to nothing, the panel could not come back whole
    upper->setSizes({scb_customer->minimumWidth(), 700});

    // Period bar.
    const deals::LedgerPeriodStrip periodStrip = deals::makePeriodStrip(this);
    auto* strip = periodStrip.layout;
    period = periodStrip.period;
    btn_view = periodStrip.view;

    // The ledger and the band under it.
    MaeGrid1 = new ui::GridView(this);
    MaeGrid1->setObjectName(QStringLiteral("MaeGrid1"));
    band = new QStackedWidget(this);
    band->setObjectName(QStringLiteral("band"));
    SumGrid1 = new ui::GridView(band);
    SumGrid1->setObjectName(QStringLiteral("SumGrid1"));
    band->addWidget(SumGrid1);
    detail.build(this, band, QStringLiteral("DealManagement"));
    buildGrids();

    auto* lower = new QSplitter(Qt::Vertical, this);
    lower->addWidget(MaeGrid1);
    lower->addWidget(band);
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 1);

    auto* whole = new QSplitter(Qt::Vertical, this);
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
    newDealButtons = deals::addNewDealButtons(
        this, side, [this](int i) { NewDeal(i); }, [this](QChar kind) { BatchEntry(kind); });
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
    pnl->setFixedSize(pnl->width(), pnl->height() + 50);
    auto shortcut = [&](const char* name, const QString& caption, int left, int top) {
        auto* b = new QToolButton(pnl);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setGeometry(left, top, 61, 22);
        return b;
    };
    btn_recent3 = shortcut("btn_recent3", QStringLiteral("최근3개월"), 33, 178);
    btn_recent6 = shortcut("btn_recent6", QStringLiteral("최근6개월"), 96, 178);
    btn_recent12 = shortcut("btn_recent12", QStringLiteral("최근1년"), 33, 202);
    btn_alldate = shortcut("btn_alldate", QStringLiteral("모두"), 96, 202);
    auto recent = [this](QDateTime (*start)(const QDateTime&)) {
        const QDateTime now = QDateTime(workingDate(), QTime(0, 0));
        period->setPeriod(start(now).date(), now.date());
        if (period->panelShown()) period->ac_btn_date->trigger();  // closes the panel
        WriteContentsToGrid();
    };
    connect(btn_recent3, &QToolButton::clicked, this, [=] { recent(&datetext::Month3start); });
    connect(btn_recent6, &QToolButton::clicked, this, [=] { recent(&datetext::Month6start); });
    connect(btn_recent12, &QToolButton::clicked, this, [=] { recent(&datetext::Month12start); });
    connect(btn_alldate, &QToolButton::clicked, this, [this] {
        if (period->panelShown()) period->ac_btn_date->trigger();
        allDates_ = true;
        WriteContentsToGrid();
    });
    // Every shared shortcut refreshes the ledger after it set the dates.
    for (QAction* a : period->Action_Date->findChildren<QAction*>())
        if (a != period->ac_btn_date)
            connect(a, &QAction::triggered, this, &TDealManagement_f::WriteContentsToGrid);
    for (QDateEdit* d : {period->startdate, period->enddate})
        connect(d, &QDateEdit::dateChanged, this, [this] { allDates_ = false; });

    connect(ac_ext, &QPushButton::clicked, this, &QWidget::close);
    connect(btn_find, &QPushButton::clicked, this, &TDealManagement_f::SearchCustomers);
    connect(edt_find, &QLineEdit::returnPressed, this, &TDealManagement_f::SearchCustomers);
    connect(btn_all, &QPushButton::clicked, this, &TDealManagement_f::ShowAllCustomers);
    connect(btn_view, &QPushButton::clicked, this, &TDealManagement_f::WriteContentsToGrid);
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
    connect(edt_nick, &QLineEdit::editingFinished, this, [this] {
        if (edt_name->text().isEmpty()) edt_name->setText(edt_nick->text());
    });
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmb_gubun, cmb_clas, cmb_tax, ced_won, ced_safewon,
                                         period->startdate, period->enddate})
        w->installEventFilter(this);
    for (QLineEdit* e : panelEdits()) e->installEventFilter(this);
    edt_damdang->installEventFilter(this);
    lab_language->installEventFilter(this);
}

TDealManagement_f::~TDealManagement_f() {
    deal::unregisterOpener(kTag, this);
    deal::unregisterBatchOpener(kTag, this);
    postal::unregisterTarget(kPostalTag, this);
    if (DealManagement_f == this) DealManagement_f = nullptr;
}

QList<QLineEdit*> TDealManagement_f::panelEdits() const {
    return {edt_nick,       edt_code,      med_saupcode,  edt_name,     edt_daepyo,  edt_cpost,
            edt_cadd1,      edt_cadd2,     edt_uptae,     edt_jongmok,  edt_subcode, edt_tel1,
            edt_tel2,       edt_fax,       edt_cudamdang, edt_handphon, edt_email,   edt_memo,
            edt_cudamdang2, edt_handphon2, edt_email2};
}

void TDealManagement_f::buildGrids() {
    using namespace gridcolumns;
    {
        ui::GridData& g = cuGrid1->data();
        cuCode = shown(g, "cuGrid1TV1code", QStringLiteral("코드"), 50);
        cuNick = shown(g, "cuGrid1TV1nick", QStringLiteral("거래처명"), 134);
        cuDaepyo = shown(g, "cuGrid1TV1daepyo", QStringLiteral("대표"), 55);
        cuTel1 = shown(g, "cuGrid1TV1tel1", QStringLiteral("전화번호"), 85);
        cuName = shown(g, "cuGrid1TV1name", QStringLiteral("담당사원"), 55);
        cuTel2 = shown(g, "cuGrid1TV1tel2", QStringLiteral("전화번호2"), 85);
        cuFax = shown(g, "cuGrid1TV1fax", QStringLiteral("FAX"), 82);
        cuHandphone = shown(g, "cuGrid1TV1handphone", QStringLiteral("휴대폰"), 82);
        cuNowwon = deals::moneyColumn(g, "cuGrid1TV1nowwon", QStringLiteral("잔액"), 80,
                                      deals::wonFormat());
        cuCuno = hiddenKey(g, "cuGrid1TV1cuno");
        cuGubun = hiddenText(g, "cuGrid1TV1gubun");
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
        maeNo = hiddenKey(g, "MaeGrid1TV1no");
        maeGbcode = hiddenText(g, "MaeGrid1TV1gbcodefirst");
        maeMatch = hiddenText(g, "MaeGrid1TV1match");
        g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
            const ui::GridData& d = MaeGrid1->data();
            if (col == maeSum)
                return deals::sharedStyle(d.number(row, maeSum) < 0 ? QStringLiteral("RedText")
                                                                    : QStringLiteral("BlackText"));
            const deal::Kind* k = deal::kind(d.text(row, maeGbcode));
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
    deals::designTotalsGrid(SumGrid1, sumBlank, sumFirst);
}

void TDealManagement_f::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

QList<QWidget*> TDealManagement_f::panelControls() const {
    QList<QWidget*> l;
    for (QLineEdit* e : panelEdits()) l << e;
    l << edt_damdang << cmb_clas << cmb_tax << cmb_gubun << ced_won << ced_safewon << dte_date;
    return l;
}

bool TDealManagement_f::unsavedCustomer() const {
    return btn_cu_sav->isEnabled() && typed_.differs(panelControls());
}

void TDealManagement_f::closeEvent(QCloseEvent* e) {
    // A customer being entered on the panel is not closed away unasked.
    if (!ui::mayDiscard(unsavedCustomer())) {
        e->ignore();
        return;
    }
    deals::clearCallerTags();
    QWidget::closeEvent(e);
}

bool TDealManagement_f::eventFilter(QObject* o, QEvent* e) {
    // The label names the language the customer is searched in; the desktop's input method does
    // the switching itself.
    if (o == lab_language && e->type() == QEvent::MouseButtonPress) {
        lab_language->setText(lab_language->text() == u"거래처" ? QStringLiteral("Customer")
                                                                : QStringLiteral("거래처"));
        focusSearch();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == ced_safewon) {
                if (btn_cu_sav->isEnabled()) btn_cu_sav->setFocus();
            } else if (o == edt_damdang) {
                if (edt_damdang->text().isEmpty())
                    openEmployeeFind(true);
                else
                    edt_cpost->setFocus();
            } else {
                focusNextChild();
            }
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TDealManagement_f::FormShow() {
    setWindowTitle(QStringLiteral("거래처별 거래장"));
    static const ui::CellStyle plain;
    for (auto [view, name] :
         {std::pair{cuGrid1, kLayoutCu}, std::pair{MaeGrid1, kLayoutMae},
          std::pair{mGrid1, kLayoutM}, std::pair{sGrid1, kLayoutS}, std::pair{hGrid1, kLayoutH}})
        gridlayout::restoreAtShow(view, name, main_f ? main_f->EditedGrid : plain);
    edt_find->clear();
    edt_find->setFocus();
    ClearCustomerPanel();
    band->setCurrentWidget(SumGrid1);
    cu_cl = QStringLiteral("no");
    selection.clear();
    detail.applyDecimals();
    const QDate today = workingDate();
    const QDateTime now(today, QTime(0, 0));
    const QString view = settingsrow::text(dbmdl_f, QStringLiteral("ki_viewdate"));
    if (view == u"모두")
        period->setPeriod(QDate(2000, 1, 1), today);
    else if (view == u"올해")
        period->setPeriod(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
    else if (view == u"최근6개월")
        period->setPeriod(datetext::Month6start(now).date(), today);
    else if (view == u"이번분기")
        period->setPeriod(datetext::dateBeginOfQuarter(now).date(),
                          datetext::dateEndOfQuarter(now).date());
    else if (view == u"이번달")
        period->setPeriod(datetext::dateBeginOfMonth(now).date(),
                          datetext::dateEndOfMonth(now).date());
    allDates_ = false;
    lab_language->setText(settingsrow::text(dbmdl_f, QStringLiteral("ki_cu_language")) == u"영어"
                              ? QStringLiteral("Customer")
                              : QStringLiteral("거래처"));
    cmb_find->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("ki_cu_where")) == u"코드" ? 1 : 0);
    LoadCustomerList();
    if (cuGrid1->data().recordCount() > 0) btn_cu_sav->setEnabled(false);
    typed_.take(panelControls());
}

void TDealManagement_f::setCustomerRow(int rec, const deals::ListedCustomer& c) {
    ui::GridData& g = cuGrid1->data();
    g.setText(rec, cuCode, c.code);
    g.setText(rec, cuNick, c.nick);
    g.setText(rec, cuDaepyo, c.daepyo);
    g.setText(rec, cuTel1, c.tel1);
    g.setText(rec, cuName, c.da_name);
    g.setText(rec, cuTel2, c.tel2);
    g.setText(rec, cuFax, c.fax);
    g.setText(rec, cuHandphone, c.handphon);
    g.setNumber(rec, cuNowwon, c.nowwon);
    g.setNumber(rec, cuCuno, c.cu_no);
    g.setText(rec, cuGubun, c.gubun);
}

void TDealManagement_f::fillCustomers(const std::vector<deals::ListedCustomer>& rows) {
    ui::GridData& g = cuGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const deals::ListedCustomer& c : rows) setCustomerRow(g.appendRecord(), c);
    g.endUpdate();
    if (!g.shownRows().empty()) cuGrid1->focusRecord(g.shownRows().front());
    // The customer of the panel and the ledger stays the focused row; when the list no longer
    // holds him, the panel and his ledger are cleared, so that 매출 and the other commands never
    // act on a customer other than the one the list shows.
    using masterentry::Mode;
    const Mode mode = !btn_cu_sav->isEnabled() ? Mode::Selected
                      : cu_iporsu == u"i"      ? Mode::New
                                               : Mode::Editing;
    cu_SelLine = masterentry::followList(
        mode, cu_no != 0 ? g.findRecord(cuCuno, cu_no) : -1, cu_SelLine,
        [this](int rec) { cuGrid1->focusRecord(rec); },
        [this] {
            ClearCustomerPanel();
            ClearSelection();
        });
}

void TDealManagement_f::refreshBalances() {
    std::unordered_map<int, double> now;
    try {
        now = book_.presentBalances();
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    ui::GridData& g = cuGrid1->data();
    const int focused = cuGrid1->currentRecord();
    bool changed = false;
    for (int r = 0; r < g.recordCount(); ++r) {
        const auto at = now.find(int(g.number(r, cuCuno)));
        if (at != now.end() && at->second != g.number(r, cuNowwon)) changed = true;
    }
    if (!changed) return;
    g.beginUpdate();
    for (int r = 0; r < g.recordCount(); ++r) {
        const auto at = now.find(int(g.number(r, cuCuno)));
        if (at != now.end()) g.setNumber(r, cuNowwon, at->second);
    }
    g.endUpdate();
    // A list sorted by balance may have moved its rows: the focus follows the panel's customer.
    const int panel = cu_cl == u"yes" ? g.findRecord(cuCuno, cu_no) : -1;
    const int keep = panel >= 0 ? panel : focused;
    if (keep >= 0 && keep < g.recordCount()) {
        cuGrid1->focusRecord(keep);
        if (panel >= 0) cu_SelLine = panel;
    }
}

void TDealManagement_f::LoadCustomerList() {
    try {
        fillCustomers(book_.customers(deals::customerListQuery(
            programState(), settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")))));
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
}

void TDealManagement_f::SearchCustomers() {
    customerlookup::Query q = deals::customerListQuery(
        programState(), settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")),
        cmb_find->currentIndex(), edt_find->text());
    if (!lookup::search(edt_find->text(), customerlookup::findBytes(q.field),
                        [&](const QString& t) {
                            q.find = t;
                            fillCustomers(book_.customers(q));
                        }))
        return;
    const ui::GridData& g = cuGrid1->data();
    if (g.recordCount() > 0) {
        ClearSelection();
        cu_cl = QStringLiteral("yes");
        gr_cl = QStringLiteral("no");
        cuGrid1->treeView()->setFocus();
        const int first = g.shownRows().empty() ? 0 : g.shownRows().front();
        cuGrid1->focusRecord(first);
        cu_SelLine = first;
        cu_no = int(g.number(first, cuCuno));
        LoadCustomerPanel();
        WriteContentsToGrid();
    } else {
        cu_cl = QStringLiteral("no");
        csmatch.clear();
        edt_find->setFocus();
        edt_find->selectAll();
    }
}

void TDealManagement_f::ShowAllCustomers() {
    LoadCustomerList();
    edt_find->clear();
    edt_find->setFocus();
    cmb_find->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("ki_cu_where")) == u"코드" ? 1 : 0);
}

void TDealManagement_f::ChooseCustomer(bool byEnter) {
    ClearSelection();
    const ui::GridData& g = cuGrid1->data();
    const int rec = cuGrid1->currentRecord();
    if (g.recordCount() == 0 || rec < 0) {
        cu_cl = QStringLiteral("no");
        ui::information(QStringLiteral("거래처LIST에서 유효한 거래처를 선택하시오."));
        edt_find->clear();
        edt_find->setFocus();
        return;
    }
    cu_cl = QStringLiteral("yes");
    gr_cl = QStringLiteral("no");
    cu_SelLine = rec;
    cu_no = int(g.number(rec, cuCuno));
    LoadCustomerPanel();
    WriteContentsToGrid();
    band->setCurrentWidget(SumGrid1);
    btn_cu_sav->setEnabled(false);
    if (byEnter && loaded_) {
        if (loaded_->cu_gubun == u"I")
            ac_maeip->setFocus();
        else if (loaded_->cu_gubun == u"O" || loaded_->cu_gubun == u"M")
            ac_maechul->setFocus();
    }
}

void TDealManagement_f::LoadCustomerPanel() {
    try {
        loaded_ = store_.read(cu_no);
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    if (!loaded_) return;
    const Row& c = *loaded_;
    da_no = c.cu_da_no;
    LastJan = c.cu_nowwon;
    masterdata::showCustomerOnPanel(*this, c);
}

void TDealManagement_f::clearDetails() {
    detailRows_ = 0;
    detail.clear();
}

void TDealManagement_f::ClearSelection() {
    da_no = 0;
    click.clear();
    mae_gerae.clear();
    su_gerae.clear();
    cu_cl = QStringLiteral("no");
    LastJan = 0;
    selection.clear();
    clearDetails();
    ledger_ = deals::Ledger{};
    MaeGrid1->data().setRecordCount(0);
}

void TDealManagement_f::ClearCustomerPanel() {
    cu_no = 0;
    da_no = 0;
    loaded_.reset();
    for (QLineEdit* e : panelEdits()) e->clear();
    edt_damdang->clear();
    dte_date->setDate(workingDate());
    cmb_clas->clear();
    cmb_clas->addItems(customerlookup::gradeCaptions(dbmdl_f));
    cmb_clas->setCurrentIndex(0);
    cmb_tax->setCurrentIndex(0);
    cmb_gubun->setCurrentIndex(0);
    ced_won->setValue(money::Won(0));
    ced_safewon->setValue(money::Won(0));
}

QString TDealManagement_f::startText() const {
    return deals::ledgerStart(period, allDates_);
}

QString TDealManagement_f::endText() const {
    return deals::ledgerEnd(period, allDates_);
}

void TDealManagement_f::WriteContentsToGrid() {
    deals::Ledger l;
    try {
        // Without a customer there is no ledger: number 0 is where the headers of deleted
        // customers were left.
        if (cu_no != 0) l = book_.read(cu_no, startText(), endText(), workingDate());
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    ledger_ = std::move(l);
    ledgerStart_ = startText();
    ledgerEnd_ = endText();
    LastJan = ledger_.present;

    ui::GridData& g = MaeGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const deals::LedgerHeader& h : ledger_.shown) {
        const int r = g.appendRecord();
        const deal::Kind* k = deal::kind(h.kind);
        g.setText(r, maeMyung, h.myung ? QStringLiteral("발행") : QStringLiteral("안함"));
        g.setText(r, maeTax, h.tax ? QStringLiteral("발행") : QStringLiteral("안함"));
        g.setText(r, maeDate, h.date);
        g.setText(r, maeGubun, k ? k->listWord : QString());
        g.setText(r, maeJukyo, h.detail);
        const bool goods = k && k->part == deal::Part::Goods;
        g.setNumber(r, maeIpchul, k && goods ? h.salesum : kEmpty);
        g.setNumber(r, maeSuji, k && !goods ? h.salesum : kEmpty);
        g.setNumber(r, maeSum, h.balance);
        g.setText(r, maeMemo, h.memo);
        g.setNumber(r, maeNo, h.cs_no);
        g.setText(r, maeGbcode, h.kind.isNull() ? QString() : QString(h.kind));
        g.setText(r, maeMatch, h.maech);
    }
    g.endUpdate();

    // The chosen header stays chosen where it now stands; one that is no longer shown is
    // forgotten with its detail, so no later action works on another header than the one seen.
    const int line = selection.relocate(ledger_.shown);
    if (line >= 0) {
        MaeGrid1->focusRecord(line);
        // Its lines may have changed with the deal that was saved.
        if (gr_cl == u"yes") {
            clearDetails();
            try {
                showDetail(selection.kind);
            } catch (const db::DbError& e) {
                ui::error(e.userText(), e.details());
            }
        }
    } else {
        if (!ledger_.shown.empty()) MaeGrid1->focusRecord(int(ledger_.shown.size()) - 1);
        if (band->currentWidget() != SumGrid1) {
            clearDetails();
            band->setCurrentWidget(SumGrid1);
        }
    }

    ui::GridData& s = SumGrid1->data();
    s.beginUpdate();
    s.setRecordCount(0);
    for (int row = 0; row < 4; ++row) {
        const int r = s.appendRecord();
        s.setText(r, sumBlank, deals::totalsRowLabels()[row]);
        for (int i = 0; i < 8; ++i) s.setNumber(r, sumFirst + i, ledger_.totals.sums[row][i]);
    }
    s.endUpdate();
}

void TDealManagement_f::showDetail(QChar kind) {
    const int rows = detail.show(book_, band, kind, SelectNO);
    if (rows < 0) {
        band->setCurrentWidget(SumGrid1);
        return;
    }
    detailRows_ = rows;
}

void TDealManagement_f::ChooseHeader(int line) {
    if (line < 0 || line >= int(ledger_.shown.size())) return;
    selection.choose(ledger_.shown[line], line);
    clearDetails();
    try {
        showDetail(selection.kind);
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    gr_cl = QStringLiteral("yes");
}

bool TDealManagement_f::headerChosen() const {
    return detailRows_ > 0 && gr_cl != u"no" && SelectNO != 0;
}

void TDealManagement_f::focusSearch() {
    edt_find->clear();
    edt_find->setFocus();
}

void TDealManagement_f::NewDeal(int action) {
    const auto& actions = deals::newDealActions();
    if (action < 0 || action >= int(actions.size())) return;
    const deals::NewDealAction& a = actions[action];
    if (!deals::mayEnterDeals()) return;
    if (cu_cl == u"no") {
        ui::information(QStringLiteral("거래처를 선택한 후 작업을 진행하시오."));
        return;
    }
    gr_cl = QStringLiteral("no");
    const QString question = deals::newDealQuestion(a, loaded_ ? loaded_->cu_gubun : QString());
    if (!question.isEmpty() && !ui::confirm(question)) return;
    dealKinds.startNew(a);
    deals::openDealForm(this, kTag, dealKinds, cu_no, SelectNO);
    refreshBalances();
    focusSearch();
}

void TDealManagement_f::ac_edtExecute() {
    if (!deals::mayEditChosenDeal(headerChosen())) return;
    click = QStringLiteral("grid");
    deals::openDealForm(this, kTag, dealKinds, cu_no, SelectNO);
    refreshBalances();
    focusSearch();
}

void TDealManagement_f::ac_delExecute() {
    if (!deals::mayDeleteDeal()) return;
    const int no = selection.chosen() ? SelectNO : 0;
    try {
        if (no != 0) deals::DealStore(dbmdl_f).deleteHeader(no);
        // The deleted header is no choice any more: an edit or a statement must not name it.
        selection.clear();
        clearDetails();
        band->setCurrentWidget(SumGrid1);
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("삭제하지 못했습니다."), e), db::details(e));
    }
    WriteContentsToGrid();
    refreshBalances();
    focusSearch();
}

void TDealManagement_f::ac_cu_newExecute() {
    if (programState().permission_ins == u"N") {
        ui::information(QStringLiteral("입력 권한이 없습니다."));
        return;
    }
    cu_iporsu = QStringLiteral("i");
    ClearCustomerPanel();
    ClearSelection();
    band->setCurrentWidget(SumGrid1);
    NextCode();
    btn_cu_sav->setEnabled(true);
    typed_.take(panelControls());
    edt_nick->setFocus();
}

void TDealManagement_f::ac_cu_edtExecute() {
    if (programState().permission_edit == u"N") {
        ui::information(QStringLiteral("수정 권한이 없습니다."));
        return;
    }
    cu_iporsu = QStringLiteral("s");
    btn_cu_sav->setEnabled(true);
    typed_.take(panelControls());
    edt_nick->setFocus();
}

void TDealManagement_f::ac_cu_cncExecute() {
    ClearCustomerPanel();
    // The panel no longer shows a customer: nothing may act on the former one through number 0.
    ClearSelection();
    band->setCurrentWidget(SumGrid1);
    btn_cu_sav->setEnabled(false);
    ac_cu_new->setEnabled(true);
}

void TDealManagement_f::ac_excel_screenExecute() {
    if (!deals::mayOutput(deals::LedgerOutputAction::Workbook, cu_cl,
                          MaeGrid1->data().recordCount(), deals::RefusalBox::Error))
        return;
    gridexport::GridExcelExport(MaeGrid1->data(), edt_nick->text() + QStringLiteral(" 거래장"));
}

void TDealManagement_f::ExcelWorkbook(deals::LedgerWorkbookKind kind) {
    if (!deals::mayOutput(deals::LedgerOutputAction::Workbook, cu_cl,
                          MaeGrid1->data().recordCount(), deals::RefusalBox::Error))
        return;
    const QString path = deals::chooseWorkbookFile(edt_nick->text() + QStringLiteral(" 거래장 ") +
                                                   deals::ledgerWorkbookWord(kind));
    if (path.isEmpty()) return;
    // The period the ledger was read for: the date boxes may have been changed since without
    // 조회, and the headers held start at the period read.
    const QString start = ledgerStart_, end = ledgerEnd_;
    deals::writeAndOpenWorkbook(path, [&] {
        std::vector<deals::LedgerOutputHeader> headers;
        {
            TGaugeScope gauge(int(ledger_.all.size()));
            headers = deals::ledgerOutput(dbmdl_f, cu_no, ledger_.all, start, end,
                                          [&gauge] { gauge.step(); });
        }
        deals::writeLedgerWorkbook(path, kind,
                                   {start, end, loaded_ ? loaded_->cu_code : QString(),
                                    loaded_ ? loaded_->cu_nick : QString()},
                                   headers);
    });
}

void TDealManagement_f::BatchEntry(QChar kind) {
    gr_cl = QStringLiteral("no");
    if (!deals::runBatchEntry(this, kTag, kind, su_gerae, hal_gerae)) return;
    refreshBalances();
    edt_find->clear();
    edt_find->setFocus();
}

void TDealManagement_f::ac_prt_screenExecute() {
    if (!deals::mayOutput(deals::LedgerOutputAction::Print, cu_cl, MaeGrid1->data().recordCount(),
                          deals::RefusalBox::Error))
        return;
    deals::printLedgerScreen(MaeGrid1->data(), edt_nick->text() + QStringLiteral(" 거래장"),
                             ledgerStart_, ledgerEnd_, this);
}

void TDealManagement_f::PrintLedger(LedgerPrintKind kind) {
    if (!deals::mayOutput(deals::LedgerOutputAction::Print, cu_cl, MaeGrid1->data().recordCount(),
                          deals::RefusalBox::Information))
        return;
    // The period the ledger was read for: the date boxes may have been changed since without
    // 조회, and the headers held start at the period read.
    const QString start = ledgerStart_, end = ledgerEnd_;
    const deals::LedgerPrintSettings settings = deals::readLedgerPrintSettings(dbmdl_f);
    deals::CustomerPrintTitle title;
    title.start = start;
    title.end = end;
    if (kind == LedgerPrintKind::Detail) {
        // The detail print names the customer as stored, the other two as the panel shows it.
        if (loaded_) {
            title.nick = loaded_->cu_nick;
            title.tel1 = loaded_->cu_tel1;
            title.tel2 = loaded_->cu_tel2;
            title.fax = loaded_->cu_fax;
            title.mobile = loaded_->cu_handphon;
        }
    } else {
        title.nick = edt_nick->text();
        title.tel1 = edt_tel1->text();
        title.tel2 = edt_tel2->text();
        title.fax = edt_fax->text();
        title.mobile = edt_handphon->text();
    }
    deals::KindSums period{};
    for (int i = 0; i < 8; ++i) period[i] = ledger_.totals.sums[deals::PeriodRow][i];

    std::vector<deals::LedgerOutputHeader> headers;
    if (kind != LedgerPrintKind::Summary) {
        try {
            std::optional<TGaugeScope> gauge;
            // Only the lines print shows its progress; the detail print fills without one.
            if (kind == LedgerPrintKind::Lines) gauge.emplace(int(ledger_.all.size()));
            headers = deals::ledgerOutput(dbmdl_f, cu_no, ledger_.all, start, end, [&gauge] {
                if (gauge) gauge->step();
            });
        } catch (const db::DbError& e) {
            ui::error(e.userText(), e.details());
            return;
        }
    }
    const QPageLayout page = deals::ledgerPageLayout(
        kind == LedgerPrintKind::Summary ? QPageLayout::Portrait : QPageLayout::Landscape,
        settings);
    std::function<print::PrintedDocument(const QPageLayout&)> layout;
    switch (kind) {
        case LedgerPrintKind::Detail:
            layout = [&](const QPageLayout& p) {
                return deals::customerDetailPrint(headers, title, settings, p);
            };
            break;
        case LedgerPrintKind::Summary: {
            const std::vector<deals::LedgerGridLine> lines = deals::ledgerGridLines(ledger_.shown);
            layout = [lines, period, &title, &settings](const QPageLayout& p) {
                return deals::customerSummaryPrint(lines, period, title, settings, p);
            };
            break;
        }
        case LedgerPrintKind::Lines:
            layout = [&](const QPageLayout& p) {
                return deals::customerLinesPrint(headers, period, title, settings, p);
            };
            break;
    }
    printpreview::showPreview(layout, page, this);
}

void TDealManagement_f::NextCode() {
    const ui::GridData& g = cuGrid1->data();
    std::optional<QString> focused;
    if (g.recordCount() > 0) {
        int rec = cuGrid1->currentRecord();
        if (rec < 0 && !g.shownRows().empty()) rec = g.shownRows().front();
        if (rec >= 0) focused = g.text(rec, cuCode);
    }
    try {
        edt_code->setText(nextcode::NextCode(dbmdl_f->Sale_Database1, dbmdl_f->List_Transaction1,
                                             nextcode::customer, focused, chb_fill->isChecked()));
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
}

masterdata::CustomerEntry TDealManagement_f::entryFromPanel() const {
    masterdata::CustomerEntry e = masterdata::customerEntryFromPanel(*this);
    e.da_no = da_no;
    e.date = dte_date->date() ? dte_date->date()->toString(kDateFormat) : QString();
    return e;
}

void TDealManagement_f::ac_cu_savExecute() {
    if (!ced_won->commitText() || !ced_safewon->commitText()) return;
    deals::LedgerCustomerSave in;
    in.iporsu = cu_iporsu;
    in.cu_no = cu_no;
    in.entry = entryFromPanel();
    const deals::LedgerCustomerResult r = deals::saveLedgerCustomer(panel_, store_, in);
    switch (r.outcome) {
        case masterentry::Outcome::Saved:
            break;
        case masterentry::Outcome::Duplicate:
            edt_code->setFocus();
            return;
        case masterentry::Outcome::NotEntering:
            btn_cu_sav->setEnabled(false);
            return;
        default:
            // Refused or failed: nothing is written, the panel keeps what was typed and the
            // save button stays, so the user can correct and save again.
            return;
    }
    if (cu_iporsu == u"i") {
        cu_no = r.cu_no;
        LoadCustomerList();
        const int rec = cuGrid1->data().findRecord(cuCuno, cu_no);
        cuGrid1->treeView()->setFocus();
        if (rec >= 0) cuGrid1->focusRecord(rec);
    } else if (auto now = store_.read(cu_no)) {
        loaded_ = now;
        ui::GridData& g = cuGrid1->data();
        if (cu_SelLine >= 0 && cu_SelLine < g.recordCount() &&
            int(g.number(cu_SelLine, cuCuno)) == cu_no) {
            g.beginUpdate();
            setCustomerRow(cu_SelLine, deals::listed(*now));
            g.endUpdate();
        }
    }
    btn_cu_sav->setEnabled(false);
}

void TDealManagement_f::openEmployeeFind(bool withText) {
    programState().frm = kTag;
    if (!lookup::run(QStringLiteral("TEmployeeFind_f"), this,
                     withText ? edt_damdang->text() : QString()))
        ui::information(QStringLiteral("[사원 찾기] 창은 아직 사용할 수 없습니다."));
}

void TDealManagement_f::openPostal() {
    programState().ch = kPostalTag;
    Tpost_f dialog(this);
    ui::runModal(&dialog);
}

void TDealManagement_f::setPostalAddress(const QString& postcode, const QString& address1) {
    edt_cpost->setText(postcode);
    edt_cadd1->setText(address1);
    edt_cadd2->setFocus();
}

void TDealManagement_f::applyEmployee(const EmployeePick& pick) {
    da_no = pick.da_no;
    edt_damdang->setText(pick.da_name);
    cmb_tax->setFocus();
}

// The statement of the chosen deal; the printed header shows "발행" at once.
void TDealManagement_f::ac_myungseExecute() {
    if (!deals::printChosenStatement(ledger_.shown, selection, QStringLiteral("DealManagement"),
                                     this))
        return;
    ui::GridData& g = MaeGrid1->data();
    for (int r = 0; r < int(ledger_.shown.size()) && r < g.recordCount(); ++r)
        g.setText(r, maeMyung,
                  ledger_.shown[r].myung ? QStringLiteral("발행") : QStringLiteral("안함"));
}
