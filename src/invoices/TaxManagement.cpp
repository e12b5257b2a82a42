/*
 * Lists the issued invoices of a period, with the lines of the chosen one below, and runs the
 * commands on that choice; two thin window classes apply it to tax and to exempt invoices.
 * FillInvoiceList reads the newest page and the totals, and loadWholeList puts the earlier rows
 * before them when they are needed. A move of the focus leads through chooseRecord to fillLines,
 * which also keeps the stamp a delete is checked against. SelectNO holds the chosen invoice's key,
 * 0 for none. While filling_ is set, the grid's signals are ignored, because the code itself is
 * moving rows or focus.
 */
#include "invoices/TaxManagement.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "common/data/AsLoaded.h"
#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/period/DateText.h"
#include "common/period/ListPeriod.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/period/PeriodStrip.h"
#include "common/program/ProgramState.h"
#include "common/rights/WorkRights.h"
#include "common/window/ListRead.h"
#include "invoices/DigitCells.h"
#include "invoices/InvoicePrinter.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/Particle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

// The open window of each kind, or null. The constructors at the end of the file set these and the
// destructors clear them.
TTaxManagement_f* TaxManagement_f = nullptr;
TTaxEManagement_f* TaxEManagement_f = nullptr;

namespace invoices {

namespace {

// What sets the two windows apart: the invoice kind, a tag, the window caption and the word used
// in messages. The window asks for the kind wherever tax columns or amounts are concerned.
const InvoiceListKind kTaxList{InvoiceKind::Tax, "TaxManagement", "세금계산서관리", "세금계산서"};
const InvoiceListKind kExemptList{InvoiceKind::Exempt, "TaxEManagement", "계산서관리", "계산서"};

// The decimals of a quantity or unit-price preference ("0" to "3"); none for any other value.
std::optional<int> decimalsOf(const QString& column) {
    // decimalsSetting answers with a negative number when the stored text is not usable. That
    // becomes an empty optional, which numberColumn shows with up to three decimals instead of a
    // fixed count.
    const int d = decimalsSetting(settingOrEmpty(column));
    return d >= 0 ? std::optional<int>(d) : std::nullopt;
}

void numberColumn(ui::GridData& g, int c, std::optional<int> decimals) {
    // With a count the column always shows that many decimals, under a format named after it, such
    // as format_2; without one it shows up to three. A plain 0 is a count, not an empty optional,
    // so money columns passed 0 show whole won.
    g.column(c).numeric = true;
    g.column(c).alignment = Qt::AlignRight | Qt::AlignVCenter;
    g.column(c).format =
        decimals ? ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(*decimals), *decimals)
                 : ui::NumberFormat::upTo(QStringLiteral("general"), 3);
}

// Runs an action once: a second click while it runs (a double click on its button) does nothing.
class Once {
  public:
    // first_ takes the flag as it was before this object sets it. A command started inside another
    // finds busy_ true, so its first() is false and its destructor leaves the flag alone; only the
    // outermost one resets it, on any return or exception. All commands of a window share one
    // flag, so while a dialog of one is open no other can start.
    explicit Once(bool& busy) : busy_(busy), first_(!busy) { busy_ = true; }
    ~Once() {
        if (first_) busy_ = false;
    }
    bool first() const { return first_; }

  private:
    bool& busy_;
    bool first_;
};

}  // namespace

InvoiceListWindow::InvoiceListWindow(const InvoiceListKind& kind, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    // Closing deletes the window, so the destructors have to take its address out of the global
    // pointers.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(kind_.caption));

    auto* outer = new QHBoxLayout(this);
    auto* v = new QVBoxLayout;
    auto* title = new QHBoxLayout;
    lab_title = ui::titleLabel(QString::fromUtf8(kind_.caption), this);
    lab_title->setObjectName(QStringLiteral("lab_title"));
    title->addWidget(lab_title);
    title->addStretch(1);
    btn_renew = ui::button(this, "btn_renew", QStringLiteral("사업장넘김"));
    btn_repub = ui::button(this, "btn_repub", QStringLiteral("재발행"));
    btn_print = ui::button(this, "btn_print", QStringLiteral("출력"));
    btn_excel = ui::button(this, "btn_excel", QStringLiteral("엑셀"));
    btn_ext = ui::button(this, "btn_ext", QStringLiteral("닫기"));
    btn_ext->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QPushButton* b : {btn_renew, btn_repub, btn_print, btn_excel, btn_ext})
        title->addWidget(b);
    v->addLayout(title);

    auto* strip = new QHBoxLayout;
    // Makes a total box that only shows: read-only, skipped by the focus and starting at zero, so
    // it has a value before the first list is read.
    auto amount = [this](const char* name) {
        auto* b = new ui::MoneyBox(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(120);
        b->setValue(money::Won());
        return b;
    };
    lab_maechul = amount("lab_maechul");
    lab_maeip = amount("lab_maeip");
    strip->addWidget(new QLabel(QStringLiteral("매출"), this));
    strip->addWidget(lab_maechul);
    strip->addWidget(new QLabel(QStringLiteral("매입"), this));
    strip->addWidget(lab_maeip);
    const PeriodStrip periodStrip = addPeriodStrip(this, strip);
    period = periodStrip.period;
    btn_view = periodStrip.view;
    v->addLayout(strip);

    taGrid1 = new ui::GridView(this);
    taGrid1->setObjectName(QStringLiteral("taGrid1"));
    taGrid2 = new ui::GridView(this);
    taGrid2->setObjectName(QStringLiteral("taGrid2"));
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("Splitter1"));
    split->addWidget(taGrid1);
    split->addWidget(taGrid2);
    // Extra height is shared three to one between the list and the lines of the chosen invoice.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    v->addWidget(split, 1);
    outer->addLayout(v, 1);

    const ui::RecordButtons buttons = ui::recordButtons(this, outer, "btn_new");
    btn_new = buttons.add;
    btn_edt = buttons.edit;
    btn_del = buttons.remove;
    btn_help = buttons.help;

    // The columns have to exist before the first FillInvoiceList, since the rows are written to
    // columns looked up by name.
    buildGrids();

    // The start is derived from the program's working date, the end is the computer's own date. It
    // is set before the first read at the end of the constructor, which takes its period from
    // these fields.
    period->setPeriod(datetext::dateBeginOfQuarter(QDateTime(workingDate(), QTime())).date(),
                      QDate::currentDate());
    // Each shortcut reads the list again; the panel owns this binding.
    new ListPeriod(period, [this] { FillInvoiceList(); });
    connect(btn_view, &QPushButton::clicked, this, &InvoiceListWindow::FillInvoiceList);
    connect(btn_ext, &QPushButton::clicked, this, &QWidget::close);
    connect(btn_new, &QPushButton::clicked, this, &InvoiceListWindow::ac_newExecute);
    connect(btn_edt, &QPushButton::clicked, this, &InvoiceListWindow::ac_edtExecute);
    connect(btn_del, &QPushButton::clicked, this, &InvoiceListWindow::ac_delExecute);
    connect(btn_help, &QPushButton::clicked, this, &InvoiceListWindow::ac_helpExecute);
    connect(btn_renew, &QPushButton::clicked, this, &InvoiceListWindow::ac_renewExecute);
    connect(btn_repub, &QPushButton::clicked, this, &InvoiceListWindow::ac_repubExecute);
    connect(btn_print, &QPushButton::clicked, this, &InvoiceListWindow::ac_printExecute);
    connect(btn_excel, &QPushButton::clicked, this, &InvoiceListWindow::ac_excelExecute);
    // The choice follows the focus, by mouse or by keys, so the lines shown are always those of
    // the row that the commands act on.
    connect(taGrid1->treeView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &InvoiceListWindow::focusChanged);
    // A filter typed into the header shows the rows anew, and the view forgets its current row
    // without a signal.
    connect(taGrid1->treeView()->model(), &QAbstractItemModel::modelReset, this,
            &InvoiceListWindow::rowsShownAgain);
    // Scrolled to its top, the list reads the invoices before those shown.
    connect(taGrid1->treeView()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) {
                // While the grid is emptied and refilled the scroll bar can drop to its minimum by
                // itself; filling_ keeps that from starting another read in the middle of it.
                if (!filling_ && listPartial() &&
                    value == taGrid1->treeView()->verticalScrollBar()->minimum())
                    loadWholeList();
            });
    connect(taGrid1->treeView(), &QTreeView::doubleClicked, this, [this] {
        // The row is chosen explicitly, so the edit acts on the row that was double-clicked even
        // if the choice had been cleared while the focus stayed there. Without a current row
        // chooseRecord does nothing, and the edit asks for a choice.
        chooseRecord(taGrid1->currentRecord());
        ac_edtExecute();
    });
    FillInvoiceList();
}

InvoiceListWindow::~InvoiceListWindow() = default;

void InvoiceListWindow::buildGrids() {
    using namespace gridcolumns;
    // The supply and VAT columns exist only in the tax window; the exempt one shows the supply
    // amount in the sum column. Code that fills the grids has to make the same distinction.
    const bool tax = kind_.kind == InvoiceKind::Tax;
    {
        ui::GridData& g = taGrid1->data();
        shown(g, "taGrid1TV1BUN1", QStringLiteral("번호1"), 40);
        shown(g, "taGrid1TV1BUN2", QStringLiteral("번호2"), 40);
        shown(g, "taGrid1TV1DATE", QStringLiteral("발행일자"), 75);
        shown(g, "taGrid1TV1GUBUN", QStringLiteral("구분"), 40);
        shown(g, "taGrid1TV1SAUP", QStringLiteral("사업자등록번호"), 100);
        shown(g, "taGrid1TV1NAME", QStringLiteral("상호"), 150);
        shown(g, "taGrid1TV1CAPTAIN", QStringLiteral("대표자"), 70);
        // Collects the indexes of the amount columns as they are made, so all get the same number
        // format in one loop, whichever of them this window has.
        std::vector<int> money;
        if (tax) {
            money.push_back(shown(g, "taGrid1TV1SALEGUM", QStringLiteral("공급가액"), 100));
            money.push_back(shown(g, "taGrid1TV1SALEVAT", QStringLiteral("세액"), 100));
        }
        money.push_back(shown(g, "taGrid1TV1SALESUM",
                              tax ? QStringLiteral("합계") : QStringLiteral("공급가액"), 100));
        // An invoice that no longer matches the deals it covers, found after its notice closed.
        shown(g, "taGrid1TV1OFF", QStringLiteral("거래대조"), 60);
        shown(g, "taGrid1TV1YC", QStringLiteral("유형"), 60);
        shown(g, "taGrid1TV1BIGO", QStringLiteral("메모"), 400);
        shown(g, "taGrid1TV1ADD1", QStringLiteral("주소1"), 270);
        shown(g, "taGrid1TV1ADD2", QStringLiteral("주소2"), 270);
        shown(g, "taGrid1TV1UPTAE", QStringLiteral("업태"), 200);
        shown(g, "taGrid1TV1JONGMOK", QStringLiteral("종목"), 200);
        money.push_back(shown(g, "taGrid1TV1money", QStringLiteral("현금"), 100));
        money.push_back(shown(g, "taGrid1TV1moneycheck", QStringLiteral("수표"), 100));
        money.push_back(shown(g, "taGrid1TV1bill", QStringLiteral("어음"), 100));
        money.push_back(shown(g, "taGrid1TV1uncollect", QStringLiteral("외상미수금"), 100));
        // The invoice's key, kept out of sight. Rows are found again by this value after a refill,
        // since record numbers shift when earlier rows are put in front.
        hiddenKey(g, "taGrid1TV1NO");
        for (int c : money) numberColumn(g, c, 0);
        // The list is read from its end: what is left comes before the rows shown, read once the
        // clerk scrolls or moves to the first of them, or once every row is needed (a sort, a
        // filter, a print); never at the end, where the list opens. Not while the list is filled:
        // the rows would go into the list being replaced.
        g.hasMore = [this] { return !filling_ && listPartial(); };
        g.fetchAll = [this] { loadWholeList(); };
        taGrid1->setShowGroupByBox(false);
        taGrid1->setShowFooter(false);
        taGrid1->setShowIndicator(true);
        taGrid1->setContextMenu(layoutMenu(this, taGrid1, tag() + QStringLiteral("1")));
        taGrid1->applyArrangement();
        // Stands in when there is no main window to take the style from. Being static, it outlives
        // this call.
        static const ui::CellStyle plain;
        // The key ends in 1 for this grid and in 2 for the lines, the same as for their menus, so
        // the arrangements of the two grids are kept apart.
        gridlayout::restoreAtShow(taGrid1, tag() + QStringLiteral("1"),
                                  main_f ? main_f->EditedGrid : plain);
    }
    {
        ui::GridData& g = taGrid2->data();
        // Wide enough for two digits, which the narrower design cut off.
        shown(g, "taGrid2TV1wol", QStringLiteral("월"), 30);
        shown(g, "taGrid2TV1il", QStringLiteral("일"), 30);
        shown(g, "taGrid2TV1product", QStringLiteral("품목"), 150);
        shown(g, "taGrid2TV1gukuk", QStringLiteral("규격"), 120);
        const int su = shown(g, "taGrid2TV1su", QStringLiteral("수량"), 100);
        const int dan = shown(g, "taGrid2TV1dan", QStringLiteral("단가"), 100);
        std::vector<int> money;
        if (tax) {
            money.push_back(shown(g, "taGrid2TV1gum", QStringLiteral("공급가액"), 100));
            money.push_back(shown(g, "taGrid2TV1vat", QStringLiteral("세액"), 100));
        }
        money.push_back(shown(g, "taGrid2TV1sum",
                              tax ? QStringLiteral("합계") : QStringLiteral("공급가액"), 100));
        hiddenText(g, "taGrid2TV1bigo");
        // Quantity and unit price follow the user's decimal preferences. They are read once, when
        // the window is built, so a changed preference shows only in a window opened later.
        numberColumn(g, su, decimalsOf(QStringLiteral("ki_sosu_su")));
        numberColumn(g, dan, decimalsOf(QStringLiteral("ki_sosu_dan")));
        for (int c : money) numberColumn(g, c, 0);
        taGrid2->setShowGroupByBox(false);
        taGrid2->setShowFooter(false);
        taGrid2->setShowIndicator(true);
        QMenu* popup = layoutMenu(this, taGrid2, tag() + QStringLiteral("2"));
        popup->setObjectName(QStringLiteral("Popup_grid2"));
        taGrid2->setContextMenu(popup);
        taGrid2->applyArrangement();
        static const ui::CellStyle plain;
        gridlayout::restoreAtShow(taGrid2, tag() + QStringLiteral("2"),
                                  main_f ? main_f->EditedGrid : plain);
    }
}

int InvoiceListWindow::recordOf(int key) const {
    const ui::GridData& g = taGrid1->data();
    // Finds the row of an invoice by its key. The callers take a negative result as not in the
    // list.
    return g.findRecord(g.columnByName(QStringLiteral("taGrid1TV1NO")), key);
}

int InvoiceListWindow::selectedRecord() const {
    // The row is looked up each time instead of being remembered, because a refill moves it.
    return SelectNO > 0 ? recordOf(SelectNO) : -1;
}

void InvoiceListWindow::clearChoice() {
    // Key, stamp and lines are dropped together, so neither the lines nor the stamp of a former
    // choice can be taken for those of the next. The focus in the upper grid is left as it is.
    SelectNO = 0;
    shownStamp_.clear();
    ui::GridData& d = taGrid2->data();
    d.beginUpdate();
    d.setRecordCount(0);
    d.endUpdate();
}

void InvoiceListWindow::FillInvoiceList() {
    // Everything is read into local variables first and taken over only when all reads succeeded.
    // If one fails, the rows, pages and choice from before stay, with both totals at zero.
    lab_maechul->setValue(money::Won());
    lab_maeip->setValue(money::Won());
    const QString start = period->startdate->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = period->enddate->date().toString(QStringLiteral("yyyy-MM-dd"));
    std::unique_ptr<InvoicePages> pages;
    QList<InvoiceListRow> rows;
    InvoiceTotals totals;
    try {
        // The newest invoices first: the clerk who lists a period looks for them, at its end.
        pages = std::make_unique<InvoicePages>(*dbmdl_f, kind_.kind, start, end);
        // At least one row is asked for, even if pageRows were zero or negative.
        pages->fetchLast(std::max(1, pageRows));
        rows = pages->take();
        // The totals of a period not read whole are summed by the database, at the moment the
        // rows were read.
        totals = pages->earlierLeft() ? pages->totals() : totalsOf(rows);
    } catch (const std::exception& e) {
        listread::tell(word() + QStringLiteral(" 목록"), e);
        return;
    }
    // From here on the window works with the new pages. A failure of the former list is forgotten,
    // so earlier rows can be asked for again.
    pages_ = std::move(pages);
    pageFailed_ = false;
    ui::GridData& g = taGrid1->data();
    // Emptying and refilling the grid moves focus and scroll position and resets the model.
    // Without the flag each of these would run its handler on a half-filled list.
    filling_ = true;
    listed_.clear();
    // The rows are kept beside the grid, because loadWholeList has to write them again after the
    // earlier ones.
    shown_ = rows;
    g.beginUpdate();
    g.setRecordCount(0);
    appendRows(rows);
    g.endUpdate();
    // A sort or a filter the clerk left on the grid needs every row.
    if (g.needsAllRows()) loadWholeList();
    filling_ = false;
    lab_maechul->setValue(totals.sales);
    lab_maeip->setValue(totals.purchases);
    // Whatever was chosen before may be gone or elsewhere now: the last row, the newest invoice,
    // becomes the choice.
    clearChoice();
    if (g.recordCount() > 0) {
        // The focus is moved with the handler silenced and the row is then chosen directly. If the
        // page holds a single row, that row is also the first, and focusChanged would otherwise
        // read the whole list at once.
        filling_ = true;
        taGrid1->focusRecord(g.recordCount() - 1);
        filling_ = false;
        chooseRecord(taGrid1->currentRecord());
    }
}

void InvoiceListWindow::appendRows(const QList<InvoiceListRow>& rows) {
    // Adds rows after those in the grid and notes for each key the state it was listed in, which
    // fillLines compares later. The callers empty the grid first and wrap the call in beginUpdate
    // and endUpdate.
    const bool tax = kind_.kind == InvoiceKind::Tax;
    ui::GridData& g = taGrid1->data();
    auto col = [&g](const char* name) { return g.columnByName(QString::fromLatin1(name)); };
    // Columns are looked up once before the loop, not for each row. The supply and VAT columns are
    // missing in the exempt window, so cGum and cVat may be used only when tax is true.
    const int cBun1 = col("taGrid1TV1BUN1"), cBun2 = col("taGrid1TV1BUN2"),
              cDate = col("taGrid1TV1DATE"), cGubun = col("taGrid1TV1GUBUN"),
              cSaup = col("taGrid1TV1SAUP"), cName = col("taGrid1TV1NAME"),
              cCaptain = col("taGrid1TV1CAPTAIN"), cGum = col("taGrid1TV1SALEGUM"),
              cVat = col("taGrid1TV1SALEVAT"), cSum = col("taGrid1TV1SALESUM"),
              cYc = col("taGrid1TV1YC"), cOff = col("taGrid1TV1OFF"), cBigo = col("taGrid1TV1BIGO"),
              cAdd1 = col("taGrid1TV1ADD1"), cAdd2 = col("taGrid1TV1ADD2"),
              cUptae = col("taGrid1TV1UPTAE"), cJongmok = col("taGrid1TV1JONGMOK"),
              cMoney = col("taGrid1TV1money"), cCheck = col("taGrid1TV1moneycheck"),
              cBill = col("taGrid1TV1bill"), cUncollect = col("taGrid1TV1uncollect"),
              cNo = col("taGrid1TV1NO");
    // beginAppend makes room for all rows at once and gives the number of the first; i then counts
    // up with the rows.
    int i = g.beginAppend(int(rows.size()));
    for (const InvoiceListRow& r : rows) {
        // A key that is already there gets its value replaced, so writing the same rows again in
        // loadWholeList leaves no duplicates.
        listed_.insert(r.key, r.listed);
        g.setText(i, cBun1, r.bun1);
        g.setText(i, cBun2, r.bun2);
        g.setText(i, cDate, r.date);
        g.setText(i, cGubun, r.gubun);
        g.setText(i, cSaup, r.saup);
        g.setText(i, cName, r.name);
        g.setText(i, cCaptain, r.captain);
        if (tax) {
            g.setNumber(i, cGum, r.supply);
            g.setNumber(i, cVat, r.vat);
        }
        g.setNumber(i, cSum, r.total);
        g.setText(i, cYc, r.yc);
        g.setText(i, cOff, r.offCover ? QStringLiteral("불일치") : QString());
        g.setText(i, cBigo, r.bigo);
        g.setText(i, cAdd1, r.add1);
        g.setText(i, cAdd2, r.add2);
        g.setText(i, cUptae, r.uptae);
        g.setText(i, cJongmok, r.jongmok);
        g.setNumber(i, cMoney, r.money);
        g.setNumber(i, cCheck, r.moneyCheck);
        g.setNumber(i, cBill, r.bill);
        g.setNumber(i, cUncollect, r.uncollect);
        // Goes into the hidden key column and is turned back into an int wherever a row's invoice
        // is needed.
        g.setNumber(i, cNo, r.key);
        ++i;
    }
    g.endAppend();
}

bool InvoiceListWindow::listPartial() const {
    // True only while earlier rows remain and no read of them has failed. After a failure it stays
    // false until the next FillInvoiceList, so scrolling at the top does not bring the same error
    // again and again.
    return pages_ && pages_->earlierLeft() && !pageFailed_;
}

void InvoiceListWindow::readOnFailed(const std::exception& e) {
    // The list stays as far as it was read, marked so, and no further page is asked for.
    pageFailed_ = true;
    taGrid1->data().setCutShort(true);
    listread::tell(word() + QStringLiteral(" 목록의 나머지"), e);
}

void InvoiceListWindow::loadWholeList() {
    // Reads what comes before the rows shown and refills the grid with both parts. Calls with
    // nothing left to read return here, so the scroll, focus and sort paths may all call it
    // freely.
    if (!listPartial()) return;
    QList<InvoiceListRow> earlier;
    try {
        pages_->fetchEarlier();
        earlier = pages_->take();
    } catch (const std::exception& e) {
        readOnFailed(e);
        return;
    }
    if (earlier.isEmpty()) return;
    // The earlier rows go before those shown: the list is filled again, the row at the top of
    // the view stays there and the choice stays on its invoice.
    QTreeView* view = taGrid1->treeView();
    // The row at the upper edge of the view, or -1 when there is none. It has to be taken before
    // the grid is emptied.
    const int top = view->indexAt(QPoint(0, 0)).row();
    // FillInvoiceList calls this with the flag already set. The former value is put back at the
    // end, so its own fill stays guarded after the return.
    const bool wasFilling = filling_;
    filling_ = true;
    earlier << shown_;
    shown_ = std::move(earlier);
    ui::GridData& g = taGrid1->data();
    // Must be counted before the grid is emptied. With 200 rows shown and 350 earlier ones, shown_
    // has 550 and added is 350; a row that stood at the top as number 3 is then scrolled to as
    // number 353.
    const int added = int(shown_.size()) - g.recordCount();
    g.beginUpdate();
    g.setRecordCount(0);
    appendRows(shown_);
    g.endUpdate();
    // Within FillInvoiceList the choice is still that of the old list, and the caller sets focus
    // and choice itself afterwards, so both steps are left out.
    if (!wasFilling) {
        if (const int record = selectedRecord(); record >= 0) taGrid1->focusRecord(record);
        if (top >= 0)
            view->scrollTo(view->model()->index(top + added, 0), QAbstractItemView::PositionAtTop);
    }
    filling_ = wasFilling;
}

void InvoiceListWindow::focusChanged() {
    // Moves made by the code itself are skipped; whoever sets the flag chooses the row on its own
    // where that is needed.
    if (filling_) return;
    const int keyColumn = taGrid1->data().columnByName(QStringLiteral("taGrid1TV1NO"));
    // The clerk moved to the first row shown: the earlier ones come before it, and the focus
    // stays on the invoice he moved to.
    if (taGrid1->currentRecord() == 0 && listPartial()) {
        // The key is remembered, not the row number: after the load row 0 is another invoice.
        // loadWholeList also puts the focus back on the former choice, so it has to be moved to
        // this invoice again.
        const int moved = int(taGrid1->data().number(0, keyColumn));
        loadWholeList();
        filling_ = true;
        taGrid1->focusRecord(recordOf(moved));
        filling_ = false;
    }
    const int record = taGrid1->currentRecord();
    if (record < 0) {
        clearChoice();
        return;
    }
    // The lines are read from the database only when the focus reached another invoice, not when
    // the same one merely got a new row number.
    if (int(taGrid1->data().number(record, keyColumn)) != SelectNO) chooseRecord(record);
}

// The choice stays on its row while the row is shown and is dropped once it is hidden, so that
// no command acts on an invoice out of sight.
void InvoiceListWindow::rowsShownAgain() {
    // Nothing to restore without a choice, and during a refill the caller takes care of it.
    if (filling_ || SelectNO <= 0) return;
    const int record = selectedRecord();
    // These are the records left by the filter. The chosen invoice can still be in the data and
    // yet be missing here, which is why finding its record alone is not enough.
    const std::vector<int>& shown = taGrid1->data().shownRows();
    if (record < 0 || std::find(shown.begin(), shown.end(), record) == shown.end()) {
        clearChoice();
        return;
    }
    // Puts the view's current row back on the choice. The invoice has not changed, so the handler
    // is kept out and the lines are not read again.
    filling_ = true;
    taGrid1->focusRecord(record);
    filling_ = false;
}

void InvoiceListWindow::chooseRecord(int record) {
    ui::GridData& h = taGrid1->data();
    // Callers pass currentRecord() as it is, which is negative when there is no current row; the
    // choice then stays as it was.
    if (record < 0 || record >= h.recordCount()) return;
    // Brings the focus to the row if it is elsewhere, so that the marked row and SelectNO name the
    // same invoice.
    if (taGrid1->currentRecord() != record) {
        filling_ = true;
        taGrid1->focusRecord(record);
        filling_ = false;
    }
    // Has to be set before fillLines, which reads the lines of SelectNO.
    SelectNO = int(h.number(record, h.columnByName(QStringLiteral("taGrid1TV1NO"))));
    fillLines();
}

void InvoiceListWindow::fillLines() {
    ui::GridData& g = taGrid2->data();
    QList<InvoiceLineDraft> lines;
    try {
        // Besides the lines this fills shownStamp_ with the state of the invoice as stored now; it
        // is then matched with the state the list row was read in.
        lines = InvoiceList(*dbmdl_f, kind_.kind).lines(SelectNO, &shownStamp_);
        // The header as its list row shows it: one changed since the list was read is not the
        // invoice the clerk sees, and a delete of it is refused.
        shownStamp_ = data::stampAsShown(listed_.value(SelectNO), shownStamp_);
    } catch (const std::exception& e) {
        // With the lines unread there is no state to compare with, so the stamp is cleared and the
        // lower grid emptied instead of leaving another invoice's lines under this one.
        shownStamp_.clear();
        g.beginUpdate();
        g.setRecordCount(0);
        g.endUpdate();
        ui::error(db::userText(word() + QStringLiteral("의 품목을 읽지 못했습니다."), e),
                  db::details(e));
        return;
    }
    const bool tax = kind_.kind == InvoiceKind::Tax;
    auto col = [&g](const char* name) { return g.columnByName(QString::fromLatin1(name)); };
    const int cWol = col("taGrid2TV1wol"), cIl = col("taGrid2TV1il"),
              cProduct = col("taGrid2TV1product"), cGukuk = col("taGrid2TV1gukuk"),
              cSu = col("taGrid2TV1su"), cDan = col("taGrid2TV1dan"), cGum = col("taGrid2TV1gum"),
              cVat = col("taGrid2TV1vat"), cSum = col("taGrid2TV1sum"),
              cBigo = col("taGrid2TV1bigo");
    g.beginUpdate();
    g.setRecordCount(0);
    for (const InvoiceLineDraft& l : lines) {
        const int i = g.appendRecord();
        g.setText(i, cWol, l.wol);
        g.setText(i, cIl, l.il);
        g.setText(i, cProduct, l.product);
        g.setText(i, cGukuk, l.gukuk);
        g.setNumber(i, cSu, l.su.toDouble());
        g.setNumber(i, cDan, l.dan.toDouble());
        // A tax line shows supply, VAT and their sum, for example 100,000, 10,000 and 110,000. An
        // exempt line has no VAT, and its supply amount goes into the sum column, the only amount
        // column there.
        if (tax) {
            g.setNumber(i, cGum, l.supply.toDouble());
            g.setNumber(i, cVat, l.vat.toDouble());
            g.setNumber(i, cSum, (l.supply + l.vat).toDouble());
        } else {
            g.setNumber(i, cSum, l.supply.toDouble());
        }
        g.setText(i, cBigo, l.bigo);
    }
    g.endUpdate();
}

bool InvoiceListWindow::requireChoice() {
    // The key alone does not do: its row may have left the list since it was chosen. The commands
    // that act on an invoice call this first and stop on false, after the user has been told.
    if (SelectNO > 0 && selectedRecord() >= 0) return true;
    ui::information(InvoiceList(*dbmdl_f, kind_.kind).noChoiceMessage());
    return false;
}

void InvoiceListWindow::openEntryForm(const QString& click) {
    // Opens the entry form for one of three clicks: button for a new invoice, grid to edit the
    // chosen one, renew to start from it. The list is read again after the form and also after an
    // error, which leaves the newest invoice chosen; only when no form could be opened does the
    // list stay as it is.
    TProgramState& st = programState();
    st.frm = tag();
    st.click = click;
    invoice::InvoiceOpenRequest r;
    r.frm = tag();
    r.click = click;
    // A new invoice carries 0, even if a row is chosen; the other two pass the chosen key.
    r.invoice_no = click == QLatin1String("button") ? 0 : SelectNO;
    bool opened = false;
    try {
        opened = invoice::runInvoiceForm(
            kind_.kind == InvoiceKind::Tax ? invoice::kTaxForm : invoice::kExemptForm, r, this);
    } catch (const std::exception& e) {
        // The form reads what it shows as it is made: a break there is told, and the list is
        // read again as after any form.
        ui::error(
            db::userText(
                QStringLiteral("[") + word() + QStringLiteral("] 입력 창을 열지 못했습니다."), e),
            db::details(e));
        FillInvoiceList();
        return;
    }
    if (!opened) {
        ui::information(QStringLiteral("[") + word() +
                        QStringLiteral("] 입력 창은 아직 사용할 수 없습니다."));
        return;
    }
    FillInvoiceList();
}

void InvoiceListWindow::ac_newExecute() {
    Once once(busy_);
    if (!once.first()) return;
    // The right is asked before the form opens; a refusal ends the command with nothing changed.
    if (!workrights::mayInsert()) return;
    openEntryForm(QStringLiteral("button"));
}

void InvoiceListWindow::ac_edtExecute() {
    Once once(busy_);
    if (!once.first()) return;
    if (!workrights::mayEdit(QStringLiteral("수정"))) return;
    if (!requireChoice()) return;
    openEntryForm(QStringLiteral("grid"));
}

void InvoiceListWindow::ac_renewExecute() {
    Once once(busy_);
    if (!once.first()) return;
    // This asks for the right to insert, not to edit, unlike the edit command, though it also
    // needs a chosen invoice.
    if (!workrights::mayInsert()) return;
    if (!requireChoice()) return;
    openEntryForm(QStringLiteral("renew"));
}

void InvoiceListWindow::ac_delExecute() {
    Once once(busy_);
    if (!once.first()) return;
    if (!workrights::mayEdit(QStringLiteral("삭제"))) return;
    if (!requireChoice()) return;
    if (!ui::confirm(InvoiceList::deleteQuestion())) return;
    // The stamp taken when the lines were shown goes along, so that an invoice changed since then
    // is reported as stale instead of being deleted unseen.
    const InvoiceDeleteResult r = InvoiceList(*dbmdl_f, kind_.kind).remove(SelectNO, shownStamp_);
    if (!r.ok) {
        ui::error(r.message, r.details);
        // Shown again as stored: the invoice another user changed, or the list without it.
        if (r.stale) FillInvoiceList();
        return;
    }
    // The totals follow the delete; nothing stays chosen, so a second F4 deletes nothing more.
    FillInvoiceList();
    // The refill has just chosen the newest invoice. Clearing the selection sends a change of
    // current row, which the flag keeps from being handled; clearChoice then drops key, stamp and
    // lines.
    filling_ = true;
    taGrid1->treeView()->selectionModel()->clear();
    filling_ = false;
    clearChoice();
}

void InvoiceListWindow::ac_repubExecute() {
    Once once(busy_);
    if (!once.first()) return;
    if (!requireChoice()) return;
    const bool tax = kind_.kind == InvoiceKind::Tax;
    // The Korean object particle depends on how the word ends, so it is added by a helper instead
    // of being written into the text.
    const QString lead = text::withParticle(word(), text::Particle::Object) +
                         QStringLiteral(" 출력하지 못했습니다.");
    std::optional<InvoiceDraft> d;
    try {
        // The invoice is read anew, so the print shows what is stored and not what the list
        // happened to hold. An empty result means that it no longer exists.
        d = InvoiceStore(*dbmdl_f).load(kind_.kind, SelectNO);
    } catch (const std::exception& e) {
        ui::error(db::userText(lead, e), db::details(e));
        return;
    }
    if (!d) {
        ui::information(lead + QStringLiteral("\n다른 사용자가 이 ") +
                        text::withParticle(word(), text::Particle::Object) +
                        QStringLiteral(" 삭제했습니다. 목록을 다시 읽으시오."));
        return;
    }
    InvoicePrintRequest p;
    p.invoice = *d;
    // The amounts are split into single digits for the boxes of the printed form; an exempt
    // invoice has only the supply row.
    p.cells = tax ? digitCells(d->supply, d->vat) : digitCells(d->supply);
    // A preview is shown unless the preference says exactly 바로인쇄, so an unset preference leads to
    // the preview.
    p.preview = settingOrEmpty(QStringLiteral("se_taxpreview")) != QStringLiteral("바로인쇄");
    const QString off = QStringLiteral("인쇄안함");
    // Date, number and memo are printed unless the preference holds the off text. These are the
    // columns the entry form's checkboxes write, and one never written counts as on.
    p.printDate = settingOrEmpty(QStringLiteral("se_date")) != off;
    p.printNumber = settingOrEmpty(QStringLiteral("se_bun")) != off;
    p.printMemo = settingOrEmpty(QStringLiteral("se_memo_prn")) != off;
    // Set before printing, so the program state already tells preview and direct print apart while
    // the printer runs.
    programState().frm =
        tag() + (p.preview ? QStringLiteral("_Preview") : QStringLiteral("_Print"));
    try {
        invoicePrinter().print(p, this);
    } catch (const std::exception& e) {
        ui::error(db::userText(lead, e), db::details(e));
    }
}

void InvoiceListWindow::ac_printExecute() {
    Once once(busy_);
    if (!once.first()) return;
    // The grid may hold only the newest page; the rest is fetched first, so the printout covers
    // the whole period named in its heading.
    taGrid1->data().completeRows();
    printpreview::GridPrint(taGrid1->data(), landscapePrintStyle(), word(),
                            settingOrEmpty(QStringLiteral("my_name")),
                            {QStringLiteral("조회 기간 : ") + period->startdate->text() +
                             QStringLiteral(" ~ ") + period->enddate->text()},
                            this);
}

void InvoiceListWindow::ac_excelExecute() {
    Once once(busy_);
    if (!once.first()) return;
    // As for printing, the remaining rows are read before the export, or the sheet would hold only
    // those scrolled to so far.
    taGrid1->data().completeRows();
    gridexport::GridExcelExport(taGrid1->data(), word());
}

void InvoiceListWindow::ac_helpExecute() {
    os::openUrl(
        QUrl(QStringLiteral("https://www.quorvan.co.kr/sub/subFrame.php?menu_id=02070100")));
}

}  // namespace invoices

TTaxManagement_f::TTaxManagement_f(QWidget* parent)
    : InvoiceListWindow(invoices::kTaxList, parent) {
    setObjectName(QStringLiteral("TaxManagement_f"));
    // The base constructor has already built the window and read the list by now, so the global
    // pointer is not yet set during that first fill.
    TaxManagement_f = this;
}

TTaxManagement_f::~TTaxManagement_f() {
    // Cleared only if it still points here: when a second window of this kind has been opened
    // meanwhile, closing the first must not take away the pointer to the second.
    if (TaxManagement_f == this) TaxManagement_f = nullptr;
}

TTaxEManagement_f::TTaxEManagement_f(QWidget* parent)
    : InvoiceListWindow(invoices::kExemptList, parent) {
    setObjectName(QStringLiteral("TaxEManagement_f"));
    TaxEManagement_f = this;
}

TTaxEManagement_f::~TTaxEManagement_f() {
    // The same check as for the tax window, so a newer exempt window keeps its pointer.
    if (TaxEManagement_f == this) TaxEManagement_f = nullptr;
}
