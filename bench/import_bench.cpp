// The spreadsheet imports and the import-layout export on the ten-year data file: 10,000
// products from an .xlsx sheet, half of them codes the file has and half new ones, read, loaded
// and written in one transaction as the product import window runs them; 10,000 books the same
// way; and 5,000 listed products written in the import layout. Each import runs on a fresh copy
// of the file made outside the timing; the file quorvan_generate made is never changed.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb);
// QUORVAN_BENCH_SERVER a Firebird server ("127.0.0.1/3050") through which the imports open their
// copies instead of the embedded engine.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "BenchData.h"
#include "Suites.h"
#include "books/BooksImport.h"
#include "common/data/dbmdl.h"
#include "masterdata/MasterExport.h"
#include "masterdata/MasterImport.h"
#include "masterdata/ProductStore.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Rows.h"
#include "platform/sheet/CellSheet.h"
#include "platform/sheet/SheetReader.h"

namespace import_bench {
namespace {

QString gSource;
constexpr int kRows = 10000;

QStringList storedCodes(Tdbmdl_f& dm, const QString& sql, int n) {
    QStringList out;
    for (const db::Row& r : db::rows(*dm.List_Transaction1, sql)) {
        if (out.size() >= n) break;
        out << r.field(0).asString();
    }
    return out;
}

// The product sheet: existing codes first (as many as the file has, up to half), new ones after.
QString productSheet() {
    const QString path = QDir::tempPath() + QStringLiteral("/quorvan-import-bench-products.xlsx");
    Tdbmdl_f dm;
    dm.connectMain(gSource);
    const QStringList old =
        storedCodes(dm, QStringLiteral("select pr_code from product order by pr_no"), kRows / 2);
    dm.disconnectAll();
    std::vector<sheet::CellRow> rows;
    rows.push_back({QStringLiteral("코드")});
    for (int i = 0; i < kRows; ++i) {
        const QString code =
            i < old.size() ? old[i] : QStringLiteral("N%1").arg(i, 7, 10, QLatin1Char('0'));
        rows.push_back({code, QStringLiteral("벤치 품목 %1").arg(i), QStringLiteral("규격"),
                        QStringLiteral("EA"), 500.0, 1000.0, 1100.0, 1200.0, 1300.0, 1400.0, 1500.0,
                        double(i % 50), 480.0, 5.0, QStringLiteral("I"), QStringLiteral("메모"),
                        QString()});
    }
    sheet::writeCells(path, QStringLiteral("s"), rows);
    return path;
}

QString bookSheet() {
    const QString path = QDir::tempPath() + QStringLiteral("/quorvan-import-bench-books.xlsx");
    std::vector<sheet::CellRow> rows;
    rows.push_back({QStringLiteral("코드")});
    for (int i = 0; i < kRows; ++i)
        rows.push_back({QStringLiteral("BK%1").arg(i, 6, 10, QLatin1Char('0')),
                        QStringLiteral("벤치 장부 %1").arg(i), double(i * 10),
                        books::typeNames().at(i % 6), QString()});
    sheet::writeCells(path, QStringLiteral("s"), rows);
    return path;
}

void importOnCopy(benchmark::State& state, const masterimport::Profile& p, const QString& sheet,
                  const char* suffix) {
    int written = 0;
    benchdata::onFreshCopies(state, gSource, suffix, [&](Tdbmdl_f& dm) {
        const auto loaded = masterimport::load(p, sheet::readSheet(sheet));
        const auto report = masterimport::run(&dm, p, loaded.rows);
        written = report.inserted + report.updated;
    });
    state.counters["rows"] = written;
}

void BM_ImportProducts(benchmark::State& state) {
    static const QString sheet = productSheet();
    importOnCopy(state, masterimport::productProfile(), sheet, ".pimport");
}

void BM_ImportBooks(benchmark::State& state) {
    static const QString sheet = bookSheet();
    importOnCopy(state, books::bookProfile(), sheet, ".bimport");
}

void BM_ExportProducts(benchmark::State& state) {
    Tdbmdl_f dm;
    dm.connectMain(gSource);
    auto listed = masterdata::ProductStore(&dm).list(masterdata::ProductView::All, QString());
    if (listed.size() > 5000) listed.resize(5000);
    const QString path = QDir::tempPath() + QStringLiteral("/quorvan-export-bench.xlsx");
    for (auto _ : state)
        sheet::writeCells(path, QStringLiteral("품목관리"),
                          masterdata::productSheet(listed, {"A", "B", "C", "D", "E", "F"}));
    state.counters["rows"] = double(listed.size());
    QFile::remove(path);
    dm.disconnectAll();
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_ImportProducts", &BM_ImportProducts)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_ImportBooks", &BM_ImportBooks)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_ExportProducts", &BM_ExportProducts)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
}
}  // namespace
}  // namespace import_bench

int suites::importBench(int argc, char** argv) {
    using namespace import_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("import bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
