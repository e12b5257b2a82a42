#include "reports/LatestPriceReport.h"

#include <QComboBox>

#include "platform/ui/GridData.h"
#include "reports/DealReportRules.h"
#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"
#include "reports/ReportPeriod.h"

namespace reports {

namespace {

using namespace columns;

// The 최근 단가 band.
void appendLatest(ReportDesign& d, int dateWidth) {
    const int band = int(d.bands.size());
    d.bands << QStringLiteral("최근 단가");
    append(d.columns,
           {text("cxGrid1TV1date", "거래일자", band, dateWidth, "ch_date"),
            col("cxGrid1TV1gubun", "구분", band, 60, ColumnSort::Text, {}, Derive::KindWord),
            col("cxGrid1TV1su", "수량", band, 90, ColumnSort::Quantity, {"ch_salesu"}),
            col("cxGrid1TV1dan", "단가", band, 90, ColumnSort::Price, {"ch_saledan"}),
            col("cxGrid1TV1gum", "금액", band, 90, ColumnSort::Amount, {"ch_salegum"}),
            col("cxGrid1TV1vat", "세액", band, 90, ColumnSort::Amount, {"ch_salevat"}),
            col("cxGrid1TV1sum", "합계", band, 100, ColumnSort::Amount, {"ch_salesum"})});
}

ReportDesign latestPriceDesign(const char* title, const char* layout, Subject subject) {
    ReportDesign d = titledDesign(title, layout, subject);
    d.filterCaption = QStringLiteral("구분");
    // The footer and group rows count the rows and give the average, highest and lowest price.
    d.sumColumns = false;
    d.priceStatsColumn = QStringLiteral("cxGrid1TV1dan");
    return d;
}

LatestPriceKind product9() {
    ReportDesign d =
        latestPriceDesign("품목 거래처별 최근 단가", "ReportProduct9", Subject::Product);
    d.filterItems = {QStringLiteral("매출"), QStringLiteral("매입")};
    d.notSelectedInformation = QStringLiteral(
        "조회할 제품이 선택되어있지 않습니다. 먼저 제품을 찾아 선택한뒤 조회하시오.");
    d.bands = {QStringLiteral("거래처"), QStringLiteral("담당사원")};
    d.columns = customerCells(0, 50, 150);
    append(d.columns, employeeCells(1, 50, 100));
    appendLatest(d, 80);  // 70 cuts the date off in this font
    append(d.columns, {grouping("cxGrid1TV1Person", "담당사원", {"ch_dacode", "ch_daname"}),
                       key("cxGrid1TV1cuno", "ch_cu_no"), key("cxGrid1TV1dano", "ch_da_no")});
    d.countColumn = QStringLiteral("cxGrid1TV1cunick");
    d.summaryLinks = names({"date", "gubun", "cucode", "cunick", "dacode", "daname", "Person"});
    d.zeroNo = {zeroNo("cuno", {"cucode", "cunick"}), zeroNo("dano", {"dacode", "daname"})};
    d.groups = {groupAction("ac_GroupPerson", "담당사원", "cxGrid1TV1Person")};
    return {"TReportProduct9_f", d, QStringLiteral("pr_no"), QStringLiteral("품목")};
}

LatestPriceKind product10() {
    ReportDesign d =
        latestPriceDesign("거래처 품목별 최근 단가", "ReportProduct10", Subject::Customer);
    d.filterItems = {sideText(Side::Out), sideText(Side::In)};
    d.notSelectedInformation = QStringLiteral(
        "조회할 거래처가 선택되어있지 않습니다. 먼저 거래처를 찾아 선택한뒤 조회하시오.");
    d.bands = {QStringLiteral("품목분류"), QStringLiteral("품목")};
    d.columns = {text("cxGrid1TV1pb_code", "코드", 0, 50, "pb_code"),
                 text("cxGrid1TV1pb_name", "분류명", 0, 115, "pb_name")};
    append(d.columns, productCells(1, 40, ""));
    appendLatest(d, 90);
    d.columns.push_back(grouping("cxGrid1TV1productgroup", "품목분류", {"pb_code", "pb_name"}));
    d.countColumn = QStringLiteral("cxGrid1TV1pummyung");
    d.summaryLinks = names({"date", "gubun", "pb_code", "pb_name", "prcode", "pummyung", "gukuk",
                            "danwi", "productgroup"});
    d.groups = {groupAction("ac_GroupProductGroup", "품목분류", "cxGrid1TV1productgroup")};
    return {"TReportProduct10_f", d, QStringLiteral("cu_no"), QStringLiteral("거래처")};
}

const std::vector<LatestPriceKind>& latestPriceKinds() {
    static const std::vector<LatestPriceKind> all = {product9(), product10()};
    return all;
}

}  // namespace

const LatestPriceKind& latestPriceKind(const QString& className) {
    return kindOfClass(latestPriceKinds(), className);
}

// The partner's latest date is grouped by "number + 0": grouped by the bare number, Firebird
// walks the whole index of that number in its order to save a sort of a few hundred rows, and
// reads every line of every partner on the way.
// A partner is listed only when its latest line lies in the period, so its latest date is looked
// for from the period's start on: a partner whose lines all lie before the start has no latest
// date then and is left out, as it was, and every other partner's latest date is the same. The
// subject's earlier years are not read.
ReportQuery latestPriceQuery(const LatestPriceKind& kind, int side, qint64 subject,
                             const QString& start, const QString& end, const QString& orderby) {
    const QChar k = side == 1 ? u'B' : u'A';
    QStringList lines;
    if (kind.subjectParam == u"pr_no") {
        lines << QStringLiteral(
                     "select mm.ch_date, mm.ch_cu_no, mm.ch_cucode, mm.ch_cunick, mm.ch_da_no, "
                     "mm.ch_dacode, mm.ch_daname, mm.ch_gbcode_first, mm.ch_salesu, "
                     "mm.ch_saledan, mm.ch_salegum, mm.ch_salevat, mm.ch_salesum from maechul mm,")
              << QStringLiteral(
                     "(select ch_cu_no + 0 as ch_cu_no, max(ch_date) as mdate from maechul where "
                     "(ch_pr_no = :pr_no) and (ch_gbcode_first = '%1') and (ch_date >= :startdate) "
                     "group by "
                     "1)bb")
                     .arg(k)
              << QStringLiteral(
                     "where (mm.ch_pr_no = :pr_no) and (mm.ch_date between :startdate and "
                     ":enddate) and (mm.ch_cu_no = bb.ch_cu_no) and (mm.ch_date = bb.mdate)");
        if (const QString o =
                orderLine(orderby, QStringLiteral("ch_cucode"), QStringLiteral("ch_cunick"));
            !o.isEmpty())
            lines << o;
    } else {
        lines << QStringLiteral(
                     "select mm.ch_date, p.pr_code, p.pr_pummyung, p.pr_gukuk, p.pr_danwi, "
                     "pb.pb_code, pb.pb_name, mm.ch_gbcode_first, mm.ch_salesu, mm.ch_saledan, "
                     "mm.ch_salegum, mm.ch_salevat, mm.ch_salesum from maechul mm  left join "
                     "product p on (mm.ch_pr_no = p.pr_no)")
              << QStringLiteral("left join pr_bunryu pb on (p.pr_pb_no = pb.pb_no),")
              << QStringLiteral(
                     "(select ch_pr_no + 0 as ch_pr_no, max(ch_date) as mdate from maechul where "
                     "(ch_cu_no = :cu_no) and (ch_gbcode_first = '%1') and (ch_date >= :startdate) "
                     "group by "
                     "1)bb")
                     .arg(k)
              << QStringLiteral(
                     "where (mm.ch_cu_no = :cu_no) and (mm.ch_date between :startdate and "
                     ":enddate) and (mm.ch_pr_no = bb.ch_pr_no) and (mm.ch_date = bb.mdate)");
        if (const QString o = orderLine(orderby, QStringLiteral("mm.ch_pr_code"),
                                        QStringLiteral("mm.ch_pr_pummyung, mm.ch_pr_gukuk"));
            !o.isEmpty())
            lines << o;
    }
    ReportQuery rq;
    rq.sql = lines.join(u'\n');
    rq.binds.append({kind.subjectParam, subject});
    rq.binds.append(periodBinds(start, end));
    return rq;
}

LatestPriceReport::LatestPriceReport(const LatestPriceKind& kind, QWidget* parent)
    : ReportForm(kind.design, parent), kind_(&kind) {}

void LatestPriceReport::rowsRead(const db::Rows& rows, ui::GridData& d) {
    // The product report names only sales and purchases; a return on the latest date is listed
    // with an empty kind.
    if (kind_->subjectParam != u"pr_no") return;
    const int c = column(QStringLiteral("cxGrid1TV1gubun"));
    for (const db::Row& r : rows) {
        const QString& w = d.text(r.index(), c);
        if (w != u"매출" && w != u"매입") d.setText(r.index(), c, QString());
    }
}

ReportQuery LatestPriceReport::query() const {
    return latestPriceQuery(*kind_, filterIndex(), subjectKey(), startText(), endText(),
                            setting("ki_orderby"));
}

QStringList LatestPriceReport::titleLines() const {
    return {QStringLiteral("구분 : ") + cmb_gubun->currentText(),
            kind_->subjectWord + QStringLiteral(" : ") + finder->subjectText()};
}

}  // namespace reports

#define LATEST_PRICE_WINDOW(T, global) \
    REPORT_WINDOW(reports::LatestPriceReport, reports::latestPriceKind, T, global)
LATEST_PRICE_WINDOW(TReportProduct9_f, ReportProduct9_f)
LATEST_PRICE_WINDOW(TReportProduct10_f, ReportProduct10_f)
#undef LATEST_PRICE_WINDOW
