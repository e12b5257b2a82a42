/*
 * Runs a modal goods-line picker with two panes, registered products above and past deal lines
 * below, and writes the chosen line to the window named by the caller tag. The first show restores
 * the layouts, reads the stored settings and runs an opening search; each search fills a row
 * vector and a grid side by side, and a click or Enter on a grid row turns the vector entry at the
 * same position into a GoodsLinePick. A registered product is priced by the mode in cmbType, which
 * may first consult the customer's earlier lines. The deal side comes from the tag, while cu_no
 * and clas are plain members that have to be set before the dialog is shown, because the opening
 * search already uses them.
 */
#include "lookups/ProductChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/code/CodeWords.h"
#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridLayout.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

// Points at the instance constructed last; the constructor sets it and the destructor clears it.
TProductChoice_f* ProductChoice_f = nullptr;

namespace {

// Returns the index that addColumn gives, which the form keeps in its col and h members and uses
// for every later cell access. A column created hidden is also marked not customisable;
// fillHistory later switches both flags for the two customer columns.
int column(ui::GridData& g, const char* name, const QString& caption, int width, bool numeric,
           bool visible = true) {
    ui::GridColumn c;
    c.name = QString::fromLatin1(name);
    c.caption = caption;
    c.width = width;
    c.numeric = numeric;
    c.visible = visible;
    if (numeric) c.alignment = Qt::AlignRight | Qt::AlignVCenter;  // figures line up by their units
    c.customisable = visible;
    return g.addColumn(c);
}

// A pane's list, added to `column` below the pane's search strip: rows with their indicator, no
// group box nor footer, and the layout menu of its file.
void addPaneList(QWidget* dialog, QBoxLayout* column, ui::GridView* grid, const QString& layout) {
    grid->setShowIndicator(true);
    grid->setShowGroupByBox(false);
    grid->setShowFooter(false);
    grid->applyArrangement();
    gridcolumns::layoutMenu(dialog, grid, layout);
    column->addWidget(grid, 1);
}

// The stored column of the sale price of a customer grade, as price::gradePrice chooses it.
const char* gradeColumn(const QString& grade) {
    // The order follows the grade letters A to F, and regRows reads its prices in the same order.
    static const char* const outs[] = {"pr_outprice",   "pr_outprice_b", "pr_outprice_c",
                                       "pr_outprice_d", "pr_outprice_e", "pr_outprice_f"};
    const QString g = codewords::trimmedChar(grade);
    // The size test matters because indexOf finds an empty string at 0 and would find "BC" at 1.
    // Grade "C" gives 2 and so pr_outprice_c, while an empty, longer or unknown grade gives -1 and
    // falls back to pr_outprice.
    const int i = g.size() == 1 ? int(QStringLiteral("ABCDEF").indexOf(g)) : -1;
    return outs[i > 0 ? i : 0];
}

// Shared end of both questions about keeping a setting: Yes stores the choice for later, No leaves
// it in force for this showing of the dialog.
const QString kSaveTail = QStringLiteral(
    "\r\r[Yes]를 누르면 계속 변경된 설정으로 작업이 진행되고,\r[No]를 누르면 이번 한번만 "
    "변경된 설정으로 작업이 진행됩니다.");

}  // namespace

// Builds and wires the widgets without reading any data; that waits for FormShow, so a caller can
// still set cu_no, clas and the search text after construction.
TProductChoice_f::TProductChoice_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProductChoice_f"));
    ProductChoice_f = this;
    setWindowTitle(QStringLiteral("품목 선택"));
    resize(751, 380);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("적용 단가"), this));
    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    // The item positions carry meaning: acGrid1Click switches on 0, 1 and 2, and FormShow and
    // cmbTypeCloseUp convert between the position and price::Mode. Reordering the items means
    // changing all of these.
    cmbType->addItems(
        {QStringLiteral("등록단가"), QStringLiteral("이전단가"), QStringLiteral("검색단가")});
    top->addWidget(cmbType);
    top->addStretch();
    btnProduct = ui::button(this, "btnProduct", QStringLiteral("품목관리"));
    btn_ext = ui::button(this, "btn_ext", QStringLiteral("닫기"));
    top->addWidget(btnProduct);
    top->addWidget(btn_ext);
    v->addLayout(top);

    pnlReg1 = new QWidget(this);
    pnlReg1->setObjectName(QStringLiteral("pnlReg1"));
    auto* hr = new QHBoxLayout(pnlReg1);
    hr->setContentsMargins(0, 0, 0, 0);
    chbReg = new QCheckBox(QStringLiteral("등록된 품목"), pnlReg1);
    chbReg->setObjectName(QStringLiteral("chbReg"));
    edtFindReg = new QLineEdit(pnlReg1);
    edtFindReg->setObjectName(QStringLiteral("edtFindReg"));
    cmbFindReg = new QComboBox(pnlReg1);
    cmbFindReg->setObjectName(QStringLiteral("cmbFindReg"));
    // Position 0 means search by code, and regFilter treats any other position as a search by name
    // and size.
    cmbFindReg->addItems({QStringLiteral("코드"), QStringLiteral("품목")});
    btnFindReg = ui::button(pnlReg1, "btnFindReg", QStringLiteral("찾기"));
    btnFindRegAll = ui::button(pnlReg1, "btnFindRegAll", QStringLiteral("전체"));
    hr->addWidget(chbReg);
    hr->addWidget(new QLabel(QStringLiteral("검색 :"), pnlReg1));
    hr->addWidget(edtFindReg, 1);
    hr->addWidget(cmbFindReg);
    hr->addWidget(btnFindReg);
    hr->addWidget(btnFindRegAll);
    v->addWidget(pnlReg1);

    pcGrid1 = new ui::GridView(this);
    pcGrid1->setObjectName(QStringLiteral("pcGrid1"));
    ui::GridData& g1 = pcGrid1->data();
    // Hidden, but filled for every row, since the colouring below looks up the product number in
    // traded_.
    colNo = column(g1, "pcGrid1TV1no", QStringLiteral("No"), 60, true, false);
    colCode = column(g1, "pcGrid1TV1code", QStringLiteral("코드"), 60, false);
    colName = column(g1, "pcGrid1TV1pummyung", QStringLiteral("품명"), 150, false);
    colGukuk = column(g1, "pcGrid1TV1gukuk", QStringLiteral("규격"), 120, false);
    colDanwi = column(g1, "pcGrid1TV1danwi", QStringLiteral("단위"), 40, false);
    colIn = column(g1, "pcGrid1TV1inprice", QStringLiteral("매입단가"), 70, true);
    colOut = column(g1, "pcGrid1TV1outprice", QStringLiteral("매출단가"), 70, true);
    colVat = column(g1, "pcGrid1TV1vat", QStringLiteral("과세구분"), 60, false);
    colNow = column(g1, "pcGrid1TV1nowstock", QStringLiteral("현재고"), 70, true);
    colSafe = column(g1, "pcGrid1TV1safestock", QStringLiteral("적정재고"), 70, true);
    // The traded-products colouring asks a set, not a walk of the list per painted row.
    g1.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
        if (!main_f) return nullptr;
        const ui::GridData& d = pcGrid1->data();
        // The stock column is decided first, so its cells are red below zero and black otherwise
        // even for a traded product; the other cells of such a row take IOStyle_O.
        if (col == colNow) return d.number(row, colNow) < 0 ? &main_f->RedText : &main_f->BlackText;
        if (traded_.contains(int(d.number(row, colNo)))) return &main_f->IOStyle_O;
        return nullptr;
    };
    addPaneList(this, v, pcGrid1, QStringLiteral("ProductChoice1"));

    pnlHistory1 = new QWidget(this);
    pnlHistory1->setObjectName(QStringLiteral("pnlHistory1"));
    auto* hh = new QHBoxLayout(pnlHistory1);
    hh->setContentsMargins(0, 0, 0, 0);
    chbHistory = new QCheckBox(QStringLiteral("거래된 이력"), pnlHistory1);
    chbHistory->setObjectName(QStringLiteral("chbHistory"));
    edtFindHistory = new QLineEdit(pnlHistory1);
    edtFindHistory->setObjectName(QStringLiteral("edtFindHistory"));
    cmbFindHistory = new QComboBox(pnlHistory1);
    cmbFindHistory->setObjectName(QStringLiteral("cmbFindHistory"));
    cmbFindHistory->addItems({QStringLiteral("코드"), QStringLiteral("품목")});
    cmbCustomer = new QComboBox(pnlHistory1);
    cmbCustomer->setObjectName(QStringLiteral("cmbCustomer"));
    // Position 0 limits history searches to cu_no; any other position searches across customers
    // and makes fillHistory show the customer columns.
    cmbCustomer->addItems({QStringLiteral("현 거래처"), QStringLiteral("전체 거래처")});
    btnFindHistory = ui::button(pnlHistory1, "btnFindHistory", QStringLiteral("찾기"));
    hh->addWidget(chbHistory);
    hh->addWidget(new QLabel(QStringLiteral("검색 :"), pnlHistory1));
    hh->addWidget(edtFindHistory, 1);
    hh->addWidget(cmbFindHistory);
    hh->addWidget(cmbCustomer);
    hh->addWidget(btnFindHistory);
    v->addWidget(pnlHistory1);

    pcGrid2 = new ui::GridView(this);
    pcGrid2->setObjectName(QStringLiteral("pcGrid2"));
    ui::GridData& g2 = pcGrid2->data();
    // The two hidden numbers let the cell style below recognise lines whose customer or product
    // number is 0.
    hCuNo = column(g2, "pcGrid2TV1cuno", QStringLiteral("거래처번호"), 40, true, false);
    hPrNo = column(g2, "pcGrid2TV1prno", QStringLiteral("제품번호"), 40, true, false);
    hDate = column(g2, "pcGrid2TV1date", QStringLiteral("거래일자"), 80, false);
    hCuCode = column(g2, "pcGrid2TV1cucode", QStringLiteral("코드"), 40, false, false);
    hCuNick = column(g2, "pcGrid2TV1cunick", QStringLiteral("거래처명"), 120, false, false);
    hPrCode = column(g2, "pcGrid2TV1prcode", QStringLiteral("코드"), 40, false);
    hName = column(g2, "pcGrid2TV1pummyung", QStringLiteral("품명"), 120, false);
    hGukuk = column(g2, "pcGrid2TV1gukuk", QStringLiteral("규격"), 80, false);
    hDanwi = column(g2, "pcGrid2TV1danwi", QStringLiteral("단위"), 30, false);
    hSu = column(g2, "pcGrid2TV1salesu", QStringLiteral("수량"), 60, true);
    hDan = column(g2, "pcGrid2TV1saledan", QStringLiteral("단가"), 60, true);
    hVat = column(g2, "pcGrid2TV1vat", QStringLiteral("과세구분"), 60, false);
    hGum = column(g2, "pcGrid2TV1salegum", QStringLiteral("금액"), 70, true);
    hSaleVat = column(g2, "pcGrid2TV1salevat", QStringLiteral("세액"), 60, true);
    hSum = column(g2, "pcGrid2TV1salesum", QStringLiteral("합계"), 70, true);
    g2.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
        if (!main_f) return nullptr;
        const ui::GridData& d = pcGrid2->data();
        // Customer cells depend on the customer number and product cells on the product number, so
        // one line can have ZeroNo on one group and not on the other.
        if ((col == hCuCode || col == hCuNick) && d.number(row, hCuNo) == 0) return &main_f->ZeroNo;
        if ((col == hPrCode || col == hName || col == hGukuk || col == hDanwi) &&
            d.number(row, hPrNo) == 0)
            return &main_f->ZeroNo;
        return nullptr;
    };
    addPaneList(this, v, pcGrid2, QStringLiteral("ProductChoice2"));

    connect(btn_ext, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnProduct, &QPushButton::clicked, this, [this] {
        // The product form opens modally; the panes are not read again.
        if (const windows::Registration* r = windows::find(QStringLiteral("TProduct_f"))) {
            QWidget* w = r->create(this);
            // The registry knows the form while it runs and must not keep the pointer once it is
            // deleted. The entry is cleared only if it still holds this widget, so an instance
            // registered in the meantime is left alone.
            r->setInstance(w);
            if (auto* d = qobject_cast<QDialog*>(w)) ui::runModal(d);
            if (r->instance() == w) r->setInstance(nullptr);
            delete w;
        }
    });
    connect(btnFindReg, &QPushButton::clicked, this, &TProductChoice_f::acFindReg);
    connect(btnFindRegAll, &QPushButton::clicked, this, &TProductChoice_f::acFindRegAll);
    connect(edtFindReg, &QLineEdit::returnPressed, this, &TProductChoice_f::acFindReg);
    connect(btnFindHistory, &QPushButton::clicked, this, &TProductChoice_f::acFindHistory);
    connect(edtFindHistory, &QLineEdit::returnPressed, this, &TProductChoice_f::acFindHistory);
    // Both searches work on one text.
    connect(edtFindReg, &QLineEdit::textChanged, this, [this](const QString& t) {
        // setText emits textChanged at once, so the handler of the other edit runs inside this
        // one. The flag makes it return there instead of writing back.
        if (mirroring_) return;
        mirroring_ = true;
        edtFindHistory->setText(t);
        mirroring_ = false;
    });
    connect(edtFindHistory, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (mirroring_) return;
        mirroring_ = true;
        edtFindReg->setText(t);
        mirroring_ = false;
    });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // FormShow can preset both boxes without raising the question about saving.
    connect(cmbType, qOverload<int>(&QComboBox::activated), this,
            &TProductChoice_f::cmbTypeCloseUp);
    connect(cmbCustomer, qOverload<int>(&QComboBox::activated), this,
            &TProductChoice_f::cmbCustomerCloseUp);
    // Uses clicked rather than toggled, because setRegisteredMode calls setChecked on both boxes
    // and would otherwise trigger these handlers again.
    connect(chbReg, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            setRegisteredMode(true);
        else if (!chbHistory->isChecked())
            chbReg->setChecked(true);  // one mode is always on
    });
    connect(chbHistory, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            setRegisteredMode(false);
        else if (!chbReg->isChecked())
            chbHistory->setChecked(true);
    });
    connect(pcGrid1->treeView(), &QTreeView::clicked, this, &TProductChoice_f::acGrid1Click);
    connect(pcGrid2->treeView(), &QTreeView::clicked, this, &TProductChoice_f::acGrid2Click);
    // The filter sits on the tree views themselves, as they hold the keyboard focus when Enter is
    // pressed on a row.
    pcGrid1->treeView()->installEventFilter(this);
    pcGrid2->treeView()->installEventFilter(this);
}

TProductChoice_f::~TProductChoice_f() {
    // A newer instance may have taken over the global pointer; destroying this one must not clear
    // that.
    if (ProductChoice_f == this) ProductChoice_f = nullptr;
}

// Runs FormShow on the first show of an instance; showing the same instance again keeps its lists,
// modes and search text.
void TProductChoice_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The flag is set before the call, so a further show event arriving during FormShow does not
    // start it a second time.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Makes Enter on a grid row do the same as a click on it.
bool TProductChoice_f::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == pcGrid1->treeView()) acGrid1Click();
            if (o == pcGrid2->treeView()) acGrid2Click();
            // The key is consumed, so it does not go on to the dialog, where QDialog would press
            // its default button.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Worked out from the tag on each call and not cached. An empty result means the tag belongs to
// neither side; callers then skip the deal history, and registeredPick falls back to the sale
// side.
std::optional<price::Side> TProductChoice_f::side() const {
    return goodslinelookup::sideOf(programState().frm);
}

// Prepares the grids, then the modes and boxes, and searches last, because the search reads the
// boxes and the formats should be in place when rows appear.
void TProductChoice_f::FormShow() {
    setWindowTitle(QStringLiteral("품목 선택"));
    if (main_f) {
        gridlayout::restoreAtShow(pcGrid1, QStringLiteral("ProductChoice1"), main_f->EditedGrid);
        gridlayout::restoreAtShow(pcGrid2, QStringLiteral("ProductChoice2"), main_f->EditedGrid);
        const ui::NumberFormat* formats[4] = {&main_f->format_0, &main_f->format_1,
                                              &main_f->format_2, &main_f->format_3};
        // The setting is a number of decimals used as an index into formats: 2 picks format_2 for
        // the quantity columns. A negative result leaves the columns with the format they had.
        const int su = decimalsSetting(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su")));
        const int dan = decimalsSetting(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_dan")));
        ui::GridData& g1 = pcGrid1->data();
        ui::GridData& g2 = pcGrid2->data();
        if (su >= 0) {
            g1.column(colNow).format = *formats[su];
            g1.column(colSafe).format = *formats[su];
            g2.column(hSu).format = *formats[su];
        }
        if (dan >= 0) {
            g1.column(colIn).format = *formats[dan];
            g1.column(colOut).format = *formats[dan];
            g2.column(hDan).format = *formats[dan];
        }
        // Amount, tax and total take format_0 whatever the two decimal settings say.
        for (int c : {hGum, hSaleVat, hSum}) g2.column(c).format = main_f->format_0;
    }
    if (programState().PermissionType == u"U") btnProduct->setVisible(false);
    if (programState().PermissionType == u"A") btnProduct->setVisible(true);
    chbReg->setChecked(true);
    setRegisteredMode(true);
    // Reads the word that cmbCustomerCloseUp stores; anything other than 현재, an empty setting
    // included, selects all customers.
    cmbCustomer->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("ki_view_ip")) == u"현재" ? 0 : 1);
    cmbFindHistory->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("ki_pr_where")) == u"코드" ? 0 : 1);
    const QString& tag = programState().frm;
    // With a side the dialog opens with a list in place. Without one no search runs and the mode
    // is cleared to -1, at which acGrid1Click writes nothing until the user chooses a mode.
    if (const auto s = side()) {
        // Sales and purchases each have their own stored price mode, the same pair of fields that
        // cmbTypeCloseUp updates.
        const QString setting =
            settingsrow::text(dbmdl_f, *s == price::Side::Sale ? QStringLiteral("ki_maechul_dan")
                                                               : QStringLiteral("ki_maeip_dan"));
        cmbType->setCurrentIndex(int(price::modeOf(setting)));
        // Some tags open on the products this customer already traded. Otherwise text already in
        // the edit, for example set by the caller before showing, narrows the first list, and an
        // empty edit lists everything on sale.
        if (goodslinelookup::tradedProductsFirst(tag))
            acFindComp();
        else if (edtFindReg->text().isEmpty())
            acFindRegAll();
        else
            acFindReg();
    } else {
        cmbType->setCurrentIndex(-1);
    }
}

// Keeps the two check boxes exact opposites and shows the search controls of one pane. The check
// boxes themselves stay visible in both modes, since they are the way to switch.
void TProductChoice_f::setRegisteredMode(bool registered) {
    chbReg->setChecked(registered);
    chbHistory->setChecked(!registered);
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtFindReg, cmbFindReg, btnFindReg, btnFindRegAll})
        w->setVisible(registered);
    for (QWidget* w : std::initializer_list<QWidget*>{edtFindHistory, cmbFindHistory, cmbCustomer,
                                                      btnFindHistory})
        w->setVisible(!registered);
    pcGrid1->setVisible(registered);
    // The history pane stays closed in registered mode until a 검색단가 choice opens it.
    pcGrid2->setVisible(!registered);
    // In registered mode the history grid may take at most 150 pixels below the product list. In
    // history mode the limit is lifted again, which also undoes the maximum that acGrid1Click sets
    // with setFixedHeight.
    pcGrid2->setMaximumHeight(registered ? 150 : QWIDGETSIZE_MAX);
    (registered ? edtFindReg : edtFindHistory)->setFocus();
}

// Returns the search text as typed, possibly empty, and reports through byCode, which must not be
// null, whether it applies to the code.
std::optional<QString> TProductChoice_f::regFilter(bool* byCode) const {
    *byCode = cmbFindReg->currentIndex() == 0;
    return edtFindReg->text();
}

// Collects the product numbers that cu_no dealt in on this side, for the colouring of the
// registered grid. The searches call it with their own filter before filling the grid, so the set
// belongs to the rows on display. The filter tests the code, name and size stored on the deal
// line, not those in the product table.
void TProductChoice_f::loadTraded(const std::optional<QString>& find, bool byCode) {
    // Cleared before the side is tested, so a tag without a side leaves no colouring behind from
    // an earlier search.
    traded_.clear();
    const auto s = side();
    if (!s) return;
    QString sql = QStringLiteral(
        "select distinct ch_pr_no from maechul where (ch_cu_no = :cu_no) and "
        "(ch_gbcode_first = :gbcode_first)");
    db::Params p{{QStringLiteral("cu_no"), cu_no},
                 {QStringLiteral("gbcode_first"), price::dealKind(*s)}};
    if (find) {
        // The typed text travels as the parameter :find and is not pasted into the statement, so
        // quotes in it need no escaping. The name branch uses the parameter twice but binds it
        // once.
        sql += byCode ? QStringLiteral(" and (ch_pr_code containing :find)")
                      : QStringLiteral(
                            " and ((ch_pr_pummyung containing :find) or "
                            "(ch_pr_gukuk containing :find))");
        p.append({QStringLiteral("find"), *find});
    }
    for (const db::Row& r : db::rows(*dbmdl_f->List_Transaction1, sql, p))
        traded_.insert(int(r.integer("ch_pr_no")));
}

namespace {

// Ends in a space because the callers append their from clause directly, and that clause must give
// product the alias p. Each column that regRows reads has to be listed here.
const QString kRegSelect = QStringLiteral(
    "select p.pr_no, p.pr_code, p.pr_pummyung, p.pr_gukuk, p.pr_danwi, p.pr_inprice, "
    "p.pr_outprice, p.pr_outprice_b, p.pr_outprice_c, p.pr_outprice_d, p.pr_outprice_e, "
    "p.pr_outprice_f, p.pr_tex, p.pr_nowsu, p.pr_safesu ");

// Turns the result of a kRegSelect query into product rows, keeping the query's order.
std::vector<masterdata::ProductRow> regRows(const db::Rows& rows) {
    std::vector<masterdata::ProductRow> out;
    out.reserve(rows.size());
    static const char* const outs[] = {"pr_outprice",   "pr_outprice_b", "pr_outprice_c",
                                       "pr_outprice_d", "pr_outprice_e", "pr_outprice_f"};
    for (const db::Row& r : rows) {
        masterdata::ProductRow p;
        p.no = int(r.integer("pr_no"));
        p.code = r.text("pr_code");
        p.name = r.text("pr_pummyung");
        p.gukuk = r.text("pr_gukuk");
        p.danwi = r.text("pr_danwi");
        // The column names given to storedDecimal are the same ones fillRegistered later passes to
        // p.stored, so a renamed column has to change in both places.
        p.prices.in = masterdata::storedDecimal(r, "pr_inprice", p);
        for (int i = 0; i < 6; ++i) p.prices.out[i] = masterdata::storedDecimal(r, outs[i], p);
        p.tex = codewords::trimmedChar(r.text("pr_tex"));
        p.nowsu = masterdata::storedDecimal(r, "pr_nowsu", p);
        p.safesu = masterdata::storedDecimal(r, "pr_safesu", p);
        out.push_back(std::move(p));
    }
    return out;
}

// Builds a condition to follow an existing where clause, hence the leading "and". With the prefix
// "p." a code search gives " and (p.pr_code containing :find)"; in the name form arg replaces both
// occurrences of %1.
QString filterLine(bool byCode, const QString& prefix) {
    return byCode ? QStringLiteral(" and (%1pr_code containing :find)").arg(prefix)
                  : QStringLiteral(
                        " and ((%1pr_pummyung containing :find) or "
                        "(%1pr_gukuk containing :find))")
                        .arg(prefix);
}

}  // namespace

// Lists every product with pr_inout 'I' and ignores the search text, which stays in the edit. The
// traded set is loaded without a filter to match.
void TProductChoice_f::acFindRegAll() {
    lookup::guarded([this] {
        loadTraded(std::nullopt, false);
        fillRegistered(regRows(
            db::rows(*dbmdl_f->List_Transaction1,
                     kRegSelect + QStringLiteral("from product p where (p.pr_inout = 'I')") +
                         masterdata::productOrderLine(
                             settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")),
                             QStringLiteral("p.")))));
    });
}

// Narrows the list of acFindRegAll by the typed text. The same text and byCode go to loadTraded
// and to the product query, so list and colouring follow one search.
void TProductChoice_f::acFindReg() {
    bool byCode = false;
    const std::optional<QString> typed = regFilter(&byCode);
    // By name the narrowest column is the size (thirty), by code the code (twenty).
    lookup::search(
        *typed, byCode ? lookup::kCodeBytes : lookup::kNameBytes, [&](const QString& text) {
            const std::optional<QString> find = text;
            loadTraded(find, byCode);
            fillRegistered(regRows(
                db::rows(*dbmdl_f->List_Transaction1,
                         kRegSelect + QStringLiteral("from product p where (p.pr_inout = 'I')") +
                             filterLine(byCode, QStringLiteral("p.")) +
                             masterdata::productOrderLine(
                                 settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")),
                                 QStringLiteral("p.")),
                         {{QStringLiteral("find"), *find}})));
        });
}

// Lists only products that cu_no has dealt in on this side. The text is compared with the deal
// lines, so a product can be found by a name it carried on an earlier line although its present
// name differs.
void TProductChoice_f::acFindComp() {
    const auto s = side();
    bool byCode = false;
    const std::optional<QString> typed = regFilter(&byCode);
    lookup::search(
        *typed, byCode ? lookup::kCodeBytes : lookup::kNameBytes, [&](const QString& text) {
            const std::optional<QString> find = text;
            loadTraded(find, byCode);
            // Without a side there is nothing to compare with; the traded set is already empty and
            // the grid keeps its previous rows.
            if (!s) return;
            // Each active product the customer traded on this side, once.
            QString sql =
                kRegSelect + QStringLiteral(
                                 "from product p where (p.pr_inout = 'I') and exists "
                                 "(select 1 from maechul m where m.ch_pr_no = p.pr_no and "
                                 "m.ch_cu_no = :cu_no and m.ch_gbcode_first = :gbcode_first");
            // Both forms end with one more closing bracket than they open; it closes the exists
            // started above. The order clause may only be appended after it.
            sql += byCode ? QStringLiteral(" and (m.ch_pr_code containing :find))")
                          : QStringLiteral(
                                " and ((m.ch_pr_pummyung containing :find) or "
                                "(m.ch_pr_gukuk containing :find)))");
            sql += masterdata::productOrderLine(
                settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")), QStringLiteral("p."));
            fillRegistered(regRows(db::rows(*dbmdl_f->List_Transaction1, sql,
                                            {{QStringLiteral("cu_no"), cu_no},
                                             {QStringLiteral("gbcode_first"), price::dealKind(*s)},
                                             {QStringLiteral("find"), *find}})));
        });
}

// Replaces regRows_ and the grid together. Record r of the grid stands for regRows_[r], which
// acGrid1Click relies on, so neither may be changed without the other.
void TProductChoice_f::fillRegistered(std::vector<masterdata::ProductRow> rows) {
    regRows_ = std::move(rows);
    ui::GridData& g = pcGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const auto& p : regRows_) {
        const int r = g.appendRecord();
        g.setNumber(r, colNo, p.no);
        g.setText(r, colCode, p.code);
        g.setText(r, colName, p.name);
        g.setText(r, colGukuk, p.gukuk);
        g.setText(r, colDanwi, p.danwi);
        g.setNumber(r, colIn, p.stored("pr_inprice", p.prices.in));
        // The price shown is that of the customer's grade: with clas "B" a row beyond the range
        // shows the stored pr_outprice_b, and other rows show what gradePrice returns. Rows beyond
        // the range are listed, but acGrid1Click refuses them.
        g.setNumber(r, colOut,
                    p.priceBeyondRange()
                        ? p.stored(gradeColumn(clas), price::gradePrice(p.prices, clas))
                        : price::gradePrice(p.prices, clas).toDouble());
        g.setText(r, colVat, codewords::vatWord(p.tex));
        g.setNumber(r, colNow, p.stored("pr_nowsu", p.nowsu));
        g.setNumber(r, colSafe, p.stored("pr_safesu", p.safesu));
    }
    g.endUpdate();
    // An empty result has no first row to select; the focus still moves to the grid.
    if (!regRows_.empty()) pcGrid1->treeView()->setCurrentIndex(pcGrid1->model()->index(0, 0));
    pcGrid1->treeView()->setFocus();
}

// Searches the deal lines of the current side and does nothing for a tag without one. The customer
// box decides whether the search is tied to cu_no.
void TProductChoice_f::acFindHistory() {
    const auto s = side();
    if (!s) return;
    // The history searches the product name and size of the deal lines; the size is the
    // narrower (thirty).
    lookup::search(edtFindHistory->text(), lookup::kNameBytes, [&](const QString& text) {
        fillHistory(price::PriceService(dbmdl_f).history(
            text, *s, cmbCustomer->currentIndex() == 0 ? std::optional<int>(cu_no) : std::nullopt));
    });
}

// Shows lines in the history grid and keeps them in historyRows_ at the same positions for
// acGrid2Click. Besides the history search, acGrid1Click uses it to show the earlier lines of one
// product.
void TProductChoice_f::fillHistory(std::vector<price::HistoryLine> lines) {
    // Nothing found leaves the previous lines in both the vector and the grid, so they still
    // match, and returns the focus to the search text.
    if (lines.empty()) {
        edtFindHistory->setFocus();
        return;
    }
    historyRows_ = std::move(lines);
    ui::GridData& g = pcGrid2->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const auto& h : historyRows_) {
        const int r = g.appendRecord();
        g.setNumber(r, hCuNo, h.cuNo);
        g.setNumber(r, hPrNo, h.prNo);
        g.setText(r, hDate, h.date);
        g.setText(r, hCuCode, h.cuCode);
        g.setText(r, hCuNick, h.cuNick);
        g.setText(r, hPrCode, h.prCode);
        g.setText(r, hName, h.name);
        g.setText(r, hGukuk, h.gukuk);
        g.setText(r, hDanwi, h.danwi);
        g.setNumber(r, hSu, h.quantity.toDouble());
        g.setNumber(r, hDan, h.price.toDouble());
        g.setText(r, hVat, codewords::vatWord(h.vatKind));
        g.setNumber(r, hGum, double(h.supply.value()));
        g.setNumber(r, hSaleVat, double(h.vat.value()));
        g.setNumber(r, hSum, double(h.total.value()));
    }
    // The customer columns are of use only when lines of several customers can be mixed. Their
    // customisable flag follows, so the column choice agrees with what is shown.
    const bool allCustomers = cmbCustomer->currentIndex() != 0;
    g.setColumnVisible(hCuCode, allCustomers);
    g.setColumnVisible(hCuNick, allCustomers);
    g.column(hCuCode).customisable = allCustomers;
    g.column(hCuNick).customisable = allCustomers;
    g.endUpdate();
    pcGrid2->applyArrangement();
    pcGrid2->treeView()->setFocus();
    // Row 0 exists here, because an empty result returned at the top.
    pcGrid2->treeView()->setCurrentIndex(pcGrid2->model()->index(0, 0));
}

// Builds a line from the product's own data with the registered price for the side and grade.
// Without a side it takes the sale price.
GoodsLinePick TProductChoice_f::registeredPick(const masterdata::ProductRow& p) const {
    GoodsLinePick pick;
    pick.pr_no = p.no;
    pick.code = p.code;
    pick.pummyung = p.name;
    pick.gukuk = p.gukuk;
    pick.danwi = p.danwi;
    // When the setting says 거래처 the product's tax kind is not applied and vatIndex keeps the
    // default of GoodsLinePick.
    if (settingsrow::text(dbmdl_f, QStringLiteral("ki_vat_order")) != u"거래처")
        pick.vatIndex = price::vatBoxIndex(p.tex);
    // 1000 thousandths is a quantity of 1.
    pick.quantity = money::Decimal3::fromThousandths(1000);
    pick.price = price::registeredPrice(p.prices, side().value_or(price::Side::Sale), clas);
    return pick;
}

// Copies a past line as it was dealt, with its own quantity, price and VAT kind. A product number
// of 0 marks a line that is not tied to a registered product, so it is passed on as free text.
GoodsLinePick TProductChoice_f::historyPick(const price::HistoryLine& h) {
    GoodsLinePick pick;
    pick.freeText = h.prNo == 0;
    pick.pr_no = h.prNo;
    pick.code = h.prCode;
    pick.pummyung = h.name;
    pick.gukuk = h.gukuk;
    pick.danwi = h.danwi;
    pick.vatIndex = price::vatBoxIndex(h.vatKind);
    pick.quantity = h.quantity;
    pick.price = h.price;
    return pick;
}

// Hands the pick over before closing. If the tag has no target, nothing is applied, yet the dialog
// still closes as accepted.
void TProductChoice_f::write(const GoodsLinePick& pick) {
    if (GoodsLineTarget* t = goodslinelookup::target(programState().frm)) t->applyGoodsLine(pick);
    accept();
}

// Takes the focused product according to the price mode. Modes 0 and 1 write a line and close;
// mode 2 opens the product's earlier lines and leaves the choice to acGrid2Click, unless there are
// none.
void TProductChoice_f::acGrid1Click() {
    const int rec = pcGrid1->currentRecord();
    // Covers both a grid without a focused row and a record that has no entry in regRows_.
    if (rec < 0 || rec >= int(regRows_.size())) return;
    g1SelectLine = rec;
    const masterdata::ProductRow& p = regRows_[rec];
    // Tested before the mode, so such a product is not written in any mode; the user gets a
    // message and the dialog stays open.
    if (p.priceBeyondRange()) {
        ui::information(masterdata::priceBeyondRangeMessage(p));
        return;
    }
    const auto s = side();
    try {
        switch (cmbType->currentIndex()) {
            case 0:
                write(registeredPick(p));
                return;
            case 1: {
                // Looks up this customer's previous line for the product on this side. With no
                // such line, or no side, the registered price is used instead.
                const auto line =
                    s ? price::PriceService(dbmdl_f).previousLine(cu_no, p.no, *s) : std::nullopt;
                if (!line) {
                    write(registeredPick(p));
                    return;
                }
                fillHistory({*line});
                g2SelectLine = 0;
                // The product's present data with the previous line's quantity, price and VAT.
                GoodsLinePick pick = historyPick(*line);
                pick.freeText = line->prNo == 0;
                pick.pr_no = p.no;
                pick.code = p.code;
                pick.pummyung = p.name;
                pick.gukuk = p.gukuk;
                pick.danwi = p.danwi;
                write(pick);
                return;
            }
            case 2: {
                // The customer box applies here too: position 0 asks for the lines of cu_no,
                // otherwise those of all customers. An empty list falls back to the registered
                // price.
                auto lines = s ? price::PriceService(dbmdl_f).productHistory(
                                     p.no, *s,
                                     cmbCustomer->currentIndex() == 0 ? std::optional<int>(cu_no)
                                                                      : std::nullopt)
                               : std::vector<price::HistoryLine>{};
                if (lines.empty()) {
                    write(registeredPick(p));
                    return;
                }
                fillHistory(std::move(lines));
                // The dialog is still in registered mode, where the history grid is hidden, so it
                // is opened here below the product list at a fixed 150 pixels.
                pcGrid2->setVisible(true);
                pcGrid2->setFixedHeight(150);
                return;  // the user picks one of the lines
            }
            default:
                return;
        }
    } catch (const db::DbError& e) {
        // A failed price lookup is reported and the product list stays open for another try.
        ui::error(e.userText(), e.details());
    }
}

// Writes the focused history line as it stands, whatever mode cmbType shows, and closes. It serves
// both the history search and the lines opened by mode 2.
void TProductChoice_f::acGrid2Click() {
    const int rec = pcGrid2->currentRecord();
    if (rec < 0 || rec >= int(historyRows_.size())) return;
    g2SelectLine = rec;
    write(historyPick(historyRows_[rec]));
}

// Offers to store the chosen price mode for the current side. The choice takes effect either way,
// because acGrid1Click reads the box itself; the answer decides only whether the next opening
// starts with it.
void TProductChoice_f::cmbTypeCloseUp() {
    const auto s = side();
    const int item = cmbType->currentIndex();
    if (!ui::confirm(QStringLiteral("변경된 단가 설정을 저장하시겠습니까?") + kSaveTail)) return;
    // A mode without an item, or a tag of no side, writes nothing.
    if (!s || item < 0 || item > 2) return;
    try {
        // The item position is the mode: 2 becomes price::Mode(2), is stored as its word, and
        // FormShow turns the word back into position 2.
        settingsrow::update(dbmdl_f, {{*s == price::Side::Sale ? QStringLiteral("ki_maechul_dan")
                                                               : QStringLiteral("ki_maeip_dan"),
                                       price::modeWord(price::Mode(item))}});
    } catch (const std::exception&) {
        // A failed save shows no message; the settings row is reopened and the box keeps the
        // user's choice.
        settingsrow::reopen(dbmdl_f);
    }
}

// Offers to store the customer range, one setting shared by both sides. It does not search again:
// the rows on display stay until the next history search or mode 2 pick reads the box.
void TProductChoice_f::cmbCustomerCloseUp() {
    if (!ui::confirm(QStringLiteral("변경된 검색 설정을 저장하시겠습니까?") + kSaveTail)) return;
    const int item = cmbCustomer->currentIndex();
    if (item < 0) return;
    try {
        // FormShow compares the stored word with 현재, so that spelling has to stay the same in both
        // places.
        settingsrow::update(dbmdl_f,
                            {{QStringLiteral("ki_view_ip"),
                              item == 0 ? QStringLiteral("현재") : QStringLiteral("모두")}});
    } catch (const std::exception&) {
        settingsrow::reopen(dbmdl_f);
    }
}
