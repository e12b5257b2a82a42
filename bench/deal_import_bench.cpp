// The spreadsheet imports of deals and settlements on the ten-year data file: 10,000 goods lines
// in 2,500 deals and 10,000 settlement rows, each sheet an .xlsx of the import layout made of
// codes the file holds. The reading (workbook to rows) and the writing (rows to the data file,
// one write action) are timed apart; each writing runs on a fresh copy of the file made outside
// the timing, and the file quorvan_generate made is never changed.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb);
// QUORVAN_BENCH_SERVER a Firebird server ("127.0.0.1/3050") through which the writing opens its
// copies instead of the embedded engine.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/sheet/CellSheet.h"
#include "platform/sheet/SheetReader.h"
#include "statements/DealImport.h"

namespace deal_import_bench {
namespace {

// Times the reading and the writing half of the spreadsheet import, for deals and for settlements.
// The suite's entry point sets gSource; the first benchmark to need a sheet then reads codes from
// that file, builds the .xlsx in the temporary directory and passes its path to read() or write().
// The codes are cached for the life of the process, so gSource must be set before any benchmark
// body runs. read() parses the sheet in each iteration, while write() parses it once before its
// loop and imports the same rows each time.
QString gSource;
constexpr int kRows = 10000;
// Integer division by this forms the deals: 10000 / 4 gives 2500, and a row count that four does
// not divide would leave the last deal short.
constexpr int kLinesPerDeal = 4;

// Stops at n codes in the query's order, so the same file gives the same choice each time. A
// smaller table gives a shorter or empty list, which pick() copes with.
QStringList codes(Tdbmdl_f& dm, const QString& sql, int n) {
    QStringList out;
    for (const db::Row& r : db::rows(*dm.List_Transaction1, sql)) {
        if (out.size() >= n) break;
        out << r.field(0).asString();
    }
    return out;
}

struct Codes {
    QStringList customers, employees, products, books;
};

Codes storedCodes() {
    Tdbmdl_f dm;
    dm.connectMain(gSource);
    Codes c;
    c.customers = codes(dm,
                        QStringLiteral("select cu_code from customer where cu_code <> '' "
                                       "order by cu_no"),
                        500);
    c.employees = codes(dm,
                        QStringLiteral("select da_code from damdang where da_code <> '' "
                                       "order by da_no"),
                        20);
    c.products = codes(dm,
                       QStringLiteral("select pr_code from product where pr_code <> '' "
                                      "order by pr_no"),
                       2000);
    c.books = codes(dm,
                    QStringLiteral("select bo_code from books where bo_code <> '' "
                                   "order by bo_no"),
                    20);
    dm.disconnectAll();
    return c;
}

// Wraps round the list: with 20 employees, index 45 takes entry 5. The empty test has to come
// first, since a remainder by a size of zero is undefined.
QString pick(const QStringList& l, int i) {
    return l.isEmpty() ? QString() : l[i % l.size()];
}

QString goodsSheet(const Codes& c) {
    const QString path = QDir::tempPath() + QStringLiteral("/quorvan-deal-import-bench.xlsx");
    std::vector<sheet::CellRow> rows = {{QStringLiteral("그룹")}};
    const char* kinds[] = {"매출", "매입", "반입", "반출"};
    for (int i = 0; i < kRows; ++i) {
        // Deal values are computed from deal and line values from i, so the rows of one group
        // agree on date, kind, customer and employee. Rows 4 to 7 all give deal 1: group 2, dated
        // 2026-02-02, kind 매입.
        const int deal = i / kLinesPerDeal;
        // The day stops at 28 so that it exists in February too. The money columns agree with each
        // other: row 4 has quantity 5 at 1500, hence 7500, tax 750 and total 8250.
        rows.push_back({QString::number(deal + 1),
                        QStringLiteral("2026-%1-%2")
                            .arg(deal % 12 + 1, 2, 10, QLatin1Char('0'))
                            .arg(deal % 28 + 1, 2, 10, QLatin1Char('0')),
                        QString::fromUtf8(kinds[deal % 4]), pick(c.customers, deal),
                        QStringLiteral("벤치 거래처"), pick(c.employees, deal),
                        QStringLiteral("벤치 사원"), pick(c.products, i),
                        QStringLiteral("벤치 품목 %1").arg(i), QStringLiteral("규격"),
                        QStringLiteral("EA"), double(i % 9 + 1), 1500.0, (i % 9 + 1) * 1500.0,
                        (i % 9 + 1) * 150.0, (i % 9 + 1) * 1650.0, QStringLiteral("별도"),
                        QStringLiteral("벤치 메모")});
    }
    sheet::writeCells(path, QStringLiteral("s"), rows);
    return path;
}

QString settlementSheet(const Codes& c) {
    const QString path = QDir::tempPath() + QStringLiteral("/quorvan-settlement-import-bench.xlsx");
    std::vector<sheet::CellRow> rows = {{QStringLiteral("그룹")}};
    // Two rows make a group and the kind changes every second row, so no group mixes kinds: rows 0
    // and 1 are group 1 with 수금, rows 2 and 3 group 2 with 지불. The amount differs in every row,
    // from 10000 to 19999.
    for (int i = 0; i < kRows; ++i)
        rows.push_back({QString::number(i / 2 + 1), QStringLiteral("2026-03-07"),
                        i % 4 < 2 ? QStringLiteral("수금") : QStringLiteral("지불"),
                        pick(c.customers, i / 2), QStringLiteral("벤치 거래처"),
                        pick(c.employees, i), QStringLiteral("벤치 사원"), pick(c.books, i),
                        QStringLiteral("벤치 장부"), 10000.0 + i, QStringLiteral("벤치 메모")});
    sheet::writeCells(path, QStringLiteral("s"), rows);
    return path;
}

const Codes& fileCodes() {
    static const Codes c = storedCodes();
    return c;
}

void read(benchmark::State& state, const dealimport::Profile& p, const QString& sheet) {
    int n = 0;
    for (auto _ : state) n = int(dealimport::load(p, sheet::readSheet(sheet)).rows.size());
    state.counters["rows"] = n;
}

void write(benchmark::State& state, const dealimport::Profile& p, const QString& sheet,
           const char* suffix) {
    const auto loaded = dealimport::load(p, sheet::readSheet(sheet));
    dealimport::Report report;
    benchdata::onFreshCopies(state, gSource, suffix, [&](Tdbmdl_f& dm) {
        // A refused import marks the benchmark as skipped with the import's own message instead of
        // letting the exception leave the callback.
        try {
            report = dealimport::run(&dm, p, loaded.rows);
        } catch (const dealimport::Failure& f) {
            state.SkipWithError(dealimport::importErrorMessage(p, f).toStdString().c_str());
        }
    });
    state.counters["headers"] = report.headers;
    state.counters["rows"] = report.records;
}

void BM_ReadDealLines(benchmark::State& state) {
    // The library calls this function several times, for calibration and repetitions; the static
    // builds the sheet on the first call only, before the timed loop starts.
    static const QString sheet = goodsSheet(fileCodes());
    read(state, dealimport::goodsProfile(), sheet);
}

void BM_WriteDealLines(benchmark::State& state) {
    static const QString sheet = goodsSheet(fileCodes());
    write(state, dealimport::goodsProfile(), sheet, ".dimport");
}

void BM_ReadSettlements(benchmark::State& state) {
    static const QString sheet = settlementSheet(fileCodes());
    read(state, dealimport::settlementProfile(), sheet);
}

void BM_WriteSettlements(benchmark::State& state) {
    static const QString sheet = settlementSheet(fileCodes());
    write(state, dealimport::settlementProfile(), sheet, ".simport");
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_ReadDealLines", &BM_ReadDealLines)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    // One iteration is one whole import, so the spread shows over the five repetitions. Wall time
    // is used because waiting for the disk or a server costs no CPU time.
    benchmark::RegisterBenchmark("BM_WriteDealLines", &BM_WriteDealLines)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_ReadSettlements", &BM_ReadSettlements)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_WriteSettlements", &BM_WriteSettlements)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5);
}
}  // namespace
}  // namespace deal_import_bench

int suites::dealImportBench(int argc, char** argv) {
    using namespace deal_import_bench;
    registerBenchmarks();
    // Qt picks its platform plugin when the application object is constructed, so the default must
    // be in place before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("deal import bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
