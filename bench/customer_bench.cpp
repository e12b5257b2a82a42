// The customer work on the ten-year data file: opening the customer window on every customer,
// a search in it, the customer search dialog opened with an empty text, and on a fresh copy of
// the file the delete "모두" of the customer with the most deals and the hand-over of that
// customer's deals to another employee. The file quorvan_generate made is never changed.
//
// With --shots DIR it writes instead pictures of the customer window with a grouped list and a
// filled panel, of the customer search and of the first page of "거래처 LIST" to DIR.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <cstdio>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/DataFile.h"
#include "common/data/dbmdl.h"
#include "common/lookup/CustomerQuery.h"
#include "lookups/CustomerFind.h"
#include "masterdata/Customer.h"
#include "masterdata/CustomerStore.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Script.h"
#include "platform/print/PrintEngine.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

namespace customer_bench {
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

void BM_OpenCustomerWindow(benchmark::State& state) {
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    dm.connectMain(gSource);
    double rows = 0;
    for (auto _ : state) {
        Tcustomer_f f;
        f.rdo_inout->setChecked(true);
        f.show();  // the list of every customer as the window opens
        rows = f.cuGrid1->data().recordCount();
    }
    state.counters["rows"] = rows;
    dm.disconnectAll();
    dbmdl_f = nullptr;
}

void BM_SearchInCustomerWindow(benchmark::State& state) {
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    dm.connectMain(gSource);
    Tcustomer_f f;
    f.show();
    f.rdo_inout->click();
    f.cmb_find->setCurrentIndex(4);  // 코드로
    f.edt_find->setText(QStringLiteral("1"));
    double rows = 0;
    for (auto _ : state) {
        f.btn_find->click();
        rows = f.cuGrid1->data().recordCount();
    }
    state.counters["rows"] = rows;
    dm.disconnectAll();
    dbmdl_f = nullptr;
}

// The customer search opened as a caller's button opens it: with an empty text.
void BM_CustomerSearchEmptyText(benchmark::State& state) {
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    dm.connectMain(gSource);
    double rows = 0;
    for (auto _ : state) {
        TCustomerFind_f d;
        d.show();
        rows = d.cfGrid1->data().recordCount();
    }
    state.counters["rows"] = rows;
    dm.disconnectAll();
    dbmdl_f = nullptr;
}

bool freshCopy(const QString& copy, Tdbmdl_f& dm) {
    if (!benchdata::freshCopy(gSource, copy)) return false;
    dm.connectMain(copy);
    // A file made before the customer and employee indexes existed gets them, as a new file has.
    return benchdata::ensureStep(dm, "05-employee-links.sql", "CUSTOMER_IDX3") &&
           benchdata::ensureStep(dm, "07-customer-indexes.sql", "CUSTOMER_IDX4");
}

// 0: delete "모두"; 1: hand the deals to another employee.
void BM_BusiestCustomer(benchmark::State& state) {
    const QString copy = gSource + QStringLiteral(".customer");
    double deals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Tdbmdl_f dm;
        if (!freshCopy(copy, dm)) {
            state.SkipWithError("the data file could not be copied");
            return;
        }
        const int cu = scalar(dm,
                              "select first 1 cs_cu_no from maechul_sum where cs_cu_no > 0 "
                              "group by cs_cu_no order by count(*) desc")
                           .toInt();
        const int da = scalar(dm, "select first 1 da_no from damdang order by da_no desc").toInt();
        deals =
            scalar(dm,
                   QStringLiteral("select count(*) from maechul_sum where cs_cu_no = %1").arg(cu))
                .toDouble();
        const masterdata::CustomerStore store(&dm);
        state.ResumeTiming();
        if (state.range(0) == 0)
            dm.write([&] { store.deleteWithHistory(cu); });
        else
            dm.write([&] { store.reassignDeals(cu, da); });
        state.PauseTiming();
        dm.disconnectAll();
        QFile::remove(copy);
        state.ResumeTiming();
    }
    state.counters["deals"] = deals;
}

int shots(const QString& dir) {
    QDir().mkpath(dir);
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    dm.connectMain(gSource);
    {
        Tcustomer_f f;
        f.resize(1280, 720);
        f.show();
        f.cuGrid1->groupBy(f.colGubun);
        f.cuGrid1->expandAll();
        const int rec =
            f.cuGrid1->data().shownRows().empty() ? -1 : f.cuGrid1->data().shownRows()[1];
        f.focusRecord(rec);
        f.cuGrid1CellClick(rec);
        f.cuGrid1->treeView()->scrollToTop();
        QApplication::processEvents();
        f.grab().save(dir + QStringLiteral("/cust-window.png"));
        const print::PrintedDocument doc = f.listDocument();
        print::renderPageImage(doc, 0, 100).save(dir + QStringLiteral("/cust-list-print.png"));
    }
    {
        TCustomerFind_f d;
        d.show();
        QApplication::processEvents();
        d.grab().save(dir + QStringLiteral("/cust-find.png"));
    }
    dm.disconnectAll();
    dbmdl_f = nullptr;
    return 0;
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_OpenCustomerWindow", &BM_OpenCustomerWindow)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SearchInCustomerWindow", &BM_SearchInCustomerWindow)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_CustomerSearchEmptyText", &BM_CustomerSearchEmptyText)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_BusiestCustomer", &BM_BusiestCustomer)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3);
}
}  // namespace
}  // namespace customer_bench

int suites::customerBench(int argc, char** argv) {
    using namespace customer_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("customer bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    if (argc == 3 && QByteArray(argv[1]) == "--shots")
        return shots(QString::fromLocal8Bit(argv[2]));
    Yes yes;
    ui::ScopedHandler handler(&yes);
    return benchdata::run(argc, argv);
}
