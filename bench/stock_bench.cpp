// The stock and balance windows on the ten-year data file, on a copy that gets the indexes of
// the stock step and the monthly sums as an upgraded file does: 품목별 재고 over every product
// and all ten years on both bases, the customer and book balance status and the daily work report
// over the last and the first year, the daily work report of one day in each, and the adjustment
// entry's opening and a save of every product ticked.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb);
// QUORVAN_BENCH_KEEP_COPY=1 keeps the working copy for the next run (see main).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "BenchData.h"
#include "Suites.h"
#include "books/BooksBalance.h"
#include "books/DailyTrialBalance.h"
#include "books/InventoryAdjustment.h"
#include "books/PresentBalance.h"
#include "books/PresentInventory.h"
#include "common/data/DataFile.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"

namespace stock_bench {
namespace {

Tdbmdl_f* gDm = nullptr;
QString gFirst, gLast, gStart, gEnd;  // first and last whole year; the whole file

void addStockIndexes() {
    benchdata::ensureStep(*gDm, "13-stock-indexes.sql", "PRODUCT_EDIT_PR_DATE");
    // The stock status reads the opening's whole months from the monthly sums.
    benchdata::ensureStep(*gDm, benchdata::kMonthSumsStep, benchdata::kMonthSumsKey);
    // The moving average over all years goes on from the month-end states the file keeps.
    benchdata::ensureStep(*gDm, "35-walk-states.sql", "PRODUCT_WALK_KEY");
}

void clearWalkStates() {
    db::inOwnTransaction(*gDm->Sale_Database1, {}, [](db::Transaction& tr) {
        db::exec(tr, QStringLiteral("delete from product_walk"));
    });
    // Their old versions cleared before the next read.
    db::inOwnTransaction(*gDm->Sale_Database1, {}, [](db::Transaction& tr) {
        db::rows(tr, QStringLiteral("select count(*) from product_walk"));
    });
}

// 품목별 재고 over all years; on the moving average either from the states the file keeps (made
// by an earlier read) or with no state kept, every walk from the first movement and its states
// stored (range(1) 1).
void BM_PresentInventory(benchmark::State& state) {
    TPresentInventory_f w;
    w.show();
    w.cmb_cost->setCurrentIndex(int(state.range(0)));
    w.startdate->setDate(QDate::fromString(gStart, Qt::ISODate));
    w.enddate->setDate(QDate::fromString(gEnd, Qt::ISODate));
    const bool anew = state.range(1);
    const double before = benchdata::residentMb();
    benchdata::resetPeakResident();
    for (auto _ : state) {
        if (anew) {
            state.PauseTiming();
            clearWalkStates();
            state.ResumeTiming();
        }
        w.ac_viewExecute();
        benchmark::DoNotOptimize(w.grid().footerValue(0));
    }
    state.counters["rows"] = w.grid().recordCount();
    // The window's peak over its reads, and what the process held before them.
    state.counters["peak_mb"] = benchdata::peakResidentMb();
    state.counters["before_mb"] = before;
    state.counters["kept"] =
        double(db::scalar<qint64>(*gDm->List_Transaction1, "select count(*) from product_walk")
                   .value_or(0));
    state.SetLabel(state.range(0) ? (anew ? "이동평균법, states made" : "이동평균법, states kept")
                                  : "등록단가");
}

// The floor of the kept read: a bare client loop over the rows it reads, the products of the
// range, each one's latest state, and the movements of the end's month.
void BM_PresentInventoryFloor(benchmark::State& state) {
    const QString monthStart = gEnd.left(8) + QStringLiteral("01");
    const int lastMonth = [] {
        const QDate d = QDate::fromString(gEnd, Qt::ISODate).addMonths(-1);
        return d.year() * 100 + d.month();
    }();
    size_t rows = 0;
    for (auto _ : state) {
        double sum = 0;
        rows = 0;
        db::Transaction& tr = *gDm->List_Transaction1;
        for (const db::Row& r :
             db::rows(tr,
                      "select p.pr_no, p.pr_code, p.pr_pummyung, p.pr_gukuk, p.pr_danwi, p.pr_su, "
                      "p.pr_baseprice, p.pr_safesu, p.pr_inprice, pb.pb_no, pb.pb_code, pb.pb_name "
                      "from product p left outer join pr_bunryu pb on (p.pr_pb_no = pb.pb_no) "
                      "where p.pr_inout = 'I' order by p.pr_code")) {
            sum += r.field(5).asFloat();
            ++rows;
        }
        for (const db::Row& r : db::rows(
                 tr,
                 "select w.pw_pr_no, w.pw_month, w.pw_first, w.pw_qty, w.pw_cost, w.pw_mc, "
                 "w.pw_mi, w.pw_bc, w.pw_bi, w.pw_jj from (select pw_pr_no as pr, max(pw_month) "
                 "as mon from product_walk where pw_month <= :m group by pw_pr_no) latest join "
                 "product_walk w on (w.pw_pr_no = latest.pr and w.pw_month = latest.mon)",
                 {{"m", lastMonth}})) {
            sum += r.field(4).asFloat();
            ++rows;
        }
        for (const db::Row& r :
             db::rows(tr,
                      "select ch_pr_no, ch_no, ch_date, ch_gbcode_first, ch_salesu, ch_saledan, "
                      "ch_salesum from maechul where ch_date >= :f and ch_date <= :e union all "
                      "select pe_pr_no, pe_no, pe_date, 'Z', pe_su, 0, 0 from product_edit where "
                      "pe_date >= :f and pe_date <= :e",
                      {{"f", monthStart}, {"e", gEnd}})) {
            sum += r.field(4).asFloat();
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows"] = double(rows);
}

template <class W>
void BM_Status(benchmark::State& state) {
    const QString year = state.range(0) ? gLast : gFirst;
    W w;
    w.show();
    w.startdate->setDate(QDate::fromString(year + QStringLiteral("-01-01"), Qt::ISODate));
    w.enddate->setDate(QDate::fromString(year + QStringLiteral("-12-31"), Qt::ISODate));
    for (auto _ : state) w.ac_viewExecute();
    state.SetLabel(year.toStdString());
}

void BM_Daily(benchmark::State& state) {
    const QString year = state.range(0) ? gLast : gFirst;
    TDailyTrialBalance_f w;
    w.show();
    w.startdate->setDate(QDate::fromString(year + QStringLiteral("-01-01"), Qt::ISODate));
    w.enddate->setDate(QDate::fromString(year + QStringLiteral("-12-31"), Qt::ISODate));
    for (auto _ : state) w.ac_viewExecute();
    state.SetLabel(year.toStdString());
}

// The daily work report of one day, 15 June of the first or the last whole year, as a user runs
// it: the window opened afresh and 조회, the balances at the day's end included.
void BM_DailyDay(benchmark::State& state) {
    const QDate day(QString(state.range(0) ? gLast : gFirst).toInt(), 6, 15);
    for (auto _ : state) {
        TDailyTrialBalance_f w;
        w.show();
        w.startdate->setDate(day);
        w.enddate->setDate(day);
        w.ac_viewExecute();
    }
    state.SetLabel(day.toString(Qt::ISODate).toStdString());
}

void BM_AdjustmentOpen(benchmark::State& state) {
    for (auto _ : state) {
        TInventoryAdjustment_f w(nullptr);
        w.FormShow();
        benchmark::DoNotOptimize(w.prGrid1->data().recordCount());
        state.counters["products"] = w.prGrid1->data().recordCount();
    }
}

void BM_AdjustmentSaveAll(benchmark::State& state) {
    TInventoryAdjustment_f w(nullptr);
    w.FormShow();
    ui::GridData& d = w.prGrid1->data();
    d.beginUpdate();
    for (int r = 0; r < d.recordCount(); ++r) {
        d.setNumber(r, w.cEdtsu, 1);
        d.setText(r, w.cJukyo, QStringLiteral("재고실사"));
        w.setTicked(r, true);
    }
    d.endUpdate();
    for (auto _ : state) {
        if (!w.ac_extExecute()) state.SkipWithError("the save was refused");
    }
    state.counters["rows"] = d.recordCount();
}

void registerAll() {
    auto common = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
    };
    common(benchmark::RegisterBenchmark("PresentInventory_all_years", &BM_PresentInventory)
               ->Args({1, 1})
               ->Args({1, 0})
               ->Args({0, 0}));
    common(benchmark::RegisterBenchmark("PresentInventory_all_years_floor",
                                        &BM_PresentInventoryFloor));
    common(benchmark::RegisterBenchmark("PresentBalance_year", &BM_Status<TPresentBalance_f>)
               ->Arg(1)
               ->Arg(0));
    common(benchmark::RegisterBenchmark("BooksBalance_year", &BM_Status<TBooksBalance_f>)
               ->Arg(1)
               ->Arg(0));
    common(benchmark::RegisterBenchmark("DailyTrialBalance_year", &BM_Daily)->Arg(1)->Arg(0));
    common(benchmark::RegisterBenchmark("DailyTrialBalance_day", &BM_DailyDay)->Arg(1)->Arg(0));
    common(benchmark::RegisterBenchmark("InventoryAdjustment_open", &BM_AdjustmentOpen));
    common(benchmark::RegisterBenchmark("InventoryAdjustment_save_all", &BM_AdjustmentSaveAll)
               ->Iterations(1));
}

}  // namespace
}  // namespace stock_bench

int suites::stockBench(int argc, char** argv) {
    using namespace stock_bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const QString source = benchdata::sourceFile("quorvan_stock_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (source.isEmpty()) return 1;
    const QString copy = QFileInfo(QStringLiteral(QUORVAN_BENCH_COPY_DIR)).absoluteFilePath() +
                         QStringLiteral("/stock_bench.idb");
    QDir().mkpath(QFileInfo(copy).absolutePath());
    // QUORVAN_BENCH_KEEP_COPY=1 keeps the copy at the end and takes it again at the next start,
    // walk states and all: a kept read can then be measured in a fresh process.
    const bool keep = qEnvironmentVariableIntValue("QUORVAN_BENCH_KEEP_COPY") == 1;
    if (!(keep && QFileInfo::exists(copy)) && !benchdata::freshCopy(source, copy)) {
        std::fprintf(stderr, "quorvan_stock_bench: cannot copy %s\n", qPrintable(source));
        return 1;
    }
    Tdbmdl_f dm;
    dbmdl_f = gDm = &dm;
    try {
        dm.connectMain(copy);
        addStockIndexes();
        db::Transaction& tr = *dm.List_Transaction1;
        // Both ends through the date index and the month sums: a whole scan of the lines here
        // would fill the engine's page cache before the windows' own reads and their memory.
        gStart = db::scalar<QString>(tr,
                                     "select first 1 ch_date from maechul where ch_date is "
                                     "not null order by ch_date")
                     .value_or(QString());
        const int lastMonth =
            db::scalar<int>(tr, "select max(cm_month) from customer_month").value_or(0);
        gEnd = db::scalar<QString>(tr, "select max(ch_date) from maechul where ch_date >= :m",
                                   {{"m", QStringLiteral("%1-%2")
                                              .arg(lastMonth / 100)
                                              .arg(lastMonth % 100, 2, 10, QLatin1Char('0'))}})
                   .value_or(QString());
        gFirst = QString::number(gStart.left(4).toInt() + (gStart.mid(5) == u"01-01" ? 0 : 1));
        gLast = QString::number(gEnd.left(4).toInt() - (gEnd.mid(5) == u"12-31" ? 0 : 1));
        programState().nowdate = QDateTime(QDate(gLast.toInt(), 12, 15), QTime(9, 0));
        std::printf("data file %s, lines %s .. %s, years %s and %s\n", qPrintable(copy),
                    qPrintable(gStart), qPrintable(gEnd), qPrintable(gFirst), qPrintable(gLast));
        registerAll();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "quorvan_stock_bench: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    benchmark::Shutdown();
    dm.disconnectAll();
    dbmdl_f = nullptr;
    if (!keep) QFile::remove(copy);
    return 0;
}
