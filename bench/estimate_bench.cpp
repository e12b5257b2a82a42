// Estimates on the ten-year data file: the list of one year with the lines of its last document,
// one document's lines, saving a new 100-line estimate (with and without its commit), saving it
// again with one line changed, and its print preview to the first page. Runs on a copy that gets
// the generator's estimates and purchase orders when it has none; the generated file is never
// changed.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include "BenchData.h"
#include "DataGenerator.h"
#include "Suites.h"
#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "estimates/EstimateManagement.h"
#include "estimates/EstimatePrint.h"
#include "estimates/EstimateStore.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

namespace estimate_bench {
namespace {

// Times the estimate window, the store and the print preview against one shared working copy.
// estimateBench registers the benchmarks, sets up Qt and the message handler, and fills gSource.
// The first benchmark to call prepared() then builds the Prepared object, which opens the copy and
// picks a customer. The save benchmarks add documents to that same copy, so what one writes stays
// there for those that run after it. gSource has to be set before the run starts, because the
// copy's path is made from it.
QString gSource;

using estimates::DocKind;
using estimates::EstimateDraft;

// The constructor does all the setup. ok turns true only at its very end, so a benchmark that
// finds it false skips with an error instead of timing a half-prepared file.
struct Prepared {
    Tdbmdl_f dm;
    int customer = 0;
    bool ok = false;
    Prepared() {
        const QString copy = gSource + QStringLiteral(".estimate");
        const bool made = benchdata::freshCopy(gSource, copy);
        // The global dbmdl_f is pointed at this module before anything else uses the copy. The
        // Prepared object is static, so the pointer stays good through every benchmark.
        dbmdl_f = &dm;
        dm.connectMain(copy);
        if (!made) return;
        benchdata::ensureStep(dm, "13-stock-indexes.sql", "ESTIMATE_DATE");
        db::Transaction& tr = *dm.List_Transaction1;
        // A missing count is taken as 0 too. A copy that already holds estimates keeps them, and
        // nothing is generated.
        if (db::scalar<qint64>(tr, QStringLiteral("select count(*) from estimate")).value_or(0) ==
            0) {
            benchdata::Options o;
            o.estimates = true;
            const benchdata::Counts c = benchdata::addEstimates(*dm.Sale_Database1, o);
            std::fprintf(stderr, "added %lld estimates (%lld lines), %lld orders (%lld lines)\n",
                         c.estimates, c.estimateLines, c.orders, c.orderLines);
            // Ends the transaction that did the counting and begins another, so the customer query
            // below runs in one started after the generated rows were added.
            tr.commit();
            tr.startTransaction();
        }
        // There is no order by, so this is whichever customer the database hands over first. The
        // result is used without a check, so the file needs at least one customer.
        customer = int(db::firstRow(tr, QStringLiteral("select first 1 cu_no from customer"))
                           ->integer("cu_no"));
        ok = true;
    }
};

// The static local is built on the first call only. The benchmark library may call a function
// several times to settle its iteration count, and all those calls share this one copy. A failed
// setup is not tried again.
Prepared& prepared() {
    static Prepared p;
    return p;
}

// Builds the same draft on every call, apart from the customer, so that runs can be compared.
// Nothing is stored here.
EstimateDraft hundredLines(int customer) {
    EstimateDraft d;
    d.header.kbGubun = QStringLiteral("견적서");
    // This date lies outside 2024, the period the two list benchmarks show, so the saved drafts do
    // not lengthen their lists.
    d.header.date = QStringLiteral("2025-06-15");
    d.header.delivery = QStringLiteral("2025-06-30");
    d.header.cu_no = customer;
    d.header.susin = QStringLiteral("벤치상사");
    d.header.damdang = QStringLiteral("김담당");
    d.header.msg[0] = QStringLiteral("항상 감사드립니다.");
    for (int i = 0; i < 100; ++i) {
        estimates::EstimateLine l;
        l.code = QStringLiteral("P%1").arg(i);
        l.pummyung = QStringLiteral("품목 %1").arg(i + 1);
        l.gukuk = QStringLiteral("A4");
        l.danwi = QStringLiteral("EA");
        // Quantities run from 1 to 7 and prices rise by 10 a line: line index 10 gets 10 % 7 + 1 =
        // 4 at a price of 1100.
        l.su = money::Decimal3::fromDouble(i % 7 + 1);
        l.dan = money::Decimal3::fromDouble(1000 + 10 * i);
        // Every third line, starting with index 0, gets "O": 34 lines against 66 with "I".
        l.vatKind = i % 3 ? QStringLiteral("I") : QStringLiteral("O");
        // Comes after quantity, price and VAT kind are set, since the amounts are worked out from
        // the line's own fields.
        l.computeAmounts();
        d.lines.push_back(l);
    }
    return d;
}

void BM_ListOneYearWithFirstDetail(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.ok) return state.SkipWithError("no copy");
    TEstimateManagement_f w;
    w.period->setPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
    // Building the window and setting its period stay outside the loop. Each pass times a reload
    // and the choice of the last row.
    for (auto _ : state) {
        w.db_refresh();
        w.chooseRow(w.Grid1->data().recordCount() - 1);
    }
    state.counters["documents"] = w.Grid1->data().recordCount();
}

void BM_DocumentLines(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.ok) return state.SkipWithError("no copy");
    TEstimateManagement_f w;
    w.period->setPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
    w.db_refresh();
    // The document of the year with the most lines.
    const int biggest = int(db::firstRow(*p.dm.List_Transaction1,
                                         QStringLiteral("select first 1 e.es_no from estimate e "
                                                        "join es_detail d on d.ed_dno = e.es_no "
                                                        "where e.es_date between '2024-01-01' and "
                                                        "'2024-12-31' group by e.es_no order by "
                                                        "count(*) desc"))
                                ->integer("es_no"));
    const ui::GridData& g = w.Grid1->data();
    // The list is searched for the document number because chooseRow takes a row index, not a
    // number. The row stays -1 if the list does not show that document.
    int row = -1;
    for (int i = 0; i < g.recordCount(); ++i)
        if (int(g.number(i, g.columnByName(QStringLiteral("esGrid1TV1no")))) == biggest) row = i;
    // The list was loaded once above, so only the choice of the row is timed.
    for (auto _ : state) w.chooseRow(row);
    state.counters["lines"] = w.Grid2->data().recordCount();
}

void BM_Save100Lines(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.ok) return state.SkipWithError("no copy");
    const EstimateDraft base = hundredLines(p.customer);
    for (auto _ : state) {
        // Each pass saves a fresh copy of the draft, so nothing save may do to its argument
        // reaches the next pass. The copying is part of the measured time.
        EstimateDraft d = base;
        if (!estimates::EstimateStore(&p.dm, DocKind::Estimate).save(d, {}).ok)
            return state.SkipWithError("save failed");
    }
}

// The same save inside an outer action, timed up to its commit and with it: the share of the
// commit (its wait for the disk) in the save.
void BM_Save100LinesCommitShare(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.ok) return state.SkipWithError("no copy");
    const EstimateDraft base = hundredLines(p.customer);
    double work = 0, total = 0;
    for (auto _ : state) {
        EstimateDraft d = base;
        QElapsedTimer t;
        t.start();
        // work is read inside the action once save has returned, total after write has returned.
        // With 40 ms at the first reading and 55 ms at the second, 15 ms count as commit,
        // including whatever else write does after the action.
        p.dm.write([&] {
            estimates::EstimateStore(&p.dm, DocKind::Estimate).save(d, {});
            work += double(t.nsecsElapsed()) / 1e6;
        });
        total += double(t.nsecsElapsed()) / 1e6;
    }
    // kAvgIterations divides the summed milliseconds by the number of passes, so both counters are
    // per save.
    state.counters["work_ms"] = benchmark::Counter(work, benchmark::Counter::kAvgIterations);
    state.counters["commit_ms"] =
        benchmark::Counter(total - work, benchmark::Counter::kAvgIterations);
}

// A stored 100-line estimate with one line changed: written anew under a new number.
void BM_Resave100LinesOneChanged(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.ok) return state.SkipWithError("no copy");
    EstimateDraft d = hundredLines(p.customer);
    estimates::EstimateStore store(&p.dm, DocKind::Estimate);
    // The first save happens outside the timing and gives the loop a stored document to replace.
    if (!store.save(d, {}).ok) return state.SkipWithError("save failed");
    int i = 0;
    for (auto _ : state) {
        // Passes walk through the lines and return to index 0 after 99. The number in the text
        // keeps growing, so a line reached again still gets a text it did not have before.
        d.lines[size_t(i++ % 100)].message = QStringLiteral("변경 %1").arg(i);
        d.linesChanged = true;
        // The draft's own header goes in as the second argument, where a new estimate passes an
        // empty one. Any action other than Replace stops the benchmark, so that a different kind
        // of save is never timed under this name.
        if (store.save(d, d.header).action != estimates::SaveResult::Action::Replace)
            return state.SkipWithError("not written anew");
    }
}

// What the preview does before it shows: the model, the pages laid out, the first one painted.
void BM_Preview100LinesFirstPage(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.ok) return state.SkipWithError("no copy");
    const EstimateDraft d = hundredLines(p.customer);
    // The settings are read once, before the loop, which leaves database reads for them out of the
    // timing.
    const estimates::EstimatePrintSettings s = estimates::readEstimatePrintSettings(&p.dm);
    for (auto _ : state) {
        const auto doc = estimates::estimatePrint(
            estimates::estimatePrintModel(d, s, estimates::estimatePage(s)));
        // Page index 0 is the first page. DoNotOptimize keeps the compiler from dropping an image
        // nobody looks at.
        benchmark::DoNotOptimize(print::renderPageImage(doc, 0, 96));
    }
}

// Answers each message with Yes and returns 0, the value of QDialog::Rejected, for a dialog
// without running it, so no benchmark waits for a user.
struct Yes : ui::Handler {
    ui::Answer message(ui::MessageKind, const QString&, const QString&) override {
        return ui::Answer::Yes;
    }
    int modal(QDialog*) override { return 0; }
};

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    // Real time is used throughout because waiting for the disk or the database does not show up
    // in CPU time. Five repetitions let the spread between runs be seen.
    benchmark::RegisterBenchmark("BM_ListOneYearWithFirstDetail", &BM_ListOneYearWithFirstDetail)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_DocumentLines", &BM_DocumentLines)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_Save100Lines", &BM_Save100Lines)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_Save100LinesCommitShare", &BM_Save100LinesCommitShare)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_Resave100LinesOneChanged", &BM_Resave100LinesOneChanged)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_Preview100LinesFirstPage", &BM_Preview100LinesFirstPage)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
}
}  // namespace
}  // namespace estimate_bench

int suites::estimateBench(int argc, char** argv) {
    using namespace estimate_bench;
    registerBenchmarks();
    // Must come before QApplication is built, which is when Qt picks its platform plugin. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Yes yes;
    ui::ScopedHandler handler(&yes);
    gSource = benchdata::sourceFile("estimate bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
