// The cash book on the ten-year data file: the book with the most money rows, over one year,
// for the last and the first whole year of the file. The file gets the monthly sums and the cash
// book's index when it lacks them, as an upgraded file does. What 조회 runs: the item list, the
// rows of the period, the balance at its end by the balance rules (whole months from the monthly
// sums, rows of one month only), the walk back and the four totals; and the same through the
// cash book window, with its grid filled: to its first screen (the window reads the rest as the
// list is scrolled) and read whole, as a print or an export reads it.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

#include "BenchData.h"
#include "Suites.h"
#include "books/CashBookRows.h"
#include "books/ExpenseManagement.h"
#include "common/balance/BalanceRules.h"
#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"

namespace books_bench {
namespace {

Tdbmdl_f* gDm = nullptr;
int gBook = 0;
int gCustomer = 0;
int gFirstYear = 0, gLastYear = 0;

QString scalar(const QString& sql) {
    db::ReadQuery read(gDm->Sale_Database1);
    read.q.setSql(sql);
    read.q.open();
    return read.q.isEmpty() ? QString() : read.q.field(0).asString();
}

QString yearStart(int year) {
    return QStringLiteral("%1-01-01").arg(year);
}
QString yearEnd(int year) {
    return QStringLiteral("%1-12-31").arg(year);
}

// The working date in the year, so that 금일, 금월 and 금년 have rows to sum.
void workIn(int year) {
    programState().nowdate = QDateTime(QDate(year, 12, 15), QTime(9, 0));
}

void BM_CashBookYear(benchmark::State& state) {
    const int year = int(state.range(0));
    workIn(year);
    const books::CashBook book(gDm);
    std::vector<books::CashRow> rows;
    books::CashTotals totals;
    for (auto _ : state) {
        rows = book.rows(gBook, yearStart(year), yearEnd(year));
        totals = books::totalsOf(rows, QStringLiteral("%1-12-15").arg(year));
        benchmark::DoNotOptimize(totals.income[3]);
    }
    state.counters["rows"] = double(rows.size());
    state.counters["later rows"] =
        scalar(QStringLiteral("select count(*) from sugum where su_bo_no = %1 and su_date > '%2'")
                   .arg(gBook)
                   .arg(yearEnd(year)))
            .toDouble();
    state.SetLabel(QStringLiteral("year %1").arg(year).toStdString());
}

// The two statements alone: the rows of the year fetched whole (0), and the signed sum of the
// rows after it by the balance rules (1). What of the time is the database's.
void BM_CashBookStatements(benchmark::State& state) {
    const int year = int(state.range(0));
    const bool later = state.range(1) != 0;
    db::Transaction& tr = *gDm->List_Transaction1;
    double n = 0;
    for (auto _ : state) {
        if (later) {
            n = balance::movedAfter(tr, balance::Value::Book, yearEnd(year), {gBook}).value(gBook);
        } else {
            n = db::rows(tr,
                         QStringLiteral(
                             "select s.su_no, s.su_date, s.su_gbcode_first, s.su_jukyo, "
                             "s.su_cunick, s.su_bo_no, s.su_lboname, s.su_lbotype, s.su_write_no, "
                             "s.su_skey, s.su_won, a.ac_gwamok from sugum s left join acount a on "
                             "(s.su_gmcode = a.ac_no) where s.su_bo_no = :bo_no and s.su_date >= "
                             ":startdate and s.su_date <= :enddate order by s.su_bo_no, s.su_date, "
                             "s.su_no"),
                         {{QStringLiteral("bo_no"), gBook},
                          {QStringLiteral("startdate"), yearStart(year)},
                          {QStringLiteral("enddate"), yearEnd(year)}})
                    .size();
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetLabel(QStringLiteral("year %1, %2")
                       .arg(year)
                       .arg(later ? QStringLiteral("sum of the later rows")
                                  : QStringLiteral("rows of the year"))
                       .toStdString());
}

void BM_CashBookWindowYear(benchmark::State& state) {
    const int year = int(state.range(0));
    workIn(year);
    TExpenseManagement_f w;
    w.show();
    const int record = w.boGrid1->data().findRecord(w.c1No, gBook);
    if (record < 0) {
        state.SkipWithError("the busiest book is not listed");
        return;
    }
    w.chooseBook(record);
    w.period->setPeriod(QDate(year, 1, 1), QDate(year, 12, 31));
    const bool whole = state.range(1) != 0;
    for (auto _ : state) {
        w.ListBookRows();
        if (whole) w.boGrid2->data().completeRows();
        benchmark::DoNotOptimize(w.boGrid2->data().recordCount());
    }
    state.counters["rows"] = w.boGrid2->data().recordCount();
    state.SetLabel(QStringLiteral("year %1%2")
                       .arg(year)
                       .arg(whole ? QStringLiteral(", read whole") : QString())
                       .toStdString());
}

// One value at the end of a mid-year date by the balance rules: the busiest book (0) or the
// busiest customer (1), in the first (0) or the last (1) year of the file.
void BM_ValueAt(benchmark::State& state) {
    const bool customer = state.range(0) != 0;
    const int year = state.range(1) != 0 ? gLastYear : gFirstYear;
    const QString date = QStringLiteral("%1-06-15").arg(year);
    db::Transaction& tr = *gDm->List_Transaction1;
    double v = 0;
    for (auto _ : state) {
        v = customer ? balance::valueAt(tr, balance::Value::Customer, gCustomer, date)
                     : balance::valueAt(tr, balance::Value::Book, gBook, date);
        benchmark::DoNotOptimize(v);
    }
    state.SetLabel(QStringLiteral("%1 at %2")
                       .arg(customer ? QStringLiteral("customer") : QStringLiteral("book"), date)
                       .toStdString());
}

void registerAll() {
    benchmark::RegisterBenchmark("ValueAt", &BM_ValueAt)
        ->Args({0, 0})
        ->Args({1, 0})
        ->Args({0, 1})
        ->Args({1, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("CashBook_statement_only", &BM_CashBookStatements)
        ->Args({gLastYear, 0})
        ->Args({gFirstYear, 0})
        ->Args({gFirstYear, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    const auto timed = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
    };
    timed(benchmark::RegisterBenchmark("CashBook_year", &BM_CashBookYear)
              ->Arg(gLastYear)
              ->Arg(gFirstYear));
    // The first screen of the year under its old name; the year read whole beside it.
    timed(benchmark::RegisterBenchmark("CashBookWindow_year", &BM_CashBookWindowYear)
              ->Args({gLastYear, 0})
              ->Args({gFirstYear, 0})
              ->Args({gLastYear, 1}));
}

}  // namespace
}  // namespace books_bench

int suites::booksBench(int argc, char** argv) {
    using namespace books_bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const QString path = benchdata::sourceFile("quorvan_books_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (path.isEmpty()) return 1;
    Tdbmdl_f dm;
    dbmdl_f = gDm = &dm;
    try {
        dm.connectMain(QFileInfo(path).absoluteFilePath());
        QElapsedTimer step;
        step.start();
        if (!benchdata::ensureStep(dm, benchdata::kMonthSumsStep, benchdata::kMonthSumsKey))
            return 1;
        std::printf("month sums ready in %lld ms\n", static_cast<long long>(step.elapsed()));
        // The book, date and number index that the rows of a period are read by.
        benchdata::ensureStep(dm, "20-book-date-index.sql", "SUGUM_BOOK_DATE_NO");
        gBook = scalar(QStringLiteral("select first 1 su_bo_no from sugum where su_bo_no > 0 "
                                      "group by su_bo_no order by count(*) desc"))
                    .toInt();
        gCustomer = scalar(QStringLiteral("select first 1 cs_cu_no from maechul_sum where "
                                          "cs_cu_no > 0 group by cs_cu_no order by count(*) desc"))
                        .toInt();
        gFirstYear = scalar(QStringLiteral("select min(su_date) from sugum")).left(4).toInt();
        gLastYear = scalar(QStringLiteral("select max(su_date) from sugum")).left(4).toInt();
        const QString cashBookRows = scalar(QStringLiteral(
            "select count(*) from sugum where su_gbcode_first in ('I','J','K','L')"));
        std::printf(
            "data file %s, book %d with %s rows (%s of the cash book's own kinds), "
            "years %d and %d\n",
            path.toUtf8().constData(), gBook,
            scalar(QStringLiteral("select count(*) from sugum where su_bo_no = %1").arg(gBook))
                .toUtf8()
                .constData(),
            scalar(QStringLiteral("select count(*) from sugum where su_bo_no = %1 and "
                                  "su_gbcode_first in ('I','J','K','L')")
                       .arg(gBook))
                .toUtf8()
                .constData(),
            gLastYear, gFirstYear);
        if (cashBookRows == u"0")
            std::fprintf(stderr,
                         "quorvan_books_bench: the file has no cash-book entries; make it anew "
                         "with scripts/bench --regenerate\n");
        registerAll();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "quorvan_books_bench: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    benchmark::Shutdown();
    dm.disconnectAll();
    dbmdl_f = nullptr;
    return 0;
}
