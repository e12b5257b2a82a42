#include "reports/InvoiceReport.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "common/code/BusinessNumber.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"
#include "reports/ReportPeriod.h"

namespace reports {

namespace {

using namespace columns;

InvoiceKind make(const char* className, const char* title, const char* layout, bool exempt,
                 bool summary) {
    ReportDesign d = dayBookDesign(title, layout);
    d.filterCaption = QStringLiteral("구분");
    d.filterItems = invoiceSides();
    const char* p = exempt ? "bi_" : "te_";
    const auto f = [p](const char* field) { return (std::string(p) + field); };
    const std::string date = f("date"), saup = f("saup"), name = f("name"), ceo = f("captain");
    int amounts;
    if (summary) {
        d.bands = {QStringLiteral("사업자정보"), QStringLiteral("발행상세")};
        amounts = 1;
    } else {
        d.bands = {QString(), QStringLiteral("사업자정보"), QStringLiteral("발행내역")};
        d.columns = dateParts(date.c_str(), "cxGrid1TV1date", "발행일자", 80);
        amounts = 2;
    }
    const int info = amounts - 1;
    // One partner's number in one spelling, however each invoice stored it: invoices stored
    // before the one format hold "1228145738", later ones "122-81-45738", and the list's group
    // by 사업자번호 would split the partner in two.
    ColumnSpec number = text("cxGrid1TV1conumber", "사업자번호", info, 100, saup.c_str());
    number.derive = Derive::Word;
    number.word = code::businessNumberText;
    append(d.columns, {number, text("cxGrid1TV1coname", "상호", info, 150, name.c_str()),
                       text("cxGrid1TV1ceo", "대표", info, 70, ceo.c_str())});
    if (summary)
        d.columns.push_back(
            col("cxGrid1TV1count", "매수", amounts, 70, ColumnSort::Amount, {"counta"}));
    if (exempt) {
        d.columns.push_back(col("cxGrid1TV1sum", "공급가액", amounts, 100, ColumnSort::Amount,
                                {summary ? "totalsum" : "bi_salesum"}));
    } else {
        append(d.columns, {col("cxGrid1TV1gum", "공급가액", amounts, 80, ColumnSort::Amount,
                               {summary ? "totalgum" : "te_salegum"}),
                           col("cxGrid1TV1vat", "세액", amounts, 80, ColumnSort::Amount,
                               {summary ? "totalvat" : "te_salevat"}),
                           col("cxGrid1TV1sum", "합계", amounts, 100, ColumnSort::Amount,
                               {summary ? "totalsum" : "te_salesum"})});
    }
    d.countColumn = QStringLiteral("cxGrid1TV1conumber");
    d.summaryLinks = summary ? names({"conumber", "coname", "ceo"})
                             : names({"year", "month", "day", "date", "conumber", "coname", "ceo"});
    d.emptyGroupInMenu = false;
    if (summary) {
        d.groupByBox = false;
        d.filterRow = false;
    } else {
        d.defaultGroup = QStringLiteral("cxGrid1TV1year");
        d.defaultSubGroup = QStringLiteral("cxGrid1TV1month");
    }
    return {className, d, exempt, summary};
}

const std::vector<InvoiceKind>& invoiceKinds() {
    static const std::vector<InvoiceKind> all = {
        make("TReportTax1_f", "세금계산서 발행 현황", "ReportTax1", false, false),
        make("TReportTax2_f", "세금계산서 합계표", "ReportTax2", false, true),
        make("TReportTaxE1_f", "계산서 발행 현황", "ReportTaxE1", true, false),
        make("TReportTaxE2_f", "계산서 합계표", "ReportTaxE2", true, true),
    };
    return all;
}

}  // namespace

QStringList invoiceSides() {
    return {QStringLiteral("매출"), QStringLiteral("매입")};
}

const InvoiceKind& invoiceKind(const QString& className) {
    return kindOfClass(invoiceKinds(), className);
}

ReportQuery invoiceQuery(const InvoiceKind& kind, int side, const QString& start,
                         const QString& end) {
    const QString p = kind.exempt ? QStringLiteral("bi_") : QStringLiteral("te_");
    const QStringList where = {
        QStringLiteral("where (%1date between :startdate and :enddate)").arg(p),
        QStringLiteral("and (%1gubun = :gubun)").arg(p)};
    QStringList lines;
    if (kind.summary) {
        // One row per partner, by the number alone: a partner renamed within the period, or
        // whose 대표 changed, is one partner of the tax office's table, shown under the number,
        // name and 대표 of its latest invoice (by date, then the later of two on one day). A
        // partner is its number's characters without the dashes and blanks between them, so
        // "1228145738" and "122-81-45738" are one; a buyer without a number (empty or never
        // stored) is known by its name and 대표 alone, a row of each. 매수 counts every invoice,
        // with or without the partner's 업태.
        // The invoices are summed per stored number, name and 대표 first, each such group
        // keeping its latest invoice as date and number in one sortable text; only those few
        // rows are merged per partner, and the partner's latest invoice is read back by its
        // number for the name shown. A window over the groups costs more than the whole
        // grouping on this engine. The number is cleaned byte by byte (as octets): the data
        // file's multibyte character set makes replace many times dearer, and a number's
        // dashes and blanks are plain ASCII bytes that no Korean character contains.
        const QString table = kind.exempt ? QStringLiteral("bil") : QStringLiteral("tex");
        const QString partner =
            QStringLiteral("replace(replace(coalesce(cast(%1saup as varchar(32) character set "
                           "octets), _octets ''), _octets '-', _octets ''), _octets ' ', "
                           "_octets '')")
                .arg(p);
        const QStringList totals = kind.exempt ? QStringList{QStringLiteral("totalsum")}
                                               : QStringList{QStringLiteral("totalgum"),
                                                             QStringLiteral("totalvat"),
                                                             QStringLiteral("totalsum")};
        const QStringList fields = kind.exempt ? QStringList{QStringLiteral("salesum")}
                                               : QStringList{QStringLiteral("salegum"),
                                                             QStringLiteral("salevat"),
                                                             QStringLiteral("salesum")};
        QStringList groupSums, partnerSums, shown;
        for (int i = 0; i < totals.size(); ++i) {
            groupSums << QStringLiteral("sum(%1%2) as %3").arg(p, fields[i], totals[i]);
            partnerSums << QStringLiteral("sum(%1) as %1").arg(totals[i]);
            shown << QStringLiteral("m.") + totals[i];
        }
        // The latest invoice: its date, then its number as eleven digits (10^10 + no), so
        // that the text's order is the date's and then the number's. It is read back by a left
        // join, which keeps the partners outermost: with the period bound as parameters the
        // engine may otherwise read every invoice of the file and merge the groups once each.
        lines << QStringLiteral("select i.%1saup, i.%1name, i.%1captain, m.counta, %2 from (")
                     .arg(p, shown.join(QStringLiteral(", ")))
              << QStringLiteral(
                     "select partner, case when partner = _octets '' then %1name end as noname, "
                     "case when partner = _octets '' then %1captain end as noceo, sum(invoices) "
                     "as counta, %2, max(latest) as latest from (")
                     .arg(p, partnerSums.join(QStringLiteral(", ")))
              << QStringLiteral(
                     "select %1saup, %1name, %1captain, %2 as partner, count(*) as invoices, %3, "
                     "max(%1date || (10000000000 + %1no)) as latest from %4")
                     .arg(p, partner, groupSums.join(QStringLiteral(", ")), table)
              << where << QStringLiteral("group by %1saup, %1name, %1captain) g").arg(p)
              << QStringLiteral("group by 1, 2, 3) m")
              << QStringLiteral(
                     "left join %1 i on i.%2no = cast(substring(m.latest from 11) as bigint) - "
                     "10000000000")
                     .arg(table, p)
              << QStringLiteral("order by m.partner, i.%1name, i.%1captain").arg(p);
    } else {
        lines << (kind.exempt
                      ? QStringLiteral("select bi_date, bi_saup, bi_name, bi_captain, bi_salesum "
                                       "from bil")
                      : QStringLiteral("select te_date, te_saup, te_name, te_captain, te_salegum, "
                                       "te_salevat, te_salesum from tex"))
              << where << QStringLiteral("order by %1date, %1no").arg(p);
    }
    ReportQuery rq;
    rq.sql = lines.join(u'\n');
    rq.binds = periodBinds(start, end);
    rq.binds.append({QStringLiteral("gubun"), invoiceSides().value(side == 1 ? 1 : 0)});
    return rq;
}

InvoiceReport::InvoiceReport(const InvoiceKind& kind, QWidget* parent)
    : ReportForm(kind.design, parent), kind_(&kind) {
    if (kind.summary) return;
    auto* byDate = new QAction(QStringLiteral("그룹 : 년 월"), this);
    byDate->setObjectName(QStringLiteral("ac_Groupdate"));
    connect(byDate, &QAction::triggered, this, &InvoiceReport::ac_GroupdateExecute);
    auto* byNumber = new QAction(QStringLiteral("그룹 : 사업자번호"), this);
    byNumber->setObjectName(QStringLiteral("ac_groupconumber"));
    connect(byNumber, &QAction::triggered, this, &InvoiceReport::ac_groupconumberExecute);
    // After the first separator: 셋팅저장, 원래대로, -, the two, -, 펼치기, 접기.
    const QList<QAction*> items = Popup_grid1->actions();
    Popup_grid1->insertActions(items.value(3), {byDate, byNumber});
}

void InvoiceReport::regroup(const QStringList& drop, const QStringList& add) {
    ui::GridData& d = grid();
    d.beginUpdate();
    for (const QString& name : drop)
        if (const int c = column(name); c >= 0) d.ungroup(c);
    for (const QString& name : add)
        if (const int c = column(name); c >= 0) d.groupBy(c);
    d.endUpdate();
    cxGrid1->applyArrangement();
}

void InvoiceReport::ac_GroupdateExecute() {
    regroup({QStringLiteral("cxGrid1TV1conumber"), QStringLiteral("cxGrid1TV1year"),
             QStringLiteral("cxGrid1TV1month")},
            {QStringLiteral("cxGrid1TV1year"), QStringLiteral("cxGrid1TV1month")});
}

void InvoiceReport::ac_groupconumberExecute() {
    regroup({QStringLiteral("cxGrid1TV1year"), QStringLiteral("cxGrid1TV1month"),
             QStringLiteral("cxGrid1TV1conumber")},
            {QStringLiteral("cxGrid1TV1conumber")});
}

ReportQuery InvoiceReport::query() const {
    return invoiceQuery(*kind_, filterIndex(), startText(), endText());
}

QStringList InvoiceReport::titleLines() const {
    return {QStringLiteral("구분 : ") + cmb_gubun->currentText()};
}

}  // namespace reports

#define INVOICE_WINDOW(T, global) \
    REPORT_WINDOW(reports::InvoiceReport, reports::invoiceKind, T, global)
INVOICE_WINDOW(TReportTax1_f, ReportTax1_f)
INVOICE_WINDOW(TReportTax2_f, ReportTax2_f)
INVOICE_WINDOW(TReportTaxE1_f, ReportTaxE1_f)
INVOICE_WINDOW(TReportTaxE2_f, ReportTaxE2_f)
#undef INVOICE_WINDOW
