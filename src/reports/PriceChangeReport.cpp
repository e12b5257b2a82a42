/*
 * Builds three windows that list the price history of one product or one customer and show, line
 * by line, how far the unit price moved from the line before. Each window is a row of a static
 * table that holds its design, statement pieces and chain field. The query joins those pieces with
 * the chosen side, subject and period, and the rows come back ordered for the chains. After the
 * fill, one pass over the rows in that order works out the change cells, so a kind's sort order
 * and its chain field have to agree.
 */
#include "reports/PriceChangeReport.h"

#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "reports/DealReportRules.h"
#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"
#include "reports/ReportPeriod.h"

namespace reports {

namespace {

using namespace columns;

const char* const kNoProduct =
    "조회할 제품이 선택되어있지 않습니다. 먼저 제품을 찾아 선택한뒤 조회하시오.";
const char* const kNoCustomer =
    "조회할 거래처가 선택되어있지 않습니다. 먼저 거래처를 찾아 선택한뒤 조회하시오.";

ReportDesign priceChangeDesign(const char* title, const char* layout, Subject subject) {
    ReportDesign d = titledDesign(title, layout, subject);
    d.filterCaption = QStringLiteral("구분");
    // The order matters: query() and titleLines() read index 1 as the In side and every other
    // index as Out.
    d.filterItems = {sideText(Side::Out), sideText(Side::In)};
    d.notSelectedInformation =
        QString::fromUtf8(subject == Subject::Product ? kNoProduct : kNoCustomer);
    // A history to read down, not to total: no footer, no group-by box.
    d.footer = false;
    d.groupByBox = false;
    d.sumColumns = false;
    return d;
}

// The 단가 변동 내역 band. The change cells are worked out per row after the fill.
void appendChanges(ReportDesign& d) {
    // The new band's index is the number of bands already there, 2 after the two bands of either
    // builder. The caller therefore sets d.bands first; assigning it afterwards would drop this
    // band and leave its columns pointing at nothing.
    const int band = int(d.bands.size());
    d.bands << QStringLiteral("단가 변동 내역");
    append(d.columns,
           {text("cxGrid1TV1date", "거래일자", band, 90, "ch_date"),
            col("cxGrid1TV1gubun", "구분", band, 60, ColumnSort::Text, {}, Derive::KindWord),
            col("cxGrid1TV1su", "수량", band, 90, ColumnSort::Quantity, {"ch_salesu"}),
            col("cxGrid1TV1dan", "단가", band, 90, ColumnSort::Price, {"ch_saledan"}),
            col("cxGrid1TV1cprice", "변동액", band, 90, ColumnSort::Amount, {}),
            col("cxGrid1TV1cpercent", "변동률", band, 90, ColumnSort::Key, {})});
}

// Has no table alias and no where clause. The product kinds pass an empty alias to match, and
// priceChangeQuery adds the conditions.
const QString kLines = QStringLiteral(
    "select ch_gbcode_first, ch_date, ch_cu_no, ch_cucode, ch_cunick, ch_da_no, ch_dacode, "
    "ch_daname, ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum, ch_no from maechul");

// One product's lines with their customer and employee: chained per customer, or all in one.
PriceChangeKind productLines(bool oneChain) {
    ReportDesign d =
        oneChain
            ? priceChangeDesign("품목 단가 변동 내역", "ReportProduct17", Subject::Product)
            : priceChangeDesign("품목 거래처별 단가 변동 내역", "ReportProduct4", Subject::Product);
    d.bands = {QStringLiteral("거래처"), QStringLiteral("담당사원")};
    d.columns = customerCells(0, 50, 120);
    append(d.columns, employeeCells(1, 50, 100));
    appendChanges(d);
    // Only the per-customer window groups its rows, with one group for each chain. In the single
    // chain a line may follow another customer's, so splitting by customer would separate a change
    // from the line it is measured against.
    if (!oneChain) {
        d.columns.push_back(grouping("cxGrid1TV1customer", "거래처", {"ch_cucode", "ch_cunick"}));
        d.defaultGroup = QStringLiteral("cxGrid1TV1customer");
    }
    append(d.columns, {key("cxGrid1TV1cuno", "ch_cu_no"), key("cxGrid1TV1dano", "ch_da_no")});
    d.zeroNo = {zeroNo("cuno", {"cucode", "cunick"}), zeroNo("dano", {"dacode", "daname"})};
    // The fields are filled by position: class name, design, select, subject test, its parameter,
    // alias, order, chain field, subject word. Several neighbours are QStrings, so a swapped pair
    // would still compile.
    return {oneChain ? "TReportProduct17_f" : "TReportProduct4_f", d, kLines,
            QStringLiteral("(ch_pr_no = :pr_no)"), QStringLiteral("pr_no"), QString(),
            // The product's own index reads only its lines; left to itself the engine walks
            // an index in the list's order and tests every line of the period.
            oneChain ? QStringLiteral("plan sort (maechul index (maechul_rep_pr_date))\n"
                                      "order by ch_date, ch_no")
                     : QStringLiteral("plan sort (maechul index (maechul_rep_pr_date))\n"
                                      "order by ch_cu_no, ch_date"),
            oneChain ? QString() : QStringLiteral("ch_cu_no"), QStringLiteral("품목")};
}

// One customer's lines by product, chained per product, with the product's present group.
PriceChangeKind product5() {
    ReportDesign d =
        priceChangeDesign("거래처 품목별 단가 변동 내역", "ReportProduct5", Subject::Customer);
    d.finderItems = {QStringLiteral("거래처명"), QStringLiteral("이름"), QStringLiteral("전화번호"),
                     QStringLiteral("주소"), QStringLiteral("코드")};
    d.bands = {QStringLiteral("품목분류"), QStringLiteral("품목")};
    d.columns = groupCells(0);
    append(d.columns, productCells(1));
    appendChanges(d);
    d.columns.push_back(grouping("cxGrid1TV1product", "품목",
                                 {"ch_pr_code", "ch_pr_pummyung", "ch_pr_gukuk", "ch_pr_danwi"}));
    d.defaultGroup = QStringLiteral("cxGrid1TV1product");
    d.lookup = productGroups();
    // This select names its table m, so the alias "m." goes with it into the conditions, and the
    // plan must say m too. The chain field stays bare, since it is looked up among the result's
    // columns, where the prefix is gone.
    return {"TReportProduct5_f",
            d,
            QStringLiteral("select m.ch_gbcode_first, m.ch_date, m.ch_pr_no, m.ch_pr_code, "
                           "m.ch_pr_pummyung, m.ch_pr_gukuk, m.ch_pr_danwi, m.ch_salesu, "
                           "m.ch_saledan, m.ch_salegum, m.ch_salevat, m.ch_salesum\n"
                           "from maechul m"),
            QStringLiteral("(m.ch_cu_no = :cu_no)"),
            QStringLiteral("cu_no"),
            QStringLiteral("m."),
            QStringLiteral("plan sort (m index (maechul_rep_cu_date))\n"
                           "order by m.ch_pr_no, m.ch_date"),
            QStringLiteral("ch_pr_no"),
            QStringLiteral("거래처")};
}

const std::vector<PriceChangeKind>& priceChangeKinds() {
    // Built once on the first call and kept until the program ends, which lets a window hold a
    // pointer to its kind.
    static const std::vector<PriceChangeKind> all = {productLines(false), product5(),
                                                     productLines(true)};
    return all;
}

}  // namespace

const PriceChangeKind& priceChangeKind(const QString& className) {
    return kindOfClass(priceChangeKinds(), className);
}

ReportQuery priceChangeQuery(const PriceChangeKind& kind, Side side, qint64 subject,
                             const QString& start, const QString& end) {
    ReportQuery rq;
    // For the customer kind the where line begins "(m.ch_cu_no = :cu_no) and (m.ch_date between";
    // for the product kinds it begins "(ch_pr_no = :pr_no) and (ch_date between". The kind's order
    // text comes last because it opens with the plan, which has to follow the where clause.
    rq.sql = QStringList{kind.select,
                         QStringLiteral("where %1 and (%2ch_date between :startdate and :enddate) "
                                        "and (%2ch_gbcode_first in %3)")
                             .arg(kind.subjectTest, kind.alias, sideKinds(side)),
                         kind.order}
                 .join(u'\n');
    // subjectParam must spell the placeholder used in subjectTest, without its colon.
    rq.binds.append({kind.subjectParam, subject});
    rq.binds.append(periodBinds(start, end));
    return rq;
}

// Only the address of kind is kept, so it has to outlive the window.
PriceChangeReport::PriceChangeReport(const PriceChangeKind& kind, QWidget* parent)
    : ReportForm(kind.design, parent), kind_(&kind) {
    // The rate is a percent already: 12.5 reads 12.50%. A first line of its chain has no rate
    // and reads "0.00".
    ui::GridColumn& rate = grid().column(column(QStringLiteral("cxGrid1TV1cpercent")));
    ui::NumberFormat f = ui::NumberFormat::fixed(QStringLiteral("format_percent"), 2);
    f.suffix = QStringLiteral("%");
    f.emptyText = QStringLiteral("0.00");
    rate.format = f;
    rate.alignment = Qt::AlignRight | Qt::AlignVCenter;
}

void PriceChangeReport::view() {
    ReportForm::view();
    // Opens the groups once the rows are in, so that the lines of every chain can be read without
    // unfolding them.
    cxGrid1->expandAll();
}

void PriceChangeReport::rowsRead(const db::Rows& rows, ui::GridData& d) {
    // -1 stands for a kind without a chain field: every row then gets key 0 and the whole list is
    // one chain.
    const int chainField = kind_->chainField.isEmpty() ? -1 : rows.columnIndex(kind_->chainField);
    const int priceField = rows.columnIndex(QStringLiteral("ch_saledan"));
    const int amount = column(QStringLiteral("cxGrid1TV1cprice"));
    const int rate = column(QStringLiteral("cxGrid1TV1cpercent"));
    PriceChain chain;
    for (const db::Row& r : rows) {
        const qint64 key = chainField >= 0 ? r.field(chainField).asInt64() : 0;
        // The chain carries its state from row to row, so the rows must be passed in the
        // statement's order, with the lines of one key together and by date.
        const PriceChange c = chain.next(key, r.field(priceField).asFloat());
        d.setNumber(r.index(), amount, c.amount);
        // A chain's first line has no earlier price to compare with. Its rate cell is left unset
        // so that the format's empty text shows, while its amount is still written above.
        if (!c.first) d.setNumber(r.index(), rate, c.rate);
    }
}

ReportQuery PriceChangeReport::query() const {
    return priceChangeQuery(*kind_, filterIndex() == 1 ? Side::In : Side::Out, subjectKey(),
                            startText(), endText());
}

QStringList PriceChangeReport::titleLines() const {
    return {QStringLiteral("구분 : ") + sideText(filterIndex() == 1 ? Side::In : Side::Out),
            kind_->subjectWord + QStringLiteral(" : ") + finder->subjectText()};
}

}  // namespace reports

// priceChangeKind finds a kind by class name, so each name listed below must match the className
// text in the table; renaming a window means changing both.
#define PRICE_CHANGE_WINDOW(T, global) \
    REPORT_WINDOW(reports::PriceChangeReport, reports::priceChangeKind, T, global)
PRICE_CHANGE_WINDOW(TReportProduct4_f, ReportProduct4_f)
PRICE_CHANGE_WINDOW(TReportProduct5_f, ReportProduct5_f)
PRICE_CHANGE_WINDOW(TReportProduct17_f, ReportProduct17_f)
#undef PRICE_CHANGE_WINDOW
