/*
 * Describes six report windows that list single deal lines, builds their statements, and sums the
 * footer of the all-lines window by separate statements. Each builder function pairs a grid design
 * with select, filter and order pieces; dealLineQuery joins those pieces with the side, subject
 * and period chosen in the window. For a kind with footerInParts, pagedFooter collects the summed
 * fields, periodLineSums splits the period into runs of days and reads the sums per kind letter,
 * and the letters are then added up for each footer item. Amounts travel as whole thousandths
 * until the last step, so the result does not depend on how the period was split.
 */
#include "reports/DealLineReport.h"

#include <QDate>
#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "common/data/DataAccount.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/money/Decimal3.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "reports/DealReportRules.h"
#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"
#include "reports/ReportPeriod.h"

namespace reports {

namespace {

using namespace columns;

// The 거래 band: quantity, unit price, supply amount, VAT and total of the line.
Cols dealNumbers(int band, const char* qtyName, const char* prefix = "") {
    // The prefix goes in front of the field names only, not the column names. The quantity column
    // has its own parameter because the layouts name it differently, cxGrid1TV1qty in some and
    // cxGrid1TV1su in others.
    const QString p = QString::fromLatin1(prefix);
    return {col(qtyName, "수량", band, 90, ColumnSort::Quantity, {p + QStringLiteral("ch_salesu")}),
            col("cxGrid1TV1dan", "단가", band, 90, ColumnSort::Price,
                {p + QStringLiteral("ch_saledan")}),
            col("cxGrid1TV1gum", "금액", band, 90, ColumnSort::Amount,
                {p + QStringLiteral("ch_salegum")}),
            col("cxGrid1TV1vat", "세액", band, 90, ColumnSort::Amount,
                {p + QStringLiteral("ch_salevat")}),
            col("cxGrid1TV1sum", "합계", band, 100, ColumnSort::Amount,
                {p + QStringLiteral("ch_salesum")})};
}

// One side's band of the all-lines report: filled on its own side's lines, zeros on the other's.
Cols sideNumbers(int band, const char* side, Derive derive) {
    const QString s = QString::fromLatin1(side);
    // Puts the side between the fixed start and the short name: side "in" with "su" gives
    // cxGrid1TV1insu. Both sides read the same field, here ch_salesu, and only the derive value
    // tells which lines fill the column. pagedFooter tests the same value when it sums.
    auto c = [&](const char* what, const char* caption, int width, ColumnSort sort,
                 const char* field) {
        return ColumnSpec{QStringLiteral("cxGrid1TV1") + s + QString::fromLatin1(what),
                          QString::fromUtf8(caption),
                          band,
                          width,
                          sort,
                          {QString::fromLatin1(field)},
                          derive};
    };
    return {c("su", "수량", 90, ColumnSort::Quantity, "ch_salesu"),
            c("dan", "단가", 90, ColumnSort::Price, "ch_saledan"),
            c("gum", "금액", 90, ColumnSort::Amount, "ch_salegum"),
            c("vat", "세액", 90, ColumnSort::Amount, "ch_salevat"),
            c("sum", "합계", 100, ColumnSort::Amount, "ch_salesum")};
}

ColumnSpec dateCell(int width) {
    return text("cxGrid1TV1date", "거래일자", 0, width, "ch_date");
}
ColumnSpec kindCell(int width) {
    // Names no source field: the word is derived. Every select in this file therefore carries
    // ch_gbcode_first, the letter that tells the kind of a line.
    return col("cxGrid1TV1gubun", "구분", 0, width, ColumnSort::Text, {}, Derive::KindWord);
}

ColumnSpec customerGrouping() {
    return grouping("cxGrid1TV1customer", "거래처", {"ch_cucode", "ch_cunick"});
}
ColumnSpec personGrouping() {
    return grouping("cxGrid1TV1person", "담당사원", {"ch_dacode", "ch_daname"});
}
ColumnSpec productGrouping() {
    return grouping("cxGrid1TV1product", "품목",
                    {"ch_pr_code", "ch_pr_pummyung", "ch_pr_gukuk", "ch_pr_danwi"});
}
ColumnSpec productGroupGrouping() {
    return grouping("cxGrid1TV1productgroup", "품목분류", {"pb_code", "pb_name"});
}

// Each rule pairs a hidden number column with the cells that show its code and names. A design
// that uses one of these four rules must also add that hidden column through key().
const ZeroNoRule kCustomerZero{
    QStringLiteral("cxGrid1TV1cuno"),
    {QStringLiteral("cxGrid1TV1cucode"), QStringLiteral("cxGrid1TV1cunick")}};
const ZeroNoRule kEmployeeZero{
    QStringLiteral("cxGrid1TV1dano"),
    {QStringLiteral("cxGrid1TV1dacode"), QStringLiteral("cxGrid1TV1daname")}};
const ZeroNoRule kGroupZero{
    QStringLiteral("cxGrid1TV1pbno"),
    {QStringLiteral("cxGrid1TV1pbcode"), QStringLiteral("cxGrid1TV1pbname")}};
const ZeroNoRule kProductZero{
    QStringLiteral("cxGrid1TV1prno"),
    {QStringLiteral("cxGrid1TV1prcode"), QStringLiteral("cxGrid1TV1pummyung"),
     QStringLiteral("cxGrid1TV1gukuk"), QStringLiteral("cxGrid1TV1danwi")}};

// The order of the two items matters: query() and titleLines() take index 1 as Side::In and any
// other index as Side::Out.
ReportDesign subjectDesign(const char* title, const char* layout, Subject subject) {
    ReportDesign d = titledDesign(title, layout, subject);
    d.filterCaption = QStringLiteral("구분");
    d.filterItems = {sideText(Side::Out), sideText(Side::In)};
    return d;
}

// Has no table alias, so the kinds that use it leave their date prefix empty and write ch_pr_no
// without "m.".
const QStringList kProductLinesSelect = {QStringLiteral(
    "select ch_gbcode_first, ch_date, ch_cu_no, ch_cucode, ch_cunick, ch_da_no, ch_dacode, "
    "ch_daname, ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum from maechul")};

DealLineKind product18() {
    ReportDesign d = subjectDesign("품목 일자별 입출고 내역", "ReportProduct18", Subject::Product);
    // The second band has no caption but still takes index 1, so the customer band is 2, the
    // employee band 3 and the deal band 4.
    d.bands = {QStringLiteral("날짜"), QString(), QStringLiteral("거래처"),
               QStringLiteral("담당사원"), QStringLiteral("거래")};
    d.columns = {
        text("cxGrid1TV1date", "거래날짜", 0, 80, "ch_date"),
        col("cxGrid1TV1week", "요일", 0, 70, ColumnSort::Text, {"ch_date"}, Derive::Weekday),
        col("cxGrid1TV1gubun", "구분", 1, 60, ColumnSort::Text, {}, Derive::KindWord)};
    append(d.columns, customerCells(2, 60, 120));
    append(d.columns, employeeCells(3, 50, 100));
    append(d.columns, dealNumbers(4, "cxGrid1TV1qty"));
    // These columns carry the numbers for the zero rules and the texts for the group actions
    // below. The default group cxGrid1TV1weekdate is one of them, so it has to be added here
    // before it can be chosen.
    append(d.columns, {key("cxGrid1TV1cuno", "ch_cu_no"), key("cxGrid1TV1dano", "ch_da_no"),
                       customerGrouping(), personGrouping(),
                       grouping("cxGrid1TV1weekdate", "날짜", {"ch_date"}, Derive::DateWeekday)});
    d.countColumn = QStringLiteral("cxGrid1TV1cunick");
    d.summaryLinks = names({"date", "week", "gubun", "cucode", "cunick", "dacode", "daname",
                            "customer", "person", "weekdate"});
    d.zeroNo = {kCustomerZero, kEmployeeZero};
    d.groups = {groupAction("ac_GroupWeekDate", "날짜", "cxGrid1TV1weekdate"),
                groupAction("ac_GroupCustomer", "거래처", "cxGrid1TV1customer"),
                groupAction("ac_GroupPerson", "담당사원", "cxGrid1TV1person")};
    d.defaultGroup = QStringLiteral("cxGrid1TV1weekdate");
    // The values are positional: after the select come the subject test and its bind name, the
    // date prefix, the side box flag, the order by code, the order by name and the fixed order.
    // With the fixed order empty, dealLineQuery picks one of the two orders by the user's setting.
    return {"TReportProduct18_f",
            d,
            kProductLinesSelect,
            QStringLiteral("(ch_pr_no = :pr_no)"),
            QStringLiteral("pr_no"),
            QString(),
            true,
            QStringLiteral("ch_cucode, ch_date"),
            QStringLiteral("ch_cunick, ch_date"),
            QString(),
            QStringLiteral("품목")};
}

// The product windows by customer and by employee: the same lines without the weekday.
DealLineKind dealLineProductBy(bool employeeFirst) {
    // employeeFirst swaps the customer and employee bands, their columns, the group actions and
    // the sort. Bands and columns must swap together, since the cells refer to a band by its
    // index.
    ReportDesign d =
        employeeFirst
            ? subjectDesign("품목 사원별 입출고 내역", "ReportEmployee5", Subject::Product)
            : subjectDesign("품목 거래처별 입출고 내역", "ReportProduct11", Subject::Product);
    d.bands = {QString(), employeeFirst ? QStringLiteral("담당사원") : QStringLiteral("거래처"),
               employeeFirst ? QStringLiteral("거래처") : QStringLiteral("담당사원"),
               QStringLiteral("거래")};
    d.columns = {dateCell(90), kindCell(60)};
    if (employeeFirst) {
        append(d.columns, employeeCells(1, 50, 100));
        append(d.columns, customerCells(2, 50, 120));
    } else {
        append(d.columns, customerCells(1, 60, 120));
        append(d.columns, employeeCells(2, 50, 100));
    }
    append(d.columns, dealNumbers(3, "cxGrid1TV1qty"));
    append(d.columns, {key("cxGrid1TV1cuno", "ch_cu_no"), key("cxGrid1TV1dano", "ch_da_no"),
                       customerGrouping(), personGrouping()});
    d.countColumn = QStringLiteral("cxGrid1TV1cunick");
    d.summaryLinks =
        employeeFirst
            ? names({"date", "gubun", "dacode", "daname", "cucode", "cunick", "person", "customer"})
            : names({"date", "gubun", "cucode", "cunick", "customer", "person"});
    d.zeroNo = {kCustomerZero, kEmployeeZero};
    const GroupAction byCustomer = groupAction("ac_GroupCustomer", "거래처", "cxGrid1TV1customer");
    const GroupAction byPerson = groupAction("ac_GroupPerson", "담당사원", "cxGrid1TV1person");
    if (employeeFirst) {
        d.emptyGroupAction = QStringLiteral("ac_GroupEnpty");
        d.groups = {byPerson, byCustomer};
        d.defaultGroup = QStringLiteral("cxGrid1TV1person");
    } else {
        d.groups = {byCustomer, byPerson};
        d.defaultGroup = QStringLiteral("cxGrid1TV1customer");
    }
    return {
        employeeFirst ? "TReportEmployee5_f" : "TReportProduct11_f",
        d,
        kProductLinesSelect,
        QStringLiteral("(ch_pr_no = :pr_no)"),
        QStringLiteral("pr_no"),
        QString(),
        true,
        employeeFirst ? QStringLiteral("ch_dacode, ch_date") : QStringLiteral("ch_cucode, ch_date"),
        employeeFirst ? QStringLiteral("ch_daname, ch_date") : QStringLiteral("ch_cunick, ch_date"),
        QString(),
        QStringLiteral("품목")};
}

// The product's present group, read once per 조회 and found by the line's product number.
ReportLookup productGroups() {
    // The left join keeps products that have no group; their group fields are null. The lines' own
    // statement then needs no join, and pb_no, pb_code and pb_name reach the design's columns
    // through this lookup.
    return {
        QStringLiteral("select p.pr_no, pb.pb_no, pb.pb_code, pb.pb_name from product p left join "
                       "pr_bunryu pb on (p.pr_pb_no = pb.pb_no)"),
        QStringLiteral("ch_pr_no"),
        {QStringLiteral("pb_no"), QStringLiteral("pb_code"), QStringLiteral("pb_name")}};
}

// The customer's and the employee's lines by product, with the product's present group.
DealLineKind linesByProduct(bool employee) {
    // One builder for two windows. The employee version has an extra customer band, and with it
    // the customer's key, grouping, zero rule and select fields; these belong together, because
    // each of them reads columns the customer version does not select.
    ReportDesign d =
        employee ? subjectDesign("사원 품목별 입출고 내역", "ReportEmployee3", Subject::Employee)
                 : subjectDesign("거래처 품목별 입출고 내역", "ReportProduct12", Subject::Customer);
    d.kindWords = employee ? KindWords::InOut : KindWords::Returns;
    d.bands = {QString(), QStringLiteral("품목분류"), QStringLiteral("품목")};
    d.columns = {dateCell(employee ? 80 : 90), kindCell(employee ? 80 : 60)};
    append(d.columns, groupCells(1));
    append(d.columns, productCells(2, 40));
    if (employee) {
        d.bands << QStringLiteral("거래처");
        append(d.columns, customerCells(3, 50, 120));
    }
    d.bands << QStringLiteral("거래");
    // The band just added is the last one: index 3 of four for the customer window, index 4 of
    // five for the employee window.
    append(d.columns, dealNumbers(int(d.bands.size()) - 1, "cxGrid1TV1su", "m."));
    // The statement selects m.ch_salesu, but the result column is called ch_salesu, so the alias
    // is taken out of the field names. The columns appended after this loop are written without
    // it.
    for (ColumnSpec& c : d.columns)
        for (QString& f : c.fields) f.remove(QStringLiteral("m."));
    append(d.columns, {key("cxGrid1TV1pbno", "pb_no"), key("cxGrid1TV1prno", "ch_pr_no"),
                       productGroupGrouping(), productGrouping()});
    d.countColumn = QStringLiteral("cxGrid1TV1pummyung");
    d.summaryLinks = names({"date", "gubun", "pbcode", "pbname", "prcode", "pummyung", "gukuk",
                            "danwi", "productgroup", "product"});
    d.zeroNo = {kGroupZero, kProductZero};
    d.groups = {groupAction("ac_GroupProductGroup", "품목분류", "cxGrid1TV1productgroup"),
                groupAction("ac_GroupProduct", "품목", "cxGrid1TV1product")};
    // Ends with a comma because the line of amounts follows it. The customer fields added for the
    // employee window end with one for the same reason.
    QString first = QStringLiteral(
        "select m.ch_gbcode_first, m.ch_date, m.ch_pr_no, "
        "m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, m.ch_pr_danwi,");
    if (employee) {
        append(d.columns, {key("cxGrid1TV1cuno", "ch_cu_no"), customerGrouping()});
        d.zeroNo.push_back(kCustomerZero);
        d.summaryLinks << names({"cucode", "cunick", "customer"});
        d.groups.push_back(groupAction("ac_GroupCustomer", "거래처", "cxGrid1TV1customer"));
        d.priceBySetting = false;
        first += QStringLiteral(" m.ch_cu_no, m.ch_cucode, m.ch_cunick,");
    }
    d.defaultGroup = QStringLiteral("cxGrid1TV1product");
    d.lookup = productGroups();
    // The fixed order holds the plan clause as well as the order by, because dealLineQuery puts it
    // straight after the where line and the plan has to stand before the order. The plan names the
    // alias m and an index, so the statement cannot be prepared if either is renamed in one place
    // only.
    return {employee ? "TReportEmployee3_f" : "TReportProduct12_f",
            d,
            {first,
             QStringLiteral(
                 "       m.ch_salesu, m.ch_saledan, m.ch_salegum, m.ch_salevat, m.ch_salesum"),
             QStringLiteral("from maechul m")},
            employee ? QStringLiteral("(m.ch_da_no = :da_no)")
                     : QStringLiteral("(m.ch_cu_no = :cu_no)"),
            employee ? QStringLiteral("da_no") : QStringLiteral("cu_no"),
            QStringLiteral("m."),
            true,
            QString(),
            QString(),
            // Left to itself the engine walks the product index in the list's order and tests
            // every line of the period for the subject; the subject's own index reads only its
            // lines, which are few enough to sort.
            employee ? QStringLiteral("plan sort (m index (maechul_rep_da_date))\n"
                                      "order by m.ch_pr_no, m.ch_date")
                     : QStringLiteral("plan sort (m index (maechul_rep_cu_date))\n"
                                      "order by m.ch_pr_no, m.ch_date"),
            employee ? QStringLiteral("사원") : QStringLiteral("거래처")};
}

DealLineKind product3() {
    // The one kind without a subject and without a side box: its only filter is the period. Lines
    // of both sides are listed together, each with its figures in the band of its own side.
    ReportDesign d = titledDesign("전체 입출고 거래 내역", "ReportProduct3");
    d.kindWords = KindWords::Returns;
    d.bands = {QString(),
               QStringLiteral("거래처"),
               QStringLiteral("담당사원"),
               QStringLiteral("품목분류"),
               QStringLiteral("품목"),
               QStringLiteral("입고"),
               QStringLiteral("출고")};
    d.columns = {dateCell(70), kindCell(57)};
    append(d.columns, customerCells(1, 50, 120));
    append(d.columns, employeeCells(2, 50, 120));
    append(d.columns, groupCells(3));
    append(d.columns, productCells(4, 60));
    append(d.columns, sideNumbers(5, "in", Derive::InSide));
    append(d.columns, sideNumbers(6, "out", Derive::OutSide));
    append(d.columns,
           {key("cxGrid1TV1cuno", "ch_cu_no"), key("cxGrid1TV1dano", "ch_da_no"),
            key("cxGrid1TV1pbno", "pb_no"), key("cxGrid1TV1prno", "ch_pr_no"), customerGrouping(),
            personGrouping(), productGroupGrouping(), productGrouping()});
    d.countColumn = QStringLiteral("cxGrid1TV1pummyung");
    d.summaryLinks =
        names({"date", "gubun", "cucode", "cunick", "dacode", "daname", "prcode", "pummyung",
               "gukuk", "danwi", "customer", "person", "productgroup", "product"});
    d.zeroNo = {kCustomerZero, kEmployeeZero, kGroupZero, kProductZero};
    // Blue marks goods leaving, red goods coming in.
    d.wordStyleColumn = QStringLiteral("cxGrid1TV1gubun");
    // Matched against the word in the kind column, so the keys must be spelled exactly as the
    // words that KindWords::Returns gives.
    d.wordStyles = {{QStringLiteral("매출"), QStringLiteral("BlueText")},
                    {QStringLiteral("반품출고"), QStringLiteral("BlueGrid")},
                    {QStringLiteral("매입"), QStringLiteral("RedText")},
                    {QStringLiteral("반품입고"), QStringLiteral("RedGrid")}};
    d.groups = {groupAction("ac_GroupCustomer", "거래처", "cxGrid1TV1customer"),
                groupAction("ac_GroupPerson", "담당사원", "cxGrid1TV1person"),
                groupAction("ac_GroupProductGroup", "품목분류", "cxGrid1TV1productgroup"),
                groupAction("ac_GroupProduct", "품목", "cxGrid1TV1product")};
    d.rowIndicator = false;
    d.lookup = productGroups();
    // Every line of the period: a year of a busy shop is some 150,000 of them.
    d.pageRows = 500;
    // The kind takes a copy of d, so the design has to be complete at this point; a later change
    // to d would not reach the window.
    DealLineKind k{
        "TReportProduct3_f",
        d,
        {QStringLiteral("select m.ch_date, m.ch_gbcode_first, m.ch_cu_no, m.ch_cucode, "
                        "m.ch_cunick, m.ch_da_no, m.ch_dacode, m.ch_daname,"),
         QStringLiteral("       m.ch_pr_no, m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, "
                        "m.ch_pr_danwi, m.ch_salesu, m.ch_saledan, m.ch_salegum, "
                        "m.ch_salevat, m.ch_salesum"),
         QStringLiteral("from maechul m")},
        QString(),
        QString(),
        QStringLiteral("m."),
        false,
        QString(),
        QString(),
        QStringLiteral("order by m.ch_date, m.ch_cucode, m.ch_pr_code"),
        QString()};
    // Makes pagedFooter use the sums read by periodLineSums. Those filter by date alone, so the
    // flag fits only a kind with no subject test and no side box; on any other kind the footer
    // would count lines that the list leaves out.
    k.footerInParts = true;
    return k;
}

// Built once, on the first call. Windows hold pointers to its elements, so the vector must not
// change afterwards.
const std::vector<DealLineKind>& dealLineKinds() {
    static const std::vector<DealLineKind> all = {
        product18(),           dealLineProductBy(false), dealLineProductBy(true),
        linesByProduct(false), linesByProduct(true),     product3()};
    return all;
}

}  // namespace

const DealLineKind& dealLineKind(const QString& className) {
    return kindOfClass(dealLineKinds(), className);
}

ReportQuery dealLineQuery(const DealLineKind& kind, Side side, qint64 subject, const QString& start,
                          const QString& end, const QString& orderby) {
    // Collects the tests first and joins them with "and", so a kind without a subject or side box
    // leaves no stray connective. For TReportProduct3_f the where line is just "where (m.ch_date
    // between :startdate and :enddate)".
    ReportQuery rq;
    QStringList lines = kind.selectLines;
    QStringList tests;
    if (!kind.subjectTest.isEmpty()) tests << kind.subjectTest;
    tests << QStringLiteral("(%1ch_date between :startdate and :enddate)").arg(kind.datePrefix);
    if (kind.sideBox)
        tests << QStringLiteral("(%1ch_gbcode_first in %2)").arg(kind.datePrefix, sideKinds(side));
    lines << QStringLiteral("where ") + tests.join(QStringLiteral(" and "));
    // A fixed order wins over the user's setting. When neither gives a text, no order line is
    // added and the database returns the rows in an order of its own.
    const QString order = kind.fixedOrder.isEmpty()
                              ? orderLine(orderby, kind.orderByCode, kind.orderByName)
                              : kind.fixedOrder;
    if (!order.isEmpty()) lines << order;
    rq.sql = lines.join(u'\n');
    // Bound only when the statement has the parameter; a kind without a subject ignores the
    // subject passed in.
    if (!kind.subjectParam.isEmpty()) rq.binds.append({kind.subjectParam, subject});
    rq.binds.append(periodBinds(start, end));
    return rq;
}

DealLineReport::DealLineReport(const DealLineKind& kind, QWidget* parent)
    : ReportForm(kind.design, parent), kind_(&kind) {}

ReportQuery DealLineReport::query() const {
    // Without the data module there is no setting to read, and an empty text is handed to
    // orderLine.
    const QString orderby =
        dbmdl_f ? settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")) : QString();
    return dealLineQuery(*kind_, filterIndex() == 1 ? Side::In : Side::Out, subjectKey(),
                         startText(), endText(), orderby);
}

namespace {

// Gives a date only for text that reads back identically, so that days can be counted and the run
// limits written in the same form. In the yyyy-MM-dd form text order equals date order, which the
// comparisons in runSql rely on.
std::optional<QDate> isoDate(const QString& text) {
    const QDate d = QDate::fromString(text, Qt::ISODate);
    // Only the ten-character form the lines hold: any other text is compared as a text.
    if (!d.isValid() || d.toString(Qt::ISODate) != text) return std::nullopt;
    return d;
}

// The statement of one run: the lines from its first date up to its end, per kind letter. Each
// of the four kinds is summed on its own through the kind index (kind, date, number), which finds
// its lines of the run and nothing else, in a row of its own even when it has none; the lines of
// any other letter or none, few or none at all, are grouped by a sort of them. Grouping every
// line of the run by its letter costs twice as much: the engine either walks the kind index of
// every year to give the groups in order (the letter grouped as the column, or summed alone and
// grouped), or sorts every line of the run.
QString runSql(const QStringList& fields, bool toIncluded) {
    // Each value is turned into whole thousandths before it is summed: 12.345 becomes 12345 and a
    // null becomes 0. Whole numbers add up exactly, whatever the order or the split. The sum of
    // fields[i] is named s followed by i, and addRun reads it back under that name.
    QString sums = QStringLiteral("count(*) as line_count");
    for (int i = 0; i < fields.size(); ++i)
        sums += QStringLiteral(", sum(cast(round(coalesce(m.%1, 0) * 1000, 0) as bigint)) as s%2")
                    .arg(fields[i])
                    .arg(i);
    // Only a run that includes its end uses "<="; the others stop before their end date, which is
    // the first day of the next run. A day on the border is thus counted once.
    const QString period = QStringLiteral("(m.ch_date >= :fromdate) and (m.ch_date %1 :todate)")
                               .arg(toIncluded ? QStringLiteral("<=") : QStringLiteral("<"));
    QStringList parts;
    for (const char kind : {'A', 'B', 'C', 'D'})
        parts << QStringLiteral(
                     "select '%2' as kind_letter, %1\nfrom maechul m\nwhere "
                     "(m.ch_gbcode_first = '%2') and %3")
                     .arg(sums, QChar::fromLatin1(kind), period);
    // Unlike the four parts above, this one returns no row when there is nothing to group, and one
    // row for each other letter otherwise. The 1 in the group by stands for the first selected
    // column.
    parts << QStringLiteral(
                 "select m.ch_gbcode_first || '' as kind_letter, %1\nfrom maechul m\nwhere "
                 "((m.ch_gbcode_first is null) or (m.ch_gbcode_first < 'A') or "
                 "(m.ch_gbcode_first > 'D')) and %2\ngroup by 1")
                 .arg(sums, period);
    // The rows of the parts are simply put one after another; "union all" spares the engine the
    // search for duplicates that a plain union would make.
    return parts.join(QStringLiteral("\nunion all\n"));
}

// Adds one run's rows to the totals so far, so it can be called for the runs in any order. The
// letter is trimmed so that padded text lands under the same key.
void addRun(const db::Rows& rows, int fields, std::map<QString, KindLineSums>& into) {
    for (const db::Row& r : rows) {
        // Such a row has a count of 0 and null sums. Skipping it also keeps the letter out of the
        // map unless some run has lines of it.
        if (r.integer("line_count") == 0) continue;  // a kind without lines in the run
        KindLineSums& k = into[r.text("kind_letter").trimmed()];
        k.thousandths.resize(size_t(fields), 0);
        k.lines += r.integer("line_count");
        for (int i = 0; i < fields; ++i)
            k.thousandths[size_t(i)] += r.integer(QStringLiteral("s%1").arg(i));
    }
}

// The names must match :fromdate and :todate in runSql, where every part of the union uses the
// same two.
db::Params runBinds(const DayRun& run) {
    return {{QStringLiteral("fromdate"), run.from}, {QStringLiteral("todate"), run.to}};
}

}  // namespace

// Splits the period into runs that follow each other without gap or overlap. From 2024-01-01 to
// 2024-01-10 in 3 parts there are 10 days: the runs start on the 1st, 4th and 7th and cover 3, 3
// and 4 days. With one part, fewer days than parts, a reversed period or text that is not a plain
// date, a single run holds the given texts unchanged.
std::vector<DayRun> dayRuns(const QString& start, const QString& end, int parts) {
    const std::optional<QDate> s = isoDate(start), e = isoDate(end);
    const qint64 days = s && e ? s->daysTo(*e) + 1 : 0;
    if (parts <= 1 || days < parts) return {{start, end, true}};
    std::vector<DayRun> runs;
    for (int i = 0; i < parts; ++i) {
        const QDate from = s->addDays(days * i / parts);
        const bool last = i == parts - 1;
        // The end of a run comes from the same formula as the start of the next one, with i + 1 in
        // place of i, so the two are the same date. The last run takes the given end and includes
        // it.
        runs.push_back({from.toString(Qt::ISODate),
                        last ? end : s->addDays(days * (i + 1) / parts).toString(Qt::ISODate),
                        last});
    }
    return runs;
}

// Returns line counts and sums per kind letter for the period, with the thousandths in the order
// of fields. Letters without lines are missing from the map, so a period with no lines gives an
// empty one.
std::map<QString, KindLineSums> periodLineSums(db::Transaction& tr, const QStringList& fields,
                                               const QString& start, const QString& end,
                                               int parts) {
    // A server's file is read in one statement: the runs would only add round trips.
    const db::Database* source = tr.database();
    // A transaction with no database object is treated in the same way and gets a single
    // statement.
    if (!source || dataaccount::hasHost(source->databaseName)) parts = 1;
    std::vector<PartStatement> statements;
    for (const DayRun& run : dayRuns(start, end, parts))
        statements.push_back({runSql(fields, run.toIncluded), runBinds(run)});
    std::map<QString, KindLineSums> sums;
    // The results are merged here, one after another in the calling thread, so the map needs no
    // lock.
    for (const db::Rows& rows : rowsSideBySide(tr, statements))
        addRun(rows, int(fields.size()), sums);
    return sums;
}

// Gives one value for each footer item, in the order of footerSummaries(). The query passed in is
// used only by the base class version; the sums here are read again from the two dates.
std::vector<double> DealLineReport::pagedFooter(const ReportQuery& rq, const QString& start,
                                                const QString& end) const {
    if (!kind_->footerInParts) return ReportForm::pagedFooter(rq, start, end);
    const std::vector<ui::SummaryItem>& items = cxGrid1->data().footerSummaries();
    const auto& columns = design().columns;
    // The fields the summed columns sum, each once: both sides' columns sum the same fields.
    QStringList fields;
    // Takes the first field of each summed column and skips repeats, so ch_salesu is read once
    // although the columns of both sides use it. The position in this list becomes the number in
    // s0, s1 and so on, and the index into thousandths.
    for (const ui::SummaryItem& it : items)
        if (it.kind == ui::SummaryKind::Sum && it.column >= 0 && it.column < int(columns.size()) &&
            !columns[it.column].fields.isEmpty() &&
            !fields.contains(columns[it.column].fields.first()))
            fields << columns[it.column].fields.first();
    // hardware_concurrency() may return 0 when the number is unknown, which counts as 1 here. Two
    // processors give 2 readers and sixteen give 4.
    const int readers =
        int(std::min<unsigned>(4, std::max<unsigned>(1, std::thread::hardware_concurrency())));
    const std::map<QString, KindLineSums> sums =
        periodLineSums(*dbmdl_f->List_Transaction1, fields, start, end, readers);
    std::vector<double> out(items.size(), 0.0);
    // Adds up each item over the kind letters. An item that is neither a count nor a sum of a
    // known column keeps the total 0.
    for (size_t i = 0; i < items.size(); ++i) {
        const ui::SummaryItem& it = items[i];
        qint64 total = 0;
        for (const auto& [kind, k] : sums) {
            if (it.kind == ui::SummaryKind::Count) {
                total += k.lines;
                continue;
            }
            if (it.kind != ui::SummaryKind::Sum || it.column < 0 ||
                it.column >= int(columns.size()))
                continue;
            const ColumnSpec& c = columns[it.column];
            if (c.fields.isEmpty()) continue;
            // The two side columns share one field, so the letter decides where its sum belongs: a
            // letter counts in the 입고 columns only if onSide places it on Side::In, and in the 출고
            // columns only if on Side::Out. Columns with another derive value take every letter.
            if (c.derive == Derive::InSide && !onSide(kind, Side::In)) continue;
            if (c.derive == Derive::OutSide && !onSide(kind, Side::Out)) continue;
            // The field is certain to be found because the list above was gathered under the same
            // conditions. If one of the two tests changes, the other must follow, or indexOf
            // returns -1 and the index runs out of range.
            total += k.thousandths[size_t(fields.indexOf(c.fields.first()))];
        }
        // A count is a plain number, while a sum is still in thousandths: 12345 becomes 12.345.
        out[i] = it.kind == ui::SummaryKind::Count
                     ? double(total)
                     : money::Decimal3::fromThousandths(total).toDouble();
    }
    return out;
}

QStringList DealLineReport::titleLines() const {
    QStringList lines;
    // The side is printed only for kinds that filter by it, and the subject only when the window
    // has a finder. The index is read as in query(), so the heading names the side the statement
    // was built for.
    if (kind_->sideBox)
        lines << QStringLiteral("구분 : ") + sideText(filterIndex() == 1 ? Side::In : Side::Out);
    if (finder) lines << kind_->subjectWord + QStringLiteral(" : ") + finder->subjectText();
    return lines;
}

}  // namespace reports

// The class names below must equal the className texts in dealLineKinds(), where dealLineKind
// looks them up.
#define DEAL_LINE_WINDOW(T, global) \
    REPORT_WINDOW(reports::DealLineReport, reports::dealLineKind, T, global)
DEAL_LINE_WINDOW(TReportProduct18_f, ReportProduct18_f)
DEAL_LINE_WINDOW(TReportProduct11_f, ReportProduct11_f)
DEAL_LINE_WINDOW(TReportEmployee5_f, ReportEmployee5_f)
DEAL_LINE_WINDOW(TReportProduct12_f, ReportProduct12_f)
DEAL_LINE_WINDOW(TReportEmployee3_f, ReportEmployee3_f)
DEAL_LINE_WINDOW(TReportProduct3_f, ReportProduct3_f)
#undef DEAL_LINE_WINDOW
