/*
 * Fills a grid with product rows and hands the chosen one to the window that the caller tag in
 * programState().frm names. FormShow prepares the search field, price captions and number formats
 * from the settings and then runs the search. Both ways of listing end in fill, which keeps rows_
 * and the grid in step, so the grid's current record is also the index into rows_. ChooseProduct
 * depends on that: it builds the whole pick through focusedPick, with a proposed price where the
 * target has a price side, and only then writes it into the caller.
 */
#include "lookups/ProductFind.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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
#include "common/lookup/FindDialog.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "shell/main/main.h"

TProductFind_f* ProductFind_f = nullptr;

namespace {

const QString kProductFindLayout = QStringLiteral("ProductFind");

// Returns the index the grid gave the column; the col members keep it, and later captions, formats
// and cell values are addressed by it.
int numberColumn(ui::GridData& g, const char* name, const QString& caption, int width) {
    ui::GridColumn c;
    c.name = QString::fromLatin1(name);
    c.caption = caption;
    c.width = width;
    c.numeric = true;
    return g.addColumn(c);
}

}  // namespace

TProductFind_f::TProductFind_f(QWidget* parent) : FindWindow(parent) {
    setObjectName(QStringLiteral("ProductFind_f"));
    ProductFind_f = this;
    setWindowTitle(QStringLiteral("품목 찾기"));
    resize(478, 493);
    auto* v = new QVBoxLayout(this);
    cmb_find = addLookupBar(v, {QStringLiteral("품목"), QStringLiteral("코드")},
                            {btn_all, btn_find, btn_choice, btn_ext});

    pfGrid1 = new ui::GridView(this);
    pfGrid1->setObjectName(QStringLiteral("pfGrid1"));
    ui::GridData& g = pfGrid1->data();
    using namespace gridcolumns;
    colNo = hiddenKey(g, "pfGrid1TV1NO");
    colCode = shown(g, "pfGrid1TV1CODE", QStringLiteral("코드"), 70);
    colName = shown(g, "pfGrid1TV1PUMMYUNG", QStringLiteral("품명"), 150);
    colGukuk = shown(g, "pfGrid1TV1GUKUK", QStringLiteral("규격"), 90);
    colDanwi = shown(g, "pfGrid1TV1DANWI", QStringLiteral("단위"), 50);
    colNowsu = numberColumn(g, "pfGrid1TV1NOWSU", QStringLiteral("재고"), 70);
    colSafesu = numberColumn(g, "pfGrid1TV1SAFESU", QStringLiteral("적정재고"), 70);
    const char* outNames[6] = {"pfGrid1TV1OUTPRICEA", "pfGrid1TV1OUTPRICEB", "pfGrid1TV1OUTPRICEC",
                               "pfGrid1TV1OUTPRICED", "pfGrid1TV1OUTPRICEE", "pfGrid1TV1OUTPRICEF"};
    // The letter comes from the loop counter: i = 0 gives 출고가A and i = 5 gives 출고가F. These
    // captions stand until FormShow finds a shop's own wording in the settings.
    for (int i = 0; i < 6; ++i)
        colOut[i] =
            numberColumn(g, outNames[i], QStringLiteral("출고가%1").arg(QChar(u'A' + i)), 90);
    colIn = numberColumn(g, "pfGrid1TV1INPRICE", QStringLiteral("입고가"), 90);
    colTax = shown(g, "pfGrid1TV1TAX", QStringLiteral("과세구분"), 80);
    addList(v, pfGrid1, kProductFindLayout);

    // The callbacks are passed by position: list all, search, choose. They capture this, so they
    // must not outlive the dialog.
    finddialog::wire(this, {edt_find, pfGrid1, btn_all, btn_find, btn_choice, btn_ext},
                     {[this] { ListActiveProducts(); }, [this] { SearchProducts(); },
                      [this] { ChooseProduct(); }});
}

TProductFind_f::~TProductFind_f() {
    // A later instance may have taken over the global pointer; clearing it only when it still
    // points here keeps that instance reachable.
    if (ProductFind_f == this) ProductFind_f = nullptr;
}

void TProductFind_f::FormShow() {
    setWindowTitle(QStringLiteral("품목 찾기"));
    // Without a main window there is no saved layout to restore here, and the number formats
    // further down are skipped as well.
    if (main_f) gridlayout::restoreAtShow(pfGrid1, kProductFindLayout, main_f->EditedGrid);
    // A caller's box for part of a name (the merge window's 품명) searches names whatever the
    // shop searches products by.
    cmb_find->setCurrentIndex(searchField_ == lookup::SearchField::Preferred &&
                                      settingsrow::text(dbmdl_f, QStringLiteral("ki_pr_where")) ==
                                          u"코드"
                                  ? 1
                                  : 0);
    ui::GridData& g = pfGrid1->data();
    const char* prices[6] = {"ki_price_a", "ki_price_b", "ki_price_c",
                             "ki_price_d", "ki_price_e", "ki_price_f"};
    for (int i = 0; i < 6; ++i) {
        const QString caption = settingsrow::text(dbmdl_f, QString::fromLatin1(prices[i]));
        // An empty setting leaves the caption the column already has, so the constructor's 출고가A to
        // 출고가F remain for prices the shop has not named.
        if (!caption.isEmpty()) g.column(colOut[i]).caption = caption;
    }
    if (main_f) {
        const ui::NumberFormat* formats[4] = {&main_f->format_0, &main_f->format_1,
                                              &main_f->format_2, &main_f->format_3};
        // Both results serve as an index into formats, whose entries are 0 to 3: a su of 2 gives
        // the two stock columns format_2. A negative result leaves the columns with the format
        // they had.
        const int su = decimalsSetting(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su")));
        const int dan = decimalsSetting(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_dan")));
        if (su >= 0) {
            g.column(colNowsu).format = *formats[su];
            g.column(colSafesu).format = *formats[su];
        }
        if (dan >= 0) {
            g.column(colIn).format = *formats[dan];
            for (int c : colOut) g.column(c).format = *formats[dan];
        }
    }
    // Comes after the captions and formats have been changed in the grid data, and before the rows
    // are loaded.
    pfGrid1->applyArrangement();
    // Searches with whatever text edt_find holds at this moment, in the field chosen above.
    SearchProducts();
}

QString TProductFind_f::orderBy() const {
    const QString order = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));
    // The stock range lists in code order whatever the preference.
    const QString& tag = programState().frm;
    // Under these two tags only 제품순 is swapped for 코드순; another value, an empty one included,
    // passes through unchanged.
    if (tag == u"PresentInventoryStart" || tag == u"PresentInventoryEnd")
        return order == u"제품순" ? QStringLiteral("코드순") : order;
    return order;
}

// Replaces rows_ before the grid is filled, because focusedPick and ChooseProduct look up the
// grid's current record in rows_. Changing one without the other would hand over the wrong
// product.
void TProductFind_f::fill(std::vector<masterdata::ProductRow> rows) {
    rows_ = std::move(rows);
    fillList(pfGrid1, rows_, [this](ui::GridData& g, int r, const masterdata::ProductRow& p) {
        g.setNumber(r, colNo, p.no);
        g.setText(r, colCode, p.code);
        g.setText(r, colName, p.name);
        g.setText(r, colGukuk, p.gukuk);
        g.setText(r, colDanwi, p.danwi);
        // Kept in the same A to F order as p.prices.out and colOut, since one counter walks all
        // three: i = 1 pairs pr_outprice_b with the second price and the 출고가B column.
        static const char* const outs[] = {"pr_outprice",   "pr_outprice_b", "pr_outprice_c",
                                           "pr_outprice_d", "pr_outprice_e", "pr_outprice_f"};
        g.setNumber(r, colNowsu, p.stored("pr_nowsu", p.nowsu));
        g.setNumber(r, colSafesu, p.stored("pr_safesu", p.safesu));
        for (int i = 0; i < 6; ++i) g.setNumber(r, colOut[i], p.stored(outs[i], p.prices.out[i]));
        g.setNumber(r, colIn, p.stored("pr_inprice", p.prices.in));
        g.setText(r, colTax, codewords::vatWord(p.tex));
    });
}

// Passes no search text to the store, so whatever is in edt_find has no effect on this list.
void TProductFind_f::ListActiveProducts() {
    lookup::guarded([this] {
        fill(masterdata::ProductStore(dbmdl_f).list(masterdata::ProductView::In, orderBy()));
    });
}

void TProductFind_f::SearchProducts() {
    // Index 1 is 코드, the second entry given to addLookupBar in the constructor; another index
    // means a search by name.
    const bool byCode = cmb_find->currentIndex() == 1;
    // The text is bound as the operand of containing: quotes, % and _ are searched as typed.
    // By name the narrowest column is the size or unit (thirty), by code the code (twenty).
    lookup::search(
        edt_find->text(), byCode ? lookup::kCodeBytes : lookup::kNameBytes, [&](const QString& t) {
            // Uses the text handed back by lookup::search, not edt_find again, so the query gets
            // what that function has passed on.
            fill(masterdata::ProductStore(dbmdl_f).list(
                masterdata::ProductView::In, orderBy(), t,
                byCode ? masterdata::ProductSearch::Code : masterdata::ProductSearch::Name));
        });
}

// Gives nothing when no row is focused or the index lies outside rows_. A null target is allowed
// and yields a pick without a proposed price. ChooseProduct calls this inside a try, because the
// price proposal works on the database.
std::optional<ProductPick> TProductFind_f::focusedPick(const ProductTarget* target) const {
    const int r = pfGrid1->currentRecord();
    if (r < 0 || r >= int(rows_.size())) return std::nullopt;
    const masterdata::ProductRow& p = rows_[r];
    ProductPick pick;
    pick.pr_no = p.no;
    pick.pr_code = p.code;
    pick.pr_pummyung = p.name;
    pick.pr_gukuk = p.gukuk;
    pick.pr_danwi = p.danwi;
    pick.pr_tex = p.tex;
    pick.prices = p.prices;
    // A target without a price side skips the proposal, and pick.price stays as ProductPick
    // initialises it.
    if (target)
        if (const std::optional<price::Side> side = target->priceSide()) {
            // Sales and purchases each have their own pricing setting; its text is turned into the
            // mode by which proposedPrice works.
            const QString setting = *side == price::Side::Sale ? QStringLiteral("ki_maechul_dan")
                                                               : QStringLiteral("ki_maeip_dan");
            pick.price = price::PriceService(dbmdl_f).proposedPrice(
                p.prices, p.no, *side, target->priceCustomer(),
                price::modeOf(settingsrow::text(dbmdl_f, setting)));
        }
    return pick;
}

void TProductFind_f::ChooseProduct() {
    pr_SelLine = pfGrid1->currentRecord();
    ProductTarget* t = productlookup::target(programState().frm);
    // The bounds are tested before rows_ is indexed, as the record is negative when nothing is
    // focused. A product whose price is beyond the range is refused before any pricing, and the
    // dialog stays open for another choice.
    if (pr_SelLine >= 0 && pr_SelLine < int(rows_.size()) && rows_[pr_SelLine].priceBeyondRange()) {
        ui::information(masterdata::priceBeyondRangeMessage(rows_[pr_SelLine]));
        return;
    }
    // The whole pick, price included, before anything is written into the caller.
    std::optional<ProductPick> pick;
    try {
        pick = focusedPick(t);
    } catch (const db::DbError& e) {
        // Returning here keeps the dialog open with the caller's fields untouched, so the user can
        // try again.
        ui::error(e.userText(), e.details());
        return;
    }
    if (pick && t) {
        // Set before applyProduct, so code running from that call already sees the new price.
        Price = pick->price;
        t->applyProduct(*pick);
    }
    // Also reached when no row is focused or the tag names no target; the dialog then closes with
    // nothing handed over.
    accept();
}
