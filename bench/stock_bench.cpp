// The stock and balance windows on the ten-year data file, on a copy that gets the indexes of
// the stock step as an upgraded file does: 품목별 재고 over every product and all ten years on
// both bases, the customer and book balance status and the daily work report over the last and
// the first year, and the adjustment entry's opening and a save of every product ticked.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "BenchData.h"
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
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"

namespace {

Tdbmdl_f* gDm = nullptr;
QString gFirst, gLast, gStart, gEnd;  // first and last whole year; the whole file

void addStockIndexes() {
    benchdata::ensureStep(*gDm, "13-stock-indexes.sql", "PRODUCT_EDIT_PR_DATE");
    // The stock status reads the opening's whole months from the monthly sums.
    benchdata::ensureStep(*gDm, benchdata::kMonthSumsStep, benchdata::kMonthSumsKey);
}

void BM_PresentInventory(benchmark::State& state) {
    TPresentInventory_f w;
    w.show();
    w.cmb_cost->setCurrentIndex(int(state.range(0)));
    w.startdate->setDate(QDate::fromString(gStart, Qt::ISODate));
    w.enddate->setDate(QDate::fromString(gEnd, Qt::ISODate));
    for (auto _ : state) {
        w.ac_viewExecute();
        benchmark::DoNotOptimize(w.grid().footerValue(0));
    }
    state.counters["rows"] = w.grid().recordCount();
    state.SetLabel(state.range(0) ? "이동평균법" : "등록단가");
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
               ->Arg(1)
               ->Arg(0));
    common(benchmark::RegisterBenchmark("PresentBalance_year", &BM_Status<TPresentBalance_f>)
               ->Arg(1)
               ->Arg(0));
    common(benchmark::RegisterBenchmark("BooksBalance_year", &BM_Status<TBooksBalance_f>)
               ->Arg(1)
               ->Arg(0));
    common(benchmark::RegisterBenchmark("DailyTrialBalance_year", &BM_Daily)->Arg(1)->Arg(0));
    common(benchmark::RegisterBenchmark("InventoryAdjustment_open", &BM_AdjustmentOpen));
    common(benchmark::RegisterBenchmark("InventoryAdjustment_save_all", &BM_AdjustmentSaveAll)
               ->Iterations(1));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const QString source = benchdata::sourceFile("quorvan_stock_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (source.isEmpty()) return 1;
    const QString copy = QFileInfo(QStringLiteral(QUORVAN_BENCH_COPY_DIR)).absoluteFilePath() +
                         QStringLiteral("/stock_bench.idb");
    QDir().mkpath(QFileInfo(copy).absolutePath());
    if (!benchdata::freshCopy(source, copy)) {
        std::fprintf(stderr, "quorvan_stock_bench: cannot copy %s\n", qPrintable(source));
        return 1;
    }
    Tdbmdl_f dm;
    dbmdl_f = gDm = &dm;
    try {
        dm.connectMain(copy);
        addStockIndexes();
        db::Transaction& tr = *dm.List_Transaction1;
        gStart = db::scalar<QString>(tr, "select min(ch_date) from maechul").value_or(QString());
        gEnd = db::scalar<QString>(tr, "select max(ch_date) from maechul").value_or(QString());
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
    QFile::remove(copy);
    return 0;
}
