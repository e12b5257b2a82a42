// The grid's own costs, apart from any database: filling a million records and summing the
// footer, and writing a hundred thousand rows to a workbook.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "Suites.h"
#include "platform/sheet/GridExport.h"
#include "platform/ui/GridData.h"

namespace grid_bench {
namespace {

void design(ui::GridData& d) {
    auto col = [&](const char* name, bool numeric) {
        ui::GridColumn c;
        c.name = QString::fromLatin1(name);
        c.caption = QString::fromLatin1(name);
        c.numeric = numeric;
        if (numeric) c.format = ui::NumberFormat::fixed(QString(), 2);
        return d.addColumn(c);
    };
    col("date", false);
    col("code", false);
    col("name", false);
    col("qty", true);
    col("price", true);
    col("amount", true);
    d.setFooterSummaries(
        {{3, ui::SummaryKind::Sum}, {5, ui::SummaryKind::Sum}, {1, ui::SummaryKind::Count}});
}

void fill(ui::GridData& d, int rows) {
    const QString date = QStringLiteral("2024-03-04"), name = QStringLiteral("똠양꿍 소스");
    d.beginUpdate();
    d.setRecordCount(rows);
    for (int r = 0; r < rows; ++r) {
        d.setText(r, 0, date);
        d.setText(r, 1, QString::number(10000 + r % 5000));
        d.setText(r, 2, name);
        d.setNumber(r, 3, 1.25 * (r % 4 + 1));
        d.setNumber(r, 4, 1000 + r % 100);
        d.setNumber(r, 5, 1.25 * (r % 4 + 1) * (1000 + r % 100));
    }
    d.endUpdate();
}

void BM_GridLoadMillionAndFooter(benchmark::State& state) {
    for (auto _ : state) {
        ui::GridData d;
        design(d);
        fill(d, 1000000);
        benchmark::DoNotOptimize(d.footerValue(0));
    }
}

void BM_GridExport100k(benchmark::State& state) {
    ui::GridData d;
    design(d);
    fill(d, 100000);
    QTemporaryDir dir;
    for (auto _ : state) sheet::exportGrid(d, dir.path() + QStringLiteral("/out.xlsx"));
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_GridLoadMillionAndFooter", &BM_GridLoadMillionAndFooter)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_GridExport100k", &BM_GridExport100k)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}
}  // namespace
}  // namespace grid_bench

int suites::gridBench(int argc, char** argv) {
    using namespace grid_bench;
    registerBenchmarks();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
