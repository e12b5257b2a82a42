// The paper invoice on the ten-year data file: opening the tax invoice form from a deal of 50
// goods lines (the form made offscreen, as its opener makes it), and saving an invoice of four
// lines that covers 20 deals, embedded and through a server. The save is also timed up to its
// commit (the statements alone, the commit left out of the time), so that the commit's share
// shows. Everything
// runs on fresh copies of the file, made outside the timing. The statutory page of a four-line
// invoice is laid out (model, drawing and data, both passes) and painted at 300 dpi without the
// data file.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb);
// QUORVAN_BENCH_SERVER "127.0.0.1/<port>" of a running server (scripts/fbserver).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <memory>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/dbmdl.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "invoices/BatchRun.h"
#include "invoices/BatchSelection.h"
#include "invoices/InvoicePrintDrawing.h"
#include "invoices/InvoiceStore.h"
#include "invoices/Tax.h"
#include "invoices/Tax_p.h"
#include "platform/db/ReadQuery.h"
#include "platform/print/PrintOut.h"

namespace invoice_bench {
namespace {

QString gSource;

QString copyPath(const char* suffix) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/invoice_bench_") +
           QString::fromLatin1(suffix) + QStringLiteral(".idb");
}

QList<int> firstDeals(Tdbmdl_f& dm, int n) {
    QList<int> out;
    db::ReadQuery read(dm.Sale_Database1);
    read.q.setSql(QStringLiteral("select first %1 cs_no from maechul_sum where cs_gbcode_first = "
                                 "'A' order by cs_no desc")
                      .arg(n));
    read.q.open();
    for (; !read.q.eof(); read.q.next()) out << read.q.field(0).asInteger();
    return out;
}

bool prepare(Tdbmdl_f& dm) {
    return benchdata::ensureStep(dm, "21-serial-count-key.sql", "SERIAL_COUNT_MONTH_KEY");
}

invoices::InvoiceDraft draft(const QList<int>& deals) {
    invoices::InvoiceDraft d;
    d.date = QStringLiteral("2026-12-12");
    d.bun1 = QStringLiteral("2612");
    d.bun2 = QStringLiteral("0001");
    d.yc = QStringLiteral("c");
    d.saup = QStringLiteral("123-45-67890");
    d.name = QStringLiteral("벤치상사");
    d.captain = QStringLiteral("홍길동");
    d.add1 = QStringLiteral("서울시 중구");
    d.supply = 40000;
    d.vat = 4000;
    for (int i = 0; i < 4; ++i) {
        invoices::InvoiceLineDraft l;
        l.wol = QStringLiteral("12");
        l.il = QStringLiteral("12");
        l.product = QStringLiteral("품목 %1").arg(i);
        l.su = money::Decimal3::fromDouble(10);
        l.dan = money::Decimal3::fromDouble(1000);
        l.supply = money::Won(10000);
        l.vat = money::Won(1000);
        d.lines << l;
    }
    d.deals = deals;
    return d;
}

void saveInvoices(benchmark::State& state, const QString& databaseName, const QString& copy,
                  bool commit) {
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    Tdbmdl_f dm;
    dm.connectMain(databaseName);
    prepare(dm);
    const invoices::InvoiceDraft d = draft(firstDeals(dm, 20));
    invoices::InvoiceStore store(dm);
    for (auto _ : state) {
        if (commit) {
            if (!store.save(d).ok) state.SkipWithError("the invoice was not saved");
            continue;
        }
        // The same save joined to an outer write, timed up to the outer write's commit.
        QElapsedTimer clock;
        double seconds = 0;
        dm.write([&] {
            clock.start();
            if (!store.save(d).ok) state.SkipWithError("the invoice was not saved");
            seconds = double(clock.nsecsElapsed()) / 1e9;
        });
        state.SetIterationTime(seconds);
    }
    dm.disconnectAll();
    QFile::remove(copy);
}

void BM_SaveInvoiceOf4LinesAnd20Marks(benchmark::State& state) {
    const QString copy = copyPath("save");
    saveInvoices(state, copy, copy, true);
}

void BM_SaveInvoiceOf4LinesAnd20MarksWithoutCommit(benchmark::State& state) {
    const QString copy = copyPath("nocommit");
    saveInvoices(state, copy, copy, false);
}

void BM_SaveInvoiceOf4LinesAnd20MarksThroughServer(benchmark::State& state) {
    const QString server = qEnvironmentVariable("QUORVAN_BENCH_SERVER");
    if (server.isEmpty()) {
        state.SkipWithError("QUORVAN_BENCH_SERVER is not set");
        return;
    }
    const QString copy = copyPath("server");
    saveInvoices(state, userini::nativeDatabaseName({QStringLiteral("1"), server, copy}), copy,
                 true);
}

void BM_OpenTaxFormFromADealOf50Lines(benchmark::State& state) {
    const QString copy = copyPath("open");
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    Tdbmdl_f dm;
    dm.connectMain(copy);
    prepare(dm);
    dbmdl_f = &dm;
    invoice::InvoiceOpenRequest r;
    r.frm = QStringLiteral("Deal");
    r.click = QStringLiteral("button");
    r.date = QStringLiteral("2026-12-12");
    r.goodsKind = QStringLiteral("A");
    r.cs_no = firstDeals(dm, 1).value(0);
    r.cu_no = 1;
    r.customer.name = QStringLiteral("벤치상사");
    r.customer.saupcode = QStringLiteral("123-45-67890");
    for (int i = 0; i < 50; ++i) {
        invoice::InvoiceLine l;
        l.prvat = i % 2 ? QStringLiteral("I") : QStringLiteral("O");
        l.pummyung = QStringLiteral("품목 %1").arg(i);
        l.su = 1 + i;
        l.dan = 1000;
        l.gum = 1000 * (1 + i);
        l.vat = 100 * (1 + i);
        l.sum = l.gum + l.vat;
        r.lines << l;
    }
    for (auto _ : state) {
        invoice::setRequest(r);
        auto f = std::make_unique<TTax_f>();
        benchmark::DoNotOptimize(f->taxList().size());
    }
    dbmdl_f = nullptr;
    dm.disconnectAll();
    QFile::remove(copy);
}

// The batch paper issue of the month with the most customers: the listing (taxable sales,
// discounts deducted), and the whole run of it with every row stored, numbered and marked and
// laid out on its statutory page for the printer (handed to a sink, not painted), commits
// included (one a row).
invoices::BatchFilter busiestMonth(Tdbmdl_f& dm) {
    db::ReadQuery read(dm.Sale_Database1);
    read.q.setSql(QStringLiteral(
        "select first 1 substring(ch_date from 1 for 7) from maechul where ch_gbcode_first = 'A' "
        "group by 1 order by count(distinct ch_cu_no) desc"));
    read.q.open();
    invoices::BatchFilter f;
    f.start = read.q.field(0).asString() + QStringLiteral("-01");
    f.end = read.q.field(0).asString() + QStringLiteral("-31");
    f.discounts = true;
    return f;
}

// The data file of a batch bench: the copy itself, or with range(1) set the copy through the
// server of QUORVAN_BENCH_SERVER (empty when that is not set).
QString batchDatabase(benchmark::State& state, const QString& copy) {
    if (state.range(0) == 0) return copy;
    const QString server = qEnvironmentVariable("QUORVAN_BENCH_SERVER");
    if (server.isEmpty()) return {};
    return userini::nativeDatabaseName({QStringLiteral("1"), server, copy});
}

void BM_BatchPaperListingBusiestMonth(benchmark::State& state) {
    const QString copy = copyPath("batchlist");
    if (!benchdata::freshCopy(gSource, copy)) return state.SkipWithError("no copy");
    const QString database = batchDatabase(state, copy);
    if (database.isEmpty()) return state.SkipWithError("QUORVAN_BENCH_SERVER is not set");
    Tdbmdl_f dm;
    dm.connectMain(database);
    const invoices::BatchFilter f = busiestMonth(dm);
    std::size_t n = 0;
    for (auto _ : state)
        n = invoices::BatchSelection(dm).customers(f, QStringLiteral("코드순")).size();
    state.counters["customers"] = double(n);
    dm.disconnectAll();
    QFile::remove(copy);
}

// The pages the engine has written to the file since it was opened, by every attachment. With
// forced writes each is a write that waits for the disk: what a row's commit costs by the clock,
// which an instruction count does not see.
qint64 pagesWritten(Tdbmdl_f& dm) {
    db::ReadQuery read(dm.Sale_Database1);
    read.q.setSql(QStringLiteral(
        "select mon$page_writes from mon$io_stats where mon$stat_group = 0"));
    read.q.open();
    return read.q.eof() ? 0 : read.q.field(0).asInt64();
}

// The run, timed either with its one commit a row or joined to one outer write, whose single
// commit is left out of the time: the difference is the commits' share. The pages written a row
// are counted beside the time.
void BM_BatchPaperRunBusiestMonth(benchmark::State& state) {
    const bool commits = state.range(1) != 0;
    const QString copy = copyPath("batchrun");
    if (!benchdata::freshCopy(gSource, copy)) return state.SkipWithError("no copy");
    const QString database = batchDatabase(state, copy);
    if (database.isEmpty()) return state.SkipWithError("QUORVAN_BENCH_SERVER is not set");
    Tdbmdl_f dm;
    dm.connectMain(database);
    prepare(dm);
    const invoices::BatchFilter f = busiestMonth(dm);
    invoices::InvoicePageOutput printer(&dm);
    invoices::InvoicePrinter* before = invoices::setInvoicePrinter(&printer);
    std::size_t pages = 0;
    print::setPrinterSink([&](const print::PrintedDocument& d) { pages += d.pages.size(); });
    std::size_t n = 0;
    qint64 written = 0;
    for (auto _ : state) {
        std::vector<invoices::BatchIssueRow> rows =
            invoices::batchRows(invoices::BatchSelection(dm).customers(f, QStringLiteral("코드순")),
                                f.end.left(8) + QStringLiteral("28"), QStringLiteral("청구"));
        n = rows.size();
        invoices::BatchRunResult r;
        const qint64 pagesBefore = pagesWritten(dm);
        const auto run = [&] {
            r = invoices::BatchRun(dm, invoices::InvoiceKind::Tax, invoices::BatchSide::Sales)
                    .run(rows, false, {}, {}, nullptr);
        };
        if (commits) {
            QElapsedTimer clock;
            clock.start();
            run();
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        } else {
            QElapsedTimer clock;
            double seconds = 0;
            dm.write([&] {
                clock.start();
                run();
                seconds = double(clock.nsecsElapsed()) / 1e9;
            });
            state.SetIterationTime(seconds);
        }
        written += pagesWritten(dm) - pagesBefore;
        if (r.issued != int(n)) state.SkipWithError("not every row was issued");
    }
    state.counters["rows"] = double(n);
    state.counters["pages_per_row"] =
        double(written) / double(std::max<std::size_t>(n, 1)) / double(state.iterations());
    state.counters["pages"] = double(pages);
    state.counters["per_row_ms"] =
        benchmark::Counter(double(n) * 1e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
    invoices::setInvoicePrinter(before);
    print::setPrinterSink({});
    dm.disconnectAll();
    QFile::remove(copy);
}

// The page of a stored four-line invoice: the print model filled, then the page composed for the
// preview and for the printer on "나용지", as a preview and its print do.
void BM_LayOutOneStatutoryPage(benchmark::State& state) {
    invoices::InvoiceDraft d = draft({});
    d.kind = state.range(0) ? invoices::InvoiceKind::Tax : invoices::InvoiceKind::Exempt;
    const invoices::PrintSupplier supplier{QStringLiteral("214-86-12345"),
                                           QStringLiteral("벤치상사"),
                                           QStringLiteral("김대표"),
                                           QStringLiteral("서울시 중구 세종대로 1"),
                                           QString(),
                                           QStringLiteral("도소매"),
                                           QStringLiteral("사무용품")};
    const QPageLayout page = invoices::invoicePageLayout({10, 10});
    for (auto _ : state) {
        const invoices::InvoicePrintModel model =
            invoices::InvoicePrintModel::fromStored(d, {}, supplier);
        const print::PrintedDocument preview = invoices::composeInvoiceDocument(
            model, page, print::Pass::Preview, QStringLiteral("나용지"), {});
        const print::PrintedDocument printer = invoices::composeInvoiceDocument(
            model, page, print::Pass::Printer, QStringLiteral("나용지"), {});
        benchmark::DoNotOptimize(preview.pages[0].ops.size() + printer.pages[0].ops.size());
    }
}

// The lists' print of a stored four-line invoice, up to the page laid out for the preview: the
// invoice and its lines read by key, the settings row, the model and the page. On a copy, with
// the invoice saved outside the timing.
void BM_LayOutStoredInvoicePage(benchmark::State& state) {
    const QString copy = copyPath("page");
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    Tdbmdl_f dm;
    dm.connectMain(copy);
    prepare(dm);
    const invoices::SaveResult saved = invoices::InvoiceStore(dm).save(draft({}));
    if (!saved.ok) state.SkipWithError("the invoice was not saved");
    for (auto _ : state) {
        const std::optional<invoices::InvoiceDraft> d =
            invoices::InvoiceStore(dm).load(invoices::InvoiceKind::Tax, saved.key);
        const invoices::InvoicePrintSettings settings = invoices::InvoicePrintSettings::read(&dm);
        const invoices::InvoicePrintModel model =
            invoices::InvoicePrintModel::fromStored(*d, settings.choices, settings.supplier);
        const print::PrintedDocument doc =
            invoices::composeInvoiceDocument(model, invoices::invoicePageLayout({10, 10}),
                                             print::Pass::Preview, settings.texpaper, {});
        benchmark::DoNotOptimize(doc.pages[0].ops.size());
    }
    dm.disconnectAll();
    QFile::remove(copy);
}

// The composed page painted at 300 dpi, as a preview page or a printed sheet is.
void BM_PaintOneStatutoryPageAt300Dpi(benchmark::State& state) {
    const invoices::PrintSupplier supplier{QStringLiteral("214-86-12345"),
                                           QStringLiteral("벤치상사")};
    const print::PrintedDocument doc = invoices::composeInvoiceDocument(
        invoices::InvoicePrintModel::fromStored(draft({}), {}, supplier),
        invoices::invoicePageLayout({10, 10}), print::Pass::Preview, QString(), {});
    for (auto _ : state) benchmark::DoNotOptimize(print::renderPageImage(doc, 0, 300).width());
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_LayOutOneStatutoryPage", &BM_LayOutOneStatutoryPage)
        ->ArgName("tax")
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_LayOutStoredInvoicePage", &BM_LayOutStoredInvoicePage)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_PaintOneStatutoryPageAt300Dpi",
                                 &BM_PaintOneStatutoryPageAt300Dpi)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(5);
    benchmark::RegisterBenchmark("BM_BatchPaperListingBusiestMonth",
                                 &BM_BatchPaperListingBusiestMonth)
        ->ArgName("server")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_BatchPaperRunBusiestMonth", &BM_BatchPaperRunBusiestMonth)
        ->ArgNames({"server", "commits"})
        ->Args({0, 1})
        ->Args({0, 0})
        ->Args({1, 1})
        ->Args({1, 0})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_OpenTaxFormFromADealOf50Lines",
                                 &BM_OpenTaxFormFromADealOf50Lines)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_SaveInvoiceOf4LinesAnd20Marks",
                                 &BM_SaveInvoiceOf4LinesAnd20Marks)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_SaveInvoiceOf4LinesAnd20MarksWithoutCommit",
                                 &BM_SaveInvoiceOf4LinesAnd20MarksWithoutCommit)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_SaveInvoiceOf4LinesAnd20MarksThroughServer",
                                 &BM_SaveInvoiceOf4LinesAnd20MarksThroughServer)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
}
}  // namespace
}  // namespace invoice_bench

int suites::invoiceBench(int argc, char** argv) {
    using namespace invoice_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("quorvan_invoice_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}
