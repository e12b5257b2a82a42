// The paper invoice lists and the deal-line picker on the ten-year data file: the tax invoice
// list of one year to its first screen (what 조회 runs before the clerk sees the list: the first
// page of the header grid, the totals of the whole year and the lines of the chosen invoice),
// the same list read on to its end, the line grid of a chosen invoice, and the picker over the
// busiest customer's busiest month. The windows are the real ones, made
// offscreen outside the timing. A copy of the file gets the generator's paper invoices when it
// has none; the generated file is never written.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <memory>

#include "BenchData.h"
#include "DataGenerator.h"
#include "Suites.h"
#include "common/data/IndexStatistics.h"
#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "invoices/TaxManagement.h"
#include "invoices/mcfind.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridView.h"

namespace invoice_list_bench {
namespace {

QString gSource;

// The busiest customer's busiest month of sales, as the picker lists it.
class PickTarget : public invoices::InvoiceLineTarget {
  public:
    int customer = 0;
    int pickCustomer() const override { return customer; }
    bool pickPurchase() const override { return false; }
    invoices::PickVatClass pickVatClass() const override { return invoices::PickVatClass::Taxable; }
    QString pickCustomerName() const override { return QStringLiteral("벤치상사"); }
    QString pickInvoiceDate() const override { return QStringLiteral("2025-12-31"); }
    void applyInvoiceLines(const invoices::InvoiceLinePick&) override {}
};

struct Prepared {
    Tdbmdl_f dm;
    QString copy = gSource + QStringLiteral(".invoicelist");
    int customer = 0;
    QDate month;
    bool ok = false;
    Prepared() {
        const bool made = benchdata::freshCopy(gSource, copy);
        dbmdl_f = &dm;
        dm.connectMain(copy);
        if (!made) return;
        benchdata::ensureStep(dm, "13-stock-indexes.sql", "ESTIMATE_DATE");
        db::Transaction& tr = *dm.List_Transaction1;
        if (db::scalar<qint64>(tr, QStringLiteral("select count(*) from tex")).value_or(0) == 0) {
            benchdata::Options o;
            o.paperInvoices = true;
            const benchdata::Counts c = benchdata::addPaperInvoices(*dm.Sale_Database1, o);
            std::fprintf(stderr, "added %lld tax invoices (%lld lines), %lld exempt (%lld lines)\n",
                         c.taxInvoices, c.taxInvoiceLines, c.exemptInvoices, c.exemptInvoiceLines);
            tr.commit();
            tr.startTransaction();
            // As a generated file has them: the optimiser plans with the new rows.
            datafile::recomputeIndexStatistics(&dm);
        }
        const std::optional<db::Row> busiest = db::firstRow(
            tr, QStringLiteral("select first 1 ch_cu_no, substring(ch_date from 1 for 7) as m, "
                               "count(*) as n from maechul where ch_date starting with '2025' "
                               "and ch_gbcode_first in ('A', 'D') and ch_vat in ('I', 'O') "
                               "group by 1, 2 order by 3 desc"));
        if (!busiest) return;
        customer = int(busiest->integer("ch_cu_no"));
        month =
            QDate::fromString(busiest->text("m").trimmed() + QStringLiteral("-01"), Qt::ISODate);
        std::fprintf(stderr, "picker: customer %d, month %s, %lld lines\n", customer,
                     qPrintable(month.toString(QStringLiteral("yyyy-MM"))), busiest->integer("n"));
        ok = true;
    }
    ~Prepared() {
        dbmdl_f = nullptr;
        dm.disconnectAll();
        QFile::remove(copy);
    }
};

Prepared& prepared() {
    static Prepared p;
    return p;
}

std::unique_ptr<TTaxManagement_f> yearList() {
    programState().nowdate = QDateTime(QDate(2025, 12, 31), QTime(9, 0));
    auto w = std::make_unique<TTaxManagement_f>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->period->setPeriod(QDate(2025, 1, 1), QDate(2025, 12, 31));
    return w;
}

// 조회 of a year, and with `whole` the year read on to its last invoice as well.
void listOfAYear(benchmark::State& state, bool whole) {
    Prepared& p = prepared();
    if (!p.ok) {
        state.SkipWithError("the data file could not be prepared");
        return;
    }
    auto w = yearList();
    for (auto _ : state) {
        w->FillInvoiceList();
        if (whole) w->taGrid1->data().completeRows();
        benchmark::DoNotOptimize(w->taGrid1->data().recordCount());
    }
    state.counters["invoices"] = w->taGrid1->data().recordCount();
}

// 조회 of a year to its first screen: the first page, the totals of the year and the lines of the
// chosen invoice, as FillInvoiceList reads them (a build that reads the year whole times it all).
void BM_TaxInvoiceListOfAYear(benchmark::State& state) {
    listOfAYear(state, false);
}

// The year read on to its last invoice, as scrolling to the end, a sort or an export does.
void BM_TaxInvoiceListOfAYearWhole(benchmark::State& state) {
    listOfAYear(state, true);
}

// The query and the totals alone, without the grid: the share of the grid in the figure above.
void BM_TaxInvoiceListOfAYearRead(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.ok) {
        state.SkipWithError("the data file could not be prepared");
        return;
    }
    const invoices::InvoiceList list(p.dm, invoices::InvoiceKind::Tax);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            list.read(QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31")).rows.size());
}

void BM_LinesOfTheChosenInvoice(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.ok) {
        state.SkipWithError("the data file could not be prepared");
        return;
    }
    auto w = yearList();
    w->FillInvoiceList();
    const int n = w->taGrid1->data().recordCount();
    if (n == 0) {
        state.SkipWithError("no invoice in the year");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        w->chooseRecord(i);
        i = (i + 997) % n;
        benchmark::DoNotOptimize(w->taGrid2->data().recordCount());
    }
}

void BM_PickerOverACustomersMonth(benchmark::State& state) {
    Prepared& p = prepared();
    if (!p.ok) {
        state.SkipWithError("the data file could not be prepared");
        return;
    }
    PickTarget target;
    target.customer = p.customer;
    lookup::TargetRegistration<invoices::InvoiceLineTarget> reg(QStringLiteral("Tax"), &target);
    programState().frm = QStringLiteral("Tax");
    Tmcfind_f w;
    w.period->setPeriod(p.month, p.month.addMonths(1).addDays(-1));
    for (auto _ : state) {
        w.btn_viewClick();
        benchmark::DoNotOptimize(w.cxGrid1->data().recordCount());
    }
    state.counters["lines"] = w.cxGrid1->data().recordCount();
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_TaxInvoiceListOfAYear", &BM_TaxInvoiceListOfAYear)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(5);
    benchmark::RegisterBenchmark("BM_TaxInvoiceListOfAYearWhole", &BM_TaxInvoiceListOfAYearWhole)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(5);
    benchmark::RegisterBenchmark("BM_TaxInvoiceListOfAYearRead", &BM_TaxInvoiceListOfAYearRead)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(5);
    benchmark::RegisterBenchmark("BM_LinesOfTheChosenInvoice", &BM_LinesOfTheChosenInvoice)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(50);
    benchmark::RegisterBenchmark("BM_PickerOverACustomersMonth", &BM_PickerOverACustomersMonth)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
}
}  // namespace
}  // namespace invoice_list_bench

int suites::invoiceListBench(int argc, char** argv) {
    using namespace invoice_list_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("quorvan_invoice_list_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
