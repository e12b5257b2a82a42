/*
 * Builds and fills a one-date report window whose rows come from daily::readInSnapshot instead of
 * from a statement of its own. dailySummaryDesign names the grid columns, the constructor adds a
 * date box in place of the hidden period box, and view() copies each daily::Row into the grid cell
 * by cell. The hidden number columns that view() fills feed the grey-out rules set in the design,
 * so the column names in the two places have to agree. A change of date calls clearRows, and the
 * grid is filled again by the next view().
 */
#include "reports/DailySummaryReport.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/ListRead.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "reports/DailySummary.h"
#include "reports/ReportColumns.h"

namespace reports {

namespace {

using namespace columns;

// Indexed by daily::Amount, so the order has to follow that enum: entry 0 is Mi, entry 2 is Ig.
// view() uses one index for this table and for Row::amounts, and a swapped pair would show amounts
// under the wrong caption.
const char* const kAmountColumns[daily::AmountCount] = {
    "cxGrid1TV1mi", "cxGrid1TV1mc", "cxGrid1TV1ig", "cxGrid1TV1cg", "cxGrid1TV1sh", "cxGrid1TV1jh"};

}  // namespace

// The number after a column's caption is an index into d.bands, 0 to 5, so a band cannot be moved
// without its cells. The amount columns list no source field because view() writes them by column
// name.
ReportDesign dailySummaryDesign(const QString&) {
    ReportDesign d = titledDesign("일별 업무 집계", "ReportCommon14");
    d.rowIndicator = false;
    d.groupByBox = false;
    d.periodInTitle = false;
    d.bands = {QStringLiteral("거래처"), QStringLiteral("담당사원"), QStringLiteral("장부"),
               QStringLiteral("거래액"), QStringLiteral("결제액"),   QStringLiteral("할인액")};
    d.columns = customerCells(0, 50, 120, "");
    append(d.columns, employeeCells(1, 50, 80, ""));
    append(d.columns, {text("cxGrid1TV1bocode", "코드", 2, 50, "bocode"),
                       text("cxGrid1TV1boname", "장부명", 2, 120, "boname"),
                       col("cxGrid1TV1mi", "매입", 3, 85, ColumnSort::Amount, {}),
                       col("cxGrid1TV1mc", "매출", 3, 85, ColumnSort::Amount, {}),
                       col("cxGrid1TV1ig", "수금", 4, 85, ColumnSort::Amount, {}),
                       col("cxGrid1TV1cg", "지불", 4, 85, ColumnSort::Amount, {}),
                       col("cxGrid1TV1sh", "수금할인", 5, 85, ColumnSort::Amount, {}),
                       col("cxGrid1TV1jh", "지불할인", 5, 85, ColumnSort::Amount, {}),
                       grouping("cxGrid1TV1kind", "업무", {}), key("cxGrid1TV1cuno", "cuno"),
                       key("cxGrid1TV1dano", "dano"), key("cxGrid1TV1bono", "bono")});
    d.summaryLinks = names({"kind"});
    d.defaultGroup = QStringLiteral("cxGrid1TV1kind");
    // Group rows only: no total across kinds.
    d.footerRow = false;
    // A number the source does not have is not set, and draws normally; only a 0 greys.
    d.zeroNo = {zeroNo("cuno", {"cucode", "cunick"}), zeroNo("dano", {"dacode", "daname"}),
                zeroNo("bono", {"bocode", "boname"})};
    // Sets the flag on the three rules already in the list; a rule added after this loop would not
    // get it.
    for (ZeroNoRule& r : d.zeroNo) r.unsetDrawsNormally = true;
    return d;
}

DailySummaryReport::DailySummaryReport(const ReportDesign& design, QWidget* parent)
    : ReportForm(design, parent) {
    // One date in place of the period.
    cxGroupBox1->hide();
    group_date = new QGroupBox(QStringLiteral("날짜"), Panel2);
    group_date->setObjectName(QStringLiteral("group_date"));
    auto* g = new QHBoxLayout(group_date);
    g->setContentsMargins(6, 4, 6, 4);
    dte_date = new ui::DateEdit(group_date);
    dte_date->setObjectName(QStringLiteral("dte_date"));
    dte_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dte_date->setCalendarPopup(true);
    dte_date->setDate(programState().nowdate.date());
    g->addWidget(dte_date);
    // The cast is unchecked: Panel2 must have a horizontal box layout. Inserting at the index of
    // btn_view puts the date box just before that button.
    auto* strip = static_cast<QHBoxLayout*>(Panel2->layout());
    strip->insertWidget(strip->indexOf(btn_view), group_date);
    // Connected after the setDate above, so setting the first date does not call clearRows. Later
    // changes do, which keeps the rows of one date from standing under another.
    connect(dte_date, &QDateEdit::dateChanged, this, &ReportForm::clearRows);
    dte_date->installEventFilter(this);
    dte_date->setFocus();
}

QString DailySummaryReport::dateText() const {
    return dte_date->date().toString(QStringLiteral("yyyy-MM-dd"));
}

ReportQuery DailySummaryReport::query() const {
    return {};  // read by daily::read in view()
}

// Reads everything before touching the grid, so a DbError leaves the old rows whole. Only DbError
// is caught here; any other exception passes to the caller.
void DailySummaryReport::view() {
    std::vector<daily::Row> rows;
    try {
        rows = daily::readInSnapshot(*dbmdl_f->List_Transaction1, dateText());
    } catch (const db::DbError& e) {
        listread::tell(kSearchedList, e);  // the rows on screen stay as they were
        return;
    }
    ui::GridData& d = grid();
    // Column positions are looked up by name once, ahead of the row loop, instead of for each
    // cell.
    const int cucode = column(QStringLiteral("cxGrid1TV1cucode")),
              cunick = column(QStringLiteral("cxGrid1TV1cunick")),
              dacode = column(QStringLiteral("cxGrid1TV1dacode")),
              daname = column(QStringLiteral("cxGrid1TV1daname")),
              bocode = column(QStringLiteral("cxGrid1TV1bocode")),
              boname = column(QStringLiteral("cxGrid1TV1boname")),
              kind = column(QStringLiteral("cxGrid1TV1kind")),
              cuno = column(QStringLiteral("cxGrid1TV1cuno")),
              dano = column(QStringLiteral("cxGrid1TV1dano")),
              bono = column(QStringLiteral("cxGrid1TV1bono"));
    int amount[daily::AmountCount];
    for (int i = 0; i < daily::AmountCount; ++i)
        amount[i] = column(QString::fromLatin1(kAmountColumns[i]));
    d.beginUpdate();
    d.setRecordCount(0);
    d.setRecordCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const daily::Row& r = rows[row];
        d.setText(row, kind, r.kind);
        d.setText(row, cucode, r.cucode);
        d.setText(row, cunick, r.cunick);
        d.setText(row, dacode, r.dacode);
        d.setText(row, daname, r.daname);
        d.setText(row, bocode, r.bocode);
        d.setText(row, boname, r.boname);
        // An unset number becomes an empty QVariant and not 0, because 0 is the value that greys
        // the code and name cells. Set numbers pass through double, which holds whole numbers
        // exactly up to 2^53.
        const auto key = [&](int c, const std::optional<qint64>& v) {
            if (v)
                d.setNumber(row, c, double(*v));
            else
                d.setValue(row, c, QVariant());
        };
        key(cuno, r.cu_no);
        key(dano, r.da_no);
        key(bono, r.bo_no);
        for (int i = 0; i < daily::AmountCount; ++i) d.setNumber(row, amount[i], r.amounts[i]);
    }
    d.endUpdate();
}

QStringList DailySummaryReport::titleLines() const {
    return {QStringLiteral("날짜 : ") + dte_date->text()};
}

// Enter in the date box moves the focus to the next field. Returning true ends the key press
// there, so the date box does not handle it as well; other events go to the base class.
bool DailySummaryReport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dte_date && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return ReportForm::eventFilter(watched, event);
}

}  // namespace reports

REPORT_WINDOW(reports::DailySummaryReport, reports::dailySummaryDesign, TReportCommon14_f,
              ReportCommon14_f)
