// The product work on the ten-year data file: the product list and its search as the product
// form, the product search and the chooser's registered pane read them; the previous price of
// the busiest customer and product pair and the chooser's history; and, each on a fresh copy of
// the file made outside the timing, the merge of two products with 5,000 goods lines each (the
// bench adds the lines the file lacks) and the delete alone of such a product. The file
// quorvan_generate made is never changed. A file made before the product indexes existed gets
// them on the copy, as a new file has them.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/DataFile.h"
#include "common/data/RowAsLoaded.h"
#include "common/data/dbmdl.h"
#include "common/price/UnitPrice.h"
#include "common/program/ProgramState.h"
#include "lookups/ProductChoice.h"
#include "lookups/ProductFind.h"
#include "masterdata/Product.h"
#include "masterdata/ProductMergeStore.h"
#include "masterdata/ProductStore.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "platform/ui/GridView.h"

namespace product_bench {
namespace {

QString gSource;
constexpr int kLines = 5000;

QString scalar(Tdbmdl_f& dm, const QString& sql) {
    db::ReadQuery read(dm.Sale_Database1);
    read.q.setSql(sql);
    read.q.open();
    return read.q.isEmpty() ? QString() : read.q.field(0).asString();
}

void addIndexes(Tdbmdl_f& dm) {
    benchdata::ensureStep(dm, "08-product-indexes.sql", "MAECHUL_GB_DATE");
}

bool freshCopy(const QString& copy, Tdbmdl_f& dm) {
    if (!benchdata::freshCopy(gSource, copy)) return false;
    dm.connectMain(copy);
    addIndexes(dm);
    return true;
}

// The busiest customer and product pair of the sale side.
std::pair<int, int> busiestPair(Tdbmdl_f& dm) {
    const auto r = db::firstRow(*dm.List_Transaction1,
                                "select first 1 ch_cu_no, ch_pr_no from maechul "
                                "where ch_gbcode_first = 'A' and ch_pr_no > 0 and ch_cu_no > 0 "
                                "group by ch_cu_no, ch_pr_no order by count(*) desc");
    return r ? std::pair<int, int>(int(r->integer("ch_cu_no")), int(r->integer("ch_pr_no")))
             : std::pair<int, int>(0, 0);
}

// Tops a product up to kLines goods lines, copying one of its lines.
void topUp(Tdbmdl_f& dm, int prNo) {
    const int have =
        scalar(dm, QStringLiteral("select count(*) from maechul where ch_pr_no = %1").arg(prNo))
            .toInt();
    if (have >= kLines) return;
    dm.write([&] {
        db::execRaw(
            *dm.Work_Transaction1,
            QStringLiteral("execute block as declare i integer = 0; begin "
                           "while (i < %1) do begin "
                           "insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, "
                           "ch_pr_pummyung, ch_salesu, ch_saledan, ch_salegum, ch_vat, "
                           "ch_gbcode_first, ch_gbcode_last, ch_dno) values "
                           "('2020-01-01', 0, %2, 'X', 'X', 1, 100, 100, 'I', 'A', 'A', 0); "
                           "i = i + 1; end end")
                .arg(kLines - have)
                .arg(prNo));
    });
}

// The reading benches share one copy with the product indexes, made on first use.
struct Opened {
    Tdbmdl_f dm;
    Opened() {
        static const QString copy = [] {
            const QString c = gSource + QStringLiteral(".indexed");
            Tdbmdl_f made;
            if (freshCopy(c, made)) made.disconnectAll();
            return c;
        }();
        dm.connectMain(copy);
    }
    ~Opened() { dm.disconnectAll(); }
};

void BM_ProductList(benchmark::State& state) {
    Opened o;
    const masterdata::ProductStore store(&o.dm);
    size_t n = 0;
    for (auto _ : state)
        n = store.list(masterdata::ProductView::In, QStringLiteral("코드순")).size();
    state.counters["rows"] = double(n);
}

void BM_ProductSearch(benchmark::State& state) {
    Opened o;
    const masterdata::ProductStore store(&o.dm);
    size_t n = 0;
    for (auto _ : state)
        n = store
                .list(masterdata::ProductView::All, QStringLiteral("제품순"), QStringLiteral("1"),
                      masterdata::ProductSearch::Name)
                .size();
    state.counters["rows"] = double(n);
}

// The windows as the user opens them: built, shown (which lists), and closed.
template <class Window>
void openWindow(benchmark::State& state, const QString& tag) {
    Opened o;
    dbmdl_f = &o.dm;
    programState().frm = tag;
    int rows = 0;
    for (auto _ : state) {
        Window w;
        w.show();
        QApplication::processEvents();
        rows = w.template findChild<ui::GridView*>()->data().recordCount();
    }
    state.counters["rows"] = rows;
    dbmdl_f = nullptr;
}

void BM_OpenProductForm(benchmark::State& state) {
    openWindow<TProduct_f>(state, QString());
}

void BM_OpenProductSearch(benchmark::State& state) {
    openWindow<TProductFind_f>(state, QStringLiteral("ProductMergeD"));
}

void BM_OpenProductChoice(benchmark::State& state) {
    openWindow<TProductChoice_f>(state, QStringLiteral("DealSale"));
}

void BM_PreviousPrice(benchmark::State& state) {
    Opened o;
    const auto [cu, pr] = busiestPair(o.dm);
    const price::PriceService s(&o.dm);
    for (auto _ : state) benchmark::DoNotOptimize(s.previousLine(cu, pr, price::Side::Sale));
    state.counters["lines"] =
        scalar(o.dm, QStringLiteral("select count(*) from maechul where ch_cu_no = %1 and "
                                    "ch_pr_no = %2")
                         .arg(cu)
                         .arg(pr))
            .toDouble();
}

// The chooser's history: the twenty latest lines of the busiest product (검색단가, all
// customers), and of the busiest customer (the history search with an empty text).
void BM_ChooserHistory(benchmark::State& state) {
    Opened o;
    const auto [cu, pr] = busiestPair(o.dm);
    const price::PriceService s(&o.dm);
    const bool byProduct = state.range(0) == 0;
    for (auto _ : state) {
        if (byProduct)
            benchmark::DoNotOptimize(s.productHistory(pr, price::Side::Sale, std::nullopt));
        else
            benchmark::DoNotOptimize(s.history(QString(), price::Side::Sale, cu));
    }
    state.SetLabel(byProduct ? "product" : "customer");
}

void BM_MergeTwoProducts(benchmark::State& state) {
    const QString copy = gSource + QStringLiteral(".pmerge");
    for (auto _ : state) {
        state.PauseTiming();
        Tdbmdl_f dm;
        if (!freshCopy(copy, dm)) {
            state.SkipWithError("the data file could not be copied");
            return;
        }
        const int dno = scalar(dm, "select min(pr_no) from product").toInt();
        const int rno = scalar(dm, "select max(pr_no) from product").toInt();
        topUp(dm, dno);
        topUp(dm, rno);
        // Both products as the merge window reads them.
        const auto gone =
            data::readAsLoaded(*dm.List_Transaction1, masterdata::productTable(), dno);
        const auto kept =
            data::readAsLoaded(*dm.List_Transaction1, masterdata::ProductMerge::keptTable(), rno);
        if (!gone || !kept) {
            state.SkipWithError("the products could not be read");
            return;
        }
        state.ResumeTiming();
        masterdata::ProductMerge(&dm).merge(*gone, *kept);
        state.PauseTiming();
        dm.disconnectAll();
        QFile::remove(copy);
        state.ResumeTiming();
    }
}

void BM_DeleteAlone(benchmark::State& state) {
    const QString copy = gSource + QStringLiteral(".pdelete");
    for (auto _ : state) {
        state.PauseTiming();
        Tdbmdl_f dm;
        if (!freshCopy(copy, dm)) {
            state.SkipWithError("the data file could not be copied");
            return;
        }
        const int no = scalar(dm, "select min(pr_no) from product").toInt();
        topUp(dm, no);
        state.ResumeTiming();
        masterdata::ProductMerge(&dm).deleteAlone(no);
        state.PauseTiming();
        dm.disconnectAll();
        QFile::remove(copy);
        state.ResumeTiming();
    }
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_ProductList", &BM_ProductList)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_ProductSearch", &BM_ProductSearch)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_OpenProductForm", &BM_OpenProductForm)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_OpenProductSearch", &BM_OpenProductSearch)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_OpenProductChoice", &BM_OpenProductChoice)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_PreviousPrice", &BM_PreviousPrice)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_ChooserHistory", &BM_ChooserHistory)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_MergeTwoProducts", &BM_MergeTwoProducts)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("BM_DeleteAlone", &BM_DeleteAlone)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3);
}
}  // namespace
}  // namespace product_bench

int suites::productBench(int argc, char** argv) {
    using namespace product_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("product bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
