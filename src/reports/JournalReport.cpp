/*
 * Defines the journals of deal lines, settlements and discounts as grid designs and serves them
 * all with one report class. goods and money turn a kind letter into a JournalKind of a static
 * table, journalKind finds the row by window class name, and journalQuery makes the statement from
 * its layout, letter and period. The field names of the designs have to match those select lists,
 * apart from the pb_ fields, which the in-memory lookup supplies. The Excel button joins two
 * exports, the grid as shown and the import layout, which needs only the kind and the period.
 */
#include "reports/JournalReport.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <thread>

#include "books/BookStore.h"
#include "common/code/CodeWords.h"
#include "common/data/DataAccount.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "reports/DealLineReport.h"
#include "reports/DealReportRules.h"
#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"
#include "reports/ReportPeriod.h"

namespace reports {

namespace {

using namespace columns;
using importlayout::Layout;

// These three adapters give ColumnSpec::word its one shape, stored text in and shown word out,
// over lookups that take the single character of a code.
QString vatWordOf(const QString& code) {
    return codewords::vatWord(codewords::trimmedChar(code));
}
QString discountWordOf(const QString& code) {
    return deal::discountWord(codewords::trimmedChar(code));
}
// Serves both word columns of a settlement journal, 장부구분 and the grouping column 장부.
QString bookWordOf(const QString& code) {
    return books::typeName(codewords::trimmedChar(code));
}

// The rows read at once by 조회, and again each time the list is scrolled to its end.
constexpr int kJournalPage = 500;

// The date band's four columns from one date field.
Cols journalDateColumns(const char* field) {
    return dateParts(field, "cxGrid1TV1DATE", "날짜", 80);
}

// Design of a journal of deal lines. Kinds A, B, C and D share all columns and groups; the letter
// changes a few captions, takes two summary links from D and lets A and B count their footer in
// runs.
JournalKind goods(const char* className, const char* title, const char* layout, char kind,
                  const char* importAction, ExcelBody body) {
    const bool sales = kind == 'A';
    ReportDesign d = dayBookDesign(title, layout);
    // The number after a column's caption is an index into this list, from 0 for the dates to 5
    // for the uncaptioned band of tax, quantity and amounts, and -1 stands for no band. A band
    // inserted in the middle shifts every index behind it.
    d.bands = {QStringLiteral("날짜"),     QStringLiteral("거래처"), QStringLiteral("담당사원"),
               QStringLiteral("품목분류"), QStringLiteral("품목"),   QString()};
    d.columns = journalDateColumns("ch_date");
    append(d.columns, {text("cxGrid1TV1CUCODE", "코드", 1, 50, "ch_cucode"),
                       text("cxGrid1TV1CUNICK", "거래처명", 1, 140, "ch_cunick"),
                       text("cxGrid1TV1DACODE", "코드", 2, 50, "ch_dacode"),
                       text("cxGrid1TV1DANAME", "사원명", 2, 100, "ch_daname"),
                       text("cxGrid1TV1pbcode", "코드", 3, 50, "pb_code"),
                       text("cxGrid1TV1pbname", sales ? "분류명" : "분류", 3, 100, "pb_name"),
                       text("cxGrid1TV1PRCODE", "코드", 4, 50, "ch_pr_code"),
                       text("cxGrid1TV1PUMMYUNG", "품명", 4, 120, "ch_pr_pummyung"),
                       text("cxGrid1TV1GUKUK", "규격", 4, 120, "ch_pr_gukuk"),
                       text("cxGrid1TV1DANWI", "단위", 4, 40, "ch_pr_danwi"),
                       col("cxGrid1TV1tax", kind == 'B' ? "과세구분" : "과세 구분", 5, 60,
                           ColumnSort::Text, {"ch_vat"}, Derive::Word),
                       col("cxGrid1TV1SU", "수량", 5, 70, ColumnSort::Quantity, {"ch_salesu"}),
                       col("cxGrid1TV1DAN", "단가", 5, 80, ColumnSort::Price, {"ch_saledan"}),
                       col("cxGrid1TV1GUM", "금액", 5, 80, ColumnSort::Amount, {"ch_salegum"}),
                       col("cxGrid1TV1VAT", "세액", 5, 80, ColumnSort::Amount, {"ch_salevat"}),
                       col("cxGrid1TV1SUM", "합계", 5, 100, ColumnSort::Amount, {"ch_salesum"}),
                       col("cxGrid1TV1yearmonth", "년 월", -1, 80, ColumnSort::Text, {"ch_date"},
                           Derive::YearMonth),
                       grouping("cxGrid1TV1customer", "거래처", {"ch_cucode", "ch_cunick"}),
                       grouping("cxGrid1TV1person", "담당사원", {"ch_dacode", "ch_daname"}),
                       grouping("cxGrid1TV1productgroup", "품목분류", {"pb_code", "pb_name"}),
                       grouping("cxGrid1TV1product", "품목",
                                {"ch_pr_code", "ch_pr_pummyung", "ch_pr_gukuk", "ch_pr_danwi"}),
                       key("cxGrid1TV1cuno", "ch_cu_no"),
                       key("cxGrid1TV1dano", "ch_da_no"),
                       key("cxGrid1TV1pbno", "pb_no"),
                       key("cxGrid1TV1prno", "ch_pr_no")});
    // The tax column is the only one here with Derive::Word, so the loop may give the VAT words to
    // every match. A word column of another code would need its own function set after this loop.
    for (ColumnSpec& c : d.columns)
        if (c.derive == Derive::Word) c.word = vatWordOf;
    d.countColumn = QStringLiteral("cxGrid1TV1PUMMYUNG");
    // Written out by hand, so a new text column has to be added here too. The quantity, price,
    // amount and number columns stay out. The short names get the cxGrid1TV1 prefix, and case
    // counts: DATE is this journal's date column, date would match nothing.
    d.summaryLinks =
        names({"year",   "month",     "day",      "DATE",   "CUCODE",       "CUNICK", "DACODE",
               "DANAME", "pbcode",    "pbname",   "PRCODE", "PUMMYUNG",     "GUKUK",  "DANWI",
               "tax",    "yearmonth", "customer", "person", "productgroup", "product"});
    // 반품 입고 내역 gives no subtotals under its two group cells.
    if (kind == 'D')
        d.summaryLinks.removeIf(
            [](const QString& n) { return n == u"cxGrid1TV1pbcode" || n == u"cxGrid1TV1pbname"; });
    // Each entry ties a number column to the code and name cells of the same record. The short
    // names have to repeat the spelling of the key and text columns above.
    d.zeroNo = {zeroNo("cuno", {"CUCODE", "CUNICK"}), zeroNo("dano", {"DACODE", "DANAME"}),
                zeroNo("pbno", {"pbcode", "pbname"}),
                zeroNo("prno", {"PRCODE", "PUMMYUNG", "GUKUK", "DANWI"})};
    d.emptyGroupAction = QStringLiteral("ac_Groupempty");
    d.groups = {groupAction("ac_Groupyearmonth", "년 월", "cxGrid1TV1yearmonth"),
                groupAction("ac_groupcustomer", "거래처", "cxGrid1TV1customer"),
                groupAction("ac_Groupperson", "담당사원", "cxGrid1TV1person"),
                groupAction("ac_Groupproductgroup", "품목분류", "cxGrid1TV1productgroup"),
                groupAction("ac_Groupproduct", "품목", "cxGrid1TV1product")};
    // The product's present group, read once and joined in memory.
    d.lookup = productGroups();
    // A year of sales is some hundred thousand lines: they come a page at a time, walked in the
    // list's order along the kind, date and number index rather than sorted.
    d.pageRows = kJournalPage;
    // Filled by position: the last two values are expandAfterView and footerInRuns. Both are bool,
    // so swapping them still compiles.
    return {className,
            d,
            QChar::fromLatin1(kind),
            Layout::Goods,
            QString::fromLatin1(importAction),
            body,
            false,
            kind == 'A' || kind == 'B'};
}

// Design of a journal read from sugum. E and F are settlements and show the book the money went
// through; G and H are discounts and show the kind of discount in its place. Both take their
// amount from su_won.
JournalKind money(const char* className, const char* title, const char* layout, char kind,
                  const char* importAction, ExcelBody body) {
    const bool settlement = kind == 'E' || kind == 'F';
    ReportDesign d = dayBookDesign(title, layout);
    d.bands = {QStringLiteral("날짜"), QStringLiteral("거래처"), QStringLiteral("담당사원")};
    d.columns = journalDateColumns("su_date");
    append(d.columns, {text("cxGrid1TV1CUCODE", "코드", 1, 50, "su_cucode"),
                       text("cxGrid1TV1CUNICK", "거래처명", 1, 140, "su_cunick"),
                       text("cxGrid1TV1DACODE", "코드", 2, 50, "su_dacode"),
                       text("cxGrid1TV1DANAME", "사원명", 2, 100, "su_daname")});
    // A settlement has five bands, with the book in band 3 and the amount alone in band 4. A
    // discount has four, and its 종류 and amount share band 3.
    if (settlement) {
        d.bands << QStringLiteral("장부") << QString();
        append(d.columns, {col("cxGrid1TV1botype", "장부구분", 3, 120, ColumnSort::Text,
                               {"bo_type"}, Derive::Word),
                           text("cxGrid1TV1bocode", "코드", 3, 50, "bo_code"),
                           text("cxGrid1TV1boname", "장부명", 3, 160, "bo_name"),
                           col("cxGrid1TV1SUM", "금액", 4, 100, ColumnSort::Amount, {"su_won"})});
    } else {
        d.bands << QString();
        append(d.columns, {col("cxGrid1TV1jong", "종류", 3, 80, ColumnSort::Text,
                               {"su_gbcode_last"}, Derive::Word),
                           col("cxGrid1TV1SUM", "금액", 3, 100, ColumnSort::Amount, {"su_won"})});
    }
    append(d.columns, {col("cxGrid1TV1yearmonth", "년 월", -1, 80, ColumnSort::Text, {"su_date"},
                           Derive::YearMonth),
                       grouping("cxGrid1TV1customer", "거래처", {"su_cucode", "su_cunick"}),
                       grouping("cxGrid1TV1person", "담당사원", {"su_dacode", "su_daname"})});
    // Made with col rather than grouping because it needs Derive::Word: bo_type, the first of its
    // fields, is a code and not a text to show.
    if (settlement)
        d.columns.push_back(col("cxGrid1TV1books", "장부", -1, 120, ColumnSort::Text,
                                {"bo_type", "bo_code", "bo_name"}, Derive::Word));
    append(d.columns, {key("cxGrid1TV1cuno", "su_cu_no"), key("cxGrid1TV1dano", "su_da_no")});
    if (settlement) d.columns.push_back(key("cxGrid1TV1bono", "bo_no"));
    // One function suits every word column of a journal, since a settlement holds only book codes
    // and a discount only discount codes.
    for (ColumnSpec& c : d.columns)
        if (c.derive == Derive::Word) c.word = settlement ? bookWordOf : discountWordOf;
    d.countColumn = QStringLiteral("cxGrid1TV1CUNICK");
    // Unlike goods, the links are gathered from the design itself, so this has to run after the
    // last column is appended; one added further down would be left out.
    for (const ColumnSpec& c : d.columns)
        if (c.sort == ColumnSort::Text) d.summaryLinks << c.name;
    d.zeroNo = {zeroNo("cuno", {"CUCODE", "CUNICK"}), zeroNo("dano", {"DACODE", "DANAME"})};
    // Only settlements have a bono column and book cells to tie to it.
    if (settlement) d.zeroNo.push_back(zeroNo("bono", {"bocode", "boname"}));
    const bool collectDiscount = kind == 'G';
    d.emptyGroupAction = QStringLiteral("ac_groupempty");
    // The action names differ between kinds in case and spelling, here for F and below for
    // settlements. They are identifiers, so code that looks an action up by name needs each
    // exactly as it stands.
    d.groups = {groupAction(kind == 'F' ? "ac_Groupyerarmonth" : "ac_Groupyearmonth", "년 월",
                            "cxGrid1TV1yearmonth"),
                groupAction("ac_groupcustomer", collectDiscount ? "거래처명" : "거래처",
                            "cxGrid1TV1customer"),
                groupAction(settlement ? "ac_groupperson" : "ac_Groupperson",
                            collectDiscount ? "사원명" : "담당사원", "cxGrid1TV1person")};
    if (settlement) d.groups.push_back(groupAction("ac_groupbooks", "장부", "cxGrid1TV1books"));
    // 지불 할인 내역 opens every group after 조회, which needs every row; its rows are few.
    if (kind != 'H') d.pageRows = kJournalPage;
    // expandAfterView is set for H alone, the one kind without pageRows, and footerInRuns for E
    // alone. A kind that is to expand after reading must stay unpaged as well.
    return {className,
            d,
            QChar::fromLatin1(kind),
            settlement ? Layout::Settlement : Layout::Discount,
            QString::fromLatin1(importAction),
            body,
            kind == 'H',
            kind == 'E'};
}

// Built once, on the first call, and never changed afterwards, so references to its rows hold
// until the program ends. The letters of the returns cross the window numbers: TReportCommon10_f
// is D and TReportCommon11_f is C.
const std::vector<JournalKind>& journalKinds() {
    static const std::vector<JournalKind> all = {
        goods("TReportCommon1_f", "매출 내역", "ReportCommon1", 'A', "ac_excel", ExcelBody::Screen),
        goods("TReportCommon2_f", "매입 내역", "ReportCommon2", 'B', "ac_excel", ExcelBody::Import),
        // The body of 반품 입고 내역's button runs nothing; its arrow still opens the menu.
        goods("TReportCommon10_f", "반품 입고 내역", "ReportCommon10", 'D', "ac_excel",
              ExcelBody::Nothing),
        goods("TReportCommon11_f", "반품 출고 내역", "ReportCommon11", 'C', "ac_excel",
              ExcelBody::Import),
        money("TReportCommon3_f", "수금 내역", "ReportCommon3", 'E', "ac_excelexport",
              ExcelBody::Import),
        money("TReportCommon4_f", "지불 내역", "ReportCommon4", 'F', "ac_excel", ExcelBody::Import),
        money("TReportCommon12_f", "수금 할인 내역", "ReportCommon12", 'G', "ac_excelexport",
              ExcelBody::Import),
        money("TReportCommon13_f", "지불 할인 내역", "ReportCommon13", 'H', "ac_excelexport",
              ExcelBody::Screen),
    };
    return all;
}

}  // namespace

// The result refers into the static table, which lets JournalReport keep its address.
const JournalKind& journalKind(const QString& className) {
    return kindOfClass(journalKinds(), className);
}

// Gives the statement of one kind over a period, for the whole list as well as for one run of the
// footer. Both forms of the period use the names startdate and enddate, so the same binds serve
// either.
ReportQuery journalQuery(const JournalKind& kind, const QString& start, const QString& end,
                         bool endIncluded) {
    // A run of the period that is not its last ends before the next run's first date.
    const auto period = [&](const char* field) {
        // Runs that meet on a day must not both count it. With endIncluded false, a run from day 1
        // to day 11 takes days 1 to 10, and the next run, starting on day 11, takes that day's
        // lines.
        return endIncluded ? QStringLiteral("(%1 between :startdate and :enddate)")
                                 .arg(QLatin1String(field))
                           : QStringLiteral("(%1 >= :startdate) and (%1 < :enddate)")
                                 .arg(QLatin1String(field));
    };
    ReportQuery rq;
    // The kind letter comes from the table, never from the user.
    switch (kind.layout) {
        // The order by opens with ch_gbcode_first, though the where clause holds it to one value,
        // because the plan's index starts with the kind; order and index have to agree. The plan
        // names that index, so the statement cannot be prepared on a database that lacks it. ch_no
        // settles the order within a day.
        case Layout::Goods:
            rq.sql = QStringLiteral(
                         "select m.ch_date, m.ch_vat, m.ch_cu_no, m.ch_cucode, m.ch_cunick, "
                         "m.ch_da_no, m.ch_dacode, m.ch_daname, m.ch_pr_no, m.ch_pr_code, "
                         "m.ch_pr_pummyung, m.ch_pr_gukuk, m.ch_pr_danwi, m.ch_salesu, "
                         "m.ch_saledan, m.ch_salegum, m.ch_salevat, m.ch_salesum\n"
                         "from maechul m\n"
                         "where %1 and (m.ch_gbcode_first = '%2')\n"
                         // Left to itself the engine reads the period by the date index and
                         // sorts it whole before it gives the first line; walked along the kind,
                         // date and number index, the first page comes as soon as it is read.
                         "plan (m order maechul_kind_date_no)\n"
                         "order by m.ch_gbcode_first, m.ch_date, m.ch_no")
                         .arg(period("m.ch_date"), kind.kind);
            break;
        // The left join keeps a settlement whose book is not found; its bo_ fields are then null,
        // bo_no included, as that is taken from books and not from sugum.
        case Layout::Settlement:
            rq.sql = QStringLiteral(
                         "select s.su_date, s.su_cu_no, s.su_cucode, s.su_cunick, s.su_da_no, "
                         "s.su_dacode, s.su_daname, s.su_won, b.bo_type, b.bo_no, b.bo_code, "
                         "b.bo_name\nfrom sugum s left join books b on (s.su_bo_no = b.bo_no)\n"
                         "where %1 and (s.su_gbcode_first = '%2')\n"
                         "order by s.su_date, s.su_no")
                         .arg(period("s.su_date"), kind.kind);
            break;
        // su_gbcode_last holds the discount code that the 종류 column turns into a word. With one
        // table there is no alias, so the period's field is passed bare.
        case Layout::Discount:
            rq.sql = QStringLiteral(
                         "select su_date, su_gbcode_last, su_cu_no, su_cucode, su_cunick, "
                         "su_da_no, su_dacode, su_daname, su_won from sugum\n"
                         "where %1 and (su_gbcode_first = '%2')\norder by su_date, su_no")
                         .arg(period("su_date"), kind.kind);
            break;
    }
    rq.binds = periodBinds(start, end);
    return rq;
}

// Only the address of kind is kept, so it has to outlive the window, as the rows of the static
// table do. ReportForm's constructor runs first and has to provide ac_excel and btn_excel, which
// are rearranged here.
JournalReport::JournalReport(const JournalKind& kind, QWidget* parent)
    : ReportForm(kind.design, parent), kind_(&kind) {
    ac_excelscreen = ac_excel;
    // A journal of no import layout keeps the design's plain grid export.
    if (kind.importActionName.isEmpty()) return;
    // The design's grid export keeps its slot under the journals' name for it.
    ac_excelscreen->setObjectName(QStringLiteral("ac_excelscreen"));
    ac_excelscreen->setText(QStringLiteral("화면대로 내보내기"));
    ac_import = new QAction(QStringLiteral("가져오기용으로 내보내기"), this);
    // In five of the windows this name is "ac_excel", while the member ac_excel still points to
    // the grid export. There the member and the object name mean two different actions, which is
    // why the grid export is renamed first.
    ac_import->setObjectName(kind.importActionName);
    connect(ac_import, &QAction::triggered, this, &JournalReport::importLayoutExecute);
    Popup_excel = new QMenu(this);
    Popup_excel->setObjectName(QStringLiteral("Popup_excel"));
    Popup_excel->addAction(ac_excelscreen);
    Popup_excel->addAction(ac_import);
    // The body of the split button runs the export its window names, or nothing.
    auto* body = new QAction(QStringLiteral("엑셀"), this);
    // The body is an action of its own that triggers one of the two menu entries, so a click and
    // the menu run the same code. With ExcelBody::Nothing it stays unconnected and a click has no
    // effect.
    body->setObjectName(QStringLiteral("ac_excelbody"));
    if (kind.excelBody == ExcelBody::Screen)
        connect(body, &QAction::triggered, ac_excelscreen, &QAction::trigger);
    else if (kind.excelBody == ExcelBody::Import)
        connect(body, &QAction::triggered, ac_import, &QAction::trigger);
    btn_excel->setDefaultAction(body);
    btn_excel->setMenu(Popup_excel);
    // This mode splits the button: the body fires the default action and only the arrow opens the
    // menu. Under InstantPopup a click anywhere would open the menu and the body's action would
    // never run.
    btn_excel->setPopupMode(QToolButton::MenuButtonPopup);
}

// The groups can be opened only once the base class has read the rows. For a paged kind, expandAll
// would come while just the first page is there.
void JournalReport::view() {
    ReportForm::view();
    if (kind_->expandAfterView) cxGrid1->expandAll();
}

// A year of sales is some hundred thousand lines, which one attachment takes a third of a second
// to count and sum: the period's runs of days are counted side by side, each on an attachment of
// its own, to the same figures. A server's file is read in one statement, where the runs would
// only add round trips.
std::vector<double> JournalReport::pagedFooter(const ReportQuery& rq, const QString& start,
                                               const QString& end) const {
    db::Transaction& tr = *dbmdl_f->List_Transaction1;
    const db::Database* source = tr.database();
    // hardware_concurrency may return 0 when the number is unknown, so it is raised to 1 before
    // the cap of 4: 0 gives 1 reader, 2 gives 2 and 16 gives 4.
    const int readers =
        int(std::min<unsigned>(4, std::max<unsigned>(1, std::thread::hardware_concurrency())));
    const std::vector<DayRun> runs = dayRuns(start, end, readers);
    // The base class counts in one statement when the kind is not marked for runs, the period
    // gives fewer than two runs, the transaction has no database, or the database name holds a
    // host. The test of source has to stand before the one that reads databaseName.
    if (!kind_->footerInRuns || runs.size() < 2 || !source ||
        dataaccount::hasHost(source->databaseName))
        return ReportForm::pagedFooter(rq, start, end);
    std::vector<PartStatement> parts;
    for (const DayRun& run : runs) {
        // Each run's statement is built anew by journalQuery, and rq serves only the fallback
        // above. A condition added in query() alone would narrow the list but not this footer; it
        // belongs in journalQuery. The parts differ only in their period, so their footer columns
        // line up for footerOfParts.
        const ReportQuery part = journalQuery(*kind_, run.from, run.to, run.toIncluded);
        parts.push_back({footerSql(part.sql), part.binds});
    }
    return footerOfParts(rowsSideBySide(tr, parts));
}

ReportQuery JournalReport::query() const {
    return journalQuery(*kind_, startText(), endText());
}

QStringList JournalReport::titleLines() const {
    return {};
}

// The period is read at the moment of the click, so dates changed since the last 조회 count,
// whatever the grid still shows. A kind without an import layout gets a null instance, and nothing
// happens.
void JournalReport::importLayoutExecute() {
    if (const importlayout::Instance* in = importlayout::instance(kind_->kind))
        importlayout::run(*in, startText(), endText());
}

}  // namespace reports

// Ties a window class and its global pointer to the shared class and the lookup by class name. A
// new journal needs a line below, a row of the same class name in journalKinds, and its class and
// global declared.
#define JOURNAL_WINDOW(T, global) \
    REPORT_WINDOW(reports::JournalReport, reports::journalKind, T, global)
JOURNAL_WINDOW(TReportCommon1_f, ReportCommon1_f)
JOURNAL_WINDOW(TReportCommon2_f, ReportCommon2_f)
JOURNAL_WINDOW(TReportCommon10_f, ReportCommon10_f)
JOURNAL_WINDOW(TReportCommon11_f, ReportCommon11_f)
JOURNAL_WINDOW(TReportCommon3_f, ReportCommon3_f)
JOURNAL_WINDOW(TReportCommon4_f, ReportCommon4_f)
JOURNAL_WINDOW(TReportCommon12_f, ReportCommon12_f)
JOURNAL_WINDOW(TReportCommon13_f, ReportCommon13_f)
#undef JOURNAL_WINDOW
