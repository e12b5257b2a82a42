// The journals, amount totals, invoice and cash item reports on the ten-year data file: 조회 over
// the busiest year to a filled grid with its footer and groups, per window; 매출 내역 over the
// busiest year scrolled to its end a page at a time; the daily summary of
// the busiest day; and the import-layout export of the busiest year's sales lines to a closed file.
//
// The data file gets the journals' indexes when it lacks them, as an upgraded file does.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ReadQuery.h"
#include "platform/sheet/CellSheet.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "reports/AmountTotalsReport.h"
#include "reports/CashItemReport.h"
#include "reports/CashItemRules.h"
#include "reports/DailySummaryReport.h"
#include "reports/DealReportRules.h"
#include "reports/ImportLayoutExport.h"
#include "reports/InvoiceReport.h"
#include "reports/JournalReport.h"

namespace journal_bench {
namespace {

Tdbmdl_f* gDm = nullptr;
QString gYear, gDay;
qint64 gEmployee = 0, gItem = 0;

QString scalar(const QString& sql) {
    db::ReadQuery read(gDm->Sale_Database1);
    read.q.setSql(sql);
    read.q.open();
    return read.q.isEmpty() ? QString() : read.q.field(0).asString();
}

// The window over the busiest year, or over the part of it from the month and day `from`
// ("-01-15") to `to`.
template <class T>
void BM_View(benchmark::State& state, qint64 subject, const char* from, const char* to) {
    auto w = std::make_unique<T>();
    w->startdate->setDate(QDate::fromString(gYear + QLatin1String(from), Qt::ISODate));
    w->enddate->setDate(QDate::fromString(gYear + QLatin1String(to), Qt::ISODate));
    if (w->finder)
        for (int i = 0; i < w->finder->cardCount(); ++i)
            if (w->finder->cxGrid2TV1->key(i) == subject) w->finder->setFocusedCard(i);
    benchdata::FirstScreenClock first(w->grid());
    double firstMs = 0;
    // The processor time of every thread of the process: a window that reads side by side does
    // part of its work on other threads than the one the CPU column counts.
    const std::clock_t processStart = std::clock();
    for (auto _ : state) {
        first.start();
        w->ac_viewExecute();
        firstMs = first.ms();
        benchmark::DoNotOptimize(w->grid().recordCount());
    }
    state.counters["process_cpu_ms"] = double(std::clock() - processStart) * 1000 / CLOCKS_PER_SEC /
                                       double(std::max<int64_t>(state.iterations(), 1));
    state.counters["rows"] = w->grid().recordCount();
    state.counters["groups"] = double(w->grid().topGroups().size());
    // From 조회 until the grid took its first rows; the rest of the time counts the footer.
    state.counters["first_screen_ms"] = firstMs;
}

// 매출 내역 over the busiest year of the file, as a clerk reads it: 조회, then the list scrolled to
// its end a page at a time as the scroll bar reaches the bottom (each page read, appended and its
// columns kept wide enough). pages_ms: the time per page read.
void BM_SalesBusiestYearScrolledToTheEnd(benchmark::State& state) {
    TReportCommon1_f w;
    w.startdate->setDate(QDate(gYear.toInt(), 1, 1));
    w.enddate->setDate(QDate(gYear.toInt(), 12, 31));
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
    int pages = 0;
    for (auto _ : state) {
        w.ac_viewExecute();
        pages = 0;
        QTreeView* rows = w.cxGrid1->treeView();
        for (int before = -1; w.grid().moreToCome() && w.grid().recordCount() != before; ++pages) {
            before = w.grid().recordCount();
            rows->scrollToBottom();
        }
    }
    state.counters["rows"] = w.grid().recordCount();
    state.counters["pages"] = pages;
    // Closed as a clerk closes it, while the window is whole: the grid asks the window for its
    // cells' looks as it hides.
    w.close();
}

void BM_DailySummary(benchmark::State& state) {
    TReportCommon14_f w;
    w.dte_date->setDate(QDate::fromString(gDay, Qt::ISODate));
    for (auto _ : state) {
        w.ac_viewExecute();
        benchmark::DoNotOptimize(w.grid().recordCount());
    }
    state.counters["rows"] = w.grid().recordCount();
    state.counters["groups"] = double(w.grid().topGroups().size());
}

// The sales lines of the year read and written to a workbook, to the closed file: as the export
// runs (read on a second thread while written, and counted for the progress window meanwhile),
// the reading alone, read whole before the writing starts, and the count alone.
void BM_ImportLayoutExport(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sales.xlsx"));
    const reports::importlayout::Instance& in = *reports::importlayout::instance(u'A');
    const QString start = gYear + QStringLiteral("-01-01"), end = gYear + QStringLiteral("-12-31");
    int rows = 0;
    for (auto _ : state) {
        if (state.range(0) == 3) {
            rows = reports::importlayout::count(*gDm->List_Transaction1, in, start, end);
            continue;
        }
        if (state.range(0) == 0) {
            reports::importlayout::writeFile(*gDm->List_Transaction1, in, start, end, path, {},
                                             [&rows](int n) { rows = n; });
            continue;
        }
        const reports::importlayout::Records records =
            reports::importlayout::read(*gDm->List_Transaction1, in, start, end);
        rows = records.count();
        if (state.range(0) == 1) continue;  // the reading alone
        sheet::writeSheet(
            path, QStringLiteral("Sheet1"),
            [&](sheet::Workbook& book) { reports::importlayout::write(in, records, book); }, true);
    }
    state.counters["rows"] = rows;
    state.counters["MB"] = double(QFileInfo(path).size()) / (1 << 20);
    state.SetLabel(state.range(0) == 0   ? "to the closed file, read beside the writing"
                   : state.range(0) == 1 ? "the reading alone"
                   : state.range(0) == 2 ? "to the closed file, read whole first"
                                         : "the count for the progress window alone");
}

// The sales journal's statement alone, fetched whole without a grid: what of the window's time is
// the database's (with and without its order line).
void BM_SalesStatementOnly(benchmark::State& state) {
    const reports::ReportQuery rq =
        reports::journalQuery(reports::journalKind(QStringLiteral("TReportCommon1_f")),
                              gYear + QStringLiteral("-01-01"), gYear + QStringLiteral("-12-31"));
    const QString sql = state.range(0) ? benchdata::withoutOrder(rq.sql) : rq.sql;
    db::Query* q = gDm->Calc_Query1;
    for (auto _ : state) {
        q->close();
        q->setSql(sql);
        for (const db::Param& p : rq.binds) q->bind(p.name, p.value);
        q->open();
    }
    state.counters["rows"] = q->recordCount();
    state.SetLabel(state.range(0) ? "without its order line" : "as the window runs it");
    q->close();
}

// 거래처별 거래금액 집계's statements alone, fetched whole without a grid: the period's headers
// in one statement (0), the headers in the window's shares of its dates read side by side (1),
// and as the window reads a file that keeps the headers' sums (2: the whole years and months from
// the sums, in shares side by side; 3: the months in one share; the headers where the file keeps
// none).
void BM_CustomerTotalsStatementOnly(benchmark::State& state) {
    const QString start = gYear + QStringLiteral("-01-01"), end = gYear + QStringLiteral("-12-31");
    const reports::AmountTotalsKind& kind =
        reports::amountTotalsKind(QStringLiteral("TReportCommon8_f"));
    const reports::ReportQuery rq = reports::amountTotalsQuery(kind, start, end);
    db::Transaction& tr = *gDm->List_Transaction1;
    const std::vector<reports::PartStatement> parts =
        reports::amountTotalsParts(kind, start, end, state.range(0) == 3 ? 1 : reports::kDateShares,
                                   state.range(0) >= 2 && reports::keepsDealTotals(tr),
                                   state.range(0) >= 2 && reports::keepsDealYears(tr));
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        if (state.range(0) == 0)
            rows = db::rows(tr, rq.sql, rq.binds).size();
        else
            for (const db::Rows& part : reports::rowsSideBySide(tr, parts)) rows += part.size();
    }
    state.counters["rows"] = rows;
    state.SetLabel(state.range(0) == 0   ? "one statement"
                   : state.range(0) == 1 ? "in shares side by side"
                   : state.range(0) == 2 ? "as the window reads it, side by side"
                                         : "as the window reads it, the months in one share");
}

// 항목별 입출금 내역's rows of the year read by the cash item rules alone, in one statement or in
// runs of days side by side.
void BM_CashLinesInRuns(benchmark::State& state) {
    size_t lines = 0;
    for (auto _ : state) {
        lines = reports::cashLines(*gDm->List_Transaction1, gYear + QStringLiteral("-01-01"),
                                   gYear + QStringLiteral("-12-31"), 0, int(state.range(0)))
                    .value_or(std::vector<reports::CashLine>{})
                    .size();
    }
    state.counters["rows"] = double(lines);
    state.SetLabel(state.range(0) > 1 ? "runs side by side" : "one statement");
}

template <class T>
void reg(const char* name, qint64 subject = 0, const char* from = "-01-01",
         const char* to = "-12-31") {
    benchmark::RegisterBenchmark(name, &BM_View<T>, subject, from, to)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

void registerAll() {
    reg<TReportCommon1_f>("ReportCommon1_sales_journal_year");
    reg<TReportCommon2_f>("ReportCommon2_purchase_journal_year");
    reg<TReportCommon10_f>("ReportCommon10_returns_in_journal_year");
    reg<TReportCommon11_f>("ReportCommon11_returns_out_journal_year");
    reg<TReportCommon3_f>("ReportCommon3_collection_journal_year");
    reg<TReportCommon4_f>("ReportCommon4_payment_journal_year");
    reg<TReportCommon12_f>("ReportCommon12_collect_discount_year");
    reg<TReportCommon13_f>("ReportCommon13_pay_discount_year");
    reg<TReportCommon7_f>("ReportCommon7_totals_by_date_year");
    reg<TReportCommon8_f>("ReportCommon8_totals_by_customer_year");
    // A period that begins and ends within a month.
    reg<TReportCommon8_f>("ReportCommon8_totals_by_customer_01_15_to_12_20", 0, "-01-15", "-12-20");
    reg<TReportEmployee7_f>("ReportEmployee7_totals_by_employee_year");
    reg<TReportCommon9_f>("ReportCommon9_money_by_date_year");
    reg<TReportTax1_f>("ReportTax1_tax_invoice_list_year");
    reg<TReportTax2_f>("ReportTax2_tax_invoice_summary_year");
    reg<TReportTaxE1_f>("ReportTaxE1_exempt_invoice_list_year");
    reg<TReportTaxE2_f>("ReportTaxE2_exempt_invoice_summary_year");
    reg<TReportCommon5_f>("ReportCommon5_cash_item_lines_year");
    reg<TReportCommon15_f>("ReportCommon15_one_item_lines_year", gItem);
    reg<TReportEmployee6_f>("ReportEmployee6_employee_lines_year", gEmployee);
    reg<TReportCommon16_f>("ReportCommon16_item_totals_year");
    benchmark::RegisterBenchmark("ReportCommon1_statement_only", &BM_SalesStatementOnly)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("ReportCommon8_statement_only", &BM_CustomerTotalsStatementOnly)
        ->Arg(0)
        ->Arg(1)
        ->Arg(2)
        ->Arg(3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("ReportCommon5_cash_lines_read", &BM_CashLinesInRuns)
        ->Arg(1)
        ->Arg(4)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("ReportCommon1_sales_busiest_year_scrolled_to_the_end",
                                 &BM_SalesBusiestYearScrolledToTheEnd)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("ReportCommon14_daily_summary_busiest_day", &BM_DailySummary)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("ImportLayoutExport_sales_year", &BM_ImportLayoutExport)
        ->Arg(0)
        ->Arg(1)
        ->Arg(2)
        ->Arg(3)
        ->Arg(3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

}  // namespace
}  // namespace journal_bench

int suites::journalBench(int argc, char** argv) {
    using namespace journal_bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const QString path = benchdata::sourceFile("quorvan_journal_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (path.isEmpty()) return 1;
    Tdbmdl_f dm;
    dbmdl_f = gDm = &dm;
    try {
        dm.connectMain(QFileInfo(path).absoluteFilePath());
        // The money journals' index, as an upgraded file gets it.
        benchdata::ensureStep(dm, "28-journal-indexes.sql", "SUGUM_KIND_DATE_NO");
        benchdata::ensureStep(dm, "32-journal-page-index.sql", "MAECHUL_KIND_DATE_NO");
        // The year with the most goods lines, the day with the most headers.
        gYear = scalar(QStringLiteral(
            "select first 1 substring(ch_date from 1 for 4) from maechul group by 1 order by "
            "count(*) desc"));
        gDay = scalar(QStringLiteral("select first 1 cs_date from maechul_sum group by cs_date "
                                     "order by count(*) desc"))
                   .trimmed();
        gEmployee =
            scalar(QStringLiteral("select first 1 su_da_no from sugum where su_date between "
                                  "'%1-01-01' and '%1-12-31' and su_gbcode_first in ('E', 'F') "
                                  "group by su_da_no order by count(*) desc")
                       .arg(gYear))
                .toLongLong();
        gItem = scalar(QStringLiteral(
                           "select first 1 su_gmcode from sugum where su_date between '%1-01-01' "
                           "and '%1-12-31' and su_gmcode > 4 group by su_gmcode order by "
                           "count(*) desc")
                           .arg(gYear))
                    .toLongLong();
        programState().nowdate = QDateTime(QDate(gYear.toInt(), 12, 15), QTime(9, 0));
        programState().permission_report = QStringLiteral("Y");
        std::printf("data file %s, year %s, day %s, employee %lld, item %lld, tex %s, bil %s\n",
                    path.toUtf8().constData(), gYear.toUtf8().constData(),
                    gDay.toUtf8().constData(), static_cast<long long>(gEmployee),
                    static_cast<long long>(gItem),
                    scalar(QStringLiteral("select count(*) from tex")).toUtf8().constData(),
                    scalar(QStringLiteral("select count(*) from bil")).toUtf8().constData());
        registerAll();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "quorvan_journal_bench: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    benchmark::Shutdown();
    dm.disconnectAll();
    dbmdl_f = nullptr;
    return 0;
}
