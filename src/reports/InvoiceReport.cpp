#include "reports/InvoiceReport.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <algorithm>
#include <functional>

#include "common/code/BusinessNumber.h"
#include "common/data/dbmdl.h"
#include "common/window/ListRead.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "reports/DealReportRules.h"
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

// A summary's summed fields: per invoice, per partner, and the grid column of each.
struct InvoiceTotals {
    QStringList fields, totals, columns;
};

InvoiceTotals invoiceTotals(const InvoiceKind& kind) {
    if (kind.exempt)
        return {{QStringLiteral("salesum")},
                {QStringLiteral("totalsum")},
                {QStringLiteral("cxGrid1TV1sum")}};
    return {{QStringLiteral("salegum"), QStringLiteral("salevat"), QStringLiteral("salesum")},
            {QStringLiteral("totalgum"), QStringLiteral("totalvat"), QStringLiteral("totalsum")},
            {QStringLiteral("cxGrid1TV1gum"), QStringLiteral("cxGrid1TV1vat"),
             QStringLiteral("cxGrid1TV1sum")}};
}

// One partner of a summary: the group of its latest invoice, whose number, name and 대표 the
// row shows, and the sums of all its groups (매수 first).
struct Partner {
    QString number;  // its number's characters without dashes and blanks; empty without one
    int shown;
    QString date;           // its last day
    std::vector<int> last;  // its groups with an invoice of that day, when more than one
    std::vector<double> sums;
};

// One row per partner, by the number alone: a partner renamed within the period, or whose 대표
// changed, is one partner of the tax office's table, shown under the number, name and 대표 of
// its latest invoice (by date, then the later of two on one day). A partner is its number's
// characters without the dashes and blanks between them, so "1228145738" and "122-81-45738"
// are one; a buyer without a number (empty or never stored) is known by its name and 대표 alone,
// a row of each. 매수 counts every invoice, with or without the partner's 업태.
// The statement's groups (one per stored number, name and 대표, with their last day) come in
// the order of name and 대표; the partners are put in the order of their numbers, the buyers
// without one first, in that order. Where two groups of a partner end on one day, that day's
// invoices, the latest first, tell which group wrote the later one.
std::vector<Partner> summaryPartners(const db::Rows& groups, const QString& prefix,
                                     const QStringList& summed,
                                     const std::function<db::Rows(const QString& day)>& dayOf) {
    const auto field = [&](const QString& name) { return groups.columnIndex(prefix + name); };
    const int number = field(QStringLiteral("saup")), name = field(QStringLiteral("name")),
              ceo = field(QStringLiteral("captain"));
    const int day = groups.columnIndex("lastdate");
    std::vector<int> sums;
    for (const QString& f : summed) sums.push_back(groups.columnIndex(f));
    std::vector<Partner> partners;
    QHash<QString, int> partnerOf;
    for (const db::Row& r : groups) {
        QString digits = r.field(number).asString();
        digits.remove(u'-');
        digits.remove(u' ');
        const QString key = digits.isEmpty() ? QStringLiteral("\n%1\n%2")
                                                   .arg(rightTrimmed(r.field(name).asString()),
                                                        rightTrimmed(r.field(ceo).asString()))
                                             : digits;
        const QString last = r.field(day).asString();
        auto it = partnerOf.find(key);
        if (it == partnerOf.end()) {
            it = partnerOf.insert(key, int(partners.size()));
            partners.push_back(
                {digits, r.index(), last, {}, std::vector<double>(sums.size(), 0.0)});
        } else {
            Partner& p = partners[size_t(*it)];
            if (last > p.date) {
                p.date = last;
                p.shown = r.index();
                p.last.clear();
            } else if (last == p.date) {
                if (p.last.empty()) p.last.push_back(p.shown);
                p.last.push_back(r.index());
            }
        }
        Partner& p = partners[size_t(*it)];
        for (size_t i = 0; i < sums.size(); ++i) p.sums[i] += r.field(sums[i]).asFloat();
    }
    // Who wrote a day's latest invoice: its number, name and 대표 as its group holds them.
    const auto writer = [&](const db::Row& r) {
        return QStringList{rightTrimmed(r.text(prefix + QStringLiteral("saup"))),
                           rightTrimmed(r.text(prefix + QStringLiteral("name"))),
                           rightTrimmed(r.text(prefix + QStringLiteral("captain")))};
    };
    QHash<QString, std::vector<Partner*>> tiedOn;
    for (Partner& p : partners)
        if (!p.last.empty()) tiedOn[p.date].push_back(&p);
    for (auto it = tiedOn.cbegin(); it != tiedOn.cend(); ++it) {
        const db::Rows invoices = dayOf(it.key());
        for (Partner* p : it.value()) {
            bool found = false;
            for (const db::Row& r : invoices) {
                const QStringList w = writer(r);
                for (const int g : p->last)
                    if (writer(groups[g]) == w) {
                        p->shown = g;
                        found = true;
                        break;
                    }
                if (found) break;
            }
        }
    }
    std::stable_sort(partners.begin(), partners.end(),
                     [](const Partner& a, const Partner& b) { return a.number < b.number; });
    return partners;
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
        // The invoices summed per stored number, name and 대표, with the group's last day;
        // summaryPartners merges those few rows per partner. The order by name and 대표 leads
        // the grouping, so the engine sorts the invoices once for both. Cleaning the numbers,
        // merging the groups and reading each partner's latest invoice in the statement cost the
        // engine more than the grouping itself, and so does a text of each invoice's date and
        // number: the last day alone serves, as a partner's groups seldom end on one day.
        const InvoiceTotals t = invoiceTotals(kind);
        QStringList sums;
        for (int i = 0; i < t.fields.size(); ++i)
            sums << QStringLiteral("sum(%1%2) as %3").arg(p, t.fields[i], t.totals[i]);
        lines << QStringLiteral(
                     "select %1saup, %1name, %1captain, count(*) as counta, %2, max(%1date) as "
                     "lastdate from %3")
                     .arg(p, sums.join(QStringLiteral(", ")),
                          kind.exempt ? QStringLiteral("bil") : QStringLiteral("tex"))
              << where << QStringLiteral("group by %1name, %1captain, %1saup").arg(p)
              << QStringLiteral("order by %1name, %1captain").arg(p);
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

void InvoiceReport::view() {
    if (!kind_->summary) {
        ReportForm::view();
        return;
    }
    const ReportQuery rq = query();
    const QString prefix = kind_->exempt ? QStringLiteral("bi_") : QStringLiteral("te_");
    const InvoiceTotals t = invoiceTotals(*kind_);
    db::Transaction& tr = *dbmdl_f->List_Transaction1;
    std::vector<db::Rows> parts;
    std::vector<Partner> partners;
    try {
        parts.push_back(db::rows(tr, rq.sql, rq.binds));
        // A day's invoices of the side, the latest first.
        const auto dayOf = [&](const QString& day) {
            db::Params binds = {{QStringLiteral("day"), day}};
            for (const db::Param& b : rq.binds)
                if (b.name == u"gubun") binds.append(b);
            return db::rows(
                tr,
                QStringLiteral("select %1saup, %1name, %1captain from %2 where %1date "
                               "= :day and %1gubun = :gubun order by %1no desc")
                    .arg(prefix, kind_->exempt ? QStringLiteral("bil") : QStringLiteral("tex")),
                binds);
        };
        partners = summaryPartners(parts.front(), prefix,
                                   QStringList{QStringLiteral("counta")} + t.totals, dayOf);
    } catch (const db::DbError& e) {
        listread::tell(kSearchedList, e);  // the rows on screen stay as they were
        return;
    }
    std::vector<int> cells = {column(QStringLiteral("cxGrid1TV1count"))};
    for (const QString& c : t.columns) cells.push_back(column(c));
    std::vector<PartRow> shown;
    for (const Partner& p : partners) shown.push_back({0, p.shown});
    showParts(parts, shown, [&](int row, ui::GridData& d) {
        const Partner& p = partners[size_t(row)];
        for (size_t i = 0; i < cells.size(); ++i) d.setNumber(row, cells[i], p.sums[i]);
    });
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
