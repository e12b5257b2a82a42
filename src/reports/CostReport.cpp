/*
 * Fills the grids of three cost windows: the movements of one product, the expected orders and the
 * profit of the sales lines. Each window is a design paired with a rules object, and
 * StockCostReport branches on the address of that object, both when it is built and when it reads.
 * view() turns the chosen cost basis into parameters and hands them to the reading for the window.
 * Movements and orders go into the grid whole. Profit lines are kept in members and paged in on
 * the grid's request, with a footer computed beforehand over the whole period, so a summary pass
 * has to put that footer back while lines are still waiting.
 */
#include "reports/CostReport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTreeView>
#include <array>

#include "books/GroupSumDelegate.h"
#include "books/StatusRules.h"
#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/period/Today.h"
#include "common/progress/gauge.h"
#include "common/window/ListRead.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"
#include "reports/ReportTexts.h"

namespace reports {

namespace {

using namespace columns;

// The part the three designs share: the title from the rules, and the cost basis combo as the
// filter. The position of an item in costBasisItems() is what view() hands to parametersFor(), so
// the combo has to keep that order.
ReportDesign costDesign(const CostReportKind& rules, const char* layout) {
    ReportDesign d;
    d.title = rules.title;
    d.layoutName = QString::fromLatin1(layout);
    d.filterCaption = QStringLiteral("매출 원가");
    d.filterItems = costBasisItems();
    d.filterName = QStringLiteral("cmb_cost");
    return d;
}

// The number after each caption is an index into bands: 3 is 입고, 4 출고, 5 조정 and 6 재고. 수량, 단가 and
// 금액 repeat under several of them, so only the band tells those columns apart on screen.
// viewMovements() finds the columns by the names given here; a renamed column has to be renamed
// there too.
CostWindowKind product7() {
    ReportDesign d = costDesign(stockMovementReport(), "ReportProduct7");
    d.subject = Subject::Product;
    d.bands = {QString(),
               QStringLiteral("거래처"),
               QStringLiteral("담당사원"),
               QStringLiteral("입고"),
               QStringLiteral("출고"),
               QStringLiteral("조정"),
               QStringLiteral("재고")};
    d.columns = {text("cxGrid1TV1date", "거래일자", 0, 80, "date"),
                 text("cxGrid1TV1gubun", "구분", 0, 40, "gubun")};
    append(d.columns, customerCells(1, 50, 150, ""));
    append(d.columns, employeeCells(2, 50, 100, ""));
    append(d.columns, {col("cxGrid1TV1inqty", "수량", 3, 90, ColumnSort::Quantity, {}),
                       col("cxGrid1TV1indan", "단가", 3, 90, ColumnSort::Price, {}),
                       col("cxGrid1TV1insum", "금액", 3, 90, ColumnSort::Amount, {}),
                       col("cxGrid1TV1outqty", "수량", 4, 90, ColumnSort::Quantity, {}),
                       col("cxGrid1TV1outdan", "단가", 4, 90, ColumnSort::Price, {}),
                       col("cxGrid1TV1outsum", "금액", 4, 90, ColumnSort::Amount, {}),
                       col("cxGrid1TV1adjustqty", "수량", 5, 90, ColumnSort::Quantity, {}),
                       col("cxGrid1TV1nowqty", "수량", 6, 90, ColumnSort::Quantity, {}),
                       col("cxGrid1TV1nowdan", "단가", 6, 90, ColumnSort::Price, {}),
                       col("cxGrid1TV1nowsum", "금액", 6, 90, ColumnSort::Amount, {}),
                       key("cxGrid1TV1cuno", "cuno"), key("cxGrid1TV1dano", "dano")});
    d.countColumn = QStringLiteral("cxGrid1TV1cunick");
    d.summaryLinks = names({"date", "gubun", "cucode", "cunick", "dacode", "daname"});
    d.zeroNo = {zeroNo("cuno", {"cucode", "cunick"}), zeroNo("dano", {"dacode", "daname"})};
    d.groupByBox = false;
    // The address of the rules goes in, not a copy: the constructor, setSummaries() and view()
    // tell the windows apart by comparing that address.
    return {&stockMovementReport(), d};
}

// viewOrders() builds its column names as "cxGrid1TV1" plus a short name such as presentqty or
// lessmoney, so the part after the prefix is a contract between the two. The productgroup column
// has no field of its own; it is filled with the group's code and name joined, which gives 품목분류
// grouping one text to group by.
CostWindowKind product8() {
    ReportDesign d = costDesign(expectedOrderReport(), "ReportProduct8");
    d.bands = {QStringLiteral("품목분류"), QStringLiteral("품목"),     QStringLiteral("현재고"),
               QStringLiteral("적정재고"), QStringLiteral("부족재고"), QStringLiteral("매출"),
               QStringLiteral("예상발주")};
    d.columns = {text("cxGrid1TV1pb_code", "코드", 0, 50, "pb_code"),
                 text("cxGrid1TV1pb_name", "분류명", 0, 115, "pb_name")};
    append(d.columns, productCells(1, 40, "", "cxGrid1TV1code"));
    append(d.columns, {col("cxGrid1TV1presentqty", "수량", 2, 80, ColumnSort::Quantity, {}),
                       col("cxGrid1TV1presentmoney", "재고액", 2, 80, ColumnSort::Amount, {}),
                       col("cxGrid1TV1safeqty", "수량", 3, 80, ColumnSort::Quantity, {}),
                       col("cxGrid1TV1lessqty", "수량", 4, 80, ColumnSort::Quantity, {}),
                       col("cxGrid1TV1lessmoney", "재고액", 4, 80, ColumnSort::Amount, {}),
                       col("cxGrid1TV1mc", "수량", 5, 80, ColumnSort::Quantity, {}),
                       col("cxGrid1TV1expectationqty", "수량", 6, 80, ColumnSort::Quantity, {}),
                       col("cxGrid1TV1expectationmoney", "금액", 6, 80, ColumnSort::Amount, {}),
                       grouping("cxGrid1TV1productgroup", "품목분류", {}),
                       key("cxGrid1TV1pbno", "pb_no"), key("cxGrid1TV1prno", "pr_no")});
    d.countColumn = QStringLiteral("cxGrid1TV1pummyung");
    d.summaryLinks =
        names({"pb_code", "pb_name", "code", "pummyung", "gukuk", "danwi", "productgroup"});
    d.zeroNo = {zeroNo("pbno", {"pb_code", "pb_name"}),
                zeroNo("prno", {"code", "pummyung", "gukuk", "danwi"})};
    d.groups = {groupAction("ac_GroupProductGroup", "품목분류", "cxGrid1TV1productgroup")};
    return {&expectedOrderReport(), d};
}

// The names after "cxGrid1TV1" have to match kProfitTexts and kProfitNumbers, through which the
// lines are written. 단가 and 합계 stand both in band 6 (매출) and in band 7 (원가). The customer, person,
// productgroup and product columns repeat the cells beside them as one joined text, for the group
// actions below to group by.
CostWindowKind common6() {
    ReportDesign d = costDesign(salesProfitReport(), "ReportCommon6");
    d.bands = {QString(),
               QStringLiteral("거래처"),
               QStringLiteral("담당사원"),
               QStringLiteral("품목분류"),
               QStringLiteral("품목"),
               QString(),
               QStringLiteral("매출"),
               QStringLiteral("원가"),
               QStringLiteral("이익")};
    d.columns = {key("cxGrid1TV1dno", "ch_dno"),
                 text("cxGrid1TV1date", "거래일자", 0, 90, "ch_date"),
                 grouping("cxGrid1TV1gubun", "구분", {})};
    append(d.columns, customerCells(1, 50, 150));
    append(d.columns, employeeCells(2, 50, 100));
    append(d.columns, {text("cxGrid1TV1pb_code", "코드", 3, 50, "pb_code"),
                       text("cxGrid1TV1pb_name", "분류명", 3, 115, "pb_name")});
    append(d.columns, productCells(4, 40, "ch_", "cxGrid1TV1code"));
    append(d.columns, {col("cxGrid1TV1qty", "수량", 5, 90, ColumnSort::Quantity, {}),
                       col("cxGrid1TV1unitprice", "단가", 6, 90, ColumnSort::Price, {}),
                       col("cxGrid1TV1salesamount", "합계", 6, 90, ColumnSort::Amount, {}),
                       col("cxGrid1TV1unitcost", "단가", 7, 90, ColumnSort::Price, {}),
                       col("cxGrid1TV1costamount", "합계", 7, 90, ColumnSort::Amount, {}),
                       col("cxGrid1TV1profit", "이익액", 8, 90, ColumnSort::Amount, {}),
                       col("cxGrid1TV1ratio", "이익률", 8, 80, ColumnSort::Key, {}),
                       grouping("cxGrid1TV1customer", "거래처", {}),
                       grouping("cxGrid1TV1person", "담당사원", {}),
                       grouping("cxGrid1TV1productgroup", "품목분류", {}),
                       grouping("cxGrid1TV1product", "품목", {}), key("cxGrid1TV1cuno", "ch_cu_no"),
                       key("cxGrid1TV1dano", "ch_da_no"), key("cxGrid1TV1pbno", "pb_no"),
                       key("cxGrid1TV1prno", "ch_pr_no")});
    d.countColumn = QStringLiteral("cxGrid1TV1pummyung");
    d.summaryLinks =
        names({"date", "cucode", "cunick", "dacode", "daname", "pb_code", "pb_name", "code",
               "pummyung", "gukuk", "danwi", "customer", "person", "productgroup", "product"});
    d.zeroNo = {zeroNo("cuno", {"cucode", "cunick"}), zeroNo("dano", {"dacode", "daname"}),
                zeroNo("pbno", {"pb_code", "pb_name"}),
                zeroNo("prno", {"code", "pummyung", "gukuk", "danwi"})};
    d.emptyGroupAction = QStringLiteral("ac_Groupempty");
    d.groups = {groupAction("ac_Groupcustomer", "거래처", "cxGrid1TV1customer"),
                groupAction("ac_Groupperson", "담당사원", "cxGrid1TV1person"),
                groupAction("ac_Groupproductgroup", "품목분류", "cxGrid1TV1productgroup"),
                groupAction("ac_Groupproduct", "품목", "cxGrid1TV1product")};
    return {&salesProfitReport(), d};
}

// Built on the first call and kept for the life of the program. The windows hold a pointer to
// their entry (kind_), so the list must not be changed or rebuilt once a window exists.
const std::vector<std::pair<const char*, CostWindowKind>>& costKinds() {
    static const std::vector<std::pair<const char*, CostWindowKind>> all = {
        {"TReportProduct7_f", product7()},
        {"TReportProduct8_f", product8()},
        {"TReportCommon6_f", common6()}};
    return all;
}

// The stock filter of 재고 여부, in the order of books::passesStockFilter's items.
QStringList jangoItems() {
    return {QStringLiteral("모두"),
            QStringLiteral("재고가 0 인 제품만"),
            QStringLiteral("재고가 + 인 제품만"),
            QStringLiteral("재고가 - 인 제품만"),
            QStringLiteral("재고가 0 이 아닌(+ 또는 - 인) 제품만"),
            QStringLiteral("재고가 0 또는 + 인 제품만"),
            QStringLiteral("재고가 0 또는 - 인 제품만")};
}

}  // namespace

namespace {

// The lines of the sales profit the grid takes at a time, as the journals page theirs.
constexpr int kProfitPage = 500;

// The suffixes of the text columns, in the order of the values array in fillProfits(). The two are
// matched by position alone: a text added here needs its value at the same place there.
const char* const kProfitTexts[] = {
    "date", "gubun",    "cucode", "cunick", "dacode",   "daname", "pb_code",      "pb_name",
    "code", "pummyung", "gukuk",  "danwi",  "customer", "person", "productgroup", "product"};
// The suffixes of the number columns, in the order profitNumbers() returns them. The place in this
// list is also what viewProfits() uses to pick the number a footer item sums.
const char* const kProfitNumbers[] = {"qty",        "unitprice", "salesamount", "unitcost",
                                      "costamount", "profit",    "ratio",       "dno",
                                      "cuno",       "dano",      "pbno",        "prno"};
constexpr size_t kProfitNumberCount = std::size(kProfitNumbers);
// Whether a number is known before the lines' shown fields are read (the unit price and the
// customer and employee numbers are read with the page).
constexpr bool kProfitNumberKnown[] = {true, false, true,  true,  true, true,
                                       true, true,  false, false, true, true};
// This catches a number added without its flag, but not a flag in the wrong place: the order has
// to be kept by hand.
static_assert(std::size(kProfitNumberKnown) == kProfitNumberCount);

// The numbers of a line's cells, in the order of kProfitNumbers.
std::array<double, kProfitNumberCount> profitNumbers(const SalesLine& l,
                                                     const stock::Parameters& p) {
    // The amount becomes whole won before the profit is worked out, and the same won value goes
    // into the sales column, so the sales a row shows are the sales its profit was taken from. The
    // footer and the rows both come through here, which keeps their figures equal.
    const money::Won sales = money::Won::fromDouble(l.amount);
    const LineProfit lp = lineProfit(money::Decimal3::fromDouble(l.qty), sales, l.unitCost, p);
    return {l.qty,
            l.unitPrice,
            double(sales.value()),
            l.unitCost,
            double(lp.cost.value()),
            double(lp.profit.value()),
            lp.rate,
            double(l.ch_dno),
            double(l.cu_no),
            double(l.da_no),
            double(l.pb_no),
            double(l.pr_no)};
}

}  // namespace

// The reference points into the static list of costKinds(), so it stays valid for a window to
// keep.
const CostWindowKind& costWindowKind(const QString& className) {
    return kindOfClass(costKinds(), className, [](const auto& k) { return k.first; }).second;
}

StockCostReport::StockCostReport(const CostWindowKind& kind, QWidget* parent)
    : ReportForm(kind.design, parent), kind_(&kind) {
    // The base form has already built the filter combo from the design; this is a second name for
    // the same widget, not another combo.
    cmb_cost = cmb_gubun;
    ui::GridData& d = grid();
    // The expected orders alone get the 재고 여부 box, so cmb_jango may be used without a null check
    // in viewOrders() but not in code the other windows share.
    if (&rules() == &expectedOrderReport()) {
        auto* box = new QGroupBox(QStringLiteral("재고 여부"), Panel2);
        box->setObjectName(QStringLiteral("group_jango"));
        auto* g = new QHBoxLayout(box);
        g->setContentsMargins(6, 4, 6, 4);
        cmb_jango = new QComboBox(box);
        cmb_jango->setObjectName(QStringLiteral("cmb_jango"));
        // A fixed choice: a typed text would keep no product or drop the filter.
        cmb_jango->setEditable(false);
        cmb_jango->addItems(jangoItems());
        cmb_jango->setCurrentIndex(0);
        g->addWidget(cmb_jango);
        // The cast relies on Panel2 being laid out by a QHBoxLayout. The box goes in just before
        // cxGroupBox1, and the tab order is set to follow from the basis to the stock filter.
        auto* strip = static_cast<QHBoxLayout*>(Panel2->layout());
        strip->insertWidget(strip->indexOf(cxGroupBox1), box);
        setTabOrder(cmb_cost, cmb_jango);
        // The filter is applied while the rows are read, not to the rows in the grid, so another
        // choice makes them stale and they are cleared until the next reading. The connection
        // comes after the first index is set, so setting up the box does not clear anything.
        connect(cmb_jango, &QComboBox::currentIndexChanged, this, &ReportForm::clearRows);
        cmb_jango->installEventFilter(this);
        setSummaries({}, true);
    } else if (&rules() == &salesProfitReport()) {
        // The rate is a percent already: 26.666 reads 26.67%.
        ui::GridColumn& rate = d.column(column(QStringLiteral("cxGrid1TV1ratio")));
        // The format has to be on the column before setSummaries() runs, which copies it from
        // there for the rate in the footer and in the groups.
        ui::NumberFormat f = ui::NumberFormat::fixed(QStringLiteral("format_percent"), 2);
        f.suffix = QStringLiteral("%");
        rate.format = f;
        rate.alignment = Qt::AlignRight | Qt::AlignVCenter;
        setSummaries({}, true);
        // The paging hooks: hasMore tells the grid whether lines wait, fetchMore adds the next
        // 500, and fetchAll, with -1, adds whatever is left.
        d.hasMore = [this] { return moreProfits(); };
        d.fetchMore = [this] { fillProfits(kProfitPage); };
        d.fetchAll = [this] { fillProfits(-1); };
        // This window opens on today alone, not on the month so far.
        startdate->setDate(period::now().date());
    } else {
        // Here the code search looks at the product's own code, not its group's.
        finder->setItemFields(1, {QStringLiteral("p.pr_code")});
        // The stock after each movement is no sum.
        setSummaries(names({"nowqty", "nowsum"}), false);
    }
    // Read once, when the window is built; viewOrders() sorts by this value, so a change of the
    // setting reaches windows opened afterwards.
    orderbykey = setting("ki_orderby");
    clearRows();
    cmb_cost->setFocus();
}

// Reworks the summaries the grid already has: drops the sums of the columns in unsummed, marks the
// remaining sums to be drawn red below zero if asked, and for the sales profit appends an item for
// the rate. It is meant to run once per window, from the constructor, as a second run would append
// the rate again.
void StockCostReport::setSummaries(const QStringList& unsummed, bool redNegatives) {
    ui::GridData& d = grid();
    std::vector<int> skip;
    for (const QString& n : unsummed) skip.push_back(column(n));
    const auto keep = [&](std::vector<ui::SummaryItem> items) {
        std::vector<ui::SummaryItem> out;
        for (ui::SummaryItem s : items) {
            // The test for a column of 0 or more keeps items that belong to no column, even if one
            // of the names was not found and gave a negative index too.
            if (std::find(skip.begin(), skip.end(), s.column) != skip.end() && s.column >= 0)
                continue;
            s.redWhenNegative = redNegatives && s.kind == ui::SummaryKind::Sum;
            out.push_back(s);
        }
        return out;
    };
    std::vector<ui::SummaryItem> footer = keep(d.footerSummaries());
    std::vector<ui::SummaryItem> group = keep(d.groupSummaries());
    if (&rules() == &salesProfitReport()) {
        ui::SummaryItem rate;
        rate.column = column(QStringLiteral("cxGrid1TV1ratio"));
        rate.kind = ui::SummaryKind::Sum;
        rate.format = d.column(rate.column).format;
        rate.redWhenNegative = true;
        // Gives the position of a column's sum within the list, not the column itself, or -1 if
        // the list has no such sum. RateItems works with these positions.
        const auto itemOf = [&](const std::vector<ui::SummaryItem>& items, const char* name) {
            const int c = column(QString::fromLatin1(name));
            for (int i = 0; i < int(items.size()); ++i)
                if (items[size_t(i)].column == c && items[size_t(i)].kind == ui::SummaryKind::Sum)
                    return i;
            return -1;
        };
        footer.push_back(rate);
        group.push_back(rate);
        // The rate was pushed last, so its position is the size less one. The hook below keeps
        // these positions by value, which holds as long as the two lists are set as they stand and
        // not reordered later.
        const RateItems f{itemOf(footer, "cxGrid1TV1salesamount"),
                          itemOf(footer, "cxGrid1TV1profit"), int(footer.size()) - 1};
        const RateItems g{itemOf(group, "cxGrid1TV1salesamount"), itemOf(group, "cxGrid1TV1profit"),
                          int(group.size()) - 1};
        // The grid would add up the lines' rates; the rate of a total is that of its sums.
        d.afterSummary = [this, f, g](ui::GridData& data) {
            // The order matters: while the grid holds a part of the lines, its own sums cover that
            // part alone. The sums of the whole period go in first, and the rates are then taken
            // from them. Added up instead, two lines at 10% and 20% would read 30%.
            putProfitFooter(data);
            setProfitRates(data, f, g);
        };
    }
    d.setFooterSummaries(footer);
    d.setGroupSummaries(group);
    // A Qt view does not take ownership of a column's delegate, so the window is passed along with
    // each.
    if (redNegatives) {
        // A group's sum below zero in red, as the footer draws the total.
        for (const ui::SummaryItem& s : group)
            if (s.column >= 0 && s.redWhenNegative)
                cxGrid1->treeView()->setItemDelegateForColumn(
                    s.column, new books::GroupSumDelegate(cxGrid1, this));
    }
}

void StockCostReport::view() {
    const std::optional<stock::Parameters> p = parametersFor(rules(), cmb_cost->currentIndex());
    if (!p) return;  // no basis chosen: nothing to cost by
    if (&rules() == &stockMovementReport()) {
        // The history is read for one product by subjectKey(), so without a chosen product there
        // is nothing to read.
        if (!subjectChosen()) return;
        viewMovements(*p);
    } else if (&rules() == &expectedOrderReport()) {
        viewOrders(*p);
    } else {
        viewProfits(*p);
    }
}

// productHistory() works out the product's movements at the chosen cost, and stockMovementRows()
// turns them into the rows of the period. Both are done before the grid is touched, so a failed
// read leaves it as it was.
void StockCostReport::viewMovements(const stock::Parameters& p) {
    const QString start = startText(), end = endText();
    std::vector<MovementRow> rows;
    try {
        rows = stockMovementRows(
            stock::productHistory(*dbmdl_f->List_Transaction1, subjectKey(), start, end, p), start,
            end);
    } catch (const db::DbError& e) {
        listread::tell(kSearchedList, e);
        return;
    }
    ui::GridData& d = grid();
    const int cDate = column(QStringLiteral("cxGrid1TV1date"));
    const int cGubun = column(QStringLiteral("cxGrid1TV1gubun"));
    const int cCuCode = column(QStringLiteral("cxGrid1TV1cucode"));
    const int cCuNick = column(QStringLiteral("cxGrid1TV1cunick"));
    const int cDaCode = column(QStringLiteral("cxGrid1TV1dacode"));
    const int cDaName = column(QStringLiteral("cxGrid1TV1daname"));
    const int cCuNo = column(QStringLiteral("cxGrid1TV1cuno"));
    const int cDaNo = column(QStringLiteral("cxGrid1TV1dano"));
    // The columns are looked up once, before the loop. Their order is that of the values array
    // below: in, out, adjustment, then the stock as it stands after the movement.
    const int cNumbers[] = {
        column(QStringLiteral("cxGrid1TV1inqty")),     column(QStringLiteral("cxGrid1TV1indan")),
        column(QStringLiteral("cxGrid1TV1insum")),     column(QStringLiteral("cxGrid1TV1outqty")),
        column(QStringLiteral("cxGrid1TV1outdan")),    column(QStringLiteral("cxGrid1TV1outsum")),
        column(QStringLiteral("cxGrid1TV1adjustqty")), column(QStringLiteral("cxGrid1TV1nowqty")),
        column(QStringLiteral("cxGrid1TV1nowdan")),    column(QStringLiteral("cxGrid1TV1nowsum"))};
    d.beginUpdate();
    d.setRecordCount(0);
    for (const MovementRow& r : rows) {
        const stock::Movement& m = r.movement;
        const int row = d.appendRecord();
        d.setText(row, cDate, m.date);
        d.setText(row, cGubun, r.kindWord);
        d.setText(row, cCuCode, m.cu_code);
        d.setText(row, cCuNick, m.cu_nick);
        d.setText(row, cDaCode, m.da_code);
        d.setText(row, cDaName, m.da_name);
        d.setNumber(row, cCuNo, double(m.cu_no));
        d.setNumber(row, cDaNo, double(m.da_no));
        const double values[] = {r.inQty,      r.inPrice,      r.inAmount,  r.outQty,
                                 r.outPrice,   r.outAmount,    r.adjustQty, r.after.quantity(),
                                 r.after.cost, r.after.value()};
        for (size_t i = 0; i < std::size(values); ++i) d.setNumber(row, cNumbers[i], values[i]);
    }
    d.endUpdate();
}

void StockCostReport::viewOrders(const stock::Parameters& p) {
    const int filter = cmb_jango->currentIndex();
    const int places = books::decimalsOf(setting("ki_sosu_su"));
    b_qty = b_cost = 0;
    std::vector<OrderRow> rows;
    try {
        // The count sets the length of the gauge, which the reading advances through the callback.
        // With no products the count is 0, and the gauge still gets a length of 1.
        const int products = db::scalar<int>(*dbmdl_f->List_Transaction1,
                                             QStringLiteral("select count(*) from product "
                                                            "where pr_inout = 'I'"))
                                 .value_or(0);
        TGaugeScope gauge(std::max(1, products));
        rows = expectedOrderRows(*dbmdl_f->List_Transaction1, startText(), endText(), p, filter,
                                 places, [&] { gauge.step(); });
    } catch (const db::DbError& e) {
        listread::tell(kSearchedList, e);
        return;
    }
    // The rows are sorted here, before they are appended, as the grid receives them in the order
    // of this vector.
    orderRows(rows, orderbykey);
    ui::GridData& d = grid();
    const QString names[] = {"pb_code", "pb_name", "code",        "pummyung",
                             "gukuk",   "danwi",   "productgroup"};
    int cText[std::size(names)];
    for (size_t i = 0; i < std::size(names); ++i)
        cText[i] = column(QStringLiteral("cxGrid1TV1") + names[i]);
    const QString numbers[] = {"presentqty", "presentmoney", "safeqty",        "lessqty",
                               "lessmoney",  "mc",           "expectationqty", "expectationmoney",
                               "pbno",       "prno"};
    int cNumber[std::size(numbers)];
    for (size_t i = 0; i < std::size(numbers); ++i)
        cNumber[i] = column(QStringLiteral("cxGrid1TV1") + numbers[i]);
    d.beginUpdate();
    d.setRecordCount(0);
    for (const OrderRow& r : rows) {
        const stock::ProductStock& s = r.product;
        // b_qty and b_cost hold the closing stock of the row being filled and go back to 0 after
        // the last row, so they keep nothing of a product once the loop is over.
        b_qty = s.end.quantity();
        b_cost = s.end.cost;
        const int row = d.appendRecord();
        const QString texts[] = {s.pb_code,
                                 s.pb_name,
                                 s.pr_code,
                                 s.pr_pummyung,
                                 s.pr_gukuk,
                                 s.pr_danwi,
                                 s.pb_code + u' ' + s.pb_name};
        for (size_t i = 0; i < std::size(texts); ++i) d.setText(row, cText[i], texts[i]);
        const double values[] = {b_qty,
                                 r.order.stockValue,
                                 s.pr_safesu,
                                 r.order.shortQty,
                                 r.order.shortValue,
                                 stock::toDouble(s.period.mc),
                                 r.order.orderQty,
                                 r.order.orderValue,
                                 double(s.pb_no),
                                 double(s.pr_no)};
        for (size_t i = 0; i < std::size(values); ++i) d.setNumber(row, cNumber[i], values[i]);
    }
    b_qty = b_cost = 0;
    d.endUpdate();
}

void StockCostReport::viewProfits(const stock::Parameters& p) {
    const QString start = startText(), end = endText();
    // Whether a period is allowed depends on the cost basis as well as the dates. The refusal
    // comes before the read, so the lines and the grid of the last reading stay as they were.
    if (!salesProfitPeriodAllowed(start, end, p.basis)) {
        ui::error(salesProfitPeriodMessage());
        return;
    }
    b_qty = b_cost = 0;
    std::vector<SalesLine> lines;
    try {
        TGaugeScope gauge(1);
        // The fields only the rows show are read page by page, for the lines the grid shows.
        lines = salesLines(*dbmdl_f->List_Transaction1, start, end, p, stock::ReadPath::Auto,
                           LineDetail::Later);
        gauge.step();
    } catch (const db::DbError& e) {
        listread::tell(kSearchedList, e);
        return;
    }
    ui::GridData& d = grid();
    // The lines are kept together with the period and parameters they were read with. Later pages
    // are fetched long after this call, when the fields on the form may say something else, and
    // they have to match the lines already shown. These members change only once the read has
    // succeeded.
    profitLines_ = std::move(lines);
    profitParameters_ = p;
    profitStart_ = start;
    profitEnd_ = end;
    profitFilled_ = 0;
    profitFailed_ = false;
    // The footer of every line, summed as the grid sums its rows: the same figures to the last
    // bit once it holds them all. A summary of another column than the lines' numbers has the
    // grid hold every line at once.
    int cNumber[kProfitNumberCount];
    for (size_t i = 0; i < kProfitNumberCount; ++i)
        cNumber[i] = column(QStringLiteral("cxGrid1TV1") + QLatin1String(kProfitNumbers[i]));
    const std::vector<ui::SummaryItem>& items = d.footerSummaries();
    // For each footer item, the place of its number in kProfitNumbers; -1 marks an item that adds
    // up nothing, such as a count.
    std::vector<int> itemNumber(items.size(), -1);
    bool summable = true;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == ui::SummaryKind::Count) continue;
        const int* at = std::find(std::begin(cNumber), std::end(cNumber), items[i].column);
        // A sum over the unit price or over the customer or employee number cannot be made yet,
        // since those fields come with the pages. One such item is enough to give up the summing
        // for the whole footer.
        if (items[i].column < 0 || at == std::end(cNumber) ||
            !kProfitNumberKnown[at - std::begin(cNumber)])
            summable = false;
        else
            itemNumber[i] = int(at - std::begin(cNumber));
    }
    std::vector<ui::SummaryAccumulator> sums(items.size());
    if (summable) {
        for (const SalesLine& l : profitLines_) {
            const auto n = profitNumbers(l, p);
            for (size_t i = 0; i < items.size(); ++i)
                if (itemNumber[i] >= 0) sums[i].add(n[size_t(itemNumber[i])]);
        }
    }
    profitFooter_.clear();
    // The number of lines passed is that of the whole period: with 1,200 lines and 500 in the
    // grid, a count still stands for 1,200. If the footer was not summable these results are not
    // used, because the grid then gets every line and partProfits() is false.
    for (size_t i = 0; i < items.size(); ++i)
        profitFooter_.push_back(sums[i].result(items[i].kind, int(profitLines_.size())));
    d.beginUpdate();
    d.setRecordCount(0);
    fillProfits(summable ? kProfitPage : -1);
    d.endUpdate();
    // A saved sort or grouping needs every line: the grid asks for the rest at once.
    if (d.needsAllRows()) d.completeRows();
}

// True while the grid holds a first part of the lines. With 1,200 lines and 500 filled it is true
// at 500 records and false at 0, when the grid was cleared. After the last page the lines and the
// filled count are both empty, 0 is not below 0, and the grid's own sums stand.
bool StockCostReport::partProfits() const {
    // Emptied since (a new period or basis), the grid waits for the next 조회.
    return profitFilled_ < int(profitLines_.size()) &&
           cxGrid1->data().recordCount() == profitFilled_;
}

// Appends the next lines to the grid, at most rows of them, or the whole rest if rows is negative.
// 1,200 lines asked for by 500 come as 500, 500 and 200; the last page also drops the kept lines.
void StockCostReport::fillProfits(int rows) {
    ui::GridData& d = grid();
    // The check is skipped for the first page, which viewProfits() asks for itself with nothing
    // filled yet. Once the lines are gone, left is 0 and a further call ends below.
    if (profitFilled_ > 0 && !moreProfits()) return;
    const int from = profitFilled_;
    const int left = int(profitLines_.size()) - from;
    const int count = rows < 0 ? left : std::min(rows, left);
    if (count <= 0) return;
    try {
        // Completes the lines from "from" up to but not including from + count, in place. It runs
        // before beginAppend(), so a failure leaves no half-filled records in the grid.
        readLineDetails(*dbmdl_f->List_Transaction1, profitStart_, profitEnd_, profitLines_,
                        size_t(from), size_t(from + count));
    } catch (const db::DbError& e) {
        // The lines shown so far stay under the footer of all; no page comes after. Without a
        // first page the grid stays empty.
        profitFailed_ = true;
        // Emptied, since 0 filled of some lines over 0 records would count as a part in
        // partProfits(), and the footer of the whole period would stand under an empty grid.
        if (from == 0)
            profitLines_ = {};
        else
            d.setCutShort(true);
        listread::tell(from == 0 ? kSearchedList : kRestOfList, e);
        return;
    }
    int cText[std::size(kProfitTexts)];
    for (size_t i = 0; i < std::size(kProfitTexts); ++i)
        cText[i] = column(QStringLiteral("cxGrid1TV1") + QLatin1String(kProfitTexts[i]));
    int cNumber[kProfitNumberCount];
    for (size_t i = 0; i < kProfitNumberCount; ++i)
        cNumber[i] = column(QStringLiteral("cxGrid1TV1") + QLatin1String(kProfitNumbers[i]));
    const int first = d.beginAppend(count);
    for (int k = 0; k < count; ++k) {
        const SalesLine& l = profitLines_[size_t(from + k)];
        const int row = first + k;
        const QString values[] = {
            l.date,
            QString(l.kind),
            l.cu_code,
            l.cu_nick,
            l.da_code,
            l.da_name,
            l.pb_code,
            l.pb_name,
            l.pr_code,
            l.pr_pummyung,
            l.pr_gukuk,
            l.pr_danwi,
            l.cu_code + u' ' + l.cu_nick,
            l.da_code + u' ' + l.da_name,
            l.pb_code + u' ' + l.pb_name,
            QStringList{l.pr_code, l.pr_pummyung, l.pr_gukuk, l.pr_danwi}.join(u' ')};
        for (size_t i = 0; i < std::size(values); ++i) d.setText(row, cText[i], values[i]);
        // Worked out again rather than kept from the footer: the unit price and the customer and
        // employee numbers are known only now. The parameters are the kept ones, so cost and
        // profit come out as they did for the footer.
        const auto n = profitNumbers(l, profitParameters_);
        for (size_t i = 0; i < n.size(); ++i) d.setNumber(row, cNumber[i], n[i]);
    }
    // Brought up to date before endAppend(), so that a summary pass started from there finds the
    // filled count equal to the grid's record count, as partProfits() requires.
    profitFilled_ = from + count;
    // Every line in the grid: it sums them itself, and the lines' copy goes.
    if (profitFilled_ == int(profitLines_.size())) {
        profitLines_ = {};
        profitFilled_ = 0;
    }
    d.endAppend();
}

// Runs after the grid's own summing and overwrites its results, item by item, with the totals of
// the whole period. The positions are those of the footer items as viewProfits() found them. With
// the grid cleared or complete it leaves the grid's figures alone.
void StockCostReport::putProfitFooter(ui::GridData& g) const {
    if (!partProfits()) return;
    for (size_t i = 0; i < profitFooter_.size() && i < g.footerSummaries().size(); ++i)
        g.setFooterValue(int(i), profitFooter_[i]);
}

// The lines depend on the window: the basis stands in each, the product where there is a finder,
// and the stock filter in the expected orders, whose constructor branch creates its combo.
QStringList StockCostReport::titleLines() const {
    QStringList lines{QStringLiteral("매출 원가 : ") + cmb_cost->currentText()};
    if (finder) lines << QStringLiteral("품목 : ") + finder->subjectText();
    if (cmb_jango) lines << QStringLiteral("재고 여부 : ") + cmb_jango->currentText();
    return lines;
}

}  // namespace reports

// The class names given below are the keys of costKinds(). A new window needs an entry there under
// exactly the same name.
#define COST_WINDOW(T, global) \
    REPORT_WINDOW(reports::StockCostReport, reports::costWindowKind, T, global)
COST_WINDOW(TReportProduct7_f, ReportProduct7_f)
COST_WINDOW(TReportProduct8_f, ReportProduct8_f)
COST_WINDOW(TReportCommon6_f, ReportCommon6_f)
#undef COST_WINDOW
