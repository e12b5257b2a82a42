#include "deals/PeriodManagement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <limits>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "deals/DealStore.h"
#include "deals/LedgerButtons.h"
#include "deals/LedgerOutput.h"
#include "deals/LedgerPrint.h"
#include "deals/LedgerTitleBar.h"
#include "deals/PeriodWorkbook.h"
#include "deals/WorkbookFile.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenFile.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TPeriodManagement_f* PeriodManagement_f = nullptr;

namespace {

const QString kTag = QStringLiteral("PeriodManagement");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kLayoutVi = QStringLiteral("PeriodManagementvi");
const double kEmpty = std::numeric_limits<double>::quiet_NaN();

using ui::button;

}  // namespace

TPeriodManagement_f::TPeriodManagement_f(QWidget* parent) : QWidget(parent), book_(dbmdl_f) {
    setObjectName(QStringLiteral("PeriodManagement_f"));
    PeriodManagement_f = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("기간별 거래장"));
    deal::registerOpener(kTag, this);
    deal::registerBatchOpener(kTag, this);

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
    buildPrintMenu(bar);
    buildExcelMenu(bar);
    title->addWidget(ac_ext);
    v->addWidget(titleBar);

    // Period bar.
    auto* strip = new QHBoxLayout;
    period = new PeriodShortcutPanel(this);
    btn_view = button(this, "btn_view", QStringLiteral("조회"));
    strip->addWidget(period);
    strip->addWidget(btn_view);
    strip->addStretch(1);
    v->addLayout(strip);

    // The list, the detail grids under it, the totals at the bottom.
    ViGrid1 = deals::gridView(this, "ViGrid1");
    band = new QStackedWidget(this);
    band->setObjectName(QStringLiteral("band"));
    detail.build(this, band, QStringLiteral("PeriodManagement"));
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(ViGrid1);
    split->addWidget(band);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    v->addWidget(split, 1);
    SumGrid1 = deals::gridView(this, "SumGrid1");
    SumGrid1->setFixedHeight(80);
    v->addWidget(SumGrid1);
    buildGrids();
    outer->addLayout(v, 1);

    // Right-hand button column. The batch forms refresh this window themselves after a save.
    auto* side = new QVBoxLayout;
    newDealButtons = deals::addNewDealButtons(
        this, side, [this](int i) { NewDeal(i); },
        [this](QChar kind) { deals::runBatchEntry(this, kTag, kind, su_gerae, hal_gerae); });
    ac_edt = button(this, "ac_edt", QStringLiteral("수정"));
    ac_edt->setShortcut(QKeySequence(Qt::Key_F10));
    ac_del = button(this, "ac_del", QStringLiteral("삭제"));
    ac_del->setShortcut(QKeySequence(Qt::Key_F11));
    ac_help = button(this, "ac_help", QStringLiteral("도움말"));
    ac_help->setShortcut(QKeySequence(Qt::Key_F1));
    side->addSpacing(8);
    for (QPushButton* b : {ac_edt, ac_del}) side->addWidget(b);
    side->addStretch(1);
    side->addWidget(ac_help);
    outer->addLayout(side);

    // "모두" under the shared shortcuts of the panel.
    QFrame* pnl = period->pnl_date;
    pnl->setFixedSize(pnl->width(), pnl->height() + 26);
    btn_alldate = new QToolButton(pnl);
    btn_alldate->setObjectName(QStringLiteral("btn_alldate"));
    btn_alldate->setText(QStringLiteral("모두"));
    btn_alldate->setGeometry(33, 178, 124, 22);
    auto viewAgain = [this] {
        if (period->panelShown()) period->ac_btn_date->trigger();  // closes the panel
        ResetSelection();
        WriteContentsToGrid();
    };
    connect(btn_alldate, &QToolButton::clicked, this, [this, viewAgain] {
        allDates_ = true;
        viewAgain();
    });
    for (QAction* a : period->Action_Date->findChildren<QAction*>())
        if (a != period->ac_btn_date) connect(a, &QAction::triggered, this, viewAgain);
    for (QDateEdit* d : {period->startdate, period->enddate}) {
        connect(d, &QDateEdit::dateChanged, this, [this] { allDates_ = false; });
        d->installEventFilter(this);
    }

    connect(ac_ext, &QPushButton::clicked, this, &QWidget::close);
    connect(ac_help, &QPushButton::clicked, this, [] {
        os::openUrl(QStringLiteral("https://www.quorvan.co.kr/help/periodmanagement.html"));
    });
    connect(btn_view, &QPushButton::clicked, this, [this] {
        ResetSelection();
        WriteContentsToGrid();
    });
    connect(ViGrid1->treeView(), &QTreeView::clicked, this, [this](const QModelIndex&) {
        if (ViGrid1->currentRecord() >= 0) ChooseHeader(ViGrid1->currentRecord());
    });
    connect(ViGrid1->treeView(), &QTreeView::doubleClicked, this, [this](const QModelIndex&) {
        if (ViGrid1->currentRecord() >= 0) ChooseHeader(ViGrid1->currentRecord());
        ac_edtExecute();
    });
    connect(ac_edt, &QPushButton::clicked, this, &TPeriodManagement_f::ac_edtExecute);
    connect(ac_del, &QPushButton::clicked, this, &TPeriodManagement_f::ac_delExecute);
}

TPeriodManagement_f::~TPeriodManagement_f() {
    deal::unregisterOpener(kTag, this);
    deal::unregisterBatchOpener(kTag, this);
    if (PeriodManagement_f == this) PeriodManagement_f = nullptr;
}

void TPeriodManagement_f::buildExcelMenu(const deals::LedgerTitleBar& bar) {
    bar.layout->addWidget(btn_excel);
    connect(btn_excel, &QPushButton::clicked, this, &TPeriodManagement_f::ac_excel_allExecute);
    QMenu* popup = deals::addDropDown(bar, "btn_excel_menu");
    popup->setObjectName(QStringLiteral("Popup_excel"));
    QMenu* exportMenu = popup->addMenu(QStringLiteral("내보내기"));
    auto add = [&](const char* name, const QString& caption, void (TPeriodManagement_f::*run)()) {
        connect(ui::menuAction(exportMenu, name, caption), &QAction::triggered, this, run);
    };
    add("ac_excel_screen", QStringLiteral("화면"), &TPeriodManagement_f::ac_excel_screenExecute);
    exportMenu->addSeparator();
    add("ac_excel_all", QStringLiteral("상세"), &TPeriodManagement_f::ac_excel_allExecute);
    add("ac_excel_sumup", QStringLiteral("적요"), &TPeriodManagement_f::ac_excel_sumupExecute);
    add("ac_exce_product", QStringLiteral("거래"), &TPeriodManagement_f::ac_exce_productExecute);
    // After each import the list is read again, as 조회 reads it.
    deals::addImportMenu(popup, this, "ac_ExcelDiscount", [this] {
        ResetSelection();
        WriteContentsToGrid();
    });
}

void TPeriodManagement_f::buildGrids() {
    using namespace gridcolumns;
    {
        ui::GridData& g = ViGrid1->data();
        viMyung = shown(g, "ViGrid1TV1MYUNG", QStringLiteral("거래명세서"), 66);
        viTax = shown(g, "ViGrid1TV1TAX", QStringLiteral("세금계산서"), 66);
        viDate = shown(g, "ViGrid1TV1DATE", QStringLiteral("거래일자"), 80);
        viGubun = shown(g, "ViGrid1TV1GUBUN", QStringLiteral("구분"), 50);
        viCode = shown(g, "ViGrid1TV1CODE", QStringLiteral("코드"), 60);
        viNick = shown(g, "ViGrid1TV1NICK", QStringLiteral("거래처명"), 130);
        viDacode = shown(g, "ViGrid1TV1DACODE", QStringLiteral("코드"), 50);
        viDaname = shown(g, "ViGrid1TV1DANAME", QStringLiteral("사원명"), 70);
        viJukyo = shown(g, "ViGrid1TV1JUKYO", QStringLiteral("적요"), 200);
        viIpchul = deals::moneyColumn(g, "ViGrid1TV1IPCHUL", QStringLiteral("거래액"), 90,
                                      deals::wonFormat());
        viSuji = deals::moneyColumn(g, "ViGrid1TV1SUJI", QStringLiteral("결제액"), 90,
                                    deals::wonFormat());
        viMemo = shown(g, "ViGrid1TV1MEMO", QStringLiteral("메모"), 300);
        viNo = hiddenKey(g, "ViGrid1TV1no");
        viGbcode = hiddenText(g, "ViGrid1TV1gbcodefirst");
        viMatch = hiddenText(g, "ViGrid1TV1match");
        viCuno = hiddenKey(g, "ViGrid1TV1CU_NO");
        viDano = hiddenKey(g, "ViGrid1TV1DA_NO");
        g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
            const ui::GridData& d = ViGrid1->data();
            if ((col == viCode || col == viNick) && d.number(row, viCuno) == 0)
                return deals::sharedStyle(QStringLiteral("ZeroNo"));
            if ((col == viDacode || col == viDaname) && d.number(row, viDano) == 0)
                return deals::sharedStyle(QStringLiteral("ZeroNo"));
            const deal::Kind* k = deal::kind(d.text(row, viGbcode));
            if (!k) return nullptr;
            if (col == viGubun) return deals::sharedStyle(k->kindStyle);
            if (col == viIpchul || col == viSuji) return deals::sharedStyle(k->amountStyle);
            return nullptr;
        };
        ViGrid1->setShowIndicator(true);
        ViGrid1->setShowGroupByBox(false);
        ViGrid1->applyArrangement();
        layoutMenu(this, ViGrid1, kLayoutVi)->setObjectName(QStringLiteral("pupVi"));
    }
    {
        ui::GridData& g = SumGrid1->data();
        sumBlank = shown(g, "SumGrid1TV1BLANK", QString(), 70);
        static const char* names[] = {
            "SumGrid1TV1MAECHUL", "SumGrid1TV1BANIP",   "SumGrid1TV1SUGUM", "SumGrid1TV1SUHAL",
            "SumGrid1TV1MAEIP",   "SumGrid1TV1BANCHUL", "SumGrid1TV1JIBUL", "SumGrid1TV1JIHAL"};
        for (int i = 0; i < 8; ++i) {
            const int c =
                deals::moneyColumn(g, names[i], deal::kind(deal::totalsOrder()[i])->totalsWord, 95,
                                   deals::wonFormat());
            if (i == 0) sumFirst = c;
        }
        g.cellStyle = [](int row, int) -> const ui::CellStyle* {
            if (!main_f) return nullptr;
            return row % 2 == 0 ? &main_f->GridStyle_O : &main_f->GridStyle_I;
        };
        SumGrid1->setShowGroupByBox(false);
        SumGrid1->applyArrangement();
        // Two rows that always fit: the columns share the width, nothing scrolls.
        QTreeView* t = SumGrid1->treeView();
        t->header()->setSectionResizeMode(QHeaderView::Stretch);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void TPeriodManagement_f::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TPeriodManagement_f::closeEvent(QCloseEvent* e) {
    TProgramState& st = programState();
    st.op_frm.clear();
    st.op_frm2.clear();
    st.frm.clear();
    QWidget::closeEvent(e);
}

bool TPeriodManagement_f::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TPeriodManagement_f::FormShow() {
    setWindowTitle(QStringLiteral("기간별 거래장"));
    static const ui::CellStyle plain;
    for (auto [view, name] :
         {std::pair{ViGrid1, kLayoutVi}, std::pair{mGrid1, QStringLiteral("PeriodManagementm")},
          std::pair{sGrid1, QStringLiteral("PeriodManagements")},
          std::pair{hGrid1, QStringLiteral("PeriodManagementh")}})
        gridlayout::restoreAtShow(view, name, main_f ? main_f->EditedGrid : plain);
    period->setPeriod(workingDate(), workingDate());
    allDates_ = false;
    detail.applyDecimals();
    ResetSelection();
    WriteContentsToGrid();
}

QString TPeriodManagement_f::startText() const {
    return allDates_ ? QStringLiteral("0000-01-01")
                     : period->startdate->date().toString(kDateFormat);
}

QString TPeriodManagement_f::endText() const {
    return allDates_ ? QStringLiteral("9999-12-31") : period->enddate->date().toString(kDateFormat);
}

void TPeriodManagement_f::buildPrintMenu(const deals::LedgerTitleBar& bar) {
    connect(btn_print, &QPushButton::clicked, this, [this] { PrintPeriod(true); });
    auto add = [&](const char* name, const QString& caption, auto run) {
        connect(ui::menuAction(bar.printMenu, name, caption), &QAction::triggered, this, run);
    };
    add("ac_print_screen", QStringLiteral("화면"), [this] { ac_print_screenExecute(); });
    bar.printMenu->addSeparator();
    add("ac_print_all", QStringLiteral("상세"), [this] { PrintPeriod(true); });
    add("ac_print_sumup", QStringLiteral("적요"), [this] { PrintPeriod(false); });
}

void TPeriodManagement_f::ac_print_screenExecute() {
    const QString refusal = deals::ledgerOutputRefusal(deals::LedgerOutputAction::Print,
                                                       programState().permission_report,
                                                       std::nullopt, int(list_.headers.size()));
    if (!refusal.isEmpty()) {
        // A missing right is an error here; no rows only a notice.
        if (programState().permission_report == u"N")
            ui::error(refusal);
        else
            ui::information(refusal);
        return;
    }
    printpreview::GridPrint(
        ViGrid1->data(), landscapePrintStyle(), QStringLiteral("기간별 거래장"),
        settingsrow::text(dbmdl_f, QStringLiteral("my_name")),
        {QStringLiteral("조회 기간 : ") + listStart_ + QStringLiteral(" ~ ") + listEnd_}, this);
}

void TPeriodManagement_f::PrintPeriod(bool detail) {
    const QString refusal = deals::ledgerOutputRefusal(deals::LedgerOutputAction::Print,
                                                       programState().permission_report,
                                                       std::nullopt, int(list_.headers.size()));
    if (!refusal.isEmpty()) {
        ui::information(refusal);
        return;
    }
    // The period the list was loaded for, as the workbooks take it: the date boxes may have
    // been changed since without 조회.
    const QString start = listStart_, end = listEnd_;
    const deals::LedgerPrintSettings settings = deals::readLedgerPrintSettings(dbmdl_f);
    const QPageLayout page = deals::ledgerPageLayout(QPageLayout::Landscape, settings);
    if (!detail) {
        printpreview::showPreview(
            [&](const QPageLayout& p) {
                return deals::periodSummaryPrint(list_, start, end, settings, p);
            },
            page, this);
        return;
    }
    std::vector<deals::LedgerOutputHeader> rows;
    try {
        rows = deals::periodOutput(dbmdl_f, list_, start, end);
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    printpreview::showPreview(
        [&](const QPageLayout& p) {
            return deals::periodDetailPrint(list_, rows, start, end, settings, p);
        },
        page, this);
}

void TPeriodManagement_f::ResetSelection() {
    click.clear();
    mae_gerae.clear();
    su_gerae.clear();
    selection.clear();
    detailRows_ = 0;
    detail.clear();
    list_ = deals::PeriodList{};
    ViGrid1->data().setRecordCount(0);
}

void TPeriodManagement_f::WriteContentsToGrid() {
    try {
        const QString start = startText(), end = endText();
        list_ = deals::PeriodLedger(dbmdl_f).read(start, end, programState());
        listStart_ = start;
        listEnd_ = end;
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    ui::GridData& g = ViGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (size_t i = 0; i < list_.headers.size(); ++i) {
        const deals::LedgerHeader& h = list_.headers[i];
        const deals::PeriodParty& p = list_.parties[i];
        const int r = g.appendRecord();
        const deal::Kind* k = deal::kind(h.kind);
        const bool goods = k && k->part == deal::Part::Goods;
        g.setText(r, viMyung, h.myung ? QStringLiteral("발행") : QStringLiteral("안함"));
        g.setText(r, viTax, h.tax ? QStringLiteral("발행") : QStringLiteral("안함"));
        g.setText(r, viDate, h.date);
        g.setText(r, viGubun, k ? k->listWord : QString());
        g.setText(r, viCode, p.cucode);
        g.setText(r, viNick, p.cunick);
        g.setText(r, viDacode, p.dacode);
        g.setText(r, viDaname, p.daname);
        g.setText(r, viJukyo, h.detail);
        g.setNumber(r, viIpchul, k && goods ? h.salesum : kEmpty);
        g.setNumber(r, viSuji, k && !goods ? h.salesum : kEmpty);
        g.setText(r, viMemo, h.memo);
        g.setNumber(r, viNo, h.cs_no);
        g.setText(r, viGbcode, h.kind.isNull() ? QString() : QString(h.kind));
        g.setText(r, viMatch, h.maech);
        g.setNumber(r, viCuno, p.cu_no);
        g.setNumber(r, viDano, p.da_no);
    }
    g.endUpdate();

    // A refresh after a save may shift the rows (a header dated earlier comes in): the chosen
    // header is found again by its number, so that the invoice and statement forms read its row
    // and not the one that now stands where it stood. One the period no longer lists is
    // forgotten with its detail.
    const bool wasChosen = SelectNO != 0;
    const int line = selection.relocate(list_.headers);
    if (line >= 0) {
        ViGrid1->focusRecord(line);
        cu_no = list_.parties[line].cu_no;
        try {
            detailRows_ = std::max(0, detail.show(book_, band, selection.kind, SelectNO));
        } catch (const db::DbError& e) {
            ui::error(e.userText(), e.details());
        }
    } else {
        if (wasChosen) {
            detailRows_ = 0;
            detail.clear();
        }
        if (!list_.headers.empty()) ViGrid1->focusRecord(int(list_.headers.size()) - 1);
    }

    ui::GridData& s = SumGrid1->data();
    s.beginUpdate();
    s.setRecordCount(0);
    int r = s.appendRecord();
    s.setText(r, sumBlank, deals::periodTotalsLabels()[0]);
    for (int i = 0; i < 8; ++i) s.setNumber(r, sumFirst + i, list_.totals.counts[i]);
    r = s.appendRecord();
    s.setText(r, sumBlank, deals::periodTotalsLabels()[1]);
    for (int i = 0; i < 8; ++i) s.setNumber(r, sumFirst + i, list_.totals.sums[i]);
    s.endUpdate();
}

void TPeriodManagement_f::ChooseHeader(int line) {
    if (line < 0 || line >= int(list_.headers.size())) return;
    selection.choose(list_.headers[line], line);
    cu_no = list_.parties[line].cu_no;
    try {
        const int rows = detail.show(book_, band, selection.kind, SelectNO);
        if (rows >= 0) detailRows_ = rows;
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
}

void TPeriodManagement_f::openDealForm() {
    programState().op_frm = kTag;
    deal::DealRequest r;
    r.click = click;
    r.gkind = gkind;
    r.mae_gerae = mae_gerae;
    r.su_gerae = su_gerae;
    r.hal_gerae = hal_gerae;
    r.cu_no = cu_no;
    r.SelectNO = SelectNO;
    if (!deal::runDealForm(r, this))
        ui::information(QStringLiteral("[거래 입력] 창은 아직 사용할 수 없습니다."));
}

void TPeriodManagement_f::NewDeal(int action) {
    const auto& actions = deals::newDealActions();
    if (action < 0 || action >= int(actions.size())) return;
    const deals::NewDealAction& a = actions[action];
    if (programState().permission_ins == u"N") {
        ui::information(QStringLiteral("입력 권한이 없습니다."));
        return;
    }
    click = QStringLiteral("button");
    cu_no = 0;
    if (!a.gkind.isNull()) gkind = QString(a.gkind);
    const deal::Triple t = deal::tripleOf(a.goods);
    mae_gerae = QString(t.goods);
    su_gerae = t.settlement.isNull() ? QString() : QString(t.settlement);
    hal_gerae = t.discount.isNull() ? QString() : QString(t.discount);
    openDealForm();
}

void TPeriodManagement_f::ac_edtExecute() {
    if (programState().permission_edit == u"N") {
        ui::information(QStringLiteral("수정 권한이 없습니다."));
        return;
    }
    if (!headerChosen()) {
        ui::information(QStringLiteral(
            "거래 LIST에서 수정할 거래를 먼저 선택(클릭)하시고 수정 작업을 진행하시오."));
        return;
    }
    click = QStringLiteral("grid");
    openDealForm();
}

void TPeriodManagement_f::ac_delExecute() {
    if (programState().permission_edit == u"N") {
        ui::information(QStringLiteral("삭제 권한이 없습니다."));
        return;
    }
    if (!ui::confirm(QStringLiteral("정말 삭제 하시겠습니까?"))) return;
    try {
        if (SelectNO != 0) deals::DealStore(dbmdl_f).deleteHeader(SelectNO);
    } catch (const std::exception& e) {
        // The store rolled the delete back whole; the user learns that nothing was deleted.
        ui::error(db::userText(QStringLiteral("삭제하지 못했습니다."), e), db::details(e));
    }
    ResetSelection();
    WriteContentsToGrid();
}

void TPeriodManagement_f::ac_excel_screenExecute() {
    const QString refusal = deals::ledgerOutputRefusal(deals::LedgerOutputAction::Workbook,
                                                       programState().permission_report,
                                                       std::nullopt, int(list_.headers.size()));
    if (!refusal.isEmpty()) {
        ui::error(refusal);
        return;
    }
    gridexport::GridExcelExport(ViGrid1->data(), QStringLiteral("기간별 거래장"));
}

void TPeriodManagement_f::ac_excel_allExecute() {
    ExcelWorkbook(deals::LedgerWorkbookKind::Detail);
}

void TPeriodManagement_f::ac_excel_sumupExecute() {
    ExcelWorkbook(deals::LedgerWorkbookKind::Summary);
}

void TPeriodManagement_f::ac_exce_productExecute() {
    ExcelWorkbook(deals::LedgerWorkbookKind::Lines);
}

void TPeriodManagement_f::ExcelWorkbook(deals::LedgerWorkbookKind kind) {
    const QString refusal = deals::ledgerOutputRefusal(deals::LedgerOutputAction::Workbook,
                                                       programState().permission_report,
                                                       std::nullopt, int(list_.headers.size()));
    if (!refusal.isEmpty()) {
        ui::error(refusal);
        return;
    }
    const QString path = deals::chooseWorkbookFile(QStringLiteral("기간별 거래장 ") +
                                                   deals::ledgerWorkbookWord(kind));
    if (path.isEmpty()) return;
    // The list as loaded, not as the grid now shows it sorted or filtered, and the period it
    // was loaded for: the date boxes may have been changed since without 조회, and "모두"
    // leaves them as they were.
    const QString start = listStart_, end = listEnd_;
    deals::writeAndOpenWorkbook(path, [&] {
        TGaugeScope gauge(int(list_.headers.size()));
        std::vector<deals::LedgerOutputHeader> rows;
        if (kind != deals::LedgerWorkbookKind::Summary)
            rows = deals::periodOutput(dbmdl_f, list_, start, end);
        deals::writePeriodWorkbook(path, kind, start, end, list_, rows, [&gauge] { gauge.step(); });
    });
}
