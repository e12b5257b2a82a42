// The stock-cost and cash item reports' reads on the ten-year data file, on a copy with the
// stock indexes and the monthly sums: the expected order rows over every product and all ten
// years or the last year on both bases, the busiest product's movement rows over the last year
// and all years, the sale lines' costs over the busiest month on the moving average and over the
// last year on the registered price (side by side, and on one attachment with every field or
// without those only the rows show), the sales profit window's 조회 over the same periods (its
// lines, its footer and its first page), and the cash item lines and totals over the last year.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/dbmdl.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "reports/CashItemRules.h"
#include "reports/CostReport.h"
#include "reports/CostReportRules.h"

namespace cost_bench {
namespace {

Tdbmdl_f* gDm = nullptr;
QString gStart, gEnd, gLastStart, gLastEnd, gMonthStart, gMonthEnd;
qint64 gBusiest = 0;

void BM_ExpectedOrder(benchmark::State& state) {
    const bool all = state.range(1);
    const stock::Parameters p =
        *reports::parametersFor(reports::expectedOrderReport(), int(state.range(0)));
    size_t rows = 0;
    for (auto _ : state)
        rows = reports::expectedOrderRows(*gDm->List_Transaction1, all ? gStart : gLastStart, gEnd,
                                          p, 0, 3)
                   .size();
    state.counters["rows"] = double(rows);
    state.SetLabel(std::string(state.range(0) ? "이동평균법" : "등록단가") +
                   (all ? " all years" : " last year"));
}

// The range pass alone over the same last year, beside the short period's own reading.
void BM_RangePassLastYear(benchmark::State& state) {
    const stock::Parameters p = *reports::parametersFor(reports::expectedOrderReport(), 1);
    const QString first =
        db::scalar<QString>(*gDm->List_Transaction1, "select min(pr_code) from product")
            .value_or(QString());
    const QString last =
        db::scalar<QString>(*gDm->List_Transaction1, "select max(pr_code) from product")
            .value_or(QString());
    size_t rows = 0;
    for (auto _ : state)
        rows = stock::rangeStocks(*gDm->List_Transaction1, first, last, gLastStart, gEnd, p).size();
    state.counters["rows"] = double(rows);
}

void BM_StockMovement(benchmark::State& state) {
    const bool all = state.range(0);
    const QString start = all ? gStart : gLastStart;
    const stock::Parameters p = *reports::parametersFor(reports::stockMovementReport(), 1);
    size_t rows = 0;
    for (auto _ : state) {
        const stock::ProductHistory h =
            stock::productHistory(*gDm->List_Transaction1, gBusiest, start, gEnd, p);
        rows = reports::stockMovementRows(h, start, gEnd).size();
    }
    state.counters["rows"] = double(rows);
    state.SetLabel(all ? "all years" : "last year");
}

void BM_SalesProfit(benchmark::State& state) {
    const bool moving = state.range(0);
    const stock::Parameters p =
        *reports::parametersFor(reports::salesProfitReport(), moving ? 1 : 0);
    size_t rows = 0;
    for (auto _ : state)
        rows = reports::salesLines(*gDm->List_Transaction1, moving ? gMonthStart : gLastStart,
                                   moving ? gMonthEnd : gLastEnd, p)
                   .size();
    state.counters["rows"] = double(rows);
    state.SetLabel(moving ? "이동평균법 busiest month" : "등록단가 last year");
}

// The same lines read on the one attachment by the calling thread: its processor time is the
// whole reading's, which the side-by-side readers share out. With the texts or without them, as
// the window reads them.
void BM_SalesProfitOneReader(benchmark::State& state) {
    const bool moving = state.range(0);
    const bool later = state.range(1);
    const stock::Parameters p =
        *reports::parametersFor(reports::salesProfitReport(), moving ? 1 : 0);
    size_t rows = 0;
    for (auto _ : state)
        rows = reports::salesLines(*gDm->List_Transaction1, moving ? gMonthStart : gLastStart,
                                   moving ? gMonthEnd : gLastEnd, p, stock::ReadPath::Scan,
                                   later ? reports::LineDetail::Later : reports::LineDetail::All)
                   .size();
    state.counters["rows"] = double(rows);
    state.SetLabel(std::string(moving ? "이동평균법 busiest month" : "등록단가 last year") +
                   (later ? ", texts later" : ""));
}

// The window's whole 조회: the lines as above, then their costs, profits and rates written to the
// grid with its footer and group sums; over the last year on the registered price or over the
// busiest month on the moving average.
void BM_SalesProfitWindow(benchmark::State& state) {
    const bool moving = state.range(0);
    TReportCommon6_f w;
    w.startdate->setDate(QDate::fromString(moving ? gMonthStart : gLastStart, Qt::ISODate));
    w.enddate->setDate(QDate::fromString(moving ? gMonthEnd : gLastEnd, Qt::ISODate));
    w.cmb_cost->setCurrentIndex(moving ? 1 : 0);
    for (auto _ : state) {
        w.ac_viewExecute();
        benchmark::DoNotOptimize(w.grid().recordCount());
    }
    state.counters["rows"] = w.grid().recordCount();
    state.SetLabel(moving ? "이동평균법 busiest month" : "등록단가 last year");
}

// The floor of a look-back walk's read: a bare client loop on one attachment over the goods lines
// and adjustments from the look-back date to the end, as the walks read them: the expected order
// over the last year (range 0) and the sales profit over the busiest month (range 1).
void BM_LookBackFloor(benchmark::State& state) {
    const bool month = state.range(0);
    const QString start = month ? gMonthStart : gLastStart, end = month ? gMonthEnd : gEnd;
    const QString from = stock::lookBackDate(start, end, stock::Anchor::StartDate);
    size_t rows = 0;
    for (auto _ : state) {
        double sum = 0;
        rows = 0;
        for (const db::Row& r : db::rows(
                 *gDm->List_Transaction1,
                 "select ch_pr_no, ch_no, ch_date, ch_gbcode_first, "
                 "cast(round(ch_salesu * 1000, 0) as bigint), ch_saledan, ch_salesum from maechul "
                 "where ch_date >= cast(:f as varchar(30) character set ksc_5601) and ch_date <= "
                 "cast(:e as varchar(30) character set ksc_5601) and ch_gbcode_first in "
                 "(_ksc_5601 'A', _ksc_5601 'B', _ksc_5601 'C', _ksc_5601 'D') union all select "
                 "pe_pr_no, pe_no, pe_date, 'Z', cast(round(pe_su * 1000, 0) as bigint), 0, 0 from "
                 "product_edit where pe_date >= cast(:f as varchar(30) character set ksc_5601) and "
                 "pe_date <= cast(:e as varchar(30) character set ksc_5601)",
                 {{"f", from}, {"e", end}})) {
            sum += r.field(6).asFloat();
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows"] = double(rows);
    state.SetLabel(month ? "busiest month" : "last year");
}

void BM_CashLines(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state)
        rows = reports::cashLines(*gDm->List_Transaction1, gLastStart, gLastEnd, 0)->size();
    state.counters["rows"] = double(rows);
}

void BM_CashTotals(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state)
        rows = reports::cashItemTotals(*gDm->List_Transaction1, gLastStart, gLastEnd, 0)->size();
    state.counters["rows"] = double(rows);
}

void registerAll() {
    auto common = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
    };
    common(benchmark::RegisterBenchmark("ExpectedOrder", &BM_ExpectedOrder)
               ->Args({1, 1})
               ->Args({1, 0})
               ->Args({0, 1}));
    common(benchmark::RegisterBenchmark("RangePass_last_year", &BM_RangePassLastYear));
    common(
        benchmark::RegisterBenchmark("StockMovement_busiest", &BM_StockMovement)->Arg(0)->Arg(1));
    common(benchmark::RegisterBenchmark("SalesProfit", &BM_SalesProfit)->Arg(1)->Arg(0));
    common(benchmark::RegisterBenchmark("SalesProfitOneReader", &BM_SalesProfitOneReader)
               ->Args({1, 0})
               ->Args({1, 1})
               ->Args({0, 0})
               ->Args({0, 1}));
    common(
        benchmark::RegisterBenchmark("SalesProfitWindow", &BM_SalesProfitWindow)->Arg(0)->Arg(1));
    common(benchmark::RegisterBenchmark("LookBackFloor", &BM_LookBackFloor)->Arg(0)->Arg(1));
    common(benchmark::RegisterBenchmark("CashLines_last_year", &BM_CashLines));
    common(benchmark::RegisterBenchmark("CashTotals_last_year", &BM_CashTotals));
}

}  // namespace
}  // namespace cost_bench

int suites::costBench(int argc, char** argv) {
    using namespace cost_bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const QString source = benchdata::sourceFile("quorvan_cost_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (source.isEmpty()) return 1;
    const QString copy = QFileInfo(QStringLiteral(QUORVAN_BENCH_COPY_DIR)).absoluteFilePath() +
                         QStringLiteral("/cost_bench.idb");
    QDir().mkpath(QFileInfo(copy).absolutePath());
    if (!benchdata::freshCopy(source, copy)) {
        std::fprintf(stderr, "quorvan_cost_bench: cannot copy %s\n", qPrintable(source));
        return 1;
    }
    Tdbmdl_f dm;
    dbmdl_f = gDm = &dm;
    try {
        dm.connectMain(copy);
        benchdata::ensureStep(dm, "13-stock-indexes.sql", "PRODUCT_EDIT_PR_DATE");
        benchdata::ensureStep(dm, benchdata::kMonthSumsStep, benchdata::kMonthSumsKey);
        benchdata::ensureStep(dm, "33-product-year-sums.sql", "PRODUCT_YEAR_KEY");
        benchdata::ensureStep(dm, "35-walk-states.sql", "PRODUCT_WALK_KEY");
        db::Transaction& tr = *dm.List_Transaction1;
        gStart = db::scalar<QString>(tr, "select min(ch_date) from maechul").value_or(QString());
        gEnd = db::scalar<QString>(tr, "select max(ch_date) from maechul").value_or(QString());
        const QString last =
            QString::number(gEnd.left(4).toInt() - (gEnd.mid(5) == u"12-31" ? 0 : 1));
        gLastStart = last + QStringLiteral("-01-01");
        gLastEnd = last + QStringLiteral("-12-31");
        gBusiest = db::scalar<qint64>(tr,
                                      "select first 1 ch_pr_no from maechul where ch_pr_no > 0 "
                                      "group by ch_pr_no order by count(*) desc")
                       .value_or(0);
        const QString month =
            db::scalar<QString>(tr,
                                "select first 1 substring(ch_date from 1 for 7) from maechul "
                                "where ch_gbcode_first in ('A', 'D') group by 1 "
                                "order by count(*) desc")
                .value_or(QString());
        gMonthStart = month + QStringLiteral("-01");
        gMonthEnd = QDate::fromString(gMonthStart, QStringLiteral("yyyy-MM-dd"))
                        .addMonths(1)
                        .addDays(-1)
                        .toString(QStringLiteral("yyyy-MM-dd"));
        std::printf(
            "data file %s, lines %s .. %s, last year %s, busiest product %lld, busiest "
            "month %s\n",
            qPrintable(copy), qPrintable(gStart), qPrintable(gEnd), qPrintable(last), gBusiest,
            qPrintable(month));
        registerAll();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "quorvan_cost_bench: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    benchmark::Shutdown();
    dm.disconnectAll();
    dbmdl_f = nullptr;
    QFile::remove(copy);
    return 0;
}
