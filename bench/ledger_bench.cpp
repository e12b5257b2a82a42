// The customer ledger on the ten-year data file, as its window runs it: the busiest customer's
// ledger over every year ("모두": present balance, headers, walk, grid and totals) and over its
// last month, the customer list and a search in it, the detail grid of a goods header, the
// period ledger's "모두" to its first screen and scrolled to its end with the peak memory, and
// the 상세 workbooks of both ledgers (the period ledger's also through a server). The
// file quorvan_generate made is never changed: the benches read a copy that has the ledger's
// indexes, as a new file has them.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb);
// QUORVAN_BENCH_SERVER "127.0.0.1/<port>" of a running server (scripts/fbserver) to time the
// period ledger's workbook through it as well.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/DataFile.h"
#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "deals/DealManagement.h"
#include "deals/LedgerOutput.h"
#include "deals/LedgerPrint.h"
#include "deals/LedgerWorkbook.h"
#include "deals/PeriodManagement.h"
#include "deals/PeriodWorkbook.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

namespace ledger_bench {
namespace {

QString gSource;

QString scalar(Tdbmdl_f& dm, const QString& sql) {
    db::ReadQuery read(dm.Sale_Database1);
    read.q.setSql(sql);
    read.q.open();
    return read.q.isEmpty() ? QString() : read.q.field(0).asString();
}

void addIndexes(Tdbmdl_f& dm) {
    benchdata::ensureStep(dm, "12-ledger-indexes.sql", "MAECHUL_SUM_CU_DATE");
}

// Answers every question with Yes and runs no dialog.
struct Yes : ui::Handler {
    ui::Answer message(ui::MessageKind, const QString&, const QString&) override {
        return ui::Answer::Yes;
    }
    int modal(QDialog*) override { return 0; }
};

// The copy with the ledger's indexes, made once.
QString indexedCopy() {
    static const QString copy = [] {
        const QString c = gSource + QStringLiteral(".ledger");
        Tdbmdl_f made;
        if (benchdata::freshCopy(gSource, c)) {
            made.connectMain(c);
            addIndexes(made);
            made.disconnectAll();
        }
        return c;
    }();
    return copy;
}

// The window on the indexed copy, made once, with the busiest customer chosen.
struct Opened {
    Tdbmdl_f dm;
    std::unique_ptr<TDealManagement_f> w;
    int busiest = 0;
    Opened() {
        dbmdl_f = &dm;
        dm.connectMain(indexedCopy());
        busiest = scalar(dm,
                         "select first 1 cs_cu_no from maechul_sum group by cs_cu_no "
                         "order by count(*) desc")
                      .toInt();
        w = std::make_unique<TDealManagement_f>();
        w->show();
        QApplication::processEvents();
        const int rec = w->cuGrid1->data().findRecord(w->cuCuno, busiest);
        w->cuGrid1->focusRecord(rec);
        w->ChooseCustomer();
    }
    ~Opened() {
        w.reset();
        dm.disconnectAll();
        dbmdl_f = nullptr;
    }
};

void BM_LedgerAllYears(benchmark::State& state) {
    Opened o;
    o.w->btn_alldate->click();
    for (auto _ : state) o.w->WriteContentsToGrid();
    state.counters["headers"] = double(o.w->MaeGrid1->data().recordCount());
}

void BM_LedgerLastMonth(benchmark::State& state) {
    Opened o;
    const QDate last = QDate::fromString(
        scalar(o.dm, QStringLiteral("select max(cs_date) from maechul_sum where cs_cu_no = %1")
                         .arg(o.busiest)),
        QStringLiteral("yyyy-MM-dd"));
    o.w->period->setPeriod(QDate(last.year(), last.month(), 1),
                           QDate(last.year(), last.month(), last.daysInMonth()));
    for (auto _ : state) o.w->WriteContentsToGrid();
    state.counters["headers"] = double(o.w->MaeGrid1->data().recordCount());
}

void BM_CustomerList(benchmark::State& state) {
    Opened o;
    for (auto _ : state) o.w->btn_all->click();
    state.counters["rows"] = double(o.w->cuGrid1->data().recordCount());
}

void BM_CustomerListQuery(benchmark::State& state) {
    Opened o;
    const deals::CustomerLedger book(&o.dm);
    size_t n = 0;
    for (auto _ : state)
        n = book.customers(deals::customerListQuery(programState(), QStringLiteral("코드순")))
                .size();
    state.counters["rows"] = double(n);
}

void BM_CustomerSearchQuery(benchmark::State& state) {
    Opened o;
    const deals::CustomerLedger book(&o.dm);
    size_t n = 0;
    for (auto _ : state)
        n = book.customers(deals::customerListQuery(programState(), QStringLiteral("코드순"), 1,
                                                    QStringLiteral("1")))
                .size();
    state.counters["rows"] = double(n);
}

void BM_CustomerSearch(benchmark::State& state) {
    Opened o;
    o.w->cmb_find->setCurrentIndex(1);  // 코드로
    o.w->edt_find->setText(QStringLiteral("1"));
    // The list, then the first customer found chosen with its ledger: the busiest customer's,
    // over the window's opening period.
    for (auto _ : state) o.w->btn_find->click();
    state.counters["rows"] = double(o.w->cuGrid1->data().recordCount());
}

void BM_HeaderDetail(benchmark::State& state) {
    Opened o;
    o.w->btn_alldate->click();
    // The goods header of the customer with the most lines.
    const int no = scalar(o.dm, QStringLiteral("select first 1 ch_dno from maechul "
                                               "where ch_cu_no = %1 group by ch_dno "
                                               "order by count(*) desc")
                                    .arg(o.busiest))
                       .toInt();
    const int line = o.w->MaeGrid1->data().findRecord(o.w->maeNo, no);
    for (auto _ : state) o.w->ChooseHeader(line);
    state.counters["lines"] = double(o.w->mGrid1->data().recordCount());
}

// The 상세 workbook of the busiest customer over every year, as 엑셀 writes it: the rows of all
// headers of the period read and the workbook written.
void BM_LedgerDetailWorkbook(benchmark::State& state) {
    Opened o;
    o.w->btn_alldate->click();
    const QString path = gSource + QStringLiteral(".ledger-detail.xlsx");
    const QString start = o.w->startText(), end = o.w->endText();
    size_t rows = 0;
    for (auto _ : state) {
        const std::vector<deals::LedgerOutputHeader> headers =
            deals::ledgerOutput(&o.dm, o.busiest, o.w->ledger().all, start, end);
        deals::writeLedgerWorkbook(path, deals::LedgerWorkbookKind::Detail,
                                   {start, end, QStringLiteral("code"), QStringLiteral("nick")},
                                   headers);
        rows = 0;
        for (const auto& h : headers) rows += std::max<size_t>(1, h.rows.size());
    }
    QFile::remove(path);
    state.counters["rows"] = double(rows);
}

// The 상세 print of the busiest customer over every year as the preview lays it out: the rows
// read, then every page laid out.
void BM_LedgerDetailPrint(benchmark::State& state) {
    Opened o;
    o.w->btn_alldate->click();
    const QString start = o.w->startText(), end = o.w->endText();
    const deals::LedgerPrintSettings settings = deals::readLedgerPrintSettings(&o.dm);
    const QPageLayout page = deals::ledgerPageLayout(QPageLayout::Landscape, settings);
    int pages = 0;
    for (auto _ : state) {
        const std::vector<deals::LedgerOutputHeader> headers =
            deals::ledgerOutput(&o.dm, o.busiest, o.w->ledger().all, start, end);
        deals::CustomerPrintTitle title;
        title.start = start;
        title.end = end;
        pages = deals::customerDetailPrint(headers, title, settings, page).pageCount();
    }
    state.counters["pages"] = pages;
}

// The period ledger of every customer over the file's last month and over every year ("모두"),
// list, totals and grid, as "조회" runs it: over every year the first page and the totals.
void BM_PeriodLastMonth(benchmark::State& state) {
    Opened o;
    TPeriodManagement_f w;
    w.show();
    QApplication::processEvents();
    const QDate last = QDate::fromString(scalar(o.dm, "select max(cs_date) from maechul_sum"),
                                         QStringLiteral("yyyy-MM-dd"));
    w.period->setPeriod(QDate(last.year(), last.month(), 1),
                        QDate(last.year(), last.month(), last.daysInMonth()));
    for (auto _ : state) w.btn_view->click();
    state.counters["headers"] = double(w.ViGrid1->data().recordCount());
}

void BM_PeriodAllYears(benchmark::State& state) {
    Opened o;
    TPeriodManagement_f w;
    w.show();
    QApplication::processEvents();
    // first_screen_ms: from the click until the grid has taken its first rows (the rest of the
    // click counts the totals under the progress window).
    double firstMs = 0;
    {
        benchdata::FirstScreenClock first(w.ViGrid1->data());
        for (auto _ : state) {
            first.start();
            w.btn_alldate->click();
        }
        firstMs = first.ms();
    }
    state.counters["first_screen_ms"] = firstMs;
    state.counters["headers"] = double(w.ViGrid1->data().recordCount());
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_mb"] = double(u.ru_maxrss) / 1024.0;
}

// "모두" and then the list scrolled to its end, a page at a time as the scroll bar reaches the
// bottom. peak_mb is the process's peak resident size so far: run alone for the figure of this
// bench.
void BM_PeriodAllYearsScrolledToTheEnd(benchmark::State& state) {
    Opened o;
    TPeriodManagement_f w;
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
    for (auto _ : state) {
        w.btn_alldate->click();
        while (w.listPartial()) w.ViGrid1->treeView()->scrollToBottom();
    }
    state.counters["headers"] = double(w.ViGrid1->data().recordCount());
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_mb"] = double(u.ru_maxrss) / 1024.0;
    // Of the resident size now, what the allocator hands out (the list, the grid and the
    // engine's smaller blocks) apart from the engine's page cache, which it maps on its own.
    const struct mallinfo2 heap = mallinfo2();
    state.counters["heap_mb"] = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// The period ledger's list of the file's last month, as 조회 loads it.
struct LastMonth {
    QString start, end;
    deals::PeriodList list;
    explicit LastMonth(Tdbmdl_f& dm) {
        const QDate last = QDate::fromString(scalar(dm, "select max(cs_date) from maechul_sum"),
                                             QStringLiteral("yyyy-MM-dd"));
        start = QDate(last.year(), last.month(), 1).toString(Qt::ISODate);
        end = QDate(last.year(), last.month(), last.daysInMonth()).toString(Qt::ISODate);
        list = deals::PeriodLedger(&dm).read(start, end, programState());
    }
};

// The period ledger's 상세 workbook of the file's last month as 엑셀 writes it once the list is
// loaded: the rows of every header of the month read (two statements) and the workbook written.
void periodDetailWorkbook(benchmark::State& state, Tdbmdl_f& dm) {
    const LastMonth m(dm);
    const QString path = gSource + QStringLiteral(".period-detail.xlsx");
    size_t rows = 0;
    for (auto _ : state) {
        const std::vector<deals::LedgerOutputHeader> out =
            deals::periodOutput(&dm, m.list, m.start, m.end);
        deals::writePeriodWorkbook(path, deals::LedgerWorkbookKind::Detail, m.start, m.end, m.list,
                                   out);
        rows = 0;
        for (const auto& h : out) rows += std::max<size_t>(1, h.rows.size());
    }
    QFile::remove(path);
    state.counters["headers"] = double(m.list.headers.size());
    state.counters["rows"] = double(rows);
}

// The period ledger's 상세 print of the same month as its preview lays it out: the rows read,
// then every page laid out.
void periodDetailPrint(benchmark::State& state, Tdbmdl_f& dm) {
    const LastMonth m(dm);
    const deals::LedgerPrintSettings settings = deals::readLedgerPrintSettings(&dm);
    const QPageLayout page = deals::ledgerPageLayout(QPageLayout::Landscape, settings);
    int pages = 0;
    for (auto _ : state) {
        const std::vector<deals::LedgerOutputHeader> out =
            deals::periodOutput(&dm, m.list, m.start, m.end);
        pages = deals::periodDetailPrint(m.list, out, m.start, m.end, settings, page).pageCount();
    }
    state.counters["headers"] = double(m.list.headers.size());
    state.counters["pages"] = pages;
}

// Runs a period bench on the indexed copy, embedded or through a Firebird server
// (QUORVAN_BENCH_SERVER "127.0.0.1/<port>", scripts/fbserver): there every statement is a round
// trip, so one statement per header would show.
void onIndexedCopy(benchmark::State& state, bool throughServer,
                   void (*run)(benchmark::State&, Tdbmdl_f&)) {
    const QString server = qEnvironmentVariable("QUORVAN_BENCH_SERVER");
    if (throughServer && server.isEmpty()) {
        state.SkipWithError("QUORVAN_BENCH_SERVER is not set");
        return;
    }
    Tdbmdl_f dm;
    dm.connectMain(throughServer
                       ? userini::nativeDatabaseName({QStringLiteral("1"), server, indexedCopy()})
                       : indexedCopy());
    run(state, dm);
    dm.disconnectAll();
}

void BM_PeriodDetailWorkbook(benchmark::State& state) {
    onIndexedCopy(state, false, periodDetailWorkbook);
}
void BM_PeriodDetailWorkbookThroughServer(benchmark::State& state) {
    onIndexedCopy(state, true, periodDetailWorkbook);
}
void BM_PeriodDetailPrint(benchmark::State& state) {
    onIndexedCopy(state, false, periodDetailPrint);
}
void BM_PeriodDetailPrintThroughServer(benchmark::State& state) {
    onIndexedCopy(state, true, periodDetailPrint);
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_LedgerAllYears", &BM_LedgerAllYears)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_LedgerLastMonth", &BM_LedgerLastMonth)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_CustomerList", &BM_CustomerList)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_CustomerListQuery", &BM_CustomerListQuery)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_CustomerSearchQuery", &BM_CustomerSearchQuery)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_CustomerSearch", &BM_CustomerSearch)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_HeaderDetail", &BM_HeaderDetail)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_LedgerDetailWorkbook", &BM_LedgerDetailWorkbook)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_LedgerDetailPrint", &BM_LedgerDetailPrint)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_PeriodLastMonth", &BM_PeriodLastMonth)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_PeriodAllYears", &BM_PeriodAllYears)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(3);
    benchmark::RegisterBenchmark("BM_PeriodAllYearsScrolledToTheEnd",
                                 &BM_PeriodAllYearsScrolledToTheEnd)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(3);
    benchmark::RegisterBenchmark("BM_PeriodDetailWorkbook", &BM_PeriodDetailWorkbook)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_PeriodDetailWorkbookThroughServer",
                                 &BM_PeriodDetailWorkbookThroughServer)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_PeriodDetailPrint", &BM_PeriodDetailPrint)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_PeriodDetailPrintThroughServer",
                                 &BM_PeriodDetailPrintThroughServer)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5);
}
}  // namespace
}  // namespace ledger_bench

int suites::ledgerBench(int argc, char** argv) {
    using namespace ledger_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Yes yes;
    ui::ScopedHandler handler(&yes);
    gSource = benchdata::sourceFile("ledger bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
