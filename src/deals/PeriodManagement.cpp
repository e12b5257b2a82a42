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
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/entry/MasterFrame.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/period/ListPeriod.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "common/window/DealsChanged.h"
#include "common/window/ListRead.h"
#include "deals/DealStore.h"
#include "deals/LedgerActions.h"
#include "deals/LedgerButtons.h"
#include "deals/LedgerOutput.h"
#include "deals/LedgerPrint.h"
#include "deals/LedgerStatements.h"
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
const QString kLayoutVi = QStringLiteral("PeriodManagementvi");
const double kEmptyCell = std::numeric_limits<double>::quiet_NaN();
// The pages grow to this many times pageRows. A page's fetched rows and headers are held beside
// the grid until it has taken them, at the grid's largest at the end of ten years: 8,000
// headers a page keep that to a few megabytes, and ten years still take under a hundred reads.
const int kPagesGrowTo = 8;

// The kind letter of a header as the hidden column holds it: one shared text per letter, not
// one per row.
QString kindText(QChar kind) {
    static const QString letters[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    if (kind >= u'A' && kind <= u'H') return letters[kind.unicode() - u'A'];
    return kind.isNull() ? QString() : QString(kind);
}

}  // namespace

TPeriodManagement_f::TPeriodManagement_f(QWidget* parent) : QWidget(parent), book_(dbmdl_f) {
    setObjectName(QStringLiteral("PeriodManagement_f"));
    PeriodManagement_f = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("기간별 거래장"));
    deal::registerOpener(kTag, this);
    deal::registerBatchOpener(kTag, this);
    // A deal stored by any window (an estimate handed over, an import, an invoice marking its
    // deals) belongs in the period's list.
    new dealnotice::Listener(this, [this] {
        if (shown_) WriteContentsToGrid();
    });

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
    deals::LedgerHandOver handOver;
    handOver.caller = kTag;
    handOver.single = [this] { ac_myungseExecute(); };
    handOver.selection = [this] {
        statement::SelectionOpenRequest r;
        const int line = chosenRow();
        if (line >= 0) {
            const deals::LedgerHeader h = headerAt(line);
            r.cu_no = int(ViGrid1->data().number(line, viCuno));
            r.chosen = {h.date, h.kind};
        }
        return r;
    };
    handOver.hasCustomer = [this] {
        const int line = chosenRow();
        return line >= 0 && int(ViGrid1->data().number(line, viCuno)) != 0;
    };
    handOver.invoiceRequest = [this] {
        const int line = chosenRow();
        const int cu = line >= 0 ? int(ViGrid1->data().number(line, viCuno)) : 0;
        std::vector<int> rows;
        return deals::ledgerInvoiceRequest(dbmdl_f, chosenGroup(rows), selection, cu,
                                           deals::customerBlockOf(dbmdl_f, cu));
    };
    handOver.refresh = [this] { WriteContentsToGrid(); };
    deals::addHandOverMenus(bar, this, handOver);

    // Period bar.
    const deals::LedgerPeriodStrip strip = deals::makePeriodStrip(this);
    period = strip.period;
    btn_view = strip.view;
    v->addLayout(strip.layout);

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
    const deals::LedgerEditButtons edits = deals::addEditButtons(
        this, side, QStringLiteral("https://www.quorvan.co.kr/help/periodmanagement.html"));
    ac_edt = edits.edit;
    ac_del = edits.remove;
    ac_help = edits.help;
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
    connect(btn_alldate, &QToolButton::clicked, this, [this] { dates_->showAll(); });
    dates_ = new ListPeriod(period, viewAgain);
    for (QDateEdit* d : {period->startdate, period->enddate}) d->installEventFilter(this);

    connect(ac_ext, &QPushButton::clicked, this, &QWidget::close);
    connect(btn_view, &QPushButton::clicked, this, [this] {
        ResetSelection();
        // The first 조회 after a break reads on the new attachment rather than only tell of it.
        listread::search([this] { WriteContentsToGrid(); });
    });
    deals::connectHeaderList(
        ViGrid1, this, [this](int line) { ChooseHeader(line); }, [this] { ac_edtExecute(); });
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
        // Each header's version as the list read it: four bytes a row while versions are
        // whole numbers under two thousand million, as a transaction number is for years.
        viListed = hiddenKey(g, "ViGrid1TV1LISTED");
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
        g.hasMore = [this] { return !busy_ && listPartial(); };
        g.fetchMore = [this] { fetchPage(); };
        g.fetchAll = [this] { loadWholeList(); };
        ViGrid1->setShowIndicator(true);
        ViGrid1->setShowGroupByBox(false);
        ViGrid1->applyArrangement();
        layoutMenu(this, ViGrid1, kLayoutVi)->setObjectName(QStringLiteral("pupVi"));
    }
    {
        deals::designTotalsGrid(SumGrid1, sumBlank, sumFirst);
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
    deals::clearCallerTags();
    QWidget::closeEvent(e);
}

bool TPeriodManagement_f::eventFilter(QObject* o, QEvent* e) {
    if (masterentry::isEnter(e)) {
        focusNextChild();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TPeriodManagement_f::FormShow() {
    setWindowTitle(QStringLiteral("기간별 거래장"));
    deals::restoreLayouts({{ViGrid1, kLayoutVi},
                           {mGrid1, QStringLiteral("PeriodManagementm")},
                           {sGrid1, QStringLiteral("PeriodManagements")},
                           {hGrid1, QStringLiteral("PeriodManagementh")}});
    period->setPeriod(workingDate(), workingDate());
    dates_->usePanelDates();
    detail.applyDecimals();
    ResetSelection();
    WriteContentsToGrid();
}

QString TPeriodManagement_f::startText() const {
    return dates_->startText();
}

QString TPeriodManagement_f::endText() const {
    return dates_->endText();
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
    // A missing right is an error here; no rows only a notice.
    if (!deals::mayOutput(deals::LedgerOutputAction::Print, std::nullopt, totals_.headers,
                          programState().permission_report == u"N"
                              ? deals::RefusalBox::Error
                              : deals::RefusalBox::Information))
        return;
    // Every header of the period, not only the pages read so far.
    loadWholeList();
    deals::printLedgerScreen(ViGrid1->data(), QStringLiteral("기간별 거래장"), listStart_, listEnd_,
                             this);
}

void TPeriodManagement_f::PrintPeriod(bool detail) {
    if (!deals::mayOutput(deals::LedgerOutputAction::Print, std::nullopt, totals_.headers,
                          deals::RefusalBox::Information))
        return;
    // The period the list was loaded for, as the workbooks take it: the date boxes may have
    // been changed since without 조회.
    const QString start = listStart_, end = listEnd_;
    const std::optional<deals::PeriodList> list = readWholePeriod();
    if (!list) return;
    const deals::LedgerPrintSettings settings = deals::readLedgerPrintSettings(dbmdl_f);
    const QPageLayout page = deals::ledgerPageLayout(QPageLayout::Landscape, settings);
    if (!detail) {
        printpreview::showPreview(
            [&](const QPageLayout& p) {
                return deals::periodSummaryPrint(*list, start, end, settings, p);
            },
            page, this);
        return;
    }
    std::vector<deals::LedgerOutputHeader> rows;
    try {
        rows = deals::periodOutput(dbmdl_f, *list, start, end);
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    printpreview::showPreview(
        [&](const QPageLayout& p) {
            return deals::periodDetailPrint(*list, rows, start, end, settings, p);
        },
        page, this);
}

void TPeriodManagement_f::ResetSelection() {
    pager_.reset();
    click.clear();
    mae_gerae.clear();
    su_gerae.clear();
    selection.clear();
    detailRows_ = 0;
    detail.clear();
    totals_ = deals::PeriodTotals{};
    ViGrid1->data().setRecordCount(0);
}

void TPeriodManagement_f::WriteContentsToGrid() {
    // The list is read a page at a time: a ten-year period shows its first screen at once and
    // reads on as the list is scrolled.
    deals::PeriodList fresh;
    std::unique_ptr<deals::PeriodPager> pager;
    const QString start = startText(), end = endText();
    try {
        pager = std::make_unique<deals::PeriodPager>(dbmdl_f, start, end, programState(),
                                                     std::max(1, pageRows));
        pager->next(fresh);
    } catch (const std::exception& e) {
        listread::tell(QStringLiteral("거래 목록"), e);
        return;
    }
    listStart_ = start;
    listEnd_ = end;
    pager_ = std::move(pager);
    pageFailed_ = false;
    ViGrid1->data().setCutShort(false);
    fillRows(fresh, true);
    if (pager_->atEnd()) {
        totals_ = deals::periodTotalsOf(fresh.headers);
    } else {
        // The totals of the whole period are counted by the database, under the progress window
        // and over the first screen already shown; the pages up to the chosen header are read
        // with them, so that it is found again where it now stands.
        totals_ = deals::PeriodTotals{};
        fillTotals(false);
        deals::PeriodList more;
        const int chosen = SelectNO;
        try {
            TGaugeScope gauge(1);
            busy_ = true;
            gauge.runInBackground([&] {
                const deals::PeriodLedger ledger(dbmdl_f);
                more.totals = ledger.totals(start, end, programState());
                const QString date = chosen != 0 ? ledger.dateOf(chosen) : QString();
                if (!date.isEmpty() && date >= start && date <= end)
                    while (!pager_->passed(date, chosen) && pager_->next(more) > 0)
                        pager_->setPageRows(
                            std::min(pager_->pageRows() * 2, kPagesGrowTo * std::max(1, pageRows)));
            });
        } catch (const std::exception& e) {
            pageFailed_ = true;
            // A page that could not be read leaves the list short of its end until 조회.
            ViGrid1->data().setCutShort(true);
            listread::tell(QStringLiteral("거래 목록"), e);
        }
        busy_ = false;
        fillRows(more);
        // Totals that could not be counted stay empty rather than show 0, and the chosen header
        // stays chosen: the list is no longer read on.
        if (pageFailed_) return;
        totals_ = more.totals;
    }
    // A sort, a filter or a grouping the user left on the grid needs every row.
    if (ViGrid1->data().needsAllRows()) loadWholeList();

    // A refresh after a save may shift the rows (a header dated earlier comes in): the chosen
    // header is found again by its number, so that the invoice and statement forms read its row
    // and not the one that now stands where it stood. One the period no longer lists is
    // forgotten with its detail.
    const bool wasChosen = SelectNO != 0;
    const ui::GridData& g = ViGrid1->data();
    const int line = selection.relocate(SelectNO != 0 ? g.findRecord(viNo, SelectNO) : -1,
                                        [this](int i) { return headerAt(i); });
    if (line >= 0) {
        ViGrid1->focusRecord(line);
        cu_no = int(g.number(line, viCuno));
        try {
            detailRows_ =
                std::max(0, detail.show(book_, band, selection.kind, SelectNO, selection.listed));
        } catch (const std::exception& e) {
            listread::tell(QStringLiteral("거래 품목"), e);
        }
    } else {
        if (wasChosen) {
            detailRows_ = 0;
            detail.clear();
        }
        // The newest header when the list is whole; else the list starts at its top.
        if (g.recordCount() > 0) ViGrid1->focusRecord(listPartial() ? 0 : g.recordCount() - 1);
    }

    fillTotals(true);
}

void TPeriodManagement_f::fillTotals(bool counted) {
    ui::GridData& s = SumGrid1->data();
    s.beginUpdate();
    s.setRecordCount(0);
    int r = s.appendRecord();
    s.setText(r, sumBlank, deals::periodTotalsLabels()[0]);
    for (int i = 0; i < 8; ++i)
        s.setNumber(r, sumFirst + i, counted ? totals_.counts[i] : kEmptyCell);
    r = s.appendRecord();
    s.setText(r, sumBlank, deals::periodTotalsLabels()[1]);
    for (int i = 0; i < 8; ++i)
        s.setNumber(r, sumFirst + i, counted ? totals_.sums[i] : kEmptyCell);
    s.endUpdate();
}

std::optional<deals::PeriodList> TPeriodManagement_f::readWholePeriod() {
    try {
        return deals::PeriodLedger(dbmdl_f).read(listStart_, listEnd_, programState());
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return std::nullopt;
    }
}

deals::LedgerHeader TPeriodManagement_f::headerAt(int line) const {
    const ui::GridData& g = ViGrid1->data();
    deals::LedgerHeader h;
    h.cs_no = int(g.number(line, viNo));
    h.date = g.text(line, viDate);
    const QString kind = g.text(line, viGbcode);
    h.kind = kind.isEmpty() ? QChar() : kind.at(0);
    h.maech = g.text(line, viMatch);
    const double listed = g.number(line, viListed);
    if (!std::isnan(listed)) h.listed = qint64(listed);
    return h;
}

void TPeriodManagement_f::fillRows(const deals::PeriodList& from, bool replace) {
    ui::GridData& g = ViGrid1->data();
    const int n = int(from.headers.size());
    if (replace) {
        g.beginUpdate();
        g.setRecordCount(0);
    }
    int r = g.beginAppend(n);
    for (int i = 0; i < n; ++i, ++r) {
        const deals::LedgerHeader& h = from.headers[i];
        const deals::PeriodParty& p = from.parties[i];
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
        g.setNumber(r, viIpchul, k && goods ? h.salesum : kEmptyCell);
        g.setNumber(r, viSuji, k && !goods ? h.salesum : kEmptyCell);
        g.setText(r, viMemo, h.memo);
        g.setNumber(r, viNo, h.cs_no);
        g.setText(r, viGbcode, kindText(h.kind));
        g.setText(r, viMatch, h.maech);
        g.setNumber(r, viCuno, p.cu_no);
        g.setNumber(r, viDano, p.da_no);
        g.setNumber(r, viListed, h.listed < 0 ? kEmptyCell : double(h.listed));
    }
    g.endAppend();
    if (replace) g.endUpdate();
}

bool TPeriodManagement_f::listPartial() const {
    return pager_ && !pager_->atEnd() && !pageFailed_;
}

void TPeriodManagement_f::fetchPage() {
    // Not while the pages or the totals are read in the background.
    if (busy_ || !listPartial()) return;
    deals::PeriodList more;
    try {
        pager_->next(more);
        // Who scrolls on wants more: each page is twice the last, up to a limit, so that ten
        // years take a few dozen reads and not hundreds.
        pager_->setPageRows(std::min(pager_->pageRows() * 2, kPagesGrowTo * std::max(1, pageRows)));
    } catch (const db::DbError& e) {
        // The list stays as far as it was read; no further page is asked for.
        pageFailed_ = true;
        ViGrid1->data().setCutShort(true);
        ui::error(QStringLiteral("거래 목록의 나머지를 읽지 못했습니다."), e.details());
    }
    fillRows(more);
}

void TPeriodManagement_f::loadWholeList() {
    if (busy_ || !listPartial()) return;
    deals::PeriodList more;
    try {
        const int left = std::max(0, totals_.headers - ViGrid1->data().recordCount());
        TGaugeScope gauge(std::max(1, left / (kPagesGrowTo * std::max(1, pageRows)) + 1));
        busy_ = true;
        pager_->setPageRows(kPagesGrowTo * std::max(1, pageRows));
        gauge.runInBackground([&] {
            while (!pager_->atEnd()) {
                pager_->next(more);
                gauge.step();
            }
        });
    } catch (const db::DbError& e) {
        pageFailed_ = true;
        ViGrid1->data().setCutShort(true);
        ui::error(QStringLiteral("거래 목록의 나머지를 읽지 못했습니다."), e.details());
    }
    busy_ = false;
    // What was read before a failure is shown all the same.
    fillRows(more);
}

void TPeriodManagement_f::ChooseHeader(int line) {
    if (line < 0 || line >= ViGrid1->data().recordCount()) return;
    selection.choose(headerAt(line), line);
    cu_no = int(ViGrid1->data().number(line, viCuno));
    try {
        const int rows = detail.show(book_, band, selection.kind, SelectNO, selection.listed);
        if (rows >= 0) detailRows_ = rows;
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
}

void TPeriodManagement_f::openDealForm() {
    deals::openDealForm(this, kTag, dealKinds, cu_no, SelectNO);
}

void TPeriodManagement_f::NewDeal(int action) {
    const auto& actions = deals::newDealActions();
    if (action < 0 || action >= int(actions.size())) return;
    const deals::NewDealAction& a = actions[action];
    if (!deals::mayEnterDeals()) return;
    cu_no = 0;
    dealKinds.startNew(a);
    openDealForm();
}

void TPeriodManagement_f::ac_edtExecute() {
    if (!deals::mayEditChosenDeal(headerChosen())) return;
    click = QStringLiteral("grid");
    openDealForm();
}

void TPeriodManagement_f::ac_delExecute() {
    // The header chosen (clicked), never the row a refresh merely highlighted.
    deals::DealToDelete what;
    const ui::GridData& g = ViGrid1->data();
    const int line = SelectNO != 0 ? g.findRecord(viNo, SelectNO) : -1;
    if (line >= 0) {
        const deals::LedgerHeader h = headerAt(line);
        what.date = h.date;
        what.kind = h.kind;
        // A goods deal shows its amount under 입출고, a money deal under 수입지출.
        what.amount = g.number(line, g.isNull(line, viIpchul) ? viSuji : viIpchul);
        what.customer = g.text(line, viNick);
    }
    if (SelectNO != 0) {
        try {
            what.invoices = deals::DealStore(dbmdl_f).coveringInvoices(SelectNO);
        } catch (const std::exception& e) {
            ui::error(db::userText(QStringLiteral("삭제하지 못했습니다."), e), db::details(e));
            return;
        }
    }
    if (!deals::mayDeleteDeal(SelectNO != 0, what)) return;
    try {
        deals::DealStore(dbmdl_f).deleteHeader(SelectNO, detail.stampShown(SelectNO),
                                               what.invoices);
    } catch (const std::exception& e) {
        // The store rolled the delete back whole; the user learns that nothing was deleted.
        ui::error(db::userText(QStringLiteral("삭제하지 못했습니다."), e), db::details(e));
    }
    ResetSelection();
    WriteContentsToGrid();
}

void TPeriodManagement_f::ac_excel_screenExecute() {
    if (!deals::mayOutput(deals::LedgerOutputAction::Workbook, std::nullopt, totals_.headers,
                          deals::RefusalBox::Error))
        return;
    // Every header of the period, not only the pages read so far.
    loadWholeList();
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
    if (!deals::mayOutput(deals::LedgerOutputAction::Workbook, std::nullopt, totals_.headers,
                          deals::RefusalBox::Error))
        return;
    const QString path = deals::chooseWorkbookFile(QStringLiteral("기간별 거래장 ") +
                                                   deals::ledgerWorkbookWord(kind));
    if (path.isEmpty()) return;
    // Every header of the period the list was loaded for, in list order, not as the grid now
    // shows it sorted or filtered nor only the pages read so far: the date boxes may have been
    // changed since without 조회, and "모두" leaves them as they were.
    const QString start = listStart_, end = listEnd_;
    const std::optional<deals::PeriodList> list = readWholePeriod();
    if (!list) return;
    deals::writeAndOpenWorkbook(path, [&] {
        TGaugeScope gauge(int(list->headers.size()));
        std::vector<deals::LedgerOutputHeader> rows;
        if (kind != deals::LedgerWorkbookKind::Summary)
            rows = deals::periodOutput(dbmdl_f, *list, start, end);
        deals::writePeriodWorkbook(path, kind, start, end, *list, rows, [&gauge] { gauge.step(); });
    });
}

int TPeriodManagement_f::chosenRow() const {
    if (!selection.chosen()) return -1;
    return ViGrid1->data().findRecord(viNo, SelectNO);
}

// The list holds only the pages read so far; a group's headers stand side by side in the list's
// (date, number) order, so the loaded rows of the chosen header's group are the ones looked in.
std::vector<deals::LedgerHeader> TPeriodManagement_f::chosenGroup(std::vector<int>& rows) const {
    std::vector<deals::LedgerHeader> out;
    rows.clear();
    const int line = chosenRow();
    if (line < 0) return out;
    const ui::GridData& g = ViGrid1->data();
    const QString maech = g.text(line, viMatch);
    for (int r = 0; r < g.recordCount(); ++r) {
        if (r != line && (maech.isEmpty() || g.text(r, viMatch) != maech)) continue;
        deals::LedgerHeader h = headerAt(r);
        h.myung = g.text(r, viMyung) == QStringLiteral("발행");
        out.push_back(h);
        rows.push_back(r);
    }
    return out;
}

// The statement of the chosen deal; the printed header shows "발행" at once.
void TPeriodManagement_f::ac_myungseExecute() {
    std::vector<int> rows;
    std::vector<deals::LedgerHeader> group = chosenGroup(rows);
    if (!deals::printChosenStatement(group, selection, kTag, this)) return;
    ui::GridData& g = ViGrid1->data();
    for (size_t i = 0; i < group.size(); ++i)
        g.setText(rows[i], viMyung,
                  group[i].myung ? QStringLiteral("발행") : QStringLiteral("안함"));
}
