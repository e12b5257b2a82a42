// The bulk-edit grids and the mailing list on the ten-year data file: opening the customer and
// product bulk edit on every active row, saving with every row ticked (on a copy), each of the
// nine customer extractions, and the label preview of every customer to its first page.
//
// With --shots DIR it writes instead pictures of the customer bulk edit with ticked rows and an
// open employee list, and of the first label page with a start position past 1, to DIR.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/DataFile.h"
#include "common/data/dbmdl.h"
#include "masterdata/CustomerNameEdit.h"
#include "masterdata/Dm.h"
#include "masterdata/DmP.h"
#include "masterdata/MailExtraction.h"
#include "masterdata/ProductNameEdit.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Script.h"
#include "platform/print/PrintEngine.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

namespace bulk_bench {
namespace {

QString gSource;

QString scalar(Tdbmdl_f& dm, const QString& sql) {
    db::ReadQuery read(dm.Sale_Database1);
    read.q.setSql(sql);
    read.q.open();
    return read.q.isEmpty() ? QString() : read.q.field(0).asString();
}

// Answers every question with Yes and runs no dialog.
struct Yes : ui::Handler {
    ui::Answer message(ui::MessageKind, const QString&, const QString&) override {
        return ui::Answer::Yes;
    }
    int modal(QDialog*) override { return 0; }
};

// A copy of the file, with the steps of the schema it may lack run on it.
bool freshCopy(const QString& copy, Tdbmdl_f& dm) {
    if (!benchdata::freshCopy(gSource, copy)) return false;
    dm.connectMain(copy);
    return benchdata::ensureStep(dm, "12-ledger-indexes.sql", "MAECHUL_SUM_CU_DATE");
}

template <class Window>
void openBulkEdit(benchmark::State& state) {
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    dm.connectMain(gSource);
    double rows = 0;
    for (auto _ : state) {
        Window w;
        w.refreshOpener = [] {};
        w.show();
        rows = w.view()->data().recordCount();
    }
    state.counters["rows"] = rows;
    dm.disconnectAll();
    dbmdl_f = nullptr;
}

template <class Window>
struct Exposed : Window {
    using Window::view;
};

void BM_OpenCustomerBulkEdit(benchmark::State& state) {
    openBulkEdit<Exposed<TCustomerNameEdit_f>>(state);
}

void BM_OpenProductBulkEdit(benchmark::State& state) {
    openBulkEdit<Exposed<TProductNameEdit_f>>(state);
}

// "완료닫기" with every row ticked, on a copy of the file; the window is opened before the clock.
template <class Window>
void saveAllTicked(benchmark::State& state) {
    QTemporaryDir dir;
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    if (!freshCopy(dir.filePath(QStringLiteral("copy.idb")), dm)) {
        state.SkipWithError("no copy");
        return;
    }
    double rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Exposed<Window>>();
        w->refreshOpener = [] {};
        w->show();
        ui::GridData& g = w->view()->data();
        for (int r = 0; r < g.recordCount(); ++r) g.editCell(r, g.flagColumn(), true);
        rows = double(g.changedRows().size());
        state.ResumeTiming();
        w->ac_extExecute();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    dm.disconnectAll();
    dbmdl_f = nullptr;
}

void BM_SaveCustomersAllTicked(benchmark::State& state) {
    saveAllTicked<TCustomerNameEdit_f>(state);
}

void BM_SaveProductsAllTicked(benchmark::State& state) {
    saveAllTicked<TProductNameEdit_f>(state);
}

// Each extraction with inputs over the last year of the file and its busiest product.
void BM_Extraction(benchmark::State& state) {
    QTemporaryDir dir;
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    if (!freshCopy(dir.filePath(QStringLiteral("copy.idb")), dm)) {
        state.SkipWithError("no copy");
        return;
    }
    const QString last = scalar(dm, QStringLiteral("select max(cs_date) from maechul_sum"));
    const QDate end = QDate::fromString(last, QStringLiteral("yyyy-MM-dd"));
    const QString yearAgo = end.addYears(-1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString monthAgo = end.addMonths(-1).toString(QStringLiteral("yyyy-MM-dd"));
    mailextraction::Inputs in;
    in.cu_no = scalar(dm, QStringLiteral("select first 1 cs_cu_no from maechul_sum group by "
                                         "cs_cu_no order by count(*) desc"))
                   .toInt();
    in.pr_no = scalar(dm, QStringLiteral("select first 1 ch_pr_no from maechul group by ch_pr_no "
                                         "order by count(*) desc"))
                   .toInt();
    in.salesFrom = in.collectFrom = in.productFrom = yearAgo;
    in.salesTo = in.collectTo = in.productTo = last;
    in.noSalesSince = in.noCollectSince = in.noDealSince = monthAgo;
    const auto option = mailextraction::Option(state.range(0));
    double rows = 0;
    for (auto _ : state)
        rows = double(mailextraction::find(&dm, option, in, QStringLiteral("코드순")).size());
    state.counters["rows"] = rows;
    dm.disconnectAll();
    dbmdl_f = nullptr;
}

// Every customer to the label list, then 우편출력 to the first page drawn.
void BM_LabelPreviewAllCustomers(benchmark::State& state) {
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    dm.connectMain(gSource);
    const auto all = mailextraction::find(&dm, mailextraction::Option::All, {}, QString());
    Tdm_f w;
    w.addFound(all);
    double pages = 0;
    for (auto _ : state) {
        w.ac_printExecute();
        benchmark::DoNotOptimize(print::renderPageImage(w.lastDocument, 0, 96));
        pages = w.lastDocument.pageCount();
    }
    state.counters["labels"] = double(all.size());
    state.counters["pages"] = pages;
    dm.disconnectAll();
    dbmdl_f = nullptr;
}

int shots(const QString& dir) {
    QDir().mkpath(dir);
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    dm.connectMain(gSource);
    {
        Exposed<TCustomerNameEdit_f> w;
        w.refreshOpener = [] {};
        w.resize(1280, 720);
        w.show();
        ui::GridData& g = w.view()->data();
        for (int r : {1, 3, 4}) g.editCell(r, w.colMemo, QStringLiteral("일괄 수정"));
        QTreeView* tv = w.view()->treeView();
        tv->setFocus();
        const QModelIndex cell = w.view()->model()->indexOfRecord(2, w.colDaName);
        tv->scrollTo(cell);
        tv->setCurrentIndex(cell);
        tv->edit(cell);
        QApplication::processEvents();
        if (auto* cb = w.findChild<QComboBox*>(QStringLiteral("editor_cuGrid1TV1DANAME")))
            cb->showPopup();
        QApplication::processEvents();
        w.grab().save(dir + QStringLiteral("/bulk-customers.png"));
        // The drop-down is a window of its own: it is pictured apart.
        if (auto* cb = w.findChild<QComboBox*>(QStringLiteral("editor_cuGrid1TV1DANAME")))
            cb->view()->window()->grab().save(dir + QStringLiteral("/bulk-customers-list.png"));
    }
    {
        Tdm_f w;
        w.addFound(mailextraction::find(&dm, mailextraction::Option::All, {}, QString()));
        w.spe_start->setValue(3);
        w.cmb_name->setCurrentText(QStringLiteral("거래처+대표자"));
        w.ac_printExecute();
        print::renderPageImage(w.lastDocument, 0, 100).save(dir + QStringLiteral("/labels-p1.png"));
        w.resize(1280, 720);
        w.show();
        QApplication::processEvents();
        w.grab().save(dir + QStringLiteral("/dm-window.png"));
    }
    dm.disconnectAll();
    dbmdl_f = nullptr;
    return 0;
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_OpenCustomerBulkEdit", &BM_OpenCustomerBulkEdit)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_OpenProductBulkEdit", &BM_OpenProductBulkEdit)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SaveCustomersAllTicked", &BM_SaveCustomersAllTicked)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("BM_SaveProductsAllTicked", &BM_SaveProductsAllTicked)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("BM_Extraction", &BM_Extraction)
        ->DenseRange(1, 9)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_LabelPreviewAllCustomers", &BM_LabelPreviewAllCustomers)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
}  // namespace
}  // namespace bulk_bench

int suites::bulkBench(int argc, char** argv) {
    using namespace bulk_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("bulk bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    Yes yes;
    ui::ScopedHandler handler(&yes);
    if (argc == 3 && QByteArray(argv[1]) == "--shots")
        return shots(QString::fromLocal8Bit(argv[2]));
    return benchdata::run(argc, argv);
}
