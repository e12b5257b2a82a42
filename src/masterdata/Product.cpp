/*
 * Keeps the product list and its detail panel in one window: listing, searching, entering,
 * copying, editing and deleting. The constructor builds and wires the widgets; FormShow() then
 * applies the stored settings and loads the first list. Rows travel from store_ through List_All()
 * or List_Find() into fill(), which replaces the grid, while loadRecord() reads the product
 * numbered `no` afresh for the panel. Saving goes the other way, from panelRow() through the save
 * steps to store_, and the stored row is then read back. The product group is held as PbNo beside
 * its name box, and the two have to change together.
 */
#include "masterdata/Product.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <initializer_list>

#include "common/code/CodeWords.h"
#include "common/code/NextCode.h"
#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterFrame.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/lookup/LookupRun.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "common/rights/WorkRights.h"
#include "common/window/WindowRegistry.h"
#include "masterdata/MasterExport.h"
#include "masterdata/ProductDeleteMSG.h"
#include "masterdata/ProductGroup.h"
#include "masterdata/ProductGroupFind.h"
#include "masterdata/ProductMerge.h"
#include "masterdata/ProductMergeStore.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/TextLimit.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

// The constructor points this at the newest window, and the destructor clears it only when it
// still points at the window being destroyed.
TProduct_f* Product_f = nullptr;

using masterdata::ProductRow;
using masterentry::Mode;

namespace {

const QString kProductLayout = QStringLiteral("Product1");
const QString kGroupTag = QStringLiteral("product");

using ui::button;

ui::QuantityBox* numberBox(QWidget* parent, const char* name) {
    auto* b = new ui::QuantityBox(0, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

int numberColumn(ui::GridData& g, const char* name, const QString& caption, int width) {
    ui::GridColumn c;
    c.name = QString::fromLatin1(name);
    c.caption = caption;
    c.width = width;
    c.numeric = true;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;  // figures line up by their units
    return g.addColumn(c);
}

// Index 0 to 5 stands for the outgoing prices A to F in this array, in kOutNames, kOutColumns and
// kOutPriceColumns, and in the members colOut, ced_outprice and lab_price. Index 2, for instance,
// joins ki_price_c, ced_outprice_c, prGrid1TV1OUTPRICEC and pr_outprice_c, so the order must stay
// the same in all of them.
const QString kPriceSettings[6] = {QStringLiteral("ki_price_a"), QStringLiteral("ki_price_b"),
                                   QStringLiteral("ki_price_c"), QStringLiteral("ki_price_d"),
                                   QStringLiteral("ki_price_e"), QStringLiteral("ki_price_f")};
const char* const kOutNames[6] = {"ced_outprice",   "ced_outprice_b", "ced_outprice_c",
                                  "ced_outprice_d", "ced_outprice_e", "ced_outprice_f"};
const char* const kOutColumns[6] = {"prGrid1TV1OUTPRICEA", "prGrid1TV1OUTPRICEB",
                                    "prGrid1TV1OUTPRICEC", "prGrid1TV1OUTPRICED",
                                    "prGrid1TV1OUTPRICEE", "prGrid1TV1OUTPRICEF"};

// Shows a modal window of another subsystem by class name; false when none is registered.
bool runByName(const QString& className, QWidget* parent) {
    const windows::Registration* r = windows::find(className);
    if (!r) return false;
    QWidget* w = r->create(parent);
    r->setInstance(w);
    // Frees the window on every way out, an exception from the modal run included. The registered
    // instance is cleared first, and only when it is still this window, so that nobody is left
    // with a pointer to a deleted one.
    struct Free {
        QWidget* w;
        const windows::Registration* r;
        ~Free() {
            if (r->instance() == w) r->setInstance(nullptr);
            delete w;
        }
    } guard{w, r};
    if (auto* d = qobject_cast<QDialog*>(w)) ui::runModal(d);
    return true;
}

}  // namespace

// Builds everything but reads no settings and no products; captions, decimals and rows come with
// FormShow(). groupTarget_ is registered under the same tag that openGroupFinder() sets before it
// opens the finder.
TProduct_f::TProduct_f(QWidget* parent)
    : MasterWindow(parent, masterdata::productTable()),
      store_(dbmdl_f),
      groupTarget_(kGroupTag, this) {
    setObjectName(QStringLiteral("Product_f"));
    Product_f = this;
    setWindowTitle(QStringLiteral("품목 관리"));
    resize(1180, 700);

    auto* root = new QVBoxLayout(this);
    btn_manage = button(this, "btn_manage", QStringLiteral("관리"));
    auto* manage = new QMenu(btn_manage);
    manage
        ->addAction(QStringLiteral("일괄 품목 수정"), this,
                    [this] { runByName(QStringLiteral("TProductNameEdit_f"), this); })
        ->setObjectName(QStringLiteral("ac_blocname"));
    manage->addAction(QStringLiteral("품목 병합"), this, &TProduct_f::ac_ProductMergeExecute);
    btn_manage->setMenu(manage);
    const ListButtons list = listButtons();
    ac_print = list.print;
    btn_excel = list.excel;
    ac_ext = list.close;
    connect(list.menu.forImport, &QAction::triggered, this, &TProduct_f::ac_excelexportExecute);
    connect(list.menu.import, &QAction::triggered, this, [this] {
        // runByName() returns once the modal import window has closed, so the list is read when
        // the import is over; it is also read when the user imported nothing.
        if (runByName(QStringLiteral("Tproduct_import_f"), this)) List_All();
    });
    lab_title = masterentry::titleStrip(this, root, QStringLiteral("품목관리"),
                                        {btn_manage, ac_print, btn_excel, ac_ext});

    // Search strip.
    masterentry::searchStrip(
        this, root, {QStringLiteral("품목으로"), QStringLiteral("코드로")},
        {edt_find, cmb_find, btn_find, btn_all},
        {QStringLiteral("판매"), QStringLiteral("중단"), QStringLiteral("판매/중단")},
        {rdo_in, rdo_out, rdo_inout, btn_inout});

    auto* body = new QHBoxLayout;
    auto* split = new QSplitter(Qt::Horizontal, this);

    // The list.
    prGrid1 = new ui::GridView(split);
    prGrid1->setObjectName(QStringLiteral("prGrid1"));
    ui::GridData& g = prGrid1->data();
    using namespace gridcolumns;
    // Never shown, but this column carries the product number by which bindList() ties a grid row
    // to its record.
    colNo = hiddenKey(g, "prGrid1TV1NO");
    colCode = shown(g, "prGrid1TV1CODE", QStringLiteral("코드"), 70);
    colName = shown(g, "prGrid1TV1PUMMYUNG", QStringLiteral("품명"), 150);
    colGukuk = shown(g, "prGrid1TV1GUKUK", QStringLiteral("규격"), 90);
    colDanwi = shown(g, "prGrid1TV1DANWI", QStringLiteral("단위"), 50);
    colNowsu = numberColumn(g, "prGrid1TV1NOWSU", QStringLiteral("재고"), 70);
    colSafesu = numberColumn(g, "prGrid1TV1SAFESU", QStringLiteral("적정재고량"), 80);
    colGroup = shown(g, "prGrid1TV1BUNRYU", QStringLiteral("분류명"), 90);
    const QString outCaptions[6] = {QStringLiteral("출고가A"), QStringLiteral("출고가B"),
                                    QStringLiteral("출고가C"), QStringLiteral("출고가D"),
                                    QStringLiteral("출고가E"), QStringLiteral("출고가F")};
    for (int i = 0; i < 6; ++i) colOut[i] = numberColumn(g, kOutColumns[i], outCaptions[i], 80);
    colIn = numberColumn(g, "prGrid1TV1INPRICE", QStringLiteral("입고가"), 80);
    colTax = shown(g, "prGrid1TV1TAX", QStringLiteral("과세구분"), 60);
    colMemo = shown(g, "prGrid1TV1MEMO", QStringLiteral("메모"), 150);
    colInout = hiddenText(g, "prGrid1TV1INOUT");
    // The stock column is decided first, so a discontinued product still shows its stock in red or
    // black instead of the discontinued style: -3 is red, 0 is black. The other cells take that
    // style when the hidden colInout holds O. Without a main window there are no styles to point
    // to.
    g.cellStyle = [this](int row, int column) -> const ui::CellStyle* {
        if (!main_f) return nullptr;
        const ui::GridData& d = prGrid1->data();
        if (column == colNowsu)
            return d.number(row, colNowsu) < 0 ? &main_f->RedText : &main_f->BlackText;
        if (d.text(row, colInout) == u"O") return &main_f->IOStyle_O;
        return nullptr;
    };
    prGrid1->setShowGroupByBox(true);
    prGrid1->setShowFooter(true);
    prGrid1->applyArrangement();

    listMenu(prGrid1, kProductLayout);

    // The detail panel.
    auto* panel = new QWidget(split);
    panel->setObjectName(QStringLiteral("pnl_edit"));
    panel->setMinimumWidth(330);
    auto* form = new QGridLayout(panel);
    int r = 0;
    // Adds one captioned line and moves r on. Without an extra widget the editor spans columns 1
    // and 2, so its right edge lines up with the lines that have one. The label is returned so
    // that the caller can restyle it or, as with lab_price, change its text later.
    auto addRow = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        auto* l = new QLabel(caption, panel);
        form->addWidget(l, r, 0);
        if (extra) {
            form->addWidget(w, r, 1);
            form->addWidget(extra, r, 2);
        } else {
            form->addWidget(w, r, 1, 1, 2);
        }
        ++r;
        return l;
    };
    masterentry::codeFields(panel, edt_code, chb_fill);
    addRow(QStringLiteral("*코드"), edt_code, chb_fill);
    edt_pummyung = masterentry::lineEdit(panel, "edt_pummyung", 40);
    // The limit counts bytes, and Korean text uses them up in fewer characters than Latin text
    // does, so a limit in characters alone would not be enough.
    ui::limitBytes(edt_pummyung, masterdata::kProductNameBytes, QStringLiteral("품명"));
    addRow(QStringLiteral("*품명"), edt_pummyung);
    edt_gukuk = masterentry::lineEdit(panel, "edt_gukuk", 30);
    addRow(QStringLiteral("규격"), edt_gukuk);
    edt_danwi = masterentry::lineEdit(panel, "edt_danwi", 30);
    addRow(QStringLiteral("단위"), edt_danwi);
    auto* groupBox = new QWidget(panel);
    auto* gh = new QHBoxLayout(groupBox);
    gh->setContentsMargins(0, 0, 0, 0);
    gh->setSpacing(2);
    edt_bunryu = masterentry::lineEdit(groupBox, "edt_bunryu", 20);
    ac_BunryuFind = button(groupBox, "ac_BunryuFind", QStringLiteral("…"));
    ac_BunryuClear = button(groupBox, "ac_BunryuClear", QStringLiteral("X"));
    ac_BunryuNew = button(groupBox, "ac_BunryuNew", QStringLiteral("+"));
    gh->addWidget(edt_bunryu, 1);
    for (QPushButton* b : {ac_BunryuFind, ac_BunryuClear, ac_BunryuNew}) {
        b->setFixedWidth(26);
        gh->addWidget(b);
    }
    addRow(QStringLiteral("분류"), groupBox)->setStyleSheet(QStringLiteral("color: blue;"));
    ced_inprice = numberBox(panel, "ced_inprice");
    addRow(QStringLiteral("입고가"), ced_inprice);
    for (int i = 0; i < 6; ++i) {
        ced_outprice[i] = numberBox(panel, kOutNames[i]);
        // These captions are only the defaults; FormShow() replaces each one for which the
        // settings hold a text.
        lab_price[i] = addRow(outCaptions[i], ced_outprice[i]);
    }
    cmb_tax = new QComboBox(panel);
    cmb_tax->setObjectName(QStringLiteral("cmb_tax"));
    // The position in this list is what vatIndex() and vatLetter() translate to and from the
    // stored letter, so the items must stay in the order vatWords() gives.
    cmb_tax->addItems(codewords::vatWords());
    addRow(QStringLiteral("과세구분"), cmb_tax);
    edt_su = numberBox(panel, "edt_su");
    addRow(QStringLiteral("기초재고량"), edt_su);
    auto* warn = new QLabel(QStringLiteral("주의:기초재고량을 변경하면 현재고량도 변경됨."), panel);
    warn->setObjectName(QStringLiteral("lab_warning"));
    warn->setStyleSheet(QStringLiteral("color: red;"));
    // Placed by hand because the text spans all three columns; r is moved on here as addRow()
    // would do, or the next line would land on top of it.
    form->addWidget(warn, r++, 0, 1, 3);
    edt_baseprice = numberBox(panel, "edt_baseprice");
    addRow(QStringLiteral("기초재고단가"), edt_baseprice);
    edt_safesu = numberBox(panel, "edt_safesu");
    addRow(QStringLiteral("적정재고량"), edt_safesu);
    edt_memo = masterentry::lineEdit(panel, "edt_memo", 100);
    addRow(QStringLiteral("메모"), edt_memo);
    // A price or a proper stock has no side: a minus typed there is refused. The opening stock
    // keeps its sign (a shop may start short).
    for (ui::NumberBox* b :
         std::initializer_list<ui::NumberBox*>{ced_inprice, edt_baseprice, edt_safesu})
        b->setMinusTaken(false);
    for (ui::QuantityBox* b : ced_outprice) b->setMinusTaken(false);
    form->setRowStretch(r, 1);
    split->addWidget(prGrid1);
    split->addWidget(panel);
    split->setStretchFactor(0, 1);
    body->addWidget(split, 1);

    // Command column.
    auto* side = new QVBoxLayout;
    ac_new = button(this, "ac_new", QStringLiteral("등록"));
    auto* newMenu = new QMenu(ac_new);
    newMenu->addAction(QStringLiteral("등록"), this, &TProduct_f::ac_newExecute);
    newMenu->addAction(QStringLiteral("복사등록"), this, &TProduct_f::ac_dannewExecute);
    ac_dannew = button(this, "ac_dannew", QStringLiteral("복사등록"));
    ac_dannew->setVisible(false);  // reached through 등록's drop-down and Ctrl+F2
    ac_edt = button(this, "ac_edt", QStringLiteral("수정"));
    ac_del = button(this, "ac_del", QStringLiteral("삭제"));
    ac_sav = button(this, "ac_sav", QStringLiteral("저장"));
    ac_cnc = button(this, "ac_cnc", QStringLiteral("취소"));
    ac_help = button(this, "ac_help", QStringLiteral("도움말"));
    auto* newRow = new QHBoxLayout;
    auto* newDrop = button(this, "btn_newdrop", QStringLiteral("▼"));
    newDrop->setFixedWidth(22);
    newDrop->setMenu(newMenu);
    newRow->setSpacing(0);
    newRow->addWidget(ac_new);
    newRow->addWidget(newDrop);
    side->addLayout(newRow);
    const std::pair<QPushButton*, Qt::Key> keys[] = {{ac_edt, Qt::Key_F3},
                                                     {ac_del, Qt::Key_F4},
                                                     {ac_sav, Qt::Key_F5},
                                                     {ac_cnc, Qt::Key_F6},
                                                     {ac_help, Qt::Key_F1}};
    ac_new->setShortcut(QKeySequence(Qt::Key_F2));
    ac_dannew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    for (auto [b, k] : keys) {
        b->setShortcut(QKeySequence(k));
        side->addWidget(b);
    }
    side->addWidget(ac_dannew);
    side->addStretch();
    body->addLayout(side);
    root->addLayout(body, 1);

    // Handlers.
    connect(ac_dannew, &QPushButton::clicked, this, &TProduct_f::ac_dannewExecute);
    connect(ac_help, &QPushButton::clicked, this,
            [] { os::openUrl(QStringLiteral("https://www.quorvan.co.kr/help/product.html")); });
    connect(btn_manage, &QPushButton::clicked, this,
            [this] { runByName(QStringLiteral("TProductNameEdit_f"), this); });
    masterentry::wireSearch(
        edt_find, btn_find, btn_all, this, [this] { List_Find(); }, [this] { List_All(); });
    // clicked comes from the user only, so the setChecked() in FormShow() does not load a list
    // before the sort order and formats are in place. A change of view lists everything in that
    // view and leaves the search text out.
    for (QRadioButton* v : {rdo_in, rdo_out, rdo_inout})
        connect(v, &QRadioButton::clicked, this, &TProduct_f::List_All);
    connect(btn_inout, &QPushButton::clicked, this, &TProduct_f::btn_inoutClick);
    connect(ac_BunryuFind, &QPushButton::clicked, this, [this] { openGroupFinder(QString()); });
    connect(ac_BunryuClear, &QPushButton::clicked, this, &TProduct_f::ac_BunryuClearExecute);
    connect(ac_BunryuNew, &QPushButton::clicked, this, [this] {
        TProductGroup_f dialog(this);
        ui::runModal(&dialog);
    });
    bindList(prGrid1, colNo, colCode);
    setListOutput({[] { return &landscapePrintStyle(); }, [this] { return lab_title->text(); },
                   QStringLiteral("품목관리")});
    QList<QWidget*> boxes{edt_code,      edt_pummyung, edt_gukuk, edt_danwi,
                          edt_bunryu,    ced_inprice,  cmb_tax,   edt_su,
                          edt_baseprice, edt_safesu,   edt_memo};
    for (auto* b : ced_outprice) boxes << b;
    enterMovesOn(boxes, edt_memo);
}

TProduct_f::~TProduct_f() {
    if (Product_f == this) Product_f = nullptr;
}

bool TProduct_f::eventFilter(QObject* o, QEvent* e) {
    // The typed text has to be committed before its value can be read; text the box refuses copies
    // nothing. With 1200 entered and an opening price of 0, the opening price becomes 1200, while
    // one of 900 stays. The event still goes on to the base class below.
    if (e->type() == QEvent::FocusOut && o == ced_inprice) {
        // The opening unit price starts from the purchase price.
        if (ced_inprice->commitText() && edt_baseprice->value() == money::Decimal3())
            edt_baseprice->setValue(ced_inprice->value());
    }
    if (o == edt_bunryu && masterentry::isEnter(e)) {
        // What was typed becomes the finder's search text. Returning true keeps this Enter from
        // the base class.
        openGroupFinder(edt_bunryu->text());
        return true;
    }
    return MasterWindow::eventFilter(o, e);
}

// This list and the two after it drive the decimals, the read-only state, the clearing and the
// commit before a save. A new editor has to be added to one of them, or it is left out of these
// steps. edt_bunryu is in none of them and is handled separately, because its text belongs with
// PbNo.
QList<ui::QuantityBox*> TProduct_f::quantityBoxes() const {
    return {edt_su, edt_safesu};
}

QList<ui::QuantityBox*> TProduct_f::priceBoxes() const {
    // The opening unit price counts as a price, so it follows the decimals of ki_sosu_dan, while
    // the opening stock follows those of ki_sosu_su.
    QList<ui::QuantityBox*> out{ced_inprice, edt_baseprice};
    for (auto* b : ced_outprice) out << b;
    return out;
}

QList<QLineEdit*> TProduct_f::textBoxes() const {
    return {edt_code, edt_pummyung, edt_gukuk, edt_danwi, edt_memo};
}

// Runs the settings before List_All(), because the list depends on them: the checked radio button
// gives the view and orderbykey gives the order.
void TProduct_f::FormShow() {
    setWindowTitle(QStringLiteral("품목 관리"));
    if (main_f) gridlayout::restoreAtShow(prGrid1, kProductLayout, main_f->EditedGrid);
    iporsu = QStringLiteral("i");
    rdo_in->setChecked(true);
    ui::GridData& g = prGrid1->data();
    for (int i = 0; i < 6; ++i) {
        const QString caption = settingsrow::text(dbmdl_f, kPriceSettings[i]);
        // An empty setting keeps the built-in caption. Otherwise the panel label and the grid
        // column change together, so that both name the price alike.
        if (caption.isEmpty()) continue;
        lab_price[i]->setText(caption);
        g.column(colOut[i]).caption = caption;
    }
    quantityDecimals_ = decimalsSetting(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su")));
    priceDecimals_ = decimalsSetting(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_dan")));
    // A negative setting counts as 0 decimals in the boxes, while setFormat() below leaves the
    // grid column's own format alone. The formats array has four entries, so a setting of 0 to 3
    // is the range it can serve.
    for (auto* b : quantityBoxes()) b->setDecimals(std::max(0, quantityDecimals_));
    for (auto* b : priceBoxes()) b->setDecimals(std::max(0, priceDecimals_));
    if (main_f) {
        const ui::NumberFormat* formats[4] = {&main_f->format_0, &main_f->format_1,
                                              &main_f->format_2, &main_f->format_3};
        auto setFormat = [&](int column, int decimals) {
            if (decimals < 0) return;
            g.column(column).format = *formats[decimals];
        };
        setFormat(colNowsu, quantityDecimals_);
        setFormat(colSafesu, quantityDecimals_);
        setFormat(colIn, priceDecimals_);
        for (int c : colOut) setFormat(c, priceDecimals_);
        const ui::NumberFormat rows = ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0);
        const ui::NumberFormat stock =
            quantityDecimals_ > 0 ? *formats[quantityDecimals_] : main_f->format_0;
        // The same two sums serve the footer and each group: how many products there are, counted
        // on the name column, and their total stock.
        const std::vector<ui::SummaryItem> sums{
            ui::SummaryItem{colName, ui::SummaryKind::Count, rows},
            ui::SummaryItem{colNowsu, ui::SummaryKind::Sum, stock}};
        g.setFooterSummaries(sums);
        g.setGroupSummaries(sums);
    }
    orderbykey = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));
    edt_find->clear();
    // Index 1 is the search by code, the same position that List_Find() tests.
    cmb_find->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("ki_pr_where")) == u"코드" ? 1 : 0);
    clearPanel();
    cmb_tax->setCurrentIndex(0);
    // Only a starting value: fill() replaces it with the VAT kind of the last row listed, so 0
    // remains only when the list is empty or that kind is unknown.
    newTax_ = 0;
    List_All();
}

masterdata::ProductView TProduct_f::view() const {
    if (rdo_out->isChecked()) return masterdata::ProductView::Out;
    if (rdo_inout->isChecked()) return masterdata::ProductView::All;
    // Also the answer when no button is checked, so the view is always defined.
    return masterdata::ProductView::In;
}

namespace {

const char* const kOutPriceColumns[] = {"pr_outprice",   "pr_outprice_b", "pr_outprice_c",
                                        "pr_outprice_d", "pr_outprice_e", "pr_outprice_f"};

// A stored value in its box: beyond the exact range it shows as stored and cannot be edited.
void showStored(ui::QuantityBox* box, const ProductRow& p, const char* column,
                money::Decimal3 value) {
    // beyondRange is keyed by column name and holds the stored value of each number that does not
    // fit the exact type. For such a column the value passed in is ignored.
    const auto it = p.beyondRange.constFind(QLatin1String(column));
    if (it != p.beyondRange.cend())
        box->showStoredBeyondRange(*it);
    else
        box->setValue(value);
}

}  // namespace

// Used both for filling the whole list and for refreshing the one row just saved, so a column
// added to the grid has to be filled here.
void TProduct_f::setRow(int rec, const ProductRow& p) {
    ui::GridData& g = prGrid1->data();
    g.setNumber(rec, colNo, p.no);
    g.setText(rec, colCode, p.code);
    g.setText(rec, colName, p.name);
    g.setText(rec, colGukuk, p.gukuk);
    g.setText(rec, colDanwi, p.danwi);
    g.setNumber(rec, colNowsu, p.stored("pr_nowsu", p.nowsu));
    g.setNumber(rec, colSafesu, p.stored("pr_safesu", p.safesu));
    g.setText(rec, colGroup, p.pbName);
    for (int i = 0; i < 6; ++i)
        g.setNumber(rec, colOut[i], p.stored(kOutPriceColumns[i], p.prices.out[i]));
    g.setNumber(rec, colIn, p.stored("pr_inprice", p.prices.in));
    g.setText(rec, colTax, codewords::vatWord(p.tex));
    g.setText(rec, colMemo, p.memo);
    // The hidden column has to be filled as well, since cellStyle reads it to mark discontinued
    // products.
    g.setText(rec, colInout, p.inout);
}

void TProduct_f::fill(const std::vector<ProductRow>& rows) {
    // When the replacement is refused, everything stays as it was: the grid, listed_ and the VAT
    // kind for new products.
    if (!masterentry::mayReplaceList(rows_, rows, &ProductRow::no)) return;
    // Kept for ac_excelexportExecute(), which exports the rows last read, so after a search it
    // exports the search result.
    listed_ = rows;
    // A new product starts with the VAT kind of the last product listed (a kind outside the
    // code set leaves the one before).
    if (!rows.empty())
        if (const int i = codewords::vatIndex(rows.back().tex); i >= 0) newTax_ = i;
    selLine = masterentry::refill(prGrid1, rows_, rows,
                                  [this](int rec, const ProductRow& p) { setRow(rec, p); });
}

// The controls that hold the product's own data. chb_fill is left out because it only steers how a
// code is proposed.
QList<QWidget*> TProduct_f::panelControls() const {
    QList<QWidget*> l;
    for (QLineEdit* e : textBoxes()) l << e;
    for (auto* b : quantityBoxes()) l << b;
    for (auto* b : priceBoxes()) l << b;
    l << edt_bunryu << cmb_tax;
    return l;
}

void TProduct_f::List_All() {
    // The search text plays no part here; only the view and the sort order do.
    lookup::guarded([this] { fill(store_.list(view(), orderbykey)); });
}

void TProduct_f::List_Find() {
    const bool byCode = cmb_find->currentIndex() == 1;
    // By name the narrowest column is the size or unit (thirty), by code the codes (twenty).
    lookup::search(
        edt_find->text(), byCode ? lookup::kCodeBytes : lookup::kNameBytes, [&](const QString& t) {
            fill(store_.list(
                view(), orderbykey, t,
                byCode ? masterdata::ProductSearch::Code : masterdata::ProductSearch::Name));
        });
}

void TProduct_f::setEditors(bool on) {
    // Text and number boxes become read-only rather than disabled, so their content can still be
    // selected and copied. A combo box, a check box and a button have no such state and are
    // disabled instead.
    for (QLineEdit* e : textBoxes()) e->setReadOnly(!on);
    edt_bunryu->setReadOnly(!on);
    for (auto* b : quantityBoxes()) b->setReadOnly(!on);
    for (auto* b : priceBoxes()) b->setReadOnly(!on);
    for (QWidget* w : std::initializer_list<QWidget*>{chb_fill, cmb_tax, ac_BunryuFind,
                                                      ac_BunryuClear, ac_BunryuNew})
        w->setEnabled(on);
}

// Clears the numbers together with the boxes, so that an empty panel stands for no product and no
// group. cmb_tax is left as it is; newEntry() sets it for a new product.
void TProduct_f::Comp_Clear() {
    no = 0;
    PbNo = 0;
    shownName_.clear();
    for (QLineEdit* e : textBoxes()) e->clear();
    edt_bunryu->clear();
    for (auto* b : priceBoxes()) b->setValue(money::Decimal3());
    for (auto* b : quantityBoxes()) b->setValue(money::Decimal3());
}

void TProduct_f::showRow(const ProductRow& p) {
    // `no` is not set here: it must already be the number of the row being shown, as it is when
    // loadRecord() calls.
    shownName_ = p.name;
    PbNo = p.pbNo;
    edt_code->setText(p.code);
    edt_pummyung->setText(p.name);
    edt_gukuk->setText(p.gukuk);
    edt_danwi->setText(p.danwi);
    edt_memo->setText(p.memo);
    showStored(ced_inprice, p, "pr_inprice", p.prices.in);
    for (int i = 0; i < 6; ++i)
        showStored(ced_outprice[i], p, kOutPriceColumns[i], p.prices.out[i]);
    const int vat = codewords::vatIndex(p.tex);
    // A stored VAT letter outside the code set leaves the combo at whatever it showed before.
    if (vat >= 0) cmb_tax->setCurrentIndex(vat);
    showStored(edt_su, p, "pr_su", p.su);
    showStored(edt_baseprice, p, "pr_baseprice", p.baseprice);
    showStored(edt_safesu, p, "pr_safesu", p.safesu);
    // A product without a group code shows no group name, yet PbNo above keeps the stored number,
    // and panelRow() hands that number back on a save.
    edt_bunryu->setText(p.pbCode.isEmpty() ? QString() : p.pbName);
}

// Takes only what the panel can edit. Present stock and the sale state are not filled in, so a row
// from here is fit for saving but not for showing in the grid.
ProductRow TProduct_f::panelRow() const {
    ProductRow p;
    p.no = no;
    p.code = edt_code->text();
    p.name = edt_pummyung->text();
    p.gukuk = edt_gukuk->text();
    p.danwi = edt_danwi->text();
    p.memo = edt_memo->text();
    p.prices.in = ced_inprice->value();
    for (int i = 0; i < 6; ++i) p.prices.out[i] = ced_outprice[i]->value();
    p.su = edt_su->value();
    p.baseprice = edt_baseprice->value();
    p.safesu = edt_safesu->value();
    // A combo with nothing selected gives -1, which is taken as the first kind.
    p.tex = codewords::vatLetter(std::max(0, cmb_tax->currentIndex()));
    // The group is saved by this number, which comes from the record shown or from a pick; the
    // text in edt_bunryu does not change it.
    p.pbNo = PbNo;
    p.pbName = edt_bunryu->text();
    return p;
}

bool TProduct_f::loadRecord() {
    // A read error is not caught here and passes to the caller; false means only that the product
    // is no longer stored.
    const std::optional<ProductRow> p = store_.read(no);
    if (!p) return false;
    showRow(*p);
    return true;
}

QString TProduct_f::proposeCode(const std::optional<QString>& focused) const {
    return nextcode::NextCode(dbmdl_f->Sale_Database1, dbmdl_f->List_Transaction1,
                              nextcode::product, focused, chb_fill->isChecked());
}

void TProduct_f::newEntry() {
    // Starts from the VAT kind fill() remembered, because Comp_Clear() leaves the previous
    // product's kind in the combo.
    cmb_tax->setCurrentIndex(newTax_);
}

void TProduct_f::ac_newExecute() {
    startNew(edt_code, nextcode::product, chb_fill, edt_pummyung);
}

void TProduct_f::ac_dannewExecute() {
    // Everything shown stays, group included; only the code is new.
    if (!ui::mayDiscard(unsaved())) return;
    try {
        // Has to come before the number is dropped and the row is left below, since the proposal
        // builds on the code in focus. When it fails, the copied code stays in the box for the
        // user to change; saving a new product checks for a code already taken.
        edt_code->setText(proposeCode(focusedCode(true)));
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
    iporsu = QStringLiteral("i");
    setEditors(true);
    setMode(Mode::New);
    // The new product is none of the listed ones: no row stays current for it.
    no = 0;
    rows_->leave();
    typed_.take(panelControls());
    edt_gukuk->setFocus();
}

void TProduct_f::ac_edtExecute() {
    // An edit needs both a current grid line and a loaded product; after a copy has been started,
    // for example, `no` is 0.
    if (selLine < 0 || no == 0) return;
    startEdit(edt_pummyung);
}

void TProduct_f::ac_savExecute() {
    // A number still being typed counts as entered; one the box refuses stops the save (the box
    // has said why), so nothing is saved with a value the user did not type.
    if (entry_.entering()) {
        for (auto* b : priceBoxes())
            if (!b->commitText()) return;
        for (auto* b : quantityBoxes())
            if (!b->commitText()) return;
    }
    ProductRow row = panelRow();
    // The duplicate check uses the code cut to kProductCodeBytes, so two codes that differ only
    // beyond that length count as the same one.
    const QString storedCode = text::ansiCut(row.code, masterdata::kProductCodeBytes);
    const bool isNew = savesNew();
    const bool isEdit = savesEdit();
    // A minus opening stock is taken (a shop may start short), but never unasked: a slip of the
    // minus key would move the present stock with it.
    if ((isNew || isEdit) && row.su < money::Decimal3() && !edt_su->storedBeyondRange() &&
        !ui::confirm(QStringLiteral("기초재고량이 마이너스(-) 값입니다. 현재고량도 그만큼 "
                                    "줄어듭니다. 이대로 저장하시겠습니까?"))) {
        // Answering no saves nothing and leads back to the box. An opening stock of -5 is asked
        // about; one that is stored beyond the exact range is not, because it cannot be edited
        // here and so was not just typed.
        edt_su->setFocus();
        return;
    }

    masterentry::SaveSteps s =
        masterentry::codeSaveSteps(!row.code.isEmpty() && !row.name.isEmpty(),
                                   {row.code, row.name, row.gukuk, row.danwi, row.memo});
    int newNo = 0;
    if (isNew) {
        // The right is tested only when code and name are filled in; with one of them blank the
        // save goes on to runSave(), which gets requiredFilled as false.
        if (s.requiredFilled && programState().permission_ins == u"N") {
            ui::error(QStringLiteral("입력 권한이 없습니다."));
            return;
        }
        // The steps refer to row, storedCode and newNo by reference. That holds because runSave()
        // runs them before this method returns.
        s.duplicate = [&] { return store_.codeTaken(storedCode); };
        s.write = [&] { newNo = store_.insert(row); };
    } else if (isEdit) {
        // An unchanged code is not checked, since the search would find this very product and
        // refuse its own code. Only a change, such as A01 to A02, needs the test.
        if (storedCode != code) s.duplicate = [&] { return store_.codeTaken(storedCode); };
        s.write = [&] { store_.update(row); };
    }
    if (!runSave(s, isNew, isEdit, {edt_pummyung, edt_code})) return;

    // Must come before the read below, which goes by `no`; until here a new product has no number
    // there.
    if (isNew) no = newNo;
    // The stored row is read back instead of reusing the panel's, because the grid also shows the
    // present stock and the sale state, which panelRow() does not fill in.
    if (const std::optional<ProductRow> now = store_.read(no)) {
        if (isNew) prGrid1->treeView()->setFocus();
        keepSaved(isNew, now->code, now->name, [&](int r) { setRow(r, *now); });
    }
    showSaved();
}

void TProduct_f::ac_delExecute() {
    if (!mayDelete(true)) return;
    try {
        // A product that appears in goods lines is not simply deleted: the dialog takes over,
        // given the number and the delete step before it opens, and this method ends with it.
        if (store_.hasGoodsLines(no)) {
            TProductDeleteMSG_f dialog(this);
            dialog.no = no;
            dialog.remove = remover();
            ui::runModal(&dialog);
            return;
        }
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    // Adjustments, estimate and order lines must not keep a number no product has.
    deleteShown(QStringLiteral("품목을"),
                [this] { masterdata::ProductMerge(dbmdl_f).deleteAlone(no); });
}

void TProduct_f::btn_inoutClick() {
    if (no == 0) return;  // no product loaded yet
    if (!workrights::mayEdit()) return;
    std::optional<ProductRow> p;
    try {
        // Read afresh, so the question and the new state follow what is stored now, not what the
        // list showed when it was loaded.
        p = store_.read(no);
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    if (!p || !moveInOut({QStringLiteral("pr_inout"), QStringLiteral("판매/중단")}, p->inout,
                         QStringLiteral("판매 픔목 입니다.\n판매 중단 품목으로 분류 시키겠습니까?"),
                         QStringLiteral("판매 중단 품목 입니다.\n판매 품목으로 복귀 시키겠습니까?"),
                         [&](const QString& to) { store_.setInout(no, to); }))
        return;
    // The product may no longer belong to the view: one just discontinued drops out of the list of
    // products on sale.
    List_All();
}

void TProduct_f::ac_ProductMergeExecute() {
    if (!workrights::mayEdit()) return;
    TProductMerge_f dialog(this);
    ui::runModal(&dialog);
}

void TProduct_f::ac_BunryuClearExecute() {
    // Clearing the text alone would still save the old group, as panelRow() takes the number.
    PbNo = 0;
    edt_bunryu->clear();
}

void TProduct_f::openGroupFinder(const QString& text) {
    // Set before the finder opens, so that its pick is meant for this window; applyProductGroup()
    // takes the result.
    programState().frm = kGroupTag;
    TProductGroupFind_f finder(this);
    finder.setSearchText(text);
    ui::runModal(&finder);
}

void TProduct_f::applyProductGroup(const ProductGroupPick& pick) {
    // Number and name are taken from the same pick, which keeps the saved group and the shown one
    // in step. The focus then moves to the purchase price, the next box after the group.
    PbNo = pick.pb_no;
    edt_bunryu->setText(pick.pb_name);
    ced_inprice->setFocus();
}

void TProduct_f::ac_excelexportExecute() {
    QStringList captions;
    // The captions are read from the settings at the time of the export, in the order A to F. An
    // empty one is passed on empty, so each caption keeps its position.
    for (const QString& k : kPriceSettings) captions << settingsrow::text(dbmdl_f, k);
    masterdata::exportForImport(QStringLiteral("품목관리"),
                                masterdata::productSheet(listed_, captions));
}
