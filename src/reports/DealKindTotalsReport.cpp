/*
 * Describes five report windows as rows of one table and builds the grouped sum statement for
 * whichever row a window was made with. The table is made by dealKindProductRows and
 * dealKindProductBy, which pair a grid design with the select, from and group by pieces that feed
 * it. A window keeps a pointer to its row; query() passes the row, the kind box index, the subject
 * and the period to dealKindTotalsQuery, which joins the pieces into SQL with named binds. The
 * field names in a design must match the column names its statement returns.
 */
#include "reports/DealKindTotalsReport.h"

#include <QComboBox>

#include "reports/DealReportRules.h"
#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"
#include "reports/ReportPeriod.h"

namespace reports {

namespace {

using namespace columns;

// Common start of the five designs: a titled design with a kind box. The position of an item in
// kindItems() is what query() later passes on as the item number, so it has to fit what
// kindCondition expects.
ReportDesign dealKindDesign(const char* title, const char* layout, Subject subject) {
    ReportDesign d = titledDesign(title, layout, subject);
    d.filterCaption = QStringLiteral("구분");
    d.filterItems = kindItems();
    return d;
}

// The 거래 집계 band: quantity, supply amount, VAT and total of the kind's lines.
void appendTotals(ReportDesign& d) {
    // The count before the append is the index of the new band: 2 after the two product bands, 1
    // after a single customer, employee or date band. The caller must therefore set d.bands before
    // calling this.
    const int band = int(d.bands.size());
    d.bands << QStringLiteral("거래 집계");
    append(d.columns, {col("cxGrid1TV1su", "합계수량", band, 90, ColumnSort::Quantity, {"totalsu"}),
                       col("cxGrid1TV1gum", "금액", band, 90, ColumnSort::Amount, {"totalgum"}),
                       col("cxGrid1TV1vat", "세액", band, 90, ColumnSort::Amount, {"totalvat"}),
                       col("cxGrid1TV1sum", "합계", band, 100, ColumnSort::Amount, {"totalsum"})});
}

// %1 is the table alias with its dot: "m." gives sum(m.ch_salesu)totalsu and an empty alias gives
// sum(ch_salesu)totalsu. The names after the brackets are the fields appendTotals reads, so they
// change together.
const QString kSums = QStringLiteral(
    "       sum(%1ch_salesu)totalsu, sum(%1ch_salegum)totalgum, sum(%1ch_salevat)totalvat, "
    "sum(%1ch_salesum)totalsum");

// The customer's and the employee's rows: one per product as it is now, under its present group.
DealKindTotalsKind dealKindProductRows(bool employee) {
    // Only the title, layout, subject and a few names depend on the employee flag; the columns and
    // the joins are shared by both windows.
    ReportDesign d =
        employee
            ? dealKindDesign("사원 품목별 거래 구분 집계", "ReportEmployee1", Subject::Employee)
            : dealKindDesign("거래처 품목별 거래 구분 집계", "ReportCustomer3", Subject::Customer);
    d.bands = {QStringLiteral("품목분류"), QStringLiteral("품목")};
    d.columns = groupCells(0);
    append(d.columns, productCells(1, 40, ""));
    appendTotals(d);
    append(d.columns, {grouping("cxGrid1TV1productgroup", "품목분류", {"pb_code", "pb_name"}),
                       key("cxGrid1TV1pbno", "pb_no"), key("cxGrid1TV1prno", "pr_no")});
    d.countColumn = QStringLiteral("cxGrid1TV1pummyung");
    d.summaryLinks =
        names({"pbcode", "pbname", "prcode", "pummyung", "gukuk", "danwi", "productgroup"});
    // The rules name the hidden pbno and prno columns added above; without those columns there
    // would be no number to test for zero.
    d.zeroNo = {zeroNo("pbno", {"pbcode", "pbname"}),
                zeroNo("prno", {"prcode", "pummyung", "gukuk", "danwi"})};
    d.groups = {groupAction(employee ? "ac_groupproductgroup" : "ac_GroupProductGroup", "품목분류",
                            "cxGrid1TV1productgroup")};
    if (employee) {
        d.emptyGroupAction = QStringLiteral("ac_groupempty");
    } else {
        d.finderItems = {QStringLiteral("거래처명"), QStringLiteral("이름"),
                         QStringLiteral("전화번호"), QStringLiteral("주소"),
                         QStringLiteral("코드")};
    }
    // The values fill DealKindTotalsKind in field order. The left joins keep lines whose product
    // number has no product row: their product and group columns are null, so they share one row
    // and still count in the totals. Each plain column of the select must also stand in the group
    // by, or the statement is refused.
    return {employee ? "TReportEmployee1_f" : "TReportCustomer3_f",
            d,
            {QStringLiteral("select pb.pb_no, pb.pb_code, pb.pb_name, p.pr_no, p.pr_code, "
                            "p.pr_pummyung, p.pr_gukuk, p.pr_danwi,"),
             kSums.arg(QStringLiteral("m."))},
            {QStringLiteral("from maechul m left join product p on (m.ch_pr_no = p.pr_no)"),
             QStringLiteral("               left join pr_bunryu pb on (p.pr_pb_no = pb.pb_no)")},
            employee ? QStringLiteral("(m.ch_da_no = :da_no)")
                     : QStringLiteral("(m.ch_cu_no = :cu_no)"),
            employee ? QStringLiteral("da_no") : QStringLiteral("cu_no"),
            QStringLiteral("m."),
            QStringLiteral("group by pb.pb_no, pb.pb_code, pb.pb_name, p.pr_no, p.pr_code, "
                           "p.pr_pummyung, p.pr_gukuk, p.pr_danwi"),
            employee ? QStringLiteral("사원") : QStringLiteral("거래처")};
}

// One product's lines of the kind per customer, employee or date, as the lines copied them.
DealKindTotalsKind dealKindProductBy(const char* className) {
    // The className pointer itself is stored in the result, so it must outlive the table; the
    // callers pass string literals. A name that is neither of the two tested below gets the date
    // version.
    const QString cls = QString::fromLatin1(className);
    ReportDesign d;
    QString select, groupBy;
    if (cls == u"TReportProduct14_f") {
        d = dealKindDesign("품목 거래처별 거래 구분 집계", "ReportProduct14", Subject::Product);
        d.bands = {QStringLiteral("거래처")};
        d.columns = customerCells(0, 60, 120);
        d.countColumn = QStringLiteral("cxGrid1TV1cunick");
        d.zeroNo = {zeroNo("cuno", {"cucode", "cunick"})};
        // Code and name are grouped along with the number, as the lines hold them. A customer
        // whose lines carry two different names therefore gets two rows under the same number. The
        // employee version below works the same way.
        select = QStringLiteral("select ch_cu_no, ch_cucode, ch_cunick,");
        groupBy = QStringLiteral("group by ch_cu_no, ch_cucode, ch_cunick");
    } else if (cls == u"TReportProduct15_f") {
        d = dealKindDesign("품목 사원별 거래 구분 집계", "ReportProduct15", Subject::Product);
        d.bands = {QStringLiteral("담당사원")};
        d.columns = employeeCells(0, 60, 120);
        d.countColumn = QStringLiteral("cxGrid1TV1daname");
        d.zeroNo = {zeroNo("dano", {"dacode", "daname"})};
        select = QStringLiteral("select ch_da_no, ch_dacode, ch_daname,");
        groupBy = QStringLiteral("group by ch_da_no, ch_dacode, ch_daname");
    } else {
        d = dealKindDesign("품목 일자별 거래 구분 집계", "ReportProduct19", Subject::Product);
        d.bands = {QStringLiteral("날짜")};
        // Both columns read ch_date; the weekday is derived from it, so the statement needs no
        // second column.
        d.columns = {
            text("cxGrid1TV1date", "거래날짜", 0, 80, "ch_date"),
            col("cxGrid1TV1week", "요일", 0, 70, ColumnSort::Text, {"ch_date"}, Derive::Weekday)};
        d.countColumn = QStringLiteral("cxGrid1TV1date");
        select = QStringLiteral("select ch_date,");
        groupBy = QStringLiteral("group by ch_date");
    }
    appendTotals(d);
    // The hidden number the zero rule above refers to. The date version has neither a number nor a
    // rule.
    if (cls == u"TReportProduct14_f") d.columns.push_back(key("cxGrid1TV1cuno", "ch_cu_no"));
    if (cls == u"TReportProduct15_f") d.columns.push_back(key("cxGrid1TV1dano", "ch_da_no"));
    d.groupByBox = false;
    // The three read the customer search language, though their finders look for a product.
    d.finderLanguageKey = QStringLiteral("ki_cu_language");
    return {className,
            d,
            {select, kSums.arg(QString())},
            {QStringLiteral("from maechul")},
            QStringLiteral("(ch_pr_no = :pr_no)"),
            QStringLiteral("pr_no"),
            QString(),
            groupBy,
            QStringLiteral("품목")};
}

const std::vector<DealKindTotalsKind>& dealKindTotalsKinds() {
    // Built once, on the first call, and never changed afterwards. Windows keep pointers into this
    // vector, so its elements must stay where they are.
    static const std::vector<DealKindTotalsKind> all = {
        dealKindProductRows(false), dealKindProductRows(true),
        dealKindProductBy("TReportProduct14_f"), dealKindProductBy("TReportProduct15_f"),
        dealKindProductBy("TReportProduct19_f")};
    return all;
}

}  // namespace

const DealKindTotalsKind& dealKindTotalsKind(const QString& className) {
    return kindOfClass(dealKindTotalsKinds(), className);
}

ReportQuery dealKindTotalsQuery(const DealKindTotalsKind& kind, int item, qint64 subject,
                                const QString& start, const QString& end) {
    // Builds the lines in SQL order: select, from, where, an optional kind condition, group by.
    // For the customer window the where line reads "where (m.ch_cu_no = :cu_no) and (m.ch_date
    // between :startdate and :enddate)", with both end dates included.
    QStringList lines = kind.selectLines;
    lines << kind.fromLines;
    lines << QStringLiteral("where %1 and (%2ch_date between :startdate and :enddate)")
                 .arg(kind.subjectTest, kind.alias);
    // The condition is added as a line of its own with nothing put before it, so the text from
    // kindCondition has to bring its own "and".
    if (const QString c = kindCondition(item, kind.alias); !c.isEmpty()) lines << c;
    lines << kind.groupBy;
    ReportQuery rq;
    rq.sql = lines.join(u'\n');
    rq.binds.append({kind.subjectParam, subject});
    rq.binds.append(periodBinds(start, end));
    return rq;
}

// Keeps the address of the kind, not a copy, so the kind passed in must outlive the window, as the
// rows of the static table do.
DealKindTotalsReport::DealKindTotalsReport(const DealKindTotalsKind& kind, QWidget* parent)
    : ReportForm(kind.design, parent), kind_(&kind) {}

ReportQuery DealKindTotalsReport::query() const {
    return dealKindTotalsQuery(*kind_, cmb_gubun->currentIndex(), subjectKey(), startText(),
                               endText());
}

QStringList DealKindTotalsReport::titleLines() const {
    return {QStringLiteral("구분 : ") + cmb_gubun->currentText(),
            kind_->subjectWord + QStringLiteral(" : ") + finder->subjectText()};
}

}  // namespace reports

// The class names listed below must equal the className texts in the table. A further window needs
// its class, a table row and a line here.
#define DEAL_KIND_TOTALS_WINDOW(T, global) \
    REPORT_WINDOW(reports::DealKindTotalsReport, reports::dealKindTotalsKind, T, global)
DEAL_KIND_TOTALS_WINDOW(TReportCustomer3_f, ReportCustomer3_f)
DEAL_KIND_TOTALS_WINDOW(TReportEmployee1_f, ReportEmployee1_f)
DEAL_KIND_TOTALS_WINDOW(TReportProduct14_f, ReportProduct14_f)
DEAL_KIND_TOTALS_WINDOW(TReportProduct15_f, ReportProduct15_f)
DEAL_KIND_TOTALS_WINDOW(TReportProduct19_f, ReportProduct19_f)
#undef DEAL_KIND_TOTALS_WINDOW
