// The electronic batch on the ten-year data file: 2,000 rows (the customers of the last month's
// taxable sales, taken round again when there are fewer) sent through the SmileEDI stand-in with
// no pause, each row's number claimed and its listed deal headers marked, embedded. The run is
// also timed inside one outer write up to its commit, so that the share of the per-row commits
// shows. Fresh copies of the file, made outside the timing.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/dbmdl.h"
#include "einvoice/BatchIssue.h"
#include "invoices/BatchSelection.h"
#include "platform/db/ReadQuery.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/ui/MessageBox.h"

namespace einvoice_batch_bench {
namespace {

// Measures issuing a batch of electronic invoices, with a commit for each row or with all rows
// inside one outer write. Each iteration copies the file named by gSource, finds the last sale
// date, turns that month's customers into the batch rows and runs them through an agent with
// canned replies. The time is taken by a stopwatch around the run alone and handed to the library,
// so both variants are registered with manual time. The entry point must set gSource before the
// benchmarks run.
QString gSource;
constexpr int kRows = 2000;

// Answers each message with Ok and each modal dialog with 0 at once, so that nothing raised during
// a batch waits for a user who is not there.
class Quiet : public ui::Handler {
  public:
    ui::Answer message(ui::MessageKind, const QString&, const QString&) override {
        return ui::Answer::Ok;
    }
    int modal(QDialog*) override { return 0; }
};

QDate lastSaleDate(Tdbmdl_f& dm) {
    db::ReadQuery read(dm.Sale_Database1);
    read.q.setSql(
        QStringLiteral("select max(cs_date) from maechul_sum where cs_gbcode_first = "
                       "'A'"));
    read.q.open();
    // Only the first ten characters are parsed, because the format must match the whole text and a
    // time after the date would make the result invalid.
    return read.q.eof() ? QDate()
                        : QDate::fromString(read.q.field(0).asString().left(10),
                                            QStringLiteral("yyyy-MM-dd"));
}

std::vector<einvoice::BatchElectronicRow> rowsOf(Tdbmdl_f& dm, const QDate& day) {
    invoices::BatchFilter f;
    f.start = QDate(day.year(), day.month(), 1).toString(QStringLiteral("yyyy-MM-dd"));
    f.end = day.toString(QStringLiteral("yyyy-MM-dd"));
    const std::vector<invoices::BatchCustomer> customers =
        invoices::BatchSelection(dm).customers(f, QStringLiteral("코드순"));
    std::vector<einvoice::BatchElectronicRow> rows;
    // Leaving here keeps the remainder below from dividing by zero; batch() takes the empty result
    // as a reason to skip.
    if (customers.empty()) return rows;
    for (int i = 0; i < kRows; ++i) {
        // Customers repeat until the batch is full: with 700 of them, row 700 is customer 0 again,
        // with the same cover and amounts as row 0.
        const invoices::BatchCustomer& c = customers[size_t(i) % customers.size()];
        einvoice::BatchElectronicRow r;
        r.cuNo = c.cuNo;
        r.cover = c.cover;
        r.inv.date = day;
        r.inv.own.name = QStringLiteral("쿼르반상사");
        r.inv.counter.number = c.saup;
        r.inv.counter.name = c.name.isEmpty() ? QStringLiteral("거래처") : c.name;
        r.inv.counter.address = einvoice::joinedAddress(c.add1, c.add2);
        r.inv.item = c.summary;
        r.inv.supply = double(c.supply.value());
        r.inv.vat = double(c.vat.value());
        r.inv.total = double(c.total.value());
        rows.push_back(r);
    }
    return rows;
}

void batch(benchmark::State& state, bool commit) {
    const QString copy = QCoreApplication::applicationDirPath() +
                         (commit ? QStringLiteral("/ebatch_bench.idb")
                                 : QStringLiteral("/ebatch_bench_nocommit.idb"));
    Quiet quiet;
    // quiet is declared first so that it outlives the handler that points to it.
    ui::ScopedHandler handler(&quiet);
    einvoice::SmileEdiStandIn agent;
    agent.replies = {{QStringLiteral("SmSetUserInfo"), true},
                     {QStringLiteral("SmInitTax"), true},
                     {QStringLiteral("SmSendTax"), true},
                     {QStringLiteral("SmTaxState"), QByteArray("S")}};
    for (auto _ : state) {
        // The reported figure is the manual time set below; pausing keeps the preparation out of
        // the library's own clocks as well.
        state.PauseTiming();
        if (!benchdata::freshCopy(gSource, copy)) {
            // SkipWithError does not leave the loop by itself, so the return is needed to keep the
            // missing copy from being opened.
            state.SkipWithError("the data file could not be copied");
            return;
        }
        Tdbmdl_f dm;
        dm.connectMain(copy);
        benchdata::ensureStep(dm, "21-serial-count-key.sql", "SERIAL_COUNT_MONTH_KEY");
        std::vector<einvoice::BatchElectronicRow> rows = rowsOf(dm, lastSaleDate(dm));
        if (rows.empty()) {
            state.SkipWithError("no sales in the last month");
            return;
        }
        einvoice::BatchElectronicRun run(dm, einvoice::BatchService::SmileEdi);
        // The run holds only a pointer; the agent is declared outside the loop and so outlives it.
        run.agent = &agent;
        run.issuer = {"CH", "2148612345", "id", "pw"};
        state.ResumeTiming();
        QElapsedTimer clock;
        double seconds = 0;
        int issued = 0;
        clock.start();
        if (commit) {
            issued = run.run(rows, {}, {}).issued;
            seconds = double(clock.nsecsElapsed()) / 1e9;
        } else {
            dm.write([&] {
                // Restarting the clock here leaves out the opening of the outer write, and reading
                // it before the lambda returns leaves out the commit. The difference from the
                // other variant is therefore the share of the per-row commits.
                clock.start();
                issued = run.run(rows, {}, {}).issued;
                seconds = double(clock.nsecsElapsed()) / 1e9;
            });
        }
        // The library expects seconds, hence the division of the nanoseconds: 2,500,000,000 ns
        // becomes 2.5.
        state.SetIterationTime(seconds);
        agent.clear();
        state.PauseTiming();
        // A batch that stopped early would look fast, so its time must not count. There is no
        // return here, so the copy is still closed and removed.
        if (issued != kRows) state.SkipWithError("not every row was issued");
        dm.disconnectAll();
        QFile::remove(copy);
        state.ResumeTiming();
    }
}

void BM_ElectronicBatchOf2000Rows(benchmark::State& state) {
    batch(state, true);
}

void BM_ElectronicBatchOf2000RowsWithoutCommit(benchmark::State& state) {
    batch(state, false);
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    // Each repetition calls batch() anew and issues one batch on its own copy, so no run meets
    // serial numbers claimed by another.
    benchmark::RegisterBenchmark("BM_ElectronicBatchOf2000Rows", &BM_ElectronicBatchOf2000Rows)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("BM_ElectronicBatchOf2000RowsWithoutCommit",
                                 &BM_ElectronicBatchOf2000RowsWithoutCommit)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
}
}  // namespace
}  // namespace einvoice_batch_bench

int suites::einvoiceBatchBench(int argc, char** argv) {
    using namespace einvoice_batch_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("quorvan_einvoice_batch_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
