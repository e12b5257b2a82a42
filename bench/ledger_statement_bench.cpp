// Statements from the ledgers on the ten-year data file, on a copy with the ledger's indexes:
// the batch list of the busiest month (every customer, every goods kind), the batch issue of
// that month to the printer sink with every header's mark (and the marks alone, for the
// commit's share), the selection window's query for the busiest customer over a month, and the
// single statement's target, document and mark of a three-header group.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/dbmdl.h"
#include "common/deal/StatementPrinter.h"
#include "common/program/ProgramState.h"
#include "deals/CustomerLedger.h"
#include "deals/LedgerStatements.h"
#include "platform/db/Rows.h"
#include "platform/print/PrintOut.h"
#include "platform/ui/MessageBox.h"
#include "statements/BatchStatementIssue.h"
#include "statements/SelectionStatement.h"
#include "statements/StatementDocument.h"
#include "statements/StatementIssue.h"
#include "statements/myungse.h"

namespace ledger_statement_bench {
namespace {

QString gSource;

struct Prepared {
    Tdbmdl_f dm;
    QString monthStart, monthEnd;  // the busiest month
    int customer = 0;              // the busiest customer of that month
    int groupSale = 0;             // a sale header of a three-header group
    std::vector<deals::LedgerHeader> group;
    Prepared() {
        const QString copy = gSource + QStringLiteral(".ledgerstmt");
        const bool made = benchdata::freshCopy(gSource, copy);
        dbmdl_f = &dm;
        dm.connectMain(copy);
        if (!made) return;
        benchdata::ensureStep(dm, "12-ledger-indexes.sql", "MAECHUL_SUM_CU_DATE");
        db::Transaction& tr = *dm.List_Transaction1;
        const QString month =
            db::firstRow(tr, QStringLiteral("select first 1 substring(cs_date from 1 for 7) as m "
                                            "from maechul_sum where cs_gbcode_first in ('A', "
                                            "'B', 'C', 'D') group by 1 order by count(*) desc"))
                ->text("m");
        monthStart = month + QStringLiteral("-01");
        monthEnd = month + QStringLiteral("-31");
        customer =
            int(db::firstRow(tr,
                             QStringLiteral("select first 1 cs_cu_no from maechul_sum "
                                            "where cs_date between :s and :e group by "
                                            "cs_cu_no order by count(*) desc"),
                             {{QStringLiteral("s"), monthStart}, {QStringLiteral("e"), monthEnd}})
                    ->integer("cs_cu_no"));
        const std::optional<db::Row> g = db::firstRow(
            tr, QStringLiteral("select first 1 cs_maech from maechul_sum where cs_maech <> '' "
                               "group by cs_maech having count(*) = 3"));
        if (g)
            for (const db::Row& r :
                 db::rows(tr,
                          QStringLiteral("select cs_no, cs_gbcode_first, cs_maech from "
                                         "maechul_sum where cs_maech = :m order by cs_no"),
                          {{QStringLiteral("m"), g->text("cs_maech")}})) {
                deals::LedgerHeader h;
                h.cs_no = int(r.integer("cs_no"));
                h.kind = r.text("cs_gbcode_first").trimmed().at(0);
                h.maech = r.text("cs_maech").trimmed();
                group.push_back(h);
            }
    }
};

Prepared& prepared() {
    static Prepared p;
    return p;
}

void BM_BatchListBusiestMonth(benchmark::State& state) {
    Prepared& p = prepared();
    if (p.monthStart.isEmpty()) return state.SkipWithError("no copy");
    TProgramState st;
    std::size_t n = 0;
    for (auto _ : state)
        n = statements::BatchStatementIssue(&p.dm)
                .load(p.monthStart, p.monthEnd, statements::BatchKinds::All, st)
                .size();
    state.counters["headers"] = double(n);
}

// Every header of the busiest month printed at once to the sink and marked, one by one.
void BM_BatchIssueBusiestMonth(benchmark::State& state) {
    Prepared& p = prepared();
    if (p.monthStart.isEmpty()) return state.SkipWithError("no copy");
    statements::StatementOutput output(&p.dm);
    statement::setPrinter(&output);
    print::setPrinterSink([](const print::PrintedDocument& d) { benchmark::DoNotOptimize(&d); });
    TProgramState st;
    const std::vector<statements::BatchRow> rows = statements::BatchStatementIssue(&p.dm).load(
        p.monthStart, p.monthEnd, statements::BatchKinds::All, st);
    for (auto _ : state) {
        const auto run = statements::BatchStatementIssue(&p.dm).issue(
            rows, false, [] { return false; }, {}, nullptr);
        if (run.results.size() != rows.size()) state.SkipWithError("not every header issued");
    }
    state.counters["statements"] = double(rows.size());
    state.counters["per_statement_ms"] = benchmark::Counter(
        double(rows.size()) * 1e-3,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    print::setPrinterSink({});
    statement::setPrinter(nullptr);
}

// The marks of that month alone, one committed write per header as the loop writes them.
void BM_BatchMarksBusiestMonth(benchmark::State& state) {
    Prepared& p = prepared();
    if (p.monthStart.isEmpty()) return state.SkipWithError("no copy");
    TProgramState st;
    const std::vector<statements::BatchRow> rows = statements::BatchStatementIssue(&p.dm).load(
        p.monthStart, p.monthEnd, statements::BatchKinds::All, st);
    for (auto _ : state)
        for (const statements::BatchRow& r : rows) statements::markIssued(&p.dm, {r.cs_no});
    state.counters["per_mark_ms"] = benchmark::Counter(
        double(rows.size()) * 1e-3,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The selection window's reads: the customer and his lines and settlements of the month.
void BM_SelectionBusiestCustomerMonth(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.customer) return state.SkipWithError("no copy");
    const statements::SelectionStatement s(&p.dm);
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.customer(p.customer));
        n = s.load(p.customer, p.monthStart, p.monthEnd, statements::Side::Sales).size();
        benchmark::DoNotOptimize(statements::selectionTotals({}, statements::Side::Sales, {}));
    }
    state.counters["rows"] = double(n);
}

// "건별" on the collection of a three-header group: the target, the statement's document and
// the mark, without laying out the sheets.
void BM_SingleStatementThreeHeaderGroup(benchmark::State& state) {
    Prepared& p = prepared();
    if (p.group.size() != 3) return state.SkipWithError("no three-header group");
    deals::LedgerSelection sel;
    sel.choose(p.group.back(), 2);
    for (auto _ : state) {
        const int target = deals::statementTarget(p.group, sel);
        statement::StatementRequest r;
        r.header = target;
        r.caller = QStringLiteral("DealManagement");
        benchmark::DoNotOptimize(statements::readStatement(&p.dm, r));
        statements::markIssued(&p.dm, {target});
    }
}

// The same group's parts apart: the statement's document, and the mark with its commit.
void BM_SingleStatementDocumentOnly(benchmark::State& state) {
    Prepared& p = prepared();
    if (p.group.size() != 3) return state.SkipWithError("no three-header group");
    deals::LedgerSelection sel;
    sel.choose(p.group.back(), 2);
    statement::StatementRequest r;
    r.header = deals::statementTarget(p.group, sel);
    r.caller = QStringLiteral("DealManagement");
    for (auto _ : state) benchmark::DoNotOptimize(statements::readStatement(&p.dm, r));
}

void BM_StatementSettingsOnly(benchmark::State& state) {
    Prepared& p = prepared();
    for (auto _ : state) {
        statements::StatementDocument d;
        statements::readStatementSettings(&p.dm, d);
        benchmark::DoNotOptimize(d);
    }
}

void BM_SingleStatementMarkOnly(benchmark::State& state) {
    Prepared& p = prepared();
    if (p.group.size() != 3) return state.SkipWithError("no three-header group");
    for (auto _ : state) statements::markIssued(&p.dm, {p.group.front().cs_no});
}

struct Yes : ui::Handler {
    ui::Answer message(ui::MessageKind, const QString&, const QString&) override {
        return ui::Answer::Yes;
    }
    int modal(QDialog*) override { return 0; }
};

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_BatchListBusiestMonth", &BM_BatchListBusiestMonth)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_BatchIssueBusiestMonth", &BM_BatchIssueBusiestMonth)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_BatchMarksBusiestMonth", &BM_BatchMarksBusiestMonth)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_SelectionBusiestCustomerMonth",
                                 &BM_SelectionBusiestCustomerMonth)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SingleStatementThreeHeaderGroup",
                                 &BM_SingleStatementThreeHeaderGroup)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SingleStatementDocumentOnly", &BM_SingleStatementDocumentOnly)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_StatementSettingsOnly", &BM_StatementSettingsOnly)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SingleStatementMarkOnly", &BM_SingleStatementMarkOnly)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
}  // namespace
}  // namespace ledger_statement_bench

int suites::ledgerStatementBench(int argc, char** argv) {
    using namespace ledger_statement_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Yes yes;
    ui::ScopedHandler handler(&yes);
    gSource = benchdata::sourceFile("ledger statement bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
