// Deleting the first five years of the ten-year data file: every deal, cash-book row, invoice,
// estimate and order dated on or before the cut-off day, with the carry-forward of every
// customer balance, stock and book balance. Each run works on a fresh copy of the file, made
// outside the timing; the file quorvan_generate made is never changed.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/DataFile.h"
#include "common/data/dbmdl.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Script.h"
#include "shell/datatools/DataErase.h"

namespace erase_bench {
namespace {

QString gSource;

QString scalar(Tdbmdl_f& dm, const QString& sql) {
    db::ReadQuery read(dm.Sale_Database1);
    read.q.setSql(sql);
    read.q.open();
    return read.q.isEmpty() ? QString() : read.q.field(0).asString();
}

void BM_DeleteFirstFiveYears(benchmark::State& state) {
    const QString copy = gSource + QStringLiteral(".erase");
    qint64 before = 0;
    qint64 after = 0;
    double nextReader = 0;
    double deletes = 0, commit = 0, garbage = 0;
    double pageBuffers = 0, deletionBuffers = 0;
    QString cutOff;
    for (auto _ : state) {
        state.PauseTiming();
        if (!benchdata::freshCopy(gSource, copy)) {
            state.SkipWithError("the data file could not be copied");
            return;
        }
        Tdbmdl_f dm;
        dm.connectMain(copy);
        // The deletion makes the monthly sums anew: an older file gets their step first.
        if (!benchdata::ensureStep(dm, benchdata::kMonthSumsStep, benchdata::kMonthSumsKey)) {
            state.SkipWithError("the monthly sums could not be added to the data file");
            return;
        }
        // ... and the steps a deletion uses when the file has them, as an upgraded file has
        // them: the refill of the months up to one month, the balances left below a day.
        if (!benchdata::ensureProcedureStep(dm, "22-month-sums-until.sql",
                                            "REFILL_MONTH_SUMS_UNTIL") ||
            !benchdata::ensureProcedureStep(dm, benchdata::kBalancesBelowStep,
                                            benchdata::kBalancesBelowKey)) {
            state.SkipWithError("a step of the deletion could not be added to the data file");
            return;
        }
        const QDate first = QDate::fromString(scalar(dm, "select min(cs_date) from maechul_sum"),
                                              QStringLiteral("yyyy-MM-dd"));
        const QDate last = QDate::fromString(scalar(dm, "select max(cs_date) from maechul_sum"),
                                             QStringLiteral("yyyy-MM-dd"));
        cutOff = first.addYears(5).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        before = scalar(dm, "select count(*) from maechul_sum").toLongLong();
        pageBuffers = scalar(dm, "select mon$page_buffers from mon$database").toDouble();
        dataerase::DeleteGroups all;
        all.deal = all.expense = all.tax = all.estimate = all.order = true;
        // The split of the time: the statements up to the last progress step, the commit (up
        // to the step run after it) and the reads that take the old row versions.
        using Clock = std::chrono::steady_clock;
        int steps = dataerase::deleteSteps(all);
        Clock::time_point lastStep, committed;
        bool firstStep = true;
        auto onStep = [&] {
            if (firstStep) {
                // The cache the deletion itself runs with.
                firstStep = false;
                deletionBuffers =
                    scalar(dm, "select mon$page_buffers from mon$database").toDouble();
            }
            if (--steps > 0) return;
            lastStep = Clock::now();
            dm.afterCommit([&] { committed = Clock::now(); });
        };
        state.ResumeTiming();
        const auto start = Clock::now();

        dataerase::deleteHistory(&dm, all, cutOff, last, onStep);

        const auto end = Clock::now();
        state.PauseTiming();
        deletes = std::chrono::duration<double>(lastStep - start).count();
        commit = std::chrono::duration<double>(committed - lastStep).count();
        garbage = std::chrono::duration<double>(end - committed).count();
        // What the next reader pays: full reads of the deal tables right after the deletion.
        const auto readStart = std::chrono::steady_clock::now();
        after = scalar(dm, "select count(*) from maechul_sum").toLongLong();
        scalar(dm, "select count(*) from maechul");
        scalar(dm, "select count(*) from sugum");
        nextReader =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - readStart).count();
        dm.disconnectAll();
        QFile::remove(copy);
        state.ResumeTiming();
    }
    state.counters["headers_before"] = double(before);
    state.counters["headers_deleted"] = double(before - after);
    state.counters["next_reader_s"] = nextReader;
    state.counters["deletes_s"] = deletes;
    state.counters["commit_s"] = commit;
    state.counters["garbage_s"] = garbage;
    state.counters["page_buffers"] = pageBuffers;
    state.counters["deletion_page_buffers"] = deletionBuffers;
    state.SetLabel(("cut-off " + cutOff).toStdString());
}

// One run deletes half of a 540 MB file: a single run is the figure.

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_DeleteFirstFiveYears", &BM_DeleteFirstFiveYears)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}
}  // namespace
}  // namespace erase_bench

int suites::eraseBench(int argc, char** argv) {
    using namespace erase_bench;
    registerBenchmarks();
    QCoreApplication app(argc, argv);
    gSource = benchdata::sourceFile("erase bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
