#include "reports/AmountTotalsReport.h"

#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"
#include "reports/ReportPeriod.h"

namespace reports {

namespace {

using namespace columns;

struct Measure {
    const char* column;
    const char* caption;
    char kind;
};
// The eight deal kinds in the grid's order, and the four kinds of the money rows.
const Measure kDealMeasures[] = {
    {"mi", "매입", 'B'}, {"mc", "매출", 'A'}, {"bi", "반품입고", 'D'}, {"bc", "반품출고", 'C'},
    {"sg", "수금", 'E'}, {"jb", "지불", 'F'}, {"sh", "수금할인", 'G'}, {"jh", "지불할인", 'H'}};
const Measure kMoneyMeasures[] = {
    {"sg", "수금", 'E'}, {"jb", "지불", 'F'}, {"si", "수입", 'I'}, {"jc", "지출", 'J'}};

ColumnSpec amount(const Measure& m, int band) {
    return col((std::string("cxGrid1TV1") + m.column).c_str(), m.caption, band, 90,
               ColumnSort::Amount, {QString::fromLatin1(m.column)});
}

// The date band with 요일, and the hidden 년 월 of the grouping.
Cols amountDateColumns(const char* field) {
    Cols c = dateParts(field, "cxGrid1TV1date", "날짜", 80);
    const QStringList f = {QString::fromLatin1(field)};
    append(c,
           {col("cxGrid1TV1week", "요일", 0, 70, ColumnSort::Text, f, Derive::Weekday),
            col("cxGrid1TV1yearmonth", "년 월", -1, 80, ColumnSort::Text, f, Derive::YearMonth)});
    return c;
}

// Per date: the date band, 년 월 grouping.
AmountTotalsKind byDate(const char* className, const char* title, const char* layout, bool money) {
    ReportDesign d = dayBookDesign(title, layout);
    const char* field = money ? "su_date" : "cs_date";
    d.bands = {QStringLiteral("날짜"), QStringLiteral("거래금액")};
    d.columns = amountDateColumns(field);
    if (money) {
        d.bands << QStringLiteral("금전출납금액");
        for (int i = 0; i < 4; ++i) d.columns.push_back(amount(kMoneyMeasures[i], i < 2 ? 1 : 2));
    } else {
        for (const Measure& m : kDealMeasures) d.columns.push_back(amount(m, 1));
    }
    d.countColumn = QStringLiteral("cxGrid1TV1date");
    d.summaryLinks = names({"year", "month", "day", "week", "yearmonth"});
    d.emptyGroupAction = QStringLiteral("ac_Groupempty");
    d.groups = {groupAction("ac_Groupyearmonth", "년 월", "cxGrid1TV1yearmonth")};
    return {className, d, QString::fromLatin1(field),
            money ? QStringLiteral("sugum") : QStringLiteral("maechul_sum"),
            QString::fromLatin1(field)};
}

// Per customer or employee as the headers copied them: a renamed one has a row per copy.
AmountTotalsKind byPartner(const char* className, const char* title, const char* layout,
                           bool employee) {
    ReportDesign d = dayBookDesign(title, layout);
    d.bands = {QString::fromUtf8(employee ? "담당사원" : "거래처"), QStringLiteral("거래금액")};
    d.columns = employee ? employeeCells(0, 60, 120, "cs_") : customerCells(0, 60, 120, "cs_");
    for (const Measure& m : kDealMeasures) d.columns.push_back(amount(m, 1));
    d.columns.push_back(employee ? key("cxGrid1TV1dano", "cs_da_no")
                                 : key("cxGrid1TV1cuno", "cs_cu_no"));
    d.countColumn = QString::fromLatin1(employee ? "cxGrid1TV1daname" : "cxGrid1TV1cunick");
    d.summaryLinks = employee ? names({"dacode", "daname"}) : names({"cucode", "cunick"});
    d.zeroNo = {employee ? zeroNo("dano", {"dacode", "daname"})
                         : zeroNo("cuno", {"cucode", "cunick"})};
    d.groupByBox = false;
    return {className, d,
            employee ? QStringLiteral("cs_da_no, cs_dacode, cs_daname")
                     : QStringLiteral("cs_cu_no, cs_cucode, cs_cunick"),
            QStringLiteral("maechul_sum"),
            employee ? QStringLiteral("cs_dacode") : QStringLiteral("cs_cucode")};
}

const std::vector<AmountTotalsKind>& amountTotalsKinds() {
    static const std::vector<AmountTotalsKind> all = {
        byDate("TReportCommon7_f", "일자별 거래금액 집계", "ReportCommon7", false),
        byPartner("TReportCommon8_f", "거래처별 거래금액 집계", "ReportCommon8", false),
        byPartner("TReportEmployee7_f", "사원별 거래금액 집계", "ReportEmployee7", true),
        byDate("TReportCommon9_f", "일자별 입출금 금액 집계", "ReportCommon9", true),
    };
    return all;
}

}  // namespace

const AmountTotalsKind& amountTotalsKind(const QString& className) {
    return kindOfClass(amountTotalsKinds(), className);
}

ReportQuery amountTotalsQuery(const AmountTotalsKind& kind, const QString& start,
                              const QString& end) {
    const bool money = kind.table == u"sugum";
    const QString date = money ? QStringLiteral("su_date") : QStringLiteral("cs_date");
    const QString kindField =
        money ? QStringLiteral("su_gbcode_first") : QStringLiteral("cs_gbcode_first");
    const QString won = money ? QStringLiteral("su_won") : QStringLiteral("cs_salesum");
    // Summed per key and kind first, then spread over the columns: a case per column on every
    // row of a year costs more than the few grouped rows. A key with rows of other kinds only
    // (a date of discounts or transfers alone) keeps its row of zeros.
    QStringList spread;
    if (money)
        for (const Measure& m : kMoneyMeasures)
            spread << QStringLiteral("sum(case when (k = '%1') then won else 0 end) as %2")
                          .arg(QChar::fromLatin1(m.kind))
                          .arg(QLatin1String(m.column));
    else
        for (const Measure& m : kDealMeasures)
            spread << QStringLiteral("sum(case when (k = '%1') then won else 0 end) as %2")
                          .arg(QChar::fromLatin1(m.kind))
                          .arg(QLatin1String(m.column));
    ReportQuery rq;
    rq.sql = QStringLiteral(
                 "select %1,\n%2\nfrom (select %1, %3 as k, sum(%4) as won from %5\n"
                 "where (%6 between :startdate and :enddate)\ngroup by %1, %3) x\n"
                 "group by %1\norder by %7")
                 .arg(kind.keyColumns, spread.join(QStringLiteral(",\n")), kindField, won,
                      kind.table, date, kind.order);
    rq.binds = periodBinds(start, end);
    return rq;
}

AmountTotalsReport::AmountTotalsReport(const AmountTotalsKind& kind, QWidget* parent)
    : ReportForm(kind.design, parent), kind_(&kind) {}

ReportQuery AmountTotalsReport::query() const {
    return amountTotalsQuery(*kind_, startText(), endText());
}

QStringList AmountTotalsReport::titleLines() const {
    return {};
}

}  // namespace reports

#define AMOUNT_TOTALS_WINDOW(T, global) \
    REPORT_WINDOW(reports::AmountTotalsReport, reports::amountTotalsKind, T, global)
AMOUNT_TOTALS_WINDOW(TReportCommon7_f, ReportCommon7_f)
AMOUNT_TOTALS_WINDOW(TReportCommon8_f, ReportCommon8_f)
AMOUNT_TOTALS_WINDOW(TReportEmployee7_f, ReportEmployee7_f)
AMOUNT_TOTALS_WINDOW(TReportCommon9_f, ReportCommon9_f)
#undef AMOUNT_TOTALS_WINDOW
