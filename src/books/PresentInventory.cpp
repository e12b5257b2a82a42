/*
 * Fills a grid with one row per product of a code range: the earlier stock, the period's
 * movements, the present stock with its value, and the distance from the proper stock. The
 * constructor adds the cost basis, the product range and the columns to the StatusWindow frame. A
 * view request counts the products for the progress gauge, has the stock module work out each
 * product, passes the end quantity through the sign filter and writes what remains. The cost basis
 * and the decimals setting are read afresh at each view.
 */
#include "books/PresentInventory.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "books/StatusRules.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/period/DateText.h"
#include "common/period/Today.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

TPresentInventory_f* PresentInventory_f = nullptr;

namespace {
// findRangeEnd announces one of these tags before it opens the product finder, and the constructor
// registers a RangeEnd under each; the texts of the two uses must agree.
const QString kInventoryStartTag = QStringLiteral("PresentInventoryStart");
const QString kInventoryEndTag = QStringLiteral("PresentInventoryEnd");
}  // namespace

using books::StatusColumnKind;

// The RangeEnd members are declared ahead of the registrations that point at them, which fixes the
// order of building and destruction. The filter boxes are created here and not in the base, so
// their own signals and event filter are hooked up here too.
TPresentInventory_f::TPresentInventory_f(QWidget* parent)
    : books::StatusWindow(QStringLiteral("품목별 재고"), QStringLiteral("PresentInventory"),
                          QStringLiteral("재고 여부"), books::stockFilterItems(), parent),
      startTag_(kInventoryStartTag, &startEnd_),
      endTag_(kInventoryEndTag, &endEnd_) {
    setObjectName(QStringLiteral("PresentInventory_f"));
    PresentInventory_f = this;

    // 매출 원가 and 품목 stand left of 재고 여부, in that order.
    group_cost = new QGroupBox(QStringLiteral("매출 원가"), this);
    group_cost->setObjectName(QStringLiteral("group_cost"));
    auto* gc = new QHBoxLayout(group_cost);
    gc->setContentsMargins(6, 4, 6, 4);
    cmb_cost = new QComboBox(group_cost);
    cmb_cost->setObjectName(QStringLiteral("cmb_cost"));
    // The order matters: ac_viewExecute reads index 0 as the registered price and any later index
    // as the moving average.
    cmb_cost->addItems({QStringLiteral("등록단가"), QStringLiteral("이동평균법")});
    cmb_cost->installEventFilter(this);
    gc->addWidget(cmb_cost);
    group_product = addRangeGroup(
        "group_product", QStringLiteral("품목"), "startproduct", "endproduct", startproduct,
        endproduct, {QStringLiteral("TProductFind_f"), kInventoryStartTag, kInventoryEndTag});
    filterBar()->insertWidget(1, group_cost);
    // Putting 매출 원가 in at 1 moves the base widgets up by one, so 3 falls between 재고 여부 and the
    // period. The bar then reads: stretch, 매출 원가, 재고 여부, 품목, period, 조회.
    filterBar()->insertWidget(3, group_product);
    // Rows valued on one basis must not stay on screen under the name of the other, so a change
    // empties the grid until the next view.
    connect(cmb_cost, &QComboBox::currentIndexChanged, this, &TPresentInventory_f::clearRows);

    const int bGroup = addBand(QStringLiteral("품목분류"));
    const int bProduct = addBand(QStringLiteral("품목"));
    const int bLast = addBand(QStringLiteral("이전재고"));
    const int bPeriod = addBand(QStringLiteral("기간내 입출고"));
    const int bPresent = addBand(QStringLiteral("현재고"));
    const int bSafe = addBand(QStringLiteral("적정재고"));
    const int bLess = addBand(QStringLiteral("과부족재고"));
    using K = StatusColumnKind;
    cPbCode = addColumn("cxGrid1TV1pb_code", QStringLiteral("코드"), bGroup, 50, K::Code);
    cPbName = addColumn("cxGrid1TV1pb_name", QStringLiteral("분류명"), bGroup, 115, K::Text);
    cCode = addColumn("cxGrid1TV1code", QStringLiteral("코드"), bProduct, 50, K::Code);
    cPummyung = addColumn("cxGrid1TV1pummyung", QStringLiteral("품명"), bProduct, 120, K::Text);
    cGukuk = addColumn("cxGrid1TV1gukuk", QStringLiteral("규격"), bProduct, 120, K::Text);
    cDanwi = addColumn("cxGrid1TV1danwi", QStringLiteral("단위"), bProduct, 40, K::Text);
    cLast = addColumn("cxGrid1TV1lastinventory", QStringLiteral("수량"), bLast, 80, K::Quantity);
    cMi = addColumn("cxGrid1TV1mi", QStringLiteral("매입"), bPeriod, 80, K::Quantity);
    cMc = addColumn("cxGrid1TV1mc", QStringLiteral("매출"), bPeriod, 80, K::Quantity);
    cBi = addColumn("cxGrid1TV1bi", QStringLiteral("반품입고"), bPeriod, 80, K::Quantity);
    cBc = addColumn("cxGrid1TV1bc", QStringLiteral("반품출고"), bPeriod, 80, K::Quantity);
    cJj = addColumn("cxGrid1TV1jj", QStringLiteral("조정"), bPeriod, 80, K::Quantity);
    cPresent =
        addColumn("cxGrid1TV1presentinventory", QStringLiteral("수량"), bPresent, 80, K::Quantity);
    cPresentMoney =
        addColumn("cxGrid1TV1presentmoney", QStringLiteral("재고액"), bPresent, 80, K::Money);
    // Kind Key keeps finishGrid from adding a sum for this column; the alignment and format that
    // Quantity would have brought are set by hand below.
    cSafe = addColumn("cxGrid1TV1safesu", QStringLiteral("수량"), bSafe, 80, K::Key);
    cLess = addColumn("cxGrid1TV1lessinventory", QStringLiteral("수량"), bLess, 80, K::Quantity);
    cLessMoney = addColumn("cxGrid1TV1lessmoney", QStringLiteral("재고액"), bLess, 80, K::Money);
    cProductGroup =
        addColumn("cxGrid1TV1productgroup", QStringLiteral("품목분류"), -1, 80, K::Text);
    // Hidden columns that carry record numbers with the row. cPbNo is read back by the style
    // function; without it the ungrouped products could not be told apart there.
    cPbNo = addColumn("cxGrid1TV1pbno", QString(), -1, 0, K::Key);
    cPrNo = addColumn("cxGrid1TV1prno", QString(), -1, 0, K::Key);
    {
        // 적정재고 shows in the quantity format but is no summed column.
        ui::GridColumn& safe = grid().column(cSafe);
        safe.visible = true;
        safe.customisable = true;
        safe.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    ac_GroupProductGroup =
        addGroupAction("ac_GroupProductGroup", QStringLiteral("품목분류"), cProductGroup);
    finishGrid(cPummyung,
               {cPbCode, cPbName, cCode, cPummyung, cGukuk, cDanwi, cSafe, cProductGroup}, false);
    // Must follow finishGrid, which is what gives cPresent its format. Copied any earlier, it
    // would be the format from before the decimals setting was applied.
    grid().column(cSafe).format = grid().column(cPresent).format;
    // Only the three stock quantities turn red below zero. A product whose group number is 0 gets
    // the ZeroNo style on its group code and name.
    grid().cellStyle = [this](int row, int c) -> const ui::CellStyle* {
        const ui::GridData& d = grid();
        if (c == cLast || c == cPresent || c == cLess) return redOrBlack(d.number(row, c));
        if ((c == cPbCode || c == cPbName) && d.number(row, cPbNo) == 0) return zeroNo();
        return nullptr;
    };
}

TPresentInventory_f::~TPresentInventory_f() {
    // Cleared only if it still points here, since another window of this kind may have replaced
    // it.
    if (PresentInventory_f == this) PresentInventory_f = nullptr;
}

void TPresentInventory_f::FormShow() {
    setWindowTitle(lab_title->text());
    cmb_cost->setCurrentIndex(0);
    cmb_jango->setCurrentIndex(0);
    showWholeRange(QStringLiteral("select pr_code, pr_pummyung from product\n"
                                  "where pr_inout = 'I'\n"
                                  "order by pr_code"),
                   "pr_code", "pr_pummyung");
    startdate->setDate(datetext::dateBeginOfMonth(programState().nowdate).date());
    enddate->setDate(period::now().date());
    // The setters above send no signal when the value stays the same, so the clearing is not left
    // to them.
    clearRows();
    cmb_cost->setFocus();
}

void TPresentInventory_f::RangeEnd::applyProduct(const ProductPick& pick) {
    w_->setRangeEnd(start_, pick.pr_code, pick.pr_pummyung);
}

bool TPresentInventory_f::eventFilter(QObject* watched, QEvent* event) {
    // The base class knows nothing of cmb_cost, so Enter is handled here, and true stops the key
    // from going further. Every other event goes on to the base, which serves the remaining filter
    // boxes.
    if (watched == cmb_cost && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return StatusWindow::eventFilter(watched, event);
}

// Everything is read into `all` before the grid changes, so a failed read returns with the old
// rows still in place and no update left open.
void TPresentInventory_f::ac_viewExecute() {
    const int basis = cmb_cost->currentIndex();
    // With nothing selected there is no basis to value the stock by, so the grid is left as it is.
    if (basis < 0) return;
    stock::Parameters p;
    p.basis = basis == 0 ? stock::Basis::RegisteredPrice : stock::Basis::MovingAverage;
    const int item = cmb_jango->currentIndex();
    // The filter uses the same setting as the column format. With 0 places a stock of 0.4 is
    // filtered as 0, which is how the grid shows it; a setting outside 0 to 3 gives -1 and
    // compares exact thousandths.
    const int places = books::decimalsOf(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su")));
    b_qty = b_cost = 0;
    std::vector<stock::ProductStock> all;
    try {
        // Same condition on the codes as the range given to rangeStocks, so the gauge is sized for
        // the products about to be worked out.
        const int products =
            db::scalar<int>(*dbmdl_f->List_Transaction1,
                            QStringLiteral("select count(*) from product p "
                                           "where (p.pr_inout = 'I') and "
                                           "(p.pr_code between :s and :e)"),
                            {{QStringLiteral("s"), StartCode}, {QStringLiteral("e"), EndCode}})
                .value_or(0);
        // At least 1, so that an empty range does not give the gauge a length of zero. The gauge
        // lives inside the try block: on an error it is destroyed before the catch block shows its
        // message.
        TGaugeScope gauge(std::max(1, products));
        all = stock::rangeStocks(*dbmdl_f->List_Transaction1, StartCode, EndCode, startText(),
                                 endText(), p, [&] { gauge.step(); });
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    ui::GridData& d = grid();
    d.beginUpdate();
    d.setRecordCount(0);
    for (const stock::ProductStock& s : all) {
        b_qty = s.end.quantity();
        b_cost = s.end.cost;
        // The quantity is tested in its stored whole-number form, and stockRow is worked out just
        // for the products that pass.
        if (books::passesStockFilter(item, s.end.qty, places)) {
            const books::StockRow r = books::stockRow(s);
            const int row = d.appendRecord();
            // Code and name in one text, so groups with the same name but different codes stay
            // separate when the grid is grouped by this hidden column.
            d.setText(row, cProductGroup, s.pb_code + u' ' + s.pb_name);
            d.setNumber(row, cPbNo, double(s.pb_no));
            d.setText(row, cPbCode, s.pb_code);
            d.setText(row, cPbName, s.pb_name);
            d.setNumber(row, cPrNo, double(s.pr_no));
            d.setText(row, cCode, s.pr_code);
            d.setText(row, cPummyung, s.pr_pummyung);
            d.setText(row, cGukuk, s.pr_gukuk);
            d.setText(row, cDanwi, s.pr_danwi);
            d.setNumber(row, cSafe, r.safe);
            d.setNumber(row, cPresent, r.present);
            d.setNumber(row, cPresentMoney, r.presentMoney);
            d.setNumber(row, cLess, r.less);
            d.setNumber(row, cLessMoney, r.lessMoney);
            d.setNumber(row, cMi, r.mi);
            d.setNumber(row, cMc, r.mc);
            d.setNumber(row, cBi, r.bi);
            d.setNumber(row, cBc, r.bc);
            d.setNumber(row, cJj, r.jj);
            d.setNumber(row, cLast, r.last);
        }
        b_qty = b_cost = 0;
    }
    d.endUpdate();
}

// Read from the widgets when ac_printExecute runs. The lines give the names in the range boxes,
// while the query goes by StartCode and EndCode.
QStringList TPresentInventory_f::titleLines() const {
    return {QStringLiteral("매출 원가 : ") + cmb_cost->currentText(),
            QStringLiteral("재고 여부 : ") + cmb_jango->currentText(),
            QStringLiteral("품목 : ") + startproduct->text() + QStringLiteral(" ~ ") +
                endproduct->text(),
            QStringLiteral("기간 : ") + startText() + QStringLiteral(" ~ ") + endText()};
}
