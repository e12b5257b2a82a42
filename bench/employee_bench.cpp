// The employee work on the ten-year data file: merging the employee named on the most deals into
// another (every deal header, goods line, settlement row, estimate, order and customer of his is
// re-pointed and he is deleted), and the next-code proposal over the product codes. Each merge
// run works on a fresh copy of the file, made outside the timing; the file quorvan_generate made
// is never changed. A file made before the employee indexes existed gets them on the copy, as a
// new file has them.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchData.h"
#include "Suites.h"
#include "common/code/NextCode.h"
#include "common/data/DataFile.h"
#include "common/data/RowAsLoaded.h"
#include "common/data/dbmdl.h"
#include "masterdata/EmployeeStore.h"
#include "platform/db/Database.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Script.h"

namespace employee_bench {
namespace {

QString gSource;

QString scalar(Tdbmdl_f& dm, const QString& sql) {
    db::ReadQuery read(dm.Sale_Database1);
    read.q.setSql(sql);
    read.q.open();
    return read.q.isEmpty() ? QString() : read.q.field(0).asString();
}

// A fresh copy of the data file, connected, with the schema's employee indexes.
bool freshCopy(const QString& copy, Tdbmdl_f& dm) {
    if (!benchdata::freshCopy(gSource, copy)) return false;
    dm.connectMain(copy);
    return benchdata::ensureStep(dm, "05-employee-links.sql", "CUSTOMER_IDX3");
}

void BM_MergeBusiestEmployee(benchmark::State& state) {
    const QString copy = gSource + QStringLiteral(".merge");
    double headers = 0, lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Tdbmdl_f dm;
        if (!freshCopy(copy, dm)) {
            state.SkipWithError("the data file could not be copied");
            return;
        }
        const int dno = scalar(dm,
                               "select first 1 cs_da_no from maechul_sum where cs_da_no > 0 "
                               "group by cs_da_no order by count(*) desc")
                            .toInt();
        const int rno =
            scalar(dm, QStringLiteral("select first 1 da_no from damdang where da_no <> %1 "
                                      "order by da_no")
                           .arg(dno))
                .toInt();
        headers =
            scalar(dm,
                   QStringLiteral("select count(*) from maechul_sum where cs_da_no = %1").arg(dno))
                .toDouble();
        lines =
            scalar(dm, QStringLiteral("select count(*) from maechul where ch_da_no = %1").arg(dno))
                .toDouble();
        const masterdata::EmployeeStore store(&dm);
        // Both employees as the merge window reads them.
        const auto gone =
            data::readAsLoaded(*dm.List_Transaction1, masterdata::employeeTable(), dno);
        const auto kept = data::readAsLoaded(*dm.List_Transaction1,
                                             masterdata::EmployeeStore::mergeKeptTable(), rno);
        if (!gone || !kept) {
            state.SkipWithError("the employees could not be read");
            return;
        }
        state.ResumeTiming();

        auto t0 = std::chrono::steady_clock::now();
        std::vector<double> steps;
        dm.write([&] {
            store.merge(*gone, *kept, [&] {
                const auto t = std::chrono::steady_clock::now();
                steps.push_back(std::chrono::duration<double, std::milli>(t - t0).count());
                t0 = t;
            });
            t0 = std::chrono::steady_clock::now();
        });
        steps.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        if (qEnvironmentVariableIsSet("QUORVAN_BENCH_STEPS"))
            for (double d : steps) std::fprintf(stderr, "step %.0f ms\n", d);

        state.PauseTiming();
        dm.disconnectAll();
        QFile::remove(copy);
        state.ResumeTiming();
    }
    state.counters["headers"] = headers;
    state.counters["lines"] = lines;
}

// The proposal the product window makes after its last code, with and without 채움.
void BM_NextProductCode(benchmark::State& state) {
    const bool fill = state.range(0) != 0;
    Tdbmdl_f dm;
    dm.connectMain(gSource);
    const QString last = scalar(dm, "select max(pr_code) from product");
    const double codes = scalar(dm, "select count(*) from product").toDouble();
    QString proposal;
    for (auto _ : state)
        proposal = nextcode::NextCode(
            dm.Sale_Database1, dm.List_Transaction1, nextcode::product,
            fill ? std::optional<QString>(scalar(dm, "select min(pr_code) from product"))
                 : std::optional<QString>(last),
            fill);
    state.counters["codes"] = codes;
    state.SetLabel(proposal.toStdString());
    dm.disconnectAll();
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_MergeBusiestEmployee", &BM_MergeBusiestEmployee)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(false);
    benchmark::RegisterBenchmark("BM_NextProductCode", &BM_NextProductCode)
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
}  // namespace
}  // namespace employee_bench

int suites::employeeBench(int argc, char** argv) {
    using namespace employee_bench;
    registerBenchmarks();
    QCoreApplication app(argc, argv);
    gSource = benchdata::sourceFile("employee bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
