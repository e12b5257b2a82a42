// The batch entry of collections on the ten-year data file: saving 50 and 500 ticked rows, each a
// header with its money row in the one write transaction, as "완료닫기" does. The rows are
// listed and ticked outside the timing, on a fresh copy of the file.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <algorithm>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/dbmdl.h"
#include "deals/BatchMoneyEntry.h"
#include "deals/Payment.h"
#include "platform/db/MemTable.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"

namespace batch_bench {
namespace {

QString gSource;

void BM_SaveBatchOfCollections(benchmark::State& state) {
    const QString copy =
        QCoreApplication::applicationDirPath() + QStringLiteral("/batch_bench_save.idb");
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    Tdbmdl_f dm;
    dm.connectMain(copy);
    ui::GridData grid;
    deals::BatchMoneyEntry entry(&dm, u'E', grid);
    entry.load(QStringLiteral("코드순"), QStringLiteral("2026-12-12"));
    const int wanted = int(state.range(0));
    const int rows = std::min(wanted, grid.recordCount());
    const int book = dm.BooksData1->recordCount() > 0
                         ? dm.BooksData1->value(0, QStringLiteral("m_bono")).toInt()
                         : 0;
    for (int r = 0; r < rows; ++r) {
        if (grid.isNull(r, entry.cBono) || grid.number(r, entry.cBono) == 0)
            grid.chooseLookup(r, 1, 0);
        grid.editCell(r, entry.cSum, QString::number(1000 + r));
    }
    if (rows < wanted || book == 0) state.SkipWithError("the file has too few customers or books");
    for (auto _ : state) {
        const deals::BatchMoneyEntry::Result res = entry.save();
        if (!res.saved || res.count != rows) state.SkipWithError("the batch was not saved");
    }
    dm.disconnectAll();
    QFile::remove(copy);
}

// Opening the batch settlement form: every active customer listed with its employee and book,
// as the window shows it.
void BM_OpenPaymentForm(benchmark::State& state) {
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    dm.connectMain(gSource);
    int rows = 0;
    for (auto _ : state) {
        TPayment_f f;
        f.show();
        QApplication::processEvents();
        rows = f.grid->data().recordCount();
    }
    state.counters["customers"] = rows;
    dm.disconnectAll();
    dbmdl_f = nullptr;
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_OpenPaymentForm", &BM_OpenPaymentForm)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_SaveBatchOfCollections", &BM_SaveBatchOfCollections)
        ->Arg(50)
        ->Arg(500)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(3);
}
}  // namespace
}  // namespace batch_bench

int suites::batchBench(int argc, char** argv) {
    using namespace batch_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("quorvan_batch_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
