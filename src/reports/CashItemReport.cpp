/*
 * Builds four cash windows from one class: three list cash lines, for a period, one item or one
 * employee, and the fourth lists totals per item. A function per window describes its columns,
 * bands and groups and names its CashSource, and a static table keeps the four results. A window
 * finds its entry by class name; view() then runs the read which that source selects and copies
 * the rows into the grid by column name. The column names in the builders and in view() therefore
 * have to agree, because a name the window lacks is skipped silently.
 */
#include "reports/CashItemReport.h"

#include <QComboBox>
#include <algorithm>
#include <thread>

#include "common/data/dbmdl.h"
#include "common/window/ListRead.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "reports/CashItemRules.h"
#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"

namespace reports {

namespace {

using namespace columns;

// Every cell is written by the window from the rules' lines: the fields name nothing.
ColumnSpec cell(const char* name, const char* caption, int band, int width,
                ColumnSort sort = ColumnSort::Text) {
    return col(name, caption, band, width, sort, {});
}

Cols dateCells(int dateWidth) {
    return {cell("cxGrid1TV1year", "년", 0, 40), cell("cxGrid1TV1month", "월", 0, 22),
            cell("cxGrid1TV1day", "일", 0, 22), cell("cxGrid1TV1date", "날짜", 0, dateWidth)};
}

// Fills two neighbouring bands: deposit and withdrawal go in `band`, the two discounts in `band +
// 1`. The caller's band list must have both, so moneyCells(4, 100) needs at least six bands.
Cols moneyCells(int band, int width) {
    return {cell("cxGrid1TV1deposit", "입금", band, width, ColumnSort::Amount),
            cell("cxGrid1TV1withdraw", "출금", band, width, ColumnSort::Amount),
            cell("cxGrid1TV1sh", "수금할인", band + 1, width, ColumnSort::Amount),
            cell("cxGrid1TV1jh", "지불할인", band + 1, width, ColumnSort::Amount)};
}

ReportDesign base(const char* title, const char* layout) {
    ReportDesign d = titledDesign(title, layout);
    d.rowIndicator = false;
    return d;
}

// Used by the two windows that read every item instead of one chosen subject; view() hands the
// index picked in this box to their reads.
void viewBox(ReportDesign& d) {
    d.filterCaption = QStringLiteral("보기");
    d.filterItems = cashViewItems();
    d.filterName = QStringLiteral("cmb_condition1");
    d.endAtWorkingDate = true;
}

// Takes the columns present at the time of the call, so it has to run after the last append; a
// text column added later would be left out.
void linkTexts(ReportDesign& d) {
    for (const ColumnSpec& c : d.columns)
        if (c.sort == ColumnSort::Text) d.summaryLinks << c.name;
}

CashItemKind lines() {
    ReportDesign d = base("항목별 입출금 내역", "ReportCommon5");
    viewBox(d);
    // Columns refer to these bands by position, counted from 0: the book cells use 2, the memo 3,
    // the money cells 4 and 5. Inserting a band means renumbering the cells after it.
    d.bands = {QString(), QStringLiteral("금전출납 항목"), QStringLiteral("장부"),
               QString(), QStringLiteral("입출금 금액"),   QStringLiteral("할인 금액")};
    d.columns = dateCells(80);
    append(d.columns,
           {cell("cxGrid1TV1accode", "코드", 1, 55), cell("cxGrid1TV1acgwamok", "항목", 1, 120),
            cell("cxGrid1TV1botype", "장부구분", 2, 60), cell("cxGrid1TV1bocode", "코드", 2, 55),
            cell("cxGrid1TV1boname", "장부명", 2, 140), cell("cxGrid1TV1jukyo", "적요", 3, 250)});
    append(d.columns, moneyCells(4, 100));
    // The grouping columns hold texts that view() joins from other fields, such as code and name,
    // so that a group heading shows both. The groups below refer to them by the same names.
    append(d.columns, {grouping("cxGrid1TV1yearmonth", "년 월", {}),
                       grouping("cxGrid1TV1account", "금전출납 항목", {}),
                       grouping("cxGrid1TV1books", "장부", {}), key("cxGrid1TV1bono", "")});
    d.countColumn = QStringLiteral("cxGrid1TV1acgwamok");
    linkTexts(d);
    d.zeroNo = {zeroNo("bono", {"bocode", "boname"})};
    d.groups = {groupAction("ac_Groupyearmonth", "년 월", "cxGrid1TV1yearmonth"),
                groupAction("ac_Groupaccount", "계정과목", "cxGrid1TV1account"),
                groupAction("ac_Groupbooks", "장부", "cxGrid1TV1books")};
    d.defaultGroup = QStringLiteral("cxGrid1TV1account");
    // The class name is the key by which cashItemKind() finds this entry, so it must match the
    // window class declared at the end. The source decides which read view() runs.
    return {{"TReportCommon5_f", d, QChar(), importlayout::Layout::Settlement, QString()},
            CashSource::Lines};
}

CashItemKind itemLines() {
    ReportDesign d = base("항목 장부별 입출금 내역", "ReportCommon15");
    // With a subject the window reads for one chosen item: view() stops until one is chosen and
    // then passes its key to the read. The item is therefore named in the title line and has no
    // column of its own.
    d.subject = Subject::CashItem;
    d.bands = {QString(), QStringLiteral("장부"), QString(), QStringLiteral("입출금 금액"),
               QStringLiteral("할인 금액")};
    d.columns = dateCells(80);
    append(d.columns,
           {cell("cxGrid1TV1gubun", "구분", 0, 55), cell("cxGrid1TV1botype", "장부구분", 1, 60),
            cell("cxGrid1TV1bocode", "코드", 1, 55), cell("cxGrid1TV1boname", "장부명", 1, 140),
            cell("cxGrid1TV1jukyo", "적요", 2, 250)});
    append(d.columns, moneyCells(3, 100));
    append(d.columns, {grouping("cxGrid1TV1yearmonth", "년 월", {}),
                       grouping("cxGrid1TV1books", "장부", {}), key("cxGrid1TV1bono", "")});
    d.countColumn = QStringLiteral("cxGrid1TV1boname");
    linkTexts(d);
    d.zeroNo = {zeroNo("bono", {"bocode", "boname"})};
    d.groups = {groupAction("ac_Groupyearmonth", "년 월", "cxGrid1TV1yearmonth"),
                groupAction("ac_Groupbooks", "장부", "cxGrid1TV1books")};
    d.defaultGroup = QStringLiteral("cxGrid1TV1books");
    return {{"TReportCommon15_f", d, QChar(), importlayout::Layout::Settlement, QString()},
            CashSource::ItemLines};
}

CashItemKind employeeLines() {
    ReportDesign d = base("사원 장부별 입출금 내역", "ReportEmployee6");
    d.subject = Subject::Employee;
    // Turns back on what base() switched off; of the four windows, this one alone keeps the row
    // indicator.
    d.rowIndicator = true;
    d.bands = {QString(), QStringLiteral("장부"), QStringLiteral("거래처"), QString()};
    d.columns = {cell("cxGrid1TV1date", "날짜", 0, 80),
                 cell("cxGrid1TV1gubun", "구분", 0, 55),
                 cell("cxGrid1TV1botype", "장부구분", 1, 80),
                 cell("cxGrid1TV1bocode", "코드", 1, 50),
                 cell("cxGrid1TV1boname", "장부명", 1, 140),
                 cell("cxGrid1TV1cucode", "코드", 2, 50),
                 cell("cxGrid1TV1cunick", "거래처명", 2, 120),
                 cell("cxGrid1TV1deposit", "입금액", 3, 100, ColumnSort::Amount),
                 cell("cxGrid1TV1withdraw", "출금액", 3, 100, ColumnSort::Amount),
                 grouping("cxGrid1TV1books", "장부", {}),
                 grouping("cxGrid1TV1customer", "거래처", {}),
                 key("cxGrid1TV1bono", ""),
                 key("cxGrid1TV1cuno", "")};
    d.countColumn = QStringLiteral("cxGrid1TV1boname");
    linkTexts(d);
    d.zeroNo = {zeroNo("bono", {"bocode", "boname"}), zeroNo("cuno", {"cucode", "cunick"})};
    d.groups = {groupAction("ac_Groupbooks", "장부", "cxGrid1TV1books"),
                groupAction("ac_Groupcustomer", "거래처", "cxGrid1TV1customer")};
    d.defaultGroup = QStringLiteral("cxGrid1TV1books");
    return {{"TReportEmployee6_f", d, QChar(), importlayout::Layout::Settlement, QString()},
            CashSource::EmployeeLines};
}

// One row per item, with no date, book or grouping columns. Its money columns have names of their
// own (ig, cg, hi, hc), which is why view() fills this window in a separate branch.
CashItemKind itemTotals() {
    ReportDesign d = base("항목별 입출금 집계", "ReportCommon16");
    viewBox(d);
    d.bands = {QStringLiteral("금전출납 항목"), QStringLiteral("입출금 금액"),
               QStringLiteral("할인 금액")};
    d.columns = {cell("cxGrid1TV1accode", "코드", 0, 60),
                 cell("cxGrid1TV1acgwamok", "항목", 0, 120),
                 cell("cxGrid1TV1ig", "입금", 1, 90, ColumnSort::Amount),
                 cell("cxGrid1TV1cg", "출금", 1, 90, ColumnSort::Amount),
                 cell("cxGrid1TV1hi", "수금할인", 2, 90, ColumnSort::Amount),
                 cell("cxGrid1TV1hc", "지불할인", 2, 90, ColumnSort::Amount)};
    d.countColumn = QStringLiteral("cxGrid1TV1acgwamok");
    // The two text columns, listed here by their short names instead of being collected by
    // linkTexts().
    d.summaryLinks = names({"accode", "acgwamok"});
    d.groupByBox = false;
    return {{"TReportCommon16_f", d, QChar(), importlayout::Layout::Settlement, QString()},
            CashSource::ItemTotals};
}

// Built once, on the first call, and never changed afterwards, so references and pointers to its
// entries stay valid until the program ends. The windows rely on this when they keep a pointer to
// their entry.
const std::vector<CashItemKind>& cashItemKinds() {
    static const std::vector<CashItemKind> all = {lines(), itemLines(), employeeLines(),
                                                  itemTotals()};
    return all;
}

}  // namespace

const CashItemKind& cashItemKind(const QString& className) {
    return kindOfClass(cashItemKinds(), className,
                       [](const CashItemKind& k) { return k.journal.className; });
}

const JournalKind& cashItemJournal(const QString& className) {
    return cashItemKind(className).journal;
}

// The base class takes only the journal part of an entry. The constructor looks the whole entry up
// again by class name to reach the source as well.
CashItemReport::CashItemReport(const JournalKind& kind, QWidget* parent)
    : JournalReport(kind, parent), cash_(&cashItemKind(QString::fromLatin1(kind.className))) {}

ReportQuery CashItemReport::query() const {
    return {};  // read through the cash item rules in view()
}

// Reads everything into local vectors first and touches the grid only once the read has succeeded.
// Without a chosen subject it returns at once and leaves the grid alone.
void CashItemReport::view() {
    if (!subjectChosen()) return;
    db::Transaction& tr = *dbmdl_f->List_Transaction1;
    std::vector<CashLine> read;
    std::vector<CashItemTotal> totals;
    try {
        switch (cash_->source) {
            // The last argument is the number of shares, held between 1 and 4:
            // hardware_concurrency() may return 0 when the count is unknown, which gives 1, while
            // 2 gives 2 and 16 gives 4. If the read returns no value, value_or falls back to the
            // still empty `read` and the window shows no rows.
            case CashSource::Lines:
                // A year of every item's rows, read in runs of days side by side.
                read =
                    cashLines(tr, startText(), endText(), filterIndex(),
                              int(std::min<unsigned>(
                                  4, std::max<unsigned>(1, std::thread::hardware_concurrency()))))
                        .value_or(read);
                break;
            case CashSource::ItemLines:
                read = cashItemLines(tr, subjectKey(), startText(), endText());
                break;
            case CashSource::EmployeeLines:
                read = employeeCashLines(tr, subjectKey(), startText(), endText());
                break;
            case CashSource::ItemTotals:
                totals = cashItemTotals(tr, startText(), endText(), filterIndex()).value_or(totals);
                break;
        }
    } catch (const db::DbError& e) {
        listread::tell(kSearchedList, e);  // the rows on screen stay as they were
        return;
    }
    ui::GridData& d = grid();
    // Each cell's column, found once: -1 for a column the window does not have.
    const auto at = [&](const char* name) { return column(QString::fromLatin1(name)); };
    // Skipping column -1 lets one loop serve the three line windows, though each has a different
    // set of columns.
    const auto put = [&](int row, int c, const QString& v) {
        if (c >= 0) d.setText(row, c, v);
    };
    const auto num = [&](int row, int c, double v) {
        if (c >= 0) d.setNumber(row, c, v);
    };
    const int accode = at("cxGrid1TV1accode"), acgwamok = at("cxGrid1TV1acgwamok");
    d.beginUpdate();
    // Drops the previous rows before the new count is set, since the loops below do not write
    // every cell and an old value could otherwise remain in one.
    d.setRecordCount(0);
    if (cash_->source == CashSource::ItemTotals) {
        const int ig = at("cxGrid1TV1ig"), cg = at("cxGrid1TV1cg"), hi = at("cxGrid1TV1hi"),
                  hc = at("cxGrid1TV1hc");
        d.setRecordCount(int(totals.size()));
        for (int row = 0; row < int(totals.size()); ++row) {
            const CashItemTotal& t = totals[row];
            put(row, accode, t.ac_code);
            put(row, acgwamok, t.ac_gwamok);
            num(row, ig, t.deposit);
            num(row, cg, t.withdraw);
            num(row, hi, t.collectDiscount);
            num(row, hc, t.payDiscount);
        }
        // This branch returns early, so it has to close the beginUpdate() above itself.
        d.endUpdate();
        return;
    }
    const bool employee = cash_->source == CashSource::EmployeeLines;
    const int year = at("cxGrid1TV1year"), month = at("cxGrid1TV1month"), day = at("cxGrid1TV1day"),
              date = at("cxGrid1TV1date"), yearmonth = at("cxGrid1TV1yearmonth"),
              gubun = at("cxGrid1TV1gubun"), account = at("cxGrid1TV1account"),
              botype = at("cxGrid1TV1botype"), bocode = at("cxGrid1TV1bocode"),
              boname = at("cxGrid1TV1boname"), bono = at("cxGrid1TV1bono"),
              books = at("cxGrid1TV1books"), jukyo = at("cxGrid1TV1jukyo"),
              cucode = at("cxGrid1TV1cucode"), cunick = at("cxGrid1TV1cunick"),
              customer = at("cxGrid1TV1customer"), cuno = at("cxGrid1TV1cuno"),
              deposit = at("cxGrid1TV1deposit"), withdraw = at("cxGrid1TV1withdraw"),
              sh = at("cxGrid1TV1sh"), jh = at("cxGrid1TV1jh");
    d.setRecordCount(int(read.size()));
    for (int row = 0; row < int(read.size()); ++row) {
        const CashLine& l = read[row];
        // The cuts expect a ten-character date with one separator after the year and one after the
        // month: 2024-03-15 gives 2024, 03, 15 and, for the year and month group, 2024-03.
        put(row, year, l.date.left(4));
        put(row, month, l.date.mid(5, 2));
        put(row, day, l.date.mid(8, 2));
        put(row, date, l.date);
        put(row, yearmonth, l.date.left(7));
        put(row, gubun, l.kindWord);
        put(row, accode, l.ac_code);
        put(row, acgwamok, l.ac_gwamok);
        // The test avoids joining a text for each row in windows without this column; put() would
        // discard it anyway.
        if (account >= 0) put(row, account, l.ac_code + u' ' + l.ac_gwamok);
        put(row, botype, l.bookWord);
        put(row, bocode, l.bo_code);
        put(row, boname, l.bo_name);
        num(row, bono, double(l.bo_no));
        // Rows with equal text share a group. Outside the employee window the book's kind comes
        // first, so two books of different kinds with the same code and name stay apart; the
        // employee window uses code and name only.
        put(row, books,
            employee ? l.bo_code + u' ' + l.bo_name
                     : l.bookWord + u' ' + l.bo_code + u' ' + l.bo_name);
        put(row, jukyo, l.memo);
        put(row, cucode, l.cu_code);
        put(row, cunick, l.cu_nick);
        if (customer >= 0) put(row, customer, l.cu_code + u' ' + l.cu_nick);
        num(row, cuno, double(l.cu_no));
        // A kind without a money column leaves its four cells empty.
        if (l.money.filled) {
            num(row, deposit, l.money.deposit);
            num(row, withdraw, l.money.withdraw);
            num(row, sh, l.money.collectDiscount);
            num(row, jh, l.money.payDiscount);
        }
    }
    d.endUpdate();
}

// With a finder the line names the focused card: word "Item", code 101 and name Rent give "Item :
// [101]Rent". With no card focused the list is empty and value() yields empty strings, leaving
// "Item : []". Without a finder the line shows the current choice of the view box.
QStringList CashItemReport::titleLines() const {
    if (finder) {
        const int card = finder->focusedCard();
        const QStringList t = card >= 0 ? finder->cxGrid2TV1->texts(card) : QStringList();
        return {finder->kind().word + QStringLiteral(" : [") + t.value(0) + QStringLiteral("]") +
                t.value(1)};
    }
    return {QStringLiteral("보기 : ") + cmb_gubun->currentText()};
}

}  // namespace reports

// Fixes the base class and the kind lookup, so each line below gives only a window class and its
// global pointer. A new window needs a line here, a builder with the same class name, and a place
// in cashItemKinds().
#define CASH_ITEM_WINDOW(T, global) \
    REPORT_WINDOW(reports::CashItemReport, reports::cashItemJournal, T, global)
CASH_ITEM_WINDOW(TReportCommon5_f, ReportCommon5_f)
CASH_ITEM_WINDOW(TReportCommon15_f, ReportCommon15_f)
CASH_ITEM_WINDOW(TReportEmployee6_f, ReportEmployee6_f)
CASH_ITEM_WINDOW(TReportCommon16_f, ReportCommon16_f)
#undef CASH_ITEM_WINDOW
