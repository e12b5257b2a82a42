// The deal line reports on the ten-year data file: 조회 over one year to a filled grid with its
// footer and groups, per window, and the subject finder's 모두 and 찾기. The subject windows take
// the subject with the most lines of the year; the all-lines window every line of the year.
//
// The data file gets the report indexes when it lacks them, as an upgraded file does.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <cstdio>
#include <memory>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/DataFile.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridData.h"
#include "reports/DealKindTotalsReport.h"
#include "reports/DealLineReport.h"
#include "reports/DealTotalsReport.h"
#include "reports/LatestPriceReport.h"
#include "reports/MonthlyTotalsReport.h"
#include "reports/PriceChangeReport.h"

namespace report_bench {
namespace {

// Points at the data module that lives on the stack of suites::reportBench. It is set before the
// connection is opened, and the helpers below reach the database through it, so they can run only
// after that.
Tdbmdl_f* gDm = nullptr;
// Four-digit text, because it is pasted into SQL and ISO dates. It is one less than the year of
// the newest line: a newest ch_date of 2025-03-10 gives "2024". It has to be set before busiest()
// and registerAll() run.
QString gYear;
// The subjects that busiest() found for gYear; 0 means that the year has no line with such a
// subject.
qint64 gProduct = 0, gCustomer = 0, gEmployee = 0;

// Gives the first field of the first row as text, or a null string when there is no row, which the
// callers' number conversions turn into 0. Each call uses a read query of its own, which ends with
// the call.
QString scalar(const QString& sql) {
    db::ReadQuery read(gDm->Sale_Database1);
    read.q.setSql(sql);
    read.q.open();
    return read.q.isEmpty() ? QString() : read.q.field(0).asString();
}

// The subject with the most lines of the year.
qint64 busiest(const char* column) {
    // The column name is pasted in because SQL parameters cannot stand for identifiers, so callers
    // pass only literals. The two-argument arg() fills every %1 and %2 in a single pass. Lines
    // whose number is 0 are left out, or they could win as one large group. With equal counts no
    // second sort key decides which subject comes first.
    return scalar(QStringLiteral("select first 1 %1 from maechul where ch_date between '%2-01-01' "
                                 "and '%2-12-31' and %1 <> 0 group by %1 order by count(*) desc")
                      .arg(QLatin1String(column), gYear))
        .toLongLong();
}

void ensureReportIndexes() {
    benchdata::ensureStep(*gDm, "06-report-indexes.sql", "MAECHUL_REP_PR_DATE");
}

// The later steps of indexes that a file made today has, when the file lacks them: the product
// and customer lookups', the monthly totals' and the monthly sums that values at a date read.
void ensureLaterIndexes() {
    benchdata::ensureStep(*gDm, "07-customer-indexes.sql", "CUSTOMER_IDX4");
    benchdata::ensureStep(*gDm, "08-product-indexes.sql", "MAECHUL_PR_CU_DATE");
    benchdata::ensureStep(*gDm, "16-deal-report-indexes.sql", "MAECHUL_SUM_REP_KIND_DATE");
    benchdata::ensureStep(*gDm, benchdata::kMonthSumsStep, benchdata::kMonthSumsKey);
}

// The monthly windows over the year, sales.
template <class T>
void BM_Monthly(benchmark::State& state) {
    // The window is built once outside the loop, so only the repeated 조회 is timed and not its
    // construction.
    auto w = std::make_unique<T>();
    w->spe_year->setValue(gYear.toInt());
    for (auto _ : state) {
        w->ac_viewExecute();
        // Reading a footer value uses the result of the pass, so the compiler cannot treat it as
        // unneeded.
        benchmark::DoNotOptimize(w->grid().footerValue(0));
    }
    state.counters["rows"] = w->grid().recordCount();
}

// Times 조회 for a window with a date range. The window, its dates and its focused card are set up
// before the loop, so each pass repeats the same query. Windows that take no subject are
// registered with subject 0.
template <class T>
void BM_View(benchmark::State& state, qint64 subject) {
    auto w = std::make_unique<T>();
    w->startdate->setDate(QDate::fromString(gYear + QStringLiteral("-01-01"), Qt::ISODate));
    w->enddate->setDate(QDate::fromString(gYear + QStringLiteral("-12-31"), Qt::ISODate));
    // The finder pointer is null in a window without one. Otherwise the cards are searched one by
    // one for the key of the subject; if no card has it, the focus stays where the window put it.
    if (w->finder)
        for (int i = 0; i < w->finder->cardCount(); ++i)
            if (w->finder->cxGrid2TV1->key(i) == subject) w->finder->setFocusedCard(i);
    // The clock is tied to this window's grid, so it must be made after the window and started
    // again right before each 조회.
    benchdata::FirstScreenClock first(w->grid());
    // Overwritten on each pass, so the counter shows the last pass of a run and not an average
    // over its passes.
    double firstMs = 0;
    for (auto _ : state) {
        first.start();
        w->ac_viewExecute();
        firstMs = first.ms();
        benchmark::DoNotOptimize(w->grid().footerValue(0));
    }
    state.counters["rows"] = w->grid().recordCount();
    state.counters["groups"] = double(w->grid().topGroups().size());
    // From 조회 until the grid took its first rows; the rest of the time counts the footer.
    state.counters["first_screen_ms"] = firstMs;
}

// The all-lines statement alone, fetched whole without a grid: what of the window's time is the
// database's.
void BM_Product3StatementOnly(benchmark::State& state) {
    // Built once before the loop, so putting the statement together is not timed. Subject 0 goes
    // with the all-lines kind, and the dates cover the same year as the window's benchmark.
    const reports::ReportQuery rq = reports::dealLineQuery(
        reports::dealLineKind(QStringLiteral("TReportProduct3_f")), reports::Side::Out, 0,
        gYear + QStringLiteral("-01-01"), gYear + QStringLiteral("-12-31"), QString());
    // This query belongs to the data module and is shared, so each pass closes it before giving it
    // new text, and it is closed again at the end.
    db::Query* q = gDm->Calc_Query1;
    for (auto _ : state) {
        q->close();
        // With argument 1 the text is cut at the first line that starts with "order by", and
        // section() keeps what stands before it. The match is case-sensitive and needs the line
        // break; without a match the whole statement would run. The difference between the two
        // runs is the cost of sorting.
        q->setSql(state.range(0) ? rq.sql.section(QStringLiteral("\norder by"), 0, 0) : rq.sql);
        // The binds are given again on every pass, after the text they belong to has been set.
        for (const db::Param& p : rq.binds) q->bind(p.name, p.value);
        q->open();
    }
    // Read while the query is still open, before the final close.
    state.counters["rows"] = q->recordCount();
    state.SetLabel(state.range(0) ? "without its order line" : "as the window runs it");
    q->close();
}

// What a side-by-side read pays before its first statement: a reader's attachment to the open
// file with its snapshot transaction, made and ended.
void BM_ReaderAttachment(benchmark::State& state) {
    const db::Database& source = *gDm->Sale_Database1;
    for (auto _ : state) {
        // Made inside the loop so that each pass pays for a whole attachment. The transaction is
        // declared after the database it points to and is therefore destroyed before it.
        db::Database d;
        d.databaseName = source.databaseName;
        d.userName = source.userName;
        d.password = source.password;
        d.connect();
        db::Transaction tr;
        tr.defaultDatabase = &d;
        // The parameters must be in place before the transaction starts, as they decide how it is
        // started.
        tr.params = db::Transaction::snapshotReadParams();
        tr.startTransaction();
        // The transaction ends before its database is closed; both steps are part of the measured
        // time.
        tr.commit();
        d.close();
    }
}

// Calls the click handler directly, so no mouse event is timed. The same window serves every pass,
// so later passes fill a finder that already holds cards.
void BM_FinderAllProducts(benchmark::State& state) {
    TReportProduct18_f w;
    for (auto _ : state) w.finder->btn_allClick();
    state.counters["cards"] = w.finder->cardCount();
}

void BM_FinderFindCustomers(benchmark::State& state) {
    TReportProduct12_f w;
    // The search field and the text are set once, and each pass repeats the same search.
    w.finder->cmb_find->setCurrentIndex(0);
    w.finder->edt_find->setText(QStringLiteral("상"));
    for (auto _ : state) w.finder->btn_findClick();
    state.counters["cards"] = w.finder->cardCount();
    // The size of the whole customer table, to set against the number of cards found. It is read
    // after the loop and so is not timed.
    state.counters["customers"] =
        scalar(QStringLiteral("select count(*) from customer")).toDouble();
}

// Must run after the subjects are known: each registration takes its subject by value, and a later
// change of the globals would not reach it.
void registerAll() {
    // Registers one window with its subject. Real time is used so that waiting for the database
    // counts as well, not only this thread's processor time. Of the five repetitions only the
    // aggregates, such as mean and median, are printed.
    auto reg = [](const char* name, void (*fn)(benchmark::State&, qint64), qint64 subject) {
        benchmark::RegisterBenchmark(name, fn, subject)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    };
    // The subject has to fit what the window's finder lists, which the window's name does not
    // tell: ReportEmployee5 and ReportEmployee4 take a product, ReportProduct12 a customer.
    reg("ReportProduct18_view_year", &BM_View<TReportProduct18_f>, gProduct);
    reg("ReportProduct11_view_year", &BM_View<TReportProduct11_f>, gProduct);
    reg("ReportEmployee5_view_year", &BM_View<TReportEmployee5_f>, gProduct);
    reg("ReportProduct12_view_year", &BM_View<TReportProduct12_f>, gCustomer);
    reg("ReportEmployee3_view_year", &BM_View<TReportEmployee3_f>, gEmployee);
    reg("ReportProduct3_view_year", &BM_View<TReportProduct3_f>, 0);
    reg("ReportCustomer1_view_year", &BM_View<TReportCustomer1_f>, gCustomer);
    reg("ReportEmployee2_view_year", &BM_View<TReportEmployee2_f>, gEmployee);
    reg("ReportProduct6_view_year", &BM_View<TReportProduct6_f>, 0);
    reg("ReportProduct16_view_year", &BM_View<TReportProduct16_f>, 0);
    reg("ReportProduct1_view_year", &BM_View<TReportProduct1_f>, gProduct);
    reg("ReportEmployee4_view_year", &BM_View<TReportEmployee4_f>, gProduct);
    reg("ReportProduct20_view_year", &BM_View<TReportProduct20_f>, gProduct);
    reg("ReportCustomer3_view_year", &BM_View<TReportCustomer3_f>, gCustomer);
    reg("ReportEmployee1_view_year", &BM_View<TReportEmployee1_f>, gEmployee);
    reg("ReportProduct14_view_year", &BM_View<TReportProduct14_f>, gProduct);
    reg("ReportProduct15_view_year", &BM_View<TReportProduct15_f>, gProduct);
    reg("ReportProduct19_view_year", &BM_View<TReportProduct19_f>, gProduct);
    reg("ReportProduct4_view_year", &BM_View<TReportProduct4_f>, gProduct);
    reg("ReportProduct5_view_year", &BM_View<TReportProduct5_f>, gCustomer);
    reg("ReportProduct17_view_year", &BM_View<TReportProduct17_f>, gProduct);
    reg("ReportProduct9_view_year", &BM_View<TReportProduct9_f>, gProduct);
    reg("ReportProduct10_view_year", &BM_View<TReportProduct10_f>, gCustomer);
    // These windows take a year and no subject, so their function has another signature and cannot
    // go through reg.
    for (const auto& [name, fn] :
         {std::pair{"ReportCustomer2_view_year", &BM_Monthly<TReportCustomer2_f>},
          std::pair{"ReportProduct13_view_year", &BM_Monthly<TReportProduct13_f>}})
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    // The two arguments arrive as state.range(0) and give two results: 0 for the full statement, 1
    // for the one without its order line.
    benchmark::RegisterBenchmark("ReportProduct3_statement_only", &BM_Product3StatementOnly)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("ReaderAttachment", &BM_ReaderAttachment)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("Finder_all_products", &BM_FinderAllProducts)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("Finder_find_customers", &BM_FinderFindCustomers)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

}  // namespace
}  // namespace report_bench

int suites::reportBench(int argc, char** argv) {
    using namespace report_bench;
    // Qt chooses its platform plugin while QApplication is constructed, so this must come first. A
    // value already set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication takes its own options out of argv, then the benchmark library takes its own;
    // whatever is left counts as unrecognized and ends the run with 1.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    QString path = qEnvironmentVariable("QUORVAN_BENCH_DB");
    if (path.isEmpty()) path = QStringLiteral(QUORVAN_BENCH_DEFAULT_DB);
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "quorvan_report_bench: no data file at %s\n",
                     path.toUtf8().constData());
        return 1;
    }
    Tdbmdl_f dm;
    // Both pointers are set before connecting, so code that uses either one finds the same module.
    dbmdl_f = gDm = &dm;
    try {
        dm.connectMain(QFileInfo(path).absoluteFilePath());
        ensureReportIndexes();
        ensureLaterIndexes();
        // The last whole year of the file.
        gYear = QString::number(
            scalar(QStringLiteral("select max(ch_date) from maechul")).left(4).toInt() - 1);
        // Pins the program's date inside the measured year, so it does not depend on the day of
        // the run.
        programState().nowdate = QDateTime(QDate(gYear.toInt(), 12, 15), QTime(9, 0));
        // These lookups filter by gYear and so must follow it.
        gProduct = busiest("ch_pr_no");
        gCustomer = busiest("ch_cu_no");
        gEmployee = busiest("ch_da_no");
        std::printf("data file %s, year %s, product %lld, customer %lld, employee %lld\n",
                    path.toUtf8().constData(), gYear.toUtf8().constData(),
                    static_cast<long long>(gProduct), static_cast<long long>(gCustomer),
                    static_cast<long long>(gEmployee));
        registerAll();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "quorvan_report_bench: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    benchmark::Shutdown();
    // The connections are closed and the global pointer is cleared while the module still exists,
    // so the pointer does not outlive it.
    dm.disconnectAll();
    dbmdl_f = nullptr;
    return 0;
}
