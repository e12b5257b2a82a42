// The transaction statement on the ten-year data file: a statement of 200 goods lines (its
// document read, its sheets composed and the first preview page rendered), and the balance
// before the busiest customer's oldest deal, both as one grouped sum and, for comparison, by
// fetching every later header. Runs on a copy with the ledger's indexes that gets one deal of
// 200 lines for the busiest customer; the generated file is never changed.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchData.h"
#include "Suites.h"
#include "common/balance/BalanceRules.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/print/PrintEngine.h"
#include "platform/ui/MessageBox.h"
#include "statements/StatementDocument.h"
#include "statements/StatementPage.h"

namespace statement_bench {
namespace {

// Set by suites::statementBench before the benchmarks run; Prepared reads it when the first of
// them asks for its data.
QString gSource;

// The working copy and the deals measured on it. The numbers are looked up before the large deal
// is inserted, so that deal affects neither the choice of customer nor the oldest and middle
// headers.
struct Prepared {
    Tdbmdl_f dm;
    // Header numbers, apart from busiest, which is a customer number. They stay 0 when no copy
    // could be made, and the benchmarks test for that.
    int busiest = 0, oldest = 0, middle = 0, big = 0;
    Prepared() {
        // The copy lies beside the source with a longer name: data.idb becomes data.idb.statement.
        const QString copy = gSource + QStringLiteral(".statement");
        const bool made = benchdata::freshCopy(gSource, copy);
        dbmdl_f = &dm;
        dm.connectMain(copy);
        // Leaves every number at 0, so each benchmark reports an error instead of measuring.
        if (!made) return;
        benchdata::ensureStep(dm, "12-ledger-indexes.sql", "MAECHUL_SUM_CU_DATE");
        db::Transaction& tr = *dm.List_Transaction1;
        // Busiest here means the most headers over all years, not the most goods lines.
        busiest = int(db::firstRow(tr, QStringLiteral("select first 1 cs_cu_no from maechul_sum "
                                                      "group by cs_cu_no order by count(*) desc"))
                          ->integer("cs_cu_no"));
        // The header number decides between deals of the same day, in the same order that the walk
        // by rows uses further down.
        oldest = int(db::firstRow(tr,
                                  QStringLiteral("select first 1 cs_no from maechul_sum where "
                                                 "cs_cu_no = :cu order by cs_date, cs_no"),
                                  {{QStringLiteral("cu"), busiest}})
                         ->integer("cs_no"));
        // The worst case of the shorter side: the header halfway through his headers.
        const int n = int(db::firstRow(tr,
                                       QStringLiteral("select count(*) as n from maechul_sum "
                                                      "where cs_cu_no = :cu"),
                                       {{QStringLiteral("cu"), busiest}})
                              ->integer("n"));
        // Positions in "rows" count from 1, and the same number at both ends picks a single row.
        // With 101 headers 101 / 2 + 1 is 51, the exact middle; with 100 it is also 51, and with
        // one header it is 1.
        middle = int(db::firstRow(tr,
                                  QStringLiteral("select cs_no from maechul_sum where cs_cu_no = "
                                                 ":cu order by cs_date, cs_no rows %1 to %1")
                                      .arg(n / 2 + 1),
                                  {{QStringLiteral("cu"), busiest}})
                         ->integer("cs_no"));
        // The header goes in first, because its lines need the number it gets. Both are written
        // within the same write call.
        dm.write([&] {
            db::Transaction& w = *dm.Work_Transaction1;
            // The number of the new header comes back from the insert itself. Its total agrees
            // with the lines below: 200 lines of 10000 plus 1000 tax are 200 × 11000 = 2200000.
            big = int(db::insertReturning(
                          w,
                          QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_da_no, "
                                         "cs_detail, cs_salesum, cs_gbcode_first, cs_memo, "
                                         "cs_maech, cs_myung, cs_tax) values ('2015-06-15', :cu, "
                                         "0, '200', 2200000, 'A', '', '', 'N', 'N') "
                                         "returning cs_no"),
                          {{QStringLiteral("cu"), busiest}})
                          .field(0)
                          .asInt64());
            // Each line points to the new header through ch_dno and has its own name, from 품목 1 to
            // 품목 200. They carry product number 0, so their name, size and unit are written into
            // the line.
            for (int i = 1; i <= 200; ++i)
                db::rows(w,
                         QStringLiteral(
                             "insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, "
                             "ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, "
                             "ch_salegum, ch_salevat, ch_salesum, ch_vat, ch_gbcode_first, "
                             "ch_gbcode_last, ch_dno, ch_maech) values ('2015-06-15', :cu, 0, "
                             "'P', :name, '규격', 'EA', 1, 10000, 10000, 1000, 11000, 'O', 'A', "
                             "'1', :dno, '') returning ch_no"),
                         {{QStringLiteral("cu"), busiest},
                          {QStringLiteral("name"), QStringLiteral("품목 %1").arg(i)},
                          {QStringLiteral("dno"), big}});
        });
    }
};

// Built on the first call and then shared by all benchmarks and their repetitions. Callers ask for
// it before their timing loop, so copying the file and inserting the lines are not measured.
Prepared& prepared() {
    static Prepared p;
    return p;
}

void BM_Statement200Lines(benchmark::State& state) {
    Prepared& p = prepared();
    // Returning at once keeps the timing loop from being entered after the error.
    if (!p.big) return state.SkipWithError("no copy");
    statement::StatementRequest r;
    r.header = p.big;
    r.caller = QStringLiteral("DealManagement");
    for (auto _ : state) {
        // Read anew on every pass, so the time covers the database work as well as the drawing.
        const statements::StatementDocument d = statements::readStatement(&p.dm, r);
        // Composes all pages of the statement, while the next step renders only the first one,
        // index 0.
        const print::PrintedDocument doc =
            statements::composeStatement(statements::twoCopyLayout(), d,
                                         statements::statementPageLayout(d), print::Pass::Preview);
        const QImage first = print::renderPageImage(doc, 0, 96);
        benchmark::DoNotOptimize(first.constBits());
        // Guards the amount of work: with another page count the times could not be compared with
        // earlier ones, so the run is marked as an error.
        if (doc.pageCount() != 14) state.SkipWithError("not 14 pages");
    }
}

// The oldest deal has all the other headers of the customer after it, so this is one extreme of
// the position; the next benchmark takes the middle.
void BM_BalanceBeforeOldestDeal(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.oldest) return state.SkipWithError("no copy");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            balance::customerBalanceBeforeHeader(*p.dm.List_Transaction1, p.busiest, p.oldest));
}

void BM_BalanceBeforeMiddleDeal(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.middle) return state.SkipWithError("no copy");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            balance::customerBalanceBeforeHeader(*p.dm.List_Transaction1, p.busiest, p.middle));
}

// Every header from the deal's date on, fetched and walked.
void BM_BalanceBeforeOldestDealByRows(benchmark::State& state) {
    // Sums the same customer's headers in this loop instead of in the database, for comparison
    // with the grouped sum.
    Prepared& p = prepared();
    if (!p.oldest) return state.SkipWithError("no copy");
    db::Transaction& tr = *p.dm.List_Transaction1;
    // Looked up before the loop, so only the fetch and the walk over the headers are timed.
    const QString date =
        db::firstRow(tr, QStringLiteral("select cs_date from maechul_sum where cs_no = :no"),
                     {{QStringLiteral("no"), p.oldest}})
            ->text("cs_date");
    for (auto _ : state) {
        double moved = 0;
        // The query starts at the deal's date and not at the deal, so headers of that day with a
        // smaller number come first and must stay out. On a day with headers 5, 7 and 9, starting
        // from 7 adds up 7 and 9.
        bool from = false;
        for (const db::Row& row :
             db::rows(tr,
                      QStringLiteral("select cs_no, cs_salesum, cs_gbcode_first from maechul_sum "
                                     "where (cs_date >= :date) and (cs_cu_no = :cu_no) "
                                     "order by cs_date, cs_no"),
                      {{QStringLiteral("date"), date}, {QStringLiteral("cu_no"), p.busiest}})) {
            // Set before the sum is tested, so the deal itself is counted; once set, it stays set
            // for all later rows.
            if (row.integer("cs_no") == p.oldest) from = true;
            // The first character of the deal's code decides the sign with which its total enters
            // the sum, so the code must not be empty.
            if (from)
                moved +=
                    balance::sign(balance::Value::Customer, row.text("cs_gbcode_first").at(0)) *
                    row.number("cs_salesum");
        }
        benchmark::DoNotOptimize(moved);
    }
}

// Answers every question with Yes and runs no dialog.
struct Yes : ui::Handler {
    // Lets a message box raised during a benchmark be answered without a person, so the run does
    // not stop to wait.
    ui::Answer message(ui::MessageKind, const QString&, const QString&) override {
        return ui::Answer::Yes;
    }
    // 0 is the value of QDialog::Rejected, so the caller sees a cancelled dialog.
    int modal(QDialog*) override { return 0; }
};

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    // Unlike the report suite, this one does not ask for aggregates only, so each of the five
    // repetitions is printed as well.
    benchmark::RegisterBenchmark("BM_Statement200Lines", &BM_Statement200Lines)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_BalanceBeforeOldestDeal", &BM_BalanceBeforeOldestDeal)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_BalanceBeforeMiddleDeal", &BM_BalanceBeforeMiddleDeal)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_BalanceBeforeOldestDealByRows",
                                 &BM_BalanceBeforeOldestDealByRows)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
}
}  // namespace
}  // namespace statement_bench

int suites::statementBench(int argc, char** argv) {
    using namespace statement_bench;
    registerBenchmarks();
    // Has to come before QApplication, which picks its platform plugin when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before the scoped handler that points to it, so it is destroyed after that handler.
    Yes yes;
    ui::ScopedHandler handler(&yes);
    // Must be set before the run, since the first benchmark makes its copy from this path. An
    // empty path ends the suite with 1.
    gSource = benchdata::sourceFile("statement bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
