/*
 * Builds the three detail grids under a ledger's list and fills the one that fits the chosen
 * header. Building comes first, since it sets the column indexes that the later calls use. Showing
 * a header records its number and stamp, reads its rows from the ledger, refills one grid and
 * brings it to the front; the other two keep their rows. Number formats and cell styles come from
 * the main window, with fallbacks for when there is none.
 */
#include "deals/DetailGrids.h"

#include <QMenu>
#include <QStackedWidget>
#include <tuple>

#include "common/data/AsLoaded.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridLayout.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "shell/main/main.h"

namespace deals {

ui::NumberFormat wonFormat() {
    return main_f ? main_f->format_0 : ui::NumberFormat::fixed(QStringLiteral(",0;-,0"), 0);
}

ui::NumberFormat preferenceFormat(const char* setting) {
    return main_f ? main_f->decimalsFormat(settingsrow::text(dbmdl_f, QString::fromLatin1(setting)))
                  : wonFormat();
}

// The fallback style is static, so it outlives this call and stays valid for a layout restored
// later, when the window is shown.
void restoreLayouts(std::initializer_list<std::pair<ui::GridView*, QString>> grids) {
    static const ui::CellStyle plain;
    for (const auto& [view, name] : grids)
        gridlayout::restoreAtShow(view, name, main_f ? main_f->EditedGrid : plain);
}

int moneyColumn(ui::GridData& g, const char* name, const QString& caption, int width,
                const ui::NumberFormat& format) {
    const int c = gridcolumns::shown(g, name, caption, width);
    g.column(c).numeric = true;
    g.column(c).alignment = Qt::AlignRight | Qt::AlignVCenter;
    g.column(c).format = format;
    // Cleared after the format is assigned, because the assignment brings in the format's own
    // empty text. A null amount then shows as a blank cell.
    g.column(c).format->emptyText.clear();
    return c;
}

ui::GridView* gridView(QWidget* parent, const char* name) {
    auto* g = new ui::GridView(parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// The names match exactly, case included; an unknown name gives nullptr. The pointer leads into
// the main window's own member, not to a copy, so it must not be kept beyond that window.
const ui::CellStyle* sharedStyle(const QString& name) {
    if (!main_f) return nullptr;
    static const std::pair<const char*, ui::CellStyle Tmain_f::*> styles[] = {
        {"RedText", &Tmain_f::RedText},         {"BlueText", &Tmain_f::BlueText},
        {"BlackText", &Tmain_f::BlackText},     {"RedGrid", &Tmain_f::RedGrid},
        {"BlueGrid", &Tmain_f::BlueGrid},       {"ZeroNo", &Tmain_f::ZeroNo},
        {"GridStyle_I", &Tmain_f::GridStyle_I}, {"GridStyle_M", &Tmain_f::GridStyle_M},
        {"GridStyle_O", &Tmain_f::GridStyle_O}, {"GrayGrid", &Tmain_f::GrayGrid}};
    for (const auto& [n, member] : styles)
        if (name == QLatin1String(n)) return &(main_f->*member);
    return nullptr;
}

// Call this once, before any other method: the grid pointers start as null and the column indexes
// have no initial value.
void DetailGrids::build(QWidget* owner, QStackedWidget* stack, const QString& prefix) {
    using namespace gridcolumns;
    mGrid1 = gridView(stack, "mGrid1");
    sGrid1 = gridView(stack, "sGrid1");
    hGrid1 = gridView(stack, "hGrid1");
    for (ui::GridView* g : {mGrid1, sGrid1, hGrid1}) stack->addWidget(g);
    const ui::NumberFormat money = ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0);
    {
        ui::GridData& g = mGrid1->data();
        mPbname = shown(g, "mGrid1TV1pbname", QStringLiteral("분류명"), 80);
        mCode = shown(g, "mGrid1TV1code", QStringLiteral("코드"), 70);
        mPummyung = shown(g, "mGrid1TV1pummyung", QStringLiteral("품명"), 160);
        mGukuk = shown(g, "mGrid1TV1gukuk", QStringLiteral("규격"), 80);
        mDanwi = shown(g, "mGrid1TV1danwi", QStringLiteral("단위"), 50);
        // Quantity and unit price start in the whole-won format; applyDecimals replaces it with
        // the user's preferences. The amount columns after them stay whole numbers.
        mSu = moneyColumn(g, "mGrid1TV1su", QStringLiteral("수량"), 70, wonFormat());
        mDan = moneyColumn(g, "mGrid1TV1dan", QStringLiteral("단가"), 80, wonFormat());
        mGum = moneyColumn(g, "mGrid1TV1gum", QStringLiteral("금액"), 90, money);
        mVat = moneyColumn(g, "mGrid1TV1vat", QStringLiteral("세액"), 80, money);
        mSum = moneyColumn(g, "mGrid1TV1sum", QStringLiteral("합계"), 90, money);
        mPrvat = hiddenText(g, "mGrid1TV1prvat");
        mPrno = hiddenKey(g, "mGrid1TV1prno");
        // The lambda holds this object's address, so the object must stay where it is for as long
        // as the grid can paint. Only the four item text columns are styled, and only on lines
        // whose hidden mPrno is 0; nullptr leaves a cell with its usual look.
        g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
            if (col != mCode && col != mPummyung && col != mGukuk && col != mDanwi) return nullptr;
            return mGrid1->data().number(row, mPrno) == 0 ? sharedStyle(QStringLiteral("ZeroNo"))
                                                          : nullptr;
        };
    }
    {
        ui::GridData& g = sGrid1->data();
        sBookscode = shown(g, "sGrid1TV1bookscode", QStringLiteral("코드"), 70);
        sBooks = shown(g, "sGrid1TV1books", QStringLiteral("장부명"), 160);
        sSum = moneyColumn(g, "sGrid1TV1sum", QStringLiteral("금액"), 100, money);
    }
    {
        ui::GridData& g = hGrid1->data();
        hJong = shown(g, "hGrid1TV1JONG", QStringLiteral("종류"), 100);
        hSum = moneyColumn(g, "hGrid1TV1SUM", QStringLiteral("금액"), 100, money);
        // These two columns keep no index, and show() writes nothing to them.
        hiddenText(g, "hGrid1TV1ID");
        hiddenText(g, "hGrid1TV1GBCODEFIRST");
    }
    // Runs after all columns are made, so the arrangement and the layout menu meet complete grids.
    // A prefix "led" would give the layout names "ledm", "leds" and "ledh".
    for (auto [view, suffix, menu] :
         {std::tuple{mGrid1, "m", "pupM"}, std::tuple{sGrid1, "s", "pupS"},
          std::tuple{hGrid1, "h", "pupH"}}) {
        view->setShowGroupByBox(false);
        view->applyArrangement();
        layoutMenu(owner, view, prefix + QLatin1String(suffix))
            ->setObjectName(QString::fromLatin1(menu));
    }
}

// Needs the columns from build(). Without a main window the formats set there stay.
void DetailGrids::applyDecimals() {
    if (!main_f) return;
    mGrid1->data().column(mSu).format = preferenceFormat("ki_sosu_su");
    mGrid1->data().column(mDan).format = preferenceFormat("ki_sosu_dan");
}

void DetailGrids::clear() {
    // The number and stamp go together with the rows, so stampShown() gives an empty stamp for
    // every header until another is shown.
    shownNo = 0;
    shownStamp.clear();
    for (ui::GridView* v : {mGrid1, sGrid1, hGrid1}) v->data().setRecordCount(0);
}

int DetailGrids::show(const CustomerLedger& book, QStackedWidget* stack, QChar kind, int cs_no,
                      qint64 listed) {
    const deal::Kind* k = deal::kind(kind);
    // Checked before anything is touched, so an unknown letter leaves the grids, the number and
    // the stamp as they were.
    if (!k) return -1;
    shownNo = cs_no;
    // The header as its row shows it: a memo another clerk changed after the list was read
    // leaves the number and the rows as they were, yet it is not the deal the clerk sees.
    shownStamp = data::stampAsShown(listed < 0 ? QString() : QString::number(listed),
                                    book.headerStamp(cs_no));
    if (k->part == deal::Part::Goods) {
        // Read before beginUpdate(), so a read that throws leaves no update open on the grid.
        const auto lines = book.goodsLines(cs_no);
        ui::GridData& g = mGrid1->data();
        g.beginUpdate();
        g.setRecordCount(0);
        for (const LedgerGoodsLine& m : lines) {
            const int r = g.appendRecord();
            g.setText(r, mPbname, m.pb_name);
            g.setText(r, mCode, m.code);
            g.setText(r, mPummyung, m.pummyung);
            g.setText(r, mGukuk, m.gukuk);
            g.setText(r, mDanwi, m.danwi);
            g.setNumber(r, mSu, m.su);
            g.setNumber(r, mDan, m.dan);
            g.setNumber(r, mGum, m.gum);
            g.setNumber(r, mVat, m.vat);
            g.setNumber(r, mSum, m.sum);
            g.setText(r, mPrvat, m.vatKind);
            // The number the cell style tests: a line with 0 here gets the ZeroNo look.
            g.setNumber(r, mPrno, m.pr_no);
        }
        g.endUpdate();
        stack->setCurrentWidget(mGrid1);
        return int(lines.size());
    }
    // Every part that is neither goods nor settlement is handled as a discount.
    const bool settlement = k->part == deal::Part::Settlement;
    const auto rows = settlement ? book.settlementRows(cs_no) : book.discountRows(cs_no);
    ui::GridView* view = settlement ? sGrid1 : hGrid1;
    ui::GridData& g = view->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const LedgerMoneyLine& m : rows) {
        const int r = g.appendRecord();
        if (settlement) {
            g.setText(r, sBookscode, m.bocode);
            g.setText(r, sBooks, m.boname);
            g.setNumber(r, sSum, m.won);
        } else {
            g.setText(r, hJong, deal::discountWord(m.discountCode));
            g.setNumber(r, hSum, m.won);
        }
    }
    g.endUpdate();
    stack->setCurrentWidget(view);
    return int(rows.size());
}

}  // namespace deals
